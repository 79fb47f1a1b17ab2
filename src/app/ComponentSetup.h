#pragma once

namespace tundra {
// Registers every engine and game component type with the scene-file registry.
void RegisterAllComponents();
}  // namespace tundra

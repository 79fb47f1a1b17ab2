#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// The inventory strip and the item detail window with their item objects.
void RegisterAidsComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

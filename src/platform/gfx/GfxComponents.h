#pragma once

namespace platform {
class ComponentRegistry;
// Camera, Image, TextLabel.
void RegisterGfxComponents(ComponentRegistry& registry);
}  // namespace platform

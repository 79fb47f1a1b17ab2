#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// The game scene controller, the room switcher and the room classes.
void RegisterGameComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

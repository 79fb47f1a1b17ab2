#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// The boot and title scene controllers and the story viewer.
void RegisterFrontendComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

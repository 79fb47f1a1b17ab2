#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// The front-end scene controllers (boot, title, credits), the options menu and the story viewer.
void RegisterFrontendComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

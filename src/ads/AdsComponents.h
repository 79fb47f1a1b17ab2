#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// KovHttp.
void RegisterAdsComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// KovHttp, MyBanner.
void RegisterAdsComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

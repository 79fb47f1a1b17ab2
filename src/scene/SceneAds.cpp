#include "scene/SceneAds.h"

#include "ads/AdClass.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace tundra {

std::unique_ptr<AdManager> CreateAdManager() { return std::make_unique<AdClass>(); }

// Any component that is a house banner will do, so the banner type itself stays in src/ads.
HouseBanner* FindHouseBanner(const platform::SceneObject& canvas) {
    for (auto& c : canvas.Components())
        if (auto* banner = dynamic_cast<HouseBanner*>(c.get())) return banner;
    return nullptr;
}

}  // namespace tundra

#include "ads/AdsComponents.h"

#include "ads/KovHttp.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<KovHttp>("KovHttp");
}

}  // namespace tundra

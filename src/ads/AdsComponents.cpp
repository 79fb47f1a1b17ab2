/*
 * Ties the strings "KovHttp" and "MyBanner" to their component classes in the registry it is
 * given.
 */
#include "ads/AdsComponents.h"

#include "ads/KovHttp.h"
#include "ads/MyBanner.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
    registry.Register<KovHttp>("KovHttp");
    registry.Register<MyBanner>("MyBanner");
}

}  // namespace tundra

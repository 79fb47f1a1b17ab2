/*
 * Hands a non-empty application id to the ad SDK and remembers having done so.
 */
#include "ads/GoogleAdClass.h"

#include "platform/ads/AdSdk.h"

namespace tundra {

void GoogleAdClass::Init(const std::string& appId) {
    if (appId.empty()) return;
    platform::AdSdk::Initialize(appId);
    m_initialized = true;
}

}  // namespace tundra

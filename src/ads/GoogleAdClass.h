#pragma once
#include <string>

#include "ads/AdSubClass.h"

namespace tundra {

// The adapter for the ad network SDK the game uses. The game shows no banner, video or
// interstitial ad, so the adapter only starts the SDK and has nothing to do per frame.
class GoogleAdClass : public AdSubClass {
public:
    // An empty id leaves the SDK alone: a build without ad ids talks to no network.
    void Init(const std::string& appId);
    bool IsInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

}  // namespace tundra

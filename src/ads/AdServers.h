#pragma once
#include <string>

namespace tundra {

// Where the ad order and the house banner are asked for. The build settings give the
// addresses; both are empty unless a build configures them, and an empty address makes
// every request fail at once as a transfer failure, so nothing is sent anywhere. A run
// may point them elsewhere (the command line does, for tests against a local server).
class AdServers {
public:
    // Base address of the house-banner server, ending in the path adv/quarry/; the
    // banner's pictures are fetched from below it too.
    static const std::string& BannerServer();
    // Address of the ad-order request, ending in the path adv/AdList/.
    static const std::string& AdListServer();

    static void SetBannerServer(std::string url);
    static void SetAdListServer(std::string url);
    // Back to the build settings.
    static void Reset();
};

}  // namespace tundra

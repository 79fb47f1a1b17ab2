#pragma once
#include <string>

namespace platform {

// The ad network SDK. The game only ever initialises it with the network's application
// id. Desktop builds have no ad network to talk to, so initialising records that it
// happened, and with which id, and does nothing else: no request is made, no ad is
// loaded or shown. A phone port puts the network's own start-up call here.
// Main thread only.
class AdSdk {
public:
    static void Initialize(const std::string& applicationId);
    static bool IsInitialized();
    // The id of the last initialisation; empty before the first.
    static const std::string& ApplicationId();
    // How often Initialize was called since the start of the run (or the last Reset).
    static int InitializeCount();
    // Back to the state of a fresh run (tests).
    static void Reset();
};

}  // namespace platform

/*
 * Remembers the last application id and a call count in one record for the whole process, which
 * the other methods read; being initialised simply means a count above zero.
 */
#include "platform/ads/AdSdk.h"

#include "platform/core/Log.h"

namespace platform {
namespace {

struct SdkState {
    std::string applicationId;
    int initializeCount = 0;
};

SdkState& State() {
    // Built on first use, so a call during another file's static start-up finds it ready.
    static SdkState state;
    return state;
}

}  // namespace

void AdSdk::Initialize(const std::string& applicationId) {
    SdkState& s = State();
    s.applicationId = applicationId;
    ++s.initializeCount;
    Log::Info("ADS", "no ad network on this platform; initialised with application id \"" + applicationId +
                         "\" and nothing else done");
}

bool AdSdk::IsInitialized() { return State().initializeCount > 0; }

const std::string& AdSdk::ApplicationId() { return State().applicationId; }

int AdSdk::InitializeCount() { return State().initializeCount; }

void AdSdk::Reset() { State() = SdkState{}; }

}  // namespace platform

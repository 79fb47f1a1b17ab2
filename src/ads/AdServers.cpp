/*
 * Keeps both server addresses in function-local statics, which take the build's value on first use
 * and so do not depend on static initialisation order. Setters and Reset assign to the same
 * strings, so references handed out earlier see the change.
 */
#include "ads/AdServers.h"

#include "BuildSettings.h"

namespace tundra {
namespace {

std::string& Banner() {
    static std::string url = BuildSettings::BANNER_SERVER;
    return url;
}

std::string& AdList() {
    static std::string url = BuildSettings::ADLIST_SERVER;
    return url;
}

}  // namespace

const std::string& AdServers::BannerServer() { return Banner(); }
const std::string& AdServers::AdListServer() { return AdList(); }
void AdServers::SetBannerServer(std::string url) { Banner() = std::move(url); }
void AdServers::SetAdListServer(std::string url) { AdList() = std::move(url); }

void AdServers::Reset() {
    Banner() = BuildSettings::BANNER_SERVER;
    AdList() = BuildSettings::ADLIST_SERVER;
}

}  // namespace tundra

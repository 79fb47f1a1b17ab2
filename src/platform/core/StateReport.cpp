/*
 * Keeps a table of named callbacks and runs them on request to build one JSON object.
 */
#include "platform/core/StateReport.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, StateReport::Provider>& Providers() {
    static std::map<std::string, StateReport::Provider> providers;
    return providers;
}
}  // namespace

// Registering a name again replaces its provider.
void StateReport::Register(const std::string& name, Provider provider) { Providers()[name] = std::move(provider); }

nlohmann::json StateReport::Collect() {
    // With no providers the result is {} rather than null.
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, provider] : Providers()) out[name] = provider();
    return out;
}

void StateReport::Clear() { Providers().clear(); }

}  // namespace platform

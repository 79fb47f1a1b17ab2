/*
 * Works out the data and cache folders from the override or the environment, and creates them on
 * every call, so a wiped cache folder comes back at the next one. The mutex guards the override,
 * which may be set while another thread asks for a folder.
 */
#include "platform/system/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {
namespace {
std::mutex g_mutex;
std::string g_override;

// XDG base directories must be absolute; a relative value is to be ignored.
std::string XdgBase(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    // Without HOME the folders land below the current directory, as in "./.cache/tundra".
    std::string base = (home != nullptr && home[0] != '\0') ? home : ".";
    return base + "/" + fallbackBelowHome;
}

std::string Ensure(std::string dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The path is returned even so; the error_code overload keeps a failure from throwing.
    if (error) Log::Once("PATHS", "cannot create folder \"" + dir + "\": " + error.message());
    return dir;
}
}  // namespace

std::string Paths::DataDir() {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return Ensure(g_override);
    return Ensure(XdgBase("XDG_DATA_HOME", ".local/share") + "/tundra");
}

std::string Paths::CacheDir() {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return Ensure(g_override + "/cache");
    return Ensure(XdgBase("XDG_CACHE_HOME", ".cache") + "/tundra");
}

void Paths::SetDataDirOverride(std::string dir) {
    std::lock_guard lock(g_mutex);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    g_override = std::move(dir);
}

}  // namespace platform

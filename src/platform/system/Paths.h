#pragma once
#include <string>

namespace platform {

// The game's own folders. Data (saves, memo pages) survives updates; the cache may be
// wiped by the system at any time. Both are created the first time they are asked for.
class Paths {
public:
    // $XDG_DATA_HOME/tundra, else ~/.local/share/tundra.
    static std::string DataDir();
    // $XDG_CACHE_HOME/tundra, else ~/.cache/tundra.
    static std::string CacheDir();
    // --data-dir: data lives in dir itself and the cache in dir/cache, so a test run
    // never touches the player's real saves. An empty dir returns to the defaults.
    static void SetDataDirOverride(std::string dir);
};

}  // namespace platform

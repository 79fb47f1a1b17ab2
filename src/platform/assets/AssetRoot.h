#pragma once
#include <string>

namespace platform {

// The folder that holds the build's assets (scenes/, art/, fonts/, catalog.json).
class AssetRoot {
public:
    static const std::string& Dir();
    static void Set(std::string dir);
    // Dir() + "/" + relative
    static std::string File(const std::string& relative);
};

}  // namespace platform

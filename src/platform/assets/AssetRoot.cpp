/*
 * Keeps the current asset folder in one function-local static, "assets" until Set replaces it, and
 * joins relative names onto it.
 */
#include "platform/assets/AssetRoot.h"

namespace platform {
namespace {
std::string& Root() {
    static std::string dir = "assets";
    return dir;
}
}  // namespace

const std::string& AssetRoot::Dir() { return Root(); }
void AssetRoot::Set(std::string dir) { Root() = std::move(dir); }
std::string AssetRoot::File(const std::string& relative) { return Root() + "/" + relative; }

}  // namespace platform

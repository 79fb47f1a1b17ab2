#include "platform/gfx/TextureCache.h"

#include <unordered_map>

#include "platform/assets/AssetRoot.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {
std::unordered_map<std::string, std::weak_ptr<Texture2D>>& Entries() {
    static std::unordered_map<std::string, std::weak_ptr<Texture2D>> entries;
    return entries;
}
}  // namespace

std::shared_ptr<Texture2D> TextureCache::Get(const std::string& assetFile) {
    const std::string path = AssetRoot::File(assetFile);
    auto& entry = Entries()[path];
    if (auto texture = entry.lock()) return texture;
    auto texture = Texture2D::LoadPng(path);
    entry = texture;
    return texture;
}

void TextureCache::Clear() { Entries().clear(); }

}  // namespace platform

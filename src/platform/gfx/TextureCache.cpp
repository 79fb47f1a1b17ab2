#include "platform/gfx/TextureCache.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {

struct CacheState {
    std::unordered_map<std::string, std::shared_ptr<CachedPicture>> entries;
    size_t budget = TextureCache::kDefaultBudgetBytes;
    uint64_t clock = 0;
};

CacheState& State() {
    static CacheState state;
    return state;
}

}  // namespace

std::shared_ptr<Texture2D> CachedPicture::Texture() {
    m_lastUse = TextureCache::Tick();
    if (m_texture) return m_texture;
    // Read on the draw that needs it, on the main thread: a room picture decodes in a few ms.
    m_texture = Texture2D::LoadPng(m_path);
    m_bytes = size_t(m_texture->Width()) * size_t(m_texture->Height()) * 4;
    std::shared_ptr<Texture2D> texture = m_texture;  // held, so Trim cannot take it back
    TextureCache::Trim(*this);
    return texture;
}

uint64_t TextureCache::Tick() { return ++State().clock; }

std::shared_ptr<CachedPicture> TextureCache::Picture(const std::string& assetFile) {
    const std::string path = AssetRoot::File(assetFile);
    auto& entry = State().entries[path];
    if (!entry) entry = std::make_shared<CachedPicture>(path);
    return entry;
}

std::shared_ptr<Texture2D> TextureCache::Get(const std::string& assetFile) { return Picture(assetFile)->Texture(); }

void TextureCache::Clear() { State().entries.clear(); }

size_t TextureCache::ResidentBytes() {
    size_t total = 0;
    for (const auto& [path, picture] : State().entries)
        if (picture->m_texture) total += picture->m_bytes;
    return total;
}

size_t TextureCache::Budget() { return State().budget; }

void TextureCache::SetBudget(size_t bytes) { State().budget = bytes; }

void TextureCache::Trim(const CachedPicture& keep) {
    CacheState& state = State();
    size_t total = ResidentBytes();
    if (total <= state.budget) return;
    std::vector<CachedPicture*> idle;
    for (const auto& [path, picture] : state.entries) {
        const std::shared_ptr<Texture2D>& t = picture->m_texture;
        if (picture.get() != &keep && t && t.use_count() == 1 && t->IsFromFile() && picture->m_bytes > 0)
            idle.push_back(picture.get());
    }
    std::sort(idle.begin(), idle.end(), [](auto* a, auto* b) { return a->m_lastUse < b->m_lastUse; });
    for (CachedPicture* picture : idle) {
        if (total <= state.budget) break;
        total -= picture->m_bytes;
        picture->m_texture.reset();
    }
}

}  // namespace platform

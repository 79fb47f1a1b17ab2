#include "platform/gfx/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/gfx/Texture2D.h"
#include "platform/system/FileIO.h"
#include "platform/system/Headless.h"

namespace platform {
namespace {

// What prefetch workers hand to the main thread. Files are named as the cache names
// them (AssetRoot::File).
struct Prefetched {
    std::mutex mutex;
    std::condition_variable changed;
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> ready;
    std::unordered_set<std::string> queued;  // named by a scene, not decoded yet
    std::vector<std::thread> workers;        // touched on the main thread only
};

Prefetched& Prefetch() {
    // Destroyed at exit after the workers were joined, so none outlives what it uses.
    static struct Holder {
        Prefetched state;
        ~Holder() {
            for (std::thread& t : state.workers)
                if (t.joinable()) t.join();
        }
    } holder;
    return holder.state;
}

// Every string ending in ".png" in the scene file and in the files it includes.
void ScenePictures(const std::string& root, const std::string& sceneFile, std::set<std::string>& seen,
                   std::vector<std::string>& pictures) {
    if (!seen.insert(sceneFile).second) return;
    const auto bytes = FileIO::ReadWholeFile(root + "/scenes/" + sceneFile + ".json");
    if (!bytes) return;
    const nlohmann::json doc =
        nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, /*allow_exceptions=*/false);
    std::vector<const nlohmann::json*> stack{&doc};
    while (!stack.empty()) {
        const nlohmann::json& v = *stack.back();
        stack.pop_back();
        if (v.is_string()) {
            const std::string& text = v.get_ref<const std::string&>();
            if (text.size() > 4 && text.ends_with(".png")) pictures.push_back(root + "/" + text);
        } else if (v.is_structured()) {
            if (v.is_object() && v.contains("include") && v["include"].is_string())
                ScenePictures(root, v["include"].get<std::string>(), seen, pictures);
            for (const nlohmann::json& child : v) stack.push_back(&child);
        }
    }
}

void PrefetchWorker(std::string root, std::string sceneName) {
    std::set<std::string> seen;
    std::vector<std::string> pictures;
    ScenePictures(root, sceneName, seen, pictures);
    std::sort(pictures.begin(), pictures.end());
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    Prefetched& p = Prefetch();
    {
        std::lock_guard lock(p.mutex);
        for (const std::string& file : pictures)
            if (!p.ready.count(file)) p.queued.insert(file);
    }
    for (const std::string& file : pictures) {
        {
            std::lock_guard lock(p.mutex);
            if (!p.queued.count(file)) continue;  // taken by another worker
        }
        std::shared_ptr<Texture2D> texture = Texture2D::LoadPng(file);
        std::lock_guard lock(p.mutex);
        if (p.queued.erase(file)) p.ready.emplace(file, std::move(texture));
        p.changed.notify_all();
    }
}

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
    TextureCache::TakePrefetched(m_path);
    // Else read on the draw that needs it, on the main thread: a room picture decodes in a few ms.
    if (!m_texture) m_texture = Texture2D::LoadPng(m_path);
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

void TextureCache::Clear() {
    WaitForPrefetches();
    {
        Prefetched& p = Prefetch();
        std::lock_guard lock(p.mutex);
        p.ready.clear();
    }
    State().entries.clear();
}

void TextureCache::PrefetchScene(const std::string& sceneName) {
    if (IsHeadless()) return;
    // SDL_image starts here, on the main thread: its start-up is not for two threads.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return;
    try {
        Prefetch().workers.emplace_back(PrefetchWorker, AssetRoot::Dir(), sceneName);
    } catch (const std::system_error& e) {
        Log::Warn("GFX", std::string("no worker to read pictures ahead: ") + e.what());
    }
}

void TextureCache::WaitForPrefetches() {
    Prefetched& p = Prefetch();
    for (std::thread& t : p.workers)
        if (t.joinable()) t.join();
    p.workers.clear();
}

void TextureCache::TakePrefetched(const std::string& wanted) {
    Prefetched& p = Prefetch();
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> taken;
    {
        std::unique_lock lock(p.mutex);
        if (p.ready.empty() && p.queued.empty()) return;
        p.changed.wait(lock, [&] { return !p.queued.count(wanted); });
        taken.swap(p.ready);
    }
    // Every picture decoded so far joins the cache now, so the budget counts it (the
    // caller trims once it holds the one it wanted).
    for (auto& [file, texture] : taken) {
        auto& entry = State().entries[file];
        if (!entry) entry = std::make_shared<CachedPicture>(file);
        if (entry->m_texture) continue;  // read on a draw before the worker got to it
        entry->m_texture = std::move(texture);
        entry->m_bytes = size_t(entry->m_texture->Width()) * size_t(entry->m_texture->Height()) * 4;
        entry->m_lastUse = Tick();
    }
}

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

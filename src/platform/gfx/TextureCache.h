#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Texture2D;

// One picture file as the cache keeps it. Images hold this rather than the texture, so the
// cache can let the texture go when it needs the room and read the file again on the next
// draw; nobody is left holding a texture the cache thinks it freed.
class CachedPicture {
public:
    explicit CachedPicture(std::string path) : m_path(std::move(path)) {}
    // The picture, read from its file if the cache let it go; never null. Counts as a use
    // for the cache's choice of what to let go first.
    std::shared_ptr<Texture2D> Texture();
    bool IsResident() const { return m_texture != nullptr; }
    const std::string& Path() const { return m_path; }

private:
    friend class TextureCache;
    std::string m_path;
    std::shared_ptr<Texture2D> m_texture;
    size_t m_bytes = 0;     // what the texture costs while resident
    uint64_t m_lastUse = 0;  // the cache's clock at the last use
};

// Sprites by asset file, so every image showing the same picture shares one texture.
// What stays resident is bounded by a byte budget: when a newly read picture takes the
// total over it, the least recently used pictures go first. Never let go: a picture that
// something outside the cache still holds (being drawn, read by code) and a picture that
// code has written into, whose pixels no file could give back.
class TextureCache {
public:
    // Some two dozen room pictures (540 x 700): many screens' worth, so a player walking
    // back and forth between nearby rooms reads nothing again, while the whole house, near
    // three times as much, never is in memory at once.
    static constexpr size_t kDefaultBudgetBytes = size_t(40) << 20;

    // `assetFile` is relative to the asset root ("art/ui/button.png"). Never null: a file
    // that cannot be read gives an empty picture (and one log line).
    static std::shared_ptr<CachedPicture> Picture(const std::string& assetFile);
    // Picture(assetFile)->Texture(), for code that reads the pixels.
    static std::shared_ptr<Texture2D> Get(const std::string& assetFile);
    // Waits for prefetches still running, then forgets every picture.
    static void Clear();

    // Decodes on a worker thread, ahead of the draws that need them, the pictures the
    // scene file names ("scenes/NAME.json" under the asset root, with the files it
    // includes): every string ending in ".png". A first draw of one of them takes the
    // decoded picture, waiting for it if the worker is at it; a picture the worker has not
    // reached yet is read on the draw as usual. Headless runs read every picture on its
    // draw, as they always have.
    static void PrefetchScene(const std::string& sceneName);
    // Blocks until every prefetch has finished (the pictures wait for their first use).
    static void WaitForPrefetches();

    // The bytes of the pictures now resident, and the budget (tests and tools set a smaller one).
    static size_t ResidentBytes();
    static size_t Budget();
    static void SetBudget(size_t bytes);

private:
    friend class CachedPicture;
    // Brings the total back under the budget, keeping `keep` (just read).
    static void Trim(const CachedPicture& keep);
    static uint64_t Tick();
    // Hands the pictures decoded so far to their cache entries, without trimming; `wanted`,
    // if a prefetch holds it, is waited for.
    static void TakePrefetched(const std::string& wanted);
};

}  // namespace platform

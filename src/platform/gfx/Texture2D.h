#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/RenderDevice.h"

struct SDL_Surface;
struct SDL_Texture;

namespace platform {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

enum class FilterMode { Point, Linear };

// An RGBA8 picture kept in memory, readable and writable, drawn through an SDL texture
// that is refreshed on the first draw after Apply(). Pixel (0, 0) is the lower-left
// corner and Pixels() runs in rows from the bottom, left to right, four bytes a pixel:
// the order the memo pages are stored in.
class Texture2D {
public:
    Texture2D() = default;
    Texture2D(int width, int height);  // transparent black
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // A PNG file (any format SDL_image reads). A file that cannot be read is logged
    // once and gives an empty texture, never null.
    static std::shared_ptr<Texture2D> LoadPng(const std::string& path);
    // The same from the bytes of a file (a picture fetched from a server); `what` names
    // it in the log line.
    static std::shared_ptr<Texture2D> DecodePng(std::span<const uint8_t> bytes, const std::string& what);
    bool SavePng(const std::string& path) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }

    std::span<uint8_t> Pixels() { return m_pixels; }
    std::span<const uint8_t> Pixels() const { return m_pixels; }
    // Outside the picture: transparent black, and writes are dropped.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 colour);
    // New size, every pixel transparent black.
    void Resize(int width, int height);
    // Pixel changes show from the next draw on.
    void Apply() { ++m_version; }

    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode filter);

    // The SDL texture for this renderer, uploaded if the pixels changed since.
    SDL_Texture* Prepare(const std::shared_ptr<RenderDevice>& device);

private:
    // Takes the surface (null: the load failed) and frees it.
    static std::shared_ptr<Texture2D> FromSurface(SDL_Surface* loaded, const std::string& what);
    void ReleaseTexture();

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
    FilterMode m_filter = FilterMode::Linear;
    uint64_t m_version = 1;

    RenderDeviceRef m_device;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    uint64_t m_uploadedVersion = 0;
    bool m_filterChanged = true;
};

}  // namespace platform

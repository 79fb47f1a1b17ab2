#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/PngCheck.h"
#include "platform/gfx/RenderDevice.h"

struct SDL_Surface;
struct SDL_Texture;

namespace platform {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

enum class FilterMode { Point, Linear };

class Texture2D;

// A picture from outside decoded on a worker thread of its own, polled from the main
// thread like the file jobs. Dropping the job does not stop it; the worker owns what it
// touches and frees it when done.
class PngDecodeJob {
public:
    bool IsEnd() const { return m_end.load(std::memory_order_acquire); }
    // Once ended: the picture, or null when it was refused or could not be decoded.
    std::shared_ptr<Texture2D> GetTexture() const;
    // Once ended without a picture: why, for the caller's log line.
    std::string GetError() const;

private:
    friend class Texture2D;
    std::shared_ptr<Texture2D> m_texture;
    std::string m_error;
    std::atomic<bool> m_end{false};
};

// An RGBA8 picture, readable and writable, drawn through an SDL texture that is refreshed
// on the first draw after Apply(). Pixel (0, 0) is the lower-left corner and Pixels() runs
// in rows from the bottom, left to right, four bytes a pixel: the order the memo pages are
// stored in.
//
// A picture read from a file (LoadPng) keeps no pixels of its own once it is on a render
// device: the device holds them, and the file is read again when they are asked for (a
// reader, another device). Writing into it (SetPixel, Resize, the writable Pixels()) makes
// it a picture of the code's own, which keeps its pixels from then on. A const span from
// Pixels() of a file picture lasts until the picture is next drawn.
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
    // The same from the bytes of a file from outside (a picture fetched from a server):
    // the file is checked chunk by chunk and against `limits` before anything decodes it.
    // `what` names it in the one log line of a refusal.
    static std::shared_ptr<Texture2D> DecodePng(std::span<const uint8_t> bytes, const std::string& what,
                                                const PictureLimits& limits = {});
    // The same off the main thread, and silent: the caller logs what GetError() says.
    static std::shared_ptr<const PngDecodeJob> DecodePngAsync(std::vector<uint8_t> bytes,
                                                              const PictureLimits& limits);
    bool SavePng(const std::string& path) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }
    // Read from a file and not written since: its pixels can always be read again.
    bool IsFromFile() const { return !m_file.empty(); }
    // Whether the pixels are in memory now (a file picture on a device has none).
    bool HasPixelCopy() const { return !m_pixels.empty(); }

    std::span<uint8_t> Pixels();
    std::span<const uint8_t> Pixels() const;
    // Outside the picture: transparent black, and writes are dropped.
    Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 colour);
    // New size, every pixel transparent black.
    void Resize(int width, int height);
    // Pixel changes show from the next draw on.
    void Apply() { ++m_version; }
    // Rises with every Apply, so a change of pixels made in code is seen as a change.
    uint64_t Version() const { return m_version; }

    FilterMode Filter() const { return m_filter; }
    void SetFilter(FilterMode filter);

    // The SDL texture for this renderer, uploaded if the pixels changed since.
    SDL_Texture* Prepare(const std::shared_ptr<RenderDevice>& device);

private:
    // Takes the surface (null: the load failed) and frees it. Null and the reason in
    // `error` when there is no picture.
    static std::shared_ptr<Texture2D> FromSurface(SDL_Surface* loaded, std::string& error);
    // The surface's pixels, rows from the bottom, into `pixels`; frees the surface.
    static bool ReadSurface(SDL_Surface* loaded, int& width, int& height, std::vector<uint8_t>& pixels,
                            std::string& error);
    // A file picture's pixels, read again if they were dropped.
    void EnsurePixels() const;
    // Written in code from here on: keeps its pixels and never reads the file again.
    void MakeOwn();
    // Check, then decode as PNG only; safe on any thread once SDL_image is up.
    static std::shared_ptr<Texture2D> CheckAndDecode(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                                     std::string& error);
    void ReleaseTexture();

    int m_width = 0;
    int m_height = 0;
    // Dropped and read again for a file picture, hence mutable: reading may fill it.
    mutable std::vector<uint8_t> m_pixels;
    std::string m_file;  // the file a read-only picture came from; empty once written
    FilterMode m_filter = FilterMode::Linear;
    uint64_t m_version = 1;

    RenderDeviceRef m_device;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    uint64_t m_uploadedVersion = 0;
    bool m_filterChanged = true;
};

}  // namespace platform

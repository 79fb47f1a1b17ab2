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

// Which way the rows of a device texture run. The pixels are stored bottom row first and a
// quad samples them upside down to match, which costs an accelerated device nothing. SDL's
// software renderer copies an upright rectangle straight into the clipped area, but sends a
// flipped one through full-size temporary pictures on every draw, however small the clip:
// there upright rectangles take the rows top first and draw them as they lie.
enum class RowOrder { BottomFirst, TopFirst };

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

    // The SDL texture for this renderer with its rows in `order`, uploaded if the pixels
    // changed since.
    SDL_Texture* Prepare(const std::shared_ptr<RenderDevice>& device, RowOrder order = RowOrder::BottomFirst);
    // Software devices: the picture stretched to `width` x `height` pixels, top row first,
    // exactly as the software renderer stretches it for a flipped draw at that size, so an
    // unscaled copy of it puts the same pixels on the screen as the stretched draw would,
    // at the cost of the clipped area alone. A few sizes are kept (one picture may be drawn
    // at several: the snowflakes), the least recently drawn giving way to a new one.
    SDL_Texture* PrepareScaled(const std::shared_ptr<RenderDevice>& device, int width, int height);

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
    // One texture on the device: the pixels in one row order, or the stretched copy.
    struct DeviceTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // of the texture
        uint64_t version = 0;       // of the pixels it holds; 0 = none yet
        bool filterChanged = true;
        uint64_t lastUse = 0;       // stretched copies: which to let go first
    };
    static constexpr int kScaledSizes = 4;
    void ReleaseTexture();
    void Release(DeviceTexture& t);
    // The stretched copy of that size, or an empty slot for it (the least recently used).
    DeviceTexture& ScaledSlot(int width, int height);
    // The picture's pixels, bottom row first, into a new RGBA32 surface: from the device's
    // top-first copy when there is one, so a file is not decoded again, else from memory.
    SDL_Surface* BottomFirstSurface();

    int m_width = 0;
    int m_height = 0;
    // Dropped and read again for a file picture, hence mutable: reading may fill it.
    mutable std::vector<uint8_t> m_pixels;
    std::string m_file;  // the file a read-only picture came from; empty once written
    FilterMode m_filter = FilterMode::Linear;
    uint64_t m_version = 1;

    RenderDeviceRef m_device;
    DeviceTexture m_uploads[2];  // by RowOrder
    DeviceTexture m_scaled[kScaledSizes];
    uint64_t m_scaledUses = 0;
};

}  // namespace platform

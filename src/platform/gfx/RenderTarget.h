#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Texture2D.h"

struct SDL_Texture;

namespace platform {

// An off-screen picture a camera renders into. After each render the renderer reads the
// pixels back, so they can be taken on a later frame without a renderer at hand; they
// are in the order of Texture2D (rows from the bottom).
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Whether anything has been rendered into it yet (before that, pixels are transparent).
    bool HasPixels() const { return m_rendered; }
    std::span<const uint8_t> Pixels() const { return m_pixels; }
    Rgba8 GetPixel(int x, int y) const;

    // Copies the whole target into `dst` with its lower-left corner at (x, y), clipped to
    // dst. Like any pixel change of dst, it shows after dst.Apply().
    void ReadPixels(Texture2D& dst, int x = 0, int y = 0) const;
    std::shared_ptr<Texture2D> ToTexture() const;

private:
    friend class Renderer;
    SDL_Texture* Prepare(const std::shared_ptr<RenderDevice>& device);
    void Release();

    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
    bool m_rendered = false;
    RenderDeviceRef m_device;
    SDL_Texture* m_texture = nullptr;
};

}  // namespace platform

/*
 * Keeps a picture twice: as an SDL texture to draw into, made on demand for the current device,
 * and as bytes in memory that outlive that device. The renderer calls Prepare, draws, then fills
 * the bytes; GetPixel, ReadPixels and ToTexture read only the bytes.
 */
#include "platform/gfx/RenderTarget.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {

RenderTarget::RenderTarget(int width, int height) {
    constexpr int kMaxSide = 8192;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Log::Once("GFX", "render target size " + std::to_string(width) + "x" + std::to_string(height) +
                             " is out of range; using 1x1");
        width = height = 1;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * height * 4, 0);
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (m_texture && !m_device.expired()) SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
    m_device.reset();
}

SDL_Texture* RenderTarget::Prepare(const std::shared_ptr<RenderDevice>& device) {
    if (!device || !device->sdl) return nullptr;
    // Also true once the old device is gone, as lock() then gives null. A texture works only with
    // the renderer that created it.
    if (m_device.lock() != device) Release();
    if (!m_texture) {
        m_texture = SDL_CreateTexture(device->sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, m_width, m_height);
        if (!m_texture) {
            Log::Once("GFX", std::string("cannot create a render target: ") + SDL_GetError());
            return nullptr;
        }
        m_device = device;
    }
    return m_texture;
}

Rgba8 RenderTarget::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RenderTarget::ReadPixels(Texture2D& dst, int x, int y) const {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.Width(), x + m_width), y1 = std::min(dst.Height(), y + m_height);
    // Without an overlap the width below could be negative and turn into a huge size_t.
    if (x1 <= x0 || y1 <= y0) return;
    auto out = dst.Pixels();
    const size_t bytes = size_t(x1 - x0) * 4;
    for (int row = y0; row < y1; ++row) {
        // Both pictures store rows from the bottom, so no flip is needed. With x = -10 the copy
        // starts at dst column 0 and source column 0 - (-10) = 10.
        const uint8_t* src = &m_pixels[(size_t(row - y) * m_width + (x0 - x)) * 4];
        std::memcpy(&out[(size_t(row) * dst.Width() + x0) * 4], src, bytes);
    }
}

std::shared_ptr<Texture2D> RenderTarget::ToTexture() const {
    auto texture = std::make_shared<Texture2D>(m_width, m_height);
    ReadPixels(*texture);
    return texture;
}

}  // namespace platform

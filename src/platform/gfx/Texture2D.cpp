/*
 * Keeps a picture as RGBA8 rows, bottom row first, and makes SDL textures from it when a draw asks
 * for them. A picture loaded from a path remembers that path, so its pixels can be dropped once a
 * device texture holds them and decoded again on demand; write access cuts that link first,
 * because the file would no longer match. Prepare serves copies at the picture's own size and
 * PrepareScaled copies stretched to the drawn size. Both compare a copy's version with m_version
 * to decide whether to upload, and both belong to one device at a time.
 */
#include "platform/gfx/Texture2D.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace platform {
namespace {

// Cheap once PNG support is up; asked every time because IMG_Quit may have run since.
bool EnsureImage() {
    // IMG_Init returns a mask of the formats that are up, so only the PNG bit is tested.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Once("GFX", std::string("cannot start SDL_image for PNG: ") + IMG_GetError());
        return false;
    }
    return true;
}

// No renderer takes textures this large: refuse them here rather than fail at the
// first draw.
constexpr int kMaxSide = 16384;

}  // namespace

Texture2D::Texture2D(int width, int height) { Resize(width, height); }

Texture2D::~Texture2D() { ReleaseTexture(); }

// SDL frees a renderer's textures together with the renderer, so once the device has expired the
// handle is only forgotten; destroying it then would be a second free.
void Texture2D::Release(DeviceTexture& t) {
    if (t.texture && !m_device.expired()) SDL_DestroyTexture(t.texture);
    t = {};
}

void Texture2D::ReleaseTexture() {
    for (DeviceTexture& t : m_uploads) Release(t);
    for (DeviceTexture& t : m_scaled) Release(t);
    // Last, because Release asks m_device whether the textures still exist.
    m_device.reset();
}

void Texture2D::Resize(int width, int height) {
    // The new contents have no file behind them. With the path kept, the next upload would drop
    // the pixels and a later read would bring the old picture back.
    m_file.clear();
    // A size out of range on either side makes the whole picture 0 by 0, not clamped.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) width = height = 0;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * height * 4, 0);
    Apply();
}

// The caller may write through the span, so the picture stops depending on its file. Writing
// leaves m_version alone, and a texture already uploaded shows the old contents until the version
// changes.
std::span<uint8_t> Texture2D::Pixels() {
    MakeOwn();
    return m_pixels;
}

// Keeps the file link, so a later Prepare may free these pixels: don't hold the span across a
// draw.
std::span<const uint8_t> Texture2D::Pixels() const {
    EnsurePixels();
    return m_pixels;
}

// Does work only for a picture with a file whose pixels were dropped; otherwise it returns at
// once.
void Texture2D::EnsurePixels() const {
    if (m_file.empty() || !m_pixels.empty() || Empty()) return;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string error = "no PNG decoder";
    if (EnsureImage() && ReadSurface(IMG_Load(m_file.c_str()), width, height, pixels, error)) {
        // Other methods index m_pixels by m_width and m_height, so a file that now has another
        // size can't be taken over.
        if (width == m_width && height == m_height) {
            m_pixels = std::move(pixels);
            return;
        }
        error = "the file changed size";
    }
    // Drawn transparent rather than at a size the texture was not made for.
    Log::Once("GFX", "cannot read picture \"" + m_file + "\" again: " + error);
    // Filling the buffer also stops further reads from trying the file again while it stays
    // filled.
    m_pixels.assign(size_t(m_width) * m_height * 4, 0);
}

void Texture2D::MakeOwn() {
    // Must come before the path is cleared: afterwards dropped pixels could not be decoded any
    // more.
    EnsurePixels();
    m_file.clear();
}

Rgba8 Texture2D::GetPixel(int x, int y) const {
    // Tested before EnsurePixels, so a miss never decodes a file and an empty picture never
    // reaches the index below.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    EnsurePixels();
    // Row 0 is the bottom one. In a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4
    // = 92.
    const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    MakeOwn();
    uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// A full-size upload only needs its scale mode set again, which Prepare does at the next draw. A
// stretched copy has the filter baked into its pixels, so its version is set to 0 to force a new
// stretch; this relies on m_version not being 0.
void Texture2D::SetFilter(FilterMode filter) {
    if (filter == m_filter) return;
    m_filter = filter;
    for (DeviceTexture& t : m_uploads) t.filterChanged = true;
    for (DeviceTexture& t : m_scaled) t.version = 0;  // stretched the other way
}

// The worker writes m_texture without a lock, so it is not touched before the end. Null means
// either still running or failed; IsEnd tells them apart.
std::shared_ptr<Texture2D> PngDecodeJob::GetTexture() const { return IsEnd() ? m_texture : nullptr; }

// Empty while the job runs and also after a success.
std::string PngDecodeJob::GetError() const { return IsEnd() ? m_error : std::string(); }

// Never returns null: a failure is logged and gives a default-constructed texture.
std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::string& path) {
    if (!EnsureImage()) return std::make_shared<Texture2D>();
    std::string error;
    std::shared_ptr<Texture2D> texture = FromSurface(IMG_Load(path.c_str()), error);
    if (texture) {
        // Set only after a successful decode; from then on the pixels may be dropped after an
        // upload.
        texture->m_file = path;
        return texture;
    }
    Log::Once("GFX", "cannot load picture \"" + path + "\": " + error);
    return std::make_shared<Texture2D>();
}

// No path is stored, so these pixels stay in memory after uploads. The name in `what` serves the
// log only.
std::shared_ptr<Texture2D> Texture2D::DecodePng(std::span<const uint8_t> bytes, const std::string& what,
                                                const PictureLimits& limits) {
    if (!EnsureImage()) return std::make_shared<Texture2D>();
    std::string error;
    std::shared_ptr<Texture2D> texture = CheckAndDecode(bytes, limits, error);
    if (texture) return texture;
    Log::Once("GFX", "picture \"" + what + "\" refused: " + error);
    return std::make_shared<Texture2D>();
}

std::shared_ptr<const PngDecodeJob> Texture2D::DecodePngAsync(std::vector<uint8_t> bytes, const PictureLimits& limits) {
    auto job = std::make_shared<PngDecodeJob>();
    // Started here, on the caller's thread: SDL_image's start-up is not for two threads.
    if (!EnsureImage()) {
        job->m_error = "no PNG decoder";
        job->m_end.store(true, std::memory_order_release);
        return job;
    }
    try {
        // The thread owns the bytes and a share of the job, so the caller may drop the job at once
        // although nobody joins the thread.
        std::thread([job, bytes = std::move(bytes), limits] {
            std::string error;
            job->m_texture = CheckAndDecode(bytes, limits, error);
            job->m_error = std::move(error);
            // Stored last and with release order: whoever sees the end with acquire order also
            // sees the texture and the error written before it.
            job->m_end.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error& e) {
        // Never decoded on the caller's thread instead: that is what must not stall.
        job->m_error = std::string("no worker thread: ") + e.what();
        job->m_end.store(true, std::memory_order_release);
    }
    return job;
}

std::shared_ptr<Texture2D> Texture2D::CheckAndDecode(std::span<const uint8_t> bytes, const PictureLimits& limits,
                                                     std::string& error) {
    // The check runs before the decoder sees a single byte, so a refused picture costs no
    // decoding.
    const PngCheck::Result check = PngCheck::Check(bytes, limits);
    if (!check.ok) {
        error = check.error;
        return nullptr;
    }
    // SDL takes the length as an int, hence the bound. The stream reads the caller's bytes in
    // place, so they must outlive the decode.
    SDL_RWops* in = bytes.size() <= size_t(INT32_MAX) ? SDL_RWFromConstMem(bytes.data(), int(bytes.size())) : nullptr;
    if (!in) {
        error = "too large to read";
        return nullptr;
    }
    // PNG only: a file from outside must not pick one of the other decoders.
    SDL_Surface* loaded = IMG_LoadPNG_RW(in);
    // IMG_LoadPNG_RW leaves the stream open.
    SDL_RWclose(in);
    return FromSurface(loaded, error);
}

std::shared_ptr<Texture2D> Texture2D::FromSurface(SDL_Surface* loaded, std::string& error) {
    auto texture = std::make_shared<Texture2D>();
    if (!ReadSurface(loaded, texture->m_width, texture->m_height, texture->m_pixels, error)) return nullptr;
    return texture;
}

// Takes over `loaded` and frees it on every path. Null is accepted and reported as SDL_image's
// error; width, height and pixels change only on success.
bool Texture2D::ReadSurface(SDL_Surface* loaded, int& width, int& height, std::vector<uint8_t>& pixels,
                            std::string& error) {
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // Most pictures decode as RGBA already: no second copy for them.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!rgba || rgba->w <= 0 || rgba->h <= 0 || rgba->w > kMaxSide || rgba->h > kMaxSide) {
        error = rgba ? "not a size a texture can be" : std::string("cannot convert it: ") + SDL_GetError();
        if (rgba) SDL_FreeSurface(rgba);
        return false;
    }
    width = rgba->w;
    height = rgba->h;
    const size_t rowBytes = size_t(width) * 4;
    pixels.assign(rowBytes * height, 0);
    SDL_LockSurface(rgba);
    for (int y = 0; y < height; ++y) {
        // Rows are copied one by one because a surface's pitch may be longer than its pixels.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        // Turns the picture over: with a height of 3, surface row 0 lands in stored row 2.
        std::memcpy(&pixels[size_t(height - 1 - y) * rowBytes], src, rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Texture2D::SavePng(const std::string& path) const {
    if (Empty() || !EnsureImage()) return false;
    EnsurePixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const size_t rowBytes = size_t(m_width) * 4;
    // Undoes the flip made in ReadSurface, as a PNG has its top row first.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    &m_pixels[size_t(m_height - 1 - y) * rowBytes], rowBytes);
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("GFX", "cannot write \"" + path + "\": " + IMG_GetError());
    return ok;
}

SDL_Texture* Texture2D::Prepare(const std::shared_ptr<RenderDevice>& device, RowOrder order) {
    if (Empty() || !device || !device->sdl) return nullptr;
    // Also true when the former device is gone, since lock then gives null.
    if (m_device.lock() != device) ReleaseTexture();
    m_device = device;
    // One slot for each row order, so a picture drawn both ways is not uploaded anew at every
    // switch.
    DeviceTexture& t = m_uploads[order == RowOrder::TopFirst ? 1 : 0];
    if (t.texture && (t.width != m_width || t.height != m_height)) Release(t);
    if (!t.texture) {
        // Streaming on a software device, so the stretched copy can read the pixels back
        // from the device instead of decoding the file again.
        const int access = device->software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        t.texture = SDL_CreateTexture(device->sdl, SDL_PIXELFORMAT_RGBA32, access, m_width, m_height);
        if (!t.texture) {
            Log::Once("GFX", std::string("cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
        t.width = m_width;
        t.height = m_height;
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    if (t.version != m_version) {
        // Only here, so an unchanged picture is drawn without decoding its file again.
        EnsurePixels();
        const int pitch = m_width * 4;
        // Top first starts at the last stored row and steps back with a negative pitch: for 10 by
        // 4 pixels it reads from bytes 120, 80, 40 and 0.
        if (order == RowOrder::TopFirst)
            SDL_UpdateTexture(t.texture, nullptr, &m_pixels[size_t(m_height - 1) * size_t(pitch)], -pitch);
        else
            SDL_UpdateTexture(t.texture, nullptr, m_pixels.data(), pitch);
        t.version = m_version;
    }
    // The device has the picture now, and the file has it for anyone who asks.
    if (!m_file.empty()) std::vector<uint8_t>().swap(m_pixels);
    if (t.filterChanged) {
        SDL_SetTextureScaleMode(t.texture, m_filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        t.filterChanged = false;
    }
    return t.texture;
}

// The caller frees the surface.
SDL_Surface* Texture2D::BottomFirstSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const size_t rowBytes = size_t(m_width) * 4;
    auto* out = static_cast<uint8_t*>(s->pixels);
    const DeviceTexture& top = m_uploads[1];
    void* locked = nullptr;
    int pitch = 0;
    // The texture stands in for dropped pixels only while its version is current. Locking works
    // for streaming textures alone; on others it fails and the pixels come from EnsurePixels
    // below.
    if (m_pixels.empty() && top.texture && top.version == m_version &&
        SDL_LockTexture(top.texture, nullptr, &locked, &pitch) == 0) {
        const auto* in = static_cast<const uint8_t*>(locked);
        for (int y = 0; y < m_height; ++y)
            std::memcpy(out + size_t(y) * s->pitch, in + size_t(m_height - 1 - y) * size_t(pitch), rowBytes);
        SDL_UnlockTexture(top.texture);
        return s;
    }
    EnsurePixels();
    for (int y = 0; y < m_height; ++y) std::memcpy(out + size_t(y) * s->pitch, &m_pixels[y * rowBytes], rowBytes);
    return s;
}

SDL_Texture* Texture2D::PrepareScaled(const std::shared_ptr<RenderDevice>& device, int width, int height) {
    if (Empty() || !device || !device->sdl || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if (m_device.lock() != device) ReleaseTexture();
    m_device = device;
    DeviceTexture& scaled = ScaledSlot(width, height);
    // Counted on hits too, so ScaledSlot can tell which copy has gone unused longest.
    scaled.lastUse = ++m_scaledUses;
    if (scaled.texture && scaled.version == m_version) return scaled.texture;

    // What the software renderer does for a flipped, stretched draw: stretch the stored
    // rows into an ARGB8888 picture of the drawn size (through one of the source's format
    // when smoothing), then turn it the right way up. Its last step, the blend onto the
    // screen, is then the unscaled copy of this picture.
    SDL_Surface* source = BottomFirstSurface();
    if (!m_file.empty()) std::vector<uint8_t>().swap(m_pixels);  // as for any picture on a device
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = source && stretched;
    // Copies alpha as it is. Blended onto the clear target, a red of 255 at alpha 128 would be
    // stored as about 128 and darkened again when drawn.
    if (ok) SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    if (ok && m_filter == FilterMode::Linear) {
        // SDL_SoftStretchLinear needs both surfaces in one format, so the change to ARGB8888 is a
        // separate blit.
        SDL_Surface* smooth = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        ok = smooth && SDL_SoftStretchLinear(source, nullptr, smooth, nullptr) == 0 &&
             SDL_SetSurfaceBlendMode(smooth, SDL_BLENDMODE_NONE) == 0 &&
             SDL_BlitSurface(smooth, nullptr, stretched, nullptr) == 0;
        if (smooth) SDL_FreeSurface(smooth);
    } else if (ok) {
        ok = SDL_BlitScaled(source, nullptr, stretched, nullptr) == 0;
    }
    // A slot matched by size but out of date keeps its texture and only gets new pixels.
    if (ok && !scaled.texture) {
        scaled.texture =
            SDL_CreateTexture(device->sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        ok = scaled.texture != nullptr;
        if (ok) SDL_SetTextureBlendMode(scaled.texture, SDL_BLENDMODE_BLEND);
    }
    if (ok) {
        const int pitch = stretched->pitch;
        // Starting at the last row with a negative pitch turns the bottom-first picture upright
        // during the upload.
        const auto* lastRow = static_cast<const uint8_t*>(stretched->pixels) + size_t(height - 1) * size_t(pitch);
        ok = SDL_UpdateTexture(scaled.texture, nullptr, lastRow, -pitch) == 0;
    }
    if (source) SDL_FreeSurface(source);
    if (stretched) SDL_FreeSurface(stretched);
    if (!ok) {
        Log::Once("GFX", std::string("cannot stretch a picture: ") + SDL_GetError());
        // Empties the slot, so a failed stretch can't be found as a finished copy later.
        Release(scaled);
        return nullptr;
    }
    scaled.width = width;
    scaled.height = height;
    scaled.version = m_version;
    return scaled.texture;
}

// Gives the slot of this size, current or not; failing that a free one, else the least recently
// used. With last uses 5, 3 and 9 the second is taken. Its texture is destroyed, so a pointer
// PrepareScaled returned for it earlier is no longer valid.
Texture2D::DeviceTexture& Texture2D::ScaledSlot(int width, int height) {
    DeviceTexture* pick = &m_scaled[0];
    for (DeviceTexture& t : m_scaled) {
        if (t.texture && t.width == width && t.height == height) return t;
        const bool better = pick->texture && (!t.texture || t.lastUse < pick->lastUse);
        if (better) pick = &t;
    }
    Release(*pick);
    return *pick;
}

}  // namespace platform

#include "platform/gfx/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Drawable.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Texture2D.h"

namespace platform {
namespace {

Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// The roots of the loaded scenes, into a reused buffer.
void LoadedRoots(std::vector<SceneObject*>& out) {
    out.clear();
    for (auto& s : SceneManager::Instance().Scenes())
        if (s->IsAlive()) out.push_back(s->Root());
}

int SortOrderOf(const SceneObject* root) { return root->OwnerScene() ? root->OwnerScene()->SortOrder() : 0; }

int RootIndexOf(const SceneObject* o, const std::vector<SceneObject*>& roots) {
    for (size_t r = 0; r < roots.size(); ++r)
        if (o == roots[r] || o->IsDescendantOf(roots[r])) return int(r);
    return -1;
}

// "/Scene/A/B" among the given roots first (they need not be loaded scenes), then the
// loaded scenes.
SceneObject* Resolve(const std::string& path, const std::vector<SceneObject*>& roots) {
    std::string_view p = path;
    while (p.starts_with('/')) p.remove_prefix(1);
    const size_t slash = p.find('/');
    const std::string_view first = p.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    for (SceneObject* r : roots)
        if (r->Name() == first) return rest.empty() ? r : r->FindChild(rest);
    return SceneManager::Instance().ResolvePath(path);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<Renderer> r(new Renderer());
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        Log::Error("GFX", std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    r->m_device = std::make_shared<RenderDevice>();
    r->m_device->sdl = sdl;
    r->m_window = window;
    return r;
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->CreateSoftware(width, height)) return nullptr;
    return r;
}

bool Renderer::CreateSoftware(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("GFX",
                   "off-screen size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("GFX", std::string("cannot create the off-screen surface: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Log::Error("GFX", std::string("cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    m_device.reset();  // the old renderer goes before the surface it draws into
    if (m_surface) SDL_FreeSurface(m_surface);
    m_surface = surface;
    m_device = std::make_shared<RenderDevice>();
    m_device->sdl = sdl;
    return true;
}

Renderer::~Renderer() {
    m_device.reset();
    if (m_surface) SDL_FreeSurface(m_surface);
}

bool Renderer::Resize(int width, int height) {
    if (!IsOffscreen()) return false;
    if (width == m_surface->w && height == m_surface->h) return true;
    return CreateSoftware(width, height);
}

int Renderer::Width() const {
    if (m_surface) return m_surface->w;
    int w = 0, h = 0;
    if (Sdl()) SDL_GetRendererOutputSize(Sdl(), &w, &h);
    return w;
}

int Renderer::Height() const {
    if (m_surface) return m_surface->h;
    int w = 0, h = 0;
    if (Sdl()) SDL_GetRendererOutputSize(Sdl(), &w, &h);
    return h;
}

Camera* Renderer::MainCamera(const std::vector<SceneObject*>& roots) const {
    Camera* best = nullptr;
    int bestRoot = int(roots.size());
    for (Camera* c : Camera::All()) {
        if (!c->IsLive() || c->Target()) continue;
        const int r = RootIndexOf(c->Object(), roots);
        if (r >= 0 && r < bestRoot) {
            best = c;
            bestRoot = r;
        }
    }
    return best;
}

ViewMapping Renderer::View() const {
    LoadedRoots(m_viewRoots);
    const Camera* camera = MainCamera(m_viewRoots);
    return {float(Width()), float(Height()), camera ? camera->OrthographicSize() : Camera::kDefaultOrthographicSize};
}

void Renderer::Render() {
    LoadedRoots(m_scratchRoots);
    Render(m_scratchRoots);
}

void Renderer::Render(const std::vector<SceneObject*>& roots) {
    if (!Sdl()) return;
    m_stats = {};
    RenderCameraTargets(roots);
    SDL_SetRenderTarget(Sdl(), nullptr);
    RenderView(MainCamera(roots), roots, Width(), Height(), true);
}

void Renderer::RenderCameraTargets(const std::vector<SceneObject*>& roots) {
    // By index: a drawable could create a camera while we render.
    const auto& cameras = Camera::All();
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        if (!c->IsLive() || RootIndexOf(c->Object(), roots) < 0) continue;
        std::shared_ptr<RenderTarget> target = c->Target();
        if (!target) continue;
        if (c->RenderPath().empty()) {
            RenderToTarget(*target, c, roots);
        } else if (SceneObject* only = Resolve(c->RenderPath(), roots)) {
            RenderToTarget(*target, c, {only});
        } else {
            Log::Once("GFX", "camera " + c->Object()->Path() + ": nothing at render path \"" + c->RenderPath() + "\"");
        }
    }
}

void Renderer::RenderToTarget(RenderTarget& target, Camera* camera, const std::vector<SceneObject*>& roots) {
    SDL_Texture* texture = target.Prepare(m_device);
    if (!texture) return;
    if (SDL_SetRenderTarget(Sdl(), texture) != 0) {
        Log::Once("GFX", std::string("cannot render into a target: ") + SDL_GetError());
        return;
    }
    RenderView(camera, roots, target.Width(), target.Height(), false);
    std::vector<uint8_t> top(size_t(target.Width()) * target.Height() * 4);
    const int pitch = target.Width() * 4;
    if (SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), pitch) == 0) {
        for (int y = 0; y < target.Height(); ++y)
            std::copy_n(&top[size_t(y) * pitch], pitch, &target.m_pixels[size_t(target.Height() - 1 - y) * pitch]);
        target.m_rendered = true;
    } else {
        Log::Once("GFX", std::string("cannot read a render target back: ") + SDL_GetError());
    }
    SDL_SetRenderTarget(Sdl(), nullptr);
}

void Renderer::RenderView(Camera* camera, const std::vector<SceneObject*>& roots, int width, int height, bool bands) {
    SDL_Renderer* sdl = Sdl();
    const float size = camera ? camera->OrthographicSize() : Camera::kDefaultOrthographicSize;
    const Vec2 eye = camera ? camera->Object()->WorldPosition() : Vec2{};
    m_pass.width = width;
    m_pass.height = height;
    m_pass.ppu = float(height) / (2 * size);
    const float k = m_pass.ppu;
    m_pass.view = {k, 0, 0, -k, width * 0.5f - eye.x * k, height * 0.5f + eye.y * k};

    const Color bg = camera ? camera->BackgroundColor() : Color{0, 0, 0, 1};
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    if (bands) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        const int w = int(std::lround(m_designSize.x * k)), h = int(std::lround(m_designSize.y * k));
        const SDL_Rect area{int(std::lround((width - w) * 0.5f)), int(std::lround((height - h) * 0.5f)), w, h};
        SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        SDL_RenderFillRect(sdl, &area);
        SDL_RenderSetClipRect(sdl, &area);
    } else {
        SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        SDL_RenderClear(sdl);
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

    // Scenes draw by their sort order, equal orders as given (load order).
    m_drawRoots.assign(roots.begin(), roots.end());
    std::erase(m_drawRoots, nullptr);
    std::stable_sort(m_drawRoots.begin(), m_drawRoots.end(),
                     [](const SceneObject* a, const SceneObject* b) { return SortOrderOf(a) < SortOrderOf(b); });
    for (SceneObject* root : m_drawRoots) {
        if (!root->IsActiveInHierarchy()) continue;
        Affine parentWorld;
        float parentAlpha = 1;
        if (SceneObject* p = root->Parent()) {
            parentWorld = p->WorldMatrix();
            for (; p; p = p->Parent()) parentAlpha *= p->Alpha();
        }
        Walk(*root, parentWorld, parentAlpha);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
}

void Renderer::Walk(SceneObject& object, const Affine& parentWorld, float parentAlpha) {
    if (!object.IsActiveSelf() || object.IsDestroyPending()) return;
    const float alpha = parentAlpha * object.Alpha();
    if (alpha <= 0) return;  // nothing below can show
    ++m_stats.objects;
    const Affine world = parentWorld * object.LocalMatrix();
    for (auto& c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (auto* d = dynamic_cast<Drawable*>(c.get())) {
            DrawContext context{*this, object, world, alpha};
            d->Draw(context);
        }
    }
    for (auto& child : object.Children()) Walk(*child, world, alpha);
}

void Renderer::DrawQuad(const Affine& world, Vec2 centre, Vec2 size, Color color, Texture2D* texture, bool snap) {
    if (size.x == 0 || size.y == 0 || color.a <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = texture->Prepare(m_device);
        if (!sdlTexture) return;
    }
    const Affine m = m_pass.view * world;
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    Vec2 p[4] = {m.Apply({centre.x - hw, centre.y + hh}), m.Apply({centre.x + hw, centre.y + hh}),
                 m.Apply({centre.x + hw, centre.y - hh}), m.Apply({centre.x - hw, centre.y - hh})};
    if (snap && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        const Vec2 shift{std::round(p[0].x) - p[0].x, std::round(p[0].y) - p[0].y};
        for (Vec2& v : p) v = v + shift;
    }
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= m_pass.width || minY >= m_pass.height) return;

    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Textures are stored bottom row first, so the top of the quad samples v = 1.
    static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{p[i].x, p[i].y}, c, kUv[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(Sdl(), sdlTexture, vertices, 4, kIndices, 6);
    ++m_stats.quads;
}

void Renderer::Present() {
    if (Sdl() && !IsOffscreen()) SDL_RenderPresent(Sdl());
}

std::vector<uint8_t> Renderer::ReadPixels() const {
    const int w = Width(), h = Height();
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    if (!Sdl() || pixels.empty()) return {};
    SDL_SetRenderTarget(Sdl(), nullptr);
    if (SDL_RenderReadPixels(Sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        Log::Once("GFX", std::string("cannot read the frame back: ") + SDL_GetError());
        return {};
    }
    return pixels;
}

bool Renderer::SavePng(const std::string& path) const {
    std::vector<uint8_t> pixels = ReadPixels();
    if (pixels.empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), Width(), Height(), 32, Width() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("GFX", "cannot write \"" + path + "\": " + IMG_GetError());
    return ok;
}

}  // namespace platform

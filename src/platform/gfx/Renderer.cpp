#include "platform/gfx/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <utility>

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

RendererKind Renderer::ResolveKind(RendererKind kind) {
    if (kind != RendererKind::Automatic) return kind;
    if (const char* soft = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); soft && *soft && std::string_view(soft) != "0")
        return RendererKind::Software;
    // Without a GPU device node every OpenGL there is renders on the CPU.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return RendererKind::Accelerated;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return RendererKind::Accelerated;
    return RendererKind::Software;
}

const char* Renderer::KindName(RendererKind kind) {
    switch (kind) {
        case RendererKind::Software: return "software";
        case RendererKind::Accelerated: return "accelerated";
        default: return "automatic";
    }
}

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window, bool vsync, RendererKind kind) {
    std::unique_ptr<Renderer> r(new Renderer());
    const Uint32 sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* sdl = nullptr;
    if (ResolveKind(kind) == RendererKind::Accelerated) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | sync);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync);
    }
    r->m_window = window;
    if (sdl) {
        r->m_device = std::make_shared<RenderDevice>();
        r->m_device->sdl = sdl;
        SDL_RendererInfo info;
        r->m_device->software = SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        return r;
    }
    // Software: the frame is drawn exactly as a headless screenshot is, into a surface of
    // the pictures' own format (drawing straight onto the window's surface converts every
    // picture on every draw), and copied onto the window's surface once to be shown.
    // Without the hint SDL would back the window's surface with an accelerated renderer
    // of its own, bringing back the driver we mean to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown || !r->CreateSoftware(shown->w, shown->h)) {
        Log::Error("GFX", std::string("cannot create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    return r;
}

bool Renderer::FollowWindowSize() {
    if (!m_window || !m_surface) return true;
    SDL_Surface* shown = SDL_GetWindowSurface(m_window);
    if (!shown) return false;
    if (shown->w == m_surface->w && shown->h == m_surface->h) return true;
    m_invalid = true;
    return CreateSoftware(shown->w, shown->h);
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
    m_device->software = true;
    return true;
}

Renderer::~Renderer() {
    m_device.reset();
    if (m_surface) SDL_FreeSurface(m_surface);
}

bool Renderer::Resize(int width, int height) {
    if (!IsOffscreen()) return false;  // a window's surface follows the window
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

void Renderer::RenderView(Camera* camera, const std::vector<SceneObject*>& roots, int width, int height, bool bands,
                          const SDL_Rect* part) {
    SDL_Renderer* sdl = Sdl();
    const float size = camera ? camera->OrthographicSize() : Camera::kDefaultOrthographicSize;
    const Vec2 eye = camera ? camera->Object()->WorldPosition() : Vec2{};
    m_pass.width = width;
    m_pass.height = height;
    m_pass.part = part;
    m_nextPiece = 0;
    m_pass.ppu = float(height) / (2 * size);
    const float k = m_pass.ppu;
    m_pass.view = {k, 0, 0, -k, width * 0.5f - eye.x * k, height * 0.5f + eye.y * k};

    const Color bg = camera ? camera->BackgroundColor() : Color{0, 0, 0, 1};
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    if (bands) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        // A clear would ignore the clip; an empty rectangle is still a pixel to SDL.
        if (!part) SDL_RenderClear(sdl);
        else if (!SDL_RectEmpty(part)) SDL_RenderFillRect(sdl, part);
        const int w = int(std::lround(m_designSize.x * k)), h = int(std::lround(m_designSize.y * k));
        SDL_Rect area{int(std::lround((width - w) * 0.5f)), int(std::lround((height - h) * 0.5f)), w, h};
        if (part && !SDL_IntersectRect(&area, part, &area)) area = {0, 0, 0, 0};
        SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        if (!SDL_RectEmpty(&area)) SDL_RenderFillRect(sdl, &area);
        SDL_RenderSetClipRect(sdl, &area);
    } else {
        SDL_SetRenderDrawColor(sdl, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), ToByte(bg.a));
        SDL_RenderClear(sdl);
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

    SortRoots(roots);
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
    m_pass.part = nullptr;
}

void Renderer::SortRoots(const std::vector<SceneObject*>& roots) {
    // Scenes draw by their sort order, equal orders as given (load order).
    m_drawRoots.assign(roots.begin(), roots.end());
    std::erase(m_drawRoots, nullptr);
    std::stable_sort(m_drawRoots.begin(), m_drawRoots.end(),
                     [](const SceneObject* a, const SceneObject* b) { return SortOrderOf(a) < SortOrderOf(b); });
}

void Renderer::Walk(SceneObject& object, const Affine& parentWorld, float parentAlpha) {
    if (!object.IsActiveSelf() || object.IsDestroyPending()) return;
    const float alpha = parentAlpha * object.Alpha();
    if (alpha <= 0) return;  // nothing below can show
    ++m_stats.objects;
    const int piece = m_nextPiece++;
    if (m_trackPieces) m_piece = piece;
    const Affine world = parentWorld * object.LocalMatrix();
    // Drawing a part again after its pieces' places are known: a piece elsewhere is skipped.
    const bool elsewhere = m_cullPieces && m_pass.part && size_t(piece) < m_pieceBounds.size() &&
                           !SDL_HasIntersection(&m_pieceBounds[size_t(piece)], m_pass.part);
    for (auto& c : object.Components()) {
        if (elsewhere) break;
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
    if (m_trackPieces && m_piece >= 0 && size_t(m_piece) < m_pieceBounds.size()) {
        // A pixel of margin: edge pixels are partly covered.
        SDL_Rect drawn{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1, 0, 0};
        drawn.w = int(std::ceil(maxX)) + 1 - drawn.x;
        drawn.h = int(std::ceil(maxY)) + 1 - drawn.y;
        const SDL_Rect output{0, 0, m_pass.width, m_pass.height};
        if (SDL_IntersectRect(&drawn, &output, &drawn))
            SDL_UnionRect(&m_pieceBounds[size_t(m_piece)], &drawn, &m_pieceBounds[size_t(m_piece)]);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= m_pass.width || minY >= m_pass.height) return;
    // Drawing only part of the frame: SDL would still prepare the whole quad before clipping.
    if (m_pass.part &&
        (SDL_RectEmpty(m_pass.part) || maxX <= m_pass.part->x || maxY <= m_pass.part->y ||
         minX >= m_pass.part->x + m_pass.part->w || minY >= m_pass.part->y + m_pass.part->h))
        return;

    SDL_Texture* sdlTexture = nullptr;
    bool upright = false;
    if (texture) {
        sdlTexture = PrepareTexture(*texture, m, p, upright);
        if (!sdlTexture) return;
    }

    const SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // Textures are stored bottom row first, so the top of the quad samples v = 1, unless
    // the device holds them the other way up.
    static constexpr SDL_FPoint kUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static constexpr SDL_FPoint kUprightUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = {{p[i].x, p[i].y}, c, upright ? kUprightUv[i] : kUv[i]};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(Sdl(), sdlTexture, vertices, 4, kIndices, 6);
    ++m_stats.quads;
}

SDL_Texture* Renderer::PrepareTexture(Texture2D& texture, const Affine& m, const Vec2 (&p)[4], bool& upright) {
    upright = false;
    // Only an upright rectangle the right way round is copied as a rectangle by the
    // software renderer; turned or mirrored quads keep the stored rows and the flip.
    if (!m_device->software || m.b != 0 || m.c != 0 || !(m.a > 0) || !(m.d < 0))
        return texture.Prepare(m_device, RowOrder::BottomFirst);
    upright = true;
    // The size in whole pixels the software renderer gives the rectangle, truncating as it does.
    const float w = p[1].x - p[0].x, h = p[3].y - p[0].y;
    if (!(w < 16384 && h < 16384)) return nullptr;
    const int pw = int(w), ph = int(h);
    if (pw == texture.Width() && ph == texture.Height()) return texture.Prepare(m_device, RowOrder::TopFirst);
    if (pw <= 0 || ph <= 0) return nullptr;  // too thin to cover a pixel: SDL draws nothing either
    return texture.PrepareScaled(m_device, pw, ph);
}

// Change detection. The walk below mirrors RenderCameraTargets, RenderView and Walk: what
// they skip it skips, what they read it records.

void Renderer::Sign(const std::vector<SceneObject*>& roots, FrameSignature& out) {
    out.Clear();
    out.Add(uint64_t(Width()));
    out.Add(uint64_t(Height()));
    out.Add(m_designSize);
    m_signedTargets = false;
    for (Camera* c : Camera::All()) {
        if (!c->IsLive() || RootIndexOf(c->Object(), roots) < 0) continue;
        out.Add(c);
        out.Add(c->OrthographicSize());
        out.Add(c->BackgroundColor());
        out.Add(c->Object()->WorldPosition());
        out.Add(c->Target().get());
        out.Add(c->RenderPath());
        if (c->Target()) m_signedTargets = true;
    }
    out.Add(MainCamera(roots));
    SortRoots(roots);
    for (SceneObject* root : m_drawRoots) out.Add(root);
    for (SceneObject* root : m_drawRoots) {
        if (!root->IsActiveInHierarchy()) continue;
        Affine parentWorld;
        float parentAlpha = 1;
        if (SceneObject* p = root->Parent()) {
            parentWorld = p->WorldMatrix();
            for (; p; p = p->Parent()) parentAlpha *= p->Alpha();
        }
        SignWalk(*root, parentWorld, parentAlpha, out);
    }
}

// One piece per object Walk draws, with what places its pixels: where it is on the
// screen as a whole and how opaque, not only its own transform, so a parent's move or
// fade shows in every piece below it.
void Renderer::SignWalk(SceneObject& object, const Affine& parentWorld, float parentAlpha,
                        FrameSignature& out) const {
    if (!object.IsActiveSelf() || object.IsDestroyPending()) return;
    const float alpha = parentAlpha * object.Alpha();
    if (alpha <= 0) return;
    const Affine world = parentWorld * object.LocalMatrix();
    out.BeginPiece();
    out.Add(&object);
    out.Add(alpha);
    for (float v : {world.a, world.b, world.c, world.d, world.tx, world.ty}) out.Add(v);
    out.Add(std::as_const(object).Local().size);
    for (auto& c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (const auto* d = dynamic_cast<const Drawable*>(c.get())) {
            out.Add(d);
            d->AddToSignature(out);
        }
    }
    out.Add(uint64_t(object.ChildCount()));
    for (auto& child : object.Children()) SignWalk(*child, world, alpha, out);
}

bool Renderer::HasChanged(const std::vector<SceneObject*>& roots) {
    Sign(roots, m_next);
    return m_invalid || !m_next.SameAs(m_shown);
}

bool Renderer::RenderIfChanged() {
    LoadedRoots(m_scratchRoots);
    return RenderIfChanged(m_scratchRoots);
}

namespace {

// The parts a frame draws again: few enough that walking the tree once per part stays
// cheap, and each close to the changes it covers, so scattered small changes (snowflakes,
// a blinking arrow) cost their own area and not the rectangle around all of them. A walk
// that draws a few small pictures costs far less than blending one large area, hence many.
constexpr size_t kMaxParts = 32;

int Area(const SDL_Rect& r) { return r.w * r.h; }

// Adds `rect` to `parts`, merging it into a part it touches; past kMaxParts the two parts
// whose union wastes the least area become one.
void AddPart(std::vector<SDL_Rect>& parts, const SDL_Rect& rect) {
    if (SDL_RectEmpty(&rect)) return;
    for (SDL_Rect& p : parts) {
        SDL_Rect both;
        if (SDL_IntersectRect(&p, &rect, &both)) {
            SDL_UnionRect(&p, &rect, &p);
            return;
        }
    }
    parts.push_back(rect);
    while (parts.size() > kMaxParts) {
        size_t bestA = 0, bestB = 1;
        long bestWaste = -1;
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b) {
                SDL_Rect u;
                SDL_UnionRect(&parts[a], &parts[b], &u);
                const long waste = long(Area(u)) - Area(parts[a]) - Area(parts[b]);
                if (bestWaste < 0 || waste < bestWaste) bestWaste = waste, bestA = a, bestB = b;
            }
        SDL_UnionRect(&parts[bestA], &parts[bestB], &parts[bestA]);
        parts.erase(parts.begin() + long(bestB));
    }
    // A merge may have made two parts overlap: drawing the overlap twice is harmless but
    // wasted, so overlapping parts become one.
    for (size_t a = 0; a < parts.size(); ++a)
        for (size_t b = a + 1; b < parts.size(); ++b) {
            SDL_Rect both;
            if (SDL_IntersectRect(&parts[a], &parts[b], &both)) {
                SDL_UnionRect(&parts[a], &parts[b], &parts[a]);
                parts.erase(parts.begin() + long(b));
                b = a;
            }
        }
}

}  // namespace

bool Renderer::RenderIfChanged(const std::vector<SceneObject*>& roots) {
    if (!HasChanged(roots)) return false;
    // A software window keeps its last frame in its own surface, so a frame where only some
    // objects changed is drawn again only where they were and where they are now.
    const bool inPart = m_window && m_surface && !m_invalid && !m_signedTargets && m_next.SameLayout(m_shown) &&
                        m_pieceBounds.size() == m_next.PieceCount();
    std::swap(m_shown, m_next);
    m_invalid = false;
    m_parts.clear();
    if (inPart) {
        // Where the changed objects are now: a pass that draws nothing still notes where
        // every piece would go.
        m_shownBounds.swap(m_pieceBounds);
        static constexpr SDL_Rect kNowhere{0, 0, 0, 0};
        RenderTracked(roots, &kNowhere);
        for (size_t i = 0; i < m_pieceBounds.size(); ++i)
            if (!m_shown.SamePiece(m_next, i)) {
                AddPart(m_parts, m_shownBounds[i]);
                AddPart(m_parts, m_pieceBounds[i]);
            }
    }
    long area = 0;
    for (const SDL_Rect& part : m_parts) area += long(part.w) * part.h;
    // Nothing to draw again (a change that shows nowhere), or so much that one walk over
    // the whole frame is cheaper than a walk per part: the frame is drawn whole.
    if (m_parts.empty() || area * 2 > long(Width()) * Height()) {
        m_parts.clear();
        m_stats = {};
        RenderCameraTargets(roots);
        SDL_SetRenderTarget(Sdl(), nullptr);
        RenderTracked(roots, nullptr);
        Present();
        m_lastPart = {0, 0, Width(), Height()};
        return true;
    }
    m_stats = {};
    m_cullPieces = true;
    for (const SDL_Rect& part : m_parts) RenderView(MainCamera(roots), roots, Width(), Height(), true, &part);
    m_cullPieces = false;
    m_lastPart = {0, 0, 0, 0};
    for (const SDL_Rect& part : m_parts) SDL_UnionRect(&m_lastPart, &part, &m_lastPart);
    PresentParts(m_parts);
    return true;
}

void Renderer::RenderTracked(const std::vector<SceneObject*>& roots, const SDL_Rect* part) {
    m_pieceBounds.assign(m_shown.PieceCount(), SDL_Rect{0, 0, 0, 0});
    m_trackPieces = true;
    m_piece = -1;
    RenderView(MainCamera(roots), roots, Width(), Height(), true, part);
    m_trackPieces = false;
}

void Renderer::Present(const SDL_Rect* part) {
    if (!Sdl() || IsOffscreen()) return;
    if (!m_surface) {
        SDL_RenderPresent(Sdl());
        return;
    }
    if (part) {
        PresentParts({*part});
        return;
    }
    SDL_Surface* shown = SDL_GetWindowSurface(m_window);
    if (!shown) return;
    SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
    const bool ok = SDL_BlitSurface(m_surface, nullptr, shown, nullptr) == 0 && SDL_UpdateWindowSurface(m_window) == 0;
    if (!ok) Log::Once("GFX", std::string("cannot show the frame: ") + SDL_GetError());
}

void Renderer::PresentParts(const std::vector<SDL_Rect>& parts) {
    if (!m_window || !m_surface || parts.empty()) return;
    SDL_Surface* shown = SDL_GetWindowSurface(m_window);
    if (!shown) return;
    SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_NONE);
    bool ok = true;
    for (const SDL_Rect& part : parts) {
        SDL_Rect at = part, to = part;
        ok = SDL_BlitSurface(m_surface, &at, shown, &to) == 0 && ok;
    }
    ok = ok && SDL_UpdateWindowSurfaceRects(m_window, parts.data(), int(parts.size())) == 0;
    if (!ok) Log::Once("GFX", std::string("cannot show the frame: ") + SDL_GetError());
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

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_rect.h>

#include "platform/core/Math.h"
#include "platform/gfx/FrameSignature.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/input/ViewMapping.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

class Camera;
class RenderTarget;
class SceneObject;
class Texture2D;

// How a window draws: through the system's accelerated driver (OpenGL and the like) or
// through SDL's own software renderer. Automatic takes software where the only OpenGL is
// a software one (no GPU device, or software GL asked for): there drawing a 2D frame
// ourselves costs less time and a fraction of the memory of the driver and its threads.
enum class RendererKind { Automatic, Software, Accelerated };

// Draws the scene tree through SDL_Renderer, into a window or, for headless runs and
// tests, into an off-screen software surface; both draw the same triangles, so a
// screenshot shows what the window would.
//
// A frame: every live camera with a target renders into it; then the main camera (the
// first live camera without a target, in scene load order) maps the design area onto the
// output with scale = output height / (2 * orthographic size), centred; the rest of the
// output stays black (the bands). Scenes draw by their sort order (Scene::SortOrder), equal
// orders in load order; objects in hierarchy order, later siblings on top; inactive
// objects and their children are skipped and group alpha multiplies down.
class Renderer {
public:
    // Accelerated: the system's driver when it offers one, software otherwise. Software:
    // SDL's software renderer, as for screenshots, copied onto the window; no driver loads.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true,
                                               RendererKind kind = RendererKind::Accelerated);
    // Automatic resolved for this machine; the other kinds as they are.
    static RendererKind ResolveKind(RendererKind kind);
    static const char* KindName(RendererKind kind);
    static std::unique_ptr<Renderer> Offscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The loaded scenes (SceneManager).
    void Render();
    // The given subtrees, in order, as if they were the loaded scenes (tools, tests).
    void Render(const std::vector<SceneObject*>& roots);
    // The roots as `camera` sees them (the design default of 480 around the origin when
    // null) into `target`, whose pixels are then read back.
    void RenderToTarget(RenderTarget& target, Camera* camera, const std::vector<SceneObject*>& roots);
    // Window mode: shows the frame. Read pixels before this, not after. A software window
    // may copy only `part` of its frame to the screen.
    void Present(const SDL_Rect* part = nullptr);

    // Whether the roots now look different from the last frame drawn through
    // RenderIfChanged (or Invalidate was called since): the one rule by which a window
    // draws only frames that show a change. Animations, fades, typing, moves, showing and
    // hiding, label and picture changes all reach the screen through it. A software window
    // draws again only where the changed objects were and are.
    bool HasChanged(const std::vector<SceneObject*>& roots);
    // Draws and shows the loaded scenes (or the roots) when they changed; true when it did.
    bool RenderIfChanged();
    bool RenderIfChanged(const std::vector<SceneObject*>& roots);
    // The next RenderIfChanged draws even if nothing seems changed (the window was
    // exposed or resized, or the player drew into a picture).
    void Invalidate() { m_invalid = true; }
    // The rectangle RenderIfChanged drew last (pixels, y down): the whole output or the
    // rectangle around the parts drawn; the parts themselves in LastDrawnParts (empty when
    // the frame was drawn whole).
    SDL_Rect LastDrawnPart() const { return m_lastPart; }
    const std::vector<SDL_Rect>& LastDrawnParts() const { return m_parts; }
    // The signature of what Render(roots) would draw now.
    void Sign(const std::vector<SceneObject*>& roots, FrameSignature& out);

    // The output of the last render, RGBA8, top row first.
    std::vector<uint8_t> ReadPixels() const;
    bool SavePng(const std::string& path) const;

    int Width() const;  // output size in pixels
    int Height() const;
    bool IsOffscreen() const { return m_surface && !m_window; }
    // A software window: a new surface when the window's size changed (the frame after is
    // drawn whole). Always true for the other kinds, whose output follows by itself.
    bool FollowWindowSize();
    // Off-screen only: a new output size (textures upload again on their next draw).
    bool Resize(int width, int height);

    // How the main camera of the loaded scenes maps the world onto the output.
    ViewMapping View() const;
    void SetDesignSize(Vec2 size) { m_designSize = size; }
    Vec2 DesignSize() const { return m_designSize; }

    // For drawables, during a render: pixels per world unit of the current view.
    float PixelsPerUnit() const { return m_pass.ppu; }
    // A rectangle of `size` centred on `centre` in the object's local space, filled with
    // `color` or, when a texture is given, the texture tinted by it; an empty texture
    // draws nothing. `snap` moves an unrotated quad onto whole pixels (crisp text).
    void DrawQuad(const Affine& world, Vec2 centre, Vec2 size, Color color, Texture2D* texture = nullptr,
                  bool snap = false);

    struct Stats {
        int objects = 0;  // objects visited
        int quads = 0;    // quads sent to SDL
    };
    const Stats& LastStats() const { return m_stats; }
    SDL_Renderer* Sdl() const { return m_device ? m_device->sdl : nullptr; }

private:
    struct Pass {
        float ppu = 1;
        Affine view;  // world -> output pixels
        int width = 0, height = 0;
        const SDL_Rect* part = nullptr;  // drawing only this part of the output
    };

    Renderer() = default;
    bool CreateSoftware(int width, int height);
    // The main view with each piece's drawn bounds noted, whole or only `part` of it.
    void RenderTracked(const std::vector<SceneObject*>& roots, const SDL_Rect* part);
    // Copies the parts of a software window's frame to the screen.
    void PresentParts(const std::vector<SDL_Rect>& parts);
    // With `part`, only that rectangle of the output is drawn again.
    void RenderView(Camera* camera, const std::vector<SceneObject*>& roots, int width, int height, bool bands,
                    const SDL_Rect* part = nullptr);
    void Walk(SceneObject& object, const Affine& parentWorld, float parentAlpha);
    // The device texture for a quad whose corners on the output are `p` (top left, top
    // right, bottom right, bottom left) under `m`; `upright` says whether its rows run top
    // first. Null when nothing is to be drawn.
    SDL_Texture* PrepareTexture(Texture2D& texture, const Affine& m, const Vec2 (&p)[4], bool& upright);
    void SignWalk(SceneObject& object, const Affine& parentWorld, float parentAlpha, FrameSignature& out) const;
    // The roots in drawing order (by scene sort order, equal orders as given) into m_drawRoots.
    void SortRoots(const std::vector<SceneObject*>& roots);
    void RenderCameraTargets(const std::vector<SceneObject*>& roots);
    Camera* MainCamera(const std::vector<SceneObject*>& roots) const;

    std::shared_ptr<RenderDevice> m_device;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    Vec2 m_designSize{540, 960};
    Pass m_pass;
    Stats m_stats;
    // Reused so a frame allocates nothing; separate so View() may be asked mid-render.
    std::vector<SceneObject*> m_scratchRoots;
    std::vector<SceneObject*> m_drawRoots;  // RenderView's roots in drawing order
    mutable std::vector<SceneObject*> m_viewRoots;
    FrameSignature m_shown;  // of the frame on the screen
    FrameSignature m_next;
    bool m_invalid = true;   // nothing has been shown yet
    bool m_signedTargets = false;  // a camera renders into a target: frames are drawn whole
    // Where each piece of m_shown was drawn on the output (pixels, y down).
    std::vector<SDL_Rect> m_pieceBounds;
    std::vector<SDL_Rect> m_shownBounds;  // the same for the frame before, while a part is drawn
    SDL_Rect m_lastPart{0, 0, 0, 0};
    std::vector<SDL_Rect> m_parts;  // drawn again in the last frame
    bool m_trackPieces = false;
    bool m_cullPieces = false;  // Walk skips the drawables of pieces whose bounds miss the part
    int m_piece = -1;
    int m_nextPiece = 0;
};

}  // namespace platform

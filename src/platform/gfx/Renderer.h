#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/input/ViewMapping.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

class Camera;
class RenderTarget;
class SceneObject;
class Texture2D;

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
    // Accelerated when the system offers it, software otherwise.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, bool vsync = true);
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
    // Window mode: shows the frame. Read pixels before this, not after.
    void Present();

    // The output of the last render, RGBA8, top row first.
    std::vector<uint8_t> ReadPixels() const;
    bool SavePng(const std::string& path) const;

    int Width() const;  // output size in pixels
    int Height() const;
    bool IsOffscreen() const { return m_surface != nullptr; }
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
    };

    Renderer() = default;
    bool CreateSoftware(int width, int height);
    void RenderView(Camera* camera, const std::vector<SceneObject*>& roots, int width, int height, bool bands);
    void Walk(SceneObject& object, const Affine& parentWorld, float parentAlpha);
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
};

}  // namespace platform

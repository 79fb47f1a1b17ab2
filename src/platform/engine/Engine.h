#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FrameUpdater.h"
#include "platform/core/Math.h"
#include "platform/gfx/Renderer.h"
#include "platform/input/ViewMapping.h"
#include "platform/system/WindowSettings.h"

struct SDL_Window;
union SDL_Event;

namespace platform {

struct EngineSettings {
    bool headless = false;
    int width = 540;  // window (or off-screen target) size in pixels
    int height = 960;
    float fixedDt = 1.f / 60.f;  // headless frame time
    std::string title = "Tundra";
    RendererKind renderer = RendererKind::Automatic;  // window mode
    // What the window shows from its first present, before any scene draws: the deep
    // night blue of the title, not a black or unpainted window.
    Color firstFrameColor = Color::FromRgba8(0x13, 0x1c, 0x38);
    // Window mode: where the window's size and fullscreen choice are kept between runs
    // (WindowSettings); empty keeps nothing.
    std::string windowSettingsFile;
};

// Owns the window or the off-screen target and runs the frame:
// (1) finished async work, (2) input -> events, (3) Start, (4) Update, (5) LateUpdate
// (animation, tweens), (6) audio, (7) render; then objects destroyed during the frame go.
// The window loop and the headless loop run the same Frame().
class Engine {
public:
    explicit Engine(EngineSettings settings);
    ~Engine();

    bool Init();
    void Shutdown();

    // One frame with the given frame time. `feedInput` runs after input of the last frame
    // is cleared and before events are dispatched (the automation taps through it).
    void Frame(float dt, const std::function<void()>& feedInput = {});
    // Window mode: pumps events, runs frames at the vsync pace until quit. Returns the exit code.
    int RunWindow();

    // Renders the current state now and writes it as PNG.
    bool Screenshot(const std::string& path);
    ViewMapping View() const;
    Renderer& GetRenderer() { return *m_renderer; }
    SDL_Window* Window() const { return m_window; }
    const EngineSettings& Settings() const { return m_settings; }
    // Window mode: frames run and frames that reached the screen since Init.
    long FramesRun() const { return m_framesRun; }
    long FramesPresented() const { return m_framesPresented; }

    // Window mode: takes the window's pending events into the input.
    void PumpWindowEvents();
    // The screen takes the output's present size and the next frame is drawn whole: after
    // the window was resized, or an off-screen target was given a new size.
    void FollowOutputSize();
    // Window mode: between a window and the whole desktop (F11, Alt+Enter).
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }
    // The window's size and fullscreen choice as they would be kept now.
    const WindowSettings& KeptWindow() const { return m_kept; }

private:
    // Feeds one window event to the input; true when it should be answered at once.
    bool HandleWindowEvent(const SDL_Event& e);
    bool HandleKey(const SDL_Event& e);
    void PresentFirstFrame();
    bool OpenWindow();
    // The window's size in window units is kept while it is neither fullscreen nor
    // maximised, so a restart opens the window the player last shaped.
    void NoteWindowSize();

    EngineSettings m_settings;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    FrameUpdater m_updater;
    bool m_audioOpen = false;
    bool m_initialised = false;
    bool m_fullscreen = false;
    WindowSettings m_kept;
    long m_framesRun = 0;
    long m_framesPresented = 0;
};

}  // namespace platform

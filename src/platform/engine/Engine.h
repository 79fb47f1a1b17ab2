#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/FrameUpdater.h"
#include "platform/input/ViewMapping.h"

struct SDL_Window;

namespace platform {

class Renderer;
class SdlEvents;

struct EngineSettings {
    bool headless = false;
    int width = 540;  // window (or off-screen target) size in pixels
    int height = 960;
    float fixedDt = 1.f / 60.f;  // headless frame time
    std::string title = "Tundra";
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
    const EngineSettings& Settings() const { return m_settings; }

private:
    void PumpWindowEvents();

    EngineSettings m_settings;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    FrameUpdater m_updater;
    bool m_audioOpen = false;
    bool m_initialised = false;
};

}  // namespace platform

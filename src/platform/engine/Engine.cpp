/*
 * Starts SDL, the window, the renderer and the audio device, runs the steps of a frame in a fixed
 * order, and takes it all down again. Init has to succeed before frames are run. RunWindow
 * alternates between Frame and a paced wait, and window events reach HandleWindowEvent from both:
 * from the pump inside the frame and from the wait between frames. In a window the renderer draws
 * only when the picture has changed, so code here calls Invalidate where a redraw must be forced.
 * The windowed size is tracked along the way and saved at shutdown.
 */
#include "platform/engine/Engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/anim/IdleClock.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/gfx/Renderer.h"
#include "platform/input/FramePacer.h"
#include "platform/input/Input.h"
#include "platform/input/KeyActions.h"
#include "platform/input/Screen.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Headless.h"
#include "platform/system/Quit.h"
#include "platform/ui/EventSystem.h"

namespace platform {

Engine::Engine(EngineSettings settings) : m_settings(std::move(settings)) {}

Engine::~Engine() { Shutdown(); }

bool Engine::Init() {
    SetHeadless(m_settings.headless);
    // Headless runs start no SDL subsystem, so they need neither a display nor a sound device.
    const Uint32 systems = m_settings.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS;
    if (SDL_Init(systems) != 0) {
        Log::Error("ENGINE", std::string("SDL could not start: ") + SDL_GetError());
        return false;
    }
    // Missing fonts are logged but do not stop the start.
    if (TTF_Init() != 0) Log::Error("ENGINE", std::string("fonts unavailable: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);

    if (m_settings.headless) {
        m_renderer = Renderer::Offscreen(m_settings.width, m_settings.height);
    } else if (OpenWindow()) {
        const RendererKind kind = Renderer::ResolveKind(m_settings.renderer);
        m_renderer = Renderer::ForWindow(m_window, false, kind);
        if (m_renderer) {
            Log::Info("ENGINE", std::string("drawing with the ") + Renderer::KindName(kind) + " renderer");
            PresentFirstFrame();
        }
        // The result is kept so that Shutdown closes the device only if it was opened.
        m_audioOpen = AudioSystem::Instance().OpenDevice();
    } else {
        return false;
    }
    if (!m_renderer) {
        Log::Error("ENGINE", "no renderer");
        return false;
    }
    // Taken from the renderer, because its output can have more pixels than the window has units
    // on a high-density display.
    Screen::SetSize(m_renderer->Width(), m_renderer->Height());
    Time::Reset();
    m_initialised = true;
    return true;
}

bool Engine::OpenWindow() {
    // A portrait window that fits the desktop, or the one the player left last time.
    SDL_Rect usable{0, 0, 0, 0};
    const bool knowsDesktop = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0;
    WindowSettings want;
    want.width = m_settings.width;
    want.height = m_settings.height;
    // The height is held to nine tenths of the desktop and the width follows the aspect ratio:
    // 1080 by 1920 on 1000 usable rows becomes 506 by 900.
    if (knowsDesktop && want.height > usable.h * 9 / 10) {
        want.height = usable.h * 9 / 10;
        want.width = want.height * m_settings.width / m_settings.height;
    }
    if (!m_settings.windowSettingsFile.empty()) {
        const WindowSettings kept = WindowSettings::Load(m_settings.windowSettingsFile);
        if (kept.HasSize()) want = kept.FittedTo(usable.w, usable.h);
        // The fullscreen choice is restored even if no size was stored with it.
        want.fullscreen = kept.fullscreen;
    }
    m_kept = want;
    // Keeps SDL from sending a second, emulated mouse event for each touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    m_window = SDL_CreateWindow(m_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, want.width,
                                want.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::Error("ENGINE", std::string("no window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, WindowSettings::kMinWidth, WindowSettings::kMinHeight);
    // The window is made at its windowed size first, so there is a size to return to. The renderer
    // does not exist yet at this point, so SetFullscreen leaves the output size alone.
    if (want.fullscreen) SetFullscreen(true);
    return true;
}

void Engine::SetFullscreen(bool fullscreen) {
    if (!m_window) return;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("ENGINE", std::string("fullscreen not switched: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL has made the switch, so on failure the flags still match the window.
    m_fullscreen = fullscreen;
    m_kept.fullscreen = fullscreen;
    // Without a window manager nothing gives the window its old size back.
    if (!fullscreen && m_kept.HasSize()) SDL_SetWindowSize(m_window, m_kept.width, m_kept.height);
    if (m_renderer) FollowOutputSize();
}

// Remembers the size of the plain window only. A maximised, minimised or fullscreen size would
// otherwise be saved as the one to restore; a size below the minimum is ignored and the last good
// one stays.
void Engine::NoteWindowSize() {
    if (!m_window || m_fullscreen) return;
    if (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (w >= WindowSettings::kMinWidth && h >= WindowSettings::kMinHeight) {
        m_kept.width = w;
        m_kept.height = h;
    }
}

void Engine::FollowOutputSize() {
    if (!m_renderer) return;
    // The renderer must take the new size first, since Screen is set from it on the next line.
    if (m_window) m_renderer->FollowWindowSize();
    Screen::SetSize(m_renderer->Width(), m_renderer->Height());
    m_renderer->Invalidate();
}

void Engine::Shutdown() {
    if (!m_initialised) return;
    // Cleared at once, so the destructor does nothing after an explicit Shutdown.
    m_initialised = false;
    if (m_window && !m_settings.windowSettingsFile.empty()) m_kept.Save(m_settings.windowSettingsFile);
    if (m_window)
        Log::Info("ENGINE", std::to_string(m_framesRun) + " frames run, " + std::to_string(m_framesPresented) +
                                " presented");
    // Scenes go first, while the loaders, audio and renderer that their components may use still
    // exist.
    SceneManager::Instance().UnloadAll();
    AssetLoader::Instance().Shutdown();
    HttpClient::Instance().Shutdown();
    AudioSystem::Instance().Reset();
    if (m_audioOpen) AudioSystem::Instance().CloseDevice();
    // The renderer draws into the window, so it is released before the window is destroyed.
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

ViewMapping Engine::View() const { return m_renderer ? m_renderer->View() : ViewMapping{}; }

// One step of the program, with or without a window. The order matters: finished work and input
// are handled before the updates, so components see both in the same frame, and drawing comes
// after the updates so that it shows their result.
void Engine::Frame(float dt, const std::function<void()>& feedInput) {
    Input& input = Input::Instance();
    // (1) finished asynchronous work
    AssetLoader::Instance().Poll();
    HttpClient::Instance().Poll();
    SceneManager::Instance().Poll();
    // (2) input -> event system
    if (feedInput) feedInput();
    EventSystem::Instance().Process(input, View());
    for (KeyAction action : input.KeyActions()) DispatchKeyAction(action);
    // A touch in the list counts as activity even in a frame that brought no new event.
    IdleClock::Tick(dt, !input.Events().empty() || !input.KeyActions().empty() || !input.Touches().empty());
    // (3)-(5) Start, Update, LateUpdate
    m_updater.Run(dt);
    // (6) audio
    AudioSystem::Instance().Tick(dt);
    // (7) render: in a window when the picture changed; headless only when a picture is asked for
    if (!m_settings.headless) {
        ++m_framesRun;
        if (m_renderer->RenderIfChanged()) ++m_framesPresented;
    }
    // Objects destroyed during the frame go now, after nothing holds them any more.
    EventSystem::Instance().DropDestroyed();
    SceneObject::FlushDestroyed();
    // Done at the end rather than at the top because events handled in the wait between frames
    // already belong to the next frame.
    input.BeginFrame();
    // Advanced last, so FrameCount counts completed frames and still reads 0 throughout the first.
    Time::Advance(dt);
}

// Fills the window with a plain colour during Init, before any scene has been drawn.
void Engine::PresentFirstFrame() {
    SDL_Renderer* sdl = m_renderer->Sdl();
    const Color c = m_settings.firstFrameColor;
    // 0.5 becomes 128 and 1.2 is held at 255; without the clamp, a value out of range would not
    // fit the byte.
    auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    SDL_SetRenderDrawColor(sdl, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(sdl);
    m_renderer->Present();
    // Counted here although no frame has run, so the total at shutdown includes this picture.
    ++m_framesPresented;
}

void Engine::PumpWindowEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleWindowEvent(e);
}

// Passes one SDL event on to Input or the window code. The result matters to the wait in
// RunWindow: true marks an event to be answered promptly, false one that was ignored or can wait
// for the normal frame rate. The renderer and the window must exist.
bool Engine::HandleWindowEvent(const SDL_Event& e) {
    Input& input = Input::Instance();
    const int outW = m_renderer->Width(), outH = m_renderer->Height();
    int winW = 1, winH = 1;
    SDL_GetWindowSize(m_window, &winW, &winH);
    // Window coordinates (y down) -> output pixels with the origin at the lower left.
    auto pixel = [&](int x, int y) {
        // The two scales turn window units into output pixels, and the floor of 1 prevents a
        // division by zero. In a 400 by 800 window drawn at 800 by 1600, the point (100, 200)
        // becomes (200, 1200).
        const float sx = float(outW) / float(std::max(winW, 1)), sy = float(outH) / float(std::max(winH, 1));
        return Vec2{x * sx, outH - y * sy};
    };
    // SDL gives finger positions as fractions of the window with y down, so (0.25, 0.25) on the
    // same output is also (200, 1200).
    auto finger = [&](float nx, float ny) { return Vec2{nx * outW, (1 - ny) * outH}; };
    // Input is drawn on as well as tapped (the memo pad paints into a picture), so a frame
    // with a press, a drag or a release is drawn whatever the signature says.
    switch (e.type) {
        case SDL_QUIT: RequestQuit(); return true;
        case SDL_MOUSEBUTTONDOWN:
            // An emulated event repeats a touch that the finger cases below already handle.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            // SDL counts buttons from 1, so left becomes 0 and right becomes 2.
            input.MouseDown(e.button.button - 1, pixel(e.button.x, e.button.y));
            m_renderer->Invalidate();
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            input.MouseUp(e.button.button - 1, pixel(e.button.x, e.button.y));
            m_renderer->Invalidate();
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            input.MouseMove(pixel(e.motion.x, e.motion.y));
            // The state holds the pressed buttons, so plain hovering does not force a redraw.
            if (e.motion.state != 0) m_renderer->Invalidate();
            return false;  // a drag is answered at the frame rate, not per event
        case SDL_MOUSEWHEEL: {
            // Positive is away from the player whatever the system's "natural" setting.
            const float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            input.MouseWheel(steps);
            m_renderer->Invalidate();
            return true;
        }
        case SDL_KEYDOWN: return HandleKey(e);
        case SDL_FINGERDOWN:
            input.TouchDown(int(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
            m_renderer->Invalidate();
            return true;
        case SDL_FINGERMOTION:
            input.TouchMove(int(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
            m_renderer->Invalidate();
            return false;
        case SDL_FINGERUP:
            input.TouchUp(int(e.tfinger.fingerId), finger(e.tfinger.x, e.tfinger.y));
            m_renderer->Invalidate();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    FollowOutputSize();
                    NoteWindowSize();
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    // The window's contents may have been lost while the scene stayed the same, so
                    // a check for changes alone would not redraw it.
                    m_renderer->Invalidate();
                    return true;
                default: return false;
            }
        default: return false;
    }
}

bool Engine::HandleKey(const SDL_Event& e) {
    // A held key acts once, on the first press; otherwise fullscreen would flicker back and forth.
    if (e.key.repeat) return false;
    const KeyAction action = KeyActionFor(e.key.keysym.sym, e.key.keysym.mod);
    if (action == KeyAction::None) return false;
    // The fullscreen switch is handled here and does not reach Input as an action.
    if (action == KeyAction::ToggleFullscreen) SetFullscreen(!m_fullscreen);
    else Input::Instance().PressKey(action);
    m_renderer->Invalidate();
    return true;
}

int Engine::RunWindow() {
    FramePacer pacer;
    auto last = std::chrono::steady_clock::now();
    while (!IsQuitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        // A long stall (a dragged window) must not turn into one giant step.
        const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        // The real time is stored, not the capped step, so the excess is dropped: a stall of 2 s
        // gives one step of 0.1 s and no catching up.
        last = now;
        Frame(dt, [&] { PumpWindowEvents(); });
        // Events that arrive during the wait are handled right away, and their input is used by
        // the next Frame.
        pacer.Wait([&](std::chrono::milliseconds timeout) {
            SDL_Event e;
            // A timeout returns 0, and the && then keeps the unfilled event from being handled.
            return SDL_WaitEventTimeout(&e, int(timeout.count())) == 1 && HandleWindowEvent(e);
        });
    }
    return 0;
}

bool Engine::Screenshot(const std::string& path) {
    // Rendered unconditionally, because a headless Frame draws nothing and a windowed one may have
    // skipped drawing. Init must have made the renderer.
    m_renderer->Render();
    return m_renderer->SavePng(path);
}

}  // namespace platform

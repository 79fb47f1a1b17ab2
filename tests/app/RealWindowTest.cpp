// The window under a real display server (a private Xvfb): resizing refits the picture,
// F11 and Alt+Enter switch fullscreen, and the window comes back as it was left.
// Skipped, with the reason, where no display server can start.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/ComponentSetup.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/system/Paths.h"
#include "platform/system/WindowSettings.h"
#include "scene/CameraAwake.h"

namespace fs = std::filesystem;
using platform::Screen;

namespace {

// An X server of our own on a free display, gone with the object.
class Xvfb {
public:
    // Starts the server in a child process and waits for it to report its display number through a
    // pipe. If the pipe, the fork or the server fails, m_display stays empty, which SetUp takes as
    // the reason to skip.
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            // The write end stays open across exec, so the server can be told its descriptor
            // number as text.
            const std::string fd = std::to_string(fds[1]);
            // -noreset: an X server resets when its last client leaves, and the second run,
            // which connects right after the first has closed, would find it resetting.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1200x24", "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[16] = {};
        // Blocks until the server writes its number or the child ends. The parent has closed its
        // own write end, so a failed exec gives end of file (0) instead of a hang.
        const ssize_t n = m_pid > 0 ? ::read(fds[0], buffer, sizeof buffer - 1) : -1;
        ::close(fds[0]);
        // The trailing newline is cut off: "1\n" reads as n = 2, one character is kept, and the
        // display is ":1".
        if (n > 0) m_display = ":" + std::string(buffer, size_t(n - (buffer[n - 1] == '\n')));
    }
    ~Xvfb() {
        // With -1, kill would signal every process it may reach, so a failed fork must stop here.
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

class RealWindowTest : public ::testing::Test {
protected:
    // GTEST_SKIP and ASSERT_NE leave this function early, yet TearDown still runs, so it has to
    // cope with a missing engine and an empty m_dir.
    void SetUp() override {
        if (!HasXvfb()) GTEST_SKIP() << "no display server: Xvfb is not installed (Debian package xvfb)";
        m_x = std::make_unique<Xvfb>();
        if (m_x->Display().empty()) GTEST_SKIP() << "no display server: Xvfb did not start";
        // SDL reads these when video and audio start, so they must be set before Start() creates
        // the engine.
        SDL_setenv("DISPLAY", m_x->Display().c_str(), 1);
        SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (fs::temp_directory_path() / "tundra-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::Paths::SetDataDirOverride(m_dir.string());
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        tundra::RegisterAllComponents();
    }
    void TearDown() override {
        Stop();
        // The X server ends with the fixture, so SDL video started later in this process must not
        // ask for x11.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::Paths::SetDataDirOverride("");
        std::error_code ignored;
        if (!m_dir.empty()) fs::remove_all(m_dir, ignored);
    }
    static bool HasXvfb() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
            if (::access((std::string(dir) + "/Xvfb").c_str(), X_OK) == 0) return true;
        return false;
    }
    // The same path for both runs of a test, which is how the second Start() finds what the first
    // run kept.
    std::string SettingsFile() const { return (m_dir / platform::WindowSettings::kFileName).string(); }

    // The game's main scene in a window that keeps its settings in the test's folder.
    bool Start() {
        platform::EngineSettings settings;
        settings.renderer = platform::RendererKind::Software;
        settings.windowSettingsFile = SettingsFile();
        m_engine = std::make_unique<platform::Engine>(settings);
        // On failure m_engine stays set, so Stop() in TearDown still shuts it down.
        if (!m_engine->Init()) return false;
        std::string error;
        if (!platform::SceneManager::Instance().LoadSceneNow("MainScene", &error)) return false;
        // Ortho() dereferences the main camera, so a start counts as successful only once there is
        // one.
        return Until([] { return tundra::CameraAwake::MainCamera() != nullptr; });
    }
    // Called in mid-test and again by TearDown; without an engine it does nothing. Scenes are
    // unloaded while the engine still exists, and Input, which outlives the engine, is reset so
    // that nothing carries over into the next run.
    void Stop() {
        if (!m_engine) return;
        platform::SceneManager::Instance().UnloadAll();
        m_engine->Shutdown();
        m_engine.reset();
        platform::Input::Instance().Reset();
    }
    // Frames with the window's events until `done`, for at most five seconds: the X
    // server answers a resize in its own time.
    bool Until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            // Game time advances by a fixed 1/60 s a frame, whatever the real time spent; the
            // deadline and the sleep below run on the real clock.
            m_engine->Frame(1 / 60.f, [&] { m_engine->PumpWindowEvents(); });
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    bool ScreenIs(int w, int h) {
        return Until([&] { return Screen::Width() == w && Screen::Height() == h; });
    }
    // Only queues the event: nothing reacts until a later frame pumps it, so callers follow with
    // Until(). SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
    // negative value on error.
    void PressKey(SDL_Keycode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(m_engine->Window());
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Half the visible height in world units.
    static float Ortho() { return tundra::CameraAwake::MainCamera()->OrthographicSize(); }

    // Declared before m_engine and so destroyed after it: the display outlives the window that
    // uses it.
    std::unique_ptr<Xvfb> m_x;
    fs::path m_dir;
    std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(RealWindowTest, AResizedWindowIsFittedAgainAndFullscreenIsKeptBetweenRuns) {
    ASSERT_TRUE(Start());
    // At 800x600 the height limits the 540x960 design, so half the visible height stays 960 / 2 =
    // 480.
    SDL_SetWindowSize(m_engine->Window(), 800, 600);
    ASSERT_TRUE(ScreenIs(800, 600)) << Screen::Width() << "x" << Screen::Height();
    EXPECT_TRUE(Until([] { return Ortho() == 480; })) << "wider than the design: bands left and right";
    // At 400x900 the width limits it: 540 units across 400 pixels make 900 * 540 / 400 = 1215
    // units of height, half of which is 607.5. The left edge is then at -540 / 2 = -270.
    SDL_SetWindowSize(m_engine->Window(), 400, 900);
    ASSERT_TRUE(ScreenIs(400, 900));
    EXPECT_TRUE(Until([] { return std::abs(Ortho() - 607.5f) < 0.5f; })) << Ortho() << ": bands above and below";
    EXPECT_EQ(m_engine->View().PixelToWorld({0, 450}).x, -270) << "the left edge is the design area's";

    PressKey(SDLK_F11, KMOD_NONE);
    ASSERT_TRUE(Until([&] { return m_engine->IsFullscreen(); }));
    EXPECT_TRUE(ScreenIs(1280, 1200)) << "the whole desktop: " << Screen::Width() << "x" << Screen::Height();
    Stop();

    // The size kept is the windowed 400x900, not the 1280x1200 of the fullscreen desktop the run
    // ended in.
    const platform::WindowSettings kept = platform::WindowSettings::Load(SettingsFile());
    EXPECT_EQ(kept.width, 400);
    EXPECT_EQ(kept.height, 900);
    EXPECT_TRUE(kept.fullscreen);

    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_engine->IsFullscreen()) << "the next run opens as the last one was left";
    // The other shortcut this time, so that both are covered.
    PressKey(SDLK_RETURN, KMOD_LALT);
    ASSERT_TRUE(Until([&] { return !m_engine->IsFullscreen(); }));
    // This engine was never resized by the test, so 400x900 can only have come from the settings
    // file.
    EXPECT_TRUE(ScreenIs(400, 900)) << "back at the kept size: " << Screen::Width() << "x" << Screen::Height();
}

}  // namespace

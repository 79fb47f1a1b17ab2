// The window loop on SDL's dummy video driver: a real window and renderer, no display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/Renderer.h"
#include "platform/input/Input.h"
#include "platform/system/Headless.h"

using namespace platform;

namespace {

// Runs an engine with a real window and counts which of its frames reach the screen. The fixture
// starts a 270 by 480 software-rendered engine before a test and shuts it down after. One test
// reads back the pixels Init alone presented; the other loads a camera and a white square, runs
// frames and compares frames presented with frames run. Scenes and input are held in shared
// instances, so TearDown clears them for the next test.
class EngineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads these variables when video and audio start, so they must be set before Init;
        // the final 1 replaces a value already in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        RegisterGfxComponents(ComponentRegistry::Instance());
        EngineSettings settings;
        settings.width = 270;
        settings.height = 480;
        settings.renderer = RendererKind::Software;
        engine = std::make_unique<Engine>(settings);
        ASSERT_TRUE(engine->Init());
    }
    void TearDown() override {
        SceneManager::Instance().UnloadAll();
        engine->Shutdown();
        Input::Instance().Reset();
    }

    SceneObject* LoadDot() {
        Scene* scene = SceneManager::Instance().CreateScene("Window");
        auto r = SceneLoader::LoadText(R"({"objects": [
            {"name": "Camera", "components": [{"type": "Camera"}]},
            {"name": "Dot", "size": [40, 40], "components": [{"type": "Image", "m_color": "#ffffff"}]}]})",
                                       "fixture", scene->Root());
        // An ASSERT needs a void function and this one returns a pointer, so a failed load is only
        // recorded here and the caller checks for null.
        EXPECT_TRUE(r.ok) << r.error;
        return scene->Root()->FindChild("Dot");
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(EngineWindowTest, TheFirstPresentShowsTheGamesColourBeforeAnyScene) {
    EXPECT_FALSE(IsHeadless());
    // Init has already presented once, although no Frame call was made.
    EXPECT_EQ(engine->FramesPresented(), 1);
    const std::vector<uint8_t> pixels = engine->GetRenderer().ReadPixels();
    ASSERT_GE(pixels.size(), 4u);
    const Color c = engine->Settings().firstFrameColor;
    // Adding 0.5 rounds to the nearest byte: a channel of 0.5 gives 127.5 + 0.5, so 128.
    EXPECT_EQ(pixels[0], Uint8(c.r * 255 + 0.5f));
    EXPECT_EQ(pixels[1], Uint8(c.g * 255 + 0.5f));
    EXPECT_EQ(pixels[2], Uint8(c.b * 255 + 0.5f));
}

TEST_F(EngineWindowTest, OnlyFramesThatChangedArePresented) {
    SceneObject* dot = LoadDot();
    ASSERT_NE(dot, nullptr);
    engine->Frame(1 / 60.f);
    const long afterFirst = engine->FramesPresented();
    EXPECT_EQ(afterFirst, 2) << "the scene's first frame is drawn";
    for (int i = 0; i < 5; ++i) engine->Frame(1 / 60.f);
    EXPECT_EQ(engine->FramesPresented(), afterFirst) << "idle frames present nothing";
    // One drawn frame plus five idle ones; the present made by Init is not a frame run, though the
    // presented count includes it.
    EXPECT_EQ(engine->FramesRun(), 6);

    dot->SetPosition({10, 0});
    engine->Frame(1 / 60.f);
    EXPECT_EQ(engine->FramesPresented(), afterFirst + 1);

    // A press is drawn whatever the scene says (the player may be painting into a
    // picture), and so is a window that was uncovered.
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_WINDOWEVENT)}) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN) {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
        } else {
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        const long before = engine->FramesPresented();
        engine->Frame(1 / 60.f, [&] { engine->PumpWindowEvents(); });
        EXPECT_EQ(engine->FramesPresented(), before + 1) << "event " << type;
        // The frame before consumed the event, so pumping again must not cause a second present.
        engine->Frame(1 / 60.f, [&] { engine->PumpWindowEvents(); });
        EXPECT_EQ(engine->FramesPresented(), before + 1) << "event " << type << ": drawn once";
    }
}

}  // namespace

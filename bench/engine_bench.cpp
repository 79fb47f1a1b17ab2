// The engine's frame on a large scene: building it from a scene file, one frame of
// Start/Update/animation, and one render into the off-screen target.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "app/ComponentSetup.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/Renderer.h"

namespace {

using namespace platform;

// 100 panels of 20 objects: images, labels, buttons and a pulsing badge: 2,000 objects.
std::string BigSceneText() {
    std::string s = R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]})";
    for (int p = 0; p < 100; ++p) {
        // Ten panels to a row on a 54 by 96 grid, symmetric about the origin: x runs from -243 to
        // 243 and y from -432 to 432, so the grid spans 540 by 960, the size of the render target
        // below. Panel 37 gets x = 7 * 54 - 243 = 135 and y = 3 * 96 - 432 = -144.
        const int x = (p % 10) * 54 - 243, y = (p / 10) * 96 - 432;
        s += R"(,{"name": "Panel)" + std::to_string(p) + R"(", "pos": [)" + std::to_string(x) + "," +
             std::to_string(y) + R"(], "size": [50, 90], "components": [{"type": "Image", "m_color": "#1d2b53"}],
             "children": [)";
        // The panel itself is the twentieth object. Of the 19 children, 4, 9 and 14 are labels, 3,
        // 8, 13 and 18 buttons, 0 the animated badge, and the other eleven plain images.
        for (int c = 0; c < 19; ++c) {
            if (c) s += ",";
            const std::string name = "\"name\": \"O" + std::to_string(c) + "\", \"size\": [20, 10], \"pos\": [0, " +
                                     std::to_string(c * 4 - 38) + "]";
            if (c % 5 == 4)
                s += "{" + name + R"(, "components": [{"type": "TextLabel", "m_text": "Lock )" + std::to_string(c) +
                     R"(", "m_fontSize": 10}]})";
            else if (c % 5 == 3)
                s += "{" + name + R"(, "components": [{"type": "Image"}, {"type": "Button"}]})";
            else if (c == 0)
                s += "{" + name + R"(, "components": [{"type": "Image"}, {"type": "AnimationStateMachine", "m_controller": "Pulse"}]})";
            else
                s += "{" + name + R"(, "components": [{"type": "Image", "m_color": "#7fb2d9"}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

// Process-wide state the benchmarks need before a scene is loaded; the scene text is built here
// once, so no timed loop pays for it.
struct Setup {
    Setup() {
        Log::SetQuiet(true);
        SDL_Init(0);
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        tundra::RegisterAllComponents();
        text = BigSceneText();
    }
    std::string text;
};

// Constructed on the first call, which each benchmark makes ahead of its timed loop.
Setup& Env() {
    static Setup setup;
    return setup;
}

// Unloads first, because the benchmark library may call a benchmark function several times while
// it settles the iteration count. Null when the text does not load.
Scene* LoadBig() {
    auto& sm = SceneManager::Instance();
    sm.UnloadAll();
    Scene* scene = sm.CreateScene("Big");
    SceneLoadResult r = SceneLoader::LoadText(Env().text, "big", scene->Root());
    return r.ok ? scene : nullptr;
}

void BM_InstantiateScene2000(benchmark::State& state) {
    Env();
    for (auto _ : state) {
        // A local scene outside the SceneManager: it is destroyed at the end of each iteration, so
        // the time covers teardown as well as building.
        Scene scene("Big");
        SceneLoadResult r = SceneLoader::LoadText(Env().text, "big", scene.Root());
        if (!r.ok) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_InstantiateScene2000)->Unit(benchmark::kMillisecond);

void BM_Frame2000_UpdateAndAnimation(benchmark::State& state) {
    Env();
    if (!LoadBig()) return state.SkipWithError("scene did not load");
    FrameUpdater updater;
    updater.Run(1 / 60.f);  // Start() once
    for (auto _ : state) updater.Run(1 / 60.f);
    SceneManager::Instance().UnloadAll();
}
BENCHMARK(BM_Frame2000_UpdateAndAnimation)->Unit(benchmark::kMicrosecond);

void BM_Frame2000_RenderSoftware(benchmark::State& state) {
    Env();
    if (!LoadBig()) return state.SkipWithError("scene did not load");
    FrameUpdater updater;
    updater.Run(1 / 60.f);
    auto renderer = Renderer::Offscreen(540, 960);
    renderer->Render();  // first uploads
    // No update runs between renders, so each one draws the scene as the single step above left
    // it.
    for (auto _ : state) renderer->Render();
    SceneManager::Instance().UnloadAll();
}
BENCHMARK(BM_Frame2000_RenderSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The game scene with every view of the house loaded, in-process and headless: one frame
// while the player explores, switches between views, and every view drawn once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "GameRun.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "foundation/SaveData.h"
#include "game/GameMainScene.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/system/Paths.h"
#include "scene/MainSceneClass.h"

namespace {

using namespace platform;
using tundra::GameMainScene;
using tundra::GlobalData;
using bench::GameRun;

struct TreeCount {
    int objects = 0, active = 0, components = 0;
};

// Every object of the loaded scenes, those a frame visits and their components.
TreeCount CountTree() {
    TreeCount n;
    auto walk = [&n](auto& self, const SceneObject& o) -> void {
        ++n.objects;
        if (o.IsActiveInHierarchy()) {
            ++n.active;
            n.components += int(o.Components().size());
        }
        for (const auto& child : o.Children()) self(self, *child);
    };
    for (const auto& scene : SceneManager::Instance().Scenes()) walk(walk, *scene->Root());
    return n;
}

// Built once: the scene load is measured by the process benchmark, not here.
GameRun& Run() {
    static GameRun run;
    return run;
}

// Update and animation of the whole game scene (no rendering: a headless frame draws
// only when a picture is asked for).
void BM_GameFrame_Explore(benchmark::State& state) {
    GameRun& run = Run();
    GameMainScene* game = run.Game();
    if (!game) return state.SkipWithError(run.Error().c_str());
    for (auto _ : state) run.Frame();
    if (game->Phase() != GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE)
        state.SkipWithError("the game scene left the exploring phase while measured");
    const TreeCount tree = CountTree();
    state.counters["views"] = run.ViewCount();
    state.counters["objects"] = tree.objects;
    state.counters["active_objects"] = tree.active;
    state.counters["active_components"] = tree.components;
}
BENCHMARK(BM_GameFrame_Explore)->Unit(benchmark::kMicrosecond);

// Views 1 and 2 in turn, so every call hides one view and draws and shows the other.
void BM_GameChangeBG(benchmark::State& state) {
    GameRun& run = Run();
    GameMainScene* game = run.Game();
    if (!game) return state.SkipWithError(run.Error().c_str());
    int no = game->Quiz()->GetBgNo() == 1 ? 2 : 1;
    for (auto _ : state) {
        game->ChangeBG(no);
        no = 3 - no;
    }
    if (game->Quiz()->GetBgNo() != 3 - no) state.SkipWithError("the view did not change");
    game->ChangeBG(1);
}
BENCHMARK(BM_GameChangeBG)->Unit(benchmark::kMicrosecond);

int ObjectsUnder(const SceneObject& o) {
    int n = 1;
    for (const auto& child : o.Children()) n += ObjectsUnder(*child);
    return n;
}

// The view with the most objects, of those a player walks into without a story scene
// starting over it.
int BusiestView(GameMainScene& game, int& objects) {
    int busiest = 1;
    objects = 0;
    for (int no = 1; no <= game.Quiz()->ViewCount(); ++no) {
        const tundra::QuizBG* room = game.Quiz()->GetBG(no);
        if (!room || no == 14 || no == 32 || no == 48) continue;
        if (const int n = ObjectsUnder(*room->Object()); n > objects) {
            objects = n;
            busiest = no;
        }
    }
    return busiest;
}

// Into the busiest view and back out through its back arrow: one iteration is both
// switches, so the time per iteration bounds the way in.
void BM_GameChangeBG_BusiestView(benchmark::State& state) {
    GameRun& run = Run();
    GameMainScene* game = run.Game();
    if (!game) return state.SkipWithError(run.Error().c_str());
    int objects = 0;
    const int busiest = BusiestView(*game, objects);
    const tundra::QuizBG* room = game->Quiz()->GetBG(busiest);
    const int out = room->GetBackBgNo() > 0 ? room->GetBackBgNo() : 1;
    for (auto _ : state) {
        game->ChangeBG(busiest);
        game->ChangeBG(out);
    }
    game->ChangeBG(1);
    state.counters["view"] = busiest;
    state.counters["view_objects"] = objects;
}
BENCHMARK(BM_GameChangeBG_BusiestView)->Unit(benchmark::kMicrosecond);

// Every view of the house shown and drawn once, as for a player who has been everywhere:
// a picture is read when something first draws it and kept while the game scene lives.
// Reports the process's peak resident size after the walk.
void BM_GameEveryViewDrawn(benchmark::State& state) {
    GameRun& run = Run();
    GameMainScene* game = run.Game();
    if (!game) return state.SkipWithError(run.Error().c_str());
    // The stories at the doors have been seen, so none starts over the views.
    for (auto f : {GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003, GlobalData::FLAG_ID_SCRIPT_004})
        GlobalData::SetFlag(f);
    for (auto _ : state) {
        for (int no = 1; no <= game->Quiz()->ViewCount(); ++no) {
            game->ChangeBG(no);
            run.GetEngine().GetRenderer().Render();
        }
    }
    game->ChangeBG(1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["views"] = run.ViewCount();
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GameEveryViewDrawn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

// The game scene with every view of the house loaded, in-process and headless: one frame
// while the player explores, and one switch between two views.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "foundation/SaveData.h"
#include "game/GameMainScene.h"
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

constexpr float kDt = 1.f / 60.f;
constexpr int kMaxStartFrames = 600;

// The main scene and the game scene over it, run until the player can explore. The
// opening story has been seen, so nothing plays over the rooms; the data folder is a
// fresh one, so there are no memo pages and nothing of the player's is touched.
class GameRun {
public:
    GameRun() { m_error = Start(); }

    ~GameRun() {
        SceneManager::Instance().UnloadAll();
        tundra::KovFile::WaitForPendingWrites();
        m_engine.reset();
        std::error_code ignored;
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ignored);
    }

    // A frame as the headless program runs it: the reads and file jobs of the last frame
    // are finished first, outside the frame itself.
    void Frame() {
        AssetLoader::Instance().WaitForReads();
        tundra::KovFile::WaitForAllJobs();
        m_engine->Frame(kDt);
    }

    GameMainScene* Game() const { return m_error.empty() ? m_game : nullptr; }
    const std::string& Error() const { return m_error; }
    int ViewCount() const { return m_game && m_game->Quiz() ? m_game->Quiz()->ViewCount() : 0; }

private:
    template <class Done>
    bool FramesUntil(Done done) {
        for (int i = 0; i < kMaxStartFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Empty when the player can explore; otherwise what went wrong.
    std::string Start() {
        Log::SetQuiet(true);
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        char pattern[] = "/tmp/tundra-game-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return "no temporary data folder";
        m_dataDir = dir;
        Paths::SetDataDirOverride(m_dataDir);
        tundra::RegisterAllComponents();
        EngineSettings settings;
        settings.headless = true;
        m_engine = std::make_unique<Engine>(settings);
        if (!m_engine->Init()) return "the engine did not start";

        GlobalData::SetSaveData(tundra::SaveData{});
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        // The boot scene reads the texts before any other scene starts.
        GlobalData::Init();
        if (!FramesUntil([] { return GlobalData::IsLoad(); })) return "the string table did not load";

        auto& scenes = SceneManager::Instance();
        std::string error;
        if (!scenes.LoadSceneNow("MainScene", &error)) return "MainScene: " + error;
        // The main object takes the game scene loaded here as its current one.
        SceneObject* camera = scenes.Find("MainSceneCamera");
        auto* mainObject = camera ? camera->GetComponent<tundra::MainSceneClass>() : nullptr;
        if (!mainObject) return "no MainSceneClass on MainSceneCamera";
        mainObject->SetFirstScene("GameMainScene");
        if (!scenes.LoadSceneNow("GameMainScene", &error)) return "GameMainScene: " + error;
        SceneObject* holder = scenes.Find("GameMain");
        m_game = holder ? holder->GetComponent<GameMainScene>() : nullptr;
        if (!m_game) return "no GameMainScene on GameMain";

        if (!FramesUntil([&] { return m_game->Phase() == GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }))
            return "the game scene stopped at phase " + std::to_string(m_game->Phase());
        if (!m_game->Quiz() || m_game->Quiz()->ViewCount() != 87) return "the game scene does not hold the 87 views";
        return {};
    }

    std::string m_dataDir;
    std::unique_ptr<Engine> m_engine;
    GameMainScene* m_game = nullptr;
    std::string m_error;
};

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

}  // namespace

BENCHMARK_MAIN();

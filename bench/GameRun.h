#pragma once
// The main scene and the game scene over it, in-process and headless, run until the player
// can explore: the start the game scene's benchmarks share.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

namespace bench {

constexpr float kDt = 1.f / 60.f;
constexpr int kMaxStartFrames = 600;

// The main scene and the game scene over it, run until the player can explore. The
// opening story has been seen, so nothing plays over the rooms; the data folder is a
// fresh one, so there are no memo pages and nothing of the player's is touched.
class GameRun {
public:
    GameRun() { m_error = Start(); }

    ~GameRun() {
        platform::SceneManager::Instance().UnloadAll();
        tundra::KovFile::WaitForPendingWrites();
        m_engine.reset();
        std::error_code ignored;
        if (!m_dataDir.empty()) std::filesystem::remove_all(m_dataDir, ignored);
    }

    // A frame as the headless program runs it: the reads and file jobs of the last frame
    // are finished first, outside the frame itself.
    void Frame(const std::function<void()>& input = {}) {
        platform::AssetLoader::Instance().WaitForReads();
        tundra::KovFile::WaitForAllJobs();
        m_engine->Frame(kDt, input);
    }
    platform::Engine& GetEngine() const { return *m_engine; }
    const std::string& DataDir() const { return m_dataDir; }

    tundra::GameMainScene* Game() const { return m_error.empty() ? m_game : nullptr; }
    const std::string& Error() const { return m_error; }
    int ViewCount() const { return m_game && m_game->Quiz() ? m_game->Quiz()->ViewCount() : 0; }

    template <class Done>
    bool FramesUntil(Done done) {
        for (int i = 0; i < kMaxStartFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

private:
    // Empty when the player can explore; otherwise what went wrong.
    std::string Start() {
        platform::Log::SetQuiet(true);
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        char pattern[] = "/tmp/tundra-game-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return "no temporary data folder";
        m_dataDir = dir;
        platform::Paths::SetDataDirOverride(m_dataDir);
        tundra::RegisterAllComponents();
        platform::EngineSettings settings;
        settings.headless = true;
        m_engine = std::make_unique<platform::Engine>(settings);
        if (!m_engine->Init()) return "the engine did not start";

        tundra::GlobalData::SetSaveData(tundra::SaveData{});
        tundra::GlobalData::SetFlag(tundra::GlobalData::FLAG_ID_SCRIPT_001);
        // The boot scene reads the texts before any other scene starts.
        tundra::GlobalData::Init();
        if (!FramesUntil([] { return tundra::GlobalData::IsLoad(); })) return "the string table did not load";

        auto& scenes = platform::SceneManager::Instance();
        std::string error;
        if (!scenes.LoadSceneNow("MainScene", &error)) return "MainScene: " + error;
        // The main object takes the game scene loaded here as its current one.
        platform::SceneObject* camera = scenes.Find("MainSceneCamera");
        auto* mainObject = camera ? camera->GetComponent<tundra::MainSceneClass>() : nullptr;
        if (!mainObject) return "no MainSceneClass on MainSceneCamera";
        mainObject->SetFirstScene("GameMainScene");
        if (!scenes.LoadSceneNow("GameMainScene", &error)) return "GameMainScene: " + error;
        platform::SceneObject* holder = scenes.Find("GameMain");
        m_game = holder ? holder->GetComponent<tundra::GameMainScene>() : nullptr;
        if (!m_game) return "no GameMainScene on GameMain";

        if (!FramesUntil([&] { return m_game->Phase() == tundra::GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE; }))
            return "the game scene stopped at phase " + std::to_string(m_game->Phase());
        if (!m_game->Quiz() || m_game->Quiz()->ViewCount() != 87) return "the game scene does not hold the 87 views";
        return {};
    }

    std::string m_dataDir;
    std::unique_ptr<platform::Engine> m_engine;
    tundra::GameMainScene* m_game = nullptr;
    std::string m_error;
};

}  // namespace bench

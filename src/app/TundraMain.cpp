// Tundra: command line, window or headless run, the main scene.
#include "app/TundraMain.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ads/AdServers.h"
#include "app/AutomationScript.h"
#include "app/CommandLine.h"
#include "app/ComponentSetup.h"
#include "app/GameStateReport.h"
#include "foundation/KovFile.h"
#include "frontend/BootScene.h"
#include "frontend/StoryViewer.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/system/Paths.h"
#include "platform/system/Quit.h"
#include "platform/system/WindowSettings.h"
#include "scene/MainSceneClass.h"
#include "text/KovLanguage.h"

namespace {

constexpr const char* kMainScene = "MainScene";
constexpr const char* kStoryViewerScene = "StoryViewer";

// The main scene, which asks for its first scene on its first frame: the boot scene, or
// for --story the story viewer, which then plays over the main scene's fade, message
// window and sound channels. The viewer is loaded here as well, so its objects are there
// from the first frame on (automation scripts tap them at once); the main object takes
// it as its current scene instead of loading it again.
bool LoadFirstScene(const tundra::CommandLine& cl, std::string& error) {
    auto& scenes = platform::SceneManager::Instance();
    platform::Scene* scene = scenes.LoadSceneNow(kMainScene, &error);
    if (!scene || cl.story <= 0) return scene != nullptr;
    platform::SceneObject* camera = scene->Root()->FindDescendant("MainSceneCamera");
    auto* mainObject = camera ? camera->GetComponent<tundra::MainSceneClass>() : nullptr;
    if (!mainObject) {
        error = "no MainSceneClass on \"MainSceneCamera\"";
        return false;
    }
    mainObject->SetFirstScene(kStoryViewerScene);
    platform::Scene* viewerScene = scenes.LoadSceneNow(kStoryViewerScene, &error);
    platform::SceneObject* holder = viewerScene ? viewerScene->Root()->FindDescendant("Viewer") : nullptr;
    auto* viewer = holder ? holder->GetComponent<tundra::StoryViewer>() : nullptr;
    if (!viewer) {
        if (error.empty()) error = "no StoryViewer on \"Viewer\"";
        return false;
    }
    viewer->SetStoryNo(cl.story);
    return true;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool LoadScript(const tundra::CommandLine& cl, tundra::AutomationScript& script) {
    if (cl.scriptFile.empty() || cl.ScriptFromStdin()) return true;
    std::string text, error;
    if (!ReadFile(cl.scriptFile, text)) {
        std::fprintf(stderr, "tundra: cannot read script %s\n", cl.scriptFile.c_str());
        return false;
    }
    if (!script.Parse(text, error)) {
        std::fprintf(stderr, "tundra: %s: %s\n", cl.scriptFile.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The standard-input driver, when the script has nothing left to do: blocks until the
// next step arrives, so an idle run spends no frames. Steps that take no frames run at
// once. Returns with a step that needs a frame; false at the end of input (`ended`) or
// when a step failed.
bool ReadNextSteps(platform::Engine& engine, tundra::AutomationScript& script, bool& ended) {
    std::string line, error;
    while (script.IsFinished()) {
        if (!std::getline(std::cin, line)) {
            ended = true;
            return false;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (!script.AddLine(line, error)) {
            std::fprintf(stderr, "tundra: %s\n", error.c_str());
            return false;
        }
        if (!script.RunInstantSteps(engine)) {
            std::fprintf(stderr, "tundra: %s\n", script.Error().c_str());
            return false;
        }
    }
    return true;
}

int RunHeadless(platform::Engine& engine, const tundra::CommandLine& cl) {
    tundra::AutomationScript script;
    if (!LoadScript(cl, script)) return 1;
    const bool scripted = !cl.scriptFile.empty();
    // Without a script and a frame limit the run is one frame: a quick start-up check.
    const long maxFrames = cl.maxFrames >= 0 ? cl.maxFrames : scripted ? -1 : 1;
    for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (cl.ScriptFromStdin() && script.IsFinished()) {
            bool ended = false;
            if (!ReadNextSteps(engine, script, ended)) return ended ? 0 : 1;
        }
        // Reads and file jobs started last frame are finished before this one, so a run
        // takes the same frames on every machine however fast the disk is.
        platform::AssetLoader::Instance().WaitForReads();
        tundra::KovFile::WaitForAllJobs();
        engine.Frame(cl.dt, [&] { script.FeedInput(engine); });
        if (!script.AfterFrame(engine)) {
            std::fprintf(stderr, "tundra: %s\n", script.Error().c_str());
            return 1;
        }
        if (scripted && !cl.ScriptFromStdin() && script.IsFinished()) return 0;
        if (platform::IsQuitRequested()) return 0;
    }
    if (scripted && !script.IsFinished()) {
        std::fprintf(stderr, "tundra: the script did not finish within %ld frames\n", maxFrames);
        return 1;
    }
    return 0;
}

}  // namespace

namespace tundra {

std::string AssetsBesideProgram(const std::string& relative, const std::string& fallback) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || relative.empty()) return fallback;
    const std::filesystem::path beside = (self.parent_path() / relative).lexically_normal();
    return std::filesystem::is_regular_file(beside / "catalog.json", error) ? beside.string() : fallback;
}

int RunTundra(int argc, char** argv, const char* defaultAssets) {
    tundra::CommandLine cl;
    std::string error;
    if (!cl.Parse(argc, argv, error)) {
        std::fprintf(stderr, "tundra: %s\n%s", error.c_str(), tundra::CommandLine::Usage());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", tundra::CommandLine::Usage());
        return 0;
    }
    platform::AssetRoot::Set(cl.assetDir.empty() ? defaultAssets : cl.assetDir);
    if (!cl.dataDir.empty()) platform::Paths::SetDataDirOverride(cl.dataDir);
    if (!cl.bannerServer.empty()) tundra::AdServers::SetBannerServer(cl.bannerServer);
    if (!cl.adlistServer.empty()) tundra::AdServers::SetAdListServer(cl.adlistServer);
    platform::Log::SetQuiet(cl.headless);

    if (cl.language >= 0)
        tundra::KovLanguage::SetLanguageService([language = cl.language] { return int32_t(language); });
    tundra::RegisterAllComponents();
    tundra::RegisterGameStateReport();
    tundra::BootScene::SetSceneAfterBoot(cl.start);

    platform::EngineSettings settings;
    settings.headless = cl.headless;
    settings.renderer = cl.renderer;
    if (!cl.headless) settings.windowSettingsFile = platform::Paths::DataDir() + "/" + platform::WindowSettings::kFileName;
    platform::Engine engine(settings);
    if (!engine.Init()) return 1;

    int code = 0;
    if (std::string sceneError; !LoadFirstScene(cl, sceneError)) {
        std::fprintf(stderr, "tundra: the %s scene could not be loaded: %s\n",
                     cl.story > 0 ? kStoryViewerScene : kMainScene, sceneError.c_str());
        code = 1;
    } else {
        code = cl.headless ? RunHeadless(engine, cl) : engine.RunWindow();
    }
    platform::SceneManager::Instance().UnloadAll();
    tundra::KovFile::WaitForPendingWrites();  // a save in flight is finished, never cut
    engine.Shutdown();
    return code;
}

}  // namespace tundra

// Tundra: command line, window or headless run, the main scene.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/AutomationScript.h"
#include "app/CommandLine.h"
#include "app/ComponentSetup.h"
#include "app/GameStateReport.h"
#include "foundation/KovFile.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/system/Paths.h"
#include "platform/system/Quit.h"

namespace {

constexpr const char* kMainScene = "MainScene";

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

int RunHeadless(platform::Engine& engine, const tundra::CommandLine& cl) {
    tundra::AutomationScript script;
    if (!cl.scriptFile.empty()) {
        std::string text, error;
        if (!ReadFile(cl.scriptFile, text)) {
            std::fprintf(stderr, "tundra: cannot read script %s\n", cl.scriptFile.c_str());
            return 1;
        }
        if (!script.Parse(text, error)) {
            std::fprintf(stderr, "tundra: %s: %s\n", cl.scriptFile.c_str(), error.c_str());
            return 1;
        }
    }
    // Without a script and a frame limit the run is one frame: a quick start-up check.
    const long maxFrames = cl.maxFrames >= 0 ? cl.maxFrames : cl.scriptFile.empty() ? 1 : -1;
    for (long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        engine.Frame(cl.dt, [&] { script.FeedInput(engine); });
        if (!script.AfterFrame(engine)) {
            std::fprintf(stderr, "tundra: %s\n", script.Error().c_str());
            return 1;
        }
        if (!cl.scriptFile.empty() && script.IsFinished()) return 0;
        if (platform::IsQuitRequested()) return 0;
    }
    if (!cl.scriptFile.empty() && !script.IsFinished()) {
        std::fprintf(stderr, "tundra: the script did not finish within %ld frames\n", maxFrames);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    platform::AssetRoot::Set(cl.assetDir.empty() ? TUNDRA_DEFAULT_ASSETS : cl.assetDir);
    if (!cl.dataDir.empty()) platform::Paths::SetDataDirOverride(cl.dataDir);
    platform::Log::SetQuiet(cl.headless);

    tundra::RegisterAllComponents();
    tundra::RegisterGameStateReport();

    platform::EngineSettings settings;
    settings.headless = cl.headless;
    platform::Engine engine(settings);
    if (!engine.Init()) return 1;

    int code = 0;
    if (!platform::SceneManager::Instance().LoadSceneNow(kMainScene)) {
        std::fprintf(stderr, "tundra: the main scene could not be loaded\n");
        code = 1;
    } else {
        code = cl.headless ? RunHeadless(engine, cl) : engine.RunWindow();
    }
    platform::SceneManager::Instance().UnloadAll();
    tundra::KovFile::WaitForPendingWrites();  // a save in flight is finished, never cut
    engine.Shutdown();
    return code;
}

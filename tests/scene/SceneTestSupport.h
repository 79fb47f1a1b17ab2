#pragma once
// The real main scene in a headless engine, over an asset folder that is the build's
// own plus scene files a test writes (its "BootScene" and the scenes it switches to) and
// data files it puts under addresses of its own, and a probe controller derived from
// the scene base.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdsComponents.h"
#include "foundation/KovFile.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/TextureCache.h"
#include "platform/input/Input.h"
#include "platform/ui/UiComponents.h"
#include "scene/ParentScene.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneComponents.h"
#include "script/ScriptComponents.h"
#include "text/TextComponents.h"

namespace scene_test {

// A scene controller that only runs the scene base and lets a test look in.
class ProbeScene : public tundra::ParentScene {
public:
    static inline ProbeScene* g_last = nullptr;  // the probe started last
    static inline int g_starts = 0;

    bool m_runBaseUpdate = false;
    bool m_hideLoading = false;
    int m_frames = 0;  // Update calls so far
    std::function<void(ProbeScene&)> m_afterUpdate;

    void Describe(platform::Schema& s) override {
        s.Bool("m_runBaseUpdate", m_runBaseUpdate);
        s.Bool("m_hideLoading", m_hideLoading);
    }
    void Start() override {
        ParentScene::Start();
        g_last = this;
        ++g_starts;
        if (m_hideLoading) SetLoadingVisible(false);
    }
    void Update(float dt) override {
        ++m_frames;
        if (m_runBaseUpdate) ParentScene::Update(dt);
        if (m_afterUpdate) m_afterUpdate(*this);
    }
    void OnDestroy() override {
        if (g_last == this) g_last = nullptr;
    }
};

inline void RegisterForTests() {
    auto& r = platform::ComponentRegistry::Instance();
    platform::RegisterGfxComponents(r);
    platform::RegisterUiComponents(r);
    platform::RegisterAudioComponents(r);
    platform::RegisterAnimComponents(r);
    tundra::RegisterAdsComponents(r);
    tundra::RegisterPurposeWindow(r);
    tundra::RegisterSceneComponents(r);
    tundra::RegisterTextComponents(r);
    tundra::RegisterScriptComponents(r);
    r.Register<ProbeScene>("ProbeScene");
}

// The build's assets, linked into a fresh folder whose scenes/ also holds test scenes.
class TempAssets {
public:
    TempAssets() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tundra-scene-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_dir = pattern;
        const fs::path build = TUNDRA_BUILD_ASSETS;
        for (auto& e : fs::directory_iterator(build)) {
            const auto name = e.path().filename();
            if (name == "catalog.json") fs::copy_file(e.path(), m_dir / name);  // PutAsset adds to it
            else if (name != "scenes") fs::create_directory_symlink(e.path(), m_dir / name);
        }
        fs::create_directory(m_dir / "test-data");
        fs::create_directory(m_dir / "scenes");
        // Files linked one by one, folders of included files made anew, so a test can
        // put its own file in the place of any of them.
        for (auto& e : fs::recursive_directory_iterator(build / "scenes")) {
            const fs::path to = m_dir / "scenes" / fs::relative(e.path(), build / "scenes");
            if (e.is_directory()) fs::create_directory(to);
            else fs::create_symlink(e.path(), to);
        }
    }
    ~TempAssets() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    const std::filesystem::path& Dir() const { return m_dir; }

    // A scene file ("Name" or "folder/Name"); replaces the build's file of that name.
    void WriteScene(const std::string& name, const std::string& json) const {
        const auto path = m_dir / "scenes" / (name + ".json");
        std::filesystem::remove(path);
        std::ofstream(path) << json;
    }
    // A data file of the test's own under an address; the loader sees it at once.
    void PutAsset(const std::string& address, const std::string& bytes) const {
        std::ofstream(m_dir / "test-data" / address, std::ios::binary) << bytes;
        const auto catalogPath = m_dir / "catalog.json";
        nlohmann::json catalog = nlohmann::json::parse(std::ifstream(catalogPath));
        catalog["addresses"][address] = "test-data/" + address;
        std::ofstream(catalogPath) << catalog.dump(1);
        platform::AssetLoader::Instance().ReloadCatalog();
    }
    // A scene holding just a probe controller.
    void WriteProbeScene(const std::string& name, bool runBaseUpdate = true, bool hideLoading = true) const {
        WriteScene(name, std::string(R"({"objects": [{"name": "Probe", "components": [{"type": "ProbeScene", )") +
                             R"("m_runBaseUpdate": )" + (runBaseUpdate ? "true" : "false") + R"(, "m_hideLoading": )" +
                             (hideLoading ? "true" : "false") + "}]}]}");
    }

private:
    std::filesystem::path m_dir;
};

// A headless engine of the given output size over TempAssets, torn down after the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterForTests();
        ASSERT_FALSE(m_assets.Dir().empty());
        platform::AssetRoot::Set(m_assets.Dir().string());
        // The main scene asks for the boot scene first; here that is a probe.
        m_assets.WriteProbeScene("BootScene");
        ProbeScene::g_last = nullptr;
        ProbeScene::g_starts = 0;
    }
    void TearDown() override {
        platform::SceneManager::Instance().UnloadAll();
        if (m_engine) m_engine->Shutdown();
        m_engine.reset();
        platform::Input::Instance().Reset();
        platform::SoundClip::ClearCache();  // clips and pictures name files in the folder that goes
        platform::TextureCache::Clear();
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    }

    void StartEngine(int width = 540, int height = 960) {
        platform::EngineSettings settings;
        settings.headless = true;
        settings.width = width;
        settings.height = height;
        m_engine = std::make_unique<platform::Engine>(settings);
        ASSERT_TRUE(m_engine->Init());
    }
    // The engine and the real main scene, then `frames` frames.
    void StartMainScene(int width = 540, int height = 960, int frames = 2) {
        StartEngine(width, height);
        std::string error;
        ASSERT_NE(platform::SceneManager::Instance().LoadSceneNow("MainScene", &error), nullptr) << error;
        Frames(frames);
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    // Runs frames until `done` holds, at most `max`; false if it never did.
    // One frame after the reads and file jobs of the last one have finished, as headless
    // runs of the game do, so a loaded machine takes the same frames as an idle one.
    void Step(float dt) {
        platform::AssetLoader::Instance().WaitForReads();
        tundra::KovFile::WaitForAllJobs();
        m_engine->Frame(dt);
    }
    bool FramesUntil(const std::function<bool()>& done, int max = 600, float dt = 1.f / 60.f) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Step(dt);
        }
        return done();
    }

    TempAssets m_assets;
    std::unique_ptr<platform::Engine> m_engine;
};

}  // namespace scene_test

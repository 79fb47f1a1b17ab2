#pragma once
// The real story layer (assets/scenes/story/StoryLayer.json) driven through the engine's
// frame stages, with small scripts written for each test. The build's asset folder is
// seen through a fresh folder whose catalog adds the test's own scripts, text tables and
// character templates.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationStateMachine.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/input/Input.h"
#include "platform/input/ViewMapping.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptWriter.h"
#include "script/ScriptComponents.h"
#include "text/TextComponents.h"

namespace story_rig {

namespace fs = std::filesystem;

class AssetFolder {
public:
    AssetFolder() {
        std::string pattern = (fs::temp_directory_path() / "tundra-story-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        m_dir = pattern;
        const fs::path build = TUNDRA_BUILD_ASSETS;
        for (auto& e : fs::directory_iterator(build))
            if (e.path().filename() != "catalog.json") fs::create_directory_symlink(e.path(), m_dir / e.path().filename());
        std::ifstream in(build / "catalog.json");
        m_catalog = nlohmann::json::parse(in);
        fs::create_directories(m_dir / "rig");
        WriteCatalog();
    }
    ~AssetFolder() {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    std::string Dir() const { return m_dir.string(); }
    // A file of the test's own under an address.
    void Put(const std::string& address, const std::string& file, const std::string& bytes) {
        std::ofstream(m_dir / "rig" / file, std::ios::binary) << bytes;
        m_catalog["addresses"][address] = "rig/" + file;
        WriteCatalog();
    }

private:
    void WriteCatalog() {
        std::ofstream(m_dir / "catalog.json") << m_catalog.dump(1);
        platform::AssetLoader::Instance().ReloadCatalog();
    }
    fs::path m_dir;
    nlohmann::json m_catalog;
};

// A character template: an object with KovScriptChara whose first child is its body.
inline std::string CharaTemplate(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"(", "size": [100, 200],
      "components": [{"type": "KovScriptChara"}],
      "children": [{"name": "Body", "size": [100, 200], "components": [{"type": "Image", "m_color": "#e76f51"}]}]}]})";
}

// A script's text table: {number, text} rows become ST_TEXTnnnn, names ST_NAMEnnnn.
inline std::string TextTable(const std::map<int, std::string>& texts, const std::map<int, std::string>& names = {}) {
    nlohmann::json table = nlohmann::json::array({nlohmann::json::array({"ID", "JA", "EN"})});
    auto id = [](const char* prefix, int n) {
        std::string digits = std::to_string(n);
        return prefix + std::string(4 - digits.size(), '0') + digits;
    };
    for (auto& [n, t] : names) table.push_back({id("ST_NAME", n), t, t});
    for (auto& [n, t] : texts) table.push_back({id("ST_TEXT", n), t, t});
    return table.dump();
}

// Script words for the writer's records.
inline tundra::KovScriptFunction Mark(int32_t n) { return {50, {n}}; }
inline tundra::KovScriptJump Label(int32_t id) { return {id}; }

inline std::string Bytes(const std::vector<tundra::KovScriptFileCommand>& commands) {
    tundra::KovScriptWriter w;
    for (auto& c : commands) w.Append(c);
    const auto b = w.Bytes();
    return std::string(b.begin(), b.end());
}

class StoryRig : public ::testing::Test {
protected:
    void SetUp() override {
        m_assets = std::make_unique<AssetFolder>();
        platform::AssetRoot::Set(m_assets->Dir());
        platform::AssetLoader::Instance().ReloadCatalog();
        auto& registry = platform::ComponentRegistry::Instance();
        platform::RegisterGfxComponents(registry);
        platform::RegisterUiComponents(registry);
        platform::RegisterAnimComponents(registry);
        tundra::RegisterTextComponents(registry);
        tundra::RegisterScriptComponents(registry);
        auto& sm = platform::SceneManager::Instance();
        sm.UnloadAll();
        platform::Input::Instance().Reset();
        platform::EventSystem::Instance().Reset();
        platform::Scene* scene = sm.CreateScene("Story");
        auto r = platform::SceneLoader::LoadText(R"({"objects": [{"include": "story/StoryLayer"}]})", "story rig",
                                                 scene->Root());
        ASSERT_TRUE(r.ok) << r.error;
        root = scene->Root();
        layer = root->FindChild("StoryLayer");
        script = layer->GetComponent<tundra::KovScript>();
        ASSERT_NE(script, nullptr);
        // Hosts open the layer's stage, and with it its tap area, before a story plays.
        if (auto* anim = layer->GetComponent<platform::AnimationStateMachine>()) anim->SetBool("Start", true);
        script->SetFunction(
            [this](const tundra::KovScriptSetData& d, void*) {
                marks.push_back({frame, d.Arg(0)});
                return tundra::ADV_FUNCTION_RETURN_CONTINUE;
            },
            50, script);
        script->SetSeFunc([this](const tundra::KovScriptSetData& d, void*) {
            sounds.push_back({d.Arg(0), d.Arg(1)});
            return 0;
        });
    }
    void TearDown() override {
        platform::SceneManager::Instance().UnloadAll();
        platform::SceneObject::FlushDestroyed();
        platform::AssetLoader::Instance().Poll();
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);  // before the folder goes
        platform::AssetLoader::Instance().ReloadCatalog();
        m_assets.reset();
    }

    // One frame in the engine's order: finished loads, input to the event system, then
    // Start, Update and LateUpdate.
    void Frame(float dt = 1.f / 60, const std::function<void(platform::Input&)>& feed = {}) {
        ++frame;
        auto& loader = platform::AssetLoader::Instance();
        loader.WaitForReads();
        loader.Poll();
        platform::Input& input = platform::Input::Instance();
        if (feed) feed(input);
        platform::EventSystem::Instance().Process(input, m_view);
        m_updater.Run(dt);
        platform::SceneObject::FlushDestroyed();
        input.BeginFrame();
    }
    void Frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // A press and a release over a point of the design area (centre origin, y up).
    void TapWorld(platform::Vec2 world) {
        const platform::Vec2 px = m_view.WorldToPixel(world);
        Frame(1.f / 60, [&](platform::Input& in) { in.MouseDown(0, px); });
        Frame(1.f / 60, [&](platform::Input& in) { in.MouseUp(0, px); });
    }

    // The host's characters, registered again before each script as a host must.
    void HostCharacters() {
        script->SetCharaData(1, Chara(1)->Object());
        script->SetCharaData(2, Chara(2)->Object());
    }
    tundra::KovScriptChara* Chara(int n) const {
        return layer->FindChild("CharaLayer/Chara" + std::to_string(n))->GetComponent<tundra::KovScriptChara>();
    }
    // Writes the script and its table under fresh addresses and asks for them; returns
    // with everything loaded and the script started, before any command has run (the
    // first Frame() runs the first commands).
    void Play(const std::vector<tundra::KovScriptFileCommand>& commands,
              const std::map<int, std::string>& texts = {{1, "Hello."}},
              const std::map<int, std::string>& names = {}, tundra::KovScriptFlags flags = {}) {
        Ask(commands, texts, names, flags);
        for (int i = 0; i < 30 && !script->IsScriptLoad(); ++i) Frame();
        ASSERT_TRUE(script->IsScriptLoad());
        ASSERT_EQ(script->ScriptNo(), 0);
        script->StartScript();
    }
    // Only asks for the script.
    void Ask(const std::vector<tundra::KovScriptFileCommand>& commands,
             const std::map<int, std::string>& texts = {{1, "Hello."}},
             const std::map<int, std::string>& names = {}, tundra::KovScriptFlags flags = {}) {
        const std::string no = std::to_string(900 + m_scripts++);
        m_assets->Put("adv" + no, "adv" + no + ".bin", Bytes(commands));
        m_assets->Put("text" + no, "text" + no + ".json", TextTable(texts, names));
        script->SetScript("adv" + no, "text" + no, flags);
    }
    void PutFile(const std::string& address, const std::string& bytes) { m_assets->Put(address, address, bytes); }
    void PutTemplate(int id) {
        m_assets->Put("chara" + std::to_string(id), "chara" + std::to_string(id) + ".json",
                      CharaTemplate("Chara" + std::to_string(id)));
    }
    std::vector<int32_t> MarkValues() const {
        std::vector<int32_t> v;
        for (auto& m : marks) v.push_back(m.second);
        return v;
    }

    platform::SceneObject* root = nullptr;
    platform::SceneObject* layer = nullptr;
    tundra::KovScript* script = nullptr;
    int frame = 0;
    std::vector<std::pair<int, int32_t>> marks;  // {frame, mark}
    std::vector<std::pair<int32_t, int32_t>> sounds;

private:
    std::unique_ptr<AssetFolder> m_assets;
    platform::FrameUpdater m_updater;
    platform::ViewMapping m_view{540, 960, 480};
    int m_scripts = 0;
};

}  // namespace story_rig

// Story scenes: compiling every story source, laying out a long message with readings,
// and one interpreter frame while eight character moves run.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/ComponentSetup.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "script/KovScript.h"
#include "script/KovScriptWriter.h"
#include "text/KovText.h"
#include "tundra-scriptc/ScriptCompiler.h"

namespace {

namespace fs = std::filesystem;
using namespace tundra;

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string, not
// an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs its body once per process, however many benchmarks call it. The asset root is therefore set
// only the first time, and a benchmark that points it elsewhere has to put it back itself.
void Setup() {
    static bool done = false;
    if (done) return;
    platform::Log::SetQuiet(true);
    // Flag 0 starts SDL without any subsystem, so no video or audio device is needed.
    SDL_Init(0);
    TTF_Init();
    platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    RegisterAllComponents();
    done = true;
}

// Sources and text tables are read into memory before the loop, so disk access is not timed. One
// iteration compiles the whole set, so the time grows with the number of stories; the counter at
// the end reports that number.
void BM_CompileEveryStory(benchmark::State& state) {
    struct Story {
        std::string name, source, textsName;
        std::optional<std::string> texts;
    };
    std::vector<Story> stories;
    for (auto& e : fs::directory_iterator(TUNDRA_STORY_SOURCES)) {
        if (e.path().extension() != ".tss") continue;
        fs::path texts = e.path();
        // Only the last extension is swapped: intro.tss becomes intro.texts.json. A story without
        // that file passes nullopt, which differs from an empty table.
        texts.replace_extension(".texts.json");
        stories.push_back({e.path().string(), Slurp(e.path()), texts.string(),
                           fs::exists(texts) ? std::optional(Slurp(texts)) : std::nullopt});
    }
    for (auto _ : state)
        for (auto& s : stories) {
            auto r = ScriptCompiler::Compile(s.source, s.name, s.texts, s.textsName);
            if (!r.Ok()) state.SkipWithError(r.errors.front().c_str());
            benchmark::DoNotOptimize(r);
        }
    state.counters["stories"] = double(stories.size());
}
BENCHMARK(BM_CompileEveryStory)->Unit(benchmark::kMillisecond);

// The story layer's own message window.
struct Layer {
    platform::Scene* scene = nullptr;
    platform::SceneObject* root = nullptr;
    Layer() {
        Setup();
        auto& sm = platform::SceneManager::Instance();
        // Clears scenes left by an earlier benchmark, so that each layer starts from an empty
        // manager.
        sm.UnloadAll();
        scene = sm.CreateScene("Bench");
        auto r = platform::SceneLoader::LoadText(R"({"objects": [{"include": "story/StoryLayer"}]})", "bench",
                                                 scene->Root());
        // Stays null when the include fails to load or has no such child; users of the layer test
        // it before going on.
        if (r.ok) root = scene->Root()->FindChild("StoryLayer");
    }
    ~Layer() { platform::SceneManager::Instance().UnloadAll(); }
};

void BM_SetText200CharactersWith10Readings(benchmark::State& state) {
    Layer layer;
    // The message component sits on the window object that owns the rows.
    std::function<KovText*(platform::SceneObject*)> find = [&](platform::SceneObject* o) -> KovText* {
        if (auto* t = o->GetComponent<KovText>()) return t;
        for (auto& c : o->Children())
            if (auto* t = find(c.get())) return t;
        return nullptr;
    };
    KovText* text = layer.root ? find(layer.root) : nullptr;
    if (!text) return state.SkipWithError("no message window");
    // Called by hand, because this benchmark creates no FrameUpdater to step the component.
    text->Start();
    // The size below is in bytes, three for each kana or kanji. Ten sentences of 50 bytes give
    // 500, and seven fillers of 15 bytes bring the message to 605, the first size not under 600.
    std::string message;
    for (int i = 0; i < 10; ++i) message += "<ruby=ゆき>雪</ruby>の夜に扉をあけた、";
    while (message.size() < 600) message += "静かな部屋";  // about 200 characters in all
    for (auto _ : state) text->SetText(message);
}
BENCHMARK(BM_SetText200CharactersWith10Readings)->Unit(benchmark::kMicrosecond);

// A fresh asset folder: the build's assets plus one script and its table.
fs::path AssetsWithScript(const std::vector<KovScriptFileCommand>& commands) {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and not
    // a temporary path.
    std::string pattern = (fs::temp_directory_path() / "tundra-script-bench-XXXXXX").string();
    fs::path dir = ::mkdtemp(pattern.data());
    // Everything is linked rather than copied, except the catalog. An edited one is written under
    // that name below, and writing through a link would change the build's own file.
    for (auto& e : fs::directory_iterator(TUNDRA_BUILD_ASSETS))
        if (e.path().filename() != "catalog.json") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    auto catalog = nlohmann::json::parse(Slurp(fs::path(TUNDRA_BUILD_ASSETS) / "catalog.json"));
    KovScriptWriter writer;
    for (auto& c : commands) writer.Append(c);
    const auto bytes = writer.Bytes();
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the function returns.
    std::ofstream(dir / "bench.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
    std::ofstream(dir / "bench.json") << R"([["ID", "JA", "EN"], ["ST_TEXT0001", "ゆき", "snow"]])";
    catalog["addresses"]["adv900"] = "bench.bin";
    catalog["addresses"]["text900"] = "bench.json";
    std::ofstream(dir / "catalog.json") << catalog.dump();
    return dir;
}

void BM_InterpreterFrameWith8Moves(benchmark::State& state) {
    Setup();
    // Four characters, each moving and turning: eight running changes for as long as the
    // benchmark lasts (the times are ten minutes), behind a move-wait.
    std::vector<KovScriptFileCommand> commands;
    // The positions come out as -150, -50, 50 and 150 for ids 1 to 4, and the moves below aim at
    // 150, 50, -50 and -150, so every character has a distance to cover.
    for (int32_t id = 1; id <= 4; ++id) commands.push_back(KovScriptAdvChara{id, 1, id * 100 - 250, 0});
    for (int32_t id = 1; id <= 4; ++id) {
        commands.push_back(KovScriptCharaMove{id, 600000, 250 - id * 100, 80});
        commands.push_back(KovScriptCharaRot{id, 600000, 30});
    }
    commands.push_back(KovScriptCharaMoveWait{});
    const fs::path dir = AssetsWithScript(commands);
    // The root has to change before the catalog is reloaded, since the two added addresses exist
    // only in the new folder's catalog.
    platform::AssetRoot::Set(dir.string());
    platform::AssetLoader::Instance().ReloadCatalog();
    {
        // The inner scope makes the layer unload its scenes before the root is switched back and
        // the temporary folder removed.
        Layer layer;
        auto* script = layer.root ? layer.root->GetComponent<KovScript>() : nullptr;
        if (!script) return state.SkipWithError("no story layer");
        platform::FrameUpdater updater;
        platform::SceneObject* charaLayer = layer.root->FindChild("CharaLayer");
        // The layer brings objects for ids 1 and 2 only; ids 3 and 4 are made in the loop below
        // and registered the same way, before the script that uses them starts.
        script->SetCharaData(1, charaLayer->FindChild("Chara1"));
        script->SetCharaData(2, charaLayer->FindChild("Chara2"));
        for (int32_t id = 3; id <= 4; ++id) {  // two more from the first character's template
            auto r = platform::SceneLoader::LoadPath(platform::AssetRoot::File("templates/chara1.json"), charaLayer);
            if (!r.ok || r.roots.empty()) return state.SkipWithError(r.error.c_str());
            r.roots[0]->SetName("Chara" + std::to_string(id));
            script->SetCharaData(id, r.roots[0]);
        }
        script->SetScript("adv900", "text900");
        // Each round finishes pending reads, delivers them through Poll and runs a frame so the
        // components can react. The limit of 60 rounds keeps a load that never completes from
        // hanging the run.
        for (int i = 0; i < 60 && !script->IsScriptLoad(); ++i) {
            platform::AssetLoader::Instance().WaitForReads();
            platform::AssetLoader::Instance().Poll();
            updater.Run(1 / 60.f);
        }
        script->StartScript();
        // A few untimed frames let the script work through its opening commands, so that the loop
        // measures the steady state. The counter then shows how many changes were really running.
        for (int i = 0; i < 5; ++i) updater.Run(1 / 60.f);
        state.counters["running"] = double(script->RunningChanges());
        for (auto _ : state) updater.Run(1 / 60.f);
    }
    // Setup will not set the root again, so it is restored here, and the catalog with it, before
    // the folder both referred to is deleted.
    platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    platform::AssetLoader::Instance().ReloadCatalog();
    fs::remove_all(dir);
}
BENCHMARK(BM_InterpreterFrameWith8Moves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

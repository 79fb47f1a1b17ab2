// The main string table: reading a 500-id, 42-language table, and building the lists of
// one language from it (what a language switch costs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/GlobalData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "text/KovJsonFile.h"
#include "text/KovLanguage.h"

namespace {

using namespace tundra;

std::string BigTable() {
    std::string s = "[[\"ID\"";
    for (auto key : KovLanguage::name) s += ",\"" + std::string(key) + "\"";
    s += "]";
    for (int id = 0; id < 500; ++id) {
        s += ",[\"ST_BENCH" + std::to_string(id) + "\"";
        for (size_t c = 0; c < KovLanguage::name.size(); ++c)
            s += ",\"Text number " + std::to_string(id) + " in column " + std::to_string(c) + "\"";
        s += "]";
    }
    return s + "]";
}

// A temporary asset folder holding only the table, so GlobalData loads it as the game does.
void LoadTableThroughGlobalData() {
    static bool loaded = false;
    if (loaded) return;
    platform::Log::SetQuiet(true);
    const auto dir = std::filesystem::temp_directory_path() / "tundra-text-bench";
    std::filesystem::create_directories(dir / "strings");
    std::ofstream(dir / "strings/string.json") << BigTable();
    std::ofstream(dir / "catalog.json") << R"({"addresses": {"string": "strings/string.json"}})";
    platform::AssetRoot::Set(dir.string());
    GlobalData::Init();
    while (!GlobalData::IsLoad()) {
        platform::AssetLoader::Instance().WaitForReads();
        platform::AssetLoader::Instance().Poll();
    }
    loaded = true;
}

void BM_StringTableParse500x42(benchmark::State& state) {
    const std::string text = BigTable();
    for (auto _ : state) benchmark::DoNotOptimize(KovJsonFile::FromText("string", text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_StringTableParse500x42)->Unit(benchmark::kMillisecond);

void BM_StringTableBuildOneLanguage500x42(benchmark::State& state) {
    LoadTableThroughGlobalData();
    bool japanese = false;
    for (auto _ : state) {
        GlobalData::ChangeLanguage(japanese ? KOV_LANGUAGE_JA : KOV_LANGUAGE_EN);
        japanese = !japanese;
    }
    benchmark::DoNotOptimize(GlobalData::GetStringData("ST_BENCH499"));
}
BENCHMARK(BM_StringTableBuildOneLanguage500x42)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

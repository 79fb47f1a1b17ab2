// The main string table: reading a 500-id, 42-language table, and building the lists of
// one language from it (what a language switch costs); laying out a story message in the
// scripts that shape hardest (Arabic joined and right to left, Thai broken by dictionary).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/GlobalData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLocale.h"
#include "platform/text/Utf8.h"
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

// About 200 characters, the most a message window of three rows shows at once.
std::string Repeat(const std::string& sentence, size_t codePoints) {
    std::string out;
    size_t n = 0;
    while (n < codePoints) {
        for (size_t i = 0; i < sentence.size() && n < codePoints; ++n) {
            const size_t from = i;
            platform::DecodeUtf8(sentence, i);
            out += sentence.substr(from, i - from);
        }
    }
    return out;
}

// Debian's whole fonts, as a language's fallback list would name them.
void LayOutMessage(benchmark::State& state, const char* tag, bool rightToLeft, const char* font,
                   const std::string& sentence) {
    platform::TextLocale::Set({tag, rightToLeft,
                               {{font, font},
                                {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"}}});
    const std::string message = Repeat(sentence, 200);
    const platform::TextStyle style{24, false, {}};
    benchmark::DoNotOptimize(platform::TextLayout::Row(style, message));  // fonts open, rules load
    for (auto _ : state) {
        const platform::RowLayout row = platform::TextLayout::Row(style, message);
        benchmark::DoNotOptimize(platform::TextLayout::Lines(row, 480));
    }
    platform::TextLocale::Set({});
}

void BM_LayOutArabicMessage200(benchmark::State& state) {
    LayOutMessage(state, "ar", true, "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
                  "فتحت ميو الباب رقم 12 ببطء، وكان الثلج يتساقط خلف النافذة. ");
}
BENCHMARK(BM_LayOutArabicMessage200)->Unit(benchmark::kMicrosecond);

void BM_LayOutThaiMessage200(benchmark::State& state) {
    LayOutMessage(state, "th", false, "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
                  "มิโอะเปิดประตูบานที่สิบสองอย่างช้าๆ หิมะกำลังตกอยู่หลังหน้าต่าง ");
}
BENCHMARK(BM_LayOutThaiMessage200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The font cutter, run as the build runs it but over tables of the test's own: it keeps
// what the texts need, and a text that no font of its language can draw fails it, naming
// the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using tools_test::Exec;
using tools_test::ProgramRun;

// The tool with the build's fonts over one table whose only row is `id` with `text` in
// column `lang` (and the English beside it).
ProgramRun CutFor(const fs::path& dir, const std::string& id, const std::string& lang, const std::string& text) {
    const fs::path table = dir / "table.json";
    std::ofstream(table) << nlohmann::json::array({{"ID", "EN", lang}, {id, "Hello", text}}).dump();
    std::vector<std::string> args = {TUNDRA_FONT_SUBSET_BINARY, "--out", (dir / "fonts").string()};
    std::ifstream fonts(TUNDRA_FONT_SUBSET_ARGS);
    for (std::string line; std::getline(fonts, line);)
        if (!line.empty()) args.push_back(line);
    args.push_back(table.string());
    return Exec(std::move(args));
}

fs::path NewDir() { return tools_test::NewDir(); }

// The names of the cut fonts the build makes (the NAME of each --font NAME=PATH).
std::vector<std::string> CutNames() {
    std::vector<std::string> names;
    std::ifstream fonts(TUNDRA_FONT_SUBSET_ARGS);
    for (std::string line; std::getline(fonts, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos) names.push_back(line.substr(0, eq));
    return names;
}

uintmax_t SizeOf(const fs::path& file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

TEST(FontSubset, KeepsWhatEachLanguageDrawsAndRefusesATextNoFontOfItsLanguageHas) {
    struct Case {
        const char* lang;
        const char* text;
        const char* font;  // the cut font the text's characters go to; none when it must fail
    };
    const Case cases[] = {
        {"TH", "สวัสดีครับ", "NotoSansThai-Regular.ttf"},
        {"AR", "مرحبا بالعالم", "NotoSansArabic-Regular.ttf"},
        {"KO", "안녕하세요", "NotoSansCJKkr-Regular.otf"},
        {"TH", "ᏣᎳᎩ", nullptr},  // Cherokee: no font of the game has it
    };
    const std::vector<std::string> names = CutNames();
    ASSERT_GE(names.size(), 2u) << "no fonts in " << TUNDRA_FONT_SUBSET_ARGS;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.text);
        const fs::path plain = NewDir(), dir = NewDir();
        ASSERT_FALSE(plain.empty() || dir.empty());
        const ProgramRun base = CutFor(plain, "ST_PROBE", c.lang, "Hello");
        ASSERT_EQ(base.exitCode, 0) << base.err;
        const ProgramRun run = CutFor(dir, "ST_PROBE", c.lang, c.text);
        if (c.font) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            // The text's glyphs are kept in its language's font, which grows by them.
            EXPECT_GT(SizeOf(dir / "fonts" / c.font), SizeOf(plain / "fonts" / c.font));
            for (const std::string& name : names) EXPECT_TRUE(fs::exists(dir / "fonts" / name)) << name;
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find("ST_PROBE"), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("U+13E3"), std::string::npos) << run.err;
        }
        fs::remove_all(plain);
        fs::remove_all(dir);
    }
}

}  // namespace

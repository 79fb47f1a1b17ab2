// The save tool, run as testers run it: on files in a fresh folder, and then the game
// booting from what it wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using tools_test::Exec;
using tools_test::NewDir;
using tools_test::Slurp;
using Run = tools_test::ProgramRun;

// Callers pass only the arguments; the binary's path goes in front as the program to run.
Run Tool(std::vector<std::string> args) {
    args.insert(args.begin(), TUNDRA_SAVE_BINARY);
    return Exec(std::move(args));
}

// A file that cannot be opened reads as no bytes, the same as an empty one.
Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates, so a short file keeps no tail of a longer one written before it. The
// temporary stream closes at the end of the statement, so the bytes are written out before the
// tool starts.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A new game's image with some bytes changed.
Bytes Image(std::initializer_list<std::pair<int, uint8_t>> changes = {}) {
    // Bytes 0..3 hold the version, low byte first (0x03E8 is 1000), byte 4 the view, and flag n is
    // bit n % 8 of byte 13 + n / 8. Padding to 33 and four 0xFF bytes make 37 in all. Offsets in
    // `changes` must be 0..36, as the index is not checked.
    Bytes b = {0xE8, 0x03, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0};
    b.resize(33, 0);
    b.insert(b.end(), 4, 0xFF);
    for (auto [at, value] : changes) b[size_t(at)] = value;
    return b;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(TundraSave, SetOnAMissingFileStartsFromANewGameAndShowReadsItBack) {
    const fs::path file = NewDir() + "/save.bin";
    auto set = Tool({"set", file, "--bg", "25", "--flag", "FLAG_ID_BG061_CLEAR", "--flag", "FLAG_ID_CLEAR"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // Flag 3 is bit 3 of byte 13, flag 66 bit 2 of byte 21; everything else as a new game.
    EXPECT_EQ(ReadBytes(file), Image({{4, 25}, {13, 0x08}, {21, 0x04}}));

    auto show = Tool({"show", file});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_TRUE(Has(show.out, "version 1000\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "view 25\n")) << show.out;
    EXPECT_TRUE(Has(show.out, "music on, effects on, fps 1")) << show.out;
    // Count and names are matched as one string, so no other flag may be listed before or between
    // these two.
    EXPECT_TRUE(Has(show.out, "flags set: 2\n  FLAG_ID_BG061_CLEAR\n  FLAG_ID_CLEAR\n")) << show.out;
}

TEST(TundraSave, SetChangesOnlyWhatItIsToldAndKeepsTheSettings) {
    const fs::path file = NewDir() + "/save.bin";
    // Music off, story skip on, Japanese chosen, flags 0 and 3 set, view 40.
    WriteBytes(file, Image({{4, 40}, {8, 0}, {11, 0x04}, {13, 0x09}, {33, 0}, {34, 0}, {35, 0}, {36, 0}}));
    // Clearing flag 0 turns byte 13 from 0x09 to 0x08, so flag 3 in the same byte must survive.
    // The newly set flag is bit 5 of byte 25, number (25 - 13) * 8 + 5 = 101.
    auto clear = Tool({"set", file, "--clear", "FLAG_ID_BG067_CLEAR", "--flag", "FLAG_ID_SCRIPT_SP_002"});
    ASSERT_EQ(clear.exitCode, 0) << clear.err;
    EXPECT_EQ(ReadBytes(file), Image({{4, 40}, {8, 0}, {11, 0x04}, {13, 0x08}, {25, 0x20}, {33, 0}, {34, 0}, {35, 0}, {36, 0}}));

    // A reset puts the view back to 1 and drops the old flags, but the settings in bytes 8, 11 and
    // 33..36 stay. The flag given beside it must still end up set.
    auto reset = Tool({"set", file, "--reset", "--flag", "FLAG_ID_BG025_ITEM"});
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(ReadBytes(file), Image({{8, 0}, {11, 0x04}, {24, 0x10}, {33, 0}, {34, 0}, {35, 0}, {36, 0}}));
}

TEST(TundraSave, FilesThatAreNoSaveAndUnknownFlagsAreRefusedAndLeftAlone) {
    const std::string dir = NewDir();
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::string> options;
        const char* message;
    };
    // A case without options has a bad file, which show must refuse too; a case with options has a
    // good file and a bad request, so only set is run. The version case starts with 0x03E9, which
    // is 1001.
    const Case cases[] = {
        {"short file", Bytes(36, 0), {}, "holds 36 bytes, a save file holds 37"},
        {"long file", Bytes(40, 0), {}, "holds 40 bytes"},
        {"empty file", Bytes(), {}, "holds 0 bytes"},
        {"other version", Image({{0, 0xE9}}), {}, "has version 1001"},
        {"unknown flag", Image(), {"--flag", "FLAG_ID_BG061_CLAER"}, "unknown flag FLAG_ID_BG061_CLAER"},
        {"FLAG_ID_NON", Image(), {"--clear", "FLAG_ID_NON"}, "unknown flag FLAG_ID_NON"},
        {"no such view", Image(), {"--bg", "88"}, "there is no view 88"},
        {"set and cleared", Image(), {"--flag", "FLAG_ID_CLEAR", "--clear", "FLAG_ID_CLEAR"}, "both set and cleared"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir + "/save.bin";
        WriteBytes(file, c.file);
        std::vector<std::string> args = {"set", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        auto r = Tool(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(Has(r.err, c.message)) << r.err;
        EXPECT_EQ(ReadBytes(file), c.file);
        if (c.options.empty()) {  // show refuses the same files
            auto show = Tool({"show", file});
            EXPECT_EQ(show.exitCode, 1);
            EXPECT_TRUE(Has(show.err, c.message)) << show.err;
        }
    }
    // Where set starts a new game from a missing file, show fails, and it must not create the file
    // either.
    auto missing = Tool({"show", dir + "/none.bin"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(Has(missing.err, "cannot be read")) << missing.err;
    EXPECT_FALSE(fs::exists(dir + "/none.bin"));
}

TEST(TundraSave, CommandLinesThatMakeNoSenseGiveTheUsage) {
    const std::string file = NewDir() + "/save.bin";
    // The file does not exist, so exit code 2 instead of 1 shows that the command line is judged
    // before the file is read. "2x" must be refused whole, not taken as 2.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"list", file}, {"show"}, {"show", file, file}, {"set"}, {"set", "--bg", "3"},
        {"set", file, "--bg"}, {"set", file, "--bg", "2x"}, {"set", file, "--flags", "FLAG_ID_CLEAR"}};
    for (const auto& args : cases) {
        std::string line;
        for (auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        auto r = Tool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(Has(r.err, "usage: tundra-save")) << r.err;
    }
    EXPECT_FALSE(fs::exists(file));
    auto help = Tool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(Has(help.out, "usage: tundra-save"));
}

TEST(TundraSave, TheGameBootsFromTheWrittenSave) {
    const std::string data = NewDir() + "/data";
    fs::create_directories(data);
    auto set = Tool({"set", data + "/save.bin", "--bg", "25", "--flag", "FLAG_ID_BG061_CLEAR", "--flag",
                     "FLAG_ID_SCRIPT_001"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const std::string script = NewDir() + "/steps.json";
    std::ofstream(script) << R"([{"until": "/TitleScene", "active": true, "max": 600},
        {"expect": {"view": 25, "set": ["FLAG_ID_BG061_CLEAR", "FLAG_ID_SCRIPT_001"], "clear": ["FLAG_ID_CLEAR"]}},
        {"dump": "MainSceneCamera"}])";
    auto game = Exec({TUNDRA_BINARY, "--headless", "--data-dir", data, "--script", script});
    ASSERT_EQ(game.exitCode, 0) << game.err;
    // Only the first line of the output is parsed; without a line break the whole output is taken.
    const auto dump = nlohmann::json::parse(game.out.substr(0, game.out.find('\n')));
    EXPECT_EQ(dump["state"]["GlobalData"]["bgNo"], 25);
    // The array must match exactly, so a stray flag that the script's check does not name would
    // fail here.
    EXPECT_EQ(dump["state"]["GlobalData"]["flags"], nlohmann::json::array({3, 94}));
}

}  // namespace

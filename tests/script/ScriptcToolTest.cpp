/*
 * Runs the built script compiler as a child process and checks what its caller sees: the exit
 * status, the printed text and the files it leaves. The tests that need input make a temp folder,
 * write their files there, pass full paths on the command line and remove the folder at the end.
 * The last test runs no tool; it reads a story left by the asset build and walks it with the
 * reader.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "script/KovScriptReader.h"

namespace {
namespace fs = std::filesystem;

struct ToolRun {
    // -1 covers a pipe that did not open and a child that did not exit normally; real exit codes
    // are never negative, so the two cannot be confused.
    int status = -1;
    std::string out;
};

// Runs the built compiler with standard error folded into the output.
ToolRun Scriptc(const std::string& args) {
    ToolRun run;
    // The shell splits this line at spaces, so args carries several arguments in one string.
    FILE* pipe = popen((std::string(TUNDRA_SCRIPTC) + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // pclose waits for the child and returns a wait status, from which WEXITSTATUS takes the exit
    // code. The pipe is read to its end first, so the child is not cut off while still writing.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

fs::path TempDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string("tundra_scriptc_") + name + "_" +
                                                      std::to_string(::getpid()));
    // A leftover folder from an earlier process with the same id would upset the checks that no
    // output exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// compiler starts.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(ScriptcTool, ABrokenStoryFailsWithItsMessageAndWritesNothing) {
    const fs::path dir = TempDir("broken");
    Write(dir / "adv9.tss", "bg 1\njump nowhere\n");
    const ToolRun run = Scriptc((dir / "adv9.tss").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("adv9.tss:2: unknown label \"nowhere\""), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(dir / "adv9.bin"));
    EXPECT_FALSE(fs::exists(dir / "text9.json"));
    fs::remove_all(dir);
}

TEST(ScriptcTool, CompilesBesideTheSourceAndDumpsItBack) {
    const fs::path dir = TempDir("ok");
    Write(dir / "adv9.tss", "chara host mio 1\nshow mio smile 0 100\nsay mio hi\n");
    Write(dir / "adv9.texts.json",
          R"({"names": {"mio": {"ja": "ミオ", "en": "Mio"}}, "texts": {"hi": {"ja": "やあ", "en": "Hi"}}})");
    const ToolRun compile = Scriptc((dir / "adv9.tss").string());
    ASSERT_EQ(compile.status, 0) << compile.out;
    // Standard error is folded in, so this rules out warnings as well.
    EXPECT_EQ(compile.out, "");
    ASSERT_TRUE(fs::exists(dir / "adv9.bin"));
    ASSERT_TRUE(fs::exists(dir / "text9.json"));

    const ToolRun dump = Scriptc("--dump " + (dir / "adv9.bin").string() + " --table " +
                             (dir / "text9.json").string() + " --lang JA");
    EXPECT_EQ(dump.status, 0) << dump.out;
    // The source says mio; the dump says chara1, from the number given on the chara line.
    EXPECT_NE(dump.out.find("show chara1 smile 0 100\n"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("say \"ST_NAME0001\" \"ST_TEXT0001\"  # ミオ | やあ\n"), std::string::npos)
        << dump.out;
    fs::remove_all(dir);
}

TEST(ScriptcTool, DumpOfAMalformedFileSaysWhereAndFails) {
    const fs::path dir = TempDir("malformed");
    const unsigned char bytes[] = {1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0};  // BG 3, then a cut CHARA
    std::ofstream(dir / "bad.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    const ToolRun dump = Scriptc("--dump " + (dir / "bad.bin").string());
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.out.find("bg 3\n# malformed: CHARA command at word 2 is cut short"),
              std::string::npos)
        << dump.out;
    fs::remove_all(dir);
}

// The asset build compiled the sample story into the game's asset folder.
TEST(ScriptcTool, TheBuildCompiledTheStories) {
    const fs::path assets = TUNDRA_BUILD_ASSETS;
    std::ifstream in(assets / "story" / "adv1.bin", std::ios::binary);
    ASSERT_TRUE(in) << "no story/adv1.bin in " << assets;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const tundra::KovScriptWalk walk = tundra::KovScriptReader::Walk(tundra::KovScriptReader::Words(
        std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size())));
    EXPECT_EQ(walk.end, tundra::KovScriptReadEnd::Complete);
    // Checked besides the end state, so that a script without commands does not pass.
    EXPECT_FALSE(walk.commands.empty());
    EXPECT_TRUE(fs::exists(assets / "story" / "text1.json"));
}

}  // namespace

// Start options: straight into the game after boot, and the values refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"

namespace {

using nlohmann::json;

// Exit code 2 marks refused options, where a failing script step gives 1. The last case adds
// --story to --start game, which is accepted without it in the tests below.
TEST(StartOptions, BadValuesAreRefusedWithTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--story", "8"}, {"--story", "0"}, {"--start", "credits"}, {"--start", "game", "--story", "1"}};
    for (const auto& args : cases) {
        // Names the first two arguments only, so the last case appears as "--start game".
        SCOPED_TRACE(args[0] + " " + args[1]);
        auto r = e2e::RunHeadless(R"([{"wait": 1}])", args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("usage: tundra"), std::string::npos) << r.err;
    }
}

// A save that resumes at view 25 with the first lock open (flag 3).
std::string DataDirWithSave() {
    // A new folder for each call, so no run sees a save changed by another.
    const std::string dir = e2e::NewTempDir() + "/data";
    std::filesystem::create_directories(dir);
    // The test below reads these back as bgNo 25 and flags [3]: 0x08 has bit 3 alone set (1 << 3).
    std::vector<uint8_t> bytes = {0xE8, 0x03, 0, 0, 25, 0, 0, 0, 1, 1, 1, 0, 0, 0x08};
    bytes.resize(33, 0);
    bytes.insert(bytes.end(), 4, 0xFF);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts.
    std::ofstream(dir + "/save.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             std::streamsize(bytes.size()));
    return dir;
}

// Waits up to 600 frames for the stub to become active, then checks the scenes and the state taken
// from the save.
TEST(StartOptions, StartGameGoesFromBootToTheGameSceneWithTheSaveRead) {
    // A game scene of the test's own, so only the boot scene's hand-over is tested here.
    e2e::AssetOverlay assets;
    // Written to an overlay local to this test, so the stub does not reach other tests. The
    // overlay must live until the run has ended, as its destructor deletes the folder.
    assets.WriteScene("GameMainScene", R"({"objects": [{"name": "GameStub", "size": [10, 10]}]})");
    std::vector<std::string> args = assets.Args();
    args.insert(args.end(), {"--start", "game"});
    auto r = e2e::RunHeadlessIn(DataDirWithSave(), R"([{"until": "/GameMainScene/GameStub", "active": true,
        "max": 600}, {"wait": 2}, {"dump": "GameStub"}])", args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json dump = json::parse(e2e::Lines(r.out).at(0));
    EXPECT_EQ(dump["scenes"], json::array({"MainScene", "GameMainScene"}));  // never the title
    EXPECT_EQ(dump["state"]["GlobalData"]["bgNo"], 25);
    EXPECT_EQ(dump["state"]["GlobalData"]["flags"], json::array({3}));
}

// The same start without --assets and with no stub, so it depends on the game scene being in the
// build and is skipped when that file is absent.
TEST(StartOptions, StartGameLoadsTheGamesOwnScene) {
    if (!std::filesystem::exists(std::string(TUNDRA_BUILD_ASSETS) + "/scenes/GameMainScene.json"))
        GTEST_SKIP() << "the game scene's file is not in the build yet";
    auto r = e2e::RunHeadlessIn(DataDirWithSave(), R"([{"until": "/GameMainScene", "active": true, "max": 600},
        {"wait": 2}, {"dump": "MainSceneCamera"}])", {"--start", "game"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json dump = json::parse(e2e::Lines(r.out).at(0));
    // The main scene stays loaded beside the game scene, which is also why its camera can be
    // dumped.
    EXPECT_EQ(dump["scenes"], json::array({"MainScene", "GameMainScene"}));
}

}  // namespace

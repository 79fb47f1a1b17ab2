// The headless automation drives the real game binary: every end-to-end test stands on it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"

using e2e::Lines;

namespace {

// The automation is shown on a small demo main scene of its own (a title, an image, a
// button that rings a bell), so these tests stay put while the game's scenes grow.
e2e::RunResult RunHeadless(const std::string& script) {
    static const e2e::AssetOverlay demo;
    static const bool ready = (demo.CopyScene("MainScene", TUNDRA_TEST_FIXTURES "/DemoMainScene.json"), true);
    (void)ready;
    return e2e::RunHeadless(script, demo.Args());
}

TEST(Automation, DumpPrintsFrameScenesStateAndTheSubtree) {
    auto r = RunHeadless(R"([{"wait": 3}, {"dump": "/MainScene/ChimeButton"}, {"tap": "ChimeButton"},
                             {"dump": "Caption"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["frame"], 3);
    EXPECT_EQ(first["scenes"], nlohmann::json::array({"MainScene"}));
    EXPECT_EQ(first["state"]["GlobalData"]["bgNo"], 1);
    EXPECT_EQ(first["state"]["GlobalData"]["flags"], nlohmann::json::array());
    EXPECT_EQ(first["tree"]["name"], "ChimeButton");
    EXPECT_EQ(first["tree"]["interactable"], true);
    EXPECT_EQ(first["tree"]["children"][0]["text"], "<b>Ring the bell</b>");
    EXPECT_EQ(first["state"]["Audio"]["playing"], nlohmann::json::array());
    auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["frame"], 5);  // the tap took two frames
    EXPECT_EQ(second["state"]["Audio"]["playing"], nlohmann::json::array({"/MainScene/Chime"}));
    EXPECT_EQ(second["tree"]["name"], "Caption");
}

struct BadRun {
    const char* what;
    const char* script;
    const char* message;
};

class AutomationErrors : public ::testing::TestWithParam<BadRun> {};

TEST_P(AutomationErrors, StopWithExitCodeOneNamingTheStep) {
    auto r = RunHeadless(GetParam().script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AutomationErrors,
    ::testing::Values(BadRun{"unknown step", R"([{"wait": 1}, {"jump": 3}])", "step 2 {\"jump\":3}"},
                      BadRun{"not a list", R"({"wait": 1})", "not a JSON list"},
                      BadRun{"tap on nothing", R"([{"tap": "/MainScene/Nope"}])", "step 1"},
                      BadRun{"dump of nothing", R"([{"wait": 1}, {"dump": "/Nowhere"}])", "no object at \"/Nowhere\""},
                      BadRun{"until runs out", R"([{"until": "/MainScene/Chime", "active": false, "max": 5}])",
                             "ran out of frames"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(Automation, ScreenshotShowsTheMainSceneImageAndText) {
    const std::string dir = e2e::NewTempDir();
    auto r = RunHeadless(R"([{"wait": 1}, {"screenshot": ")" + dir + R"(/main.png"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* loaded = IMG_Load((dir + "/main.png").c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(png->w, 540);
    ASSERT_EQ(png->h, 960);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The button's coral body below the centre, the white title text at the top.
    const auto button = pixel(150, 740);
    EXPECT_GT(button[0], 200);
    EXPECT_LT(button[2], 120);
    int brightTitlePixels = 0;
    for (int y = 50; y < 130; ++y)
        for (int x = 120; x < 420; ++x)
            if (pixel(x, y)[0] > 200 && pixel(x, y)[2] > 200) ++brightTitlePixels;
    EXPECT_GT(brightTitlePixels, 500);
    SDL_FreeSurface(png);
}

TEST(Automation, UntilWaitsForTheActiveStateAndTapAtUsesTheDesignArea) {
    // The chime button sits at design (270, 220): tapping there presses it, a tap in a
    // corner presses nothing; both leave the run alive to the end.
    auto r = RunHeadless(R"([{"until": "/MainScene/Chime", "active": true, "max": 3},
                             {"tapAt": [270, 220]}, {"tapAt": [5, 5]},
                             {"drag": [[270, 100], [270, 400]], "frames": 4}, {"dump": "/MainScene/Title"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dump = nlohmann::json::parse(Lines(r.out).at(0));
    EXPECT_EQ(dump["frame"], 1 + 2 + 2 + 6);
}

}  // namespace

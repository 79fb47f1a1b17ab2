// Steps that catch a script's own mistakes: a tap that would not reach what it names, and
// expected state that is not there.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"

namespace {

using nlohmann::json;

// Three bell buttons: one free, one hidden, one under a dimmer drawn after it.
constexpr const char* kScene = R"({"objects": [
  {"name": "MainSceneCamera", "size": [540, 960], "components": [{"type": "Camera", "m_orthographicSize": 480}]},
  {"name": "Chime", "components": [{"type": "AudioSource", "m_clip": "audio/ok.wav", "m_mixerGroup": "SE"}]},
  {"name": "Free", "pos": [0, -260], "size": [300, 90],
   "components": [{"type": "Image", "m_color": "#e07a5f"},
                  {"type": "Button", "m_onClick": [{"target": "/Chime", "component": "AudioSource", "handler": "Play"}]}],
   "children": [{"name": "Caption", "size": [280, 80], "components": [{"type": "Image", "m_color": "#ffffff"}]}]},
  {"name": "Hidden", "active": false, "size": [300, 90],
   "components": [{"type": "Image"},
                  {"type": "Button", "m_onClick": [{"target": "/Chime", "component": "AudioSource", "handler": "Play"}]}]},
  {"name": "Covered", "pos": [0, 200], "size": [300, 90],
   "components": [{"type": "Image"},
                  {"type": "Button", "m_onClick": [{"target": "/Chime", "component": "AudioSource", "handler": "Play"}]}]},
  {"name": "Dimmer", "pos": [0, 200], "size": [540, 300], "components": [{"type": "Image", "m_color": "#00000080"}]}
]})";

// Runs the script with the bell scene in place of MainScene, hence the /MainScene/ paths in the
// scripts. The overlay is built on the first call, shared by the later ones and removed when the
// test program exits.
e2e::RunResult RunOnBells(const std::string& script) {
    static const e2e::AssetOverlay assets;
    // A static initialiser runs once, so the comma expression writes the scene on the first call
    // only, after the overlay above has been built.
    static const bool ready = (assets.WriteScene("MainScene", kScene), true);
    (void)ready;
    return e2e::RunHeadless(script, assets.Args());
}

// The audio objects playing at the first dump, which is how a test learns whether a bell rang.
// Without any output at(0) throws, so callers assert the exit code first.
json Playing(const e2e::RunResult& r) {
    return json::parse(e2e::Lines(r.out).at(0))["state"]["Audio"]["playing"];
}

// Caption lies centred on Free and covers its middle, so a tap on Free lands on the child. That
// counts as reaching Free, and the button's handler rings the bell in both cases.
TEST(AutomationTap, ReachesTheObjectOrItsChildren) {
    auto r = RunOnBells(R"([{"wait": 1}, {"tap": "/MainScene/Free"}, {"tap": "Caption"}, {"dump": "Chime"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Playing(r), json::array({"/MainScene/Chime"}));
}

// Covered spans x -150 to 150 and y 155 to 245; Dimmer spans x -270 to 270 and y 50 to 350, so it
// takes the tap and has no button to pass it to. With "blocked" the step succeeds because the tap
// is stopped.
TEST(AutomationTap, ABlockedTapIsSwallowedByWhatLiesAbove) {
    auto r = RunOnBells(R"([{"wait": 1}, {"tap": "/MainScene/Covered", "blocked": true}, {"dump": "Chime"}])");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Playing(r), json::array());  // the covered bell did not ring
}

// One refused tap: `what` becomes part of the test's name, so it may hold only letters, digits and
// underscores; `message` is looked for anywhere in the error output.
struct BadTap {
    const char* what;
    const char* script;
    const char* message;
};

class AutomationTapErrors : public ::testing::TestWithParam<BadTap> {};

TEST_P(AutomationTapErrors, StopTheRunNamingTheStepAndTheCause) {
    auto r = RunOnBells(GetParam().script);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // the dump after the tap never ran
}

// Steps are counted from 1, so the tap after a wait is step 2. The message quotes the step as
// parsed JSON with its keys sorted, which is why "blocked" comes before "tap" although the script
// has them the other way round.
INSTANTIATE_TEST_SUITE_P(
    Steps, AutomationTapErrors,
    ::testing::Values(
        BadTap{"inactive", R"([{"wait": 1}, {"tap": "/MainScene/Hidden"}, {"dump": "Chime"}])",
               R"(step 2 {"tap":"/MainScene/Hidden"}: "/MainScene/Hidden" is inactive)"},
        BadTap{"under_a_dimmer", R"([{"wait": 1}, {"tap": "/MainScene/Covered"}, {"dump": "Chime"}])",
               R"(step 2 {"tap":"/MainScene/Covered"}: the tap would go to "/MainScene/Dimmer" instead)"},
        BadTap{"blocked_but_free", R"([{"wait": 1}, {"tap": "/MainScene/Free", "blocked": true}, {"dump": "Chime"}])",
               R"(step 2 {"blocked":true,"tap":"/MainScene/Free"}: the tap was to be blocked but would reach "/MainScene/Free/Caption")"},
        BadTap{"nothing_there", R"([{"tap": "/MainScene/Nope"}, {"dump": "Chime"}])",
               R"(step 1 {"tap":"/MainScene/Nope"}: no object at "/MainScene/Nope")"}),
    [](const auto& info) { return std::string(info.param.what); });

// Three runs: all values match, two values differ, and values are asked for that need a game
// scene.
TEST(AutomationExpect, AMatchGoesOnAndAMismatchStopsWithTheDifference) {
    auto ok = RunOnBells(R"([{"wait": 1}, {"expect": {"view": 1, "clear": ["FLAG_ID_BG061_CLEAR"]}}, {"dump": "Chime"}])");
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    EXPECT_EQ(e2e::Lines(ok.out).size(), 1u);

    // Both differences are reported in one message, joined by a semicolon; the check does not stop
    // at the first.
    auto bad = RunOnBells(R"([{"wait": 1}, {"expect": {"view": 5, "set": ["FLAG_ID_BG061_CLEAR"]}}, {"dump": "Chime"}])");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("view: expected 5, got 1; set: FLAG_ID_BG061_CLEAR is clear"), std::string::npos)
        << bad.err;
    EXPECT_EQ(bad.out, "");

    // Only the bell scene is loaded here, so items and cards have nothing to be compared with.
    // That is an error of its own, not a mismatch.
    auto game = RunOnBells(R"([{"wait": 1}, {"expect": {"items": [7], "cards": 3}}])");
    EXPECT_EQ(game.exitCode, 1);
    EXPECT_NE(game.err.find("no game scene for items, cards"), std::string::npos) << game.err;
}

// The misspelt name is in step 3, after a dump that would print if the steps ran as they were
// read. A wrong value, by contrast, is found only when its step is reached.
TEST(AutomationExpect, AnUnknownFlagNameStopsTheScriptBeforeItRuns) {
    auto r = RunOnBells(R"([{"wait": 1}, {"dump": "Chime"}, {"expect": {"set": ["FLAG_ID_BG061_CLAER"]}}])");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("step 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown flag \"FLAG_ID_BG061_CLAER\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // refused when read, before the first frame
}

}  // namespace

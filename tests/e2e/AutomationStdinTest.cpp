// `--script -`: a bot drives the game one step at a time through a pipe.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "PipedGame.h"

namespace {

using nlohmann::json;

// The game with its standard input and output on pipes held by the test, in a data folder
// of its own, speaking the system's language.
class PipedGame : public e2e::PipedGame {
public:
    PipedGame() : e2e::PipedGame(e2e::NewTempDir() + "/data", false) {}
    void Send(const std::string& line) { ASSERT_TRUE(e2e::PipedGame::Send(line)); }
};

long FrameOf(const std::string& line) {
    const json dump = json::parse(line, nullptr, false);
    return dump.is_object() ? dump.value("frame", -1L) : -1L;
}

TEST(AutomationStdin, RunsEachStepAsItArrivesAndWaitsWithoutFrames) {
    PipedGame game;
    ASSERT_TRUE(game.Started());
    game.Send(R"({"wait": 2})");
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 2);
    // The first answer came while the input is still open: the run waits for more.
    EXPECT_TRUE(game.IsRunning());

    // Idle time spends no frames: the next steps go on from frame 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 2);
    game.Send(R"({"wait": 3})");
    game.Send(R"({"expect": {"view": 1}})");
    game.Send(R"({"dump": "MainSceneCamera"})");
    EXPECT_EQ(FrameOf(game.ReadLine()), 5);

    game.CloseInput();
    EXPECT_EQ(game.Wait(), 0) << game.Errors();
}

TEST(AutomationStdin, AFailingStepEndsTheRunAtOnce) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {R"({"expect": {"view": 9}})", R"(step 2 {"expect":{"view":9}}: view: expected 9, got 1)"},
        {R"({"wiat": 1})", R"(step 2 {"wiat":1}: unknown step)"},
        {R"({"wait": 1)", "step 2 {\"wait\": 1: not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PipedGame game;
        ASSERT_TRUE(game.Started());
        game.Send(R"({"wait": 1})");
        game.Send(c.line);  // the input stays open: the failure alone ends the run
        EXPECT_EQ(game.Wait(), 1);
        EXPECT_NE(game.Errors().find(c.message), std::string::npos) << game.Errors();
    }
}

}  // namespace

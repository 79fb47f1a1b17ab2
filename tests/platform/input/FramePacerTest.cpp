#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/input/FramePacer.h"
#include "platform/input/Screen.h"
#include "platform/system/Headless.h"

using namespace platform;

namespace {

struct PaceCase {
    int vsyncCount;  // as asked for
    double refreshHz;
    double seconds;
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {
protected:
    void TearDown() override { Screen::SetVSyncCount(1); }
};

TEST_P(FramePacerTest, TargetIsVSyncCountRefreshes) {
    Screen::SetVSyncCount(GetParam().vsyncCount);
    FramePacer pacer;
    pacer.SetRefreshRate(GetParam().refreshHz);
    EXPECT_DOUBLE_EQ(pacer.TargetFrameSeconds(), GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerTest,
                         ::testing::Values(PaceCase{1, 60, 1.0 / 60}, PaceCase{2, 60, 2.0 / 60},
                                           PaceCase{3, 60, 3.0 / 60}, PaceCase{4, 60, 4.0 / 60},
                                           PaceCase{2, 144, 2.0 / 144},
                                           PaceCase{0, 60, 0},          // unpaced
                                           PaceCase{9, 60, 4.0 / 60},   // clamped to 4
                                           PaceCase{-3, 60, 0},         // clamped to 0
                                           PaceCase{1, 0, 1.0 / 60}));  // unknown refresh

TEST(ScreenTest, AZeroSizeKeepsTheLastRealSize) {
    Screen::SetSize(1080, 1920);
    Screen::SetSize(0, 0);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    Screen::SetSize(540, 960);
}

}  // namespace

namespace {

// The loop between frames: waiting on window events for whole milliseconds, never longer
// than the frame has left, and never again once an event asks for a frame.
class FramePacerWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetVSyncCount(4);
        pacer.SetRefreshRate(60);
        pacer.Wait();  // the first call only starts the clock
    }
    void TearDown() override { Screen::SetVSyncCount(1); }

    FramePacer pacer;
    const std::chrono::milliseconds step{66};  // 4 refreshes of 60 Hz, less a fraction
};

TEST_F(FramePacerWaitTest, IdleWaitsNeverOutlastTheFrame) {
    std::vector<std::chrono::milliseconds> timeouts;
    pacer.Wait([&](std::chrono::milliseconds timeout) {
        timeouts.push_back(timeout);
        std::this_thread::sleep_for(timeout);  // no event came
        return false;
    });
    ASSERT_FALSE(timeouts.empty());
    std::chrono::milliseconds total{0};
    for (auto t : timeouts) {
        EXPECT_GE(t.count(), 1) << "a zero timeout would poll in a loop";
        total += t;
    }
    EXPECT_LE(total, step);
}

TEST_F(FramePacerWaitTest, AnEventThatAsksForAFrameEndsTheWait) {
    int calls = 0;
    pacer.Wait([&](std::chrono::milliseconds) {
        ++calls;
        return true;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(FramePacerWaitTest, EventsThatCanWaitAreTakenWhileWaiting) {
    int calls = 0;
    pacer.Wait([&](std::chrono::milliseconds timeout) {
        if (++calls <= 3) return false;  // mouse motion: handled, the frame still waits
        std::this_thread::sleep_for(timeout);
        return false;
    });
    EXPECT_GT(calls, 3);
}

TEST_F(FramePacerWaitTest, HeadlessRunsNeverWait) {
    SetHeadless(true);
    int calls = 0;
    pacer.Wait([&](std::chrono::milliseconds) { return ++calls > 0; });
    SetHeadless(false);
    EXPECT_EQ(calls, 0);
}

}  // namespace

namespace {

// Frames that must not be followed by a pause: one that ran past its deadline (a long
// load), and one that asked for the next frame at once (a scene change). Either way the
// frame after is timed from then, at the usual rate.
struct AtOnceCase {
    const char* name;
    bool askAtOnce;
    std::chrono::milliseconds work;  // the frame's own time before it waits
};
void PrintTo(const AtOnceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerAtOnceTest : public ::testing::TestWithParam<AtOnceCase> {
protected:
    void TearDown() override { Screen::SetVSyncCount(1); }
};

TEST_P(FramePacerAtOnceTest, TheNextFrameStartsAtOnceAndTheOneAfterWaitsAgain) {
    Screen::SetVSyncCount(2);  // 33 ms at 60 Hz
    FramePacer pacer;
    pacer.SetRefreshRate(60);
    pacer.Wait();  // starts the clock
    if (GetParam().askAtOnce) FramePacer::NextFrameAtOnce();
    std::this_thread::sleep_for(GetParam().work);
    int waits = 0;
    auto count = [&](std::chrono::milliseconds timeout) {
        ++waits;
        std::this_thread::sleep_for(timeout);
        return false;
    };
    pacer.Wait(count);
    EXPECT_EQ(waits, 0) << "the frame after should not wait";
    pacer.Wait(count);
    EXPECT_GT(waits, 0) << "the rate holds from then on";
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerAtOnceTest,
                         ::testing::Values(AtOnceCase{"AskedForAtOnce", true, std::chrono::milliseconds(1)},
                                           AtOnceCase{"RanPastItsDeadline", false, std::chrono::milliseconds(80)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include <gtest/gtest.h>

#include "platform/input/FramePacer.h"
#include "platform/input/Screen.h"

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

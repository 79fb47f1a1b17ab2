// The code locks of views 61 to 83: every code opens its lock only once the lock's flags
// are set, hands over a second later with the blocker still up, and keeps its entry while
// the player walks away; the sequence and digit rules and the resets that other views make.
#include <string>

#include "LockRig.h"
#include "platform/core/Log.h"

namespace lock_test {
namespace {

using tundra::GLOBAL_SE_CLEAR_NO;
using tundra::GLOBAL_SE_CURSOR_NO;
using tundra::GLOBAL_SE_OK_NO;

constexpr float kQuarter = 0.25f;  // exact in binary: four of them are the hand-over second
// A lock is left for this view and entered again to have it drawn anew while its code is half
// entered.
constexpr int kAwayView = 1;

// Loads the rig with its default selectors. WrongSelectorCount derives from LockRig directly
// instead, because it has to pass LoadRig a selector count of its own.
class CodeLockTest : public LockRig {
protected:
    void SetUp() override {
        LockRig::SetUp();
        LoadRig();
    }
    // Each number goes straight to the lock's OnClick, so a test can go on tapping whatever the
    // blocker or the buttons on screen would allow.
    void Taps(int view, const std::vector<int>& taps) {
        for (int no : taps) Lock(view)->OnClick(no);
    }
    // What the wheels of a digit or letter lock read, first to last.
    std::string Word(const LockCase& lock) const {
        // Reads the texts as drawn, not the lock's entry, one wheel for each element of the
        // solution: wheels showing L and S give "LS".
        std::string word;
        for (int i = 0; i < int(lock.solution.size()); ++i) word += ShownText(lock.view, i);
        return word;
    }
};

class EveryLock : public CodeLockTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(EveryLock, OpensOnItsCodeOnlyWithItsFlagsAndHandsOverToItsView) {
    const LockCase& lock = GetParam();
    const std::vector<int> taps = TapsFor(lock);
    Show(lock.view);
    ASSERT_NE(Lock(lock.view), nullptr);

    // Locks with required flags first get the full correct code too early. The 90 frames
    // afterwards leave time for a delayed hand-over to show itself, so a lock that merely opened
    // late would fail here as well.
    if (!lock.required.empty()) {
        Taps(lock.view, taps);
        EXPECT_FALSE(Lock(lock.view)->IsOk()) << "opened before its flags";
        EXPECT_FALSE(Blocked());
        Frames(90);
        EXPECT_FALSE(GlobalData::IsFlag(lock.flag));
        EXPECT_EQ(ShownView(), lock.view);
        // The refused code is still entered, and the same taps would step on from it instead of
        // from the start. NumberReset clears the entry, and the Show after it is needed because a
        // reset is not drawn by itself.
        Lock(lock.view)->NumberReset();
        Show(lock.view);
        for (FLAG flag : lock.required) GlobalData::SetFlag(flag);
    }

    // Half the code, a walk away and back: the entry waits for the rest.
    const size_t half = taps.size() / 2;
    // The division rounds down, so three taps split into one before the walk and two after it. An
    // entry lost on the way would leave the lock shut at the end.
    Taps(lock.view, {taps.begin(), taps.begin() + long(half)});
    Show(kAwayView);
    Show(lock.view);
    for (size_t i = half; i < taps.size(); ++i) {
        // Checked before the tap, so i is also the number of taps made so far: the lock must still
        // be shut until the last one goes in.
        EXPECT_FALSE(Lock(lock.view)->IsOk()) << "open after tap " << i;
        Lock(lock.view)->OnClick(taps[i]);
    }
    EXPECT_TRUE(Lock(lock.view)->IsOk());
    EXPECT_TRUE(Blocked());
    // Cases without a word have nothing to read from their wheels and skip this check.
    if (!lock.word.empty()) {
        EXPECT_EQ(Word(lock), lock.word);
    }

    ASSERT_TRUE(FramesUntil([&] { return ShownView() != lock.view; }, 90));
    EXPECT_EQ(ShownView(), lock.target);
    EXPECT_TRUE(GlobalData::IsFlag(lock.flag));
    EXPECT_TRUE(Blocked()) << "the guarded view lifts the blocker";
    // The solved state ends with the hand-over. From here on it is the flag that records the lock
    // as opened.
    EXPECT_FALSE(Lock(lock.view)->IsOk());
}

INSTANTIATE_TEST_SUITE_P(Table, EveryLock, ::testing::ValuesIn(DesignedLocks()),
                         [](const auto& info) { return "View" + std::to_string(info.param.view); });

TEST_F(CodeLockTest, View67OpensOnTheCompletingTapAndHandsOverOneSecondLater) {
    Show(67);
    Lock(67)->OnClick(0);
    // Silences what the first tap played, so that the sounds heard below come from the completing
    // tap alone.
    Hush();
    Lock(67)->OnClick(1);
    EXPECT_EQ(ShownSymbol(67, 0), 1);
    EXPECT_EQ(ShownSymbol(67, 1), 1);
    EXPECT_EQ(ShownSymbol(67, 2), 0);
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_CURSOR_NO, GLOBAL_SE_CLEAR_NO}));
    EXPECT_TRUE(Blocked());

    // Three steps make 0.75 s, short of the second; the fourth reaches 1.0 s, and the flag and the
    // view must both change on that very frame.
    Frames(3, kQuarter);
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG067_CLEAR)) << "handed over before the second";
    EXPECT_EQ(ShownView(), 67);
    Frames(1, kQuarter);
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG067_CLEAR));
    EXPECT_EQ(ShownView(), 9);
    EXPECT_TRUE(Blocked());
}

TEST_F(CodeLockTest, AWrongTapPlaysOnlyTheCursorSound) {
    Show(67);
    Hush();
    Lock(67)->OnClick(3);
    EXPECT_EQ(Playing(), Sounds{GLOBAL_SE_CURSOR_NO});
    EXPECT_FALSE(Blocked());
}

// View 10 puts the poster up and clears view 62's entry as its action ends.
TEST_F(CodeLockTest, View62AskedBeforeThePosterStartsOverOnceThePosterIsUp) {
    Show(62);
    // One step on selector 0 and two on selector 2 make {1, 0, 2}. That is the right code, refused
    // here because the poster's flag is not set yet.
    Taps(62, {0, 2, 2});
    EXPECT_FALSE(Lock(62)->IsOk());
    EXPECT_EQ(Lock(62)->Entry(), (std::vector<int>{1, 0, 2}));

    Show(10);
    Select(ITEM::ITEM_ID_POSTER);
    // Lock(62) is handed over as the lock to clear. The clearing comes as the action ends, hence
    // the wait for the flag before view 62 is looked at again.
    ASSERT_EQ(m_scene->Quiz()->GetBG(10)->ClickUseItemChangeMap(ITEM::ITEM_ID_POSTER, GlobalData::FLAG_ID_BG010_SET_ITEM,
                                                               0, 1, GLOBAL_SE_OK_NO, Lock(62), ""),
              1);
    ASSERT_TRUE(FramesUntil([] { return GlobalData::IsFlag(GlobalData::FLAG_ID_BG010_SET_ITEM); }, 90));

    Show(62);
    EXPECT_EQ(Lock(62)->Entry(), (std::vector<int>{0, 0, 0}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ShownSymbol(62, i), 0) << "selector " << i;
    // The same taps open the lock now because they start from zeros; on top of the old {1, 0, 2}
    // they would have stepped past the code.
    Taps(62, {0, 2, 2});
    EXPECT_TRUE(Lock(62)->IsOk());
}

struct PressCase {
    const char* name;
    std::vector<int> presses;
    // -1 stands for never: no press has that index, so IsOk must stay false throughout.
    int opensAt;  // index of the press that opens the lock
};
// GoogleTest finds this overload by the type's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class View61Presses : public CodeLockTest, public ::testing::WithParamInterface<PressCase> {};

// The lock compares a sliding window, not blocks of eight, so a wrong press needs no reset: it
// drops out once eight more have followed.
TEST_P(View61Presses, OnlyTheLastEightCount) {
    Show(61);
    const PressCase& c = GetParam();
    for (int i = 0; i < int(c.presses.size()); ++i) {
        Lock(61)->OnClick(c.presses[size_t(i)]);
        EXPECT_EQ(Lock(61)->IsOk(), i == c.opensAt) << "press " << i;
        if (Lock(61)->IsOk()) break;
    }
}

// The code is 1 0 3 2 1 0 3 3. WrongFirstPress puts a 2 before it and opens on the ninth press,
// index 8; OneShort lacks the leading 1 and has seven presses, too few to open.
INSTANTIATE_TEST_SUITE_P(Table, View61Presses,
                         ::testing::Values(PressCase{"WrongFirstPress", {2, 1, 0, 3, 2, 1, 0, 3, 3}, 8},
                                           PressCase{"ExactCode", {1, 0, 3, 2, 1, 0, 3, 3}, 7},
                                           PressCase{"AfterAWrongEight", {1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 3, 3},
                                                     15},
                                           PressCase{"OneShort", {0, 3, 2, 1, 0, 3, 3}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CodeLockTest, View74DigitsWrapFromNineToZeroAndOpenOnSixThreeOne) {
    Show(74);
    // Nine taps bring the wheel from 0 to 9 and the tenth back to 0, so the six, three and one
    // taps that follow read directly as 631.
    for (int i = 0; i < 9; ++i) Lock(74)->OnClick(0);
    EXPECT_EQ(ShownText(74, 0), "9");
    Lock(74)->OnClick(0);
    EXPECT_EQ(ShownText(74, 0), "0");
    Taps(74, {0, 0, 0, 0, 0, 0, 1, 1, 1, 2});
    EXPECT_EQ(ShownText(74, 0) + ShownText(74, 1) + ShownText(74, 2), "631");
    EXPECT_TRUE(Lock(74)->IsOk());
}

TEST_F(CodeLockTest, AResetCodeShowsAtTheNextDraw) {
    Show(64);
    // Both wheels start at I: one tap turns the first to L, two turn the second to S.
    Taps(64, {0, 1, 1});
    EXPECT_EQ(ShownText(64, 0) + ShownText(64, 1), "LS");
    Lock(64)->NumberReset();
    EXPECT_EQ(ShownText(64, 0) + ShownText(64, 1), "LS") << "the reset shows only at the next draw";
    Show(64);
    EXPECT_EQ(ShownText(64, 0) + ShownText(64, 1), "II");
}

// Scene data whose selectors do not match the code: the lock logs and stays shut.
struct CountCase {
    const char* name;
    // View 62's code has three values, so 2 and 4 are the counts just below and just above a
    // match.
    int selectors;
    std::vector<int> taps;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class WrongSelectorCount : public LockRig, public ::testing::WithParamInterface<CountCase> {};

TEST_P(WrongSelectorCount, NeverOpensAndNamesTheView) {
    const CountCase& c = GetParam();
    LoadRig({{62, c.selectors}});
    // With the poster's flag set, a missing flag cannot be what keeps the lock shut; the selector
    // count is the one reason left.
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG010_SET_ITEM);
    // Capture starts before the view is shown, so the message counts whether it is logged at the
    // draw or at a tap.
    platform::Log::StartCapture();
    Show(62);
    for (int no : c.taps) Lock(62)->OnClick(no);
    const std::string log = platform::Log::StopCapture();
    EXPECT_FALSE(Lock(62)->IsOk());
    EXPECT_NE(log.find("view 62"), std::string::npos) << log;
}

// TooFew also taps numbers 2 and 3, which a lock with selectors 0 and 1 does not have. TooMany
// enters the right code on the first three selectors and must stay shut all the same.
INSTANTIATE_TEST_SUITE_P(Table, WrongSelectorCount,
                         ::testing::Values(CountCase{"TooFew", 2, {0, 2, 2, 3}}, CountCase{"TooMany", 4, {0, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lock_test

// The explored views in the game scene: the doors that keys open, the coin slots, the
// changed back arrow of view 25, the bomb spot and the spots that are left alone once
// everything behind them is done.
#include <gtest/gtest.h>

#include <vector>

#include "ExploredViewsRig.h"

using namespace views_test;
using G = tundra::GlobalData;

namespace {

// Drives the explored views through the game scene: each test sets a known flag state, enters a
// view, taps a spot by its index and reads back flags, held items, sounds, messages and the view
// now shown. Answers that play out over time are awaited with a limit of 120 frames, so a sequence
// that never ends fails instead of hanging. Where sounds are checked, the effects are quieted just
// before the tap, so that what is heard belongs to that tap. The class adds nothing to the rig; it
// gives these tests their own suite name.
class ExploredViews : public ExploredViewsRig {};

TEST_F(ExploredViews, KeyInView8OpensTheDoorOfView6AndSavesBothFlags) {
    OnlyFlags({});
    Select(ITEM::ITEM_ID_KEY3);
    Enter(8);
    Quiet();
    Tap(8, 0);
    EXPECT_TRUE(HeardOnly(GLOBAL_SE_KEY_NO));
    EXPECT_TRUE(Blocked());

    // The opening runs in two stages under one block: view 8 sets its flag and hands over to view
    // 6, then the door sets its own flag before taps are let through again. The checks between the
    // two waits pin that order.
    ASSERT_TRUE(FramesUntil([&] { return Current() == 6; }, 120));
    EXPECT_TRUE(G::IsFlag(G::FLAG_ID_BG008_SET_ITEM));
    EXPECT_FALSE(Holds(ITEM::ITEM_ID_KEY3));
    EXPECT_TRUE(Blocked()) << "the door of view 6 ends the blocking";
    EXPECT_TRUE(Heard().count(GLOBAL_SE_HIKIDO_NO));
    EXPECT_FALSE(G::IsFlag(G::FLAG_ID_BG006_CLEAR));

    ASSERT_TRUE(FramesUntil([&] { return !Blocked(); }, 120));
    EXPECT_TRUE(G::IsFlag(G::FLAG_ID_BG006_CLEAR));
    EXPECT_TRUE(game->IsGameSaveRequested());
    Step(kFrame);  // the save step takes the request
    // The file is read only after the file jobs are done, since the save may still be under way
    // when the frame returns.
    tundra::KovFile::WaitForAllJobs();
    const auto saved = ReadDataFile("save.bin");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(std::vector<uint8_t>(saved->begin(), saved->end()), G::GetSaveBin());

    // Back in view 6 the door stands open and the spot leads through it.
    Enter(6);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(Part(6, "Door")->IsActiveSelf());
    // The same spot leads to view 8 while the door is shut, as the table in the last test has it.
    Tap(6, 1);
    EXPECT_EQ(Current(), 48);
}

TEST_F(ExploredViews, TheWrongItemInAKeyholeShowsItsMessageOnly) {
    OnlyFlags({});
    Select(ITEM::ITEM_ID_KEY1);
    Enter(8);
    Quiet();
    Tap(8, 0);
    EXPECT_TRUE(HeardOnly(GLOBAL_SE_OK_NO));
    EXPECT_FALSE(Blocked());
    // A view change can come some time after the tap, so time is run before checking that none
    // happened.
    Run(1);
    EXPECT_EQ(Current(), 8);
    EXPECT_FALSE(G::IsFlag(G::FLAG_ID_BG008_SET_ITEM));
    EXPECT_TRUE(Holds(ITEM::ITEM_ID_KEY1));
}

// Either coin fits either slot; the machine of its side starts back in view 28.
TEST_F(ExploredViews, EitherCoinFitsEitherSlot) {
    struct Case {
        int view;
        int coin;
        FLAG_ID slot;
        FLAG_ID machine;
    };
    // The view alone decides which slot and machine flags are expected: 29 goes with the left
    // machine, 30 with the right, whichever coin is used.
    const Case cases[] = {
        {29, ITEM::ITEM_ID_COIN1, G::FLAG_ID_BG029_SET_ITEM, G::FLAG_ID_BG028_CLEAR_LEFT},
        {29, ITEM::ITEM_ID_COIN2, G::FLAG_ID_BG029_SET_ITEM, G::FLAG_ID_BG028_CLEAR_LEFT},
        {30, ITEM::ITEM_ID_COIN1, G::FLAG_ID_BG030_SET_ITEM, G::FLAG_ID_BG028_CLEAR_RIGHT},
        {30, ITEM::ITEM_ID_COIN2, G::FLAG_ID_BG030_SET_ITEM, G::FLAG_ID_BG028_CLEAR_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view) + ", coin " + std::to_string(c.coin));
        // Without this reset the second coin of a view would meet the slot filled by the row
        // before.
        OnlyFlags({});
        Select(c.coin);
        Enter(c.view);
        Tap(c.view, 0);
        EXPECT_TRUE(Blocked());
        ASSERT_TRUE(FramesUntil([&] { return Current() == 28; }, 120));
        EXPECT_TRUE(G::IsFlag(c.slot));
        EXPECT_FALSE(Holds(c.coin));
        EXPECT_TRUE(Blocked()) << "the machine ends the blocking";
        ASSERT_TRUE(FramesUntil([&] { return !Blocked(); }, 120));
        EXPECT_TRUE(G::IsFlag(c.machine));
        // A filled slot is left alone.
        Select(c.coin == ITEM::ITEM_ID_COIN1 ? ITEM::ITEM_ID_COIN2 : ITEM::ITEM_ID_COIN1);
        // The other coin is in hand here, because the first was used up. In the first row COIN1
        // fills the slot and COIN2 is then tried on it.
        Enter(c.view);
        Quiet();
        Tap(c.view, 0);
        EXPECT_TRUE(Heard().empty());
        EXPECT_EQ(Current(), c.view);
    }
    // An item that is no coin gets the slot's message and starts nothing.
    OnlyFlags({});
    Select(ITEM::ITEM_ID_KEY2);
    Enter(29);
    Tap(29, 0);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(game->InfoText()->GetText(), "A slot for a coin.");
}

// View 25's back arrow: the view file's until its locks are solved, then view 11; rebuilt
// on every draw.
TEST_F(ExploredViews, View25BackArrowFollowsItsLocks) {
    struct Case {
        std::vector<FLAG_ID> flags;
        int back;
    };
    // Before the ending both locks 73 and 74 must be solved; once CLEAR is set they no longer
    // count and lock 83 decides. The last row repeats the first right after a row that gave 11, so
    // an arrow left over from the previous visit would show.
    const Case cases[] = {
        {{}, 23},
        {{G::FLAG_ID_BG073_CLEAR}, 23},
        {{G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR}, 11},
        {{G::FLAG_ID_CLEAR, G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR}, 23},
        {{G::FLAG_ID_CLEAR, G::FLAG_ID_BG083_CLEAR}, 11},
        {{}, 23},
    };
    for (const Case& c : cases) {
        OnlyFlags({});
        for (FLAG_ID f : c.flags) G::SetFlag(f);
        Enter(25);
        EXPECT_EQ(View(25)->GetBackBgNo(), c.back) << "case with " << c.flags.size() << " flags";
        EXPECT_TRUE(Shown("BackButton"));
    }
    // The arrow itself leads there.
    OnlyFlags({G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR});
    Enter(25);
    game->OnBackButtonClick();
    EXPECT_EQ(Current(), 11);
}

TEST_F(ExploredViews, BombThenLighterEndTheFirstPlaythrough) {
    OnlyFlags({});
    Enter(5);
    // With nothing in hand the spot gives its first message; the lighter is then tried too early,
    // before the bomb is there to light.
    Select(0);
    Tap(5, 1);
    EXPECT_EQ(game->InfoText()->GetText(), "Something goes here.");
    Select(ITEM::ITEM_ID_LITER);
    Tap(5, 1);
    EXPECT_FALSE(G::IsFlag(G::FLAG_ID_BG005_SET_ITEM)) << "nothing to light yet";

    Select(ITEM::ITEM_ID_BOMB);
    Quiet();
    Tap(5, 1);
    EXPECT_TRUE(Heard().count(GLOBAL_SE_OK_NO));
    EXPECT_TRUE(Blocked());
    ASSERT_TRUE(FramesUntil([&] { return !Blocked(); }, 120));
    EXPECT_TRUE(G::IsFlag(G::FLAG_ID_BG005_SET_ITEM));
    EXPECT_FALSE(Holds(ITEM::ITEM_ID_BOMB));
    Enter(5);
    EXPECT_TRUE(Part(5, "Bomb")->IsActiveSelf()) << "drawn from the flag on the next visit";

    // With the bomb in place a wrong item gets a different message from the one an empty spot
    // gives, so the reply depends on the flag.
    Select(ITEM::ITEM_ID_KEY1);
    Tap(5, 1);
    EXPECT_EQ(game->InfoText()->GetText(), "It needs a flame.");
    Select(ITEM::ITEM_ID_LITER);
    Tap(5, 1);
    ASSERT_TRUE(FramesUntil([&] { return game->PlayingStory() == 5; }, 120));
    EXPECT_FALSE(Holds(ITEM::ITEM_ID_LITER));
}

// Post, the bomb spot asks first: no changes nothing, yes plays the ending again.
TEST_F(ExploredViews, BombSpotAsksBeforeTheEndingIsReplayed) {
    OnlyFlags({G::FLAG_ID_CLEAR, G::FLAG_ID_BG005_SET_ITEM});
    Enter(5);
    Tap(5, 1);
    // Answer 1 is no and answer 0 is yes.
    Answer(1);
    // Long enough for an action started by mistake to show up before its absence is checked.
    Run(1.5f);
    EXPECT_EQ(View(5)->PendingAction(), nullptr);
    EXPECT_EQ(game->PlayingStory(), 0);
    EXPECT_FALSE(Blocked());

    Tap(5, 1);
    Answer(0);
    Step(kFrame);
    // This must stop the test on null, as the next line reads through the pointer.
    ASSERT_NE(View(5)->PendingAction(), nullptr);
    EXPECT_EQ(View(5)->PendingAction()->m_animName, "Start2");
    EXPECT_TRUE(Blocked());
    ASSERT_TRUE(FramesUntil([&] { return game->PlayingStory() == 5; }, 120));
}

// (flags, view, spot) -> the view changed to, or 0 when the tap does nothing at all.
TEST_F(ExploredViews, SpotsAreLeftAloneOnceEverythingBehindThemIsDone) {
    struct Case {
        const char* what;
        std::vector<FLAG_ID> flags;
        int view;
        int spot;
        int leadsTo;
    };
    // CLEAR and seven item flags, lacking only view 36's. The two rows for spot 2 of view 1 differ
    // by that one flag: without it the spot leads to view 11, with it the tap does nothing.
    const std::vector<FLAG_ID> allCardsBut36 = {
        G::FLAG_ID_CLEAR,          G::FLAG_ID_BG079_CLEAR,      G::FLAG_ID_BG012_ITEM_LEFT2,
        G::FLAG_ID_BG012_ITEM_CENTER2, G::FLAG_ID_BG012_ITEM_RIGHT2, G::FLAG_ID_BG028_ITEM,
        G::FLAG_ID_BG031_ITEM_LEFT2, G::FLAG_ID_BG025_ITEM};
    std::vector<FLAG_ID> allCards = allCardsBut36;
    allCards.push_back(G::FLAG_ID_BG036_ITEM);
    // Several rows share a spot and differ by a flag or two. Spot 0 of view 14, with locks 73 and
    // 74 solved, leads to 25 before the ending and to 17 once CLEAR is set as well.
    const Case cases[] = {
        {"1: lock 68 open", {}, 1, 1, 2},
        {"1: lock 68 solved", {G::FLAG_ID_BG068_CLEAR}, 1, 1, 0},
        {"1: post, one card left", allCardsBut36, 1, 2, 11},
        {"1: post, every card taken", allCards, 1, 2, 0},
        {"1: pre, the card spot", {}, 1, 3, 0},
        {"6: door shut", {}, 6, 1, 8},
        {"6: door open, hall done", {G::FLAG_ID_BG006_CLEAR, G::FLAG_ID_BG071_CLEAR, G::FLAG_ID_BG072_CLEAR}, 6, 1, 0},
        {"11: post, lock 83 solved", {G::FLAG_ID_CLEAR, G::FLAG_ID_BG011_CLEAR, G::FLAG_ID_BG083_CLEAR}, 11, 1, 25},
        {"11: post, lock 83 open", {G::FLAG_ID_CLEAR, G::FLAG_ID_BG011_CLEAR}, 11, 1, 14},
        {"14: pre, shortcut", {G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR}, 14, 0, 25},
        {"14: post, no shortcut", {G::FLAG_ID_CLEAR, G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR}, 14, 0, 17},
        {"28: post, card out", {G::FLAG_ID_CLEAR, G::FLAG_ID_BG028_CLEAR_LEFT, G::FLAG_ID_BG028_CLEAR_CARD}, 28, 0, 0},
        {"28: pre, machine run", {G::FLAG_ID_BG028_CLEAR_LEFT}, 28, 0, 84},
        {"32: pre, one of two", {G::FLAG_ID_BG069_CLEAR}, 32, 3, 36},
        {"32: pre, both", {G::FLAG_ID_BG069_CLEAR, G::FLAG_ID_BG075_CLEAR}, 32, 3, 0},
        {"38: pre", {}, 38, 0, 0},
        {"38: post", {G::FLAG_ID_CLEAR}, 38, 2, 41},
        {"38: post, poster without a page", {G::FLAG_ID_CLEAR}, 38, 4, 0},
        {"48: post, lock 80 solved", {G::FLAG_ID_CLEAR, G::FLAG_ID_BG080_CLEAR}, 48, 2, 0},
        {"55: pre, case in place", {G::FLAG_ID_BG006_SET_ITEM}, 55, 2, 58},
        {"55: pre, back shelf", {G::FLAG_ID_BG006_SET_ITEM}, 55, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlyFlags({});
        for (FLAG_ID f : c.flags) G::SetFlag(f);
        Enter(c.view);
        // Comes after entering, so that a sound made on the way in cannot count against a spot
        // expected to stay silent.
        Quiet();
        Tap(c.view, c.spot);
        if (c.leadsTo == 0) {
            EXPECT_EQ(Current(), c.view);
            EXPECT_TRUE(Heard().empty());
        } else {
            // No frames are awaited here, so a row added to this table must be a spot whose view
            // change is complete when the tap returns. Spots that play a sequence first need a
            // wait, as in the door and coin tests.
            EXPECT_EQ(Current(), c.leadsTo);
            EXPECT_TRUE(Heard().count(GLOBAL_SE_OK_NO));
        }
    }
}

}  // namespace

// The drawer cabinets: a drawer opens by itself once after its lock is solved, a locked
// drawer leads to its lock, contents are taken once, and drawers without data ignore taps.
#include <gtest/gtest.h>

#include <string>

#include "ExploredViewsRig.h"
#include "game/views/DrawerCabinet.h"

using namespace views_test;
using G = tundra::GlobalData;

namespace {

class DrawerCabinets : public ExploredViewsRig {
protected:
    // Tells what is drawn, not what the flags say: a drawer whose open flag is set can still be
    // shown closed.
    bool IsOpenShown(int view, int d) const { return Part(view, "Open" + std::to_string(d))->IsActiveSelf(); }
};

TEST_F(DrawerCabinets, ASolvedLockOpensItsDrawerByItselfOnce) {
    struct Case {
        bool post;
        G::FLAG_ID lock, open;
    };
    // The same drawer in both playthroughs: the poster's before the ending, a card's after.
    for (const Case& c : {Case{false, G::FLAG_ID_BG067_CLEAR, G::FLAG_ID_BG009_OPEN_RIGHT_DOWN},
                          Case{true, G::FLAG_ID_BG079_CLEAR, G::FLAG_ID_BG009_OPEN_RIGHT_DOWN2}}) {
        SCOPED_TRACE(c.post ? "post" : "pre");
        // Starts a fresh record, so the second case carries nothing over from the first. The open
        // flag is left out on purpose: lock solved but drawer not yet opened is the state that
        // makes it open by itself.
        OnlyFlags({c.lock});
        if (c.post) G::SetFlag(G::FLAG_ID_CLEAR);
        game->ClickNG(true);  // as the lock view leaves it
        Enter(9);
        Quiet();
        // The drawer waits a moment before it opens. After 0.4 s it must still be closed with the
        // blocker up, and the opening must then come within the next 12 frames.
        Run(0.4f);
        EXPECT_FALSE(IsOpenShown(9, 6));
        EXPECT_TRUE(Blocked());
        EXPECT_TRUE(FramesUntil([&] { return G::IsFlag(c.open); }, 12));
        EXPECT_TRUE(IsOpenShown(9, 6));
        EXPECT_TRUE(HeardOnly(GLOBAL_SE_OK_NO));
        EXPECT_FALSE(Blocked());
        EXPECT_NE(game->FileJobs().GetFile(), nullptr) << "saved at once";
        // Q6 goes once its drawer's lock is solved, while Q5 stays because the lock of drawer 5 is
        // not.
        EXPECT_FALSE(Part(9, "Q6")->IsActiveSelf());
        EXPECT_TRUE(Part(9, "Q5")->IsActiveSelf());

        // The open flag is set by now, so entering again must not repeat the opening. The full
        // second run below is longer than the first opening took.
        Enter(9);
        Quiet();
        Run(1);
        EXPECT_FALSE(IsOpenShown(9, 6)) << "drawn closed and not opened again";
        EXPECT_TRUE(Heard().empty());
    }
}

TEST_F(DrawerCabinets, TheBottomRightDrawerGivesThePosterOnce) {
    // With the open flag already set the drawer does not open by itself, and the first tap below
    // is what opens it.
    OnlyFlags({G::FLAG_ID_BG067_CLEAR, G::FLAG_ID_BG009_OPEN_RIGHT_DOWN});
    Enter(9);
    EXPECT_FALSE(Part(9, "PostPlates")->IsActiveSelf());
    // Four taps on one drawer do four different things: open it, take the poster, close it and,
    // now that it is empty, nothing at all.
    Tap(9, 6);
    EXPECT_TRUE(IsOpenShown(9, 6));
    Tap(9, 6);
    EXPECT_TRUE(G::IsFlag(G::FLAG_ID_BG009_ITEM_RIGHT_DOWN));
    EXPECT_TRUE(Holds(ITEM::ITEM_ID_POSTER));
    EXPECT_EQ(game->GetDetailWindowItemId(), ITEM::ITEM_ID_POSTER);
    EXPECT_FALSE(Part(9, "Item6")->IsActiveSelf());
    Tap(9, 6);
    EXPECT_FALSE(IsOpenShown(9, 6));
    Quiet();
    Tap(9, 6);
    EXPECT_FALSE(IsOpenShown(9, 6)) << "an emptied drawer stays closed";
    EXPECT_TRUE(Heard().empty());
}

TEST_F(DrawerCabinets, ALockedDrawerLeadsToItsLock) {
    struct Case {
        bool post;
        int view;
        int drawer;
        int lock;
    };
    // Drawer 6 of view 9 leads to lock 67 in the first playthrough but to 79 after the ending, so
    // the lock depends on the playthrough as well as on the drawer.
    const Case cases[] = {
        {false, 12, 1, 69}, {false, 9, 0, 61}, {false, 16, 1, 72}, {false, 31, 1, 74},
        {true, 9, 6, 79},   {true, 12, 0, 80}, {true, 31, 0, 83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view) + " drawer " + std::to_string(c.drawer));
        // No lock flag is set, so every drawer in the table is still locked when it is tapped.
        OnlyFlags({});
        if (c.post) G::SetFlag(G::FLAG_ID_CLEAR);
        Enter(c.view);
        Quiet();
        Tap(c.view, c.drawer);
        EXPECT_EQ(Current(), c.lock);
        EXPECT_TRUE(HeardOnly(GLOBAL_SE_OK_NO));
    }
}

TEST_F(DrawerCabinets, PostDrawersWithoutALockIgnoreTaps) {
    struct Case {
        int view;
        int drawer;
    };
    for (const Case& c : {Case{9, 2}, Case{9, 4}, Case{31, 1}}) {
        SCOPED_TRACE("view " + std::to_string(c.view) + " drawer " + std::to_string(c.drawer));
        // One set of flags serves both views: the lock and open flags of drawer 0 in view 9 and of
        // drawer 0 in view 31. The open flags keep those drawers from opening by themselves.
        OnlyFlags({G::FLAG_ID_CLEAR, G::FLAG_ID_BG077_CLEAR, G::FLAG_ID_BG009_OPEN_LEFT_UP2, G::FLAG_ID_BG083_CLEAR,
                   G::FLAG_ID_BG031_OPEN_LEFT2});
        Enter(c.view);
        // An open neighbour makes a wrong reaction visible, since a tap on a working drawer closes
        // the other one, as in view 31.
        Tap(c.view, 0);  // the drawer with a post lock, open
        ASSERT_TRUE(IsOpenShown(c.view, 0));
        Quiet();
        Tap(c.view, c.drawer);
        EXPECT_TRUE(Heard().empty());
        EXPECT_EQ(Current(), c.view);
        EXPECT_TRUE(IsOpenShown(c.view, 0)) << "not closed by a tap on a drawer without data";
        EXPECT_FALSE(Part(c.view, "Q" + std::to_string(c.drawer))->IsActiveSelf());
    }
}

TEST_F(DrawerCabinets, PostTheCardLiesInTheDrawer) {
    OnlyFlags({G::FLAG_ID_CLEAR, G::FLAG_ID_BG077_CLEAR, G::FLAG_ID_BG009_OPEN_LEFT_UP2});
    Enter(9);
    EXPECT_FALSE(Part(9, "Item0")->IsActiveSelf());
    EXPECT_TRUE(Part(9, "Card0")->IsActiveSelf());
    EXPECT_TRUE(Part(9, "PostPlates")->IsActiveSelf()) << "the new locks' plates";
    // Cards are counted apart from the item strip, so the taking shows as one more card while the
    // strip stays empty, even though the detail window opens on the card as it does for an item.
    const int cards = game->GetCardNum();
    // The first tap opens the drawer and the second takes the card.
    Tap(9, 0);
    Tap(9, 0);
    EXPECT_TRUE(G::IsFlag(G::FLAG_ID_BG009_ITEM_LEFT_UP2));
    EXPECT_EQ(game->GetCardNum(), cards + 1);
    EXPECT_TRUE(game->GetItemList()->HeldItems().empty());
    EXPECT_EQ(game->GetDetailWindowItemId(), ITEM::ITEM_ID_CARD);
}

TEST_F(DrawerCabinets, OpeningOneDrawerOfView31ClosesTheOther) {
    // Both locks are solved and both drawers have had their own opening, so each tap below acts on
    // a drawer and does not lead to a lock.
    OnlyFlags({G::FLAG_ID_BG073_CLEAR, G::FLAG_ID_BG074_CLEAR, G::FLAG_ID_BG031_OPEN_LEFT,
               G::FLAG_ID_BG031_OPEN_RIGHT});
    Enter(31);
    Tap(31, 1);
    ASSERT_TRUE(IsOpenShown(31, 1));
    Tap(31, 0);
    EXPECT_TRUE(IsOpenShown(31, 0));
    EXPECT_FALSE(IsOpenShown(31, 1));
    // Tried in the other direction too: drawer 1 was closed by its neighbour, not by a tap of its
    // own, and must open again at one tap.
    Tap(31, 1);
    EXPECT_FALSE(IsOpenShown(31, 0));
    EXPECT_TRUE(IsOpenShown(31, 1));
}

}  // namespace

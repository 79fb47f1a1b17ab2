// The item detail window: its opening and closing steps, the content switch, its own
// close controls, and the two combinations (brush with stick, cart with wheels).
#include "AidsRig.h"

namespace aids_test {
namespace {

using tundra::DetailWindow;
using tundra::GLOBAL_SE_CANCEL_NO;
using tundra::GLOBAL_SE_OK_NO;
using Sounds = std::vector<int>;
using Items = std::vector<int>;

using DetailWindowTest = AidsTest;

// Follows the status step by step: the start sets DETAIL_STATUS_START_ANIM and the WindowIn bool
// at once, one frame later the status is 2, and it stays there until the slide is over and IsDraw
// turns true. A second start on the open window takes another path: the item, the text and the
// view change in the same call, with no frame in between.
TEST_F(DetailWindowTest, OpensAfterTheSlideAndSwitchesContentWithoutSlidingAgain) {
    auto* anim = Find("Window")->GetComponent<platform::AnimationStateMachine>();
    EXPECT_FALSE(Shown(View(4)));
    ASSERT_TRUE(m_scene->StartDetailWindow(ITEM(4)));
    EXPECT_EQ(m_window->Status(), DetailWindow::DETAIL_STATUS_START_ANIM);
    EXPECT_TRUE(anim->GetBool("WindowIn"));
    Frames(1);
    EXPECT_EQ(m_window->Status(), 2);
    Frames(2);
    EXPECT_EQ(m_window->Status(), 2) << "open before the slide has played";
    ASSERT_TRUE(FramesUntil([&] { return m_window->IsDraw(); }, 120));
    EXPECT_TRUE(Shown(View(4)));

    Frames(2);
    // The state reached after the slide is the reference: if the second start replayed the slide,
    // the name read two frames later would differ.
    const std::string settled = anim->CurrentStateName(0);
    ASSERT_TRUE(m_scene->StartDetailWindow(ITEM(6)));
    EXPECT_TRUE(m_window->IsDraw());
    EXPECT_EQ(m_window->GetItemId(), 6);
    EXPECT_EQ(Info(), Text("ST_INFO_006"));
    EXPECT_TRUE(Shown(View(6)));
    EXPECT_FALSE(Shown(View(4)));
    Frames(2);
    EXPECT_EQ(anim->CurrentStateName(0), settled);
    EXPECT_TRUE(m_window->IsDraw());
}

// Item 13 has no child of its own under Items, so the id is taken over while every view there must
// stay inactive, including one left from an earlier item.
TEST_F(DetailWindowTest, AnItemWithoutAViewOpensAnEmptyWindow) {
    OpenOn(13);
    EXPECT_EQ(m_window->GetItemId(), 13);
    for (const auto& view : Find("Window/Panel/Items")->Children()) EXPECT_FALSE(view->IsActiveSelf()) << view->Name();
}

// Tries both ways to close, the window's own button and the scene's call, while the status is
// still 2. Neither may play a sound, clear the item or change the status, and the opening must
// still run to its end afterwards.
TEST_F(DetailWindowTest, ACloseDuringTheOpeningIsIgnored) {
    ASSERT_TRUE(m_scene->StartDetailWindow(ITEM(4)));
    Frames(2);
    ASSERT_EQ(m_window->Status(), 2);
    Hush();
    m_window->OnCloseButton();
    EXPECT_EQ(Info(), Text("ST_INFO_004")) << "the name stays while the window stays";
    m_scene->CloseDetailWindow(true);
    EXPECT_EQ(Playing(), Sounds{});
    EXPECT_EQ(m_window->Status(), 2);
    EXPECT_EQ(m_window->GetItemId(), 4);
    ASSERT_TRUE(FramesUntil([&] { return m_window->IsDraw(); }, 120));
}

// The item id and the info text are cleared as soon as the close begins, not when the slide ends.
// Until then the status goes from DETAIL_STATUS_END_ANIM to 11, and a start returns false and
// leaves the text empty.
TEST_F(DetailWindowTest, ClosingSlidesOutAndRefusesNewItemsMeanwhile) {
    OpenOn(4);
    m_scene->CloseDetailWindow(false);
    EXPECT_EQ(m_window->Status(), DetailWindow::DETAIL_STATUS_END_ANIM);
    EXPECT_FALSE(Find("Window")->GetComponent<platform::AnimationStateMachine>()->GetBool("WindowIn"));
    EXPECT_EQ(m_window->GetItemId(), -1);
    Frames(1);
    EXPECT_EQ(m_window->Status(), 11);
    EXPECT_FALSE(m_scene->StartDetailWindow(ITEM(6)));
    EXPECT_EQ(Info(), "");
    WaitClosed();
    EXPECT_EQ(m_window->GetItemId(), -1);
    EXPECT_TRUE(m_scene->StartDetailWindow(ITEM(6)));
}

// A card never enters the strip, so the window must close by itself: from its close
// button or from a tap beside its panel, never from a tap on the panel.
TEST_F(DetailWindowTest, ItsOwnControlsCloseACardView) {
    const struct {
        const char* what;
        const char* button;     // the object tapped, or
        platform::Vec2 where;  // a place in the window
    } taps[] = {{"the close button", "Window/Panel/DetailClose", {}}, {"beside the panel", nullptr, {-200, 380}}};
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.what);
        // With an empty strip there is no icon to tap, so the close can only come from the
        // window's own controls.
        ASSERT_TRUE(m_list->HeldItems().empty());
        OpenOn(GameMainScene::ITEM_ID_CARD);
        ASSERT_EQ(Info(), Text("ST_INFO_017"));
        Hush();
        Tap(platform::Vec2{-200, 280});  // the panel, outside the card's view
        EXPECT_TRUE(m_window->IsDraw());
        Tap(View(17));  // the card's view has nothing to do on a tap
        EXPECT_TRUE(m_window->IsDraw());
        EXPECT_EQ(Playing(), Sounds{});

        Tap(tap.button ? Find(tap.button)->WorldPosition() : tap.where);
        EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_CANCEL_NO}));
        EXPECT_TRUE(m_window->IsCloseAnim());
        EXPECT_EQ(Info(), "");
        // The slide has to finish before the next pass, because a start during the closing is
        // refused.
        WaitClosed();
        EXPECT_FALSE(m_scene->IsDetailWindowOpen());
    }
}

// One row of the join table: the strip selection made before the window opens, the view then
// tapped, and whether items 4 and 5 become item 6.
struct JoinCase {
    const char* name;
    int view;      // the view tapped
    Items select;  // the slot taps before, by item
    bool joins;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JoinCase; failures then show the case name instead of raw bytes.
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class JoinTest : public AidsTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, TheBrushAndTheStickJoinOnlyWithTheOtherSelected) {
    Hold({4, 5, 1});
    for (int id : GetParam().select) TapIcon(id);
    OpenOn(GetParam().view);
    Hush();
    Tap(View(GetParam().view));
    // The same sound plays whether or not the items join, so only the flag, the strip and the text
    // tell the outcomes apart.
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_OK_NO}));
    EXPECT_EQ(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_BRUSH), GetParam().joins);
    EXPECT_TRUE(m_window->IsDraw());
    if (GetParam().joins) {
        // Items 4 and 5 are both used up and 6 goes to the end: {4, 5, 1} becomes {1, 6}. The open
        // window switches to the new item without closing.
        EXPECT_EQ(Held(), (Items{1, 6}));
        EXPECT_EQ(m_window->GetItemId(), 6);
        EXPECT_TRUE(Shown(View(6)));
        EXPECT_EQ(Info(), Text("ST_INFO_006"));
    } else {
        EXPECT_EQ(Held(), (Items{4, 5, 1}));
        EXPECT_EQ(m_window->GetItemId(), GetParam().view);
        EXPECT_EQ(Info(), Text("ST_INFO_112"));
    }
}

// Besides the two joining pairs, the rows cover no selection, the viewed item itself selected (4
// on view 4) and an unrelated item (1 on view 5).
INSTANTIATE_TEST_SUITE_P(Views, JoinTest,
                         ::testing::Values(JoinCase{"BrushViewStickSelected", 4, {5}, true},
                                           JoinCase{"StickViewBrushSelected", 5, {4}, true},
                                           JoinCase{"BrushViewNothingSelected", 4, {}, false},
                                           JoinCase{"StickViewNothingSelected", 5, {}, false},
                                           JoinCase{"BrushViewBrushSelected", 4, {4}, false},
                                           JoinCase{"StickViewKeySelected", 5, {1}, false}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

class CartTest : public AidsTest {
protected:
    const std::string kWheel1 = View(10) + "/Wheel1";
    const std::string kWheel2 = View(10) + "/Wheel2";
    // Reads the wheel on the strip icon, which is separate from the one in the window's view. The
    // cart must be in the strip when this is called; any number other than 1 means the second
    // wheel.
    bool IconWheel(int no) const {
        auto* icon = m_list->GetItemListObject(GameMainScene::ITEM_ID_DAISHA);
        return icon->Object()->FindChild(no == 1 ? "Wheel1" : "Wheel2")->IsActiveSelf();
    }
    void TapCart() { Tap(View(10)); }
};

// The flags and pictures count fitted wheels and do not record which item was used: item 12 goes
// on first, yet sets FLAG_ID_SET_DAISHA1 and shows Wheel1. The strip shrinks from {10, 11, 12} to
// {10, 11} and then {10}.
TEST_F(CartTest, TakesTwoWheelsTheFirstAlwaysInTheFirstPlace) {
    Hold({10, 11, 12});
    OpenOn(10);
    EXPECT_FALSE(Shown(kWheel1) || Shown(kWheel2) || IconWheel(1) || IconWheel(2));

    Hush();
    TapCart();  // nothing selected
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_OK_NO}));
    EXPECT_EQ(Info(), Text("ST_INFO_113"));
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1));

    TapIcon(12);  // the second wheel goes on first
    TapCart();
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1));
    EXPECT_TRUE(Shown(kWheel1));
    EXPECT_FALSE(Shown(kWheel2));
    EXPECT_TRUE(IconWheel(1));
    EXPECT_FALSE(IconWheel(2));
    EXPECT_EQ(Held(), (Items{10, 11}));

    TapIcon(11);
    TapCart();
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA2));
    EXPECT_TRUE(Shown(kWheel2));
    EXPECT_TRUE(IconWheel(2));
    EXPECT_EQ(Held(), (Items{10}));

    // Both fitted: a tap does nothing, not even a sound.
    TapIcon(10);
    // Comes after the icon tap, so that only a sound from the cart tap would count.
    Hush();
    TapCart();
    EXPECT_EQ(Playing(), Sounds{});
    EXPECT_EQ(Held(), (Items{10}));
    EXPECT_EQ(m_scene->GetSelectItem(), ITEM(10));
}

TEST_F(CartTest, AFittedWheelStaysOnTheCartAfterARestart) {
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG012_ITEM_RIGHT);
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG012_ITEM_LEFT);
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG012_ITEM_CENTER);
    // The strip is filled from the three flags, the same source that must rebuild it after the
    // restart.
    m_list->RestoreFromFlags();
    TapIcon(11);
    OpenOn(10);
    TapCart();
    ASSERT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SET_DAISHA1));

    Restart();
    // Item 11 was used up and must not return although its pickup flag was set, while the unused
    // 12 is still held.
    EXPECT_EQ(Held(), (Items{10, 12}));
    EXPECT_TRUE(IconWheel(1));
    EXPECT_FALSE(IconWheel(2));
    // The icon was checked with the window closed; the view needs its own check, since it must
    // also take its wheels from the saved state.
    OpenOn(10);
    EXPECT_TRUE(Shown(kWheel1));
    EXPECT_FALSE(Shown(kWheel2));
}

}  // namespace
}  // namespace aids_test

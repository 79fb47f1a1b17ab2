// The map game of the second playthrough: items put on the pages of view 87, the run of
// view 86 over them, and the sounds of the first playthrough's left machine (view 84).
#include <array>
#include <ostream>
#include <string>

#include "LockRig.h"
#include "game/views/BG084.h"
#include "game/views/BG086.h"
#include "game/views/BG087.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/ui/Image.h"

namespace lock_test {
namespace {

using tundra::BG086;
using tundra::BG087;

// Doubles as "no picture shown": a page value v shows picture v - 1, so an empty page (value 0)
// gives -1 and the checks need no special case.
constexpr int kNone = -1;

// The run wins when the pen lies on the first page; it ends after a quarter second.
constexpr const char* kRunClip = R"({
  "parameters": [{"name": "Start", "type": "trigger"},
                 {"name": "SetItem1", "type": "int"}, {"name": "SetItem2", "type": "int"},
                 {"name": "SetItem3", "type": "int"}, {"name": "SetItem4", "type": "int"}],
  "clips": {"Won": {"length": 0.25, "events": [{"time": 0.25, "handler": "OnAnim", "arg": 0}]},
            "Lost": {"length": 0.25, "events": [{"time": 0.25, "handler": "OnAnim", "arg": 1}]}},
  "layers": [{"name": "Base", "default": "Idle",
              "states": [{"name": "Idle"}, {"name": "Won", "clip": "Won"}, {"name": "Lost", "clip": "Lost"}],
              "transitions": [
                {"from": "Idle", "to": "Won", "conditions": [{"param": "Start"}, {"param": "SetItem1", "value": 1}]},
                {"from": "Idle", "to": "Lost",
                 "conditions": [{"param": "Start"}, {"param": "SetItem1", "op": "notEqual", "value": 1}]}]}]
})";

// The page values live in view 86 (m_map), while view 87 (m_pages) draws them and takes the taps.
// The tests set values on the one and tap the other.
class MapGameTest : public LockRig {
protected:
    void SetUp() override {
        LockRig::SetUp();
        LoadRig();
        m_map = dynamic_cast<BG086*>(m_scene->Quiz()->GetBG(86));
        m_pages = dynamic_cast<BG087*>(m_scene->Quiz()->GetBG(87));
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(m_map, nullptr);
        ASSERT_NE(m_pages, nullptr);
    }
    // The item picture shown on view 87's page; -1 for none, -2 for more than one.
    int ShownItem() const {
        // Once two pictures are found the result stays -2: with pictures 0 and 2 shown it goes -1,
        // 0, -2, and a third would leave it there.
        int shown = kNone;
        for (int k = 0; k < kMapPages; ++k)
            if (Shown("Quiz/BG087/Item" + std::to_string(k))) shown = shown == kNone ? k : -2;
        return shown;
    }
    bool IsHeld(int item) const {
        // Held() is called once so that both iterators come from the same container.
        const auto held = Held();
        return std::find(held.begin(), held.end(), item) != held.end();
    }

    BG086* m_map = nullptr;
    BG087* m_pages = nullptr;
};

struct PageTapCase {
    const char* name;
    int placed;     // the page's value before the tap
    int selected;   // the item selected in the strip, or none
    int value;      // the page's value after the tap
    int held;       // an item that must be in the strip afterwards, or none
    int gone;       // an item that must have left the strip, or none
    int sound;
    bool explains;  // the map's message is shown
};
// gtest finds this overload by argument-dependent lookup and prints the row's name in a failure
// instead of the struct's bytes.
void PrintTo(const PageTapCase& c, std::ostream* os) { *os << c.name; }

class PageTap : public MapGameTest, public ::testing::WithParamInterface<PageTapCase> {};

TEST_P(PageTap, SwapsTakesBackOrExplains) {
    const PageTapCase& c = GetParam();
    // The value is set before the view is shown, so the picture check ahead of the tap proves the
    // starting state was drawn.
    m_map->AnimNoSet(0, c.placed);
    if (c.selected != kNone) Select(c.selected);
    Show(87);
    EXPECT_EQ(ShownItem(), c.placed - 1);
    // Silences what Select and Show may have started. Playing() is compared as a whole list, so
    // one extra sound fails the row.
    Hush();
    m_pages->OnClick(0);

    EXPECT_EQ(m_map->GetAnimNo(0), c.value);
    EXPECT_EQ(ShownItem(), c.value - 1);
    if (c.held != kNone) {
        EXPECT_TRUE(IsHeld(c.held));
    }
    if (c.gone != kNone) {
        EXPECT_FALSE(IsHeld(c.gone));
    }
    EXPECT_EQ(Playing(), Sounds{c.sound});
    if (!c.explains) {
        EXPECT_EQ(m_scene->InfoText()->GetText(), "");
        return;
    }
    EXPECT_EQ(m_scene->InfoText()->GetText(), kMapMessage);
    // A message with a time limit shorter than these 200 frames would be gone by the second check.
    Frames(200);
    EXPECT_EQ(m_scene->InfoText()->GetText(), kMapMessage) << "shown without a time limit";
}

using tundra::GLOBAL_SE_CANCEL_NO;
using tundra::GLOBAL_SE_OK_NO;
constexpr int PEN = ITEM::ITEM_ID_PEN, BOU = ITEM::ITEM_ID_BOU, KEY1 = ITEM::ITEM_ID_KEY1;

// PenSwappedForTheStick, traced: the page starts at 3 (picture 2) with PEN selected. The tap
// leaves value 1 (picture 0), BOU is back in the strip and PEN has left it.
INSTANTIATE_TEST_SUITE_P(
    Table, PageTap,
    ::testing::Values(PageTapCase{"StickOnAnEmptyPage", 0, BOU, 3, kNone, BOU, GLOBAL_SE_OK_NO, false},
                      PageTapCase{"NothingSelectedTakesTheStickBack", 3, kNone, 0, BOU, kNone, GLOBAL_SE_CANCEL_NO,
                                  false},
                      PageTapCase{"PenSwappedForTheStick", 3, PEN, 1, BOU, PEN, GLOBAL_SE_OK_NO, false},
                      PageTapCase{"AnEmptyPageExplainsItself", 0, kNone, 0, kNone, kNone, GLOBAL_SE_OK_NO, true},
                      PageTapCase{"AKeyDoesNotGoOnTheMap", 0, KEY1, 0, KEY1, kNone, GLOBAL_SE_OK_NO, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 1 holds the cart, so the item picture follows the page shown.
struct TurnCase {
    const char* name;
    // Spots tapped in order; the list must not be empty, because the last tap is taken with
    // back().
    std::vector<int> spots;
    int page;
    bool prev;
    bool next;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class PageTurn : public MapGameTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PageTurn, StaysWithinTheMapAndShowsThePagesItem) {
    const TurnCase& c = GetParam();
    m_map->AnimNoSet(1, 4);
    Show(87);
    // Makes all taps but the last, whose sound is checked alone. For {2, 1} the loop taps 2, then
    // Hush clears its sound and 1 is tapped. Adding to i avoids the unsigned wrap of size() - 1.
    for (size_t i = 0; i + 1 < c.spots.size(); ++i) m_pages->OnClick(c.spots[i]);
    Hush();
    m_pages->OnClick(c.spots.back());
    // The cursor sound is expected even when the page cannot turn: in PastTheLastPage the fourth
    // tap stays on page 3 and still sounds.
    EXPECT_EQ(Playing(), Sounds{tundra::GLOBAL_SE_CURSOR_NO});
    EXPECT_EQ(m_pages->PageNo(), c.page);
    for (int p = 0; p < kMapPages; ++p) EXPECT_EQ(Shown("Quiz/BG087/Page" + std::to_string(p)), p == c.page) << p;
    EXPECT_EQ(ShownItem(), c.page == 1 ? 3 : kNone);
    EXPECT_EQ(Shown("Quiz/BG087/Prev"), c.prev);
    EXPECT_EQ(Shown("Quiz/BG087/Next"), c.next);

    Show(87);
    EXPECT_EQ(m_pages->PageNo(), 0) << "a new visit starts on the first page";
    EXPECT_FALSE(Shown("Quiz/BG087/Prev"));
}

INSTANTIATE_TEST_SUITE_P(Table, PageTurn,
                         ::testing::Values(TurnCase{"BackOnTheFirstPage", {1}, 0, false, true},
                                           TurnCase{"Forward", {2}, 1, true, true},
                                           TurnCase{"ForwardThenBack", {2, 1}, 0, false, true},
                                           TurnCase{"PastTheLastPage", {2, 2, 2, 2}, 3, true, false},
                                           TurnCase{"AnyOtherSpotTurnsForward", {5}, 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RunCase {
    const char* name;
    // Element p is the value of page p, which the run receives as the parameter SetItem(p + 1).
    std::array<int, 4> pages;
    bool won;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class MapRun : public MapGameTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(MapRun, RunsThePagesAndOnAWinLeadsToTheCard) {
    const RunCase& c = GetParam();
    // The state machine must be in place before Show(86), since the checks right after it read the
    // parameters the view has set there.
    auto* anim = m_map->Object()->AddComponent<platform::AnimationStateMachine>();
    anim->LoadFromText(kRunClip, "map_run");
    for (int p = 0; p < kMapPages; ++p) m_map->AnimNoSet(p, c.pages[size_t(p)]);
    // Puts the pen in the strip so that the last check can tell a win, which takes it away, from a
    // loss, which leaves it.
    m_scene->SetItemList(ITEM::ITEM_ID_PEN);
    Hush();
    Show(86);

    for (int p = 0; p < kMapPages; ++p) {
        EXPECT_EQ(anim->GetInteger("SetItem" + std::to_string(p + 1)), c.pages[size_t(p)]);
        EXPECT_EQ(Shown("Quiz/BG086/Map" + std::to_string(p)), p == 0);
        EXPECT_FALSE(Shown("Quiz/BG086/Item" + std::to_string(p)));
    }
    EXPECT_EQ(Find("Quiz/BG086/Go")->GetComponent<platform::Image>()->GetColor().a, 0.f);
    EXPECT_TRUE(Shown("Quiz/BG086/Bo"));

    // The first sound after Hush marks the end of the run. ASSERT stops here on a timeout, as the
    // outcome checks below would mean nothing.
    ASSERT_TRUE(FramesUntil([&] { return !Playing().empty(); }, 60)) << "the run never ended";
    const int sound = c.won ? tundra::GLOBAL_SE_GAMECLEAR_NO : tundra::GLOBAL_SE_GAMEOVER_NO;
    EXPECT_EQ(Playing(), Sounds{sound});
    EXPECT_EQ(GlobalData::IsFlag(GlobalData::FLAG_ID_BG086_CLEAR), c.won);
    EXPECT_EQ(ShownView(), c.won ? 28 : 86);
    EXPECT_EQ(Blocked(), c.won) << "view 28 lifts the blocker when the card is out";
    EXPECT_EQ(IsHeld(ITEM::ITEM_ID_PEN), !c.won);
}

// kRunClip looks at SetItem1 alone: 1 on the first page plays Won, the 2 in the second row plays
// Lost. That row's 0 also sends an empty page through the run.
INSTANTIATE_TEST_SUITE_P(Table, MapRun,
                         ::testing::Values(RunCase{"Won", {1, 2, 3, 4}, true}, RunCase{"Lost", {2, 1, 0, 4}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapGameTest, View84SoundsTheShotAndTheHit) {
    auto* machine = dynamic_cast<tundra::BG084*>(m_scene->Quiz()->GetBG(84));
    ASSERT_NE(machine, nullptr);
    // OnAnim is called directly, without a clip. Event 2 must stay silent, which the empty list
    // checks.
    const struct {
        int event;
        Sounds sounds;
    } cases[] = {{0, {tundra::GLOBAL_SE_SHOOT_NO}}, {1, {tundra::GLOBAL_SE_ENEMY_NO}}, {2, {}}};
    for (const auto& c : cases) {
        Hush();
        machine->OnAnim(c.event);
        EXPECT_EQ(Playing(), c.sounds) << "event " << c.event;
    }
}

}  // namespace
}  // namespace lock_test

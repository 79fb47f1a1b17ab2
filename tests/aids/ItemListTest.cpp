// The inventory strip: pages, arrows, selection, taps on its slots, and the rebuild of
// the strip from the flags after a restart.
#include "AidsRig.h"

namespace aids_test {
namespace {

using tundra::GLOBAL_SE_CANCEL_NO;
using tundra::GLOBAL_SE_CURSOR_NO;
using tundra::GLOBAL_SE_OK_NO;
using Sounds = std::vector<int>;
using Items = std::vector<int>;

using ItemListTest = AidsTest;

// Five items over four slots leave item 5 alone on page 1. Removing it empties that page, so the
// strip must go back to page 0 and show 1 to 4 instead of a row of empty slots.
TEST_F(ItemListTest, AFullLastPageFallsBackToPageZeroWhenEmptied) {
    ASSERT_EQ(m_list->SlotsPerPage(), 4);
    Hold({1, 2, 3, 4, 5});
    EXPECT_EQ(ShownIcons(), (Items{1, 2, 3, 4}));
    m_list->ListPageChange(1);
    EXPECT_EQ(m_list->Page(), 1);
    EXPECT_EQ(ShownIcons(), (Items{5}));
    m_scene->UnsetItemList(ITEM(5));
    EXPECT_EQ(m_list->Page(), 0);
    EXPECT_EQ(ShownIcons(), (Items{1, 2, 3, 4}));
    // A page that does not exist, or a negative one, shows page 0.
    m_list->ListPageChange(7);
    EXPECT_EQ(m_list->Page(), 0);
    m_list->ListPageChange(-1);
    EXPECT_EQ(m_list->Page(), 0);
    EXPECT_EQ(ShownIcons(), (Items{1, 2, 3, 4}));
}

TEST_F(ItemListTest, ArrowsWrapRoundInBothDirections) {
    // Eight items fill exactly two pages, 0 and 1, so a second tap in the same direction already
    // has to wrap: right goes 0, 1, 0 and left goes 0, 1, 0.
    Hold({1, 2, 3, 4, 5, 6, 7, 8});
    // Silences whatever is still playing, so that the next check hears just the sound of the tap.
    Hush();
    Tap("Strip/Right");
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_CURSOR_NO}));
    EXPECT_EQ(m_list->Page(), 1);
    EXPECT_EQ(ShownIcons(), (Items{5, 6, 7, 8}));
    Tap("Strip/Right");
    EXPECT_EQ(m_list->Page(), 0);
    Tap("Strip/Left");
    EXPECT_EQ(m_list->Page(), 1);
    Tap("Strip/Left");
    EXPECT_EQ(m_list->Page(), 0);
    EXPECT_EQ(ShownIcons(), (Items{1, 2, 3, 4}));
}

// The edge is between four and five items: four still fit on one page and leave the arrows off,
// the fifth turns them on. Both directions are walked, because adding and removing must each
// update the arrows.
TEST_F(ItemListTest, ArrowsAreEnabledExactlyWhileItemsOverflowAPage) {
    EXPECT_TRUE(ArrowsEnabled(false));
    for (int id = 1; id <= 6; ++id) {
        m_scene->SetItemList(ITEM(id));
        EXPECT_TRUE(ArrowsEnabled(id > 4)) << id << " held";
    }
    for (int id = 6; id >= 1; --id) {
        m_scene->UnsetItemList(ITEM(id));
        // Ids are removed from the highest down, so after item id has gone, id - 1 items remain.
        // Removing 5 leaves four and must switch the arrows off.
        EXPECT_TRUE(ArrowsEnabled(id - 1 > 4)) << id - 1 << " held";
    }
    // The loop above ended with an empty strip and arrows off, so five items are held again to
    // give Reset something to undo.
    Hold({1, 2, 3, 4, 5});
    m_list->Reset();
    EXPECT_TRUE(ArrowsEnabled(false));
    EXPECT_TRUE(Held().empty());
    EXPECT_TRUE(ShownIcons().empty());
}

TEST_F(ItemListTest, AddingAHeldItemChangesNothing) {
    Hold({1, 2, 3, 4, 5, 6});
    Tap("Strip/Right");
    TapIcon(6);
    ASSERT_EQ(m_list->GetSelectId(), 6);
    // Item 2 lies on page 0 while page 1 is shown with a selection. A rebuild or a jump to the
    // item's page would therefore show up in the checks that follow.
    m_scene->SetItemList(ITEM(2));
    EXPECT_EQ(Held(), (Items{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_list->Page(), 1);
    EXPECT_EQ(m_list->GetSelectId(), 6);
    // The frame hangs under the selected slot, so its parent tells which slot is marked. Item 6
    // has index 5 in the list, and 5 - 4 gives slot 1 of page 1.
    EXPECT_EQ(SelectFrame()->Parent()->Name(), "Slot1");
    EXPECT_TRUE(SelectFrame()->IsActiveSelf());
    // No item is no entry.
    m_scene->SetItemList(ITEM(0));
    m_scene->SetItemList(ITEM(-1));
    EXPECT_EQ(Held(), (Items{1, 2, 3, 4, 5, 6}));
}

// The selection goes even when the strip looks the same afterwards, as with page 0 shown again or
// item 9, which is not held. Adding an item already held is different: it leaves the selection
// alone.
TEST_F(ItemListTest, EveryChangeOfTheStripClearsTheSelection) {
    struct Case {
        const char* what;
        void (*change)(GameMainScene&, tundra::ItemList&);
    };
    // The cases share one strip, so their order counts. Item 7 is appended behind 1 and 2 and
    // leaves item 2 in slot 1, but deleting item 1 moves item 2 to slot 0, and a later click on
    // slot 1 would select 7.
    const Case cases[] = {
        {"a page change", [](GameMainScene&, tundra::ItemList& l) { l.ListPageChange(0); }},
        {"a delete of an item not held", [](GameMainScene& s, tundra::ItemList&) { s.UnsetItemList(ITEM(9)); }},
        {"a new item", [](GameMainScene& s, tundra::ItemList&) { s.SetItemList(ITEM(7)); }},
        {"a delete", [](GameMainScene& s, tundra::ItemList&) { s.UnsetItemList(ITEM(1)); }},  // last: slot 1 changes
    };
    Hold({1, 2});
    for (const Case& c : cases) {
        // The previous case cleared the selection, so this click selects item 2 afresh. On an item
        // still selected it would count as the second click, which opens the detail view.
        m_list->OnListClick(1);
        ASSERT_EQ(m_list->GetSelectId(), 2) << c.what;
        c.change(*m_scene, *m_list);
        // The list and the scene each report the selection and use different values for none, so
        // both are checked along with the frame.
        EXPECT_EQ(m_list->GetSelectId(), -1) << c.what;
        EXPECT_EQ(m_scene->GetSelectItem(), GameMainScene::ITEM_ID_NON) << c.what;
        EXPECT_FALSE(SelectFrame()->IsActiveSelf()) << c.what;
    }
}

TEST_F(ItemListTest, AnEmptySlotIsSilentAndKeepsTheSelection) {
    // Two items fill slots 0 and 1. Slots 2 and 3 exist but are empty, while 4 and -1 lie outside
    // the strip; all four must be ignored alike.
    Hold({1, 2});
    m_list->OnListClick(0);
    Hush();
    Tap("Strip/Slots/Slot3");
    m_list->OnListClick(2);
    m_list->OnListClick(4);  // a slot the strip does not have
    m_list->OnListClick(-1);
    EXPECT_EQ(Playing(), Sounds{});
    EXPECT_EQ(m_list->GetSelectId(), 1);
    EXPECT_TRUE(Shown("Strip/Slots/Slot0/Select"));
    EXPECT_FALSE(m_window->IsOpen());
}

// Taps land on the icons, which lie inside the slot buttons.
TEST_F(ItemListTest, SelectThenOpenThenCloseTheDetailView) {
    Hold({1, 4});
    Hush();
    TapIcon(4);
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_OK_NO}));
    EXPECT_EQ(m_scene->GetSelectItem(), ITEM(4));
    EXPECT_TRUE(Shown("Strip/Slots/Slot1/Select"));
    EXPECT_FALSE(m_window->IsOpen());

    Hush();
    // The first tap only selected the item. A tap on the item already selected opens its detail
    // view.
    TapIcon(4);
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_OK_NO}));
    EXPECT_TRUE(m_window->IsOpen());
    EXPECT_EQ(m_scene->GetDetailWindowItemId(), 4);
    EXPECT_EQ(Info(), Text("ST_INFO_004"));
    ASSERT_TRUE(FramesUntil([&] { return m_window->IsDraw(); }, 120));

    // Selecting another item leaves the view open.
    TapIcon(1);
    EXPECT_EQ(m_scene->GetSelectItem(), ITEM(1));
    EXPECT_TRUE(m_window->IsDraw());
    EXPECT_EQ(m_window->GetItemId(), 4);
    // Item 1 is selected now, so this tap just selects 4 again. The view closes on the next one,
    // when the tapped item is both selected and on view.
    TapIcon(4);

    Hush();
    TapIcon(4);
    EXPECT_EQ(Playing(), (Sounds{GLOBAL_SE_CANCEL_NO}));
    EXPECT_TRUE(m_window->IsCloseAnim());
    // The shown id and the info text are cleared as soon as closing starts, before the slide has
    // finished.
    EXPECT_EQ(m_scene->GetDetailWindowItemId(), -1);
    EXPECT_EQ(Info(), "");

    // While it slides out, the strip cannot bring it back.
    Hush();
    TapIcon(4);
    EXPECT_EQ(Playing(), Sounds{});
    EXPECT_TRUE(m_window->IsCloseAnim());
    WaitClosed();
    EXPECT_EQ(Info(), "");
    // Closing the view does not drop the selection, and neither does the ignored tap.
    EXPECT_EQ(m_scene->GetSelectItem(), ITEM(4));
}

// What the flags say is held, and in which order the strip shows it.
struct RestoreCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<FLAG> flags;
    // Covers the whole list in order, not just the page on show.
    Items held;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of RestoreCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreTest : public AidsTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, RebuildsTheStripFromTheFlags) {
    // Only the flags are set, without SetItemList, so everything the strip shows afterwards must
    // come from RestoreFromFlags.
    for (FLAG f : GetParam().flags) GlobalData::SetFlag(f);
    m_list->RestoreFromFlags();
    EXPECT_EQ(Held(), GetParam().held);
    // Limits the expected icons to one page: 15 held items give the first four, 7, 4, 5 and 1, and
    // an empty list gives an empty range.
    const size_t firstPage = std::min<size_t>(GetParam().held.size(), 4);
    EXPECT_EQ(ShownIcons(), Items(GetParam().held.begin(), GetParam().held.begin() + long(firstPage)));
}

// The order matches the ids expected in EveryPickUpNothingUsed: the first flag gives item 7, the
// second 4, the last 16. Item 6 is absent there because it comes from joining 4 and 5.
constexpr FLAG kEveryPickUp[] = {
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN, GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP,
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_UP, GlobalData::FLAG_ID_BG009_ITEM_RIGHT_CENTER,
    GlobalData::FLAG_ID_BG031_ITEM_LEFT, GlobalData::FLAG_ID_BG031_ITEM_RIGHT,
    GlobalData::FLAG_ID_BG009_ITEM_CENTER_CENTER, GlobalData::FLAG_ID_BG012_ITEM_RIGHT,
    GlobalData::FLAG_ID_BG033_ITEM, GlobalData::FLAG_ID_BG009_ITEM_LEFT_CENTER,
    GlobalData::FLAG_ID_BG012_ITEM_LEFT, GlobalData::FLAG_ID_BG012_ITEM_CENTER,
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN, GlobalData::FLAG_ID_BG016_ITEM_LEFT,
    GlobalData::FLAG_ID_BG016_ITEM_RIGHT};
// FLAG_ID_CLEAR does not just spend things, it also hands out the items of the extra room.
// FLAG_ID_BG086_CLEAR has to be in the list as well for the strip to end up empty.
constexpr FLAG kEveryUse[] = {
    GlobalData::FLAG_ID_BG010_SET_ITEM, GlobalData::FLAG_ID_SET_BRUSH, GlobalData::FLAG_ID_BG004_SET_ITEM,
    GlobalData::FLAG_ID_BG013_SET_ITEM, GlobalData::FLAG_ID_BG029_SET_ITEM, GlobalData::FLAG_ID_BG030_SET_ITEM,
    GlobalData::FLAG_ID_BG026_CLEAR, GlobalData::FLAG_ID_BG006_SET_ITEM, GlobalData::FLAG_ID_BG043_SET_ITEM,
    GlobalData::FLAG_ID_BG006_CLEAR, GlobalData::FLAG_ID_SET_DAISHA1, GlobalData::FLAG_ID_SET_DAISHA2,
    GlobalData::FLAG_ID_BG053_SET_ITEM, GlobalData::FLAG_ID_BG005_SET_ITEM, GlobalData::FLAG_ID_CLEAR,
    GlobalData::FLAG_ID_BG086_CLEAR};

std::vector<FLAG> Join(std::initializer_list<std::vector<FLAG>> parts) {
    std::vector<FLAG> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
const std::vector<FLAG> kPickUps(std::begin(kEveryPickUp), std::end(kEveryPickUp));
const std::vector<FLAG> kUses(std::begin(kEveryUse), std::end(kEveryUse));

// Expected lists are compared in exact order. With both coins held, one use takes 8 and leaves 9;
// with only 9 picked up, a use at either place takes that one. The extra room adds just what is
// missing: with 10 and 14 already held, 5 and 18 go behind them.
INSTANTIATE_TEST_SUITE_P(
    Flags, RestoreTest,
    ::testing::Values(
        RestoreCase{"NewGame", {}, {}},
        // In table order, not pick-up order (the flags are set in table order here, which
        // the list cannot see).
        RestoreCase{"EveryPickUpNothingUsed", kPickUps, {7, 4, 5, 1, 8, 9, 2, 10, 13, 3, 11, 12, 14, 15, 16}},
        RestoreCase{"EverythingUsedAndTheExtraRoomSolved", Join({kPickUps, kUses}), {}},
        RestoreCase{"PosterPlaced",
                    {GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN, GlobalData::FLAG_ID_BG010_SET_ITEM}, {}},
        RestoreCase{"BrushAndStickJoined",
                    {GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP, GlobalData::FLAG_ID_BG009_ITEM_RIGHT_UP,
                     GlobalData::FLAG_ID_SET_BRUSH},
                    {6}},
        RestoreCase{"BothCoinsOneUsed",
                    {GlobalData::FLAG_ID_BG031_ITEM_LEFT, GlobalData::FLAG_ID_BG031_ITEM_RIGHT,
                     GlobalData::FLAG_ID_BG029_SET_ITEM},
                    {9}},
        RestoreCase{"RightCoinOnlyUsed",
                    {GlobalData::FLAG_ID_BG031_ITEM_RIGHT, GlobalData::FLAG_ID_BG029_SET_ITEM}, {}},
        RestoreCase{"RightCoinOnlyUsedAtTheSecondPlace",
                    {GlobalData::FLAG_ID_BG031_ITEM_RIGHT, GlobalData::FLAG_ID_BG030_SET_ITEM}, {}},
        RestoreCase{"BothCoinsBothUsed",
                    {GlobalData::FLAG_ID_BG031_ITEM_LEFT, GlobalData::FLAG_ID_BG031_ITEM_RIGHT,
                     GlobalData::FLAG_ID_BG029_SET_ITEM, GlobalData::FLAG_ID_BG030_SET_ITEM},
                    {}},
        // The wheels come back as the cabinet of view 12 gave them.
        RestoreCase{"LeftWheel", {GlobalData::FLAG_ID_BG012_ITEM_LEFT}, {11}},
        RestoreCase{"CentreWheel", {GlobalData::FLAG_ID_BG012_ITEM_CENTER}, {12}},
        RestoreCase{"CentreWheelFitted", {GlobalData::FLAG_ID_BG012_ITEM_CENTER, GlobalData::FLAG_ID_SET_DAISHA1}, {}},
        RestoreCase{"BothWheelsOneFitted",
                    {GlobalData::FLAG_ID_BG012_ITEM_LEFT, GlobalData::FLAG_ID_BG012_ITEM_CENTER,
                     GlobalData::FLAG_ID_SET_DAISHA1},
                    {12}},
        RestoreCase{"ExtraRoom", {GlobalData::FLAG_ID_CLEAR}, {5, 10, 14, 18}},
        RestoreCase{"ExtraRoomSolved", {GlobalData::FLAG_ID_CLEAR, GlobalData::FLAG_ID_BG086_CLEAR}, {}},
        // Cart and pen still held from the main game keep their places; the lighter is spent.
        RestoreCase{"ExtraRoomWithItemsKeptFromBefore",
                    {GlobalData::FLAG_ID_CLEAR, GlobalData::FLAG_ID_BG012_ITEM_RIGHT,
                     GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN, GlobalData::FLAG_ID_BG016_ITEM_RIGHT},
                    {10, 14, 5, 18}}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

// Taken from the left drawer before a restart and from the centre drawer after it, both
// wheels must be held: the cart needs them both.
TEST_F(ItemListTest, AWheelTakenAfterARestartJoinsTheOneFromBefore) {
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG012_ITEM_LEFT);  // as the left drawer does
    // The strip and the flag are set separately. The strip's own list is lost in the restart, and
    // the flag is what brings the wheel back.
    m_scene->SetItemList(GameMainScene::ITEM_ID_TAIYA1);
    Restart();
    EXPECT_EQ(Held(), (Items{11}));
    GlobalData::SetFlag(GlobalData::FLAG_ID_BG012_ITEM_CENTER);  // as the centre drawer does
    m_scene->SetItemList(GameMainScene::ITEM_ID_TAIYA2);
    // The two wheels need different ids. Had the first come back as 12, adding the second would
    // count as an item already held and change nothing.
    EXPECT_EQ(Held(), (Items{11, 12}));
}

}  // namespace
}  // namespace aids_test

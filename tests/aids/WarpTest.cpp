// The warp menu of the shipped game scene: the groups its panel offers as the stories open
// the areas, the list's height and its return to the bottom end, the drag rule of its room
// buttons, and a warp as a room change of the game scene.
#include "WarpRig.h"

#include <array>

#include "aids/WarpButton.h"
#include "aids/WarpButtonEvent.h"
#include "platform/ui/ScrollView.h"

namespace warp_test {
namespace {

const std::string kPanel = "WarpBG";
const std::string kList = "WarpBG/Panel/List";
const std::string kRows = "WarpBG/Panel/List/Content/Rows";
const std::string kOpen = "Interface/WarpButton";
const std::string kClose = "WarpBG/Panel/Bottom/CloseButton";

class Warp : public HouseGame {
protected:
    platform::ScrollView* List() const { return Find(kList)->GetComponent<platform::ScrollView>(); }
    float ContentHeight() const { return Find(kList + "/Content")->Local().size.y; }
    std::array<bool, 4> Groups() const {
        std::array<bool, 4> shown{};
        for (int g = 0; g < 4; ++g) shown[g] = Shown(kRows + "/Group" + std::to_string(g));
        return shown;
    }
    void Open() {
        Tap(kOpen);
        Frames(2);
        ASSERT_TRUE(Shown(kPanel));
    }
    std::string Room(int group, int view) const {
        char name[16];
        std::snprintf(name, sizeof name, "Room%03d", view);
        return kRows + "/Group" + std::to_string(group) + "/" + name;
    }
};

TEST_F(Warp, TheGroupsAndTheListsHeightFollowTheStoriesSeenWhenThePanelOpens) {
    struct Case {
        std::vector<FLAG> stories;
        std::array<bool, 4> groups;
        float height;
    };
    const Case cases[] = {
        {{}, {true, false, false, false}, 340},
        {{GlobalData::FLAG_ID_SCRIPT_002}, {true, true, false, false}, 340},
        {{GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003}, {true, true, true, false}, 510},
        {{GlobalData::FLAG_ID_SCRIPT_003}, {true, false, true, false}, 510},
        {{GlobalData::FLAG_ID_SCRIPT_004}, {true, false, false, true}, 510},
        {{GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003, GlobalData::FLAG_ID_SCRIPT_004},
         {true, true, true, true},
         510},
        {{}, {true, false, false, false}, 340},  // groups shown before are hidden again
    };
    Enter(1);
    EXPECT_FALSE(Shown(kPanel)) << "the panel starts hidden";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.groups));
        GlobalData::ResetSaveData();  // flags are cleared only all together
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        for (FLAG f : c.stories) GlobalData::SetFlag(f);
        Hush();
        Open();
        EXPECT_EQ(Playing(), std::vector<int>{tundra::GLOBAL_SE_OK_NO});
        EXPECT_EQ(Groups(), c.groups);
        EXPECT_EQ(ContentHeight(), c.height);
        Hush();
        Tap(kClose);
        EXPECT_FALSE(Shown(kPanel));
        EXPECT_EQ(Playing(), std::vector<int>{tundra::GLOBAL_SE_CANCEL_NO});
        EXPECT_EQ(View(), 1) << "closing warps nowhere";
    }
}

TEST_F(Warp, EveryRoomButtonDragsTheListItSitsIn) {
    Enter(1);
    Open();
    int buttons = 0;
    for (int g = 0; g < 4; ++g)
        for (const auto& child : Find(kRows + "/Group" + std::to_string(g))->Children())
            if (auto* e = child->GetComponent<tundra::WarpButtonEvent>()) {
                ++buttons;
                EXPECT_EQ(e->GetScroll(), List()) << child->Path();
            }
    EXPECT_GT(buttons, 0);
}

TEST_F(Warp, TheListOpensAtItsBottomEndEveryTime) {
    Enter(1, {GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003, GlobalData::FLAG_ID_SCRIPT_004});
    Open();
    EXPECT_EQ(List()->VerticalNormalizedPosition(), 0);
    // Up to the top by the list's own area (left of the storeroom's buttons, below a caption).
    const platform::Vec2 gap = Find(kList)->WorldPosition() + platform::Vec2{20, -150};
    Drag(gap, {0, -300});
    Frames(60);
    ASSERT_EQ(List()->VerticalNormalizedPosition(), 1) << "the drag scrolled to the top";
    Tap(kClose);
    Open();
    EXPECT_EQ(List()->VerticalNormalizedPosition(), 0);
}

// Along the row (x) nothing scrolls; down the list (y) the list follows the finger.
TEST_F(Warp, ADragOfLessThanFortyUnitsStillWarpsAndALongerOneOnlyScrolls) {
    struct Case {
        platform::Vec2 by;
        bool warps;
    };
    const Case cases[] = {
        {{39, 0}, true},
        {{40, 0}, false},
        {{0, -39}, true},
        {{0, -40}, false},
        {{-28, -28}, true},   // 39.6 units
        {{-29, -29}, false},  // 41.0 units
    };
    Enter(1, {GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.by.x, c.by.y}));
        GlobalData::SetBgNo(1);
        m_game->Quiz()->ChangeBG(1);
        Open();
        Frames(1);
        Drag(Find(Room(2, 32))->WorldPosition(), c.by);
        Frames(2);
        EXPECT_EQ(View(), c.warps ? 32 : 1);
        EXPECT_EQ(Shown(kPanel), !c.warps);
        if (!c.warps) {
            EXPECT_FALSE(Find(Room(2, 32))->GetComponent<tundra::WarpButton>()->IsOn());
            EXPECT_EQ(List()->VerticalNormalizedPosition() > 0, c.by.y != 0) << "a drag down the list scrolls it";
            Tap(kClose);
        }
    }
}

TEST_F(Warp, AWarpIsARoomChangeOfTheGameScene) {
    Enter(1, {GlobalData::FLAG_ID_SCRIPT_002});
    Open();
    Hush();
    Tap(Room(1, 14));
    EXPECT_EQ(View(), 14);
    EXPECT_EQ(GlobalData::GetBgNo(), 14) << "the view the save resumes at";
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Playing(), std::vector<int>{tundra::GLOBAL_SE_OK_NO});
    EXPECT_TRUE(Shown("Interface/HintButton")) << "view 14 has a hint";
    EXPECT_EQ(m_game->PlayingStory(), 0) << "story 2 has been seen";

    // The corridor's group is not offered before its story, but a warp there plays it first.
    m_game->OnWarp(32);
    EXPECT_EQ(View(), 32);
    ASSERT_TRUE(FramesUntil([&] { return m_game->PlayingStory() == 3; }, 30));
}

}  // namespace
}  // namespace warp_test

// The room switcher in the fixture game scene: one view shown at a time, drawn
// before it shows, the arrows of the view shown, the story views entered by a
// room action but not by an arrow, and numbers that are no view.
#include <gtest/gtest.h>

#include <string>

#include "GameMainSceneRig.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

using namespace tundra;
using gamescene_test::GameSceneRig;
using G = GameMainScene;
using F = GlobalData;

namespace {

class QuizDataTest : public GameSceneRig {
protected:
    void SetUp() override {
        GameSceneRig::SetUp();
        F::SetFlag(F::FLAG_ID_SCRIPT_001);
        PutStory(2, gamescene_test::OneMessage());
    }
    void Click(const std::string& button) { Find(button)->GetComponent<platform::Button>()->Click(); }
    int ActiveViews() const {
        int n = 0;
        for (int no = 1; no <= game->Quiz()->ViewCount(); ++no) n += Room(no)->Object()->IsActiveSelf() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(QuizDataTest, ChangeBGShowsOneViewWithItsArrowsAndStoresIt) {
    StartGameToRooms();
    game->SetInfoText(gamescene_test::kInfoNo, 0);
    game->ChangeBG(2);
    EXPECT_EQ(ActiveViews(), 1);
    EXPECT_TRUE(Room(2)->Object()->IsActiveSelf());
    EXPECT_EQ(game->Quiz()->GetBG(), Room(2));
    EXPECT_FALSE(Room(2)->m_activeAtDraw);
    EXPECT_TRUE(Room(2)->m_activeAtAfterDraw);
    EXPECT_FALSE(Shown("LeftButton"));
    EXPECT_TRUE(Shown("RightButton"));
    EXPECT_TRUE(Shown("BackButton"));
    EXPECT_TRUE(Info().empty());
    EXPECT_EQ(F::GetBgNo(), 2);

    // The view already shown is drawn again.
    game->ChangeBG(2);
    EXPECT_EQ(Room(2)->m_draws, 2);
    EXPECT_EQ(Room(2)->m_afterDraws, 2);
    EXPECT_EQ(ActiveViews(), 1);
}

TEST_F(QuizDataTest, ArrowsFollowTheNeighboursAndIgnoreMissingOnes) {
    StartGameToRooms();  // view 1: left 2, right 3, no back
    Click("RightButton");
    EXPECT_EQ(game->Quiz()->GetBgNo(), 3);
    EXPECT_FALSE(Shown("RightButton"));
    game->OnLRButtonClick(false);  // view 3 has no right neighbour
    EXPECT_EQ(game->Quiz()->GetBgNo(), 3);
    EXPECT_EQ(Room(3)->m_draws, 1);
    Click("LeftButton");
    Click("LeftButton");
    EXPECT_EQ(game->Quiz()->GetBgNo(), 2);
    Click("BackButton");
    EXPECT_EQ(game->Quiz()->GetBgNo(), 4);
    EXPECT_EQ(F::GetBgNo(), 4);
}

TEST_F(QuizDataTest, StoryViewPlaysItsStoryOnlyWhenARoomActionEntersIt) {
    F::SetBgNo(13);
    StartGameToRooms();
    Click("RightButton");
    EXPECT_EQ(game->Quiz()->GetBgNo(), 14);
    Frames(3);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_WAIT_PHASE);

    game->ChangeBG(13);
    game->ChangeBG(14);
    EXPECT_EQ(game->ScriptNo(), 2);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE);
    ASSERT_TRUE(FramesUntil([&] { return game->Phase() == G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2; }, 120));
    game->Script()->TouchFunc();
    Frames(2);
    game->Script()->TouchFunc();
    ASSERT_TRUE(UntilRooms(30));
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_SCRIPT_002));
    EXPECT_EQ(Room(2)->m_resets, 1);         // the room the fixture names as story 2's reset
    EXPECT_EQ(game->Quiz()->GetBgNo(), 14);  // the story played over the view it was entered by

    game->ChangeBG(14);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_WAIT_PHASE);
}

// Numbers that are no view hide every view and the arrows and keep the saved view.
class QuizDataBadNumbers : public QuizDataTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuizDataBadNumbers, NoViewHidesEverythingHarmlessly) {
    StartGameToRooms();
    game->ChangeBG(3);
    platform::Log::StartCapture();
    game->ChangeBG(GetParam());
    const std::string log = platform::Log::StopCapture();
    EXPECT_NE(log.find("QUIZ"), std::string::npos) << log;
    EXPECT_EQ(ActiveViews(), 0);
    EXPECT_EQ(game->Quiz()->GetBgNo(), GetParam());
    EXPECT_EQ(game->Quiz()->GetBG(), nullptr);
    EXPECT_FALSE(Shown("LeftButton"));
    EXPECT_FALSE(Shown("RightButton"));
    EXPECT_FALSE(Shown("BackButton"));
    EXPECT_EQ(F::GetBgNo(), 3);
    game->OnLRButtonClick(true);
    game->OnBackButtonClick();
    Frames(2);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_WAIT_PHASE);
    game->ChangeBG(1);
    EXPECT_EQ(ActiveViews(), 1);
}

INSTANTIATE_TEST_SUITE_P(Numbers, QuizDataBadNumbers, ::testing::Values(0, -3, 15, 88));

TEST_F(QuizDataTest, WarpOutsideTheViewsIsIgnored) {
    StartGameToRooms();
    for (int no : {0, 88}) game->OnWarp(no);
    EXPECT_EQ(game->Quiz()->GetBgNo(), 1);
    game->OnWarp(4);
    EXPECT_EQ(game->Quiz()->GetBgNo(), 4);
}

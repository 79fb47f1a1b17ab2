// The way into the game: the title's continue button, once the title has faded in, leaves for the game scene.
#include <gtest/gtest.h>

#include "GameMainSceneRig.h"
#include "frontend/FrontendComponents.h"
#include "frontend/TitleScene.h"

using namespace tundra;
using gamescene_test::GameSceneRig;

TEST_F(GameSceneRig, ContinueAfterTheFadeInStartsTheGame) {
    RegisterFrontendComponents(platform::ComponentRegistry::Instance());
    m_assets.WriteProbeScene("BootScene");
    m_assets.WriteScene("GameMainScene", m_fixture);
    StartMainScene();
    ASSERT_NE(scene_test::ProbeScene::g_last, nullptr);
    scene_test::ProbeScene::g_last->NextScene(TITLE_SCENE_ID);
    ASSERT_TRUE(FramesUntil([&] { return Find("TitleController") != nullptr; }, 30));
    auto* title = Find("TitleController")->GetComponent<TitleScene>();
    Frames(1);
    ASSERT_EQ(title->Phase(), TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE);
    title->ButtonClick(TitleScene::TITLE_BUTTON_CONTINUE);  // still fading in
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE);

    Frames(40);
    title->ButtonClick(TitleScene::TITLE_BUTTON_CONTINUE);
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_EXIT_BO_WAIT_PHASE);
    title->ButtonClick(TitleScene::TITLE_BUTTON_CREDIT);  // a second press while leaving changes nothing
    EXPECT_EQ(title->ButtonNo(), TitleScene::TITLE_BUTTON_CONTINUE);
    Frames(10);
    EXPECT_EQ(title->GetMainScene()->GetNextScene(), "TitleScene");  // still fading out
    ASSERT_TRUE(FramesUntil([&] { return Find("Game") != nullptr; }, 120));
    game = Find("Game")->GetComponent<GameMainScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(FramesUntil([&] { return game->PlayingStory() == 1; }, 200));  // a fresh save: a new game
}

// The way into the game: a tap on the title once it has faded in leaves for the game scene.
#include <gtest/gtest.h>

#include "GameMainSceneRig.h"
#include "frontend/FrontendComponents.h"
#include "frontend/TitleScene.h"
#include "platform/ui/Button.h"

using namespace tundra;
using gamescene_test::GameSceneRig;

TEST_F(GameSceneRig, TitleTapAfterTheFadeInStartsTheGame) {
    RegisterFrontendComponents(platform::ComponentRegistry::Instance());
    m_assets.WriteProbeScene("BootScene");
    m_assets.WriteScene("GameMainScene", m_fixture);
    StartMainScene();
    ASSERT_NE(scene_test::ProbeScene::g_last, nullptr);
    scene_test::ProbeScene::g_last->NextScene(TITLE_SCENE_ID);
    ASSERT_TRUE(FramesUntil([&] { return Find("TitleController") != nullptr; }, 30));
    auto* title = Find("TitleController")->GetComponent<TitleScene>();
    auto* tap = Find("StartTapArea")->GetComponent<platform::Button>();
    Frames(1);
    ASSERT_EQ(title->Phase(), TitleScene::TITLE_SCENE_FADE_IN_PHASE);
    tap->Click();
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_FADE_IN_PHASE);

    ASSERT_TRUE(FramesUntil([&] { return title->Phase() == TitleScene::TITLE_SCENE_MAIN_PHASE; }, 60));
    tap->Click();
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_GAME_FADE_PHASE);
    tap->Click();  // a second tap while leaving changes nothing
    Frames(10);
    EXPECT_EQ(title->GetMainScene()->GetNextScene(), "TitleScene");  // still fading out
    ASSERT_TRUE(FramesUntil([&] { return Find("Game") != nullptr; }, 120));
    game = Find("Game")->GetComponent<GameMainScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(FramesUntil([&] { return game->PlayingStory() == 1; }, 200));  // a fresh save: a new game
}

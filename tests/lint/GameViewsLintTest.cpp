// The room views exist once each, in view order: every number 1..87 has its scene file, its
// place under the switcher and a room component, and its arrows lead to views that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ComponentSetup.h"
#include "foundation/KovMain.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"

namespace {

using namespace platform;

constexpr int kViewCount = 87;

TEST(GameViewsLint, EveryViewHasItsFileItsPlaceItsRoomAndArrowsToRealViews) {
    AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    tundra::RegisterAllComponents();
    auto& sm = SceneManager::Instance();
    sm.UnloadAll();
    std::string error;
    ASSERT_NE(sm.LoadSceneNow("MainScene", &error), nullptr) << error;
    Scene* game = sm.LoadSceneNow("GameMainScene", &error);
    ASSERT_NE(game, nullptr) << error;
    SceneObject* quiz = game->Root()->FindDescendant("Quiz");
    ASSERT_NE(quiz, nullptr);
    ASSERT_NE(quiz->GetComponent<tundra::QuizData>(), nullptr);
    ASSERT_EQ(quiz->ChildCount(), size_t(kViewCount));

    std::vector<std::string> problems;
    for (int no = 1; no <= kViewCount; ++no) {
        const std::string name = "BG" + tundra::KovMain::KovNumberString(no, 3, 10);
        if (!std::filesystem::exists(AssetRoot::File("scenes/game/views/" + name + ".json")))
            problems.push_back(name + ": no scene file");
        const SceneObject* view = quiz->Child(size_t(no - 1));
        if (view->Name() != name) {
            problems.push_back("view " + std::to_string(no) + " is \"" + view->Name() + "\"");
            continue;
        }
        const auto* room = view->GetComponent<tundra::QuizBG>();
        if (!room) {
            problems.push_back(name + ": no room component");
            continue;
        }
        for (int target : {room->GetLeftBgNo(), room->GetRightBgNo(), room->GetBackBgNo()})
            if (target > kViewCount) problems.push_back(name + ": an arrow leads to view " + std::to_string(target));
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    sm.UnloadAll();
}

}  // namespace

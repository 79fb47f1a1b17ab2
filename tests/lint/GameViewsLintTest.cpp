// The room views exist once each, in view order: every number 1..87 has its scene file, its
// place under the switcher and a room component, and its arrows lead to views that exist.
#include <gtest/gtest.h>

#include "HouseScene.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/ComponentSetup.h"
#include "foundation/KovMain.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/anim/AnimationController.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

using namespace platform;

constexpr int kViewCount = 87;

// The triggers each room class fires on its own state machine.
struct RoomTriggers {
    int view;
    std::vector<std::string> triggers;
};
const RoomTriggers kRoomTriggers[] = {
    {4, {"Start"}},  {5, {"Start1", "Start2"}}, {6, {"Start1", "Start2", "StartLoop"}},
    {8, {"Start"}},  {10, {"Start"}},           {11, {"Start"}},
    {13, {"Start"}}, {15, {"Start"}},           {18, {"Start"}},
    {19, {"Start"}}, {20, {"Start"}},           {21, {"Start"}},
    {26, {"Start"}}, {27, {"Start"}},           {28, {"Start1", "Start2", "Start3"}},
    {29, {"Start"}}, {30, {"Start"}},           {33, {"Start"}},
    {43, {"Start1", "Start2"}},                 {47, {"StartLoop"}},
    {53, {"Start"}}, {86, {"Start"}},
};


void CollectUnboundSpots(const SceneObject& o, std::vector<std::string>& problems) {
    if (o.Name().rfind("Spot", 0) == 0) {
        const auto* button = o.GetComponent<Button>();
        if (!button) problems.push_back(o.Path() + ": a spot without a button");
        else if (button->ClickBindings().empty()) problems.push_back(o.Path() + ": a spot bound to nothing");
    }
    for (const auto& child : o.Children()) CollectUnboundSpots(*child, problems);
}

bool HasTrigger(const AnimationStateMachine& anim, const std::string& name) {
    const AnimationController* controller = anim.Controller();
    if (!controller) return false;
    for (const AnimParameter& p : controller->Parameters())
        if (p.name == name && p.type == AnimParamType::Trigger) return true;
    return false;
}

TEST(GameViewsLint, EveryViewHasItsFileItsPlaceItsRoomAndArrowsToRealViews) {
    lint::HouseScene house;
    SceneObject* quiz = house.quiz;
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
}

// A tap on a spot must reach its room, and a trigger the room fires must be one its
// animation knows (else the tap blocker waits on a clip that never plays).
TEST(GameViewsLint, EverySpotIsBoundAndEveryTriggerOfItsRoomExists) {
    lint::HouseScene house;
    SceneObject* quiz = house.quiz;
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->ChildCount(), size_t(kViewCount));

    std::vector<std::string> problems;
    for (size_t i = 0; i < quiz->ChildCount(); ++i) CollectUnboundSpots(*quiz->Child(i), problems);
    // Every view of both playthroughs is drawn: none may still wear the numbered card.
    for (int no = 1; no <= kViewCount; ++no)
        if (lint::IsPlaceholder(*quiz->Child(size_t(no - 1))))
            problems.push_back(quiz->Child(size_t(no - 1))->Path() + ": still the numbered card");
    for (const RoomTriggers& row : kRoomTriggers) {
        const SceneObject* view = quiz->Child(size_t(row.view - 1));
        if (lint::IsPlaceholder(*view)) continue;  // not drawn yet
        const auto* anim = view->GetComponent<AnimationStateMachine>();
        if (!anim) {
            problems.push_back(view->Path() + ": its room fires triggers but it has no animation");
            continue;
        }
        for (const std::string& t : row.triggers)
            if (!HasTrigger(*anim, t)) problems.push_back(view->Path() + ": no trigger \"" + t + "\"");
    }
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace

// The room base in a small game scene: its item objects, the use of the selected item on
// a spot, the pending action with and without a clip, and the drawer and box kits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuizBGRig.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"

using tundra::GameMainScene;
using tundra::GlobalData;
using tundra::QuizBG;
using quizbg_test::QuizBGRig;

namespace {

constexpr float kStep = 0.125f;  // exact in binary, so "more than 0.5 s" falls on a known step

// A one-second clip played by the trigger "Use".
constexpr const char* kUseClip = R"({
  "parameters": [{"name": "Use", "type": "trigger"}],
  "clips": {"Use": {"length": 1.0, "tracks": []}},
  "layers": [{"name": "Base", "default": "Idle",
              "states": [{"name": "Idle"}, {"name": "Use", "clip": "Use"}],
              "transitions": [{"from": "Idle", "to": "Use", "conditions": [{"param": "Use"}]}]}]
})";

class QuizBGRoom : public QuizBGRig {
protected:
    void SetUp() override {
        QuizBGRig::SetUp();
        // The rooms get the scene from the switcher; given here too, so these tests need
        // only the room base.
        for (const char* view : {"Quiz/BG001", "Quiz/BG002", "Quiz/BG003"})
            Find(view)->GetComponent<QuizBG>()->SetScene(m_game);
    }
    platform::AnimationStateMachine* GiveRoomTheUseClip() {
        auto* anim = m_room->Object()->AddComponent<platform::AnimationStateMachine>();
        anim->LoadFromText(kUseClip, "qb_use_clip");
        return anim;
    }
};

TEST_F(QuizBGRoom, ItemObjectsAreCollectedOnceAndDrawnWithTheRoom) {
    auto* note = Find("Quiz/BG001/Item/Note")->GetComponent<quizbg_test::ProbeItem>();
    auto* coin = Find("Quiz/BG001/Item/Coin")->GetComponent<quizbg_test::ProbeItem>();
    EXPECT_EQ(note->Scene(), m_game);
    EXPECT_EQ(coin->Scene(), m_game);
    m_room->SetScene(m_game);
    m_room->StartDraw();
    m_room->StartDraw();
    EXPECT_EQ(note->m_draws, 2);
    EXPECT_EQ(coin->m_draws, 2);
}

TEST_F(QuizBGRoom, NeighboursComeFromTheSceneData) {
    EXPECT_EQ(m_room->GetLeftBgNo(), 2);
    EXPECT_EQ(m_room->GetRightBgNo(), 0);
    EXPECT_EQ(m_room->GetBackBgNo(), 3);
}

// IsAnim answers true on its first call after a trigger, then follows the clip.
TEST_F(QuizBGRoom, IsAnimCoversTheTriggerFrameThenTheClip) {
    m_room->StartAnimTrigger("Use");
    EXPECT_TRUE(m_room->IsAnim(0));
    EXPECT_FALSE(m_room->IsAnim(0));  // no state machine: nothing plays

    GiveRoomTheUseClip();
    m_room->StartAnimTrigger("Use");
    EXPECT_TRUE(m_room->IsAnim(0));
    Frame(kStep);
    int playing = 0;
    while (m_room->IsAnim(0) && playing < 20) {
        ++playing;
        Frame(kStep);
    }
    EXPECT_EQ(playing, 7);  // 0.125 s were played before the first look; one second in all
}

// ClickUseItemChangeMap

struct UseCase {
    const char* name;
    bool flagSet;
    int selected;  // -1 none
    int mapNo;
    int result;
    bool message;
};

class QuizBGUseItemOnSpot : public QuizBGRoom, public ::testing::WithParamInterface<UseCase> {};

constexpr auto kSpotFlag = GlobalData::FLAG_ID_BG010_SET_ITEM;
constexpr int kPoster = GameMainScene::ITEM_ID_POSTER;

TEST_P(QuizBGUseItemOnSpot, AnswersAndActsAsTheSpotStands) {
    const UseCase& c = GetParam();
    if (c.flagSet) GlobalData::SetFlag(kSpotFlag);
    if (c.selected != -1) Select(c.selected);
    ASSERT_EQ(int(m_game->GetSelectItem()), c.selected);
    const int viewBefore = GlobalData::GetBgNo();

    const int result = m_room->ClickUseItemChangeMap(kPoster, kSpotFlag, c.mapNo, quizbg_test::kMessageNo,
                                                     tundra::GLOBAL_SE_OK_NO, m_room, "");
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(m_info->GetText(), c.message ? quizbg_test::kMessageText : "");
    EXPECT_EQ(BlockerShown(), result == 1);
    ASSERT_EQ(m_room->PendingAction() != nullptr, result == 1);
    if (result != 1) {
        Frames(8, kStep);
        EXPECT_EQ(GlobalData::IsFlag(kSpotFlag), c.flagSet);
        EXPECT_FALSE(m_game->IsGameSaveRequested());
        EXPECT_EQ(m_room->m_numberResets, 0);
        return;
    }

    // The flag waits for the end of the action, half a second on.
    Frames(5, kStep);
    EXPECT_FALSE(GlobalData::IsFlag(kSpotFlag));
    EXPECT_FALSE(Held(kPoster)) << "the item leaves the strip when the action begins";
    Frame(kStep);
    EXPECT_EQ(m_room->PendingAction(), nullptr);
    EXPECT_TRUE(GlobalData::IsFlag(kSpotFlag));
    EXPECT_EQ(m_room->m_numberResets, 1);
    // Leading to another view leaves the blocker to that view and saves nothing yet.
    EXPECT_EQ(BlockerShown(), c.mapNo != 0);
    EXPECT_EQ(m_game->IsGameSaveRequested(), c.mapNo == 0);
    EXPECT_EQ(GlobalData::GetBgNo(), c.mapNo != 0 ? c.mapNo : viewBefore);
}

INSTANTIATE_TEST_SUITE_P(Table, QuizBGUseItemOnSpot,
                         ::testing::Values(UseCase{"SpotDone", true, kPoster, 0, -1, false},
                                           UseCase{"NoItemSelected", false, -1, 0, 0, true},
                                           UseCase{"WrongItem", false, GameMainScene::ITEM_ID_PEN, 0, 0, true},
                                           UseCase{"RightItemHere", false, kPoster, 0, 1, false},
                                           UseCase{"RightItemLeadsOn", false, kPoster, 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pending action

struct ActionCase {
    const char* name;
    const char* trigger;
    bool stateMachine;
    int endStep;  // the step on which the action ends
    bool reported;
};

class QuizBGPendingAction : public QuizBGRoom, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(QuizBGPendingAction, EndsOnTheFirstStepPastItsEndTime) {
    const ActionCase& c = GetParam();
    // The report is made once per room: a name of its own makes this run's room new.
    static int serial = 0;
    m_room->Object()->SetName("BG001_" + std::to_string(++serial));
    if (c.stateMachine) GiveRoomTheUseClip();
    m_game->ClickNG(true);
    m_room->StartUseItem(std::make_unique<QuizBG::UseItem>(c.trigger, 0, kSpotFlag, 0, nullptr, 0.5f, true));

    platform::Log::StartCapture();
    for (int step = 1; step < c.endStep; ++step) {
        Frame(kStep);
        ASSERT_NE(m_room->PendingAction(), nullptr) << "ended early, on step " << step;
    }
    EXPECT_FALSE(GlobalData::IsFlag(kSpotFlag));
    Frame(kStep);
    const std::string log = platform::Log::StopCapture();
    EXPECT_EQ(m_room->PendingAction(), nullptr);
    EXPECT_TRUE(GlobalData::IsFlag(kSpotFlag));
    EXPECT_FALSE(BlockerShown());
    EXPECT_TRUE(m_game->IsGameSaveRequested());
    EXPECT_EQ(m_room->m_endFuncs, 1);
    EXPECT_EQ(log.find("no animation to play") != std::string::npos, c.reported) << log;
}

// One step begins the action; at 0.125 s a step, the fifth step of waiting passes 0.5 s.
// The clip plays for eight steps after the trigger.
INSTANTIATE_TEST_SUITE_P(Table, QuizBGPendingAction,
                         ::testing::Values(ActionCase{"NoAnimation", "", false, 6, false},
                                           ActionCase{"NoTriggerOnAnAnimatedRoom", "", true, 6, false},
                                           ActionCase{"TriggerWithoutStateMachine", "Use", false, 6, true},
                                           ActionCase{"WaitsForTheClip", "Use", true, 14, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizBGRoom, AnActionTheRoomMakesAsItsEndingSurvives) {
    m_room->m_endFuncResult = false;  // the room takes over: no save
    m_room->m_onEndFunc = [](quizbg_test::ProbeRoom& room) {
        if (room.m_endFuncs == 1)
            room.StartUseItem(std::make_unique<QuizBG::UseItem>("Next", 0, GlobalData::FLAG_ID_NON, 0));
    };
    m_game->ClickNG(true);
    m_room->StartUseItem(std::make_unique<QuizBG::UseItem>("", 0, kSpotFlag, 0, nullptr, 0.5f, true));
    Frames(6, kStep);
    ASSERT_NE(m_room->PendingAction(), nullptr);
    EXPECT_EQ(m_room->PendingAction()->m_animName, "Next");
    EXPECT_TRUE(GlobalData::IsFlag(kSpotFlag));
    EXPECT_FALSE(BlockerShown());
    EXPECT_FALSE(m_game->IsGameSaveRequested());
}

TEST_F(QuizBGRoom, ANewActionReplacesAPendingOne) {
    m_room->StartUseItem(std::make_unique<QuizBG::UseItem>("", 0, kSpotFlag, 0));
    Frames(3, kStep);
    m_room->StartUseItem(std::make_unique<QuizBG::UseItem>("", 0, GlobalData::FLAG_ID_BG067_CLEAR, 0));
    Frames(6, kStep);
    EXPECT_FALSE(GlobalData::IsFlag(kSpotFlag));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_BG067_CLEAR));
}

// The drawer kit

constexpr auto kLockFlag = GlobalData::FLAG_ID_BG067_CLEAR;
constexpr auto kOpenFlag = GlobalData::FLAG_ID_BG009_OPEN_RIGHT_DOWN;
constexpr auto kTakenFlag = GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN;
constexpr int kLockView = 2;

struct DrawerCase {
    const char* name;
    bool unlocked, taken, open;  // before the tap
    int getItemId, detailItemId;
    bool result, openAfter, takes;
    int view;  // 0: no change
    bool coverShown;
};

class QuizBGDrawerTap : public QuizBGRoom, public ::testing::WithParamInterface<DrawerCase> {};

TEST_P(QuizBGDrawerTap, FollowsTheDrawerState) {
    const DrawerCase& c = GetParam();
    platform::SceneObject* open = Find("Quiz/BG001/Open");
    platform::SceneObject* content = Find("Quiz/BG001/Content");
    platform::SceneObject* cover = Find("Quiz/BG001/Cover");
    if (c.unlocked) GlobalData::SetFlag(kLockFlag);
    if (c.taken) GlobalData::SetFlag(kTakenFlag);
    QuizBG::HikidashiData drawer;
    if (c.open) {
        drawer.m_openFlag = 1;
        open->SetActive(true);
    }
    const int viewBefore = GlobalData::GetBgNo();

    const bool result = drawer.Hikidashi(m_game, 1, kTakenFlag, kLockFlag, content, open, c.detailItemId,
                                         tundra::GLOBAL_SE_OK_NO, tundra::GLOBAL_SE_OK_NO, c.getItemId, kLockView,
                                         {cover}, m_room, 0);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(drawer.IsOpen(), c.openAfter);
    EXPECT_EQ(open->IsActiveSelf(), c.openAfter);
    EXPECT_EQ(cover->IsActiveSelf(), c.coverShown);
    EXPECT_EQ(GlobalData::GetBgNo(), c.view ? c.view : viewBefore);

    EXPECT_EQ(GlobalData::IsFlag(kTakenFlag), c.taken || c.takes);
    EXPECT_EQ(content->IsActiveSelf(), !c.takes);
    EXPECT_EQ(Held(c.getItemId), c.takes && c.getItemId != 0);
    EXPECT_EQ(m_game->GetCardNum(), c.takes && c.getItemId == 0 ? 1 : 0);
    EXPECT_EQ(m_game->GetDetailWindowItemId(), c.takes ? c.detailItemId : -1);
    EXPECT_EQ(SaveStarted(), c.takes) << "a taken item is saved at once";
    EXPECT_EQ(m_room->m_numberResets, c.takes ? 1 : 0);
}

constexpr int kCard = GameMainScene::ITEM_ID_CARD;

INSTANTIATE_TEST_SUITE_P(
    Table, QuizBGDrawerTap,
    ::testing::Values(
        //          name                unlock taken  open   get     detail  result open   takes  view       cover
        DrawerCase{"LockedLeadsToItsLock", false, false, false, kPoster, kPoster, true, false, false, kLockView, true},
        DrawerCase{"UnlockedOpens", true, false, false, kPoster, kPoster, false, true, false, 0, false},
        DrawerCase{"OpenGivesItsItem", true, false, true, kPoster, kPoster, true, true, true, 0, true},
        DrawerCase{"OpenGivesItsCard", true, false, true, 0, kCard, true, true, true, 0, true},
        DrawerCase{"TakenClosesWhenOpen", true, true, true, kPoster, kPoster, false, false, false, 0, true},
        DrawerCase{"TakenStaysShut", true, true, false, kPoster, kPoster, false, false, false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A drawer (or box) whose lock was just solved elsewhere opens by itself half a second
// after the view is drawn; until then the blocker holds taps back.
struct AutoOpenCase {
    const char* name;
    bool box;
};

class QuizBGAutoOpen : public QuizBGRoom, public ::testing::WithParamInterface<AutoOpenCase> {};

TEST_P(QuizBGAutoOpen, OpensAfterHalfASecondSetsItsFlagSavesAndLiftsTheBlocker) {
    platform::SceneObject* open = Find("Quiz/BG001/Open");
    QuizBG::HikidashiData drawer;
    QuizBG::BoxData box;
    auto step = [&](float dt) {
        if (GetParam().box) box.Update(m_game, open, kOpenFlag, true, dt);
        else drawer.Update(m_game, open, kOpenFlag, tundra::GLOBAL_SE_OK_NO, dt);
    };
    step(kStep);  // nothing pending: nothing happens
    EXPECT_FALSE(open->IsActiveSelf());
    if (GetParam().box) box.SetAutoOpen();
    else drawer.SetAutoOpen(3);
    m_game->ClickNG(true);

    for (int i = 0; i < 3; ++i) step(kStep);
    EXPECT_FALSE(open->IsActiveSelf());
    EXPECT_FALSE(GlobalData::IsFlag(kOpenFlag));
    EXPECT_TRUE(BlockerShown());
    EXPECT_FALSE(SaveStarted());

    step(kStep);  // 0.5 s
    EXPECT_TRUE(open->IsActiveSelf());
    EXPECT_TRUE(GlobalData::IsFlag(kOpenFlag));
    EXPECT_TRUE(SaveStarted());
    EXPECT_FALSE(BlockerShown());
    if (!GetParam().box) {
        EXPECT_EQ(drawer.m_openFlag, 3);
    }

    // Once: the blocker shown again stays shown.
    m_game->ClickNG(true);
    step(kStep);
    EXPECT_TRUE(BlockerShown());
}

INSTANTIATE_TEST_SUITE_P(Table, QuizBGAutoOpen, ::testing::Values(AutoOpenCase{"Drawer", false}, AutoOpenCase{"Box", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The game scene's phase machine over the real main scene: the start-up from
// the flags, the story scenes it plays and what their ends change, the way out
// to the title, the info line's timer and the special story of the last card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameMainSceneRig.h"
#include "app/GameStateReport.h"
#include "platform/core/StateReport.h"
#include "scene/BOMatScript.h"
#include "scene/MainSceneClass.h"

using namespace tundra;
using gamescene_test::GameSceneRig;
using G = GameMainScene;
using F = GlobalData;

namespace {

// Follows the game scene's phase number, frame by frame or up to a given value, and checks flags,
// rooms and the save file on the way. Every test but the first sets FLAG_ID_SCRIPT_001 before the
// start, which keeps the opening story from playing. From the rooms a test then starts a story, a
// window or the way out; a story's end sets its flag and returns to the rooms, except for the
// ending, which leaves for the title. StartUpPhases lists the phases of the start: a pair for each
// memo page, then one closing phase.
std::vector<int> StartUpPhases() {
    std::vector<int> phases;
    for (int i = 0; i < G::kMemoPageCount; ++i) {
        phases.push_back(G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE);
        phases.push_back(G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 1);
    }
    phases.push_back(G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 2);
    return phases;
}

}  // namespace

TEST_F(GameSceneRig, NewGameLoadsTheMemoPagesThenPlaysTheFirstStoryAndSaves) {
    StartGame();
    std::vector<int> phases{game->Phase()};
    bool layerShownInStory = false;
    // Steps one frame at a time so that no short phase is missed. The limit of 400 keeps a start
    // that gets stuck from looping for ever; the comparison below then fails.
    for (int i = 0; i < 400 && phases.back() != G::GAME_PARENT_SCENE_WAIT_PHASE; ++i) {
        RecordPhases(phases, 1);
        // Overwritten on each frame of the story, so the last one counts; the first frames, where
        // the layer may not be up yet, do no harm.
        if (game->PlayingStory() == 1) layerShownInStory = Shown("StoryLayer") && Shown("SkipButton");
    }
    std::vector<int> expected = StartUpPhases();
    // After the memo pages come the three phases of the story, 600 to 602, and then 100, the
    // waiting phase of the rooms that ends the loop.
    for (int p : {600, 601, 602, 100}) expected.push_back(p);
    EXPECT_EQ(phases, expected);

    EXPECT_TRUE(layerShownInStory);
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_SCRIPT_001));
    // Back in the rooms: the story layer and its skip button are gone, the saved view shows.
    EXPECT_FALSE(Shown("StoryLayer"));
    EXPECT_FALSE(Shown("SkipButton"));
    EXPECT_FALSE(game->IsClickNG());
    EXPECT_TRUE(Room(1)->Object()->IsActiveSelf());
    EXPECT_EQ(Room(1)->m_draws, 1);
    // The end of the story fades the rooms in and asks for a save, written on the next frame.
    EXPECT_FALSE(game->GetBOMat()->IsEnd());
    Frames(2);
    const auto save = ReadDataFile("save.bin");
    ASSERT_TRUE(save.has_value());
    // Compares the file with the record as it is now, so nothing may change the record between the
    // write and this line.
    EXPECT_EQ(std::vector<uint8_t>(save->begin(), save->end()), F::GetSaveBin());

    // The answer content is created at the start and hung under AnswerRoot: number 1 before the
    // ending, number 2 after it.
    ASSERT_NE(game->AnswerObject(), nullptr);
    EXPECT_EQ(game->AnswerObject()->Name(), "AnswerContent1");
    EXPECT_EQ(game->AnswerObject()->Parent(), Find("AnswerRoot"));
}

// Which story the start plays, from the flags and the view saved.
struct StartCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<F::FLAG_ID> flags;
    int bgNo;
    int story;  // 0: none, the rooms fade in
    const char* answer;
};

class GameStartCases : public GameSceneRig, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStartCases, StartPlaysTheRightStoryOrFadesIn) {
    const StartCase& c = GetParam();
    // Flags and view are read while the scene starts, so both must be in place before StartGame.
    for (F::FLAG_ID f : c.flags) F::SetFlag(f);
    F::SetBgNo(c.bgNo);
    StartGame();
    // The memo loading occupies a range of phases. Either side of it means that the start has made
    // its choice between a story and the fade-in, and the phase is caught right there.
    ASSERT_TRUE(FramesUntil(
        [&] { return game->Phase() > G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 2 || game->Phase() < 50; }, 200));
    if (c.story == 0) {
        // Resuming in a story view through the switcher never replays that view's story.
        EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_BI_WAIT_PHASE);
        EXPECT_TRUE(UntilRooms(60));
        EXPECT_EQ(game->PlayingStory(), 0);
        EXPECT_TRUE(game->GetBOMat()->IsEnd());
    } else {
        // Story 6 belongs to the first start after the ending: FLAG_ID_CLEAR is set and
        // FLAG_ID_SCRIPT_SP_001 is not. Once both are set, the start fades in without a story.
        EXPECT_EQ(game->PlayingStory(), c.story);
        EXPECT_TRUE(UntilRooms());
    }
    // Holds for both branches: a story at the start must not move the player from the saved view.
    EXPECT_EQ(game->Quiz()->GetBgNo(), c.bgNo);
    EXPECT_TRUE(Room(c.bgNo)->Object()->IsActiveSelf());
    ASSERT_NE(game->AnswerObject(), nullptr);
    EXPECT_EQ(game->AnswerObject()->Name(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, GameStartCases,
    ::testing::Values(StartCase{"resume", {F::FLAG_ID_SCRIPT_001}, 14, 0, "AnswerContent1"},
                      StartCase{"firstAfterEnding", {F::FLAG_ID_SCRIPT_001, F::FLAG_ID_CLEAR}, 3, 6, "AnswerContent2"},
                      StartCase{"laterAfterEnding",
                                {F::FLAG_ID_SCRIPT_001, F::FLAG_ID_CLEAR, F::FLAG_ID_SCRIPT_SP_001},
                                2,
                                0,
                                "AnswerContent2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneRig, SkippedStoriesApplyTheirEndTwoFramesLaterWithoutLoading) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    StartGameToRooms();
    F::SetScriptSkipFlag(true);
    PutStory(3, gamescene_test::OneMessage());  // would wait for a tap if it were played
    game->StartScript(3);
    Frames(1);
    // The first frame only takes the skipped story to its playing phase; its flag is still unset.
    // The second frame applies the end, which sets the flag and returns to the rooms.
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2);
    EXPECT_FALSE(F::IsFlag(F::FLAG_ID_SCRIPT_003));
    Frames(1);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_WAIT_PHASE);
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_SCRIPT_003));
    // The end of story 3 resets room 3, and once only; room 2 stands for the rooms that it must
    // leave alone.
    EXPECT_EQ(Room(3)->m_resets, 1);
    EXPECT_EQ(Room(2)->m_resets, 0);
    // A script was put in place above, yet no commands are loaded, because a skipped story does
    // not read its file.
    EXPECT_TRUE(game->Script()->Commands().empty());
    EXPECT_FALSE(Shown("StoryLayer"));
    // The save may still be waiting or already be on disk after these two frames; either shows
    // that the end asked for it.
    EXPECT_TRUE(game->IsGameSaveRequested() || ReadDataFile("save.bin").has_value());
}

// The ending leaves for the title; m_clearEnd only the first time it is reached.
struct EndingCase {
    const char* name;
    bool clearedBefore;
    bool skip;
};

class GameEndingCases : public GameSceneRig, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(GameEndingCases, EndingLeavesForTheTitle) {
    const EndingCase& c = GetParam();
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    if (c.clearedBefore) {
        F::SetFlag(F::FLAG_ID_CLEAR);
        // With FLAG_ID_CLEAR alone the start would play story 6 first. This flag marks it as seen,
        // so the start leads straight to the rooms.
        F::SetFlag(F::FLAG_ID_SCRIPT_SP_001);
    }
    StartGameToRooms();
    F::SetScriptSkipFlag(c.skip);
    game->StartScript(5);
    ASSERT_TRUE(FramesUntil([&] { return game->Phase() == G::GAME_PARENT_SCENE_END_BO_WAIT_PHASE; }, 120));
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_CLEAR));
    // Story 5 sets FLAG_ID_CLEAR in every case, but the clear end is reported only when the flag
    // was not set before.
    EXPECT_EQ(game->IsClearEnd(), !c.clearedBefore);
    // Skipped, nothing covered the screen for the ending: the scene fades out itself.
    EXPECT_EQ(game->GetBOMat()->IsEnd(), !c.skip);
    std::vector<int> phases{game->Phase()};
    for (int i = 0; i < 60 && phases.back() != G::GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 11; ++i)
        RecordPhases(phases, 1);
    // A first ending runs through 300, 301, 310 and 311; a repeated one leaves out 301. Phase 311
    // is the value at which the loop above stops.
    std::vector<int> expected{300};
    if (!c.clearedBefore) expected.push_back(301);
    expected.push_back(310);
    expected.push_back(311);
    EXPECT_EQ(phases, expected);
    EXPECT_EQ(game->GetMainScene()->GetNextScene(), "TitleScene");
    // The answer content must be gone by the time the next scene is named, both the pointer and
    // the child of AnswerRoot.
    EXPECT_EQ(game->AnswerObject(), nullptr);
    EXPECT_EQ(Find("AnswerRoot")->ChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, GameEndingCases,
                         ::testing::Values(EndingCase{"firstPlayed", false, false},
                                           EndingCase{"firstSkipped", false, true},
                                           EndingCase{"againSkipped", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneRig, ToTitleOnlyWhileExploring) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    // A story with a message waits for taps, which lets the test call ToTitle in the middle of it.
    PutStory(2, gamescene_test::OneMessage());
    StartGame();
    ASSERT_TRUE(FramesUntil([&] { return game->Phase() == G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 1; }, 10));
    game->ToTitle();
    // During the memo loading the call is ignored, and the start goes on to the rooms as usual.
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 1);
    ASSERT_TRUE(UntilRooms());

    game->StartScript(2);
    ASSERT_TRUE(FramesUntil([&] { return game->Phase() == G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2; }, 120));
    game->ToTitle();
    Frames(3);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2);
    // Two taps: the first completes the typing, the second ends the message.
    game->Script()->TouchFunc();
    Frames(2);
    game->Script()->TouchFunc();
    ASSERT_TRUE(UntilRooms(30));

    game->ToTitle();
    // ToTitle changes the phase within the call, so no frame is run before the check; the fade
    // that it starts is still under way.
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_END_BO_WAIT_PHASE);
    EXPECT_FALSE(game->GetBOMat()->IsEnd());
    Frames(2);
    game->ToTitle();  // while already leaving
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_END_BO_WAIT_PHASE);
    EXPECT_TRUE(FramesUntil([&] { return game->GetMainScene()->GetNextScene() == "TitleScene"; }, 60));
}

TEST_F(GameSceneRig, SkipButtonTapsTheStoryOnUntilItsEnd) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    // Two messages, so the button has to carry the story past more than the one on screen.
    PutStory(4, {tundra::KovScriptText{0, 1, 0, {}}, tundra::KovScriptText{0, 1, 0, {}}});
    StartGameToRooms();
    game->StartScript(4);
    ASSERT_TRUE(FramesUntil([&] { return game->Phase() == G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2; }, 120));
    // Thirty frames without a tap show that the story does not move on by itself, so its later end
    // is the button's doing.
    Frames(30);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2);  // waits for the player
    EXPECT_EQ(Find("SkipButton/Caption")->GetComponent<platform::TextLabel>()->GetText(), gamescene_test::kSkipCaption);
    Find("SkipButton")->GetComponent<platform::Button>()->Click();
    // The button sets a flag that lasts for the rest of this story; the test taps no further, and
    // the end still sets the story's flag and resets its room.
    EXPECT_TRUE(game->m_scriptSkip);
    EXPECT_TRUE(UntilRooms(30));
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_SCRIPT_004));
    EXPECT_EQ(Room(4)->m_resets, 1);
    // The next story starts without skipping.
    game->StartScript(4);
    Frames(1);
    // StartScript has to clear the flag, or each story after a skipped one would run through
    // unseen.
    EXPECT_FALSE(game->m_scriptSkip);
}

// A message stays for its time in the rooms; with no time it stays.
struct InfoCase {
    const char* name;
    // In seconds; 0 means that the message never times out.
    float maxTime;
    int frames;  // at 0.1 s
    bool cleared;
};

class GameInfoCases : public GameSceneRig, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(GameInfoCases, InfoLineClearsAfterItsTime) {
    const InfoCase& c = GetParam();
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    StartGameToRooms();
    game->SetInfoText(gamescene_test::kInfoNo, c.maxTime);
    EXPECT_EQ(Info(), gamescene_test::kInfoText);
    Frames(c.frames, 0.1f);
    EXPECT_EQ(Info().empty(), c.cleared);
}

// At 0.1 s a frame, 19 frames make 1.9 s, just short of the 2 s, and 21 make 2.1 s, just past
// them. Exactly 20 is avoided, because the rounding of added floats could fall on either side.
// Without a time the text is still there after 4 s.
INSTANTIATE_TEST_SUITE_P(Times, GameInfoCases,
                         ::testing::Values(InfoCase{"beforeItsTime", 2.f, 19, false},
                                           InfoCase{"atItsTime", 2.f, 21, true}, InfoCase{"noTime", 0.f, 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSceneRig, InfoLineWaitsWhileAStoryPlays) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    PutStory(2, gamescene_test::OneMessage());
    StartGameToRooms();
    game->StartScript(2);
    game->SetInfoText(gamescene_test::kInfoNo, 0.5f);
    // Thirty frames of 0.1 s are 3 s, six times the message's 0.5 s. The text remains because its
    // time does not run while a story waits for the player.
    Frames(30, 0.1f);
    EXPECT_EQ(Info(), gamescene_test::kInfoText);
}

TEST_F(GameSceneRig, LastCardPlaysItsStoryOnceTheDetailWindowHasClosed) {
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    // Ten of the eleven card flags. The last, FLAG_ID_BG036_ITEM, is kept back so that the test
    // can complete the set while the detail window is open.
    for (F::FLAG_ID f :
         {F::FLAG_ID_BG009_ITEM_LEFT_UP2, F::FLAG_ID_BG009_ITEM_LEFT_DOWN2, F::FLAG_ID_BG009_ITEM_RIGHT_DOWN2,
          F::FLAG_ID_BG012_ITEM_LEFT2, F::FLAG_ID_BG012_ITEM_CENTER2, F::FLAG_ID_BG012_ITEM_RIGHT2,
          F::FLAG_ID_BG031_ITEM_LEFT2, F::FLAG_ID_BG028_ITEM, F::FLAG_ID_BG001_ITEM, F::FLAG_ID_BG025_ITEM})
        F::SetFlag(f);
    StartGameToRooms();
    // The number is worked out from the flags set before the start, without a call of AddCardNum.
    EXPECT_EQ(game->GetCardNum(), 10);
    EXPECT_EQ(Find("Card/CardNum")->GetComponent<platform::TextLabel>()->GetText(), "10");
    EXPECT_FALSE(Shown("Card"));  // counted on the second playthrough only

    ASSERT_TRUE(game->StartDetailWindow(G::ITEM_ID_CARD));
    // The flag comes first, then AddCardNum brings the counter and its label from 10 to 11.
    F::SetFlag(F::FLAG_ID_BG036_ITEM);
    game->AddCardNum();
    EXPECT_EQ(Find("Card/CardNum")->GetComponent<platform::TextLabel>()->GetText(), "11");
    // All cards are found now, but the open window must hold the story back for as long as it
    // stays up.
    Frames(10);
    EXPECT_EQ(game->PlayingStory(), 0);
    ASSERT_TRUE(game->IsDetailWindow());

    game->CloseDetailWindow(false);
    // Closing takes some frames, during which the window still counts as open and a second one is
    // refused.
    EXPECT_TRUE(game->IsDetailWindowOpen());  // closing
    EXPECT_FALSE(game->StartDetailWindow(G::ITEM_ID_KEY1));
    EXPECT_TRUE(Info().empty());
    for (int i = 0; i < 30 && game->IsDetailWindowOpen(); ++i) {
        Frames(1);
        // Asked again after the frame, as the window may have closed in it; the rule that no story
        // plays applies only while the window is open.
        if (game->IsDetailWindowOpen()) {
            EXPECT_EQ(game->PlayingStory(), 0);
        }
    }
    ASSERT_FALSE(game->IsDetailWindowOpen());
    // The story starts on the frame after the window has gone, not on the one that closes it.
    Frames(1);
    EXPECT_EQ(game->PlayingStory(), 7);
    ASSERT_TRUE(UntilRooms());
    // The end of story 7 sets this flag. The frames that follow show that a full set of cards does
    // not start the story again.
    EXPECT_TRUE(F::IsFlag(F::FLAG_ID_SCRIPT_SP_002));
    Frames(5);
    EXPECT_EQ(game->Phase(), G::GAME_PARENT_SCENE_WAIT_PHASE);  // never again
}

TEST_F(GameSceneRig, CardCounterShowsOnTheSecondPlaythrough) {
    // The first three flags make this a second playthrough past its opening story. Of the
    // remaining three only two are cards, hence the count of 2.
    for (F::FLAG_ID f : {F::FLAG_ID_SCRIPT_001, F::FLAG_ID_CLEAR, F::FLAG_ID_SCRIPT_SP_001, F::FLAG_ID_BG036_ITEM,
                         F::FLAG_ID_BG001_ITEM, F::FLAG_ID_BG033_ITEM})  // the last is no card
        F::SetFlag(f);
    StartGameToRooms();
    EXPECT_EQ(game->GetCardNum(), 2);
    EXPECT_TRUE(Shown("Card"));
}

TEST_F(GameSceneRig, DumpReportsTheGameSceneAndNullWithoutIt) {
    platform::StateReport::Clear();
    RegisterGameStateReport();
    // Registered before the game scene exists, so the report has to cope without one and gives
    // null.
    EXPECT_TRUE(platform::StateReport::Collect()["game"].is_null());
    F::SetFlag(F::FLAG_ID_SCRIPT_001);
    StartGameToRooms();
    game->ClickNG(true);
    game->SetItemList(G::ITEM_ID_CARD);
    // Taken as a copy before the reports are cleared, so the checks below do not depend on the
    // registered reporter.
    const nlohmann::json got = platform::StateReport::Collect()["game"];
    platform::StateReport::Clear();
    EXPECT_EQ(got["view"], 1);
    // View 1 leads to view 2 on the left and view 3 on the right; 0 stands for no way back.
    EXPECT_EQ(got["arrows"], (nlohmann::json{{"left", 2}, {"right", 3}, {"back", 0}}));
    EXPECT_EQ(got["phase"], G::GAME_PARENT_SCENE_WAIT_PHASE);
    // Items appear by number, and ITEM_ID_CARD is 17. Adding an item does not select it, so the
    // selection below stays at -1.
    EXPECT_EQ(got["items"], nlohmann::json::array({17}));
    EXPECT_EQ(got["selected"], -1);
    EXPECT_EQ(got["cards"], 0);
    // With no detail window open the status is 0 and the item is -1.
    EXPECT_EQ(got["detail"], (nlohmann::json{{"status", 0}, {"item", -1}}));
    EXPECT_EQ(got["story"], 0);
    // Mirrors the ClickNG(true) above; a game waiting in its rooms is otherwise not blocked.
    EXPECT_EQ(got["blocked"], true);
}

/*
 * Drives the exploration part of the game through one phase number: load the answer screen and the
 * memo pages, show the rooms, let the player explore, play a story, and fade out to the title.
 * Handlers, rooms and script functions call operations such as ChangeBG and StartScript; a story
 * or a save is only requested there and carried out by a step function in Update. Saving runs
 * beside the phases, one job at a time. The flags in GlobalData decide which story, answer entry,
 * warp group and card count apply, so most state can be rebuilt from them at the start.
 */
#include "game/GameMainScene.h"

#include <algorithm>
#include <span>
#include <string>

#include "aids/Answer.h"
#include "aids/DetailWindow.h"
#include "aids/ItemList.h"
#include "aids/Memo.h"
#include "aids/WarpButtonEvent.h"
#include "aids/WarpScroll.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "foundation/KovMain.h"
#include "frontend/Menu.h"
#include "game/QuizBG.h"
#include "game/QuizData.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "script/CeapChara.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptRecords.h"
#include "scene/KovNumberImage.h"

namespace tundra {
namespace {

using FLAG_ID = GlobalData::FLAG_ID;
// What a script function answers: kContinue lets the script go on, kStop holds it at this call so
// that the function is asked again. The check functions use this to wait for an animation.
constexpr int32_t kContinue = ADV_FUNCTION_RETURN_CONTINUE;
constexpr int32_t kStop = ADV_FUNCTION_RETURN_STOP;
// OnWarp accepts views 1 to 87. ChangeBG makes no such test, so its other callers must pass a
// valid number.
constexpr int kViewMax = 87;
// Stories are numbered 1 to 7 and EndStory finds their rows at number minus 1. Number 5 is the
// ending, which leads to the title instead of back to the rooms.
constexpr int kStoryFirst = 1;
constexpr int kStoryLast = 7;
constexpr int kStoryEnding = 5;
constexpr float kFadeTime = ParentScene::kSceneFadeTime;

// The flags of the cards hidden in the rooms; the counter is rebuilt from them.
constexpr std::array<FLAG_ID, GameMainScene::kCardCount> kCardFlags = {
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP2,
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN2,
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN2,
    GlobalData::FLAG_ID_BG012_ITEM_LEFT2,
    GlobalData::FLAG_ID_BG012_ITEM_CENTER2,
    GlobalData::FLAG_ID_BG012_ITEM_RIGHT2,
    GlobalData::FLAG_ID_BG031_ITEM_LEFT2,
    GlobalData::FLAG_ID_BG028_ITEM,
    GlobalData::FLAG_ID_BG001_ITEM,
    GlobalData::FLAG_ID_BG025_ITEM,
    GlobalData::FLAG_ID_BG036_ITEM,
};

// The answer screen's milestones: entry n is shown while row n is the first flag still clear,
// and the entry after the last row once every one is set.
constexpr int kAnswerEntries1 = 16;
// The order carries the meaning: a row's position is the number of the answer entry it stands for.
// A row put in the middle moves every later entry by one, so the entries of the answer screen must
// move with it.
constexpr FLAG_ID kAnswerMilestones1[] = {
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN,     // 0 the poster
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP,        // 1 the brush
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_UP,       // 2 the stick
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_CENTER,   // 3 the gold key
    GlobalData::FLAG_ID_BG031_ITEM_LEFT,           // 4 the first coin
    GlobalData::FLAG_ID_BG031_ITEM_RIGHT,          // 5 the second coin
    GlobalData::FLAG_ID_BG009_ITEM_CENTER_CENTER,  // 6 the blue key
    GlobalData::FLAG_ID_BG012_ITEM_RIGHT,          // 7 the cart
    GlobalData::FLAG_ID_BG033_ITEM,                // 8 the hen
    GlobalData::FLAG_ID_BG043_CLEAR,               // 9 the pod opened
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_CENTER,    // 10 the red key
    GlobalData::FLAG_ID_BG012_ITEM_CENTER,         // 11 the second wheel
    GlobalData::FLAG_ID_BG012_ITEM_LEFT,           // 12 the first wheel
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN,      // 13 the pen
    GlobalData::FLAG_ID_BG016_ITEM_RIGHT,          // 14 the lighter; 15 the bomb and the ending
};
// Fifteen rows give entries 0 to 15, the last one being shown when no row is left.
static_assert(std::size(kAnswerMilestones1) == kAnswerEntries1 - 1, "one milestone per entry but the last");

constexpr int kAnswerEntries2 = 9;
// Read instead of the first list once FLAG_ID_CLEAR is set. Its eight rows lead to entries 0 to 8.
constexpr FLAG_ID kAnswerMilestones2[] = {
    GlobalData::FLAG_ID_BG009_ITEM_LEFT_UP2,     GlobalData::FLAG_ID_BG009_ITEM_LEFT_DOWN2,
    GlobalData::FLAG_ID_BG009_ITEM_RIGHT_DOWN2,  GlobalData::FLAG_ID_BG012_ITEM_LEFT2,
    GlobalData::FLAG_ID_BG012_ITEM_CENTER2,      GlobalData::FLAG_ID_BG012_ITEM_RIGHT2,
    GlobalData::FLAG_ID_BG031_ITEM_LEFT2,        GlobalData::FLAG_ID_BG028_CLEAR_CARD,
};
static_assert(std::size(kAnswerMilestones2) == kAnswerEntries2 - 1, "one milestone per entry but the last");

// Views whose first entry by a room action, a script or a warp plays a story.
struct StoryView {
    int view;
    int story;
    // Set by EndStory. While it is clear, ChangeBG asks for the story on entering the view.
    FLAG_ID played;
};
constexpr StoryView kStoryViews[] = {
    {14, 2, GlobalData::FLAG_ID_SCRIPT_002},
    {32, 3, GlobalData::FLAG_ID_SCRIPT_003},
    {48, 4, GlobalData::FLAG_ID_SCRIPT_004},
};

// What the end of each story scene changes. The ending (story 5) leaves the rooms and
// is handled on its own.
struct StoryEnd {
    FLAG_ID played;
    // A pointer to member, because the table is constant while the room itself is a reference that
    // each scene fills in.
    QuizBG* GameMainScene::*reset;  // room whose puzzle starts over, or none
    // True for stories 1 and 6, the two that StepShowRooms starts in place of its own fade-in.
    bool fadeIn;
};

}  // namespace

// Kept as a member-pointer table inside the class's file so the rows can name the
// private room references.
struct GameMainSceneStoryEnds {
    // Row n - 1 belongs to story n. Story 3 reads row 2: it sets FLAG_ID_SCRIPT_003, resets the
    // room in m_resetBG3_1 and starts no fade.
    static constexpr std::array<StoryEnd, kStoryLast> Rows() {
        return {{
            {GlobalData::FLAG_ID_SCRIPT_001, nullptr, true},
            {GlobalData::FLAG_ID_SCRIPT_002, &GameMainScene::m_resetBG2_1, false},
            {GlobalData::FLAG_ID_SCRIPT_003, &GameMainScene::m_resetBG3_1, false},
            {GlobalData::FLAG_ID_SCRIPT_004, &GameMainScene::m_resetBG4_2, false},
            {GlobalData::FLAG_ID_CLEAR, nullptr, false},
            {GlobalData::FLAG_ID_SCRIPT_SP_001, nullptr, true},
            {GlobalData::FLAG_ID_SCRIPT_SP_002, nullptr, false},
        }};
    }
};

GameMainScene::GameMainScene() = default;
GameMainScene::~GameMainScene() = default;

void GameMainScene::Describe(platform::Schema& s) {
    s.Ref("m_detailWindow", m_detailWindow);
    s.Ref("m_itemList", m_itemList);
    s.Ref("m_leftButton", m_leftButton);
    s.Ref("m_rightButton", m_rightButton);
    s.Ref("m_backButton", m_backButton);
    s.RefList("m_changeText", m_changeText);
    s.Ref("m_script", m_script);
    s.RefList("m_chara", m_chara);
    s.RefList("m_scriptBg", m_scriptBg);
    s.RefList("m_scriptAnim", m_scriptAnim);
    s.Ref("m_memo", m_memo);
    s.Ref("m_quiz", m_quiz);
    s.Ref("m_clickNgObject", m_clickNgObject);
    s.Ref("m_infoText", m_infoText);
    s.Ref("m_card", m_card);
    s.Ref("m_cardNumText", m_cardNumText);
    s.Ref("m_cardNumImage", m_cardNumImage);
    s.Ref("m_scriptMaskBG", m_scriptMaskBG);
    s.Ref("m_scriptMask", m_scriptMask);
    s.Ref("m_hintButton", m_hintButton);
    s.Ref("m_warpBG", m_warpBG);
    s.RefList("m_warpButtonGroup", m_warpButtonGroup);
    s.Ref("m_warpContent", m_warpContent);
    s.Ref("m_warpScroll", m_warpScroll);
    s.Ref("m_resetBG2_1", m_resetBG2_1);
    s.Ref("m_resetBG3_1", m_resetBG3_1);
    s.Ref("m_resetBG4_2", m_resetBG4_2);
    s.RefList("m_skipImg", m_skipImg);
    s.Ref("m_skipButton", m_skipButton);
    s.Ref("m_answerParent", m_answerParent);
    s.Ref("m_menu", m_menu);
    s.Ref("m_answer", m_answer);

    // OnBack presses OnWarpOffButton and MenuButtonClick by these names, so a rename has to be
    // made there too.
    s.Handler("OnLRButtonClick", &GameMainScene::OnLRButtonClick);
    s.Handler("OnBackButtonClick", &GameMainScene::OnBackButtonClick);
    s.Handler("MenuButtonClick", &GameMainScene::MenuButtonClick);
    s.Handler("MemoButtonClick", &GameMainScene::MemoButtonClick);
    s.Handler("OnClickHintButton", &GameMainScene::OnClickHintButton);
    s.Handler("AnswerStart", &GameMainScene::AnswerStart);
    s.Handler("OnWarpButton", &GameMainScene::OnWarpButton);
    s.Handler("OnWarpOffButton", &GameMainScene::OnWarpOffButton);
    s.Handler("OnWarp", &GameMainScene::OnWarp);
    s.Handler("OnScriptSkip", &GameMainScene::OnScriptSkip);
    s.Handler("OnScriptSkipDown", &GameMainScene::OnScriptSkipDown);
    s.Handler("OnScriptSkipUp", &GameMainScene::OnScriptSkipUp);
    s.Handler("ToTitle", &GameMainScene::ToTitle);
}

void GameMainScene::Start() {
    ParentScene::Start();
    // A drag that starts on a room button scrolls the warp list.
    platform::ScrollView* warpList = m_warpScroll ? m_warpScroll->GetScroll() : nullptr;
    for (platform::SceneObject* group : m_warpButtonGroup) {
        if (!group) continue;
        for (const auto& child : group->Children())
            if (auto* e = child->GetComponent<WarpButtonEvent>()) e->SetData(warpList);
    }
    // The functions are registered once for the life of the scene, whereas the characters and
    // backgrounds are handed over again before each story in StepStoryStart.
    if (m_script) {
        ScriptInit(m_script);
        RegisterScriptFunctions();
    }
    // Entry n is the caption of m_changeText[n]. SetSkipColour relies on entry 0 being the skip
    // button's caption.
    static constexpr const char* kCaptions[] = {"ST_GAME002", "ST_MENU004", "ST_MENU022", "ST_MENU024"};
    for (size_t i = 0; i < std::size(kCaptions) && i < m_changeText.size(); ++i) SetText(m_changeText[i], kCaptions[i]);
    if (m_warpBG) m_warpBG->SetActive(false);
    if (m_hintButton) m_hintButton->SetActive(false);
    if (m_detailWindow)
        m_detailWindow->SetCloseSePlayFunc([this, alive = Object()->Lifetime()] {
            // The window may call this after the controller is gone, so the lifetime token is
            // tested before anything of this object is used.
            if (!alive.expired()) CancelSePlay();
        });
    // The story layer's tap area covers the rooms; it is there only while a story plays.
    ShowStory(false);
    m_phase = GAME_PARENT_SCENE_INIT_PHASE;
}

void GameMainScene::Update(float dt) {
    ParentScene::Update(dt);
    // Saving and the answer screen are looked after in every phase, so a save requested at the end
    // of a story still goes out while the scene fades. TakeAnswerObject comes before the switch
    // because StepMemoLoadWait waits for its result.
    SaveStep();
    TakeAnswerObject();
    switch (m_phase) {
        case GAME_PARENT_SCENE_INIT_PHASE:
            StepInit();
            break;
        case GAME_PARENT_SCENE_MEMO_LOAD_PHASE:
            StepMemoLoadStart();
            break;
        case GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 1:
            StepMemoLoadWait();
            break;
        case GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 2:
            StepShowRooms();
            break;
        case GAME_PARENT_SCENE_BI_WAIT_PHASE:
            if (IsBWOIEnd()) m_phase = GAME_PARENT_SCENE_WAIT_PHASE;
            break;
        case GAME_PARENT_SCENE_WAIT_PHASE:
            StepExplore(dt);
            break;
        case GAME_PARENT_SCENE_END_BO_WAIT_PHASE:
            StepLeave();
            break;
        // Reached only after the ending has been seen for the first time; StepLeave sends every
        // other departure straight to the next case.
        case GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 1:
            if (IsStopInter()) m_phase = GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 10;
            break;
        case GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 10:
            NextScene(TITLE_SCENE_ID);
            // No case handles this value, so the title is requested once and not in each frame.
            m_phase = GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 11;
            break;
        case GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE:
            StepStoryStart();
            break;
        case GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 1:
            StepStoryLoadWait();
            break;
        case GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2:
            StepStoryRun();
            break;
        default:
            break;  // 200, 250, 311, 400, 500: nothing to do
    }
}

// A save asked for in the last frames, not yet started because a job was running, still
// goes out: the program finishes every started write before it exits.
void GameMainScene::OnDestroy() {
    if (m_saveGameData) {
        m_saveGameData = false;
        StartSaveData();
    }
    // There is no later frame to wait for, so the remaining pages are started one after another
    // without asking whether m_file is busy. If page 0 has already gone out, the loop goes on from
    // page 1.
    while (m_saveMemoData && WriteNextMemoPage()) {
    }
    m_saveMemoData = false;
    ReleaseAnswerObject();
}

// Phases

void GameMainScene::StepInit() {
    if (m_quiz) m_quiz->SetScene(this);
    if (m_itemList) m_itemList->SetScene(this);
    if (m_detailWindow) m_detailWindow->SetScene(this);
    if (m_answer) m_answer->SetScene(this);
    platform::SceneObject* holder = m_answerParent;
    // Without a parent from the scene data the answer screen goes under the scene root, or failing
    // that under this object.
    if (!holder && Object()->OwnerScene()) holder = Object()->OwnerScene()->Root();
    if (!holder) holder = Object();
    // Only starts the creation; TakeAnswerObject collects the result in a later frame. The choice
    // is made here once, so a flag that changes during play does not exchange the screen.
    m_answerHandle = platform::AssetLoader::Instance().InstantiateAsync(
        GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR) ? "Answer2" : "Answer1", holder);
    // The item list and the card count are derived from the flags, so both have to be rebuilt
    // before the rooms are shown.
    if (m_itemList) m_itemList->RestoreFromFlags();
    CountCards();
    // The same counter serves reading here and writing later. It stands at the last page when
    // loading ends, which is why StartMemoSave sets it back to 0.
    m_memoSaveNo = 0;
    m_phase = GAME_PARENT_SCENE_MEMO_LOAD_PHASE;
}

void GameMainScene::StepMemoLoadStart() {
    auto file = std::make_unique<KovFile>();
    file->LoadFileData("memo" + std::to_string(m_memoSaveNo) + ".bin");
    m_file.SetFile(std::move(file));
    // Keeps SaveStep from starting a job: a new file in m_file would replace this one before
    // StepMemoLoadWait has taken its bytes.
    m_memoReadPending = true;
    m_phase = GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 1;
}

void GameMainScene::StepMemoLoadWait() {
    const KovFile* file = m_file.GetFile();
    // Page loading also waits for the answer screen, so the rooms cannot appear before it exists.
    // With no file at all there is nothing to wait for and the page is passed over.
    if ((file && !file->IsEnd()) || !m_answerObject) return;
    // A missing or short file leaves the page blank; bytes past the page are not ours.
    if (m_memo && file && file->GetData()) MemoPageFromFile(*file->GetData(), m_memo->GetBuffer(m_memoSaveNo));
    m_memoReadPending = false;
    // SetBuffer is called once, after the last page has been filled in.
    if (m_memoSaveNo >= kMemoPageCount - 1) {
        if (m_memo) m_memo->SetBuffer();
        m_phase = GAME_PARENT_SCENE_MEMO_LOAD_PHASE + 2;
        return;
    }
    ++m_memoSaveNo;
    // Back to the load phase for the next page: pages are read strictly one by one, since m_file
    // holds a single file.
    m_phase = GAME_PARENT_SCENE_MEMO_LOAD_PHASE;
}

void GameMainScene::StepShowRooms() {
    SetLoadingVisible(false);
    ClickNG(false);
    // The switcher's own change: resuming in a story view does not replay its story.
    if (m_quiz) m_quiz->ChangeBG(GlobalData::GetBgNo());
    // A new record begins with story 1, and a cleared one begins with story 6 until that has been
    // played. Neither fades in here, because their table rows have EndStory do it; any other
    // record fades in at once.
    if (!GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001)) {
        StartScript(1);
    } else if (GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR) &&
               !GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_001)) {
        StartScript(6);
    } else {
        BWIn(kFadeTime);
        m_phase = GAME_PARENT_SCENE_BI_WAIT_PHASE;
    }
}

void GameMainScene::StepExplore(float dt) {
    // True when the counter has reached kCardCount. Waiting for the detail window lets the player
    // close it before story 7 starts, and that story's flag, set when it ends, keeps it from
    // starting again.
    if (m_cardNum > kCardCount - 1 && !IsDetailWindowOpen() && !GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_SP_002))
        StartScript(7);
    RunInfoTimer(dt);
}

void GameMainScene::StepLeave() {
    if (!IsBWOIEnd()) return;
    // Done under the black screen. OnDestroy calls this again, which is harmless because the
    // handle is reset here.
    ReleaseAnswerObject();
    SetLoadingVisible(true);
    // m_clearEnd is set when the ending is reached with FLAG_ID_CLEAR still clear; that departure
    // first waits until IsStopInter answers true.
    m_phase = m_clearEnd ? GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 1 : GAME_PARENT_SCENE_END_BO_WAIT_PHASE + 10;
}

void GameMainScene::StepStoryStart() {
    // Passes over the playing but not the ending of the story: the run phase leads to EndStory,
    // which sets the flag, resets the room and requests the save as usual.
    if (GlobalData::IsScriptSkip() || !m_script) {
        m_phase = GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2;
        return;
    }
    m_scriptSkip = false;
    m_reviewCheck = -2;
    // A story may end with its mask still on, so the mask is taken off before the next one is
    // shown.
    if (m_scriptMaskBG) m_scriptMaskBG->SetActive(false);
    if (m_scriptMask) m_scriptMask->SetEnabled(false);
    ShowStory(true);
    // The engine forgets the host's objects at the end of every script.
    for (size_t i = m_chara.size(); i-- > 0;)
        if (m_chara[i]) m_script->SetCharaData(int32_t(i + 1), m_chara[i]->Object());
    // Scripts count characters from 1 and backgrounds from 100: m_chara[0] is character 1 and
    // m_scriptBg[2] is node 102. ScriptSetCharaAlpha takes the 1 off again.
    for (size_t i = 0; i < m_scriptBg.size(); ++i)
        if (m_scriptBg[i]) m_script->SetBgNode(int32_t(100 + i), m_scriptBg[i]);
    if (!m_chara.empty() && m_chara[0]) m_chara[0]->SetVisible(false);
    if (auto* anim = ScriptObjectAnim()) anim->SetBool("Start", true);
    // Story 3 loads "adv3" and "text3".
    const std::string no = std::to_string(m_scriptNo);
    m_script->SetScript("adv" + no, "text" + no);  // the stories keep no flags of their own
    m_phase = GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 1;
}

void GameMainScene::StepStoryLoadWait() {
    // m_script needs no test here, as StepStoryStart sends a scene without an engine past this
    // phase.
    if (!m_script->IsScriptLoad()) return;
    SetLoadingVisible(false);
    m_script->StartScript();
    m_phase = GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2;
}

void GameMainScene::StepStoryRun() {
    if (!m_script || m_script->IsStop()) {
        EndStory();
        return;
    }
    // Skipping works by sending a tap in each frame, so the script still runs through all its
    // steps. No taps are sent while m_reviewCheck is -1.
    if (m_scriptSkip && m_reviewCheck != -1) m_script->TouchFunc();
}

void GameMainScene::EndStory() {
    const bool skipped = GlobalData::IsScriptSkip();
    // With stories switched off, StepStoryStart did not set "Start", so there is nothing to take
    // back.
    if (!skipped)
        if (auto* anim = ScriptObjectAnim()) anim->SetBool("Start", false);
    ShowStory(false);
    // The usual way on; the ending overwrites it below.
    m_phase = GAME_PARENT_SCENE_WAIT_PHASE;
    // Only a request. SaveStep acts on it in a later frame, by which time the flag set further
    // down is part of the record.
    m_saveGameData = true;
    // The table has no row for such a number, so the story ends with nothing but the save.
    if (m_scriptNo < kStoryFirst || m_scriptNo > kStoryLast) return;
    static constexpr auto kEnds = GameMainSceneStoryEnds::Rows();
    const StoryEnd& end = kEnds[size_t(m_scriptNo - kStoryFirst)];
    if (m_scriptNo == kStoryEnding) {
        // No script has darkened the screen in this case, so the fade that StepLeave waits for is
        // started here.
        if (skipped) BlackOut(kFadeTime);
        // Must be read before SetFlag below, because the ending's row sets this very flag;
        // afterwards a first clearing could not be told from a later one.
        if (!GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR)) m_clearEnd = true;
        m_phase = GAME_PARENT_SCENE_END_BO_WAIT_PHASE;
    }
    GlobalData::SetFlag(end.played);
    // Two tests: whether the story has a room to reset at all, and whether the scene data filled
    // that reference.
    if (end.reset && this->*end.reset) (this->*end.reset)->NumberReset();
    // A new player is shown how to play as the house first fades in.
    if (m_scriptNo == kStoryFirst && m_menu) m_menu->InfoStart(this);
    if (end.fadeIn) BWIn(kFadeTime);
}

// Saving

void GameMainScene::SaveStep() {
    // One job at a time, and none while a page that was read still waits to be collected.
    if (m_file.IsBusy() || m_memoReadPending) return;
    // The game record goes before the memo pages. Several requests made before this point lead to
    // a single save.
    if (m_saveGameData) {
        m_saveGameData = false;
        StartSaveData();
        return;
    }
    if (m_saveMemoData && !WriteNextMemoPage()) m_saveMemoData = false;
}

// Starts writing page m_memoSaveNo and moves on; false once the last page has started
// (or there is no pad with pages to write).
bool GameMainScene::WriteNextMemoPage() {
    if (!m_memo || !m_memo->HasPages() || m_memoSaveNo < 0 || m_memoSaveNo >= kMemoPageCount) return false;
    // The counter moves on before the write, so the next call takes the next page whatever becomes
    // of this one.
    const int no = m_memoSaveNo++;
    auto file = std::make_unique<KovFile>();
    file->SaveFileData("memo" + std::to_string(no) + ".bin", MemoPageToFile(m_memo->GetBuffer(no)));
    m_file.SetFile(std::move(file));
    // False after the last page still means that a page was started; it tells SaveStep and
    // OnDestroy that no more are left.
    return m_memoSaveNo < kMemoPageCount;
}

// Operations

void GameMainScene::StartScript(int no) {
    // Only notes the request, so it can be called from a room, a script function or a step. If two
    // calls come before the phase is handled, the later number wins.
    m_scriptNo = no;
    m_phase = GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE;
}

void GameMainScene::ChangeBG(int no) {
    if (!m_quiz) {
        platform::Log::Warn("GAME", "no room switcher for view " + std::to_string(no));
        return;
    }
    // The room changes first, so the new view is in place when the story begins. ChangeBG(32) with
    // FLAG_ID_SCRIPT_003 clear shows view 32 and then requests story 3.
    m_quiz->ChangeBG(no);
    for (const StoryView& v : kStoryViews)
        if (v.view == no && !GlobalData::IsFlag(v.played)) StartScript(v.story);
}

void GameMainScene::StartGameSave() { m_saveGameData = true; }

void GameMainScene::StartMemoSave() {
    // A request made while pages are still being written starts again from page 0, so that pages
    // already written get the newest drawing too.
    m_saveMemoData = true;
    m_memoSaveNo = 0;
}

void GameMainScene::CountCards() {
    m_cardNum =
        int(std::count_if(kCardFlags.begin(), kCardFlags.end(), [](FLAG_ID f) { return GlobalData::IsFlag(f); }));
    // The cards belong to the playthrough after the ending, so the counter stays hidden until
    // then.
    if (m_card) m_card->SetActive(GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR));
    ShowCardNum();
}

void GameMainScene::ShowCardNum() {
    if (m_cardNumImage) m_cardNumImage->SetNumber(m_cardNum);
    if (m_cardNumText) m_cardNumText->SetText(std::to_string(m_cardNum));
}

void GameMainScene::AddCardNum() {
    // Adds one without looking at the flags. The caller must set the card's flag as well, or the
    // next CountCards will give a lower number.
    ++m_cardNum;
    ShowCardNum();
}

void GameMainScene::SetInfoText(int no, float maxTime) {
    // Each text starts with its full time. A maxTime of 0 keeps it up until the next call.
    m_infoTimer = 0;
    m_infoMaxTime = maxTime;
    if (!m_infoText) return;
    if (no <= 0)
        m_infoText->SetText("");
    else
        SetText(m_infoText, "ST_INFO_" + KovMain::KovNumberString(no, 3, 10));
}

void GameMainScene::RunInfoTimer(float dt) {
    // Called only from StepExplore, so the time stands still during stories and fades.
    if (m_infoMaxTime <= 0) return;
    m_infoTimer += dt;
    // Clears the text and, with the limit back at 0, stops the timer as well.
    if (m_infoTimer >= m_infoMaxTime) SetInfoText(0, 0);
}

void GameMainScene::ClickNG(bool ng) {
    if (m_clickNgObject) m_clickNgObject->SetActive(ng);
}

bool GameMainScene::IsClickNG() const { return m_clickNgObject && m_clickNgObject->IsActiveSelf(); }

void GameMainScene::SetItemList(ITEM_ID itemId) {
    if (m_itemList) m_itemList->AddItemList(itemId);
}

void GameMainScene::UnsetItemList(ITEM_ID itemId) {
    if (m_itemList) m_itemList->DeleteItemList(itemId);
}

GameMainScene::ITEM_ID GameMainScene::GetSelectItem() const {
    return ITEM_ID(m_itemList ? m_itemList->GetSelectId() : ITEM_ID_NON);
}

ItemListObject* GameMainScene::GetItemListObject(int itemId) const {
    return m_itemList ? m_itemList->GetItemListObject(itemId) : nullptr;
}

bool GameMainScene::StartDetailWindow(ITEM_ID itemId) {
    // A window still sliding out cannot take a new item: the caller tries again later.
    if (!m_detailWindow || m_detailWindow->IsCloseAnim()) return false;
    // The item id doubles as the number of the info text. With no time limit the text stays until
    // CloseDetailWindow clears it.
    SetInfoText(itemId, 0);
    m_detailWindow->StartWindow(itemId);
    return true;
}

void GameMainScene::CloseDetailWindow(bool se) {
    SetInfoText(0, 0);
    if (m_detailWindow) m_detailWindow->EndWindow(se);
}

// The narrower of the two tests: true only in the waiting status, while IsDetailWindowOpen holds
// in every status but NON.
bool GameMainScene::IsDetailWindow() const {
    return m_detailWindow && m_detailWindow->Status() == DetailWindow::DETAIL_STATUS_WAIT;
}

bool GameMainScene::IsDetailWindowOpen() const {
    return m_detailWindow && m_detailWindow->Status() != DetailWindow::DETAIL_STATUS_NON;
}

int GameMainScene::GetDetailWindowItemId() const { return IsDetailWindowOpen() ? m_detailWindow->GetItemId() : -1; }

void GameMainScene::SetLeftButtonActive(bool active) {
    if (m_leftButton) m_leftButton->SetActive(active);
}

void GameMainScene::SetRightButtonActive(bool active) {
    if (m_rightButton) m_rightButton->SetActive(active);
}

void GameMainScene::SetBackButtonActive(bool active) {
    if (m_backButton) m_backButton->SetActive(active);
}

void GameMainScene::ToTitle() {
    // Accepted while exploring or waiting for the end animation. The phase set below then turns
    // away a second press during the fade.
    if (m_phase != GAME_PARENT_SCENE_WAIT_PHASE && m_phase != GAME_PARENT_SCENE_END_ANIM_WAIT_PHASE) return;
    SeAllLoopStop();
    SEPlay(GLOBAL_SE_OK_NO);
    BlackOut(kFadeTime);
    m_phase = GAME_PARENT_SCENE_END_BO_WAIT_PHASE;
}

// The hint number is the room's position in m_hintBGNo plus 1, which leaves 0 free to mean that
// there is none. A room at index 4 gets hint 5; for a room listed twice the first place counts.
int GameMainScene::HintNo(int room) {
    const auto it = std::find(m_hintBGNo.begin(), m_hintBGNo.end(), room);
    return it == m_hintBGNo.end() ? 0 : int(it - m_hintBGNo.begin()) + 1;
}

// The hint button is offered only in the rooms that have a hint.
void GameMainScene::SetHintBtn(int no) {
    if (m_hintButton) m_hintButton->SetActive(HintNo(no) > 0);
}

int GameMainScene::PlayingStory() const {
    // m_scriptNo keeps the last story's number after it has ended, so the phase has to tell
    // whether one is being started, loaded or run.
    const bool playing =
        m_phase >= GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE && m_phase <= GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE + 2;
    return playing ? m_scriptNo : 0;
}

std::optional<std::vector<uint8_t>> GameMainScene::MemoPage(int no) const {
    if (!m_memo || !m_memo->HasPages() || no < 0 || no >= kMemoPageCount) return std::nullopt;
    // Gives the page in the form WriteNextMemoPage saves, so it can be compared with the file.
    return MemoPageToFile(m_memo->GetBuffer(no));
}

// Handlers

void GameMainScene::OnLRButtonClick(bool left) {
    if (m_quiz) m_quiz->OnLRButtonClick(left);
}

void GameMainScene::OnBackButtonClick() {
    if (m_quiz) m_quiz->OnBackButtonClick();
}

void GameMainScene::MenuButtonClick() {
    KetteiSePlay();
    if (m_menu) m_menu->MenuStart(this, true);
}

// Escape closes the topmost panel with its own close button, else opens the options menu
// as the menu button would; whatever covers a button (the tap blocker, a story, a fade)
// keeps it from being pressed.
bool GameMainScene::OnBack() {
    platform::SceneObject* menu = m_menu ? m_menu->Object() : nullptr;
    platform::SceneObject* scene = SceneRoot();
    // The rows are tried in this order, so a new panel belongs above whatever it covers, and
    // MenuButtonClick has to stay last because it opens something instead of closing it. The 0 is
    // the options menu's close button.
    const platform::BackButton rows[] = {
        {scene, "OnAnswerBack"},
        {menu, "OnClick", 0},
        {scene, "OnButtonPush", Memo::MEMO_BUTTON_CLOSE},
        {scene, "OnCloseButton"},
        {scene, "OnWarpOffButton"},
        {scene, "MenuButtonClick"},
    };
    return platform::PressFirstBackButton(rows);
}

void GameMainScene::MemoButtonClick() {
    KetteiSePlay();
    if (m_memo) m_memo->MemoStart(m_quiz ? m_quiz->GetBgNo() : 0);
}

void GameMainScene::OnClickHintButton() {
    KetteiSePlay();
    const int hint = HintNo(m_quiz ? m_quiz->GetBgNo() : 0);
    if (hint > 0) StartWindow(GlobalData::GetStringData("ST_HINT_" + KovMain::KovNumberString(hint, 3, 10)), 0, {});
}

// The step the player is on: the first milestone of the current playthrough not yet
// reached. Later flags are not looked at, so one set out of order skips nothing.
void GameMainScene::AnswerStart() {
    const bool cleared = GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
    const std::span<const FLAG_ID> milestones = cleared ? std::span<const FLAG_ID>(kAnswerMilestones2)
                                                        : std::span<const FLAG_ID>(kAnswerMilestones1);
    const auto next = std::find_if(milestones.begin(), milestones.end(), [](FLAG_ID f) { return !GlobalData::IsFlag(f); });
    // With the poster and the brush found but not the stick, the first clear flag is row 2 and
    // entry 2 is drawn, even if a later flag is set. With all fifteen set, the distance to the end
    // is 15, the last entry.
    if (m_answer) m_answer->DrawStart(int(next - milestones.begin()));
}
// Which groups of the warp list are offered is decided from the flags each time it opens.
void GameMainScene::OnWarpButton() {
    // group n + 1 opens with the story of the first visit to its area
    static constexpr FLAG_ID kGroupFlags[] = {GlobalData::FLAG_ID_SCRIPT_002, GlobalData::FLAG_ID_SCRIPT_003,
                                              GlobalData::FLAG_ID_SCRIPT_004};
    static constexpr float kShortHeight = 340, kTallHeight = 510;  // the third row holds groups 2 and 3
    KetteiSePlay();
    bool tall = false;
    // Starts at 1: group 0 depends on no flag and is left as it is.
    for (size_t g = 1; g < m_warpButtonGroup.size(); ++g) {
        // Group 2 looks at kGroupFlags[1], FLAG_ID_SCRIPT_003. The size test comes first, so a
        // group beyond the three flags is hidden and nothing is read past the table.
        const bool shown = g <= std::size(kGroupFlags) && GlobalData::IsFlag(kGroupFlags[g - 1]);
        if (m_warpButtonGroup[g]) m_warpButtonGroup[g]->SetActive(shown);
        tall = tall || (shown && g >= 2);
    }
    // With only FLAG_ID_SCRIPT_002 set, group 1 is shown and the content is 340 high; group 2 or 3
    // needs the third row and makes it 510.
    if (m_warpContent) m_warpContent->Local().size.y = tall ? kTallHeight : kShortHeight;
    if (m_warpBG) m_warpBG->SetActive(true);
}

void GameMainScene::OnWarpOffButton() {
    CancelSePlay();
    if (m_warpBG) m_warpBG->SetActive(false);
}

void GameMainScene::OnWarp(int no) {
    KetteiSePlay();
    // The panel closes before the number is tested, so a refused warp also brings the player back
    // to the room.
    if (m_warpBG) m_warpBG->SetActive(false);
    if (no < 1 || no > kViewMax) {
        platform::Log::Warn("GAME", "warp to view " + std::to_string(no) + " ignored: no such view");
        return;
    }
    // Goes through ChangeBG and not straight to the switcher, so a warp can set off a view's story
    // too.
    ChangeBG(no);
}

void GameMainScene::OnScriptSkip() {
    // Only turns the switch over. StepStoryRun reads it in each frame and StepStoryStart turns it
    // off again for the next story.
    m_scriptSkip = !m_scriptSkip;
    KetteiSePlay();
}

void GameMainScene::OnScriptSkipDown() { SetSkipColour(kSkipDownColour); }
void GameMainScene::OnScriptSkipUp() { SetSkipColour(platform::Color{}); }

void GameMainScene::SetSkipColour(platform::Color colour) {
    platform::TextLabel* caption = m_changeText.empty() ? nullptr : m_changeText[0];
    // The images take the caption's transparency, so button and text stay alike; without a caption
    // they are opaque.
    colour.a = caption ? caption->GetColor().a : 1.f;
    if (caption) caption->SetColor(colour);
    for (platform::Image* image : m_skipImg)
        if (image) image->SetColor(colour);
}

// Story layer

void GameMainScene::ShowStory(bool show) {
    if (m_script && m_script->Object()) m_script->Object()->SetActive(show);
    if (m_skipButton) m_skipButton->SetActive(show);
}

platform::AnimationStateMachine* GameMainScene::ScriptObjectAnim() const {
    return m_script && m_script->Object() ? m_script->Object()->GetComponent<platform::AnimationStateMachine>()
                                          : nullptr;
}

void GameMainScene::TakeAnswerObject() {
    // Nothing to do once the screen is taken, after it has been released, or while it is still
    // being created.
    if (m_answerObject || !m_answerHandle || !m_answerHandle->IsDone()) return;
    if (m_answerHandle->Succeeded()) {
        m_answerObject = m_answerHandle->Result();
        if (m_answer) m_answer->SetAnswerSub(m_answerObject);
        return;
    }
    // Without it the scene waits on its loading screen for good; say why once.
    if (!m_answerFailReported)
        platform::Log::Error(
            "GAME", "answer screen \"" + m_answerHandle->Address() + "\" was not created: " + m_answerHandle->Error());
    m_answerFailReported = true;
}

void GameMainScene::ReleaseAnswerObject() {
    if (!m_answerHandle) return;
    // The loader is asked to take the object back first; only when it answers false is the object
    // destroyed here.
    if (!platform::AssetLoader::Instance().Release(m_answerHandle))
        if (platform::SceneObject* o = m_answerHandle->Result()) o->Destroy();
    // Without a handle, TakeAnswerObject returns at once and cannot pick up the released object
    // again.
    m_answerHandle.reset();
    m_answerObject = nullptr;
}

// Script functions

void GameMainScene::RegisterScriptFunctions() {
    using Fn = int32_t (GameMainScene::*)(const KovScriptSetData&, void*);
    // The engine lives on the story layer and may outlive this controller.
    auto bind = [this, alive = Object()->Lifetime()](Fn fn) {
        return [this, alive, fn](const KovScriptSetData& d, void* s) {
            // Once the controller is gone the script is told to go on; kStop would leave it
            // waiting at this call.
            return alive.expired() ? kContinue : (this->*fn)(d, s);
        };
    };
    static constexpr std::pair<GAME_SCRIPT_FUNCTION_ID, Fn> kFunctions[] = {
        {SCRIPT_FUNC_SET_CHARA_ALPHA, &GameMainScene::ScriptSetCharaAlpha},
        {SCRIPT_FUNC_START_MASK, &GameMainScene::ScriptStartMask},
        {SCRIPT_FUNC_CHECK_MASK, &GameMainScene::ScriptCheckMask},
        {SCRIPT_FUNC_MASK_OFF, &GameMainScene::ScriptMaskOFF},
        {SCRIPT_FUNC_ANIM, &GameMainScene::ScriptAnim},
        {SCRIPT_FUNC_CHECK_SCENE_ANIM, &GameMainScene::ScriptCheckAnim},
        {SCRIPT_FUNC_OPENING_ANIM, &GameMainScene::ScriptOpeningAnim},
        {SCRIPT_FUNC_CHANGE_BG, &GameMainScene::ScriptChangeBG},
        {SCRIPT_FUNC_BG_CHANGE, &GameMainScene::ScriptBGChange},
    };
    for (const auto& [id, fn] : kFunctions) m_script->SetFunction(bind(fn), id, m_script);
}

int32_t GameMainScene::ScriptSetCharaAlpha(const KovScriptSetData& setData, void*) {
    const int32_t no = setData.Arg(0);
    // Needs three arguments. With 2, 128 and 500 the character m_chara[1] goes to an alpha of
    // about 0.5 with a time of 0.5. Missing arguments or an unknown character change nothing.
    if (setData.ints.size() < 3 || no < 1 || size_t(no) > m_chara.size()) return kContinue;
    if (auto* chara = dynamic_cast<CeapChara*>(m_chara[size_t(no - 1)]))
        chara->SetAlpha(float(setData.Arg(1)) / 255.f, float(setData.Arg(2)) / 1000.f);
    return kContinue;
}

int32_t GameMainScene::ScriptStartMask(const KovScriptSetData&, void*) {
    if (m_scriptMask) m_scriptMask->SetEnabled(true);
    if (m_scriptMaskBG) m_scriptMaskBG->SetActive(true);
    if (auto* anim = ScriptObjectAnim()) anim->SetTrigger("MatStart");
    // Makes the next ScriptCheckMask wait its one frame again.
    m_maskCheckWaited = false;
    return kContinue;
}

int32_t GameMainScene::ScriptCheckMask(const KovScriptSetData&, void*) {
    constexpr int kMaskLayer = 1;
    // The first check after the start waits a frame: checked in the frame of the trigger,
    // layer 1 still shows its idle state, which has long played to its end.
    if (!m_maskCheckWaited) {
        m_maskCheckWaited = true;
        return kStop;
    }
    const auto* anim = ScriptObjectAnim();
    // Without an animator or its mask layer no end would ever be reached, so the script is let go
    // on.
    if (!anim || anim->LayerCount() <= kMaskLayer) return kContinue;
    return anim->NormalizedTime(kMaskLayer) < 1.f ? kStop : kContinue;
}

int32_t GameMainScene::ScriptMaskOFF(const KovScriptSetData&, void*) {
    if (m_scriptMask) m_scriptMask->SetEnabled(false);
    if (m_scriptMaskBG) m_scriptMaskBG->SetActive(false);
    return kContinue;
}

int32_t GameMainScene::ScriptAnim(const KovScriptSetData& setData, void*) {
    // A missing first argument becomes -1 and is turned away below.
    const int32_t no = setData.Arg(0, -1);
    if (no < 0 || size_t(no) >= m_scriptAnim.size() || !m_scriptAnim[size_t(no)]) return kContinue;
    // The arguments 2 and 3 fire "Start3" on m_scriptAnim[2]; the argument 2 alone fires plain
    // "Start".
    const std::string trigger = setData.ints.size() >= 2 ? "Start" + std::to_string(setData.ints[1]) : "Start";
    m_scriptAnim[size_t(no)]->SetTrigger(trigger);
    return kContinue;
}

int32_t GameMainScene::ScriptCheckAnim(const KovScriptSetData& setData, void*) {
    // The first check waits a frame so that a trigger fired in this frame is taken up.
    if (m_scriptAnimTimer == 0) {
        m_scriptAnimTimer = 1;
        return kStop;
    }
    const int32_t no = setData.Arg(0, -1);
    // An unknown number or an empty slot must not hold up the script, so it counts as finished.
    if (no < 0 || size_t(no) >= m_scriptAnim.size() || !m_scriptAnim[size_t(no)]) return kContinue;
    const platform::AnimationStateMachine* anim = m_scriptAnim[size_t(no)];
    if (anim->LayerCount() < 1) return kContinue;
    return anim->NormalizedTime(0) < 1.f ? kStop : kContinue;
}

int32_t GameMainScene::ScriptOpeningAnim(const KovScriptSetData& setData, void*) {
    // Set before the early return, so the next ScriptCheckAnim waits its frame even when no
    // trigger is fired here.
    m_scriptAnimTimer = 0;
    if (setData.ints.empty() || m_scriptBg.size() < 2 || !m_scriptBg[1]) return kContinue;
    // The opening is tied to the second background, script node 101; the argument chooses only the
    // trigger, so 2 fires "Start2".
    if (auto* anim = m_scriptBg[1]->GetComponent<platform::AnimationStateMachine>())
        anim->SetTrigger("Start" + std::to_string(setData.ints[0]));
    return kContinue;
}

int32_t GameMainScene::ScriptChangeBG(const KovScriptSetData& setData, void*) {
    if (!setData.ints.empty()) ChangeBG(setData.ints[0]);
    return kContinue;
}

int32_t GameMainScene::ScriptBGChange(const KovScriptSetData&, void*) { return kContinue; }

}  // namespace tundra

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "scene/ParentScene.h"

namespace platform {
class AnimationStateMachine;
class AssetHandle;
class Image;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class Answer;
class DetailWindow;
class ItemList;
class ItemListObject;
class KovNumberImage;
class KovScript;
class KovScriptChara;
class Menu;
class Memo;
class QuizBG;
class QuizData;
class WarpScroll;
struct KovScriptSetData;

// The controller of the game scene and the hub of everything in it: rooms, inventory,
// detail window, story scenes (and later the memo pad, answers, warp menu and options
// menu) reach each other only through its operations. A phase machine advanced once a
// frame: it wires the parts, rebuilds the inventory and card count from the flags, reads
// the memo pages, shows the saved view, plays story scenes and leaves for the title.
class GameMainScene : public ParentScene {
public:
    // values are phases of the controller; in-between values are used freely
    enum GAME_PARENT_SCENE_PHASE : int32_t {
        GAME_PARENT_SCENE_INIT_PHASE = 0,
        GAME_PARENT_SCENE_BI_WAIT_PHASE = 10,
        GAME_PARENT_SCENE_MEMO_LOAD_PHASE = 50,
        GAME_PARENT_SCENE_WAIT_PHASE = 100,
        GAME_PARENT_SCENE_END_ANIM_WAIT_PHASE = 200,
        GAME_PARENT_SCENE_ALL_END_ANIM_WAIT_PHASE = 250,
        GAME_PARENT_SCENE_END_BO_WAIT_PHASE = 300,
        GAME_PARENT_SCENE_RETRY_BO_WAIT_PHASE = 400,
        GAME_PARENT_SCENE_NEXT_BO_WAIT_PHASE = 500,
        GAME_PARENT_SCENE_SCRIPT_WAIT_PHASE = 600,
    };

    // The items. 0 and -1 mean "no item" to callers and are not members.
    enum ITEM_ID : int32_t {
        ITEM_ID_KEY1 = 1,
        ITEM_ID_KEY2 = 2,
        ITEM_ID_KEY3 = 3,
        ITEM_ID_BRUSH = 4,
        ITEM_ID_BOU = 5,
        ITEM_ID_LONG_BRUSH = 6,
        ITEM_ID_POSTER = 7,
        ITEM_ID_COIN1 = 8,
        ITEM_ID_COIN2 = 9,
        ITEM_ID_DAISHA = 10,
        ITEM_ID_TAIYA1 = 11,
        ITEM_ID_TAIYA2 = 12,
        ITEM_ID_CHICKEN = 13,
        ITEM_ID_PEN = 14,
        ITEM_ID_BOMB = 15,
        ITEM_ID_LITER = 16,
        ITEM_ID_CARD = 17,
        ITEM_ID_DAI = 18,
    };
    static constexpr int32_t ITEM_ID_NON = -1;
    static constexpr int32_t ITEM_ID_MAX = 18;

    // Script functions the game scene adds to those of every scene.
    using GAME_SCRIPT_FUNCTION_ID = KovScriptFunctionIds::GAME_SCRIPT_FUNCTION_ID;
    using enum KovScriptFunctionIds::GAME_SCRIPT_FUNCTION_ID;

    static constexpr int kMemoPageCount = 10;
    // The page files of the shipped pad, whose surface picture is 540 x 740: red, green
    // and blue for each pixel. The pad itself takes the size from its picture.
    static constexpr int kMemoPageWidth = 540;
    static constexpr int kMemoPageHeight = 740;
    static constexpr size_t kMemoPageBytes = size_t(3) * kMemoPageWidth * kMemoPageHeight;
    static constexpr int kCardCount = 11;
    static constexpr int kHintCount = 21;

    GameMainScene();
    ~GameMainScene() override;

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    int32_t GetSceneKind() const override { return 0; }
    void MenuEnd() override {}
    bool OnBack() override;

    // Operations offered to rooms, aids and scripts
    void StartScript(int no);
    void ChangeBG(int no);
    void StartGameSave();
    void StartMemoSave();
    int GetCardNum() const { return m_cardNum; }
    void AddCardNum();
    void SetInfoText(int no, float maxTime);
    void ClickNG(bool ng);
    void SetItemList(ITEM_ID itemId);
    void UnsetItemList(ITEM_ID itemId);
    // The selected item of the strip; ITEM_ID_NON (-1) when none is selected.
    ITEM_ID GetSelectItem() const;
    ItemListObject* GetItemListObject(int itemId) const;
    bool StartDetailWindow(ITEM_ID itemId);
    void CloseDetailWindow(bool se);
    bool IsDetailWindow() const;
    bool IsDetailWindowOpen() const;
    int GetDetailWindowItemId() const;
    void StartWhiteOut(float t) { WhiteOut(t); }
    void StartBlackOut(float t) { BlackOut(t); }
    void StartBWIn(float t) { BWIn(t); }
    bool CheckBWOIEnd() const { return IsBWOIEnd(); }
    void SetLeftButtonActive(bool active);
    void SetRightButtonActive(bool active);
    void SetBackButtonActive(bool active);
    void ToTitle();
    void ItemClick(platform::Vec2) {}
    void SetHintBtn(int no);

    // Handlers bound in the scene data
    void OnLRButtonClick(bool left);
    void OnBackButtonClick();
    void MenuButtonClick();
    void MemoButtonClick();
    void OnClickHintButton();
    void AnswerStart();
    void OnWarpButton();
    void OnWarpOffButton();
    void OnWarp(int no);
    void OnScriptSkip();
    void OnScriptSkipDown();
    void OnScriptSkipUp();

    // Queries for the automation's dump and for tests
    int Phase() const { return m_phase; }
    int ScriptNo() const { return m_scriptNo; }
    bool IsClickNG() const;
    QuizData* Quiz() const { return m_quiz; }
    ItemList* GetItemList() const { return m_itemList; }
    DetailWindow* GetDetailWindow() const { return m_detailWindow; }
    KovScript* Script() const { return m_script; }
    platform::SceneObject* AnswerObject() const { return m_answerObject; }
    Memo* GetMemo() const { return m_memo; }
    // Memo page n as its file holds it; none without a pad or for no such page.
    std::optional<std::vector<uint8_t>> MemoPage(int no) const;
    // The story scene being played (phases 600 to 602); 0 while none plays.
    int PlayingStory() const;
    bool IsGameSaveRequested() const { return m_saveGameData; }
    bool IsMemoSaveRequested() const { return m_saveMemoData; }
    int MemoSaveNo() const { return m_memoSaveNo; }
    bool IsClearEnd() const { return m_clearEnd; }
    platform::TextLabel* InfoText() const { return m_infoText; }
    platform::SceneObject* SkipButton() const { return m_skipButton; }
    Menu* GetMenu() const { return m_menu; }
    Answer* GetAnswer() const { return m_answer; }

    // Script functions of the game scene, registered after those of every scene. Each
    // answers a label, ADV_FUNCTION_RETURN_STOP or ADV_FUNCTION_RETURN_CONTINUE.
    int32_t ScriptSetCharaAlpha(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptStartMask(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCheckMask(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptMaskOFF(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptAnim(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptCheckAnim(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptOpeningAnim(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptChangeBG(const KovScriptSetData& setData, void* scliptData);
    int32_t ScriptBGChange(const KovScriptSetData& setData, void* scliptData);

    // The skip button's caption and images while it is held down (the caption's alpha
    // is kept).
    static constexpr platform::Color kSkipDownColour{207.f / 255.f, 1.f, 247.f / 255.f, 1.f};

private:
    friend struct GameMainSceneStoryEnds;  // the table of what each story's end changes

    // Phase steps
    void StepInit();
    void StepMemoLoadStart();
    void StepMemoLoadWait();
    void StepShowRooms();
    void StepExplore(float dt);
    void StepLeave();
    void StepStoryStart();
    void StepStoryLoadWait();
    void StepStoryRun();
    void EndStory();

    void SaveStep();
    bool WriteNextMemoPage();
    void RunInfoTimer(float dt);
    void CountCards();
    void ShowCardNum();
    // The hint of a room: its place in m_hintBGNo plus one; 0 for a room without one.
    static int HintNo(int room);
    void RegisterScriptFunctions();
    void ShowStory(bool show);
    void SetSkipColour(platform::Color colour);
    platform::AnimationStateMachine* ScriptObjectAnim() const;
    void TakeAnswerObject();
    void ReleaseAnswerObject();

    // Scene data
    DetailWindow* m_detailWindow = nullptr;
    ItemList* m_itemList = nullptr;
    platform::SceneObject* m_leftButton = nullptr;
    platform::SceneObject* m_rightButton = nullptr;
    platform::SceneObject* m_backButton = nullptr;
    std::vector<platform::TextLabel*> m_changeText;
    KovScript* m_script = nullptr;
    std::vector<KovScriptChara*> m_chara;
    std::vector<platform::SceneObject*> m_scriptBg;
    std::vector<platform::AnimationStateMachine*> m_scriptAnim;
    Memo* m_memo = nullptr;
    QuizData* m_quiz = nullptr;
    platform::SceneObject* m_clickNgObject = nullptr;
    platform::TextLabel* m_infoText = nullptr;
    platform::SceneObject* m_card = nullptr;
    platform::TextLabel* m_cardNumText = nullptr;
    KovNumberImage* m_cardNumImage = nullptr;  // the count in digit pictures, where the scene has them
    platform::SceneObject* m_scriptMaskBG = nullptr;
    platform::Image* m_scriptMask = nullptr;
    platform::SceneObject* m_hintButton = nullptr;
    platform::SceneObject* m_warpBG = nullptr;
    std::vector<platform::SceneObject*> m_warpButtonGroup;  // 0 the hall, 1 to 3 the areas the stories open
    platform::SceneObject* m_warpContent = nullptr;
    WarpScroll* m_warpScroll = nullptr;
    QuizBG* m_resetBG2_1 = nullptr;
    QuizBG* m_resetBG3_1 = nullptr;
    QuizBG* m_resetBG4_2 = nullptr;
    std::vector<platform::Image*> m_skipImg;
    platform::SceneObject* m_skipButton = nullptr;
    Menu* m_menu = nullptr;
    Answer* m_answer = nullptr;
    // Holder of the answer-screen object; the scene's root when the scene names none.
    platform::SceneObject* m_answerParent = nullptr;

    // State
    int m_phase = GAME_PARENT_SCENE_INIT_PHASE;
    platform::SceneObject* m_answerObject = nullptr;
    int m_cardNum = 0;
    bool m_saveGameData = false;
    bool m_saveMemoData = false;
    bool m_clearEnd = false;
    int m_scriptNo = -1;
    int m_memoSaveNo = 0;
    float m_infoTimer = 0;
    float m_infoMaxTime = 0;
    int m_scriptAnimTimer = 0;
    bool m_maskCheckWaited = true;  // the first mask check after a start has waited its frame
    std::shared_ptr<platform::AssetHandle> m_answerHandle;
    bool m_answerFailReported = false;
    // A memo read started in phase 50 owns the file slot until phase 51 has taken its
    // bytes, even once the read itself has ended.
    bool m_memoReadPending = false;

public:
    // Room view of each hint: entry i is the view for which hint i + 1 is shown.
    static constexpr std::array<int, kHintCount> m_hintBGNo = {8,  12, 13, 14, 26, 27, 28, 29, 39, 42, 36,
                                                               49, 50, 51, 52, 53, 55, 56, 57, 58, 20};
};

}  // namespace tundra

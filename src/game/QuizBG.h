#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/core/Component.h"
#include "scene/GLOBAL_SE_DEFINE.h"

namespace platform {
class AnimationStateMachine;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class ItemMainObject;

// The base of every room view: its link to the game scene, one pending action that plays
// an animation of the room and then applies its effects, the standard use of the selected
// item on a spot, and the puzzle kits the rooms combine. A view's spots are buttons bound
// to the room's OnClick(n) in the scene data (a room may use OnClick() instead).
class QuizBG : public platform::Component {
public:
    using ITEM_ID = GameMainScene::ITEM_ID;
    using FLAG_ID = GlobalData::FLAG_ID;

    // A pending room action: plays a trigger of the room's animation, waits, then sets
    // its flag, changes the view, resets a room and lifts the tap blocker as asked.
    class UseItem {
    public:
        UseItem(std::string anim, int itemId, FLAG_ID flag, int bg, QuizBG* numberReset = nullptr,
                float endTime = 0.5f, bool endClickNgFalse = false);

        int m_phase = 0;  // 0 not begun, 1 waiting for the animation, 2 waiting for the end time
        float m_timer = 0;
        std::string m_animName;
        int m_itemId = 0;
        FLAG_ID m_flag = GlobalData::FLAG_ID_NON;
        int m_bg = 0;
        float m_endTime = 0.5f;
        bool m_endClickNgFalse = false;
        QuizBG* m_numberReset = nullptr;
    };

    // The last presses of a sequence lock, newest at index 0; -1 marks an empty entry.
    class QuizRenzokuData {
    public:
        explicit QuizRenzokuData(int max);
        void NumberReset();
        void OnClick(int no);
        std::vector<int> m_num;
    };

    // A row of selectors that each cycle through symbols: images (the selector's children),
    // per-selector symbols, shared symbols or digits.
    class QuizSelectData {
    public:
        // Shared symbols; with none the selectors show digits 0 to 9.
        QuizSelectData(std::vector<platform::TextLabel*> text, const std::vector<std::string>* q);
        QuizSelectData(std::vector<platform::TextLabel*> text, const std::vector<std::vector<std::string>>* qq);
        explicit QuizSelectData(std::vector<platform::SceneObject*> qImage);
        void NumberReset();
        void Reset();
        void OnClick(int no);
        int SymbolCount(int no) const;

        std::vector<platform::TextLabel*> m_text;
        std::vector<platform::SceneObject*> m_qImage;
        std::vector<int> m_num;
        const std::vector<std::string>* m_q = nullptr;
        const std::vector<std::vector<std::string>>* m_qq = nullptr;

    private:
        void Draw(int no);
    };

    // One drawer: locked, opens, holds an item, closes.
    class HikidashiData {
    public:
        bool IsOpen() const { return m_openFlag != 0; }
        void Reset();
        void SetAutoOpen(int openNo);
        void Update(GameMainScene* scene, platform::SceneObject* openObject, FLAG_ID setFlag, GLOBAL_SE_DEFINE se,
                    float dt);
        bool Hikidashi(GameMainScene* scene, int openNo, FLAG_ID getFlagId, FLAG_ID clearFlagId,
                       platform::SceneObject* getItemObject, platform::SceneObject* openItemObject, int detailItemId,
                       GLOBAL_SE_DEFINE openSe, GLOBAL_SE_DEFINE closeSe, int getItemId, int notClearMoveBg,
                       const std::vector<platform::SceneObject*>& otherOpenItemObject, QuizBG* resetBG,
                       int clearMoveBg);
        static void GetItem(GameMainScene* scene, FLAG_ID getFlagId, platform::SceneObject* getItemObject,
                            int detailItemId, int getItemId);

        int m_openFlag = 0;
        int m_phase = 0;
        float m_timer = 0;
    };

    // A box with the drawer's purpose; no view uses it.
    class BoxData {
    public:
        void Reset();
        void SetAutoOpen();
        void Update(GameMainScene* scene, platform::SceneObject* openObject, FLAG_ID setFlag, bool objActive,
                    float dt);
        bool Hikidashi(GameMainScene* scene, FLAG_ID getFlagId, FLAG_ID clearFlagId,
                       platform::SceneObject* getItemObject, platform::SceneObject* openItemObject, int detailItemId,
                       int getItemId, int notClearMoveBg, int clearMoveBg, QuizBG* resetBG);

        int m_phase = 0;
        float m_timer = 0;
    };

    QuizBG();
    ~QuizBG() override;

    void Describe(platform::Schema& s) override;
    void Start() override;
    // Advances the pending action; rooms with a step of their own call it first.
    void Update(float dt) override;
    void OnDestroy() override;

    // Room hooks
    virtual void StartDraw();
    virtual void ActiveAfterDraw() {}
    virtual bool UseItemEndFunc() { return true; }
    virtual void NumberReset() {}
    // Spot taps. A plain view has no spots of its own; its bindings land here and are
    // reported once, so a mis-bound button shows up in the log rather than silently.
    virtual void OnClick(int no);
    virtual void OnClick();

    void SetScene(GameMainScene* scene);
    void SetItemData();
    void StartSaveData();
    void SetInfoText(int no);
    void StartAnimTrigger(const std::string& trig);
    bool IsAnim(int layer);
    int ClickUseItemChangeMap(int item, FLAG_ID flag, int mapNo, int infoText, GLOBAL_SE_DEFINE okSE, QuizBG* m_bg,
                              const std::string& startTrig);
    void StartUseItem(std::unique_ptr<UseItem> item) { m_useItem = std::move(item); }
    const UseItem* PendingAction() const { return m_useItem.get(); }
    int GetLeftBgNo() const { return m_leftBg; }
    int GetRightBgNo() const { return m_rightBg; }
    int GetBackBgNo() const { return m_backBg; }
    GameMainScene* Scene() const { return m_scene; }

    static void SetDrawObject(platform::SceneObject* obj);
    static void SetDrawObject(platform::TextLabel* label);
    static void SetAlphaOffObject(platform::SceneObject* obj);

protected:
    // The room's animation state machine, on its own object; none when it has none.
    platform::AnimationStateMachine* Anim() const;
    void UpdateUseItem(float dt);
    void BeginUseItem(UseItem& action);
    bool UseItemAnimEnded();
    void EndUseItem();

    int m_leftBg = 0;
    int m_rightBg = 0;
    int m_backBg = 0;
    GameMainScene* m_scene = nullptr;

private:
    std::vector<ItemMainObject*> m_itemData;
    bool m_itemDataSet = false;
    int m_animTime = 0;
    std::unique_ptr<UseItem> m_useItem;
};

}  // namespace tundra

/*
 * Runs what the room views have in common: finding the items, drawing them, and carrying one
 * pending action from a tap to its effects. ClickUseItemChangeMap blocks further taps and stores a
 * UseItem; Update then steps it through its phases until EndUseItem sets the flag, changes the
 * view and lifts the blocker. There is a single slot, so a new StartUseItem replaces an action
 * still waiting. Items are collected once, by whichever of Start, SetScene or StartDraw first
 * finds an object attached. The scene is null until SetScene, so each use of it is guarded.
 */
#include "game/QuizBG.h"

#include <string>

#include "aids/ItemMainObject.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace tundra {

namespace {
constexpr const char* kTag = "ROOM";

std::string RoomName(const QuizBG& room) { return room.Object() ? room.Object()->Path() : std::string("(room)"); }
}  // namespace

QuizBG::UseItem::UseItem(std::string anim, int itemId, FLAG_ID flag, int bg, QuizBG* numberReset, float endTime,
                         bool endClickNgFalse)
    : m_animName(std::move(anim)), m_itemId(itemId), m_flag(flag), m_bg(bg), m_endTime(endTime),
      m_endClickNgFalse(endClickNgFalse), m_numberReset(numberReset) {}

QuizBG::QuizBG() = default;
QuizBG::~QuizBG() = default;

void QuizBG::Describe(platform::Schema& s) {
    // The three numbers count views from 1; zero or less means there is no way in that direction,
    // and QuizData hides the arrow.
    s.Int("m_leftBg", m_leftBg);
    s.Int("m_rightBg", m_rightBg);
    s.Int("m_backBg", m_backBg);
    // Bound through the virtual, so a room's own OnClick answers its buttons.
    s.Handler("OnClick", static_cast<void (QuizBG::*)(int)>(&QuizBG::OnClick));
    s.Handler("OnClick", static_cast<void (QuizBG::*)()>(&QuizBG::OnClick));
}

void QuizBG::Start() { SetItemData(); }

void QuizBG::Update(float dt) { UpdateUseItem(dt); }

void QuizBG::OnDestroy() {
    m_useItem.reset();
    m_itemData.clear();
    m_scene = nullptr;
}

void QuizBG::OnClick(int no) {
    platform::Log::Once(kTag, RoomName(*this) + ": a spot was tapped (first: " + std::to_string(no) +
                                  ") but this view handles no spots");
}

void QuizBG::OnClick() { platform::Log::Once(kTag, RoomName(*this) + ": a spot was tapped but this view handles no spots"); }

// Items

void QuizBG::SetScene(GameMainScene* scene) {
    m_scene = scene;
    SetItemData();
    for (ItemMainObject* item : m_itemData) item->SetScene(scene);
}

void QuizBG::SetItemData() {
    // The flag is set only once an object exists, so a call that comes too early can be repeated.
    // After that the list is final: children added later are not picked up.
    if (m_itemDataSet || !Object()) return;
    m_itemDataSet = true;
    platform::SceneObject* parent = Object()->FindChild("Item");
    if (!parent) return;
    for (auto& child : parent->Children()) {
        if (auto* item = child->GetComponent<ItemMainObject>()) m_itemData.push_back(item);
        else platform::Log::Warn(kTag, child->Path() + ": an item of the room without an item component");
    }
}

void QuizBG::StartDraw() {
    SetItemData();
    for (ItemMainObject* item : m_itemData) item->StartDraw();
}

// Scene shortcuts

void QuizBG::StartSaveData() {
    if (m_scene) m_scene->StartGameSave();
}

void QuizBG::SetInfoText(int no) {
    if (m_scene) m_scene->SetInfoText(no, 2);
}

// Animation

platform::AnimationStateMachine* QuizBG::Anim() const {
    return Object() ? Object()->GetComponent<platform::AnimationStateMachine>() : nullptr;
}

void QuizBG::StartAnimTrigger(const std::string& trig) {
    if (auto* anim = Anim()) anim->SetTrigger(trig);
    // Rearms IsAnim, whose next call then answers true without looking at the clip.
    m_animTime = 0;
}

// The first call after a trigger answers true whatever the clip: the state machine takes
// the trigger only in its own step, after this frame's updates.
bool QuizBG::IsAnim(int layer) {
    if (m_animTime == 0) {
        m_animTime = 1;
        return true;
    }
    auto* anim = Anim();
    // Without a state machine the animation counts as over, so a caller waiting on this does not
    // wait forever.
    return anim && anim->NormalizedTime(layer) < 1;
}

// The item on a spot

int QuizBG::ClickUseItemChangeMap(int item, FLAG_ID flag, int mapNo, int infoText, GLOBAL_SE_DEFINE okSE,
                                  QuizBG* m_bg, const std::string& startTrig) {
    // Answers -1 when the flag is already set and nothing is left to do here, 0 when the wrong
    // item is selected or there is no scene, and 1 when the action has started.
    if (GlobalData::IsFlag(flag)) return -1;
    if (!m_scene || m_scene->GetSelectItem() != item) {
        SetInfoText(infoText);
        return 0;
    }
    m_scene->ClickNG(true);
    // Leading to another view leaves the blocker up: that view ends the blocking.
    StartUseItem(std::make_unique<UseItem>(startTrig, item, flag, mapNo, m_bg, 0.5f, mapNo == 0));
    if (okSE != GLOBAL_SE_NON_NO) m_scene->SEPlay(okSE);
    return 1;
}

// The pending action

void QuizBG::UpdateUseItem(float dt) {
    if (!m_useItem) return;
    UseItem& action = *m_useItem;
    switch (action.m_phase) {
        case 0:
            BeginUseItem(action);
            break;
        case 1:
            if (UseItemAnimEnded()) action.m_phase = 2;
            break;
        case 2:
            action.m_timer += dt;
            // The end time must be passed, not just reached. With 0.5 and steps of 0.25 the timer
            // reads 0.25, 0.5 and 0.75, so the action ends on the third step of this phase.
            if (action.m_timer > action.m_endTime) EndUseItem();
            break;
        default:
            m_useItem.reset();
            break;
    }
}

void QuizBG::BeginUseItem(UseItem& action) {
    if (action.m_itemId != 0 && m_scene) m_scene->UnsetItemList(ITEM_ID(action.m_itemId));
    // Set before the early returns, so an action without a playable clip goes straight to the end
    // wait.
    action.m_phase = 2;
    if (action.m_animName.empty()) return;
    auto* anim = Anim();
    if (!anim || anim->LayerCount() == 0) {
        // Waiting for a clip that cannot play would leave the tap blocker up for good.
        platform::Log::Once(kTag, RoomName(*this) + ": action \"" + action.m_animName +
                                      "\" has no animation to play; it ends without one");
        return;
    }
    anim->SetTrigger(action.m_animName);
    // The clip is first checked on the next Update, once the state machine has had its step to
    // take the trigger; checked now, it would report the previous clip.
    action.m_phase = 1;
}

bool QuizBG::UseItemAnimEnded() {
    auto* anim = Anim();
    return !anim || anim->NormalizedTime(0) >= 1;
}

void QuizBG::EndUseItem() {
    // Taken out first: the steps below may change the view or make the room's next action,
    // which must survive the drop at the end.
    std::unique_ptr<UseItem> action = std::move(m_useItem);
    // Set before the view change, because views draw themselves from the flags.
    GlobalData::SetFlag(action->m_flag);
    if (action->m_bg != 0 && m_scene) m_scene->ChangeBG(action->m_bg);
    if (action->m_numberReset) action->m_numberReset->NumberReset();
    // The hook runs for each action that ends, but its answer counts only when this action also
    // lifts the blocker.
    const bool save = UseItemEndFunc();
    if (action->m_endClickNgFalse && m_scene) {
        m_scene->ClickNG(false);
        if (save) m_scene->StartGameSave();
    }
}

// Showing objects

void QuizBG::SetDrawObject(platform::SceneObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    if (auto* image = obj->GetComponent<platform::Image>()) {
        // Activating is not enough after SetAlphaOffObject, which leaves the object active but its
        // image transparent.
        platform::Color c = image->GetColor();
        c.a = 1;
        image->SetColor(c);
    }
}

void QuizBG::SetDrawObject(platform::TextLabel* label) {
    if (!label) return;
    if (label->Object()) label->Object()->SetActive(true);
    platform::Color c = label->GetColor();
    c.a = 1;
    label->SetColor(c);
}

void QuizBG::SetAlphaOffObject(platform::SceneObject* obj) {
    if (!obj) return;
    if (auto* image = obj->GetComponent<platform::Image>()) {
        platform::Color c = image->GetColor();
        c.a = 0;
        image->SetColor(c);
    }
}

}  // namespace tundra

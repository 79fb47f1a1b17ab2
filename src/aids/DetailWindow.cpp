/*
 * Slides a panel in and out and shows the item view whose id was asked for. Start collects the
 * views under m_itemParent, StartWindow activates the matching one and requests the opening, and
 * Update moves m_status on as the animation finishes. A tap on the close control goes through the
 * scene if there is one, otherwise straight to EndWindow. Closing is accepted only in
 * DETAIL_STATUS_WAIT, so a close request made during a slide is dropped, not queued.
 */
#include "aids/DetailWindow.h"

#include "aids/ItemDetailObject.h"
#include "aids/ItemObjectSupport.h"
#include "game/GameMainScene.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"

namespace tundra {
namespace {

// The unnamed steps between the named ones: each animation runs in them.
constexpr int32_t kStatusOpening = 2;
// Lies above DETAIL_STATUS_END_ANIM, so IsCloseAnim, which tests for 10 or more, holds in this
// step too.
constexpr int32_t kStatusClosing = 11;
constexpr const char* kSlideParam = "WindowIn";

}  // namespace

void DetailWindow::Describe(platform::Schema& s) {
    s.Ref("m_itemParent", m_itemParent);
    s.Handler("OnCloseButton", &DetailWindow::OnCloseButton);
}

void DetailWindow::Start() {
    m_anim = Object()->GetComponent<platform::AnimationStateMachine>();
    if (!m_anim) platform::Log::Error("AIDS", "detail window " + Object()->Path() + " has no AnimationStateMachine");
    m_itemObject.clear();
    if (!m_itemParent) {
        platform::Log::Error("AIDS", "detail window " + Object()->Path() + " has no m_itemParent");
        return;
    }
    for (const auto& child : m_itemParent->Children()) {
        auto* view = child->GetComponent<ItemDetailObject>();
        if (!view) {
            platform::Log::Error("AIDS", "item view " + child->Path() + " has no ItemDetailObject");
            continue;
        }
        view->id = ItemIdFromName(child->Name());
        // m_scene may still be null here; SetScene hands a later scene to the views already
        // collected, so the two calls can come in either order.
        view->SetScene(m_scene);
        child->SetActive(false);
        m_itemObject.push_back(view);
    }
}

void DetailWindow::Update(float) {
    switch (m_status) {
    case DETAIL_STATUS_START_ANIM:
        // One step first, so the state machine has entered its sliding state before we
        // read its progress.
        m_status = kStatusOpening;
        break;
    case kStatusOpening:
        if (SlideDone()) m_status = DETAIL_STATUS_WAIT;
        break;
    case DETAIL_STATUS_END_ANIM:
        // Waits one update for the same reason as the opening: the finished slide in could still
        // report a progress of 1 and end the closing at once.
        m_status = kStatusClosing;
        break;
    case kStatusClosing:
        if (SlideDone()) {
            m_status = DETAIL_STATUS_NON;
            m_itemId = -1;
        }
        break;
    default:
        break;
    }
}

void DetailWindow::OnDestroy() {
    m_scene = nullptr;
    m_itemObject.clear();
    m_seFunc = nullptr;
}

void DetailWindow::StartWindow(int itemId) {
    m_itemId = itemId;
    for (ItemDetailObject* view : m_itemObject) {
        const bool shown = view->id == itemId;
        // Runs before the view is activated, so that its contents are up to date when it appears.
        // It runs again on each request, even for the item already shown.
        if (shown) view->StartDraw();
        view->Object()->SetActive(shown);
    }
    if (m_status != DETAIL_STATUS_NON) return;  // already open or on its way: content only
    m_status = DETAIL_STATUS_START_ANIM;
    if (m_anim) m_anim->SetBool(kSlideParam, true);
}

void DetailWindow::EndWindow(bool se) {
    // Reset comes through here as well, so it too has no effect while the panel is sliding or
    // closed.
    if (m_status != DETAIL_STATUS_WAIT) return;
    if (se && m_seFunc) m_seFunc();
    m_status = DETAIL_STATUS_END_ANIM;
    // Cleared when the closing begins, so GetItemId gives -1 from here on although IsOpen stays
    // true until the slide has ended.
    m_itemId = -1;
    if (m_anim) m_anim->SetBool(kSlideParam, false);
}

void DetailWindow::SetScene(GameMainScene* scene) {
    m_scene = scene;
    for (ItemDetailObject* view : m_itemObject) view->SetScene(scene);
}

int DetailWindow::GetItemId() const { return m_status != DETAIL_STATUS_NON ? m_itemId : -1; }

void DetailWindow::OnCloseButton() {
    // Checked here as well as in EndWindow, so that the scene is not asked to close a window that
    // is still sliding.
    if (m_status != DETAIL_STATUS_WAIT) return;
    // Through the scene, so the item's name leaves the info line with the window.
    if (m_scene) m_scene->CloseDetailWindow(true);
    else EndWindow(true);
}

bool DetailWindow::SlideDone() const {
    // Without an animation there is nothing to wait for.
    if (!m_anim || m_anim->LayerCount() == 0) return true;
    // A normalized time of 1 means the animation has played once to its end; at 0.5 it is halfway
    // and the status stays as it is.
    return m_anim->NormalizedTime(0) >= 1;
}

}  // namespace tundra

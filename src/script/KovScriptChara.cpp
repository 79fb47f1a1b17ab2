/*
 * Keeps a story character's position, angle and scale as its own numbers, picks its visible face
 * picture, and starts and times its animations. The setters, getters and face methods first go
 * through EnsureInit, which copies the object's transform and collects the face pictures once;
 * from then on the numbers lead and the object follows. Animation starts are tracked apart from
 * this, by a frame countdown that Update lowers and CheckAnim reads.
 */
#include "script/KovScriptChara.h"

#include <string>

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/SceneObject.h"

namespace tundra {
namespace {

// Depth first: a child, then everything below it, before the next child.
platform::SceneObject* FindFaceNode(const platform::SceneObject& node) {
    for (auto& child : node.Children()) {
        if (child->Name() == "face") return child.get();
        if (platform::SceneObject* found = FindFaceNode(*child)) return found;
    }
    return nullptr;
}

}  // namespace

void KovScriptChara::Start() {
    EnsureInit();
    SetFace(CHARA_FACE_NORMAL);
}

void KovScriptChara::Update(float) { CountDownAnim(); }

void KovScriptChara::CountDownAnim() {
    if (m_animTime > 0) --m_animTime;
}

void KovScriptChara::EnsureInit() {
    if (m_init) return;
    m_init = true;
    const platform::Transform& t = Object()->Local();
    m_pos = {t.position.x, t.position.y, 0};
    m_rot = {0, 0, t.rotation};
    m_scale = {t.scale.x, t.scale.y, 1};
    FindFaces();
}

void KovScriptChara::FindFaces() {
    platform::SceneObject* node = FindFaceNode(*Object());
    if (!node) return;
    // With 3 children there are 8 slots and the loop looks for face1 to face7; with 10 children
    // there are 11 slots and it looks for face1 to face10.
    const size_t slots = node->ChildCount() < 8 ? 8 : node->ChildCount() + 1;
    m_face.assign(slots, nullptr);
    // The last slot stays empty: a face number one past the pictures hides them all.
    for (size_t k = 1; k < slots; ++k) {
        const std::string name = "face" + std::to_string(k);
        for (auto& child : node->Children())
            if (child->Name() == name) {
                m_face[k - 1] = child.get();
                break;
            }
    }
}

const std::vector<platform::SceneObject*>& KovScriptChara::FaceSlots() {
    EnsureInit();
    return m_face;
}

void KovScriptChara::SetVisible(bool visible) {
    if (platform::SceneObject* body = Object()->Child(0)) body->SetActive(visible);
}

// Writes all the kept numbers at once, so it must run after EnsureInit: before that, the defaults
// would throw the host's placement away. A later change made directly to the object is lost at the
// next setter call.
void KovScriptChara::ApplyTransform() {
    platform::Transform& t = Object()->Local();
    t.position = {m_pos[0], m_pos[1]};
    t.rotation = m_rot[2];
    t.scale = {m_scale[0], m_scale[1]};
}

void KovScriptChara::SetX(float x) {
    EnsureInit();
    m_pos[0] = x;
    ApplyTransform();
}

void KovScriptChara::SetY(float y) {
    EnsureInit();
    m_pos[1] = y;
    ApplyTransform();
}

float KovScriptChara::GetX() {
    EnsureInit();
    return m_pos[0];
}

float KovScriptChara::GetY() {
    EnsureInit();
    return m_pos[1];
}

void KovScriptChara::SetRot(float r) {
    EnsureInit();
    m_rot[2] = r;
    ApplyTransform();
}

float KovScriptChara::GetRot() {
    EnsureInit();
    return m_rot[2];
}

void KovScriptChara::SetScale(float x, float y) {
    EnsureInit();
    m_scale[0] = x;
    m_scale[1] = y;
    ApplyTransform();
}

float KovScriptChara::GetScaleX() {
    EnsureInit();
    return m_scale[0];
}

float KovScriptChara::GetScaleY() {
    EnsureInit();
    return m_scale[1];
}

void KovScriptChara::MovePos(int pos) {
    platform::SceneObject* parent = Object()->Parent();
    if (!parent) return;
    if (pos < 0) pos = int(parent->ChildCount());
    Object()->SetSiblingIndex(pos);
}

void KovScriptChara::SetFace(int no) {
    EnsureInit();
    // Face 3 is slot 2. Zero and negatives pass unchanged: 0 is slot 0, and -1 matches no slot, so
    // every picture is hidden.
    const int k = no > 0 ? no - 1 : no;
    for (size_t i = 0; i < m_face.size(); ++i)
        if (m_face[i]) m_face[i]->SetActive(int(i) == k);
}

void KovScriptChara::SetAnim(int no) {
    if (auto* anim = Object()->GetComponent<platform::AnimationStateMachine>())
        anim->SetTrigger("Start" + std::to_string(no));
    // Set even without a state machine, so such a character also counts as playing for these
    // frames.
    m_animTime = kAnimStartFrames;
}

bool KovScriptChara::CheckAnim(int no) const {
    if (m_animTime > 0) return true;
    auto* anim = Object()->GetComponent<platform::AnimationStateMachine>();
    if (!anim) return false;
    const int layer = no - 1;
    if (layer < 0 || layer >= anim->LayerCount()) return false;
    // A looping layer counts as finished, since a wait for its end would never be over.
    return !anim->IsLooping(layer) && anim->NormalizedTime(layer) < 1;
}

}  // namespace tundra

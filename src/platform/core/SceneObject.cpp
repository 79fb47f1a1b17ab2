/*
 * Keeps a tree of named objects in which a parent owns its children through unique_ptr, while the
 * raw parent pointer, the scene pointer and the active-in-hierarchy flag are stored copies that
 * must follow each move. AddChild brings those copies up to date, and SetParent reaches it by way
 * of DetachFromParent. Destruction takes two steps: Destroy marks and queues an object, then
 * FlushDestroyed notifies the components and frees the topmost marked objects with everything
 * below them. The queue is a single list shared by the objects of all scenes.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace platform {

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

// An object queued for destruction can still be deleted first with an ancestor (a component
// that destroys a child of its own while its object is being flushed); it leaves the queue
// then, so the next flush never touches it.
SceneObject::~SceneObject() {
    if (!m_destroyPending) return;
    auto& pending = PendingDestroys();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

// Built by recursion from the root down, so A below the root Main gives "/Main/A".
std::string SceneObject::Path() const {
    if (!m_parent) return "/" + m_name;
    return m_parent->Path() + "/" + m_name;
}

// Activation

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // An object without a parent counts as being under an active one, so its own flag decides.
    RefreshActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

// Each object keeps its own flag when a parent is switched off, so the subtree returns to its
// earlier mix of active and inactive objects when the parent comes back.
void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    m_activeInHierarchy = now;
    for (auto& c : m_children) c->RefreshActiveInHierarchy(now);
}

// Hierarchy

SceneObject* SceneObject::Child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

SceneObject* SceneObject::AddChild(std::unique_ptr<SceneObject> child, int index) {
    SceneObject* raw = child.get();
    raw->m_parent = this;
    // The moved object may bring a whole subtree from another scene, so scene and active state are
    // pushed down to every descendant.
    raw->SetSceneRecursive(m_scene);
    raw->RefreshActiveInHierarchy(m_activeInHierarchy);
    // With three children, index 1 inserts before the second, while -1, 3 or more append.
    if (index < 0 || size_t(index) >= m_children.size())
        m_children.push_back(std::move(child));
    else
        m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return AddChild(std::make_unique<SceneObject>(std::move(name)));
}

std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (!m_parent) return nullptr;
    auto& siblings = m_parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the slot is erased; erasing first would delete this object in
    // the middle of its own method. The scene pointer and the active state stay as they were until
    // AddChild sets them.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    m_parent = nullptr;
    return self;
}

void SceneObject::SetParent(SceneObject* newParent, int index) {
    // Moving an object under itself or one of its descendants would make a cycle that no scene
    // owns.
    if (!newParent || newParent == this || newParent->IsDescendantOf(this)) return;
    if (!m_parent) return;  // scene roots are owned by their scene
    std::unique_ptr<SceneObject> self = DetachFromParent();
    // The index counts the siblings left after the detach, so under the same parent it is the
    // final position.
    newParent->AddChild(std::move(self), index);
}

int SceneObject::SiblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    const int from = SiblingIndex();
    // The clamp is what lets SetAsLastSibling pass a huge index.
    const int to = std::clamp(index, 0, int(s.size()) - 1);
    if (from == to) return;
    auto self = std::move(s[from]);
    s.erase(s.begin() + from);
    // Erasing has already closed the gap, so `to` is the final index: moving A from 0 to 2 in A,
    // B, C gives B, C, A.
    s.insert(s.begin() + to, std::move(self));
}

// An empty path gives this object itself. Objects marked for destruction are passed over, so a
// replacement with the same name is found even before the flush.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (auto& c : at->m_children) {
            if (c->m_name == part && !c->m_destroyPending) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

// Depth first: a child's whole subtree is searched before its next sibling, and a marked child
// hides everything below it.
SceneObject* SceneObject::FindDescendant(std::string_view name) {
    for (auto& c : m_children) {
        if (c->m_destroyPending) continue;
        if (c->m_name == name) return c.get();
        if (SceneObject* d = c->FindDescendant(name)) return d;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->SetSceneRecursive(scene);
}

// Transform

Affine SceneObject::LocalMatrix() const {
    return Affine::Compose(m_transform.position, m_transform.scale, m_transform.rotation);
}

Affine SceneObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Parents multiply from the left, so a point goes through the local transform first and the
    // root's last.
    for (const SceneObject* o = m_parent; o; o = o->m_parent) m = o->LocalMatrix() * m;
    return m;
}

Vec2 SceneObject::WorldPosition() const {
    const Affine m = WorldMatrix();
    return {m.tx, m.ty};
}

void SceneObject::SetWorldPosition(Vec2 p) {
    if (!m_parent) {
        m_transform.position = p;
        return;
    }
    Affine inv;
    // The point is taken back into the parent's space; if the parent's matrix has no inverse, the
    // position stays unchanged.
    if (m_parent->WorldMatrix().Invert(inv)) m_transform.position = inv.Apply(p);
}

// Components

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    component->m_object = this;
    m_components.push_back(std::move(component));
    return m_components.back().get();
}

Component* SceneObject::GetComponentByType(std::string_view typeName) const {
    for (auto& c : m_components)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

void SceneObject::Destroy() {
    // A second call does nothing, so an object is queued once.
    if (m_destroyPending) return;
    m_destroyPending = true;
    PendingDestroys().push_back(this);
}

std::vector<SceneObject*>& SceneObject::PendingDestroys() {
    static std::vector<SceneObject*> pending;
    return pending;
}

void SceneObject::FlushDestroyed() {
    auto& pending = PendingDestroys();
    if (pending.empty()) return;
    // An object under another pending one goes with its ancestor.
    std::vector<SceneObject*> tops;
    // If A and its child B are both queued, only A goes into tops and B is freed with it; keeping
    // B as well would leave a dangling pointer in the list.
    for (SceneObject* o : pending) {
        bool covered = false;
        for (SceneObject* p = o->m_parent; p && !covered; p = p->m_parent) covered = p->m_destroyPending;
        if (!covered) tops.push_back(o);
    }
    // Emptied before any OnDestroy runs, so a Destroy() called from there is queued for the next
    // flush.
    pending.clear();
    for (SceneObject* o : tops) {
        o->NotifyDestroy();
        if (o->m_parent) o->DetachFromParent();  // the unique_ptr dies here
        else if (o->m_scene) o->m_scene->DropRoot();
    }
}

void SceneObject::DestroyImmediate() {
    NotifyDestroy();
    // Detaching frees this object at the end of the statement, so nothing may use its members
    // afterwards. An object without a parent is only notified, and its owner still has to release
    // it.
    if (m_parent) DetachFromParent();
}

void SceneObject::NotifyDestroy() {
    // Children hear of it before their parent's components, while the whole subtree still exists.
    for (auto& c : m_children) c->NotifyDestroy();
    for (auto& c : m_components) c->OnDestroy();
}

}  // namespace platform

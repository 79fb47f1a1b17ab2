/*
 * Finds the object under each pointer event by walking the scene trees, then climbs from it to the
 * nearest enabled handler. A press is remembered per pointer id from Down() to Up(), so moves and
 * the release go to the objects chosen at the press, wherever the pointer is by then. Objects are
 * held as plain pointers, so DropDestroyed() must run before marked objects are freed.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneManager.h"

namespace platform {
namespace {

// Disabled components are passed over, so a disabled handler lets the search go on to the next
// component and then to the parent.
template <class Handler>
Handler* HandlerOn(SceneObject* object) {
    for (auto& c : object->Components())
        if (c->IsEnabled())
            if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
    return nullptr;
}

// The first object from `from` upward that has a Handler, and that handler.
template <class Handler>
SceneObject* HandlerObject(SceneObject* from, Handler** handler = nullptr) {
    // The walk stops before an object without a parent, so handlers on a scene's root object are
    // not found.
    for (SceneObject* o = from; o && o->Parent(); o = o->Parent()) {
        if (Handler* h = HandlerOn<Handler>(o)) {
            if (handler) *handler = h;
            return o;
        }
    }
    return nullptr;
}

bool IsHittable(const SceneObject& o) {
    for (auto& c : o.Components())
        if (c->IsEnabled())
            if (auto* t = dynamic_cast<RaycastTarget*>(c.get()); t && t->IsRaycastTarget()) return true;
    return false;
}

// Takes the point into the object's own space, where the rectangle is centred on the origin, so
// rotation and scale need no special care. A matrix that can't be inverted, such as one with zero
// scale, is never hit. With size 100 by 40, local x may run from -50 to 50 and y from -20 to 20,
// edges included.
bool Contains(const SceneObject& o, const Affine& world, Vec2 point) {
    Affine inv;
    if (!world.Invert(inv)) return false;
    const Vec2 local = inv.Apply(point);
    const Vec2 half = o.Local().size * 0.5f;
    return local.x >= -half.x && local.x <= half.x && local.y >= -half.y && local.y <= half.y;
}

void RaycastWalk(SceneObject& o, const Affine& parentWorld, Vec2 point, SceneObject*& hit) {
    // Returning here skips the whole subtree, not just this object.
    if (!o.IsActiveInHierarchy() || o.IsDestroyPending()) return;
    const Affine world = parentWorld * o.LocalMatrix();
    if (IsHittable(o) && Contains(o, world, point)) hit = &o;  // later in draw order wins
    // Children are tested even when the parent was missed, so a child reaching outside its
    // parent's rectangle can still be hit.
    for (auto& c : o.Children()) RaycastWalk(*c, world, point, hit);
}

// Objects are freed only at the end of the frame, after DropDestroyed() has run, so a
// pointer held here is always alive; it may be marked for destruction, though.
bool StillThere(SceneObject* o) {
    if (!o) return false;
    // An object whose ancestor is marked counts as gone too, even if it carries no mark itself.
    for (; o; o = o->Parent())
        if (o->IsDestroyPending()) return false;
    return true;
}

}  // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

SceneObject* EventSystem::Raycast(Vec2 world) const {
    // Scenes in drawing order (sort order, then load order), so the last drawn wins.
    static std::vector<Scene*> scenes;
    // The list is static to keep its memory between calls, so it must be emptied first, and two
    // threads must not run this at once.
    scenes.clear();
    for (auto& s : SceneManager::Instance().Scenes())
        if (s->IsAlive()) scenes.push_back(s.get());
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const Scene* a, const Scene* b) { return a->SortOrder() < b->SortOrder(); });
    SceneObject* hit = nullptr;
    for (Scene* s : scenes) RaycastWalk(*s->Root(), Affine{}, world, hit);
    return hit;
}

void EventSystem::Process(const Input& input, const ViewMapping& view) {
    if (input.Events().empty()) return;
    // Events are handled in order, each with its own raycast, so a change made by one handler
    // already counts for the next event of the same frame.
    for (const PointerInput& in : input.Events()) {
        const Vec2 world = view.PixelToWorld(in.position);
        switch (in.kind) {
            case PointerInput::Kind::Down: Down(in, world); break;
            case PointerInput::Kind::Move: Move(in, world); break;
            case PointerInput::Kind::Up: Up(in, world); break;
            case PointerInput::Kind::Scroll: Scroll(in, world); break;
        }
    }
}

void EventSystem::Down(const PointerInput& in, Vec2 world) {
    // A second Down without an Up replaces the old press, which keeps one press per pointer id.
    std::erase_if(m_presses, [&](const Press& p) { return p.pointerId == in.pointerId; });
    SceneObject* target = Raycast(world);
    if (!target) return;
    PointerEventData e{in.pointerId, world, world, {}, 0, target, false};
    PointerDownHandler* down = nullptr;
    if (HandlerObject<PointerDownHandler>(target, &down)) down->OnPointerDown(e);
    // The click and drag objects are looked up after the down handler has run, so what it enables
    // or disables counts. Either may be null; the press is still kept so that the target gets its
    // Up.
    m_presses.push_back({in.pointerId, target, HandlerObject<PointerClickHandler>(target),
                         HandlerObject<DragHandler>(target), world, world, false});
}

// Sends drag events to the object chosen at the press. No event goes out until the pointer is
// kDragThreshold away from the press position in a straight line. Pressed at x 0 and moved to 6,
// then 12, the first move sends nothing and the second sends OnBeginDrag and OnDrag, both with a
// delta of 6. Without an enabled drag handler the press stays a possible click however far it
// moves.
void EventSystem::Move(const PointerInput& in, Vec2 world) {
    Press* p = Find(in.pointerId);
    if (!p) return;
    PointerEventData e{in.pointerId, world, p->pressPosition, world - p->lastPosition, 0, Raycast(world), false};
    // Updated before the early returns, so the next delta covers one step only. The handlers run
    // last because `p` points into m_presses, which they might change.
    p->lastPosition = world;
    if (!p->dragObject) return;
    DragHandler* drag = HandlerOn<DragHandler>(p->dragObject);
    if (!drag) return;
    if (!p->dragging) {
        if ((world - p->pressPosition).Length() < kDragThreshold) return;
        p->dragging = true;
        p->clickObject = nullptr;  // a drag is never also a click
        e.dragging = true;
        drag->OnBeginDrag(e);
    }
    e.dragging = true;
    drag->OnDrag(e);
}

void EventSystem::Up(const PointerInput& in, Vec2 world) {
    Press* p = Find(in.pointerId);
    if (!p) return;
    // Copied and removed before any handler runs, so a handler that changes m_presses can't spoil
    // this release.
    const Press press = *p;
    std::erase_if(m_presses, [&](const Press& q) { return q.pointerId == in.pointerId; });
    SceneObject* over = Raycast(world);
    PointerEventData e{in.pointerId, world, press.pressPosition, world - press.lastPosition, 0, over, press.dragging};
    PointerUpHandler* up = nullptr;
    if (HandlerObject<PointerUpHandler>(press.target, &up)) up->OnPointerUp(e);
    if (press.dragging && StillThere(press.dragObject))
        if (DragHandler* drag = HandlerOn<DragHandler>(press.dragObject)) drag->OnEndDrag(e);
    // The up or end-drag handler may have destroyed the target, and then no click follows.
    if (!StillThere(press.target)) return;
    // Compares handler objects, not the objects hit: pressing a button's icon and releasing on its
    // label still clicks, as both lead up to the same button.
    if (press.clickObject && over && StillThere(press.clickObject) &&
        HandlerObject<PointerClickHandler>(over) == press.clickObject)
        if (PointerClickHandler* click = HandlerOn<PointerClickHandler>(press.clickObject)) click->OnPointerClick(e);
}

void EventSystem::Scroll(const PointerInput& in, Vec2 world) {
    SceneObject* target = Raycast(world);
    if (!target) return;
    PointerEventData e{in.pointerId, world, world, {}, in.scroll, target, false};
    ScrollHandler* scroll = nullptr;
    if (HandlerObject<ScrollHandler>(target, &scroll)) scroll->OnScroll(e);
}

EventSystem::Press* EventSystem::Find(int pointerId) {
    for (Press& p : m_presses)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

void EventSystem::DropDestroyed() {
    std::erase_if(m_presses, [](const Press& p) { return !StillThere(p.target); });
    for (Press& p : m_presses) {
        // StillThere() is false for null as well, so an object that was never set simply stays
        // null.
        if (!StillThere(p.clickObject)) p.clickObject = nullptr;
        if (!StillThere(p.dragObject)) p.dragObject = nullptr;
    }
}

void EventSystem::Reset() { m_presses.clear(); }

}  // namespace platform

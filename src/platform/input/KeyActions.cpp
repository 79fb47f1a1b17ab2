/*
 * Maps SDL key codes to actions through a table and carries those actions into the loaded scenes.
 * Dispatch and button pressing both flatten the active objects into drawing order and search them
 * from the topmost down, stopping at the first one that responds. Button pressing also asks the
 * event system whether a tap would get through, so a covered button is passed over.
 */
#include "platform/input/KeyActions.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace platform {
namespace {

struct KeyRow {
    SDL_Keycode key;
    Uint16 needs;  // modifier keys the row needs (either side); 0: none may be held
    KeyAction action;
};

// Rows that need a modifier come before the same key without one.
constexpr std::array kKeyRows = {
    KeyRow{SDLK_RETURN, KMOD_ALT, KeyAction::ToggleFullscreen},
    KeyRow{SDLK_KP_ENTER, KMOD_ALT, KeyAction::ToggleFullscreen},
    KeyRow{SDLK_F11, 0, KeyAction::ToggleFullscreen},
    KeyRow{SDLK_ESCAPE, 0, KeyAction::Back},
    KeyRow{SDLK_AC_BACK, 0, KeyAction::Back},
    KeyRow{SDLK_SPACE, 0, KeyAction::Advance},
    KeyRow{SDLK_RETURN, 0, KeyAction::Advance},
    KeyRow{SDLK_KP_ENTER, 0, KeyAction::Advance},
};

// Shift, Ctrl, Alt and the system key; the lock keys never change what a key means.
constexpr Uint16 kChordModifiers = KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI;

bool RowMatches(const KeyRow& row, SDL_Keycode key, Uint16 modifiers) {
    if (row.key != key) return false;
    // Alt+Shift+Enter still matches the Alt row, since one needed bit is enough. Shift+Enter
    // matches no row, because rows without a modifier want none held.
    const Uint16 held = modifiers & kChordModifiers;
    return row.needs ? (held & row.needs) != 0 : held == 0;
}

// Active objects of the loaded scenes in drawing order, so that the last is the topmost.
void CollectDrawOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    // An inactive or dying object hides its whole subtree. Parents are added before their
    // children, so children count as drawn above them.
    if (!o.IsActiveSelf() || o.IsDestroyPending()) return;
    out.push_back(&o);
    for (auto& c : o.Children()) CollectDrawOrder(*c, out);
}

std::vector<SceneObject*> ObjectsTopmostFirst() {
    std::vector<Scene*> scenes;
    for (auto& s : SceneManager::Instance().Scenes())
        if (s->IsAlive()) scenes.push_back(s.get());
    // The stable sort keeps scenes of equal sort order in the order the scene manager lists them.
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const Scene* a, const Scene* b) { return a->SortOrder() < b->SortOrder(); });
    std::vector<SceneObject*> objects;
    for (Scene* s : scenes) CollectDrawOrder(*s->Root(), objects);
    std::reverse(objects.begin(), objects.end());
    return objects;
}

bool Answer(KeyActionHandler& handler, KeyAction action) {
    switch (action) {
        case KeyAction::Back: return handler.OnBack();
        case KeyAction::Advance: return handler.OnAdvance();
        default: return false;
    }
}

bool BoundTo(const Button& button, std::string_view handler, std::optional<int> arg) {
    // Without an argument the handler name alone decides. With one, the binding must carry an int
    // of that value; a binding of another kind does not match.
    for (const Binding& b : button.ClickBindings())
        if (b.handler == handler && (!arg || (b.arg.kind == HandlerArg::Kind::Int && b.arg.i == *arg))) return true;
    return false;
}

bool IsInside(const SceneObject* inner, const SceneObject& outer) {
    // The walk starts at the object itself, so an object counts as inside itself, and a null start
    // gives false.
    for (; inner; inner = inner->Parent())
        if (inner == &outer) return true;
    return false;
}

}  // namespace

KeyAction KeyActionFor(int sdlKey, unsigned sdlModifiers) {
    for (const KeyRow& row : kKeyRows)
        if (RowMatches(row, sdlKey, Uint16(sdlModifiers))) return row.action;
    return KeyAction::None;
}

bool DispatchKeyAction(KeyAction action) {
    if (action != KeyAction::Back && action != KeyAction::Advance) return false;
    // Collected first: a handler may load, hide or destroy objects.
    for (SceneObject* o : ObjectsTopmostFirst()) {
        // Checked again for each object, because a handler that returned false may still have
        // hidden or doomed one further down the list.
        if (!o->IsActiveInHierarchy() || o->IsDestroyPending()) continue;
        for (auto& c : o->Components()) {
            if (!c->IsEnabled()) continue;
            if (auto* handler = dynamic_cast<KeyActionHandler*>(c.get()); handler && Answer(*handler, action))
                return true;
        }
    }
    return false;
}

bool IsReachable(const SceneObject& object) {
    if (!object.IsActiveInHierarchy() || object.IsDestroyPending()) return false;
    // The hit may be a descendant, such as a label inside a button, and still counts as reaching
    // the object.
    return IsInside(EventSystem::Instance().Raycast(object.WorldPosition()), object);
}

bool PressBoundButton(SceneObject* root, std::string_view handler, std::optional<int> arg) {
    // The walk below looks only at flags from the root downwards; an inactive ancestor above the
    // root is caught here.
    if (!root || !root->IsActiveInHierarchy()) return false;
    std::vector<SceneObject*> objects;
    CollectDrawOrder(*root, objects);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto* button = (*it)->GetComponent<Button>();
        if (!button || !button->IsEnabled() || !button->IsInteractable() || !BoundTo(*button, handler, arg)) continue;
        // Tested last, after the cheaper checks; a covered button does not end the search, and one
        // further down may still be pressed.
        if (!IsReachable(**it)) continue;
        button->Click();
        return true;
    }
    return false;
}

bool PressFirstBackButton(std::span<const BackButton> rows) {
    // A row with a null root or a closed panel yields false, and the next row gets its turn.
    for (const BackButton& row : rows)
        if (PressBoundButton(row.root, row.handler, row.arg)) return true;
    return false;
}

}  // namespace platform

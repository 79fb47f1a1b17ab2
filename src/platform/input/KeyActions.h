#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class SceneObject;

// What a key means to the game. The keyboard is the desktop's stand-in for a phone's
// back button and for the tap that moves a story on; the window itself takes the
// fullscreen switch.
enum class KeyAction { None, Back, Advance, ToggleFullscreen };

// The one table from keys to actions: SDL key codes with the modifier keys a row needs
// (Alt+Enter is fullscreen, Enter alone advances). Key repeats mean nothing.
KeyAction KeyActionFor(int sdlKey, unsigned sdlModifiers);

// A component that answers Back or Advance. Dispatch asks the handlers on active objects
// from the topmost down (scenes by drawing order, objects in reverse drawing order, as a
// tap would meet them) until one returns true; a modal window answers true while it is
// open so that nothing below it reacts.
class KeyActionHandler {
public:
    virtual ~KeyActionHandler() = default;
    virtual bool OnBack() { return false; }
    virtual bool OnAdvance() { return false; }
};

// True when some handler took the action. None and ToggleFullscreen reach no handler.
bool DispatchKeyAction(KeyAction action);

// Whether a tap on the object's centre would reach it or something inside it, and not
// something drawn above it (a window, a dimmer, the tap blocker, a fade).
bool IsReachable(const SceneObject& object);

// Presses, as a tap would, the topmost button below `root` whose click is bound to
// `handler` (with the int argument `arg` when given) and that is active, usable and
// reachable. False when no such button is there: a panel that is closed offers nothing.
bool PressBoundButton(SceneObject* root, std::string_view handler, std::optional<int> arg = std::nullopt);

// A row of a scene's Back table: the button bound to `handler` below `root` that closes
// one of its panels (or, last, opens its menu).
struct BackButton {
    BackButton(SceneObject* root_, std::string_view handler_, std::optional<int> arg_ = std::nullopt)
        : root(root_), handler(handler_), arg(arg_) {}
    SceneObject* root = nullptr;
    std::string_view handler;
    std::optional<int> arg;
};
// Presses the first row's button that can be pressed (rows topmost panel first).
bool PressFirstBackButton(std::span<const BackButton> rows);

}  // namespace platform

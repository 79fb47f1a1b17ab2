#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyActions.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin at the lower left of the screen
    TouchPhase phase = TouchPhase::Began;
};

// One pointer happening of this frame, in the order it came. The mouse is pointer -1.
struct PointerInput {
    enum class Kind { Down, Move, Up, Scroll };
    Kind kind = Kind::Down;
    int pointerId = -1;
    Vec2 position;     // pixels, origin at the lower left
    float scroll = 0;  // wheel steps, positive = away from the user
};

// Pointer state and key actions for the frame: fed by the window's event pump or by the automation
// script, read by the event system and by the game's touch queries.
class Input {
public:
    static Input& Instance();

    // Called by the frame loop before feeding this frame's events.
    void BeginFrame();

    void MouseDown(int button, Vec2 position);  // button 0 = left
    void MouseUp(int button, Vec2 position);
    void MouseMove(Vec2 position);
    void MouseWheel(float steps);
    void TouchDown(int fingerId, Vec2 position);
    void TouchMove(int fingerId, Vec2 position);
    void TouchUp(int fingerId, Vec2 position, bool canceled = false);
    // A key's action for this frame (KeyActionFor); the frame dispatches it after the
    // pointer events. None is dropped.
    void PressKey(KeyAction action);

    const std::vector<Touch>& Touches() const { return m_touches; }
    Vec2 MousePosition() const { return m_mouse; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    const std::vector<PointerInput>& Events() const { return m_events; }
    const std::vector<KeyAction>& KeyActions() const { return m_keys; }

    void Reset();

private:
    std::vector<Touch> m_touches;
    std::vector<PointerInput> m_events;
    std::vector<KeyAction> m_keys;
    Vec2 m_mouse;
    unsigned m_buttons = 0;
    unsigned m_buttonsDownThisFrame = 0;
};

}  // namespace platform

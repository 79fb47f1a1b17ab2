/*
 * Gathers a frame's pointer and key input into lists for later readers. BeginFrame drops what
 * belonged to the previous frame, then the feeding methods append events and update buttons and
 * touches. Held buttons and unfinished touches last across frames, until their release. The shared
 * instance does no locking.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace platform {

Input& Input::Instance() {
    static Input input;
    return input;
}

void Input::BeginFrame() {
    m_events.clear();
    m_keys.clear();
    m_buttonsDownThisFrame = 0;
    // Finished touches stay listed through the frame in which they ended, so that readers can see
    // that phase, and go here.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : m_touches) t.phase = TouchPhase::Stationary;
}

void Input::MouseDown(int button, Vec2 position) {
    m_mouse = position;
    // The position is stored even when the button is out of range and otherwise ignored. Button 2
    // sets bit value 4 in both masks.
    if (button < 0 || button > 7) return;
    m_buttons |= 1u << button;
    m_buttonsDownThisFrame |= 1u << button;
    if (button == 0) m_events.push_back({PointerInput::Kind::Down, -1, position, 0});
}

void Input::MouseUp(int button, Vec2 position) {
    m_mouse = position;
    if (button < 0 || button > 7) return;
    m_buttons &= ~(1u << button);
    if (button == 0) m_events.push_back({PointerInput::Kind::Up, -1, position, 0});
}

void Input::MouseMove(Vec2 position) {
    m_mouse = position;
    m_events.push_back({PointerInput::Kind::Move, -1, position, 0});
}

void Input::MouseWheel(float steps) { m_events.push_back({PointerInput::Kind::Scroll, -1, m_mouse, steps}); }

void Input::TouchDown(int fingerId, Vec2 position) {
    m_touches.push_back({fingerId, position, TouchPhase::Began});
    m_events.push_back({PointerInput::Kind::Down, fingerId, position, 0});
}

void Input::TouchMove(int fingerId, Vec2 position) {
    for (Touch& t : m_touches) {
        if (t.fingerId != fingerId || t.phase == TouchPhase::Ended) continue;
        t.position = position;
        // A touch that begins and moves within one frame stays Began, so its start is not hidden
        // from readers; only the position changes.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    }
    m_events.push_back({PointerInput::Kind::Move, fingerId, position, 0});
}

void Input::TouchUp(int fingerId, Vec2 position, bool canceled) {
    for (Touch& t : m_touches) {
        if (t.fingerId != fingerId) continue;
        t.position = position;
        t.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    m_events.push_back({PointerInput::Kind::Up, fingerId, position, 0});
}

void Input::PressKey(KeyAction action) {
    if (action != KeyAction::None) m_keys.push_back(action);
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button <= 7 && (m_buttons & (1u << button));
}

bool Input::GetMouseButtonDown(int button) const {
    // A press and release inside one frame clears the held bit but not this one, so a quick click
    // still shows.
    return button >= 0 && button <= 7 && (m_buttonsDownThisFrame & (1u << button));
}

void Input::Reset() {
    m_touches.clear();
    m_events.clear();
    m_keys.clear();
    // The last mouse position survives a reset.
    m_buttons = m_buttonsDownThisFrame = 0;
}

}  // namespace platform

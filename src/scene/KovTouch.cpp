/*
 * Answers touch questions from the current input state and turns pixels into design units in two
 * steps: GetTouchPos scales a position to world units, then ChangeScreenPos takes off the bands
 * around the design area. Both rest on the static camera data, which must be set again whenever
 * the camera fit changes.
 */
#include "scene/KovTouch.h"

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"

namespace tundra {

using platform::Input;
using platform::Screen;
using platform::TouchPhase;
using platform::Vec2;

void KovTouch::SetCameraData(float size, float scale, float developAspect, float screenWidth, float screenHeight) {
    m_CameraSize = size;
    m_cameraDeviceScale = scale;
    m_developAspect = developAspect;
    m_screenWidth = screenWidth;
    m_screenHeight = screenHeight;
}

bool KovTouch::IsTouch() {
    const Input& input = Input::Instance();
    if (input.Touches().empty()) return input.GetMouseButtonDown(0);
    for (const auto& t : input.Touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}

bool KovTouch::IsTouch(int pointerId) {
    const Input& input = Input::Instance();
    // Id -1 becomes button 0, -2 becomes button 1.
    if (pointerId < 0) return input.GetMouseButton(-pointerId - 1);
    for (const auto& t : input.Touches())
        if (t.fingerId == pointerId && t.phase != TouchPhase::Ended) return true;
    return false;
}

// The visible height is twice the size divided by the scale: 480 at scale 0.8 shows 1200 units,
// which over 2400 pixels is 0.5 units per pixel.
float KovTouch::PixelScale() { return m_CameraSize * 2 / float(Screen::Height()) / m_cameraDeviceScale; }

Vec2 KovTouch::GetTouchPos(int pointerId) {
    const Input& input = Input::Instance();
    Vec2 pixel;
    if (pointerId < 0) {
        pixel = input.MousePosition();
    } else {
        for (const auto& t : input.Touches())
            if (t.fingerId == pointerId) pixel = t.position;  // the last one wins
    }
    return pixel * PixelScale();
}

Vec2 KovTouch::ChangeScreenPos(Vec2 pos) {
    const float k = PixelScale();
    const float w = float(Screen::Width()), h = float(Screen::Height());
    // On 1080 x 2400 with aspect 0.5625 the design area is 1920 pixels high, leaving 480. Half of
    // that at 0.5 units per pixel takes 120 off y.
    if (m_cameraDeviceScale < 1)
        pos.y -= k * (h - w / m_developAspect) / 2;  // bands above and below
    else
        pos.x -= k * (w - m_developAspect * h) / 2;  // bands left and right, or none
    return pos;
}

Vec2 KovTouch::ChangeGamePos(const platform::SceneObject& obj) {
    return obj.WorldPosition() + Vec2{m_screenWidth / 2, m_screenHeight / 2};
}

}  // namespace tundra

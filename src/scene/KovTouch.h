#pragma once
#include "platform/core/Math.h"

namespace platform {
class SceneObject;
}

namespace tundra {

// The touch questions the game asks outside the event system, the same for fingers and
// the mouse (pointer ids below 0: -1 is the left button), and the conversions from
// screen pixels (origin lower left) into design-area coordinates. The camera fitting
// supplies the camera data; until it has, the design area is assumed to fill the screen.
class KovTouch {
public:
    static void SetCameraData(float size, float scale, float developAspect, float screenWidth, float screenHeight);

    // A touch began this frame; with no touch active, the left button went down.
    static bool IsTouch();
    // The pointer is down: a mouse button for ids below 0, else a finger that has not
    // lifted (a cancelled touch still counts as down).
    static bool IsTouch(int pointerId);
    // The pointer's position in world units from the screen's lower left corner; (0, 0)
    // for a finger that is not there.
    static platform::Vec2 GetTouchPos(int pointerId);
    // A GetTouchPos result moved into the design area (origin at its lower left).
    static platform::Vec2 ChangeScreenPos(platform::Vec2 pos);
    // An object's place in design-area coordinates with the camera on the world origin.
    static platform::Vec2 ChangeGamePos(const platform::SceneObject& obj);
    static platform::Vec2 ChageGamePos(const platform::SceneObject& obj) { return ChangeGamePos(obj); }

    static float CameraSize() { return m_CameraSize; }
    static float CameraDeviceScale() { return m_cameraDeviceScale; }

private:
    // World units per screen pixel.
    static float PixelScale();

    static inline float m_CameraSize = 480;
    static inline float m_cameraDeviceScale = 1;
    static inline float m_developAspect = 540.f / 960.f;
    static inline float m_screenWidth = 540;
    static inline float m_screenHeight = 960;
};

}  // namespace tundra

#pragma once
#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace tundra {

// Fits the main scene's orthographic camera to the screen so that the whole design area
// is always visible: a screen narrower than the design shape gets bands above and below
// (a taller view), a wider one bands left and right. The first camera with this
// component is the main camera; cameras of later scenes copy its size. The fitting runs
// at start only.
class CameraAwake : public platform::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // The design size (the main object hands it over at start); refits the main camera.
    static void SetScreenSize(float width, float height);
    static void SetMainCamera();
    // Gives this object's camera the main camera's size.
    void SetOrthographicSize();

    static platform::Camera* MainCamera() { return m_mainCamera; }
    static float DeviceSize() { return m_deviceSize; }
    // The design size; the screen's pixel size until SetScreenSize has run.
    static float ScreenWidth();
    static float ScreenHeight();

private:
    platform::Camera* m_camera = nullptr;

    static inline platform::Camera* m_mainCamera = nullptr;
    static inline float m_deviceSize = 0;
    static inline bool m_screenSizeSet = false;
    static inline float SCREEN_WIDTH = 0;
    static inline float SCREEN_HEIGHT = 0;
};

}  // namespace tundra

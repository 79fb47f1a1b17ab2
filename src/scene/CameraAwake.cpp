/*
 * Enlarges an orthographic view until the whole design area fits the screen, and hands the same
 * scale to the touch conversion so that taps and picture agree. The first camera to wake becomes
 * the shared main camera and its unscaled size is kept; later ones copy the fitted size.
 */
#include "scene/CameraAwake.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Screen.h"
#include "scene/KovTouch.h"

namespace tundra {

using platform::Screen;

void CameraAwake::Awake() {
    m_camera = Object()->GetComponent<platform::Camera>();
    if (!m_camera) return;
    if (m_mainCamera) {
        SetOrthographicSize();
        return;
    }
    m_mainCamera = m_camera;
    // Kept unscaled because each refit divides this value; dividing the size already fitted would
    // compound the scale.
    m_deviceSize = m_camera->OrthographicSize();
    SetMainCamera();
}

// The statics must not outlive the camera they point at (tests load and drop the main
// scene many times; a later main scene then becomes the main camera afresh).
void CameraAwake::OnDestroy() {
    if (m_camera && m_camera == m_mainCamera) {
        m_mainCamera = nullptr;
        m_deviceSize = 0;
    }
    m_camera = nullptr;
}

float CameraAwake::ScreenWidth() { return m_screenSizeSet ? SCREEN_WIDTH : float(Screen::Width()); }
float CameraAwake::ScreenHeight() { return m_screenSizeSet ? SCREEN_HEIGHT : float(Screen::Height()); }

void CameraAwake::SetScreenSize(float width, float height) {
    SCREEN_WIDTH = width;
    SCREEN_HEIGHT = height;
    m_screenSizeSet = true;
    SetMainCamera();
}

void CameraAwake::SetMainCamera() {
    if (!m_mainCamera) return;
    const float designAspect = ScreenWidth() / ScreenHeight();
    const float deviceAspect = float(Screen::Width()) / float(Screen::Height());
    // A 1080 x 2400 screen with a 540 x 960 design gives 0.45 / 0.5625 = 0.8, so a size of 480
    // becomes 600. Wider screens are capped at 1 and keep 480.
    const float scale = std::min(deviceAspect / designAspect, 1.f);
    m_mainCamera->SetOrthographicSize(m_deviceSize / scale);
    KovTouch::SetCameraData(m_deviceSize, scale, designAspect, ScreenWidth(), ScreenHeight());
}

void CameraAwake::SetOrthographicSize() {
    if (m_camera && m_mainCamera) m_camera->SetOrthographicSize(m_mainCamera->OrthographicSize());
}

}  // namespace tundra

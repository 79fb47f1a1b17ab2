/*
 * Keeps a list of the living cameras for the renderer to walk and tells it what each one shows and
 * into which target. A camera joins the list in its constructor and leaves it in its destructor,
 * so the list holds plain pointers and owns nothing.
 */
#include "platform/gfx/Camera.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/RenderTarget.h"

namespace platform {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& r = Registry();
    // std::remove moves the later cameras down in order, so the list stays oldest first.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Camera*>& Camera::All() { return Registry(); }

void Camera::Describe(Schema& s) {
    s.Float("m_orthographicSize", m_orthographicSize);
    s.Colour("m_backgroundColor", m_backgroundColor);
    s.Int("m_targetWidth", m_targetWidth);
    s.Int("m_targetHeight", m_targetHeight);
    s.String("m_renderPath", m_renderPath);
}

float Camera::OrthographicSize() const {
    if (m_orthographicSize > 0) return m_orthographicSize;
    Log::Once("GFX", "camera " + (Object() ? Object()->Path() : std::string("?")) +
                         " has orthographic size <= 0; using 480");
    return kDefaultOrthographicSize;
}

std::shared_ptr<RenderTarget> Camera::Target() {
    // Created once, on demand: sizes changed later leave an existing target as it is, and while
    // both sizes are positive SetTarget(nullptr) only makes the next call create a fresh one.
    if (!m_target && m_targetWidth > 0 && m_targetHeight > 0)
        m_target = std::make_shared<RenderTarget>(m_targetWidth, m_targetHeight);
    return m_target;
}

void Camera::SetTarget(std::shared_ptr<RenderTarget> target) { m_target = std::move(target); }

bool Camera::IsLive() const {
    const SceneObject* o = Object();
    if (!IsEnabled() || !o || !o->IsActiveInHierarchy()) return false;
    // A camera also stops being live when only an ancestor is marked for destruction.
    for (; o; o = o->Parent())
        if (o->IsDestroyPending()) return false;
    return true;
}

}  // namespace platform

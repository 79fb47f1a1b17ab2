#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class RenderTarget;

// An orthographic view onto the world: the camera object's position at the centre of
// the picture, `m_orthographicSize` world units from there to the top edge. The first
// active camera of the loaded scenes without a target draws the screen; a camera with a
// target (`m_targetWidth` x `m_targetHeight` pixels, or one set in code) renders into it
// on every frame it is active, optionally only the objects below `m_renderPath`.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    void Describe(Schema& s) override;

    float OrthographicSize() const;  // a size <= 0 in content falls back to 480
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color c) { m_backgroundColor = c; }

    // Null for a camera that draws the screen.
    std::shared_ptr<RenderTarget> Target();
    void SetTarget(std::shared_ptr<RenderTarget> target);
    // "/Scene/Object": render only that subtree; empty: everything.
    const std::string& RenderPath() const { return m_renderPath; }
    void SetRenderPath(std::string path) { m_renderPath = std::move(path); }

    // Enabled, on an object that is active and not being destroyed.
    bool IsLive() const;

    // Every camera that exists, oldest first.
    static const std::vector<Camera*>& All();

    static constexpr float kDefaultOrthographicSize = 480;

private:
    float m_orthographicSize = kDefaultOrthographicSize;
    Color m_backgroundColor{0, 0, 0, 1};
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    std::string m_renderPath;
    std::shared_ptr<RenderTarget> m_target;
};

}  // namespace platform

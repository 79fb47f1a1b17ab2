#pragma once
#include <string>

namespace platform {

class SceneObject;
class Schema;

// Behaviour attached to a scene object. The engine calls Start() once before the first
// Update() of a frame in which the object is active in the hierarchy, Update() every such
// frame, LateUpdate() after every Update() of the frame (animation, tweens), and
// OnDestroy() when the object goes away.
class Component {
public:
    virtual ~Component() = default;

    virtual void Describe(Schema&) {}
    // After fields and references from the scene file are in place, before any Start().
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float /*dt*/) {}
    virtual void LateUpdate(float /*dt*/) {}
    virtual void OnDestroy() {}

    SceneObject* Object() const { return m_object; }
    const std::string& TypeName() const { return m_typeName; }
    bool IsStarted() const { return m_started; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void MarkStarted() { m_started = true; }

private:
    friend class SceneObject;
    friend class ComponentRegistry;
    SceneObject* m_object = nullptr;
    std::string m_typeName;
    bool m_started = false;
    bool m_enabled = true;
};

}  // namespace platform

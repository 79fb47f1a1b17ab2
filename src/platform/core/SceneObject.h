#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Component;
class Scene;

// The local 2D transform: y up, pivot at the centre, 1 unit = 1 design pixel.
struct Transform {
    Vec2 position;
    Vec2 size{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
};

class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string Path() const;  // "/Scene/Parent/Name"

    // Activation
    void SetActive(bool active);
    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }

    // Hierarchy
    SceneObject* Parent() const { return m_parent; }
    Scene* OwnerScene() const { return m_scene; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
    size_t ChildCount() const { return m_children.size(); }
    SceneObject* Child(size_t index) const;
    SceneObject* AddChild(std::unique_ptr<SceneObject> child, int index = -1);
    SceneObject* CreateChild(std::string name);
    // Moves this object under newParent (which may be in another scene); -1 appends.
    void SetParent(SceneObject* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // "A/B/C" below this object; empty segments are ignored.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject* FindDescendant(std::string_view name);
    bool IsDescendantOf(const SceneObject* ancestor) const;
    // Expires when this object is deleted, so work that spans frames (an instance built
    // under a parent on a later frame) can hold an object without risking a dangling pointer.
    std::weak_ptr<const void> Lifetime() const {
        if (!m_lifetime) m_lifetime = std::make_shared<char>();
        return m_lifetime;
    }

    // Transform
    Transform& Local() { return m_transform; }
    const Transform& Local() const { return m_transform; }
    void SetPosition(Vec2 p) { m_transform.position = p; }
    Vec2 Position() const { return m_transform.position; }
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 p);
    // Group opacity: multiplies the opacity of everything drawn at and below this object.
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }

    // Components
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    Component* GetComponentByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Destruction is deferred to the end of the frame so that pointers held during
    // the frame stay valid.
    void Destroy();
    bool IsDestroyPending() const { return m_destroyPending; }
    // Destroys what Destroy() queued, calling OnDestroy on every component below.
    static void FlushDestroyed();
    void NotifyDestroy();
    // For objects nothing has seen yet (a failed load): gone at once.
    void DestroyImmediate();

private:
    friend class Scene;
    friend class SceneManager;
    void RefreshActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<SceneObject> DetachFromParent();
    static std::vector<SceneObject*>& PendingDestroys();

    std::string m_name;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    float m_alpha = 1;
    Transform m_transform;
    SceneObject* m_parent = nullptr;
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    mutable std::shared_ptr<char> m_lifetime;  // made on first Lifetime()
};

}  // namespace platform

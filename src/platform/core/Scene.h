#pragma once
#include <memory>
#include <string>

#include "platform/core/SceneObject.h"

namespace platform {

// A loaded scene: one root object named after the scene, whose children are the
// objects of the scene file. Paths therefore read "/SceneName/Object/Child".
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& Name() const { return m_name; }
    SceneObject* Root() const { return m_root.get(); }
    bool IsAlive() const { return m_root != nullptr; }

    // Scenes draw and take taps by rising sort order, equal orders in load order, so a
    // scene that must stay on top of the scenes loaded after it (the persistent main
    // scene with its fade and message window) raises its own order.
    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }

private:
    friend class SceneObject;
    void DropRoot();

    std::string m_name;
    std::unique_ptr<SceneObject> m_root;
    int m_sortOrder = 0;
};

}  // namespace platform

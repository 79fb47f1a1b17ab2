/*
 * Ties a scene to its root object, notifying the tree of destruction before the root is released.
 */
#include "platform/core/Scene.h"

namespace platform {

Scene::Scene(std::string name) : m_name(std::move(name)), m_root(std::make_unique<SceneObject>(m_name)) {
    m_root->SetSceneRecursive(this);
}

Scene::~Scene() {
    if (m_root) m_root->NotifyDestroy();
}

void Scene::DropRoot() { m_root.reset(); }

}  // namespace platform

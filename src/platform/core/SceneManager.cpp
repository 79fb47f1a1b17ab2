/*
 * Holds the loaded scenes and a queue of load and unload requests. The Async methods only queue a
 * request and return an operation to watch; Poll carries requests out in order and marks each one
 * done. An unload merely marks the root for destruction, and the Scene entry is dropped by a later
 * Poll, so lookups skip scenes whose root is gone or going.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace platform {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    // Shared between caller and queue, so either side may let go of it first.
    auto op = std::make_shared<SceneOperation>();
    m_requests.push_back({true, name, op});
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    m_requests.push_back({false, name, op});
    return op;
}

void SceneManager::Poll() {
    // Drop scenes whose root went away with the last frame's destroys.
    std::erase_if(m_scenes, [](const std::unique_ptr<Scene>& s) { return !s->IsAlive(); });
    if (m_requests.empty()) return;
    std::vector<Request> requests;
    // Emptied before the loop because loading runs component code, which may queue more requests;
    // those wait for the next Poll instead of changing the list being walked.
    requests.swap(m_requests);
    for (auto& r : requests) {
        if (r.load) Load(r.name, *r.op);
        else Unload(r.name, *r.op);
        // Set last, so ok and error are final once done is true.
        r.op->done = true;
    }
}

void SceneManager::Load(const std::string& name, SceneOperation& op) {
    Scene* scene = LoadSceneNow(name, &op.error);
    op.ok = scene != nullptr;
}

void SceneManager::Unload(const std::string& name, SceneOperation& op) {
    Scene* scene = GetScene(name);
    if (!scene) {
        op.error = "scene \"" + name + "\" is not loaded";
        return;
    }
    // The root goes at the end of this frame; Poll() forgets the scene next frame.
    scene->Root()->Destroy();
    op.ok = true;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, std::string* error) {
    auto scene = std::make_unique<Scene>(name);
    SceneLoadResult result = SceneLoader::LoadScene(name, scene->Root());
    if (!result.ok) {
        Log::Error("SCENE", result.error);
        if (error) *error = result.error;
        return nullptr;
    }
    // The scene is listed only after a successful load, so a lookup by name from an Awake during
    // that load does not find it. A failed one is discarded with the local pointer.
    m_scenes.push_back(std::move(scene));
    return m_scenes.back().get();
}

Scene* SceneManager::CreateScene(const std::string& name) {
    m_scenes.push_back(std::make_unique<Scene>(name));
    return m_scenes.back().get();
}

void SceneManager::UnloadAll() {
    for (auto& s : m_scenes)
        if (s->IsAlive()) s->Root()->Destroy();
    // Carries out the destroys just requested while the Scene objects still exist, before the list
    // is cleared.
    SceneObject::FlushDestroyed();
    m_scenes.clear();
    m_requests.clear();
}

Scene* SceneManager::GetScene(std::string_view name) const {
    // Skipping roots that await destruction lets a scene be unloaded and loaded again under the
    // same name without finding the old one.
    for (auto& s : m_scenes)
        if (s->IsAlive() && !s->Root()->IsDestroyPending() && s->Name() == name) return s.get();
    return nullptr;
}

std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> names;
    for (auto& s : m_scenes)
        if (s->IsAlive() && !s->Root()->IsDestroyPending()) names.push_back(s->Name());
    return names;
}

SceneObject* SceneManager::Find(std::string_view name) const {
    for (auto& s : m_scenes) {
        if (!s->IsAlive() || s->Root()->IsDestroyPending()) continue;
        if (SceneObject* o = s->Root()->FindDescendant(name)) return o;
    }
    return nullptr;
}

// The first part names a scene or, failing that, an object in one. "/Main/Canvas/Button" looks up
// scene Main and then its child path "Canvas/Button"; if no such scene is loaded, it searches the
// scenes for an object called Main.
SceneObject* SceneManager::ResolvePath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (Scene* scene = GetScene(first)) {
        if (slash == std::string_view::npos) return scene->Root();
        return scene->Root()->FindChild(path.substr(slash + 1));
    }
    SceneObject* found = Find(first);
    if (!found || slash == std::string_view::npos) return found;
    return found->FindChild(path.substr(slash + 1));
}

}  // namespace platform

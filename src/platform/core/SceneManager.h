#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;
class SceneObject;

// The progress of one asynchronous scene load or unload; done on a later frame.
struct SceneOperation {
    bool done = false;
    bool ok = false;
    std::string error;
    bool IsDone() const { return done; }
};

// Loaded scenes, in load order. Loads and unloads are asked for at any time and carried
// out when the frame loop polls, so their results are seen on a later frame.
class SceneManager {
public:
    static SceneManager& Instance();

    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);
    // Runs the requests made before this frame. Called once per frame by the engine.
    void Poll();

    // Synchronous load for tools and tests; returns nullptr and logs on failure.
    Scene* LoadSceneNow(const std::string& name, std::string* error = nullptr);
    // An empty loaded scene, for objects built in code or from text (tools, tests).
    Scene* CreateScene(const std::string& name);
    // Drops every scene (end of run, tests).
    void UnloadAll();

    Scene* GetScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return m_scenes; }
    std::vector<std::string> SceneNames() const;
    // First object with this name in any loaded scene, depth first in load order.
    SceneObject* Find(std::string_view name) const;
    // "/Scene/A/B"; if the first segment is no scene, a single name found by Find().
    SceneObject* ResolvePath(std::string_view path) const;

private:
    struct Request {
        bool load;
        std::string name;
        std::shared_ptr<SceneOperation> op;
    };
    void Unload(const std::string& name, SceneOperation& op);
    void Load(const std::string& name, SceneOperation& op);

    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::vector<Request> m_requests;
};

}  // namespace platform

#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class SceneObject;

struct SceneLoadResult {
    bool ok = false;
    std::string error;                // "file: /Path/To/Object: what is wrong"
    std::vector<SceneObject*> roots;  // the objects created directly under the parent
};

// Builds objects from scene files (assets/scenes/NAME.json) under a parent:
//   {"objects": [{"name": "Button", "pos": [0, -200], "size": [200, 80], "active": true,
//                 "components": [{"type": "Image", "color": "#3060c0"}],
//                 "children": [...]},
//                {"include": "game/views/BG001"}]}
// References and bindings are paths, resolved once the whole tree exists: "/A/B" from the
// top object the load started at (the scene root for a scene), then "/Scene/A/B" across
// loaded scenes; a path without the leading slash is relative to the referring object.
// Any error removes everything the load created and names the file and object path.
class SceneLoader {
public:
    static SceneLoadResult LoadScene(const std::string& sceneFile, SceneObject* parent);
    static SceneLoadResult LoadPath(const std::string& path, SceneObject* parent);
    static SceneLoadResult LoadText(const std::string& text, const std::string& fileLabel,
                                    SceneObject* parent);
};

}  // namespace platform

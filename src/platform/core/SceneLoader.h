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
//                 "components": [{"type": "Button", "m_onClick": ["^OnClick(3)"]}],
//                 "children": [...]},
//                {"include": "game/views/BG001"},
//                {"include": "game/TapSpot", "name": "Spot3", "pos": [120, -40],
//                 "set": {"Button": {"m_onClick": ["^OnClick(3)"]}}}]}
// An include entry may override "name", "pos", "size", "scale", "rot", "alpha", "active"
// of the included file's single root object and, with "set", fields of its components.
// References and bindings are resolved once the whole tree exists, from the object that
// names them (ScenePath.h: "/A/B", "A/B", "..", ".", "^Type"); bindings are objects or
// short strings (Binding.h). Any error removes everything the load created and names the
// file (the chain of includes that led there) and the object path.
class SceneLoader {
public:
    static SceneLoadResult LoadScene(const std::string& sceneFile, SceneObject* parent);
    static SceneLoadResult LoadPath(const std::string& path, SceneObject* parent);
    static SceneLoadResult LoadText(const std::string& text, const std::string& fileLabel,
                                    SceneObject* parent);
};

}  // namespace platform

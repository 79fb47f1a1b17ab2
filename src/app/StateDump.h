#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class SceneObject;
}

namespace tundra {

// The one JSON line of the automation's "dump" step: the frame number, the loaded
// scenes, what the state providers report and the subtree at the dumped object.
class StateDump {
public:
    static std::string Line(platform::SceneObject* object);
    static nlohmann::json Tree(const platform::SceneObject& object);
};

}  // namespace tundra

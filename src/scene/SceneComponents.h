#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// MainSceneClass, SoundList, BOMatScript, CameraAwake.
void RegisterSceneComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

/*
 * Registers five component types with the given registry, each under a string that repeats its
 * class name; the string stands apart from the type, so renaming a class leaves it unchanged.
 */
#include "scene/SceneComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "scene/BOMatScript.h"
#include "scene/CameraAwake.h"
#include "scene/KovNumberImage.h"
#include "scene/MainSceneClass.h"
#include "scene/SoundList.h"

namespace tundra {

void RegisterSceneComponents(platform::ComponentRegistry& registry) {
    registry.Register<MainSceneClass>("MainSceneClass");
    registry.Register<SoundList>("SoundList");
    registry.Register<BOMatScript>("BOMatScript");
    registry.Register<CameraAwake>("CameraAwake");
    registry.Register<KovNumberImage>("KovNumberImage");
}

}  // namespace tundra

// The scene loader, with every component the game registers and the shipped scenes to
// include: any text builds a tree or an error, and an error leaves nothing behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ComponentSetup.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetQuiet(true);
    platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    tundra::RegisterAllComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Scene scene("Fuzz");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const platform::SceneLoadResult result = platform::SceneLoader::LoadText(text, "fuzz", scene.Root());
    if (!result.ok && (!result.roots.empty() || !scene.Root()->Children().empty())) __builtin_trap();
    if (!result.ok && result.error.empty()) __builtin_trap();
    return 0;
}

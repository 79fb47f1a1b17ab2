#include "app/ComponentSetup.h"

#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/ui/UiComponents.h"

namespace tundra {

void RegisterAllComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    platform::RegisterGfxComponents(registry);
    platform::RegisterUiComponents(registry);
    platform::RegisterAudioComponents(registry);
    platform::RegisterAnimComponents(registry);
}

}  // namespace tundra

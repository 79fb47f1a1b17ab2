/*
 * Hands the one shared component registry to the registration function of each engine and game
 * module in turn, engine modules first.
 */
#include "app/ComponentSetup.h"

#include "ads/AdsComponents.h"
#include "aids/AidsComponents.h"
#include "frontend/FrontendComponents.h"
#include "game/GameComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/ui/UiComponents.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneComponents.h"
#include "script/ScriptComponents.h"
#include "text/TextComponents.h"

namespace tundra {

// RunTundra calls this before it creates the engine and loads the first scene, so the component
// types are registered by the time a scene file is read. A new module with components of its own
// needs its call added here.
void RegisterAllComponents() {
    auto& registry = platform::ComponentRegistry::Instance();
    platform::RegisterGfxComponents(registry);
    platform::RegisterUiComponents(registry);
    platform::RegisterAudioComponents(registry);
    platform::RegisterAnimComponents(registry);
    RegisterTextComponents(registry);
    RegisterAdsComponents(registry);
    RegisterScriptComponents(registry);
    RegisterPurposeWindow(registry);
    RegisterSceneComponents(registry);
    RegisterFrontendComponents(registry);
    RegisterGameComponents(registry);
    RegisterAidsComponents(registry);
}

}  // namespace tundra

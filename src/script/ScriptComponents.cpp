/*
 * Enters the story components in the platform's registry, each under a string equal to its class
 * name; the strings are separate literals, so renaming a class does not change them.
 */
#include "script/ScriptComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "script/CeapChara.h"
#include "script/KovScript.h"
#include "script/KovScriptChara.h"
#include "script/KovScriptFade.h"
#include "script/KovScriptSelectButton.h"

namespace tundra {

void RegisterScriptComponents(platform::ComponentRegistry& registry) {
    registry.Register<KovScript>("KovScript");
    registry.Register<KovScriptChara>("KovScriptChara");
    registry.Register<CeapChara>("CeapChara");
    registry.Register<KovScriptSelectButton>("KovScriptSelectButton");
    registry.Register<KovScriptFade>("KovScriptFade");
}

}  // namespace tundra

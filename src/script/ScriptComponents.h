#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {

// The story engine's components: KovScript, KovScriptChara, CeapChara,
// KovScriptSelectButton and KovScriptFade.
void RegisterScriptComponents(platform::ComponentRegistry& registry);

}  // namespace tundra

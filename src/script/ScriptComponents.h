#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {

// The story engine's components: KovScript, KovScriptChara, CeapChara,
// KovScriptSelectButton, KovScriptFade and the story viewer.
void RegisterScriptComponents(platform::ComponentRegistry& registry);

}  // namespace tundra

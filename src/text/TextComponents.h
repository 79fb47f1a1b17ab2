/*
 * Lets callers register the text component without including its class or the registry header.
 */
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// KovText.
void RegisterTextComponents(platform::ComponentRegistry& registry);
}  // namespace tundra

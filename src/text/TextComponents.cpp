/*
 * Enters the KovText type under the name "KovText" in the registry the caller passes.
 */
#include "text/TextComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "text/KovText.h"

namespace tundra {

void RegisterTextComponents(platform::ComponentRegistry& registry) { registry.Register<KovText>("KovText"); }

}  // namespace tundra

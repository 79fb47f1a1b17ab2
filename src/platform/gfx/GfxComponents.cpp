/*
 * Enters the component classes Camera, Image and TextLabel in the given registry, each under the
 * name of its class.
 */
#include "platform/gfx/GfxComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/gfx/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace platform {

void RegisterGfxComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<Image>("Image");
    registry.Register<TextLabel>("TextLabel");
}

}  // namespace platform

/*
 * Registers three UI component types with the caller's registry, each under a string equal to its
 * class name.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/ScrollView.h"

namespace platform {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Button>("Button");
    registry.Register<ScrollView>("ScrollView");
    registry.Register<PointerReceiver>("PointerReceiver");
}

}  // namespace platform

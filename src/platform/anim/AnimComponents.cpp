/*
 * Lets the component registry know the animation state machine by its class name.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/ComponentRegistry.h"

namespace platform {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<AnimationStateMachine>("AnimationStateMachine");
}

}  // namespace platform

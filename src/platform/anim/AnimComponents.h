#pragma once

namespace platform {
class ComponentRegistry;
// AnimationStateMachine.
void RegisterAnimComponents(ComponentRegistry& registry);
}  // namespace platform

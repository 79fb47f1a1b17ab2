#pragma once

namespace platform {
class ComponentRegistry;
// Button, ScrollView, PointerReceiver.
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace platform

#pragma once

namespace platform {
class ComponentRegistry;
}

namespace tundra {
// The room classes of the explored views and cabinets (views 1 to 60).
void RegisterExploredViews(platform::ComponentRegistry& registry);
// The room classes of the code locks and machines (views 61 to 87).
void RegisterLockViews(platform::ComponentRegistry& registry);
}  // namespace tundra

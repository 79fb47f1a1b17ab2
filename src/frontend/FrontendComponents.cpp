#include "frontend/FrontendComponents.h"

#include "frontend/BootScene.h"
#include "frontend/StoryViewer.h"
#include "frontend/TitleScene.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterFrontendComponents(platform::ComponentRegistry& registry) {
    registry.Register<BootScene>("BootScene");
    registry.Register<TitleScene>("TitleScene");
    registry.Register<StoryViewer>("StoryViewer");
}

}  // namespace tundra

/*
 * Ties each front-end component type to a text name in the given registry. The names match the
 * classes but are separate strings, so renaming a class does not change the name it is registered
 * under.
 */
#include "frontend/FrontendComponents.h"

#include "frontend/BootScene.h"
#include "frontend/CreditListTouchEvent.h"
#include "frontend/CreditScene.h"
#include "frontend/Menu.h"
#include "frontend/StoryViewer.h"
#include "frontend/TitleScene.h"
#include "platform/core/ComponentRegistry.h"

namespace tundra {

void RegisterFrontendComponents(platform::ComponentRegistry& registry) {
    registry.Register<BootScene>("BootScene");
    registry.Register<TitleScene>("TitleScene");
    registry.Register<Menu>("Menu");
    registry.Register<CreditScene>("CreditScene");
    registry.Register<CreditListTouchEvent>("CreditListTouchEvent");
    registry.Register<StoryViewer>("StoryViewer");
}

}  // namespace tundra

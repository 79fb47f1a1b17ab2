#pragma once
// Where the scene framework gets its ad manager and finds the house banner.
#include <memory>

#include "ads/AdInterfaces.h"

namespace platform {
class SceneObject;
}

namespace tundra {

// The game's ad manager; none while the ads code provides none.
std::unique_ptr<AdManager> CreateAdManager();
// The house banner on the object, or none when it carries none.
HouseBanner* FindHouseBanner(const platform::SceneObject& canvas);

}  // namespace tundra

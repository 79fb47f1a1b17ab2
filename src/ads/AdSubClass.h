#pragma once

namespace tundra {

// One ad network as the ad manager sees it. The manager steps every adapter it holds
// once per frame.
class AdSubClass {
public:
    virtual ~AdSubClass();
    virtual void Update() {}
};

}  // namespace tundra

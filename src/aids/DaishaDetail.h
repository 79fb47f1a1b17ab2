#pragma once
#include "aids/ItemDetailObject.h"

namespace platform {
class SceneObject;
}

namespace tundra {

class DaishaList;

// The cart's view: tapped with a wheel selected, it fits the wheel.
class DaishaDetail : public ItemDetailObject {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    void OnClick() override;

    platform::SceneObject* m_taiya1 = nullptr;
    platform::SceneObject* m_taiya2 = nullptr;
    DaishaList* m_list = nullptr;
};

}  // namespace tundra

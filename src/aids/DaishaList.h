#pragma once
#include "aids/ItemListObject.h"

namespace platform {
class SceneObject;
}

namespace tundra {

// The cart's icon in the strip, which shows the wheels fitted so far.
class DaishaList : public ItemListObject {
public:
    void Describe(platform::Schema& s) override;
    void StartDraw() override;
    // Shows the second wheel picture when no is non-zero, else the first.
    void SetTaiya(int no);

    platform::SceneObject* m_taiya1 = nullptr;
    platform::SceneObject* m_taiya2 = nullptr;
};

}  // namespace tundra

#pragma once
#include "aids/ItemDetailObject.h"

namespace tundra {

// The brush view and the stick view: tapped with the other one selected, they join into
// the long brush.
class BrushDetail : public ItemDetailObject {
public:
    void Describe(platform::Schema& s) override;
    void OnClick() override;

    bool m_bou = false;  // true on the stick's view
};

}  // namespace tundra

#pragma once
#include "platform/core/Component.h"

namespace platform {
class ScrollView;
}

namespace tundra {

// Sits on the warp list's scroll view and moves the list to its bottom end on the frame
// after it is asked to (the list may be hidden when asked; the move waits until it shows).
class WarpScroll : public platform::Component {
public:
    void Describe(platform::Schema& s) override;
    void Update(float dt) override;

    void PosReset() { m_posReset = 1; }
    bool IsResetPending() const { return m_posReset == 1; }
    // The scroll view on this object; none when the scene put none there.
    platform::ScrollView* GetScroll() const;

private:
    int m_posReset = 0;
};

}  // namespace tundra

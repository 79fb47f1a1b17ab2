#pragma once
#include <span>
#include <vector>

#include "game/QuizBG.h"

namespace platform {
class SceneObject;
}

namespace tundra {

// A cabinet of lockable drawers (views 9, 12, 16 and 31). Each drawer is guarded by a
// code lock of its own; a tap on a locked drawer leads to the lock, and once the lock is
// solved the drawer opens by itself half a second after the player comes back. The four
// cabinets run this one algorithm over their rows of drawer data.
class DrawerCabinet : public QuizBG {
public:
    // One playthrough's data of a drawer. lockView 0: the drawer has no lock then (its
    // lock flag is CLEAR, its other flags none) and ignores taps.
    struct Side {
        int lockView;
        FLAG_ID lockFlag;
        FLAG_ID openFlag;
        FLAG_ID takenFlag;
        int item;  // what the drawer holds; ITEM_ID_CARD for a card
    };
    struct Drawer {
        Side pre;
        Side post;
    };

    static constexpr float kAutoOpenDelay = 0.5f;

    // The drawers of cabinet view `view`, in drawer order; empty for any other view.
    static std::span<const Drawer> Drawers(int view);

    explicit DrawerCabinet(int view);

    void Describe(platform::Schema& s) override;
    void Update(float dt) override;
    void StartDraw() override;
    void OnClick(int no) override;

    int ViewNo() const { return m_view; }
    // The drawer kits, made at the first draw.
    const std::vector<HikidashiData>& Kits() const { return m_hikidashiData; }

private:
    const Side& Current(size_t d) const;
    void CloseDrawer(size_t d);

    int m_view;
    std::span<const Drawer> m_drawers;
    std::vector<platform::SceneObject*> m_hikidashi;
    std::vector<platform::SceneObject*> m_hikidashiItem;
    std::vector<platform::SceneObject*> m_hikidashiCard;
    std::vector<platform::SceneObject*> m_q;
    platform::SceneObject* m_clear = nullptr;
    std::vector<HikidashiData> m_hikidashiData;
};

}  // namespace tundra

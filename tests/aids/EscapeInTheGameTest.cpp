// Escape in the game scene, through the real scene files: it closes the panel on top (the
// memo pad, the warp menu, the options menu) and, with nothing open, opens the options menu.
#include "WarpRig.h"

#include "frontend/Menu.h"
#include "platform/anim/AnimationStateMachine.h"

namespace warp_test {
namespace {

class EscapeInTheGame : public HouseGame {
protected:
    void Escape() {
        platform::Input::Instance().PressKey(platform::KeyAction::Back);
        Frames(40);  // the panel's closing slide
    }
public:
    bool MemoOpen() const {
        const auto* anim = Find("Memo")->GetComponent<platform::AnimationStateMachine>();
        return anim && anim->GetBool("Start");
    }
    bool MenuOpen() const { return Find("Menu")->GetComponent<tundra::Menu>()->IsOpen(); }
    bool WarpOpen() const { return Shown("WarpBG"); }
};

TEST_F(EscapeInTheGame, ClosesThePanelOnTopOrOpensTheOptionsMenu) {
    struct Case {
        const char* what;
        const char* open;  // the button that opens the panel; none for the plain game screen
        bool (EscapeInTheGame::*shown)() const;
    };
    const Case cases[] = {
        {"memo pad", "Interface/MemoButton", &EscapeInTheGame::MemoOpen},
        {"warp menu", "Interface/WarpButton", &EscapeInTheGame::WarpOpen},
        {"options menu", "Interface/MenuButton", &EscapeInTheGame::MenuOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(14, {GlobalData::FLAG_ID_SCRIPT_002});
        Tap(c.open);
        Frames(40);
        ASSERT_TRUE((this->*c.shown)()) << "the button opens it";
        Escape();
        EXPECT_FALSE((this->*c.shown)()) << "Escape closes it";
        EXPECT_FALSE(MenuOpen()) << "and opens nothing else";
        EXPECT_EQ(View(), 14);
    }
    // Nothing open: Escape is the menu button.
    Enter(14, {GlobalData::FLAG_ID_SCRIPT_002});
    Escape();
    EXPECT_TRUE(MenuOpen());
}

}  // namespace
}  // namespace warp_test

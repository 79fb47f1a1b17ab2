// The options menu through its real scene file, opened over the title.
#include <gtest/gtest.h>

#include "FrontendRig.h"
#include "frontend/Menu.h"
#include "frontend/TitleScene.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "scene/MainSceneClass.h"

using namespace tundra;
using frontend_test::FrontendRig;

namespace {

// Calls the options panel's handlers directly and reads the results back from the global settings,
// the mixer, the screen and the labels. OpenMenu always goes through the title scene, because the
// menu is fetched from its controller; the `game` argument of MenuStart then chooses between the
// two modes. Tests with a table rebuild the engine between cases through TearDown and SetUp, so
// title and menu must be fetched again by OpenMenu before they are used.
class MenuTest : public FrontendRig {
protected:
    void OpenMenu(bool game) {
        Open(TITLE_SCENE_ID, "TitleController");
        title = Get<TitleScene>("TitleController");
        menu = title->GetMenu();
        ASSERT_NE(menu, nullptr);
        menu->MenuStart(title, game);
    }
    // The result of Get is used unchecked, so the name must be that of a button directly under the
    // panel.
    bool Usable(const char* button) const {
        return Get<platform::Button>(std::string("Menu/MenuBG/Panel/") + button)->IsInteractable();
    }
    std::string Text(const char* label) const {
        return Get<platform::TextLabel>(std::string("Menu/MenuBG/Panel/") + label)->GetText();
    }
    // Closes the panel and lets a save that it started finish.
    void Close() {
        menu->OnClick(Menu::MENU_BUTTON_CLOSE);
        Frames(2);
    }
    TitleScene* title = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, WhichButtonsCanBeUsedDependsOnWhereItOpenedAndTheEnding) {
    struct Case {
        bool game, cleared;
        bool answer, answer2, toTitle;
    };
    // From the title all three buttons are locked, whatever the ending flag says. In the game the
    // title button works, and exactly one answer button does: the first before the ending, the
    // second after it.
    for (const Case c : {Case{false, false, false, false, false}, Case{false, true, false, false, false},
                         Case{true, false, true, false, true}, Case{true, true, false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.game) + std::to_string(c.cleared));
        // Set before the menu opens, as the buttons are checked straight after MenuStart. The save
        // data reset in SetUp keeps the flag out of the next case.
        if (c.cleared) GlobalData::SetFlag(GlobalData::FLAG_ID_CLEAR);
        OpenMenu(c.game);
        EXPECT_TRUE(Shown("Menu/MenuBG"));
        EXPECT_EQ(Usable("AnswerButton"), c.answer);
        EXPECT_EQ(Usable("AnswerButton2"), c.answer2);
        EXPECT_EQ(Usable("TitleButton"), c.toTitle);
        TearDown();
        SetUp();
    }
}

TEST_F(MenuTest, SwitchesActAtOnceAndAreSavedOnCloseOnlyWhenChanged) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        bool saved;
    };
    // What counts is the difference between opening and closing, not the number of presses: music
    // switched twice, or the frame rate taken once round its values, ends where it began and must
    // not cause a save.
    const Case cases[] = {
        {"nothing", {}, false},
        {"music twice", {Menu::MENU_BUTTON_BGM, Menu::MENU_BUTTON_BGM}, false},
        {"music", {Menu::MENU_BUTTON_BGM}, true},
        {"effects", {Menu::MENU_BUTTON_SE}, true},
        {"story skip", {Menu::MENU_BUTTON_STORY}, true},
        {"frame rate", {Menu::MENU_BUTTON_FPS}, true},
        {"frame rate round", {9, 9, 9, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenMenu(false);
        for (int no : c.presses) menu->OnClick(no);
        // These frames give a save started too early the time to reach the disk, where the check
        // below would see it.
        Frames(2);
        EXPECT_FALSE(SaveWritten()) << "nothing is written while the panel is open";
        Close();
        EXPECT_EQ(SaveWritten(), c.saved);
        EXPECT_EQ(menu->GetReturn(), Menu::MENU_RETURN_RETURN);
        EXPECT_FALSE(Shown("Menu/MenuBG"));
        TearDown();
        SetUp();
    }
}

TEST_F(MenuTest, MusicAndEffectsSwitchTheMixerAndTheIndicators) {
    OpenMenu(false);
    auto decibels = [](const char* parameter) {
        // Starts at 0, a level that none of the expectations below accepts.
        float db = 0;
        platform::AudioSystem::Instance().Mixer().GetFloat(parameter, db);
        return db;
    };
    menu->OnClick(Menu::MENU_BUTTON_BGM);
    EXPECT_FALSE(GlobalData::GetBGM());
    EXPECT_FALSE(Shown("Menu/MenuBG/Panel/MusicRow/On"));
    EXPECT_TRUE(Shown("Menu/MenuBG/Panel/MusicRow/Off"));
    // Switched off, the music is held at -80 dB, which is as good as silent; the indicators swap
    // in the same call, so no frame is needed between the press and the checks.
    EXPECT_FLOAT_EQ(decibels("BGMVolume"), -80.f);
    menu->OnClick(Menu::MENU_BUTTON_SE);
    EXPECT_FALSE(GlobalData::GetSE());
    EXPECT_TRUE(Shown("Menu/MenuBG/Panel/EffectsRow/Off"));
    EXPECT_FLOAT_EQ(decibels("SEVolume"), -80.f);
    menu->OnClick(Menu::MENU_BUTTON_BGM);
    EXPECT_TRUE(Shown("Menu/MenuBG/Panel/MusicRow/On"));
    // Back on, the music returns to -2 dB and not to 0, so the level for "on" is a fixed value of
    // its own.
    EXPECT_FLOAT_EQ(decibels("BGMVolume"), -2.f);
}

TEST_F(MenuTest, TheFrameRateCyclesAndIsAppliedToThePacingAtOnce) {
    struct Case {
        int from, to;
        const char* text;
    };
    // One press moves one step on and 3 wraps round to 0. Setting n shows the text ST_MENU015 plus
    // n, so 2 shows ST_MENU017.
    for (const Case c : {Case{0, 1, "ST_MENU016"}, Case{1, 2, "ST_MENU017"}, Case{2, 3, "ST_MENU018"},
                         Case{3, 0, "ST_MENU015"}}) {
        SCOPED_TRACE(c.from);
        GlobalData::SetFps(c.from);
        OpenMenu(false);
        menu->OnClick(Menu::MENU_BUTTON_FPS);
        EXPECT_EQ(GlobalData::GetFps(), c.to);
        // The sync count is the setting plus one: a press at 0 gives setting 1 and a count of 2,
        // and the wrap from 3 to 0 gives a count of 1.
        EXPECT_EQ(platform::Screen::VSyncCount(), c.to + 1);
        EXPECT_EQ(Text("FpsRow/Value"), GlobalData::GetStringData(c.text));
        TearDown();
        SetUp();
    }
}

TEST_F(MenuTest, TheInformationPagesWalkThroughAndHoldTheButtonsMeanwhile) {
    OpenMenu(false);
    menu->OnClick(Menu::MENU_BUTTON_INFO);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // The phase doubles as the page counter: page 2 is MENU_INFO_WAIT_PHASE + 2. Pages and
        // phases must therefore stay consecutive.
        EXPECT_EQ(menu->Phase(), Menu::MENU_INFO_WAIT_PHASE + page);
        // Checks all four pages each time, so a page left open behind the current one is noticed.
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(Shown("Menu/Info" + std::to_string(other)), other == page);
        menu->OnClick(Menu::MENU_BUTTON_CLOSE);  // ignored while a page is shown
        EXPECT_TRUE(Shown("Menu/MenuBG"));
        menu->OnInfoClick();
    }
    // The click on page 3, the last, returns to the idle phase instead of counting on.
    EXPECT_EQ(menu->Phase(), Menu::MENU_WAIT_PHASE);
    EXPECT_FALSE(Shown("Menu/Info3"));
    menu->OnInfoClick();  // idle: nothing
    EXPECT_EQ(menu->Phase(), Menu::MENU_WAIT_PHASE);
    // Every page has its text; the last one has its own.
    EXPECT_EQ(Get<platform::TextLabel>("Menu/Info3/Text")->GetText(), GlobalData::GetStringData("ST_MENU019"));
    EXPECT_FALSE(Get<platform::TextLabel>("Menu/Info0/Text")->GetText().empty());
}

}  // namespace

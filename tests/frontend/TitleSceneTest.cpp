// The title screen through its real scene file over the real main scene.
#include <gtest/gtest.h>

#include "FrontendRig.h"
#include "frontend/Menu.h"
#include "frontend/TitleScene.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/system/Clipboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "scene/MainSceneClass.h"

using namespace tundra;
using frontend_test::FrontendRig;

namespace {

// Calls the title controller's handlers directly and checks the phase, the animation state, the
// captions and the recorded URLs. The main buttons react only after the fade-in, so tests that
// press them run UntilFadedIn first. Leaving passes through TITLE_SCENE_EXIT_BO_WAIT_PHASE to
// kLeavePhase, where the main scene knows the name of the next scene. Flags, language and music
// that the title should find have to be set before OpenTitle. The ClearCode tests need no engine
// and work on ClearCodePieces alone.
class TitleTest : public FrontendRig {
protected:
    void OpenTitle() {
        Open(TITLE_SCENE_ID, "TitleController");
        title = Get<TitleScene>("TitleController");
        ASSERT_NE(title, nullptr);
    }
    // Counts frames because the phase cannot tell: it is already TITLE_SCENE_BUTTON_WAIT_PHASE
    // during the fade-in, while presses are still ignored.
    void UntilFadedIn() { Frames(40); }
    std::string Caption(const std::string& button) const {
        return Get<platform::TextLabel>("TitleRoot/" + button + "/Caption")->GetText();
    }
    std::string AnimState() const {
        return Get<platform::AnimationStateMachine>("TitleRoot")->CurrentStateName(0);
    }
    TitleScene* title = nullptr;
};

TEST_F(TitleTest, TheOtherGamesPanelIsOpenOnlyAtTheFirstStartAndHoldsTheAnimationBack) {
    struct Case {
        bool begun;
        bool panelShown;
        bool animStarted;
    };
    // The flag of the first story decides. Without it the panel is open and the animation stays in
    // Wait until the panel is closed; with it the panel stays shut and the animation starts by
    // itself.
    for (const Case c : {Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(c.begun ? "a game begun" : "first start ever");
        GlobalData::ResetSaveData();
        if (c.begun) GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        OpenTitle();
        UntilFadedIn();
        EXPECT_EQ(Shown("OtherMat"), c.panelShown);
        EXPECT_EQ(title->IsAnimStarted(), c.animStarted);
        EXPECT_FALSE(Shown("TitleRoot/ClearCodeButton"));
        EXPECT_FALSE(Shown("TitleRoot/Omake"));
        if (!c.begun) {
            EXPECT_EQ(AnimState(), "Wait");
            title->OnOtherGameClose();
            // Closing the panel only starts the animation; the state machine needs frames to go
            // from Wait to Intro.
            Frames(2);
            EXPECT_TRUE(title->IsAnimStarted());
            EXPECT_EQ(AnimState(), "Intro");
            EXPECT_FALSE(Shown("OtherMat"));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TitleTest, NewGameWithAGameBegunAsksFirstAndResetsOnlyOnYes) {
    GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
    // A marker that differs from the view number after a reset, so the check after "yes" can tell
    // that the record really was reset.
    GlobalData::SetBgNo(40);
    OpenTitle();
    UntilFadedIn();
    title->ButtonClick(TitleScene::TITLE_BUTTON_NEW_GAME);
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_RESET_CHECK_WAIT_PHASE);
    ASSERT_TRUE(AnswerWindow(1));  // no
    Frames(1);
    // "No" leads back to the phase in which buttons work and leaves the record as it was.
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE);
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001));

    title->ButtonClick(TitleScene::TITLE_BUTTON_NEW_GAME);  // the buttons work again
    ASSERT_TRUE(AnswerWindow(0));  // yes
    Frames(1);
    // "Yes" resets the record and starts the exit in one step; the fade has yet to run, so the
    // next scene is read only once kLeavePhase is reached.
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_EXIT_BO_WAIT_PHASE);
    EXPECT_FALSE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001));
    EXPECT_NE(GlobalData::GetBgNo(), 40);
    ASSERT_TRUE(FramesUntil([&] { return title->Phase() == TitleScene::kLeavePhase; }, 60));
    EXPECT_EQ(title->GetMainScene()->GetNextScene(), "GameMainScene");
    EXPECT_FALSE(SaveWritten()) << "the game scene's first save writes the reset";
}

TEST_F(TitleTest, MainButtonsLeaveForTheirScenesWithoutAQuestionOnAFreshRecord) {
    struct Case {
        int button;
        const char* next;
    };
    // With no game begun there is nothing to lose, so even New Game goes straight to the exit
    // phase. Continue leads to the same scene on an empty record.
    for (const Case c : {Case{TitleScene::TITLE_BUTTON_NEW_GAME, "GameMainScene"},
                         Case{TitleScene::TITLE_BUTTON_CONTINUE, "GameMainScene"},
                         Case{TitleScene::TITLE_BUTTON_CREDIT, "CreditScene"}}) {
        SCOPED_TRACE(c.button);
        OpenTitle();
        title->ButtonClick(c.button);  // during the fade-in: nothing
        // This phase is the same before and after an ignored press; had the press counted, the
        // exit phase would show here.
        EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE);
        UntilFadedIn();
        title->ButtonClick(c.button);
        EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_EXIT_BO_WAIT_PHASE);
        ASSERT_TRUE(FramesUntil([&] { return title->Phase() == TitleScene::kLeavePhase; }, 60));
        EXPECT_EQ(title->GetMainScene()->GetNextScene(), c.next);
        TearDown();
        SetUp();
    }
}

TEST_F(TitleTest, TheLanguageButtonFlipsOnlyOnADeviceThatIsNotJapanese) {
    struct Case {
        const char* locale;
        bool shown;
    };
    for (const Case c : {Case{"ja-JP", false}, Case{"en-US", true}, Case{"fr-FR", true}}) {
        SCOPED_TRACE(c.locale);
        // Replaces the en-US of SetUp and has to come before OpenTitle, which loads the texts.
        text_testing::UseSystemLanguage({c.locale});
        OpenTitle();
        EXPECT_EQ(Shown("TitleRoot/BottomRow/LangButton"), c.shown);
        if (c.shown) {
            // Kept from before the switch, so the second press can be checked against the caption
            // of the device's own language.
            const std::string newGame = Caption("Buttons/NewGameButton");
            EXPECT_EQ(Caption("BottomRow/LangButton"), GlobalData::GetStringData("ST_TITLE011"));
            title->OnChangeLangClick();
            EXPECT_TRUE(GlobalData::IsLangChange());
            // The first press switches to Japanese whatever the device language is, English or
            // French here.
            EXPECT_EQ(Caption("Buttons/NewGameButton"), "はじめから");
            EXPECT_EQ(Caption("BottomRow/LangButton"), "元の言語に戻す");
            // The menu is closed at this point, yet its captions must change along with those of
            // the title.
            EXPECT_EQ(Get<platform::TextLabel>("Menu/MenuBG/Panel/CloseButton/Caption")->GetText(), "閉じる");
            title->OnChangeLangClick();
            EXPECT_FALSE(GlobalData::IsLangChange());
            EXPECT_EQ(Caption("Buttons/NewGameButton"), newGame);
            EXPECT_EQ(Caption("BottomRow/LangButton"), GlobalData::GetStringData("ST_TITLE011"));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TitleTest, ReturningWithMusicPlayingDoesNotRestartTheTitleMusic) {
    // Starts other music through the probe before the title is requested. The title must leave it
    // running, so "house" is still the clip afterwards.
    m_beforeScene = [](scene_test::ProbeScene& probe) { probe.BGMPlay(1); };
    OpenTitle();
    EXPECT_EQ(MusicPlaying(), "house");
    TearDown();
    SetUp();
    // The hook outlives TearDown and SetUp and is cleared by hand, so the second run begins in
    // silence and the title starts its own music.
    m_beforeScene = nullptr;
    OpenTitle();
    EXPECT_EQ(MusicPlaying(), "title");
}

TEST_F(TitleTest, PressFeedbackTintsTheCaptionAndKeepsItsAlpha) {
    OpenTitle();
    auto* caption = Get<platform::TextLabel>("TitleRoot/Buttons/CreditButton/Caption");
    // Half transparent on purpose: a tint that replaced the whole colour would set the alpha too,
    // and the checks would notice.
    caption->SetColor({1, 1, 1, 0.5f});
    // Number 2 reaches the caption of CreditButton. Releasing it brings back white, again with the
    // alpha of 0.5.
    title->OnButtonDown(2);
    EXPECT_EQ(caption->GetColor(), (platform::Color{207.f / 255.f, 1.f, 247.f / 255.f, 0.5f}));
    title->OnButtonUp(2);
    EXPECT_EQ(caption->GetColor(), (platform::Color{1, 1, 1, 0.5f}));
}

TEST(ClearCode, SixteenCharactersWithOnlySevenToTwelveHangingOnTheFlags) {
    // The parts are 6, 3, 3 and 4 characters long, 16 in all. Of each on/off pair only one goes
    // into a code.
    const ClearCodePieces pieces{"TND512", "C1A", "C0B", "S1X", "S0Y", "Z9Q8"};
    ASSERT_TRUE(pieces.IsValid());
    struct Case {
        bool clear, sp;
        const char* middle;
    };
    for (const Case c : {Case{false, false, "C0BS0Y"}, Case{true, false, "C1AS0Y"}, Case{false, true, "C0BS1X"},
                         Case{true, true, "C1AS1X"}}) {
        // With clear set and sp not, the code is TND512 + C1A + S0Y + Z9Q8 = TND512C1AS0YZ9Q8;
        // characters 7 to 12 are C1AS0Y.
        const std::string code = pieces.Build(c.clear, c.sp);
        ASSERT_EQ(code.size(), 16u);
        EXPECT_EQ(code.substr(0, 6), "TND512");
        EXPECT_EQ(code.substr(6, 6), c.middle);
        EXPECT_EQ(code.substr(12), "Z9Q8");
    }
}

TEST(ClearCode, PiecesThatCannotMakeAValidCodeGiveNoCode) {
    const ClearCodePieces good{"TND512", "C1A", "C0B", "S1X", "S0Y", "Z9Q8"};
    // Five copies of a valid set, each spoilt in one place only, so a failing case points to a
    // single rule.
    std::vector<ClearCodePieces> bad(5, good);
    bad[0].prefix = "";             // unset, as in a plain build
    bad[1].clearOn = "C1";          // short
    bad[2].spOff = "S1X";           // both alternatives alike
    bad[3].ending = "Z9-8";         // not a letter or digit
    bad[4].prefix = "TND5120";      // long
    for (const ClearCodePieces& p : bad) {
        EXPECT_FALSE(p.IsValid());
        // Invalid pieces give an empty string, never a partial code.
        EXPECT_EQ(p.Build(true, true), "");
    }
}

TEST_F(TitleTest, AfterTheEndingTheBonusPictureShowsAndTheClearCodeButtonNeedsItsPieces) {
    GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
    GlobalData::SetFlag(GlobalData::FLAG_ID_CLEAR);
    OpenTitle();
    EXPECT_TRUE(Shown("TitleRoot/Omake"));
    // The plain build carries no code: its button stays away and a press shows nothing.
    EXPECT_EQ(Shown("TitleRoot/ClearCodeButton"), ClearCodePieces::FromBuild().IsValid());
    if (!ClearCodePieces::FromBuild().IsValid()) {
        // Called directly, since the button is hidden: the handler itself must refuse to open the
        // panel when the pieces are not valid.
        title->OnCodeButton();
        EXPECT_FALSE(Shown("AccountBG"));
    }
}

TEST_F(TitleTest, UnsetAddressesOpenNothing) {
    OpenTitle();
    for (int no : {1, 7, 201, 205, 0, 99}) title->OnBannerClick(no);
    title->TwitterClick();
    title->OnCampainClick();
    title->OnClearBtnClick();
    // Checked once after all the handlers, as the list of opened URLs grows with each site opened.
    EXPECT_TRUE(platform::OpenedUrls().empty());
}

TEST_F(TitleTest, TheClipboardGetsTheCodeShown) {
    OpenTitle();
    // The label is filled by hand, so the test works without valid pieces and shows that the copy
    // is taken from the label's text.
    Get<platform::TextLabel>("AccountBG/Panel/CodePlate/Code")->SetText("TND512C1AS0YZ9Q8");
    title->OnClipBoard();
    EXPECT_EQ(platform::Clipboard::GetText(), "TND512C1AS0YZ9Q8");
}

TEST_F(TitleTest, TheOptionsButtonOpensTheMenuInItsTitleMode) {
    OpenTitle();
    UntilFadedIn();
    title->MenuButtonClick();
    EXPECT_TRUE(Shown("Menu/MenuBG"));
    // The same three buttons that MenuTest finds locked when it passes false for `game`.
    for (const char* b : {"AnswerButton", "AnswerButton2", "TitleButton"})
        EXPECT_FALSE(Get<platform::Button>(std::string("Menu/MenuBG/Panel/") + b)->IsInteractable()) << b;
}

}  // namespace

// The game on a desktop: the picture fitted again whenever the window changes shape,
// Escape, Space and Enter, and the mouse wheel, through the real scene files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "frontend/CreditScene.h"
#include "frontend/FrontendRig.h"
#include "frontend/Menu.h"
#include "frontend/StoryViewer.h"
#include "frontend/TitleScene.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/KeyActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLabel.h"
#include "scene/CameraAwake.h"
#include "scene/KovTouch.h"
#include "scene/PurposeWindow.h"
#include "script/KovScript.h"

using namespace tundra;
using frontend_test::FrontendRig;
using platform::Input;
using platform::KeyAction;
using platform::Vec2;

namespace {

struct Rect {
    int x, y, w, h;  // pixels, y down
};

// Searches depth first: the object itself, then each child's whole subtree in order. Null when
// nothing in the tree has the component.
template <class T>
T* FirstComponent(platform::SceneObject& o) {
    if (T* t = o.GetComponent<T>()) return t;
    for (auto& c : o.Children())
        if (T* t = FirstComponent<T>(*c)) return t;
    return nullptr;
}

// Finds a button by the handler its click calls, so the tests do not depend on where the scene
// file puts it. The first match in depth-first order wins; null when there is none.
platform::SceneObject* ButtonBoundTo(platform::SceneObject& o, const std::string& handler) {
    if (auto* b = o.GetComponent<platform::Button>())
        for (const auto& binding : b->ClickBindings())
            if (binding.handler == handler) return &o;
    for (auto& c : o.Children())
        if (auto* found = ButtonBoundTo(*c, handler)) return found;
    return nullptr;
}

class DesktopTest : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        RegisterAllComponents();  // the game's scenes hold the aids' components too
    }
    // The controller can be looked up only once its scene is open. Both waits are needed before a
    // test acts: the title has to reach its button phase, and IsBWOIEnd has to report true.
    void OpenTitle() {
        Open(TITLE_SCENE_ID, "TitleController");
        title = Get<TitleScene>("TitleController");
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return title->Phase() == TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE; }, 120));
        ASSERT_TRUE(FramesUntil([&] { return IsBWOIEndNow(); }, 120));
    }
    bool IsBWOIEndNow() const { return title && title->IsBWOIEnd(); }
    // The press is followed by at least one frame, in which the scene can react to it. More frames
    // let a slower reaction show.
    void Key(KeyAction action, int frames = 1) {
        Input::Instance().PressKey(action);
        Frames(frames);
    }
    // A press and a release on the object's centre, through the real input and mapping.
    void Tap(platform::SceneObject& o) {
        // The pixel comes from the current view mapping, so the same object can be tapped at any
        // window size. Press and release get a frame each, so the scene meets them one after the
        // other.
        const Vec2 pixel = m_engine->View().WorldToPixel(o.WorldPosition());
        Input::Instance().MouseDown(0, pixel);
        Frames(1);
        Input::Instance().MouseUp(0, pixel);
        Frames(1);
    }
    // The output as the player would see it now.
    std::vector<uint8_t> Picture() {
        // Draws first, so the pixels read back belong to the current state and output size and not
        // to an earlier picture.
        m_engine->GetRenderer().Render();
        return m_engine->GetRenderer().ReadPixels();
    }
    // Four bytes a pixel, rows from the top down, and width is that of the whole output, not of
    // the picture. With width 540, the pixel (1, 480) starts at byte (480 * 540 + 1) * 4 =
    // 1036804. Alpha is not looked at.
    static bool IsBlack(const std::vector<uint8_t>& rgba, int width, int x, int y) {
        const size_t i = (size_t(y) * width + x) * 4;
        return rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0;
    }
    // Null until OpenTitle has run, which IsBWOIEndNow and the caption test rely on.
    TitleScene* title = nullptr;
};

TEST_F(DesktopTest, EveryNewWindowSizeIsFittedWithBandsAndTapsLandWhereTheyAreDrawn) {
    struct Case {
        int width, height;
        Rect picture;  // the design area on the output
        float orthoSize;
    };
    // The scale is the smaller of width / 540 and height / 960, and the rest is split into two
    // equal bands. 1920x1080 gives 1.125, so the picture is 607.5 wide, rounded to 608, and starts
    // at 656. The orthographic size is half the height the camera sees: 480 while the height fits
    // exactly, more when bands lie above and below. 1080x2340 has scale 2 and sees 2340 / 2 = 1170
    // units, half of which is 585.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}, 480},        // the design shape: no bands
        {1280, 1920, {100, 0, 1080, 1920}, 480},  // wider: bands left and right
        {1920, 1080, {656, 0, 608, 1080}, 480},   // a landscape desktop
        {270, 600, {0, 60, 270, 480}, 600},       // narrower: bands above and below
        {1080, 2340, {0, 210, 1080, 1920}, 585},  // a tall phone
    };
    OpenTitle();
    // With no story seen the title opens with the panel of other games showing. It is closed here
    // so that it is not in the way of the taps on the options button.
    title->OnOtherGameClose();
    platform::SceneObject* options = ButtonBoundTo(*title->SceneRoot(), "MenuButtonClick");
    ASSERT_NE(options, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The output is resized first, as FollowOutputSize fits the view to the size it finds.
        ASSERT_TRUE(m_engine->GetRenderer().Resize(c.width, c.height));
        m_engine->FollowOutputSize();
        Frames(1);
        EXPECT_NEAR(CameraAwake::MainCamera()->OrthographicSize(), c.orthoSize, 0.5f);

        // The bands are black and the picture reaches each of its edges, no further.
        const std::vector<uint8_t> rgba = Picture();
        const Rect& p = c.picture;
        const int midX = p.x + p.w / 2, midY = p.y + p.h / 2;
        // Each sample lies one pixel inside its edge (the last column is p.x + p.w - 1), which
        // leaves room for an edge that was rounded, as with the 607.5 wide picture.
        EXPECT_FALSE(IsBlack(rgba, c.width, p.x + 1, midY)) << "left edge";
        EXPECT_FALSE(IsBlack(rgba, c.width, p.x + p.w - 2, midY)) << "right edge";
        EXPECT_FALSE(IsBlack(rgba, c.width, midX, p.y + 1)) << "top edge";
        EXPECT_FALSE(IsBlack(rgba, c.width, midX, p.y + p.h - 2)) << "bottom edge";
        // Sampled in the middle of each band: at 1280x1920 these are columns 50 and 1229, with the
        // picture between 100 and 1180. Without a band there is nothing to sample.
        if (p.x > 0) {
            EXPECT_TRUE(IsBlack(rgba, c.width, p.x / 2, midY)) << "left band";
            EXPECT_TRUE(IsBlack(rgba, c.width, c.width - p.x / 2 - 1, midY)) << "right band";
        }
        if (p.y > 0) {
            EXPECT_TRUE(IsBlack(rgba, c.width, midX, p.y / 2)) << "top band";
            EXPECT_TRUE(IsBlack(rgba, c.width, midX, c.height - p.y / 2 - 1)) << "bottom band";
        }

        // The picture's corners are the design area's corners, for the event system and
        // for the game's own touch conversions (pixels from the lower left).
        const Vec2 lowLeft{float(p.x), float(c.height - p.y - p.h)}, upRight{float(p.x + p.w), float(c.height - p.y)};
        const platform::ViewMapping view = m_engine->View();
        // World coordinates have their origin at the picture's centre, design coordinates at its
        // lower left corner, so one corner is (-270, -480) in the first and (0, 0) in the second.
        for (const auto& [pixel, world, design] : {std::tuple{lowLeft, Vec2{-270, -480}, Vec2{0, 0}},
                                                   std::tuple{upRight, Vec2{270, 480}, Vec2{540, 960}}}) {
            const Vec2 w = view.PixelToWorld(pixel);
            EXPECT_NEAR(w.x, world.x, 1);
            EXPECT_NEAR(w.y, world.y, 1);
            Input::Instance().MouseMove(pixel);
            // Called with -1, GetTouchPos gives the mouse position set just above. The tolerance
            // of one unit takes up the rounding of the picture's edges to whole pixels.
            const Vec2 d = KovTouch::ChangeScreenPos(KovTouch::GetTouchPos(-1));
            EXPECT_NEAR(d.x, design.x, 1);
            EXPECT_NEAR(d.y, design.y, 1);
        }
        Frames(1);

        // A real tap on a real button at this size.
        Tap(*options);
        EXPECT_TRUE(title->GetMenu()->IsOpen());
        // The menu is closed again so that the next size starts from the same state and its tap
        // meets the button, not an open menu.
        Key(KeyAction::Back);
        EXPECT_FALSE(title->GetMenu()->IsOpen());
    }
}

TEST_F(DesktopTest, EscapeClosesTheTitlesTopmostPanelAndAnswersAQuestionWithNo) {
    // Has to be in place before OpenTitle, because the title looks at the flag as it starts: with
    // it the panel of other games stays closed, without it the next test finds the panel open.
    m_beforeScene = [](scene_test::ProbeScene&) { GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001); };
    OpenTitle();
    // A returning player: the panel of other games is closed; Escape alone does nothing.
    ASSERT_FALSE(Shown("OtherMat"));
    // Three frames instead of one, so that a late reaction to the key would be seen too.
    Key(KeyAction::Back, 3);
    EXPECT_EQ(title->Phase(), TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE);
    EXPECT_FALSE(title->GetMenu()->IsOpen());

    // Two layers are opened one over the other, so the two presses below can show that each closes
    // only the upper one.
    title->OnOtherGameButton();
    title->MenuButtonClick();  // the menu opens over the panel
    Key(KeyAction::Back);
    EXPECT_FALSE(title->GetMenu()->IsOpen());
    EXPECT_TRUE(Shown("OtherMat")) << "one panel per press";
    Key(KeyAction::Back);
    EXPECT_FALSE(Shown("OtherMat"));

    // New game over a begun one asks first; Escape, even while the window still opens,
    // is the answer no.
    title->ButtonClick(TitleScene::TITLE_BUTTON_NEW_GAME);
    ASSERT_EQ(title->Phase(), TitleScene::TITLE_SCENE_RESET_CHECK_WAIT_PHASE);
    auto* window = Get<PurposeWindow>("PurposeWindow");
    // This press is dropped, not kept for later: the window still goes on to wait for an answer,
    // and a second press is needed to give it.
    Key(KeyAction::Back);
    EXPECT_NE(window->Status(), PurposeWindow::PURPOSE_STATUS_NON_INIT) << "a press while it opens is swallowed";
    ASSERT_TRUE(FramesUntil([&] { return window->Status() == PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120));
    // Here the window asks a question, so Enter must not choose for the player. The story test
    // further down shows Enter closing a window that only tells something.
    Key(KeyAction::Advance);
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT) << "Enter picks no answer";
    Key(KeyAction::Back);
    ASSERT_TRUE(FramesUntil([&] { return title->Phase() == TitleScene::TITLE_SCENE_BUTTON_WAIT_PHASE; }, 120));
    EXPECT_TRUE(GlobalData::IsFlag(GlobalData::FLAG_ID_SCRIPT_001)) << "the record is not reset";
}

TEST_F(DesktopTest, EscapeAtTheFirstStartClosesTheOtherGamesAndStartsTheTitle) {
    OpenTitle();
    ASSERT_TRUE(Shown("OtherMat"));
    // Checked beforehand, so that the start seen below can only come from the key press.
    ASSERT_FALSE(title->IsAnimStarted());
    Key(KeyAction::Back);
    EXPECT_FALSE(Shown("OtherMat"));
    EXPECT_TRUE(title->IsAnimStarted());
}

TEST_F(DesktopTest, TheCaptionUnderTheLogoGivesTheNameInLatinLettersInBothLanguages) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        GlobalData::ChangeLanguage(japanese ? KovLanguage::KOV_LANGUAGE_JA : KovLanguage::KOV_LANGUAGE_NON);
        // Only the first round opens the title. The second language is therefore applied to a
        // title already on screen, which ChangeSetLang has to bring up to date.
        if (!title) OpenTitle();
        title->ChangeSetLang();
        const std::string caption = Get<platform::TextLabel>("TitleText")->GetText();
        // An empty caption would pass the loop below without a single check, so it is ruled out
        // first.
        ASSERT_FALSE(caption.empty());
        for (const char ch : caption)
            EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << caption;
    }
}

TEST_F(DesktopTest, TheWheelScrollsTheCreditsAndEscapeGoesBack) {
    Open(CREDIT_SCENE_ID, "CreditController");
    auto* credits = Get<CreditScene>("CreditController");
    ASSERT_TRUE(FramesUntil([&] { return credits->Phase() == CreditScene::CREDIT_SCENE_BUTTON_WAIT_PHASE; }, 120));
    auto* scroll = Get<platform::ScrollView>("CreditList");
    // 1 is the top of the list and 0 its bottom end.
    ASSERT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    // Over an entry, as the player's pointer mostly is.
    Input::Instance().MouseMove(m_engine->View().WorldToPixel(Find("CreditList/Content/Entry1")->WorldPosition()));
    Input::Instance().MouseWheel(1);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "the top of the list goes no higher";
    // Negative turns go down the list. Three steps down and one up leave the list between the top
    // and the lowest point reached, so only directions are compared and the length of a step is
    // free to change.
    Input::Instance().MouseWheel(-3);
    Frames(1);
    const float down = scroll->VerticalNormalizedPosition();
    EXPECT_LT(down, 1);
    Input::Instance().MouseWheel(1);
    Frames(1);
    EXPECT_GT(scroll->VerticalNormalizedPosition(), down);
    EXPECT_TRUE(platform::OpenedUrls().empty()) << "a wheel turn opens no site";

    Key(KeyAction::Back, 2);
    EXPECT_EQ(credits->Phase(), CreditScene::CREDIT_SCENE_EXIT_BO_WAIT_PHASE);
    // The title is looked up by name, and the credits pointer is not used any more once the change
    // of scene is under way.
    ASSERT_TRUE(FramesUntil([&] { return Find("TitleController") != nullptr; }, 120));
}

TEST_F(DesktopTest, SpaceOrEnterMovesAStoryOnLikeATapButNotUnderAMessage) {
    StartMainScene();
    GlobalData::Init();
    ASSERT_TRUE(FramesUntil([] { return GlobalData::IsLoad(); }, 60));
    std::string error;
    platform::Scene* scene = platform::SceneManager::Instance().LoadSceneNow("StoryViewer", &error);
    ASSERT_NE(scene, nullptr) << error;
    // The story number is set before any frame has run since the load, so the viewer already has
    // it when it starts.
    scene->Root()->FindDescendant("Viewer")->GetComponent<StoryViewer>()->SetStoryNo(1);
    KovScript* script = nullptr;
    // The tree is searched again in each frame, as the story's script may appear only some frames
    // after the viewer. The wait ends once the script exists and is itself waiting.
    ASSERT_TRUE(FramesUntil([&] {
        script = FirstComponent<KovScript>(*scene->Root());
        return script && script->IsWait();
    }, 600));
    // The first line types, then waits: one press shows it whole, the next goes on.
    const int line = script->ScriptNo();
    auto* window = Get<PurposeWindow>("PurposeWindow");
    title = nullptr;
    // The message opens while the story waits for input, so a key press that got past the message
    // would move the story and change its line number.
    window->StartWindow("note", 0, {});
    ASSERT_TRUE(FramesUntil([&] { return window->Status() == PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120));
    Key(KeyAction::Advance, 2);
    EXPECT_NE(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT) << "Enter closes a message like a touch";
    // Waits until the window reports its result, so the story is checked after the message has
    // fully answered the press.
    ASSERT_TRUE(FramesUntil([&] { return window->GetWindowSelectButton() == 0; }, 120));
    EXPECT_EQ(script->ScriptNo(), line) << "the story under the message did not move";

    // Two presses should be enough, one to show the line whole and one to go on; the third is a
    // reserve. The loop stops once the number changes, so no spare press runs further into the
    // story.
    for (int press = 0; press < 3 && script->ScriptNo() == line; ++press) Key(KeyAction::Advance, 30);
    EXPECT_GT(script->ScriptNo(), line);
}

}  // namespace

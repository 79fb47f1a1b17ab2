// The message window as the game ships it (assets/scenes/main/PurposeWindow.json and its
// animation), driven through the engine's frame stages with real taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/input/Input.h"
#include "platform/support/TestComponents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiComponents.h"
#include "scene/PurposeWindow.h"

using namespace platform;
using tundra::PurposeWindow;

namespace {

// A button of some scene lying under the window, and the window included as the main
// scene includes it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 480}]},
  {"name": "Log", "components": [{"type": "Recorder"}]},
  {"name": "Backdrop", "size": [540, 960], "components": [{"type": "Image", "m_color": "#131c38"}]},
  {"name": "Behind", "pos": [0, 300], "size": [300, 90],
   "components": [{"type": "Image", "m_sprite": "art/ui/button.png"},
                  {"type": "Button", "m_onClick": [{"target": "/Log", "handler": "OnString", "arg": "behind"}]}],
   "children": [{"name": "Caption", "size": [280, 80],
                 "components": [{"type": "TextLabel", "m_text": "<b>Behind</b>", "m_fontSize": 32,
                                 "m_color": "#ffffff"}]}]},
  {"include": "main/PurposeWindow"}
]})";

// An upper bound for loops that wait on the window, so a window that gets stuck fails a check
// instead of hanging the run.
constexpr int kMaxFrames = 120;  // two seconds; both animations take well under half of it

// Loads the scene once per test and keeps bare pointers to its root and to the window. Tests
// advance the engine by hand through Frame, so between two calls nothing moves and status, answer
// and sounds can be read at an exact frame.
class PurposeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        // The component types have to be registered before LoadText, since the JSON names them as
        // strings.
        auto& registry = ComponentRegistry::Instance();
        testing_support::RegisterTestComponents();
        RegisterGfxComponents(registry);
        RegisterUiComponents(registry);
        RegisterAnimComponents(registry);
        tundra::RegisterPurposeWindow(registry);
        auto& sm = SceneManager::Instance();
        // The scene manager, input and event system are singletons that outlive a test, so
        // whatever the previous one left is cleared before the new scene is made.
        sm.UnloadAll();
        Input::Instance().Reset();
        EventSystem::Instance().Reset();
        Scene* scene = sm.CreateScene("MainScene");
        auto r = SceneLoader::LoadText(kScene, "window test", scene->Root());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with root or
        // window still null.
        ASSERT_TRUE(r.ok) << r.error;
        root = scene->Root();
        window = root->FindChild("PurposeWindow")->GetComponent<PurposeWindow>();
        ASSERT_NE(window, nullptr);
        // Sound numbers stand in for accepted presses: a press that the window ignores must leave
        // this list as it was.
        window->SetSePlayCallback([this](int no) { sounds.push_back(no); });
        Frame();  // starts everything
    }
    void TearDown() override { SceneManager::Instance().UnloadAll(); }

    // One frame in the engine's order: input to the event system, then Start, Update and
    // LateUpdate.
    void Frame(const std::function<void(Input&)>& feed = {}) {
        Input& input = Input::Instance();
        // The feed comes before Process, so a press put in here is handled in this very frame.
        // BeginFrame comes last, after the updates have had their chance to see the input.
        if (feed) feed(input);
        EventSystem::Instance().Process(input, view);
        updater.Run(1.f / 60);
        SceneObject::FlushDestroyed();
        input.BeginFrame();
    }
    // Takes two frames, one with the press and one with the release. The window's animation moves
    // on by two frames as well, which matters to tests that tap during the opening.
    void TapWorld(Vec2 world) {
        const Vec2 px = view.WorldToPixel(world);
        Frame([&](Input& in) { in.MouseDown(0, px); });
        Frame([&](Input& in) { in.MouseUp(0, px); });
    }
    // The position is looked up at the moment of the tap, so it follows a button that an animation
    // has moved. k is 0 or 1, as in the node names Button2_0 and Button2_1.
    void TapButton(int k) {
        const std::string n = std::to_string(k);
        TapWorld(root->FindChild("PurposeWindow/Button2Node/Button2_" + n)->WorldPosition());
    }
    // Frames until the window reaches `status`; the answers seen on the way.
    std::vector<int> RunUntil(int status) {
        std::vector<int> answers;
        // The status is checked before each frame, so the list holds one answer per frame run and
        // leaves out the answer given once `status` is reached; callers read that one themselves.
        // If the window is already there, no frame runs and the list is empty.
        for (int i = 0; i < kMaxFrames && window->Status() != status; ++i) {
            answers.push_back(window->GetWindowSelectButton());
            Frame();
        }
        // Running out of frames is reported here but does not stop the test.
        EXPECT_EQ(window->Status(), status);
        return answers;
    }
    void OpenWithButtons() {
        window->StartWindow("Leave the cabin?", 2, {"Yes", "No"});
        RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    }
    // Looks at the whole chain of parents, so a node that is itself on counts as hidden under a
    // parent that is off. The path must exist.
    bool Shown(const char* path) const { return root->FindChild(path)->IsActiveInHierarchy(); }
    std::string Label(const char* path) const {
        return root->FindChild(path)->GetComponent<TextLabel>()->GetText();
    }
    const std::string& AnimState() const {
        return root->FindChild("PurposeWindow")->GetComponent<AnimationStateMachine>()->CurrentStateName(0);
    }
    std::vector<std::string>& log() { return root->FindChild("Log")->GetComponent<testing_support::Recorder>()->calls; }

    // Has to agree with the camera in kScene: a half height of 480 over 960 pixels gives one pixel
    // per unit. With another size the taps would land beside the buttons.
    static inline ViewMapping view{540, 960, 480};
    FrameUpdater updater;
    // The scene owns both objects, so these pointers are good until TearDown unloads it.
    SceneObject* root = nullptr;
    PurposeWindow* window = nullptr;
    std::vector<int> sounds;
};

TEST_F(PurposeWindowTest, ClosedAtStartAnsweringNothing) {
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_NON_INIT);
    // -1 stands for no answer yet; 0 and 1 are real answers, so 0 must not be read as none.
    EXPECT_EQ(window->GetWindowSelectButton(), -1);
    EXPECT_FALSE(Shown("PurposeWindow/Dimmer"));
    EXPECT_FALSE(Shown("PurposeWindow/Window"));
    EXPECT_FALSE(Shown("PurposeWindow/Button2Node"));
}

TEST_F(PurposeWindowTest, AButtonAnswersOnlyOnceTheWindowHasClosed) {
    struct Case {
        int button;
        int answer;
    };
    // Both rounds use the same window. Button 1 goes first, so the second round starts with an old
    // answer of 1, and the -1 checks show that it was dropped.
    for (Case c : {Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE("button " + std::to_string(c.button));
        sounds.clear();
        window->StartWindow("Leave the cabin?", 2, {"Yes", "No"});
        EXPECT_EQ(Label("PurposeWindow/Window/WindowText"), "Leave the cabin?");
        EXPECT_EQ(Label("PurposeWindow/Button2Node/Button2_0/Button2Text0"), "Yes");
        EXPECT_EQ(Label("PurposeWindow/Button2Node/Button2_1/Button2Text1"), "No");
        EXPECT_TRUE(Shown("PurposeWindow/Button2Node"));
        EXPECT_FALSE(Shown("PurposeWindow/Window/TouchHint"));

        std::vector<int> opening = RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
        EXPECT_GT(opening.size(), 5u) << "the opening animation should take several frames";

        TapButton(c.button);
        // The sound comes with the press itself, well before the answer can be read.
        EXPECT_EQ(sounds, std::vector<int>{c.answer});
        EXPECT_EQ(window->GetWindowSelectButton(), -1);  // pressed, but still on screen

        bool sawExit = false;
        std::vector<int> closing;
        // RunUntil written out, because the animation state has to be sampled in each frame along
        // with the answer.
        for (int i = 0; i < kMaxFrames && window->Status() != PurposeWindow::PURPOSE_STATUS_NON_INIT; ++i) {
            sawExit |= AnimState() == PurposeWindow::kExitState;
            closing.push_back(window->GetWindowSelectButton());
            Frame();
        }
        EXPECT_TRUE(sawExit);
        EXPECT_GT(closing.size(), 5u) << "the closing animation should take several frames";
        // Compares with a list of the same length filled with -1, so one early answer in any
        // closing frame fails. With 12 closing frames it expects twelve times -1.
        EXPECT_EQ(closing, std::vector<int>(closing.size(), -1));
        EXPECT_EQ(window->GetWindowSelectButton(), c.answer);
        EXPECT_FALSE(Shown("PurposeWindow/Dimmer"));
        EXPECT_FALSE(Shown("PurposeWindow/Window"));
        // Closing adds no sound of its own to the one from the press.
        EXPECT_EQ(sounds.size(), 1u);
    }
}

TEST_F(PurposeWindowTest, PressesDuringTheOpeningOrAfterTheAnswerAreIgnored) {
    window->StartWindow("Leave the cabin?", 2, {"Yes", "No"});
    // One frame lets the opening get under way before the tap.
    Frame();
    TapButton(1);  // the window is still growing
    EXPECT_TRUE(sounds.empty());
    RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    // Half a second of waiting shows that the early tap was dropped and not kept to be answered
    // later.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);

    TapButton(0);
    // Calls the handler directly, past the event system, so the window itself has to refuse a
    // second answer.
    window->OnClickButton(1);  // a second press in the same moment
    EXPECT_EQ(sounds, std::vector<int>{0});
    RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    EXPECT_EQ(window->GetWindowSelectButton(), 0);
}

TEST_F(PurposeWindowTest, WithoutButtonsTheFirstTouchAfterOpeningCloses) {
    window->StartWindow("The save data was damaged.", 0, {});
    EXPECT_FALSE(Shown("PurposeWindow/Button2Node"));
    EXPECT_TRUE(Shown("PurposeWindow/Dimmer"));
    EXPECT_TRUE(Shown("PurposeWindow/Window/TouchHint"));
    Frame();
    // Close to the lower left corner of the view, which reaches from -270 to 270 across and from
    // -480 to 480 up.
    TapWorld({-250, -450});  // during the opening: too early
    RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    EXPECT_TRUE(sounds.empty());

    window->OnClickButton(0);  // no buttons, so no button press counts
    Frame();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);

    // A finger anywhere, far from the panel.
    Frame([](Input& in) { in.TouchDown(4, {20, 20}); });
    // The touch going down is enough: the sound is there before the finger lifts in the next step.
    EXPECT_EQ(sounds, std::vector<int>{0});
    Frame([](Input& in) { in.TouchUp(4, {20, 20}); });
    std::vector<int> closing = RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    EXPECT_EQ(closing, std::vector<int>(closing.size(), -1));
    // A window without buttons answers 0 when touched away, the same value as its first button
    // would give.
    EXPECT_EQ(window->GetWindowSelectButton(), 0);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(PurposeWindowTest, TheDimmerSwallowsTapsUntilTheWindowHasClosed) {
    OpenWithButtons();
    // The middle of the Behind button. The same point is tapped again after closing, so the open
    // window is the one thing that can have kept the first tap from it.
    TapWorld({0, 300});
    EXPECT_TRUE(log().empty());
    TapButton(1);
    RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    TapWorld({0, 300});
    // The recorder writes the handler's kind and its argument. A single entry also shows that the
    // first tap was not delivered late.
    EXPECT_EQ(log(), std::vector<std::string>{"string behind"});
}

TEST_F(PurposeWindowTest, OpeningAgainWhileOpenAsksAFreshQuestionWithoutClosing) {
    OpenWithButtons();
    window->StartWindow("Read the note?", 2, {"Read", "Later"});
    // The status goes back to the opening one although the window is already fully open; the loop
    // below shows that this phase is then over almost at once.
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_START_ANIM);
    EXPECT_EQ(Label("PurposeWindow/Window/WindowText"), "Read the note?");
    EXPECT_EQ(Label("PurposeWindow/Button2Node/Button2_1/Button2Text1"), "Later");
    // Three frames are too few for a real opening, which another test requires to take more than
    // five.
    for (int i = 0; i < 3 && window->Status() != PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; ++i) {
        EXPECT_NE(AnimState(), PurposeWindow::kExitState);
        Frame();
    }
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);  // no second opening
    EXPECT_TRUE(Shown("PurposeWindow/Window"));
    TapButton(1);
    RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    EXPECT_EQ(window->GetWindowSelectButton(), 1);
}

TEST_F(PurposeWindowTest, OpeningAgainAfterAnAnswerOrWhileClosingStartsOver) {
    OpenWithButtons();
    TapButton(1);
    RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    ASSERT_EQ(window->GetWindowSelectButton(), 1);

    window->StartWindow("Once more?", 2, {"Yes", "No"});
    // The old answer is gone as soon as StartWindow returns, before any frame has run, so a caller
    // that polls right away cannot take it for the new one.
    EXPECT_EQ(window->GetWindowSelectButton(), -1);
    RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    TapButton(0);
    // Waits for the exit state first, as the three frames that follow must be counted from the
    // start of the fade.
    for (int i = 0; i < kMaxFrames && AnimState() != PurposeWindow::kExitState; ++i) Frame();
    for (int i = 0; i < 3; ++i) Frame();  // part way out

    // Asked again while it fades out: it comes back and waits for a new answer.
    window->StartWindow("Are you sure?", 0, {});
    EXPECT_EQ(window->GetWindowSelectButton(), -1);
    std::vector<int> opening = RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    EXPECT_GT(opening.size(), 5u) << "it should open again, not jump to waiting";
    // A closing left over from before would have switched the window off within this half second.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(window->Status(), PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    EXPECT_TRUE(Shown("PurposeWindow/Dimmer"));
    EXPECT_TRUE(Shown("PurposeWindow/Window"));
    EXPECT_FALSE(Shown("PurposeWindow/Button2Node"));
    // The fade had already lowered the alpha, so this shows that the opening brings it back in
    // full.
    EXPECT_FLOAT_EQ(root->FindChild("PurposeWindow")->Alpha(), 1);
    // One sound for each of the two answers; asking again adds none.
    EXPECT_EQ(sounds, (std::vector<int>{1, 0}));
}

// How the open window looks, kept as a picture for people to look at: the room behind is
// dimmed, the panel carries the message, and the buttons show in their own colours.
TEST_F(PurposeWindowTest, TheOpenWindowIsDrawnOverADimmedScene) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TUNDRA_BUILD_ASSETS).parent_path() / "test-artifacts" / "scene";
    fs::create_directories(dir);
    auto renderer = Renderer::Offscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    // At one pixel per unit, world (x, y) is pixel (270 + x, 480 - y) from the top.
    std::vector<uint8_t> px;
    // Replaces the pixels that `at` reads, so a picture has to be taken before its colours are
    // checked.
    auto shoot = [&](const char* file) {
        renderer->Render();
        px = renderer->ReadPixels();
        EXPECT_TRUE(renderer->SavePng((dir / file).string()));
    };
    // Four bytes per pixel, rows from the top. at(0, -400) is column 270 of row 880, which starts
    // at byte (880 * 540 + 270) * 4 = 1901880. x must stay within -270 to 269 and y within -479 to
    // 480.
    auto at = [&](float x, float y) {
        const uint8_t* p = &px[(size_t(480 - y) * 540 + size_t(270 + x)) * 4];
        return Rgba8{p[0], p[1], p[2], p[3]};
    };
    // Leaves room for blending and rounding: a red of 0xe7, which is 231, accepts 208 to 254.
    auto near = [](Rgba8 c, int r, int g, int b) {
        return std::abs(c.r - r) < 24 && std::abs(c.g - g) < 24 && std::abs(c.b - b) < 24;
    };
    const Vec2 yes = root->FindChild("PurposeWindow/Button2Node/Button2_0")->WorldPosition();
    const Vec2 no = root->FindChild("PurposeWindow/Button2Node/Button2_1")->WorldPosition();

    window->StartWindow("セーブデータを上書きします。\nよろしいですか？\nThe old save will be replaced.", 2,
                        {"はい", "いいえ"});
    RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    shoot("purpose_window_two_buttons.png");
    // Left of the caption: the buttons' own colours, coral and ice.
    EXPECT_TRUE(near(at(yes.x - 70, yes.y), 0xe7, 0x6f, 0x51));
    EXPECT_TRUE(near(at(no.x - 70, no.y), 0x7f, 0xb2, 0xd9));
    // Below the panel the backdrop shows darker than it is.
    const Rgba8 dimmed = at(0, -400);
    // The sum of the backdrop's own channels is 19 + 28 + 56 = 103.
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0x13 + 0x1c + 0x38);
    // The message is written in navy on the snow panel.
    int ink = 0;
    // Counts navy pixels in a field of 360 by 120, 43200 in all, so the check does not depend on
    // where single letters fall.
    for (int y = 60; y < 180; ++y)
        for (int x = -180; x < 180; ++x) ink += near(at(float(x), float(y)), 0x1d, 0x2b, 0x53) ? 1 : 0;
    EXPECT_GT(ink, 300);

    TapButton(0);
    RunUntil(PurposeWindow::PURPOSE_STATUS_NON_INIT);
    window->StartWindow("セーブデータが破損しています。\nYour save data is damaged.", 0, {});
    RunUntil(PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT);
    shoot("purpose_window_no_buttons.png");
    // The point that was coral in the first picture must not be so now, which shows that the
    // buttons are really left out of the drawing.
    EXPECT_FALSE(near(at(yes.x - 70, yes.y), 0xe7, 0x6f, 0x51));
}

}  // namespace

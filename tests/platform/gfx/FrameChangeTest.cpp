// A window draws a frame only when what it would show has changed: every kind of change
// that reaches the screen must be seen, and an idle frame must not count as one.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/Drawable.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace platform;

namespace {

// Checks when a renderer draws a frame and that skipped or partial drawing leaves the right
// pixels. The fixture loads this small scene and draws it once; a test then alters something and
// asks RenderIfChanged, which returns true if it drew and takes that state as the new baseline. A
// table of single changes runs through one parameterized test, and separate tests cover idle,
// hidden and self-cancelling changes. The last test drives a window renderer through a chain of
// edits and compares it with an offscreen renderer that draws the whole frame after each edit.
constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 480}]},
    {"name": "Panel", "pos": [0, 100], "size": [300, 200], "components": [{"type": "Image", "m_color": "#336699"}],
     "children": [
        {"name": "Dot", "pos": [20, 0], "size": [40, 40], "components": [{"type": "Image", "m_color": "#ffffff"}]},
        {"name": "Hidden", "active": false, "size": [40, 40], "components": [{"type": "Image"}]}]},
    {"name": "Label", "pos": [0, -200], "size": [400, 80], "components": [{"type": "TextLabel", "m_text": "Tha"}]}]})";

// Starts a test with the scene already drawn once, so the next RenderIfChanged reports only what
// the test itself altered.
class FrameChangeTest : public ::testing::Test {
public:  // the change table reaches in
    void SetUp() override {
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        // Component types are named by strings in the scene text, so they must be registered
        // before it is loaded.
        RegisterGfxComponents(ComponentRegistry::Instance());
        auto r = SceneLoader::LoadText(kScene, "fixture", scene.Root());
        ASSERT_TRUE(r.ok) << r.error;
        renderer = Renderer::Offscreen(270, 480);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->RenderIfChanged(Roots())) << "the first frame is always drawn";
    }

    std::vector<SceneObject*> Roots() { return {scene.Root()}; }
    // Takes a slash-separated path of names below the root, such as Panel/Dot. The result is
    // dereferenced at once, so the path must exist in kScene.
    SceneObject& Get(const char* path) { return *scene.Root()->FindChild(path); }
    Image& ImageOf(const char* path) { return *Get(path).GetComponent<Image>(); }
    TextLabel& Label() { return *Get("Label").GetComponent<TextLabel>(); }

    // Declared before the renderer, so on destruction the renderer goes first and the scene it
    // drew from is still there.
    Scene scene{"fixture"};
    std::unique_ptr<Renderer> renderer;
};

TEST_F(FrameChangeTest, AnIdleFrameIsNotDrawnAgain) {
    EXPECT_FALSE(renderer->RenderIfChanged(Roots()));
    EXPECT_FALSE(renderer->RenderIfChanged(Roots()));
}

// One row of the table. The text serves both as the failure message and, once cleaned up, as the
// test's name; the function receives the fixture because the row is built before any fixture
// exists.
struct ChangeCase {
    const char* what;
    std::function<void(FrameChangeTest&)> change;
};

// A suite of its own, so the plain fixture tests are not repeated for each row of the table.
class EveryChangeIsSeen : public FrameChangeTest, public ::testing::WithParamInterface<ChangeCase> {};

// The first call must see the change and the second must not, which shows that drawing records the
// new state.
TEST_P(EveryChangeIsSeen, AndDrawnOnce) {
    GetParam().change(*this);
    EXPECT_TRUE(renderer->RenderIfChanged(Roots())) << GetParam().what;
    EXPECT_FALSE(renderer->RenderIfChanged(Roots())) << GetParam().what << ": drawn, so no longer a change";
}

// Rows go through setters and also write straight into Local(), where no setter runs to announce
// the change. The destroyed object is not flushed first, so the pending Destroy itself has to be
// noticed. To cover a new kind of visible change, add a row with a text of its own.
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChangeIsSeen,
    ::testing::Values(
        ChangeCase{"a move", [](FrameChangeTest& t) { t.Get("Panel/Dot").SetPosition({21, 0}); }},
        ChangeCase{"a move written into the transform", [](FrameChangeTest& t) { t.Get("Panel/Dot").Local().position.y = 3; }},
        ChangeCase{"a parent's move", [](FrameChangeTest& t) { t.Get("Panel").SetPosition({0, 90}); }},
        ChangeCase{"a scale", [](FrameChangeTest& t) { t.Get("Panel").Local().scale = {1.1f, 1.1f}; }},
        ChangeCase{"a turn", [](FrameChangeTest& t) { t.Get("Panel/Dot").Local().rotation = 5; }},
        ChangeCase{"a new size", [](FrameChangeTest& t) { t.Get("Panel/Dot").Local().size = {41, 40}; }},
        ChangeCase{"a fade step", [](FrameChangeTest& t) { t.Get("Panel").SetAlpha(0.99f); }},
        ChangeCase{"hiding", [](FrameChangeTest& t) { t.Get("Panel/Dot").SetActive(false); }},
        ChangeCase{"showing", [](FrameChangeTest& t) { t.Get("Panel/Hidden").SetActive(true); }},
        ChangeCase{"an image's colour", [](FrameChangeTest& t) { t.ImageOf("Panel/Dot").SetColor({1, 0, 0, 1}); }},
        ChangeCase{"an image's picture",
                   [](FrameChangeTest& t) { t.ImageOf("Panel/Dot").SetTexture(std::make_shared<Texture2D>(4, 4)); }},
        ChangeCase{"a drawable switched off", [](FrameChangeTest& t) { t.ImageOf("Panel/Dot").SetEnabled(false); }},
        ChangeCase{"one more letter typed", [](FrameChangeTest& t) { t.Label().SetText("That"); }},
        ChangeCase{"a label's colour", [](FrameChangeTest& t) { t.Label().SetColor({1, 1, 0, 1}); }},
        ChangeCase{"a label's font size", [](FrameChangeTest& t) { t.Label().SetFontSize(30); }},
        ChangeCase{"bold", [](FrameChangeTest& t) { t.Label().SetBold(true); }},
        ChangeCase{"siblings reordered", [](FrameChangeTest& t) { t.Get("Label").SetAsFirstSibling(); }},
        ChangeCase{"an object added", [](FrameChangeTest& t) { t.Get("Panel").CreateChild("New"); }},
        ChangeCase{"an object going", [](FrameChangeTest& t) { t.Get("Panel/Dot").Destroy(); }},
        ChangeCase{"the camera's size",
                   [](FrameChangeTest& t) { t.Get("Camera").GetComponent<Camera>()->SetOrthographicSize(500); }},
        ChangeCase{"the camera's background",
                   [](FrameChangeTest& t) { t.Get("Camera").GetComponent<Camera>()->SetBackgroundColor({0, 0, 1, 1}); }},
        ChangeCase{"the output's size", [](FrameChangeTest& t) { ASSERT_TRUE(t.renderer->Resize(300, 480)); }},
        ChangeCase{"asked for", [](FrameChangeTest& t) { t.renderer->Invalidate(); }}),
    [](const auto& info) {
        // Test names must be unique and may hold only letters, digits and underscores here: "a
        // parent's move" becomes a_parent_s_move. Texts that differ only in punctuation would
        // therefore collide. The cast matters because isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Calls to setters must not count by themselves; the values written here equal those already
// drawn.
TEST_F(FrameChangeTest, SettingWhatIsAlreadyThereIsNoChange) {
    SceneObject& dot = Get("Panel/Dot");
    dot.SetPosition(dot.Position());
    dot.SetActive(true);
    dot.SetAlpha(1);
    ImageOf("Panel/Dot").SetColor(ImageOf("Panel/Dot").GetColor());
    Label().SetText("Tha");
    (void)dot.Local();  // read through the writable accessor, as drawing code does
    EXPECT_FALSE(renderer->RenderIfChanged(Roots()));
}

TEST_F(FrameChangeTest, ChangesUnderAHiddenObjectAreNotDrawn) {
    Get("Panel").SetActive(false);
    // Hiding the panel is itself a change, so it is drawn here to leave a baseline in which the
    // panel is hidden.
    ASSERT_TRUE(renderer->RenderIfChanged(Roots()));
    Get("Panel/Dot").SetPosition({-50, 0});
    ImageOf("Panel/Dot").SetColor({0, 1, 0, 1});
    EXPECT_FALSE(renderer->RenderIfChanged(Roots()));
    Get("Panel").SetActive(true);
    EXPECT_TRUE(renderer->RenderIfChanged(Roots())) << "shown again, with the changes made meanwhile";
}

TEST_F(FrameChangeTest, ADrawableThatCannotTellIsDrawnEveryFrame) {
    // Overrides nothing but Draw, so the Drawable defaults decide whether it has changed, and they
    // must answer yes each time even though it paints nothing.
    struct Sparkle : Component, Drawable {
        void Draw(DrawContext&) override {}
    };
    Get("Panel").AddComponent<Sparkle>();
    EXPECT_TRUE(renderer->RenderIfChanged(Roots()));
    // Adding the component could explain the first redraw; this second one, with nothing touched
    // in between, is the proof.
    EXPECT_TRUE(renderer->RenderIfChanged(Roots()));
}

// What a skipped frame leaves on the screen must be what drawing it would have given.
TEST_F(FrameChangeTest, AnUnchangedFrameWouldDrawTheSamePixels) {
    const std::vector<uint8_t> shown = renderer->ReadPixels();
    // The dot goes from 20 to 60 and back to 20 between two draws. The end state equals the drawn
    // one, so a mere flag raised by the setter would fail the check below.
    Get("Panel/Dot").SetPosition({60, 0});
    Get("Panel/Dot").SetPosition({20, 0});
    ASSERT_FALSE(renderer->RenderIfChanged(Roots()));
    // Render draws without asking whether anything changed, giving fresh pixels to compare with
    // the kept ones.
    renderer->Render(Roots());
    EXPECT_EQ(renderer->ReadPixels(), shown);
}

// A software window draws only where objects changed; what it then shows must be, pixel
// for pixel, what drawing the whole frame gives.
TEST(PartFrameTest, DrawingOnlyTheChangedPartsShowsTheWholeFrame) {
    AssetRoot::Set(TUNDRA_BUILD_ASSETS);
    RegisterGfxComponents(ComponentRegistry::Instance());
    Scene scene("fixture");
    auto r = SceneLoader::LoadText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 480, "m_backgroundColor": "#203040"}]},
        {"name": "Back", "size": [540, 960], "components": [{"type": "Image", "m_color": "#406080"}]},
        {"name": "Group", "pos": [0, 150], "size": [300, 300], "children": [
            {"name": "Picture", "pos": [-40, 10], "size": [170, 130], "components": [{"type": "Image"}]},
            {"name": "Dot", "pos": [60, -40], "size": [37, 23], "components": [{"type": "Image", "m_color": "#ffcc0080"}]}]},
        {"name": "Label", "pos": [0, -250], "size": [420, 90], "components": [{"type": "TextLabel", "m_text": "Th"}]},
        {"name": "Line", "pos": [0, -360], "size": [420, 60], "components": [{"type": "TextLabel", "m_text": ""}]}]})",
                                  "fixture", scene.Root());
    ASSERT_TRUE(r.ok) << r.error;
    // A picture with detail in every texel, so a sampling shift at a clipped edge shows.
    auto picture = std::make_shared<Texture2D>(17, 13);
    // Red and green rise with x and y, up to 240 and 228. Blue wraps in the last column: x = 16, y
    // = 0 gives 256, stored as 0. Shown at 170 by 130 units, a texel covers 10 units before
    // scaling.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) picture->SetPixel(x, y, {uint8_t(x * 15), uint8_t(y * 19), uint8_t((x ^ y) * 16), 255});
    picture->Apply();
    SceneObject& root = *scene.Root();
    root.FindChild("Group/Picture")->GetComponent<Image>()->SetTexture(picture);
    // A full-screen picture under every change, as a room's or the title's background is:
    // only the parts of it under the changes are drawn again.
    auto back = std::make_shared<Texture2D>(27, 48);
    // Blue wraps here too: the far corner gives (26 + 47) * 4 = 292, stored as 36. The object is
    // 540 by 960 units on a 270 by 480 output, so two units make a pixel and a texel covers 10
    // pixels.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 27; ++x) back->SetPixel(x, y, {uint8_t(x * 9), uint8_t(255 - y * 5), uint8_t((x + y) * 4), 255});
    back->Apply();
    root.FindChild("Back")->GetComponent<Image>()->SetTexture(back);

    // Keeps a video driver that is already chosen and falls back to the dummy one, so the test
    // needs no display.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("part test", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner block ends the renderers' lives before the window they depend on is destroyed
        // below.
        auto windowed = Renderer::ForWindow(window, false, RendererKind::Software);
        auto whole = Renderer::Offscreen(270, 480);
        ASSERT_NE(windowed, nullptr);
        ASSERT_NE(whole, nullptr);
        // Draws the full starting frame, so the steps that follow have something on the window to
        // build on.
        ASSERT_TRUE(windowed->RenderIfChanged({&root}));
        struct Step {
            const char* what;
            std::function<void()> change;
            bool small;  // the area drawn again is well under the whole output
        };
        // The steps accumulate: each starts from the scene the one before left, so the turned
        // picture is still scaled and the falling flakes need the step that created them.
        // Reordering them changes what is tested.
        const std::vector<Step> steps = {
            {"a small move", [&] { root.FindChild("Group/Dot")->SetPosition({61.5f, -40.25f}); }, true},
            {"a letter typed", [&] { root.FindChild("Label")->GetComponent<TextLabel>()->SetText("The"); }, true},
            {"the first letter of a line that showed nothing",
             [&] { root.FindChild("Line")->GetComponent<TextLabel>()->SetText("S"); }, true},
            {"a scaled picture", [&] { root.FindChild("Group/Picture")->Local().scale = {1.13f, 0.91f}; }, true},
            {"a turned picture", [&] { root.FindChild("Group/Picture")->Local().rotation = 7; }, true},
            {"a group fading", [&] { root.FindChild("Group")->SetAlpha(0.6f); }, true},
            {"a move half off the screen", [&] { root.FindChild("Group/Dot")->SetPosition({260, -40}); }, true},
            {"two changes far apart",
             [&] {
                 root.FindChild("Group/Dot")->SetPosition({-100, 80});
                 root.FindChild("Label")->GetComponent<TextLabel>()->SetText("The snow");
             },
             true},
            {"flakes all over the screen",
             [&] {
                 for (int i = 0; i < 12; ++i) {
                     SceneObject* flake = root.CreateChild("Flake" + std::to_string(i));
                     flake->Local().size = {6, 6};
                     // Spreads the flakes without randomness, x within -250 to 249 and y within
                     // -450 to 449. Flake 7 gets 581 % 500 - 250 = -169 and 1099 % 900 - 450 =
                     // -251.
                     flake->SetPosition({float(i * 83 % 500 - 250), float(i * 157 % 900 - 450)});
                     flake->AddComponent<Image>()->SetColor({1, 1, 1, 0.8f});
                 }
             },
             false},  // new objects: drawn whole
            {"flakes falling",
             [&] {
                 // Half a unit sideways is a quarter of a pixel. The flakes are tiny but lie far
                 // apart, so one rectangle around them all would exceed the quarter-screen limit;
                 // they must be redrawn as separate parts.
                 for (int i = 0; i < 12; ++i) {
                     SceneObject* flake = root.FindChild("Flake" + std::to_string(i));
                     flake->SetPosition(flake->Position() + Vec2{0.5f, -2.25f});
                 }
             },
             true},
            {"a change over the whole screen", [&] { root.FindChild("Back")->SetAlpha(0.7f); }, false},
        };
        for (const auto& [what, change, small] : steps) {
            change();
            ASSERT_TRUE(windowed->RenderIfChanged({&root})) << what;
            // The reference is drawn in full after the same change, so stale pixels left outside
            // the redrawn parts of the window show up as a difference.
            whole->Render({&root});
            EXPECT_TRUE(windowed->ReadPixels() == whole->ReadPixels()) << what;
            // Sums the areas of the redrawn parts; overlapping parts would be counted twice. An
            // empty list stands for a whole redraw, since RenderIfChanged has just reported a
            // draw, and counts as 129600 pixels.
            int drawn = 0;
            for (const SDL_Rect& part : windowed->LastDrawnParts()) drawn += part.w * part.h;
            if (windowed->LastDrawnParts().empty()) drawn = 270 * 480;
            // Small steps must stay under 32400 pixels, a quarter of the output, and the others
            // must exceed 64800, half of it. Without this check a renderer that redrew everything
            // would pass on pixels alone.
            if (small) {
                EXPECT_LT(drawn, 270 * 480 / 4) << what << ": drawn whole";
            } else {
                EXPECT_GT(drawn, 270 * 480 / 2) << what << ": a change that covers the screen drawn in part";
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

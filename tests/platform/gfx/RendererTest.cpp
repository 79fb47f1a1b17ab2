/*
 * Draws small scenes written as JSON text and judges the renderer by the pixels that come back. A
 * test loads objects under the fixture's scene root, may change them through their components,
 * renders at a chosen size, then samples single pixels or counts those that meet a condition. The
 * samples come from the last frame rendered, so a change to the scene shows only after another
 * render. World coordinates start at the centre with y up and screen pixels at the top left with y
 * down, while textures and camera targets count rows from the bottom.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/Renderer.h"
#include "gfx/GfxArtefacts.h"
#include "platform/gfx/Texture2D.h"
#include "platform/text/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Alpha is left out of the comparison. The channels become int before the subtraction, so 0 - 255
// gives -255 instead of wrapping round. The default tolerance absorbs rounding in blends: white at
// half opacity over black is 127.5, and both 127 and 128 pass for 128.
bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Failure messages show alpha too, although a difference in alpha alone does not fail Near().
std::string Str(Rgba8 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kWhite{255, 255, 255, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

// Load() comes first, then RenderAt(), then At(), Expect() or Count(), which need the frame that
// RenderAt() leaves in `pixels`. GoogleTest builds a new fixture for each test, so the scene and
// renderer start fresh, while static settings such as the asset root and the font names carry
// over.
class RendererTest : public ::testing::Test {
protected:
    // The asset root is set again before each test because the sprite test points it at a
    // directory of its own. The component registry is a shared instance, so registration is
    // repeated for each test in the process. A missing font stops the test here with a build hint
    // instead of as a puzzling pixel count later.
    void SetUp() override {
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        ASSERT_TRUE(fs::exists(Font::FilePath(false))) << "build the tundra_assets target first";
        RegisterGfxComponents(ComponentRegistry::Instance());
    }

    // `objects` is the inside of a JSON array: one or more objects separated by commas, without
    // the brackets.
    void Load(const std::string& objects) {
        auto r = SceneLoader::LoadText("{\"objects\": [" + objects + "]}", "fixture", scene.Root());
        ASSERT_TRUE(r.ok) << r.error;
    }
    SceneObject* Find(const char* path) { return scene.Root()->FindChild(path); }

    // The first call creates the renderer and later calls resize it, so one renderer serves all
    // frames of a test; the redraw counts are measured that way. `pixels` is replaced each time
    // and must hold four bytes per pixel: 270 x 480 gives 518,400.
    void RenderAt(int width, int height) {
        if (!renderer) renderer = Renderer::Offscreen(width, height);
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->Resize(width, height));
        renderer->Render({scene.Root()});
        pixels = renderer->ReadPixels();
        ASSERT_EQ(pixels.size(), size_t(width) * height * 4);
    }
    // Screen pixel, top row first.
    Rgba8 At(int x, int y) const {
        // Rows follow each other without padding: in a 270-wide frame (19, 71) starts at byte (71
        // * 270 + 19) * 4 = 76,756. Both coordinates must lie inside the last frame.
        const uint8_t* p = &pixels[(size_t(y) * renderer->Width() + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // A mismatch is recorded without ending the test, so one run can report several wrong samples
    // with their places and colours.
    void Expect(int x, int y, Rgba8 colour, int tolerance = 3) {
        EXPECT_TRUE(Near(At(x, y), colour, tolerance))
            << "pixel (" << x << ", " << y << ") is " << Str(At(x, y)) << ", expected " << Str(colour);
    }
    // Pixels in [x0, x1) x [y0, y1) that satisfy `pred`.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        // The upper bounds are exclusive, so neighbouring areas can be summed without counting a
        // pixel twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    // The scene's name is the first part of an absolute path, as in the render path /Shot/Room of
    // the capture test.
    Scene scene{"Shot"};
    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> pixels;
};

// One complete JSON object, so text appended to it has to begin with a comma. The tests rely on
// the camera's defaults: a black background and an orthographic size of 480.
constexpr const char* kCamera = R"({"name": "Camera", "components": [{"type": "Camera"}]})";

// The design area at half size: 0.5 pixels per unit, the origin at (135, 240).
TEST_F(RendererTest, HeadlessScreenshotShowsImagesAndText) {
    Load(R"({"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 480,
                                                "m_backgroundColor": "#203040"}]},
            {"name": "Red", "pos": [-135, 240], "size": [200, 200],
             "components": [{"type": "Image", "m_color": "#ff0000"}]},
            {"name": "Label", "pos": [0, -200], "size": [500, 100],
             "components": [{"type": "TextLabel", "m_text": "雪の密室 <color=#00ff00>Snow</color>",
                             "m_fontSize": 48, "m_color": "#ffffff"}]})");
    // The orthographic size is half the visible height: 480 means 960 units, which 480 pixels show
    // at 0.5 pixels per unit. The red square's centre (-135, 240) therefore lands on pixel (135 -
    // 67.5, 240 - 120) = (67.5, 120).
    RenderAt(270, 480);
    EXPECT_TRUE(renderer->SavePng((ArtefactDir() / "screenshot_270x480.png").string()));

    const Rgba8 bg{0x20, 0x30, 0x40, 255};
    // The red square covers (17.5..117.5, 70..170).
    for (auto [x, y] : {std::pair{19, 71}, {67, 120}, {116, 168}}) Expect(x, y, kRed);
    // These samples lie at least two pixels beyond the edges, for example column 15 against the
    // edge at 17.5, clear of pixels that the square covers only in part.
    for (auto [x, y] : {std::pair{15, 120}, {120, 120}, {67, 67}, {67, 173}}) Expect(x, y, bg);

    // The label's rectangle is (10..260, 315..365): its text is there and nowhere else.
    const auto ink = [&](Rgba8 c) { return !Near(c, bg, 8); };
    EXPECT_GT(Count(10, 315, 260, 365, ink), 300);
    // The upper area starts at row 175 because the red square, which ends at row 170, would count
    // as ink.
    EXPECT_EQ(Count(0, 175, 270, 315, ink) + Count(0, 365, 270, 480, ink), 0);
    // The tagged word is green and sits right of the centre.
    const auto green = [](Rgba8 c) { return c.g > 180 && c.r < 100 && c.b < 120; };
    // The limits shut out white glyphs, whose red is high, and the background, whose green is only
    // 0x30 = 48.
    EXPECT_GT(Count(10, 315, 260, 365, green), 30);
    EXPECT_EQ(Count(0, 315, 136, 365, green), 0);
}

TEST_F(RendererTest, BandsOutsideTheDesignAreaAreBlack) {
    // A white picture much larger than the design area: only the design area shows it.
    Load(R"({"name": "Camera", "components": [{"type": "Camera", "m_backgroundColor": "#ff00ff"}]},
            {"name": "Wall", "size": [4000, 4000], "components": [{"type": "Image"}]})");
    struct Case {
        const char* name;
        int width, height;
        float orthographicSize;
        std::vector<std::pair<int, int>> black, white;
    };
    // At 480 x 480 with size 480 the scale is 0.5, so the 540 x 960 design area covers columns 105
    // to 375: 103 and 377 fall in the bands, 107 and 372 in the area. At 270 x 600 with size 600
    // the scale is again 0.5 and the area fills 480 of the 600 rows, from 60 to 540, hence 58 and
    // 543 against 62 and 537.
    const Case cases[] = {
        {"wider screen: bands left and right", 480, 480, 480, {{2, 240}, {103, 240}, {377, 10}, {477, 470}},
         {{107, 240}, {240, 2}, {372, 477}}},
        {"taller screen, fitted size: bands above and below", 270, 600, 600, {{135, 2}, {135, 58}, {10, 543}},
         {{135, 62}, {2, 300}, {267, 537}}},
        {"same shape: no bands", 270, 480, 480, {}, {{0, 0}, {269, 479}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find("Camera")->GetComponent<Camera>()->SetOrthographicSize(c.orthographicSize);
        RenderAt(c.width, c.height);
        for (auto [x, y] : c.black) Expect(x, y, kBlack);
        for (auto [x, y] : c.white) Expect(x, y, kWhite);
    }
    // Without anything in it the design area shows the camera's background.
    Find("Wall")->SetActive(false);
    // The camera keeps size 480 from the last case, so the area again spans columns 105 to 375.
    // Column 50 lies in the left band, which must stay black and not take the magenta background.
    RenderAt(480, 480);
    Expect(240, 240, {255, 0, 255, 255});
    Expect(50, 240, kBlack);
}

// At 540 x 960 one unit is one pixel: world (x, y) is pixel (270 + x, 480 - y).
TEST_F(RendererTest, HierarchyOrderActivityAlphaAndTransforms) {
    Load(std::string(kCamera) + R"(,
        {"name": "Under", "pos": [-200, 300], "size": [100, 100], "components": [{"type": "Image", "m_color": "#ff0000"}]},
        {"name": "Over", "pos": [-200, 300], "size": [100, 100], "components": [{"type": "Image", "m_color": "#0000ff"}]},
        {"name": "Hidden", "active": false, "children": [
            {"name": "Child", "pos": [0, 300], "size": [100, 100], "components": [{"type": "Image"}]}]},
        {"name": "Group", "alpha": 0.5, "children": [
            {"name": "Child", "pos": [200, 300], "size": [100, 100], "components": [{"type": "Image"}]}]},
        {"name": "Faded", "pos": [-200, 0], "size": [100, 100], "components": [{"type": "Image", "m_color": "#ffffff80"}]},
        {"name": "Turned", "rot": 90, "size": [200, 20], "components": [{"type": "Image"}]},
        {"name": "Big", "scale": 2, "children": [
            {"name": "Child", "pos": [50, -150], "size": [50, 50], "components": [{"type": "Image"}]}]},
        {"name": "Doomed", "pos": [200, 0], "size": [100, 100], "components": [{"type": "Image"}]},
        {"name": "Off", "pos": [200, -400], "size": [100, 100], "components": [{"type": "Image"}]})");
    // The flush comes only after the frame, so this object is still waiting for removal while the
    // frame is drawn and must already be missing from the picture.
    Find("Doomed")->Destroy();
    // Only the component is switched off; its object stays active, unlike the parent named Hidden.
    Find("Off")->GetComponent<Image>()->SetEnabled(false);
    RenderAt(540, 960);
    SceneObject::FlushDestroyed();

    // Both squares sit at (-200, 300), which is pixel (270 - 200, 480 - 300) = (70, 180).
    Expect(70, 180, kBlue);                  // the later sibling is on top
    Expect(270, 180, kBlack);                // under an inactive parent
    // The alpha is set on the parent and has to reach the child: 255 * 0.5 over black is about
    // 128.
    Expect(470, 180, {128, 128, 128, 255});  // group alpha 0.5
    Expect(70, 480, {128, 128, 128, 255});   // colour alpha 0.5
    // 200 x 20 turned upright: 20 wide, 200 tall.
    Expect(270, 390, kWhite);
    Expect(270, 570, kWhite);
    // Unturned, the bar would cover columns 170 to 370 and make this pixel white.
    Expect(290, 480, kBlack);
    // Parent scale 2: child at (100, -300), 100 x 100.
    Expect(322, 732, kWhite);
    // The child's centre is pixel (370, 780), so it covers columns 320 to 420 and rows 730 to 830.
    // Both white samples are two pixels inside opposite corners.
    Expect(418, 828, kWhite);
    Expect(425, 780, kBlack);
    Expect(470, 480, kBlack);  // being destroyed
    Expect(470, 880, kBlack);  // disabled image
}

TEST_F(RendererTest, TheCameraDecidesScaleAndCentre) {
    Load(R"({"name": "Camera", "components": [{"type": "Camera"}]},
            {"name": "Box", "size": [200, 200], "components": [{"type": "Image"}]})");
    Camera* camera = Find("Camera")->GetComponent<Camera>();
    // Twice the size: half the scale, a 100-pixel square.
    camera->SetOrthographicSize(960);
    RenderAt(540, 960);
    // The box spans columns 220 to 320, so column 318 is inside and 323 outside.
    Expect(270 + 48, 480, kWhite);
    Expect(270 + 53, 480, kBlack);
    EXPECT_FLOAT_EQ(renderer->PixelsPerUnit(), 0.5f);
    // The camera looks at (100, 0): the square appears 100 pixels left of the centre.
    camera->SetOrthographicSize(480);
    Find("Camera")->SetPosition({100, 0});
    RenderAt(540, 960);
    // The box's centre is now at column 170 and its edges at 70 and 270.
    Expect(170 - 98, 480, kWhite);
    Expect(170 + 98, 480, kWhite);
    Expect(170 + 103, 480, kBlack);
}

TEST_F(RendererTest, ACameraWithATargetCapturesItsSubtreeIntoPixels) {
    Load(std::string(kCamera) + R"(,
        {"name": "Room", "children": [
            {"name": "Floor", "size": [540, 960], "components": [{"type": "Image", "m_color": "#00ff00"}]},
            {"name": "Lamp", "pos": [0, 12.5], "size": [100, 25], "components": [{"type": "Image", "m_color": "#ff0000"}]}]},
        {"name": "Overlay", "pos": [0, -300], "size": [540, 100], "components": [{"type": "Image", "m_color": "#0000ff"}]},
        {"name": "Capture", "components": [{"type": "Camera", "m_orthographicSize": 25, "m_backgroundColor": "#000000",
                                            "m_targetWidth": 100, "m_targetHeight": 50, "m_renderPath": "/Shot/Room"}]})");
    Camera* capture = Find("Capture")->GetComponent<Camera>();
    RenderAt(540, 960);
    // The screen is drawn by the first camera, with everything.
    Expect(270, 780, kBlue);
    // Row 470 is 10 units above the centre, inside the lamp, which spans y 0 to 25.
    Expect(270, 470, kRed);

    std::shared_ptr<RenderTarget> target = capture->Target();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->HasPixels());
    // One pixel per unit, rows from the bottom: the lamp fills the upper half.
    EXPECT_EQ(target->GetPixel(50, 40), (Rgba8{255, 0, 0, 255}));
    // The capture is 50 units high and centred on y = 0, so row r shows y = r - 25: row 40 is y =
    // 15, in the lamp, and row 10 is y = -15, on the bare floor.
    EXPECT_EQ(target->GetPixel(50, 10), (Rgba8{0, 255, 0, 255}));

    Texture2D page(120, 100);
    // The 100 x 50 capture lands on columns 0 to 99 and rows 40 to 89 of the page, so a target row
    // reappears 40 rows higher.
    target->ReadPixels(page, 0, 40);
    EXPECT_EQ(page.GetPixel(50, 40 + 40), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(page.GetPixel(50, 40 + 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(page.GetPixel(50, 10), (Rgba8{}));    // below the copy: untouched
    EXPECT_EQ(page.GetPixel(110, 60), (Rgba8{}));   // right of it
    // Nothing outside the render path: the overlay is not in the capture even where
    // the camera looks at it.
    Find("Capture")->SetPosition({0, -300});
    // The view now covers y -325 to -275, wholly inside the overlay. Row 25 showed the red lamp in
    // the first capture, so green here also proves that the same target was filled again.
    RenderAt(540, 960);
    EXPECT_EQ(target->GetPixel(50, 25), (Rgba8{0, 255, 0, 255}));
    // Switched off, the camera no longer renders.
    Find("Capture")->SetActive(false);
    // The floor turns white so that another capture would be noticed; green left in the target
    // shows that none was made.
    Find("Room/Floor")->GetComponent<Image>()->SetColor({1, 1, 1, 1});
    RenderAt(540, 960);
    EXPECT_EQ(target->GetPixel(50, 25), (Rgba8{0, 255, 0, 255}));
}

TEST_F(RendererTest, ALabelIsDrawnAgainOnlyWhenSomethingShownChanges) {
    Load(std::string(kCamera) + R"(,
        {"name": "Label", "size": [400, 100], "components": [{"type": "TextLabel", "m_text": "雪"}]})");
    auto* label = Find("Label")->GetComponent<TextLabel>();
    RenderAt(270, 480);
    RenderAt(270, 480);
    // Two equal frames, each with a Resize() to the same size, cost one drawing.
    EXPECT_EQ(label->RedrawCount(), 1);
    label->SetText("雪");  // the same text
    RenderAt(270, 480);
    EXPECT_EQ(label->RedrawCount(), 1);
    label->SetText("雪だ");
    RenderAt(270, 480);
    EXPECT_EQ(label->RedrawCount(), 2);
    label->SetColor({1, 0, 0, 1});
    RenderAt(270, 480);
    EXPECT_EQ(label->RedrawCount(), 3);
    Find("Label")->SetPosition({10, 10});  // moving needs no new picture
    RenderAt(270, 480);
    EXPECT_EQ(label->RedrawCount(), 3);
    // The scale goes from 0.5 to 1 pixel per unit, so a picture made for the smaller screen would
    // have too few pixels.
    RenderAt(540, 960);  // a sharper screen does
    EXPECT_EQ(label->RedrawCount(), 4);
}

TEST_F(RendererTest, LabelsAlignTheirText) {
    Load(std::string(kCamera) + R"(,
        {"name": "Label", "size": [400, 200], "components": [{"type": "TextLabel", "m_text": "雪雪", "m_fontSize": 40}]})");
    auto* label = Find("Label")->GetComponent<TextLabel>();
    struct Case {
        const char* alignment;
        float minX, maxX;  // where the ink's centre may lie, in units from the label's centre
        float minY, maxY;  // likewise, y up
    };
    // Two characters of 40 make a row 80 wide. Against the left edge of the 400-wide label it
    // spans -200 to -120, centre -160; against the right edge 120 to 200, centre 160. The ranges
    // leave room for blank margins within the glyphs.
    const Case cases[] = {
        {"left", -200, -140, -25, 25},   {"center", -15, 15, -25, 25},    {"right", 140, 200, -25, 25},
        {"topLeft", -200, -140, 60, 100}, {"bottomRight", 140, 200, -100, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // Returning to the default gives each case the same starting point, whatever the case
        // before it set.
        label->SetAlignment(Alignment{});
        Alignment a;
        ASSERT_TRUE(Alignment::Parse(c.alignment, a));
        label->SetAlignment(a);
        RenderAt(540, 960);
        double sx = 0, sy = 0;
        int n = 0;
        // The loops cover exactly the label's rectangle: 400 x 200 around pixel (270, 480).
        for (int y = 380; y < 580; ++y)
            for (int x = 70; x < 470; ++x)
                if (At(x, y).r > 128) sx += x, sy += y, ++n;
        // The averages below divide by n, so a label without ink has to end the test here.
        ASSERT_GT(n, 100);
        // The mean pixel becomes units from the label's centre, with y turned upwards: a mean row
        // of 400 gives 80.
        const float cx = float(sx / n) - 270, cy = 480 - float(sy / n);
        EXPECT_GE(cx, c.minX);
        EXPECT_LE(cx, c.maxX);
        EXPECT_GE(cy, c.minY);
        EXPECT_LE(cy, c.maxY);
    }
    // The layout game code sees matches: a left-aligned row starts at the left edge, a
    // right-aligned one ends at the right edge, measured from the centre.
    label->SetAlignment({HAlign::Left, VAlign::Middle});
    // LayoutRow() lays out the text passed to it, not the label's own, but uses the label's width
    // and alignment: half of 400 puts the edges at -200 and 200.
    EXPECT_EQ(label->LayoutRow("a<b>雪</b>").chars.front().x, -200);
    label->SetAlignment({HAlign::Right, VAlign::Middle});
    const RowLayout right = label->LayoutRow("雪雪");
    // A character's x is its left edge, so the end of the row is the last x plus that character's
    // advance.
    EXPECT_EQ(right.chars.back().x + right.chars.back().advance, 200);
}

TEST_F(RendererTest, LongTextWrapsInsideTheLabel) {
    Load(std::string(kCamera) + R"(,
        {"name": "Label", "size": [200, 300], "components": [{"type": "TextLabel", "m_fontSize": 40,
         "m_text": "雪雪雪雪雪雪雪雪雪雪雪雪"}]})");
    RenderAt(540, 960);
    // 12 characters of 40 in a 200-wide box: 5, 5 and 2 per row, all inside the box.
    const auto ink = [](Rgba8 c) { return c.r > 128; };
    // The 200-wide box around column 270 covers columns 170 to 370; the two areas are everything
    // to its left and right.
    EXPECT_EQ(Count(0, 0, 170, 960, ink) + Count(370, 0, 540, 960, ink), 0);
    EXPECT_GT(Count(170, 330, 370, 630, ink), 500);
    EXPECT_EQ(Find("Label")->GetComponent<TextLabel>()->Lines().size(), 3u);
    // Unwrapped, the row runs past the box.
    Find("Label")->GetComponent<TextLabel>()->SetWrap(false);
    RenderAt(540, 960);
    // The unwrapped row is 12 * 40 = 480 units long. Centred on column 270 it begins near column
    // 30, well left of the box.
    EXPECT_GT(Count(0, 0, 170, 960, ink), 100);
}

TEST_F(RendererTest, SpritesAreSharedTintedAndMissingOnesDrawNothing) {
    // top row red, bottom row blue
    const fs::path dir = ArtefactDir() / "sprites";
    fs::create_directories(dir);
    Texture2D picture(2, 2);
    for (int x = 0; x < 2; ++x) {
        // Row 1 is the upper one because textures count rows from the bottom.
        picture.SetPixel(x, 1, {255, 0, 0, 255});
        picture.SetPixel(x, 0, {0, 0, 255, 255});
    }
    picture.SetFilter(FilterMode::Point);
    ASSERT_TRUE(picture.SavePng((dir / "two.png").string()));
    // The sprite names in the scene are relative to the asset root, so it has to point here before
    // the pictures are loaded.
    AssetRoot::Set(dir.string());

    Load(std::string(kCamera) + R"(,
        {"name": "A", "pos": [-150, 0], "size": [200, 200], "components": [{"type": "Image", "m_sprite": "two.png"}]},
        {"name": "B", "pos": [150, 0], "size": [200, 200], "components": [{"type": "Image", "m_sprite": "two.png",
                                                                            "m_color": "#ffffff80"}]},
        {"name": "Gone", "pos": [0, 300], "size": [200, 200], "components": [{"type": "Image", "m_sprite": "gone.png"}]})");
    Log::StartCapture();
    RenderAt(540, 960);
    // The second frame checks that a failed load is remembered: another attempt would log the
    // message again.
    RenderAt(540, 960);
    const std::string log = Log::StopCapture();

    // The picture covers columns 20 to 220 and rows 380 to 580, so each texel is 100 pixels
    // square. Rows 430 and 530 run through the middle of the upper and lower texels, away from the
    // seam at row 480 where smoothing could mix the colours.
    Expect(120, 430, kRed, 10);
    Expect(120, 530, kBlue, 10);
    Expect(420, 430, {128, 0, 0, 255}, 10);  // half opacity over black
    Expect(270, 180, kBlack);               // the missing picture
    EXPECT_NE(log.find("GFX: cannot load picture"), std::string::npos) << log;
    EXPECT_NE(log.find("gone.png"), std::string::npos) << log;
    const size_t first = log.find("cannot load picture");
    EXPECT_EQ(log.find("cannot load picture", first + 1), std::string::npos) << "logged twice:\n" << log;
    // The same texture object is expected, not just equal pixels. B's tint must therefore be
    // applied while drawing, since A still shows the full red.
    EXPECT_EQ(Find("A")->GetComponent<Image>()->GetTexture(), Find("B")->GetComponent<Image>()->GetTexture());

    // A picture made in code replaces the sprite; changed pixels show after Apply().
    auto made = std::make_shared<Texture2D>(1, 1);
    made->SetPixel(0, 0, {0, 255, 0, 255});
    Find("A")->GetComponent<Image>()->SetTexture(made);
    // The first frame shows the green pixel without a call to Apply().
    RenderAt(540, 960);
    Expect(120, 480, {0, 255, 0, 255});
    made->SetPixel(0, 0, {255, 255, 0, 255});
    // The pixel is already yellow in memory, but the frame must keep showing the green drawn
    // before.
    RenderAt(540, 960);
    Expect(120, 480, {0, 255, 0, 255});
    made->Apply();
    RenderAt(540, 960);
    Expect(120, 480, {255, 255, 0, 255});
}

TEST_F(RendererTest, AWindowShowsWhatTheOffscreenTargetShows) {
    Load(std::string(kCamera) + R"(,
        {"name": "Red", "pos": [-60, 100], "rot": 30, "size": [200, 120], "components": [{"type": "Image", "m_color": "#ff0000"}]},
        {"name": "Label", "pos": [0, -200], "size": [500, 100], "components": [{"type": "TextLabel", "m_text": "雪 snow"}]})");
    RenderAt(270, 480);
    const std::vector<uint8_t> offscreen = pixels;

    // The dummy driver lets the test run without a display; a driver already chosen in the
    // environment stays in force.
    if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The size equals that of the offscreen frame because the two are compared byte by byte.
    SDL_Window* window = SDL_CreateWindow("gfx test", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope ends the renderer's life before SDL_DestroyWindow() takes away the
        // window it draws to.
        auto windowed = Renderer::ForWindow(window, false);
        ASSERT_NE(windowed, nullptr);
        EXPECT_FALSE(windowed->IsOffscreen());
        EXPECT_EQ(windowed->Width(), 270);
        EXPECT_EQ(windowed->Height(), 480);
        windowed->Render({scene.Root()});
        // The window's surface has no alpha channel, so blending may round a little
        // differently; nothing more.
        const std::vector<uint8_t> shown = windowed->ReadPixels();
        ASSERT_EQ(shown.size(), offscreen.size());
        int worst = 0;
        // The loop runs over bytes, so alpha is compared as well, and the largest difference in
        // any channel decides.
        for (size_t i = 0; i < shown.size(); ++i) worst = std::max(worst, std::abs(int(shown[i]) - int(offscreen[i])));
        EXPECT_LE(worst, 2);
        windowed->Present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(RendererTest, ALabelWithoutItsFontDrawsNothing) {
    Load(std::string(kCamera) + R"(,
        {"name": "Label", "size": [500, 100], "components": [{"type": "TextLabel", "m_text": "雪 snow"}]})");
    Font::SetFiles("fonts/missing-for-labels.otf", "fonts/missing-for-labels-bold.otf");
    Log::StartCapture();
    RenderAt(270, 480);
    RenderAt(270, 480);
    const std::string log = Log::StopCapture();
    // The names are static, so they are put back for the tests that follow; otherwise their labels
    // would stay empty.
    Font::SetFiles("fonts/Mplus1-Regular.otf", "fonts/Mplus1-Bold.otf");
    EXPECT_EQ(Count(0, 0, 270, 480, [](Rgba8 c) { return !Near(c, kBlack); }), 0);
    const size_t first = log.find("TEXT: cannot open font");
    EXPECT_NE(first, std::string::npos) << log;
    // The search starts one character after the first match, so a second message containing TEXT
    // fails the test: two frames may report the missing font only once.
    EXPECT_EQ(log.find("TEXT", first + 1), std::string::npos) << log;
}

}  // namespace

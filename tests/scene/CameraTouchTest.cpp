// Camera fitting on screens of several shapes, and the touch conversions that ride on it,
// with the real main scene in a headless engine of that size.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/gfx/Renderer.h"
#include "scene/BOMatScript.h"
#include "scene/CameraAwake.h"
#include "scene/KovTouch.h"

using namespace tundra;
using platform::Input;
using platform::Vec2;

namespace {

// Screens of several shapes are run through the main scene to check the camera size, the drawn
// picture and the path of a touch: pixel, then world units from the screen corner, then design
// units from the design corner. KovTouch holds the fitting as static data, which starting the main
// scene fills in and which the conversions read afterwards. The KovTouchTest cases skip the engine
// and set that data themselves. Input is shared by the whole process, so those cases reset it
// before and after.
struct ScreenCase {
    int width, height;
    float orthoSize;
    float scale;
    Vec2 pixel;        // a touch
    Vec2 touchPos;     // GetTouchPos: world units from the screen's lower left
    Vec2 designPos;    // ChangeScreenPos: design area from its lower left
};

class ScreenFitting : public scene_test::EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenFitting, ShowsTheWholeDesignAreaAndConvertsTouches) {
    const ScreenCase& c = GetParam();
    StartMainScene(c.width, c.height, 1);
    platform::Camera* camera = CameraAwake::MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Object()->Name(), "MainSceneCamera");
    // The camera grows to keep the design width in view on a narrow screen: 1080 / 2340 is 0.4615,
    // over 0.5625 gives a scale of 0.8205, and 480 / 0.8205 is 585. On a wide screen the scale
    // stays 1 and the size 480.
    EXPECT_NEAR(camera->OrthographicSize(), c.orthoSize, 0.05);
    EXPECT_NEAR(m_engine->View().orthoSize, c.orthoSize, 0.05);  // what the picture uses
    // The size kept here is the design one on all screens; the fit is carried by the scale alone.
    EXPECT_FLOAT_EQ(KovTouch::CameraSize(), 480);
    EXPECT_NEAR(KovTouch::CameraDeviceScale(), c.scale, 1e-4);

    // The finger has to be down before its position is asked for, as a finger that is not down
    // reads as (0, 0).
    Input::Instance().TouchDown(0, c.pixel);
    const Vec2 pos = KovTouch::GetTouchPos(0);
    EXPECT_NEAR(pos.x, c.touchPos.x, 1e-3);
    EXPECT_NEAR(pos.y, c.touchPos.y, 1e-3);
    const Vec2 design = KovTouch::ChangeScreenPos(pos);
    EXPECT_NEAR(design.x, c.designPos.x, 1e-3);
    EXPECT_NEAR(design.y, c.designPos.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFitting,
    ::testing::Values(
        // The design shape: nothing moves.
        ScreenCase{1080, 1920, 480, 1, {540, 960}, {270, 480}, {270, 480}},
        // Narrower: bands above and below; y drops by 0.5 * (2340 - 1920) / 2 = 105.
        ScreenCase{1080, 2340, 480 / (1080.f / 2340 / 0.5625f), 1080.f / 2340 / 0.5625f, {540, 1170}, {270, 585},
                   {270, 480}},
        ScreenCase{1080, 2340, 480 / (1080.f / 2340 / 0.5625f), 1080.f / 2340 / 0.5625f, {0, 210}, {0, 105}, {0, 0}},
        // Wider: bands left and right; x drops by 0.46875 * (1536 - 1152) / 2 = 90.
        ScreenCase{1536, 2048, 480, 1, {768, 1024}, {360, 480}, {270, 480}},
        ScreenCase{1536, 2048, 480, 1, {192, 0}, {90, 0}, {0, 0}}));

// Right and bottom are one past the last pixel. On 1080 x 2340 the design area is 1920 rows high,
// leaving 420, so it runs from 210 to 2130; on 1536 x 2048 it is 1152 wide and runs from 192 to
// 1344.
struct BandCase {
    int width, height;
    int left, top, right, bottom;  // the design area on the output, in pixels, top-down rows
};

class Letterbox : public scene_test::EngineTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Letterbox, DesignAreaFillsTheScreenOnOneAxisWithBandsOnTheOther) {
    const BandCase& c = GetParam();
    // This boot scene must be written before the main scene starts, since the start loads it. Its
    // image is exactly the 540 x 960 design area, so red pixels mark where that area lands.
    m_assets.WriteScene("BootScene", R"({"objects": [{"name": "Red", "size": [540, 960],
        "components": [{"type": "Image", "m_color": "#ff0000"}]}]})");
    StartMainScene(c.width, c.height, 2);
    // The fade covers the screen at start and would hide the red, so it is cleared and given a
    // frame to take effect.
    platform::SceneManager::Instance().Find("BOMat")->GetComponent<BOMatScript>()->In(0);
    Frames(1);
    m_engine->GetRenderer().Render();
    const auto pixels = m_engine->GetRenderer().ReadPixels();
    // Pixels are four bytes each with red first, in rows of c.width from the top.
    auto red = [&](int x, int y) { return pixels.at((size_t(y) * size_t(c.width) + size_t(x)) * 4) > 200; };
    const int midX = c.width / 2, midY = c.height / 2;
    // The samples sit one pixel in from each edge, and those in the bands one pixel out, so a
    // blended edge pixel cannot decide the result.
    EXPECT_TRUE(red(c.left + 1, midY));
    EXPECT_TRUE(red(c.right - 2, midY));
    EXPECT_TRUE(red(midX, c.top + 1));
    EXPECT_TRUE(red(midX, c.bottom - 2));
    // The bands stay black.
    if (c.left > 1) {
        EXPECT_FALSE(red(c.left - 2, midY));
        EXPECT_FALSE(red(c.right + 1, midY));
    }
    // With top at 0 there is no band, and c.top - 2 would be a row before the picture.
    if (c.top > 1) {
        EXPECT_FALSE(red(midX, c.top - 2));
        EXPECT_FALSE(red(midX, c.bottom + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Letterbox,
                         ::testing::Values(BandCase{1080, 1920, 0, 0, 1080, 1920},
                                           BandCase{1080, 2340, 0, 210, 1080, 2130},
                                           BandCase{1536, 2048, 192, 0, 1344, 2048}));

using SecondCamera = scene_test::EngineTest;

TEST_F(SecondCamera, CopiesTheMainSizeAndLeavesTheFittingAlone) {
    m_assets.WriteScene("Second", R"({"objects": [{"name": "SecondCamera",
        "components": [{"type": "Camera", "m_orthographicSize": 100}, {"type": "CameraAwake"}]}]})");
    StartMainScene(1080, 2340, 1);
    const float mainSize = CameraAwake::MainCamera()->OrthographicSize();
    const float scale = KovTouch::CameraDeviceScale();
    // The narrow screen makes the main size about 585, which differs from both the design size 480
    // and the second camera's own 100. Without that the copy checked below would prove nothing.
    ASSERT_GT(mainSize, 480);
    platform::Scene* second = platform::SceneManager::Instance().LoadSceneNow("Second");
    ASSERT_NE(second, nullptr);
    auto* camera = second->Root()->FindChild("SecondCamera")->GetComponent<platform::Camera>();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), mainSize);
    EXPECT_EQ(CameraAwake::MainCamera()->Object()->Name(), "MainSceneCamera");
    EXPECT_FLOAT_EQ(CameraAwake::DeviceSize(), 480);
    // The scale was read before the second scene loaded, so this shows that its CameraAwake did
    // not fit again.
    EXPECT_FLOAT_EQ(KovTouch::CameraDeviceScale(), scale);
    EXPECT_FLOAT_EQ(KovTouch::CameraSize(), 480);
}

// Sets a 540 x 960 screen with size 480 and scale 1, so pixels, world units and design units are
// the same length.
class KovTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Instance().Reset();
        platform::Screen::SetSize(540, 960);
        KovTouch::SetCameraData(480, 1, 540.f / 960.f, 540, 960);
    }
    void TearDown() override { Input::Instance().Reset(); }
};

TEST_F(KovTouchTest, FingersAndMouseButtons) {
    Input& in = Input::Instance();
    EXPECT_FALSE(KovTouch::IsTouch(5));
    EXPECT_FALSE(KovTouch::IsTouch(-1));
    EXPECT_FALSE(KovTouch::IsTouch());
    // Finger numbers below zero stand for mouse buttons: button 0 is finger -1.
    in.MouseDown(0, {10, 10});
    EXPECT_TRUE(KovTouch::IsTouch(-1));
    EXPECT_FALSE(KovTouch::IsTouch(-2));  // the right button
    EXPECT_TRUE(KovTouch::IsTouch());     // no finger down: the click counts
    // A new frame ends the "began this frame" state but not the hold. IsTouch() asks about the
    // first, IsTouch(n) about the second.
    in.BeginFrame();
    EXPECT_TRUE(KovTouch::IsTouch(-1));  // still held
    EXPECT_FALSE(KovTouch::IsTouch());   // but it began last frame
    in.MouseUp(0, {10, 10});
    EXPECT_FALSE(KovTouch::IsTouch(-1));

    in.TouchDown(5, {100, 100});
    EXPECT_TRUE(KovTouch::IsTouch(5));
    EXPECT_TRUE(KovTouch::IsTouch());
    in.BeginFrame();
    EXPECT_FALSE(KovTouch::IsTouch());  // held, not new
    in.MouseDown(0, {10, 10});
    EXPECT_FALSE(KovTouch::IsTouch());  // with a finger down the mouse does not count
    in.TouchUp(5, {100, 100}, true);
    EXPECT_TRUE(KovTouch::IsTouch(5));  // cancelled still counts as down
    in.BeginFrame();
    in.TouchDown(6, {1, 1});
    // Down and up within one frame leaves the finger up at once, unlike the cancelled finger
    // above.
    in.TouchUp(6, {1, 1});
    EXPECT_FALSE(KovTouch::IsTouch(6));
}

TEST_F(KovTouchTest, PositionsOfMissingAndRepeatedFingers) {
    Input& in = Input::Instance();
    EXPECT_EQ(KovTouch::GetTouchPos(3), (Vec2{0, 0}));
    in.TouchDown(3, {100, 200});
    // A second down without an up between replaces the position, and the finger is still found
    // under the same number.
    in.TouchDown(3, {300, 400});
    EXPECT_EQ(KovTouch::GetTouchPos(3), (Vec2{300, 400}));  // 540 x 960 pixels: one pixel per unit
    // The mouse position is available with no button held.
    in.MouseMove({20, 40});
    EXPECT_EQ(KovTouch::GetTouchPos(-1), (Vec2{20, 40}));
}

TEST_F(KovTouchTest, GamePositionIsTheWorldPositionFromTheDesignCorner) {
    platform::SceneObject parent("Parent");
    parent.SetPosition({10, 20});
    platform::SceneObject* child = parent.CreateChild("Child");
    child->SetPosition({-30, 5});
    // World positions count from the centre, so half the design area is added: the child is at (10
    // - 30, 20 + 5) = (-20, 25), and adding (270, 480) gives (250, 505).
    EXPECT_EQ(KovTouch::ChangeGamePos(*child), (Vec2{250, 505}));
    EXPECT_EQ(KovTouch::ChageGamePos(parent), (Vec2{280, 500}));
}

}  // namespace

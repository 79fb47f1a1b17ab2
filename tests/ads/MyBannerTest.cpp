// The house banner as the main scene ships it (assets/scenes/main/MyBannerCanvas.json),
// run through the engine's frame stages against a tundra-server on loopback, tapped the
// way a player taps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <thread>

#include "GameServerFixture.h"
#include "ads/AdsComponents.h"
#include "ads/MyBanner.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/gfx/GfxComponents.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/input/ViewMapping.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Headless.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"

using namespace platform;
using tundra::AdServers;
using tundra::MyBanner;

namespace {

// Checked-in pictures that broke the decoder (see tests/platform/gfx/PngCheckTest.cpp).
const std::string kPngFixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path().string() + "/platform/fixtures/png/";

// Reads raw bytes, as the pictures need. A missing file gives an empty string and no error, so a
// caller that depends on the content has to check for that.
std::string ReadFixture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The orthographic size is half the visible height: 480 gives 960 units on a 960 pixel screen, so
// one unit is one pixel in these tests.
constexpr const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "m_orthographicSize": 480}]},
  {"include": "main/MyBannerCanvas"}
]})";

// Loads the shipped banner into a fresh scene for each test and stands in for the engine loop. A
// test points AdServers at a route, calls BannerStart and runs frames until the phase settles,
// then looks at the image object, the server's request log, the captured log and the opened links.
// Scene, input and event system are process-wide singletons, so both ends of a test reset them.
class MyBannerTest : public GameServerTest {
protected:
    void SetUp() override {
        // Comes first because it starts the server and sets the language to English, which ends up
        // as LANG=EN in the addresses the tests expect.
        GameServerTest::SetUp();
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        SetHeadless(true);
        ClearOpenedUrls();
        Screen::SetSize(540, 960);
        auto& registry = ComponentRegistry::Instance();
        // The loader creates components by their type name, so the registrations must come before
        // LoadText.
        RegisterGfxComponents(registry);
        RegisterUiComponents(registry);
        tundra::RegisterAdsComponents(registry);
        auto& sm = SceneManager::Instance();
        sm.UnloadAll();
        Input::Instance().Reset();
        EventSystem::Instance().Reset();
        Scene* scene = sm.CreateScene("MainScene");
        auto r = SceneLoader::LoadText(kScene, "banner test", scene->Root());
        ASSERT_TRUE(r.ok) << r.error;
        // These pointers are borrowed from the scene and are good only until UnloadAll in
        // TearDown.
        m_canvas = scene->Root()->FindChild("MyBannerCanvas");
        m_banner = m_canvas->GetComponent<MyBanner>();
        ASSERT_NE(m_banner, nullptr);
        m_image = m_canvas->FindChild("MyBannerImage");
        ASSERT_NE(m_image, nullptr);
        // Runs the components' Start once, so each test begins with a banner that is past its
        // setup.
        Frame();
    }
    void TearDown() override {
        // The scene goes while the server still runs, so the banner and any request it holds are
        // gone before the server and the settings are taken away.
        SceneManager::Instance().UnloadAll();
        ClearOpenedUrls();
        Screen::SetSize(540, 960);
        GameServerTest::TearDown();
    }

    // One frame in the engine's order: finished transfers, input, then Start and Update.
    void Frame(const std::function<void(Input&)>& feed = {}) {
        // Polling before the updates lets the banner see a finished transfer in the same frame.
        HttpClient::Instance().Poll();
        Input& input = Input::Instance();
        // Must come before Process, which hands this frame's presses to the UI; fed later, a tap
        // would miss its frame.
        if (feed) feed(input);
        EventSystem::Instance().Process(input, m_view);
        m_updater.Run(1.f / 60);
        SceneObject::FlushDestroyed();
        input.BeginFrame();
    }
    // Frames until the banner shows or has stopped. Guards against a hang only.
    void RunUntilSettled() {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Runs at least one frame before looking at the phase.
        do {
            Frame();
            // A failed ASSERT leaves only this helper, not the test that called it, so the checks
            // after the call still run.
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "phase " << m_banner->GetPhase();
            // Gives the server and the picture's background work some time between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (m_banner->GetPhase() != MyBanner::PHASE_STOP && m_banner->GetPhase() != MyBanner::PHASE_SHOW);
    }
    void TapBanner() {
        // The position comes from the image object whether it is shown or not, so the failure
        // tests can tap the spot where the banner was.
        const Vec2 px = m_view.WorldToPixel(m_image->WorldPosition());
        // Press and release go into separate frames at the same pixel, as a short touch would.
        Frame([&](Input& in) { in.MouseDown(0, px); });
        Frame([&](Input& in) { in.MouseUp(0, px); });
    }
    void ShowGoodBanner(bool google = true) {
        AdServers::SetBannerServer(Url("adv/quarry/"));
        m_banner->BannerStart("Tundra512", google, false);
        RunUntilSettled();
        ASSERT_EQ(m_banner->GetPhase(), MyBanner::PHASE_SHOW);
    }
    // Looks at the whole parent chain, so hiding the canvas counts as hidden just like hiding the
    // image.
    bool Shown() const { return m_image->IsActiveInHierarchy(); }

    // Has to agree with the screen size set in SetUp and the camera in kScene, or taps would land
    // beside the banner.
    ViewMapping m_view{540, 960, 480};
    FrameUpdater m_updater;
    SceneObject* m_canvas = nullptr;
    SceneObject* m_image = nullptr;
    MyBanner* m_banner = nullptr;
};

TEST_F(MyBannerTest, HiddenAndStoppedUntilStarted) {
    EXPECT_TRUE(m_banner->IsStop());
    EXPECT_FALSE(m_banner->IsSuccess());
    EXPECT_FALSE(Shown());
    // Loading the scene and running a frame must not contact the server; only BannerStart may.
    EXPECT_EQ(RequestLog(), "");
}

TEST_F(MyBannerTest, ShowsTheServersPictureAndOpensItsLinkOnATap) {
    struct Case {
        bool google;
        const char* link;
    } cases[] = {{true, kStoreLink}, {false, kWebLink}};
    // The log grows over both rounds. Each start adds one POST for the answer and one GET for the
    // picture, so round two waits for 4 lines and expects 4 / 2 = 2 of each kind.
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ClearOpenedUrls();
        ShowGoodBanner(c.google);
        requests += 2;
        EXPECT_TRUE(m_banner->IsSuccess());
        EXPECT_FALSE(m_banner->IsStop());
        EXPECT_TRUE(Shown());
        // The stored address lacks the time key, while the logged one ends in "&t=-": the key is
        // added on sending, and its value is negative.
        EXPECT_EQ(m_banner->GetRequestUrl(), Url("adv/quarry/?TYPE=myBanner&ID=Tundra512&LANG=EN"));
        // The picture's path in the answer is relative and gets appended to the banner server's
        // address.
        EXPECT_EQ(m_banner->GetImageUrl(), Url("adv/quarry/pics/banner.png"));

        std::string log = RequestLog(requests);
        EXPECT_EQ(CountOf(log, "POST /adv/quarry/?TYPE=myBanner&ID=Tundra512&LANG=EN&t=-"), int(requests / 2)) << log;
        EXPECT_EQ(CountOf(log, "GET /adv/quarry/pics/banner.png?t=-"), int(requests / 2)) << log;

        std::shared_ptr<Texture2D> shown = m_image->GetComponent<Image>()->GetTexture();
        ASSERT_NE(shown, nullptr);
        std::shared_ptr<Texture2D> sent = Picture();
        ASSERT_EQ(shown->Width(), sent->Width());
        ASSERT_EQ(shown->Height(), sent->Height());
        // Compares every pixel, since a flipped or shifted picture would still have the right
        // size.
        for (int y = 0; y < sent->Height(); ++y)
            for (int x = 0; x < sent->Width(); ++x)
                ASSERT_EQ(shown->GetPixel(x, y), sent->GetPixel(x, y)) << x << "," << y;

        EXPECT_TRUE(OpenedUrls().empty());
        TapBanner();
        EXPECT_EQ(OpenedUrls(), std::vector<std::string>{c.link});
    }
}

TEST_F(MyBannerTest, AFaultyAnswerOrPictureStopsTheBannerWithItsLogLine) {
    struct Case {
        const char* path;
        std::string logLine;
        bool fetchesPicture;
    } cases[] = {
        {"adv/try/error-300/", "Banner Result Error:" + Url("adv/try/error-300/?TYPE=myBanner&ID=Tundra512&LANG=EN"), false},
        {"adv/try/404/", "Banner Result Error:" + Url("adv/try/404/?TYPE=myBanner&ID=Tundra512&LANG=EN"), false},
        {"adv/try/list/", "Banner Result Error:" + Url("adv/try/list/?TYPE=myBanner&ID=Tundra512&LANG=EN"), false},
        {"adv/try/no-url/", "Banner Error", false},  // "url" is missing though "google" is used
        {"adv/try/number-link/", "Banner Error", false},
        // Links that are not web addresses are never taken, so never opened.
        {"adv/try/file-link/", "Banner Error: the link is not an http or https address", false},
        {"adv/try/intent-link/", "Banner Error: the link is not an http or https address", false},
        {"adv/try/missing-picture/", "Banner Image Error", true},
        {"adv/try/junk-picture/", "Banner Image Error: not a PNG file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ShowGoodBanner();  // what a failure must take down again
        ClearOpenedUrls();
        // The log is never cleared, so its length is noted here and cut off below to leave only
        // this case's requests.
        size_t before = std::string(RequestLog()).size();

        AdServers::SetBannerServer(Url(c.path));
        // Capturing starts after the good banner is up, so the text holds only what the failing
        // start logs.
        Log::StartCapture();
        m_banner->BannerStart("Tundra512", true, false);
        RunUntilSettled();
        std::string logged = Log::StopCapture();

        EXPECT_TRUE(m_banner->IsStop());
        EXPECT_FALSE(m_banner->IsSuccess());
        EXPECT_FALSE(Shown());
        EXPECT_NE(logged.find(c.logLine + "\n"), std::string::npos) << logged;
        std::string requests = RequestLog().substr(before);
        // The answer is fetched with POST, so a GET under this path can only be the picture. A
        // refused answer must not lead to a download; the two picture cases get as far as one.
        EXPECT_EQ(CountOf(requests, "GET /" + std::string(c.path)), c.fetchesPicture ? 1 : 0) << requests;

        TapBanner();
        EXPECT_TRUE(OpenedUrls().empty());
    }
}

// Files that froze the frame loop (chunks cut short) or took gigabytes (a huge declared
// size), served on the banner's own route: each is refused off the main thread with one
// line saying why, nothing shows, and the banner works again with a good picture.
TEST_F(MyBannerTest, APictureThatCouldFreezeOrSwampTheGameIsRefusedWithOneLine) {
    // Byte 33 is where the first chunk after the header starts: 8 bytes of signature plus 25 for
    // IHDR (4 length, 4 type, 13 data, 4 checksum). The last file declares 268435456 pixels, far
    // over the limit of 2332800.
    struct Case {
        const char* file;
        const char* why;
    } cases[] = {
        {"bkgd-cut.png", "chunk bKGD at byte 33 claims 65542 bytes"},
        {"gama-cut.png", "chunk gAMA at byte 33 claims 4 bytes"},
        {"text-cut.png", "chunk tEXt at byte 33 claims 20 bytes"},
        {"huge-16384.png", "declares 16384x16384 pixels, more than the 2160 per side and 2332800 in all"},
    };
    // Kept to put the good picture back at the end, as each case overwrites the same file.
    const std::string good = ReadFixture(PathOf("pics/banner.png"));
    AdServers::SetBannerServer(Url("adv/quarry/"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bad = ReadFixture(kPngFixtures + c.file);
        // A missing fixture reads as empty and would be refused too, but for the wrong reason.
        ASSERT_FALSE(bad.empty());
        Put("pics/banner.png", bad);  // the server reads its pictures afresh for each request
        size_t before = RequestLog().size();

        Log::StartCapture();
        m_banner->BannerStart("Tundra512", true, false);
        RunUntilSettled();
        std::string logged = Log::StopCapture();

        EXPECT_TRUE(m_banner->IsStop());
        EXPECT_FALSE(m_banner->IsSuccess());
        EXPECT_FALSE(Shown());
        // No good banner is shown before these cases, so a texture here could only come from the
        // refused file.
        EXPECT_EQ(m_image->GetComponent<Image>()->GetTexture(), nullptr);
        // A match at position 0 means the log starts with this text; nothing may be logged ahead
        // of it.
        EXPECT_EQ(logged.rfind("ADS: Banner Image Error: ", 0), 0u) << logged;
        EXPECT_NE(logged.find(c.why), std::string::npos) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_EQ(CountOf(RequestLog(2).substr(before), "GET /adv/quarry/pics/banner.png?t=-"), 1);
    }
    Put("pics/banner.png", good);
    ShowGoodBanner();
    EXPECT_TRUE(Shown());
}

TEST_F(MyBannerTest, StopHidesThePictureAndSuccessLastsUntilTheNextStart) {
    ShowGoodBanner();
    m_banner->BannerStop();
    EXPECT_TRUE(m_banner->IsStop());
    // Stopping does not take back the success: it tells that the last start got as far as showing,
    // not that the banner is visible now.
    EXPECT_TRUE(m_banner->IsSuccess());
    EXPECT_FALSE(Shown());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(Shown());

    m_banner->BannerStart("Tundra512", true, false);
    // Checked before any frame runs, so BannerStart itself must clear the old success.
    EXPECT_FALSE(m_banner->IsSuccess());
    RunUntilSettled();
    EXPECT_TRUE(m_banner->IsSuccess());
    EXPECT_TRUE(Shown());
}

TEST_F(MyBannerTest, APictureStillOnItsWayWhenStoppedIsNeverShown) {
    AdServers::SetBannerServer(Url("adv/quarry/"));
    m_banner->BannerStart("Tundra512", true, false);
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Stops at the exact phase where the answer has been taken and the picture is still awaited;
    // running until settled would go past it.
    while (m_banner->GetPhase() != MyBanner::PHASE_WAIT_IMAGE) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp);
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_banner->BannerStop();
    RequestLog(2);  // the picture has been sent
    // Enough frames for the picture to arrive and be decoded, so a late result would have its
    // chance to show.
    for (int i = 0; i < 20; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(m_banner->IsStop());
    EXPECT_FALSE(m_banner->IsSuccess());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_image->GetComponent<Image>()->GetTexture(), nullptr);
}

TEST_F(MyBannerTest, WithoutAConfiguredServerNothingIsSentAndNothingShown) {
    AdServers::SetBannerServer("");  // what a build without the setting has
    Log::StartCapture();
    m_banner->BannerStart("Tundra512", true, false);
    for (int i = 0; i < 3; ++i) Frame();  // request, failure, answer taken
    std::string logged = Log::StopCapture();
    EXPECT_TRUE(m_banner->IsStop());
    EXPECT_FALSE(m_banner->IsSuccess());
    EXPECT_FALSE(Shown());
    EXPECT_NE(logged.find("Banner Result Error:?TYPE=myBanner&ID=Tundra512&LANG=EN\n"), std::string::npos) << logged;
    // The request fails on this side, so the running server never hears of it.
    EXPECT_EQ(RequestLog(), "");
}

TEST_F(MyBannerTest, SitsAtTheTopOfTheVisibleArea) {
    // Taken from the loaded canvas, so the test follows the scene file if the banner's height
    // changes there.
    const float height = m_canvas->Local().size.y;
    // The visible height is the pixel height times the larger of 540 / width and 960 / height. For
    // 1080x2400 that is 2400 * 0.5 = 1200; for 1200x960 the factor is 1, so it stays 960.
    struct Case {
        int width, height;
        float visibleHeight;
    } cases[] = {
        {540, 960, 960},     // the design shape
        {1080, 1920, 960},
        {1200, 960, 960},    // wider: bands at the sides, the height stays
        {1080, 2400, 1200},  // taller: more height shows
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        // A start position off the expected one: y must be replaced, whatever it was, while x must
        // survive.
        m_canvas->Local().position = {12, -300};
        m_banner->InitPos(540, 960);
        // Positions count from the middle of the screen, so the top edge is at half the visible
        // height and the banner's centre lies half its own height below that.
        EXPECT_FLOAT_EQ(m_canvas->Local().position.y, (c.visibleHeight - height) * 0.5f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(m_canvas->Local().position.x, 12);
    }
}

}  // namespace

// The credits through the real scene file and the game's credits file.
#include <gtest/gtest.h>

#include "FrontendRig.h"
#include "frontend/CreditListTouchEvent.h"
#include "frontend/CreditScene.h"
#include "platform/input/Input.h"
#include "platform/ui/ScrollView.h"
#include "scene/MainSceneClass.h"

using namespace tundra;
using frontend_test::FrontendRig;

namespace {

// Drives the credits screen from a real press of the mouse to the recorded URL. OpenCredits
// returns once the list has touch events and the phase accepts buttons; the tests about the
// fade-in call Open themselves, since they need the scene before that point. Drag converts world
// positions to pixels and feeds them to the input, so a tap and a scroll take the same path and
// differ only in the distance moved. Opened sites are read from platform::OpenedUrls, which the
// rig clears before each test.
class CreditTest : public FrontendRig {
protected:
    void OpenCredits() {
        Open(CREDIT_SCENE_ID, "CreditController");
        credits = Get<CreditScene>("CreditController");
        ASSERT_NE(credits, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return !credits->TouchEvents().empty(); }, 30));
        ASSERT_TRUE(FramesUntil([&] { return credits->Phase() == CreditScene::CREDIT_SCENE_BUTTON_WAIT_PHASE; }, 60));
    }
    platform::Vec2 EntryCentre(int no) const {
        return Find("CreditList/Content/Entry" + std::to_string(no))->WorldPosition();
    }
    // A press, moves by `by` over ten frames, and a release, through the real input.
    void Drag(platform::Vec2 from, platform::Vec2 by) {
        auto& input = platform::Input::Instance();
        // t runs from 0 at the press to 1 at the release. With `by` {0, 160} each of the ten moves
        // adds 16 world units, so the list sees a gradual drag and not one jump.
        auto pixel = [&](float t) { return m_engine->View().WorldToPixel({from.x + by.x * t, from.y + by.y * t}); };
        input.MouseDown(0, pixel(0));
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            input.MouseMove(pixel(i / 10.f));
            Frames(1);
        }
        input.MouseUp(0, pixel(1));
        Frames(1);
    }
    CreditScene* credits = nullptr;
};

TEST_F(CreditTest, ATapOnAnEntryOpensItsSiteAndADragFromItScrollsInstead) {
    OpenCredits();
    auto* scroll = Get<platform::ScrollView>("CreditList");
    const float before = scroll->VerticalNormalizedPosition();
    Drag(EntryCentre(1), {0, 160});
    EXPECT_LT(scroll->VerticalNormalizedPosition(), before) << "the list moves up";
    EXPECT_TRUE(platform::OpenedUrls().empty()) << "a drag is no tap";

    Frames(60);  // let the list come to rest
    // With no offset every move lands on the pixel of the press, so the same helper now produces a
    // tap.
    Drag(EntryCentre(1), {0, 0});
    ASSERT_EQ(platform::OpenedUrls().size(), 1u);
    EXPECT_EQ(platform::OpenedUrls()[0], credits->Entries()[1].url);
}

TEST_F(CreditTest, LinksOpenInAnyPhaseAndANumberWithoutAnEntryOpensNothing) {
    Open(CREDIT_SCENE_ID, "CreditController");
    credits = Get<CreditScene>("CreditController");
    ASSERT_TRUE(FramesUntil([&] { return !credits->Entries().empty(); }, 30));
    ASSERT_EQ(credits->Phase(), CreditScene::CREDIT_SCENE_BI_WAIT_PHASE);  // still fading in
    credits->OnLinkClick(0);
    // The size is one past the last index and -1 is one before the first. Only the call with 0 may
    // open a site, hence exactly one URL below.
    credits->OnLinkClick(int(credits->Entries().size()));
    credits->OnLinkClick(-1);
    ASSERT_EQ(platform::OpenedUrls().size(), 1u);
    EXPECT_EQ(platform::OpenedUrls()[0], credits->Entries()[0].url);
}

TEST_F(CreditTest, BackWaitsForTheFadeInAndASecondPressChangesNothing) {
    Open(CREDIT_SCENE_ID, "CreditController");
    credits = Get<CreditScene>("CreditController");
    credits->OnBackClick();  // fading in: ignored
    ASSERT_TRUE(FramesUntil([&] { return credits->Phase() == CreditScene::CREDIT_SCENE_BUTTON_WAIT_PHASE; }, 60));
    credits->OnBackClick();
    Frames(1);
    EXPECT_EQ(credits->Phase(), CreditScene::CREDIT_SCENE_EXIT_BO_WAIT_PHASE);
    // The scene is already leaving here, so this press must neither restart the exit nor change
    // its phase.
    credits->OnBackClick();
    Frames(1);
    EXPECT_EQ(credits->Phase(), CreditScene::CREDIT_SCENE_EXIT_BO_WAIT_PHASE);
    ASSERT_TRUE(FramesUntil([&] { return Find("TitleController") != nullptr; }, 120));
}

TEST(CreditFile, AMalformedFileGivesAnEmptyListAndNamelessEntriesAreLeftOut) {
    EXPECT_TRUE(CreditScene::ParseCredits("").empty());
    EXPECT_TRUE(CreditScene::ParseCredits(R"({"credits": 3})").empty());
    // The second entry has a url but no name, so only the first survives: two objects in, one
    // entry out.
    const auto entries =
        CreditScene::ParseCredits(R"({"credits": [{"name": "A", "url": "https://a.example/"}, {"url": "x"}]})");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].url, "https://a.example/");
}

}  // namespace

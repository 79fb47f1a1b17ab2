// The screen fade on a small overlay of its own, stepped by the engine's frame stages.
#include <gtest/gtest.h>

#include <functional>

#include "SceneTestSupport.h"
#include "platform/core/FrameUpdater.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Image.h"
#include "scene/BOMatScript.h"

using namespace tundra;

namespace {

// A table of fades drives a black overlay: each row starts one fade, feeds it a list of frame
// times and gives the opacity expected after each frame. The fixture loads a one-object scene from
// inline text and keeps pointers to its script and image, and the test steps its own FrameUpdater
// by hand, so frame lengths are exact. The start call comes after the covered starting state has
// been checked and, where asked for, made transparent. Frames and alphas are paired by index and
// need equal lengths.
struct FadeCase {
    const char* what;
    bool startTransparent;  // a fade-in of 0 s has run first
    std::function<void(BOMatScript&)> start;
    std::vector<float> frames;  // frame times
    std::vector<float> alphas;  // overlay opacity after each frame
    bool ended;
    bool blocking;  // swallows taps at the end
    platform::Color colour;  // overlay colour at the end, opacity left out
};

class Fades : public ::testing::TestWithParam<FadeCase> {
protected:
    void SetUp() override {
        scene_test::RegisterForTests();
        platform::Scene* scene = platform::SceneManager::Instance().CreateScene("Fade");
        auto result = platform::SceneLoader::LoadText(
            R"({"objects": [{"name": "BOMat", "size": [540, 960],
                "components": [{"type": "Image", "m_color": "#000000"}, {"type": "BOMatScript"}]}]})",
            "fade", scene->Root());
        // A fatal failure here makes gtest skip the test body, and it also guards roots[0] below
        // when the text did not load.
        ASSERT_TRUE(result.ok) << result.error;
        m_bo = result.roots[0]->GetComponent<BOMatScript>();
        m_image = result.roots[0]->GetComponent<platform::Image>();
    }
    // The scene manager owns the objects, so m_bo and m_image dangle once this has run.
    void TearDown() override { platform::SceneManager::Instance().UnloadAll(); }

    BOMatScript* m_bo = nullptr;
    platform::Image* m_image = nullptr;
    platform::FrameUpdater m_updater;
};

TEST_P(Fades, RunLinearlyAndBlockTapsWhileCovering) {
    const FadeCase& c = GetParam();
    // At start the screen is covered and the fade counts as ended.
    EXPECT_FLOAT_EQ(m_image->GetColor().a, 1);
    EXPECT_TRUE(m_image->IsRaycastTarget());
    EXPECT_TRUE(m_bo->IsEnd());
    if (c.startTransparent) {
        m_bo->In(0);
        // In(0) changes the opacity on the next frame rather than in the call, so one frame has to
        // pass before the overlay is transparent.
        m_updater.Run(0.1f);
        ASSERT_FLOAT_EQ(m_image->GetColor().a, 0);
    }
    c.start(*m_bo);
    for (size_t i = 0; i < c.frames.size(); ++i) {
        m_updater.Run(c.frames[i]);
        EXPECT_NEAR(m_image->GetColor().a, c.alphas[i], 1e-5) << "after frame " << i;
        EXPECT_NEAR(m_bo->Alpha(), c.alphas[i], 1e-5);
    }
    EXPECT_EQ(m_bo->IsEnd(), c.ended);
    EXPECT_EQ(m_image->IsRaycastTarget(), c.blocking);
    const platform::Color now = m_image->GetColor();
    // The opacity is replaced by 1 because it was checked above and the table colours are opaque.
    EXPECT_EQ((platform::Color{now.r, now.g, now.b, 1}), c.colour);
}

const platform::Color kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Table, Fades,
    ::testing::Values(
        FadeCase{"in_from_covering", false, [](BOMatScript& b) { b.In(0.5f); }, {0.25f, 0.25f}, {0.5f, 0},
                 true, false, kBlack},
        FadeCase{"in_of_zero_ends_next_frame", false, [](BOMatScript& b) { b.In(0); }, {0.01f}, {0}, true, false,
                 kBlack},
        FadeCase{"in_while_transparent_does_nothing", true, [](BOMatScript& b) { b.In(0.5f); }, {0.25f}, {0}, true,
                 false, kBlack},
        FadeCase{"black_out_after_fade_in", true, [](BOMatScript& b) { b.BlackOut(0.5f); }, {0.25f, 0.25f, 0.25f},
                 {0.5f, 1, 1}, true, true, kBlack},
        FadeCase{"white_out_overshooting", true, [](BOMatScript& b) { b.WhiteOut(0.5f); }, {0.4f, 0.4f},
                 {0.8f, 1}, true, true, kWhite},
        FadeCase{"out_restarts_a_running_fade_in_from_transparent", false,
                 [](BOMatScript& b) {
                     b.In(1);
                     // Update is called directly to bring the fade-in to opacity 0.5 without a
                     // frame. BlackOut(1) then begins again from 0, so a frame of 0.25 s gives
                     // 0.25 and not a value carried on from 0.5.
                     b.Update(0.5f);
                     b.BlackOut(1);
                 },
                 {0.25f}, {0.25f}, false, true, kBlack},
        // Already covered: the fade counts as ended at once and the screen stays covered,
        // now in the new colour.
        FadeCase{"white_out_while_covered", false, [](BOMatScript& b) { b.WhiteOut(0.5f); }, {0.1f}, {1}, true,
                 true, kWhite}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Fades, BlackOutStartsFromTransparentBlack) {
    m_bo->In(0);
    m_updater.Run(0.1f);
    // Transparent white is put in behind the script's back, so the check below shows that BlackOut
    // itself sets the colour to black.
    m_image->SetColor({1, 1, 1, 0});
    m_bo->BlackOut(0.5f);
    EXPECT_EQ(m_image->GetColor(), (platform::Color{0, 0, 0, 0}));
    // Taps are blocked from the call on, before any frame has raised the opacity.
    EXPECT_TRUE(m_image->IsRaycastTarget());
    EXPECT_FALSE(m_bo->IsEnd());
}

}  // namespace

// The script functions the game scene adds and its skip button: index bounds of
// the scene animations, the one-frame wait of the first animation check,
// functions reached from a real story, and the skip button's pressed colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameMainSceneRig.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/ui/Image.h"
#include "script/CeapChara.h"
#include "script/KovScriptRecords.h"

using namespace tundra;
using gamescene_test::GameSceneRig;
using F = GlobalData;

namespace {

// The two results the handlers are checked for: kStop while there is something to wait for, kGoOn
// otherwise, also for arguments that lead nowhere.
constexpr int32_t kStop = ADV_FUNCTION_RETURN_STOP;
constexpr int32_t kGoOn = ADV_FUNCTION_RETURN_CONTINUE;

// One layer: idle (no clip: always at its end) until "Start" or "Start2" plays half a second.
constexpr const char* kSceneAnim = R"({
  "parameters": [{"name": "Start", "type": "trigger"}, {"name": "Start2", "type": "trigger"}],
  "clips": {"Play": {"length": 0.5, "tracks": []}},
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle"}, {"name": "Play", "clip": "Play"}, {"name": "Play2", "clip": "Play"}],
    "transitions": [{"from": "*", "to": "Play", "conditions": [{"param": "Start"}]},
                    {"from": "*", "to": "Play2", "conditions": [{"param": "Start2"}]}]}]})";

// With the script flag set, the game resumes instead of opening with story 1, so the tests can
// call the handlers themselves. A test that needs the opening story must reset the save data
// before starting.
class GameScriptFunctions : public GameSceneRig {
protected:
    void SetUp() override {
        GameSceneRig::SetUp();
        F::SetFlag(F::FLAG_ID_SCRIPT_001);
    }
    // The component exists only once the scene has loaded, so the state machine is put in after
    // StartGame.
    void StartWithAnim() {
        StartGame();
        anim = Find("SceneAnim")->GetComponent<platform::AnimationStateMachine>();
        anim->LoadFromText(kSceneAnim, "scene-anim");
    }
    // Calls a handler directly with only its integer arguments filled in, bypassing the script's
    // command loop. The game must have been started, since both the scene and its script are used.
    int32_t Call(int32_t (GameMainScene::*fn)(const KovScriptSetData&, void*), std::vector<int32_t> args) {
        KovScriptSetData d;
        d.ints = args;
        return (game->*fn)(d, game->Script());
    }
    platform::AnimationStateMachine* anim = nullptr;
};

struct AnimCase {
    const char* name;
    std::vector<int32_t> args;
    const char* state;  // of the scene animation a frame later
};

class ScriptAnimBounds : public GameScriptFunctions, public ::testing::WithParamInterface<AnimCase> {};

}  // namespace

// The result is kGoOn even for a bad index, so only the state tells whether a trigger was fired.
// The machine takes the transition on its next update, hence the frame in between.
TEST_P(ScriptAnimBounds, FiresOnlyOnAnAnimationThatExists) {
    StartWithAnim();
    EXPECT_EQ(Call(&GameMainScene::ScriptAnim, GetParam().args), kGoOn);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(0), GetParam().state);
}

// The first argument picks the animation and the optional second the numbered trigger: {0} fires
// "Start" and reaches Play, {0, 2} fires "Start2" and reaches Play2.
INSTANTIATE_TEST_SUITE_P(Args, ScriptAnimBounds,
                         ::testing::Values(AnimCase{"none", {}, "Idle"}, AnimCase{"negative", {-1}, "Idle"},
                                           AnimCase{"pastTheEnd", {1}, "Idle"}, AnimCase{"start", {0}, "Play"},
                                           AnimCase{"numbered", {0, 2}, "Play2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScriptFunctions, CheckAnimWaitsAFrameFirstThenForThePlayingAnimation) {
    StartWithAnim();
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, {1}), kStop);  // the first check always waits
    // No frame passes between these calls: the wait is used up by the first check, not by time.
    for (std::vector<int32_t> args : {std::vector<int32_t>{1}, {-1}, {}, {0}})
        EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, args), kGoOn);  // no such animation, or at its end
    Call(&GameMainScene::ScriptAnim, {0});
    Frames(1);
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, {0}), kStop);
    // Long enough for the half-second clip to finish. No transition leads back to Idle, so the
    // machine stays in Play and the check has to go by the clip's end, not by the state.
    Frames(40);
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, {0}), kGoOn);
    // An opening animation starts the one-frame wait again.
    EXPECT_EQ(Call(&GameMainScene::ScriptOpeningAnim, {3}), kGoOn);
    // Animation 5 does not exist, so this stop can only come from the renewed wait.
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, {5}), kStop);
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckAnim, {5}), kGoOn);
}

// A handler that returned kStop here would hold its story on something that never comes.
TEST_F(GameScriptFunctions, FunctionsWithoutTheirObjectsOrArgumentsGoOn) {
    StartGame();
    for (std::vector<int32_t> args : {std::vector<int32_t>{}, {0, 0, 0}, {3, 0, 0}, {1, 0}})
        EXPECT_EQ(Call(&GameMainScene::ScriptSetCharaAlpha, args), kGoOn);
    EXPECT_EQ(Call(&GameMainScene::ScriptOpeningAnim, {}), kGoOn);
    EXPECT_EQ(Call(&GameMainScene::ScriptChangeBG, {}), kGoOn);
    EXPECT_EQ(Call(&GameMainScene::ScriptBGChange, {}), kGoOn);
    // The fixture's story layer has no mask layer to wait for.
    EXPECT_EQ(Call(&GameMainScene::ScriptCheckMask, {}), kGoOn);
}

TEST_F(GameScriptFunctions, AStoryChangesTheViewAndFadesACharacter) {
    // Undoes the flag from SetUp, and has to come before the scene starts.
    F::ResetSaveData();  // a new game: story 1 plays first
    // The message comes last and holds the script, so once it waits the three functions before it
    // have run.
    PutStory(1, {KovScriptFunction{GameMainScene::SCRIPT_FUNC_CHANGE_BG, {3}},
                 KovScriptFunction{GameMainScene::SCRIPT_FUNC_SET_CHARA_ALPHA, {2, 0, 0}},
                 KovScriptFunction{GameMainScene::SCRIPT_FUNC_ANIM, {0}}, KovScriptText{0, 1, 0, {}}});
    // The state machine must be loaded before the story reaches its animation command, or the
    // trigger would be lost.
    StartWithAnim();
    ASSERT_TRUE(FramesUntil([&] { return game->Script()->IsWait(); }, 300));
    EXPECT_EQ(game->Quiz()->GetBgNo(), 3);
    EXPECT_EQ(anim->CurrentStateName(0), "Play");
    auto* chara = Find("StoryLayer/CharaLayer/Chara2")->GetComponent<CeapChara>();
    ASSERT_NE(chara, nullptr);
    EXPECT_FLOAT_EQ(chara->CurrentAlpha(), 0.f);
}

namespace {

struct SkipColourCase {
    const char* name;
    float captionAlpha;
    bool down;
    platform::Color expected;
};

class SkipColours : public GameSceneRig, public ::testing::WithParamInterface<SkipColourCase> {};

}  // namespace

// Both parts must end in the same colour, with the alpha the caption had before the press or
// release.
TEST_P(SkipColours, ButtonTakesItsColourWithTheCaptionsAlpha) {
    const SkipColourCase& c = GetParam();
    StartGame();
    auto* caption = Find("SkipButton/Caption")->GetComponent<platform::TextLabel>();
    auto* plate = Find("SkipButton/Plate")->GetComponent<platform::Image>();
    caption->SetColor({0.2f, 0.3f, 0.4f, c.captionAlpha});
    // An alpha of 0.9 matches no case, so the plate passes only if it takes the caption's: in
    // downHalfSeen it goes from 0.9 to 0.5.
    plate->SetColor({0.2f, 0.3f, 0.4f, 0.9f});
    if (c.down)
        game->OnScriptSkipDown();
    else
        game->OnScriptSkipUp();
    for (platform::Color got : {caption->GetColor(), plate->GetColor()}) {
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f);
    }
}

// Pressing tints the button and releasing turns it white; the half-seen cases show that neither
// resets the alpha to 1.
INSTANTIATE_TEST_SUITE_P(Presses, SkipColours,
                         ::testing::Values(SkipColourCase{"down", 1.f, true, {0.8117647f, 1.f, 0.96862745f, 1.f}},
                                           SkipColourCase{
                                               "downHalfSeen", 0.5f, true, {0.8117647f, 1.f, 0.96862745f, 0.5f}},
                                           SkipColourCase{"upHalfSeen", 0.5f, false, {1.f, 1.f, 1.f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Decorative loops hold still while the player is away from a window and carry on from
// where they stopped at the next input; the rest of an animation is never held.
#include <gtest/gtest.h>

#include "platform/anim/AnimationStateMachine.h"
#include "platform/anim/IdleClock.h"
#include "platform/core/SceneObject.h"
#include "platform/system/Headless.h"

using namespace platform;

namespace {

// Snow falls on a decorative layer while a sign swings on an ordinary one.
constexpr const char* kScene = R"({
  "parameters": [{"name": "Drop", "type": "trigger"}],
  "clips": {
    "Fall": {"length": 2,
             "tracks": [{"path": "Flake", "property": "position", "keys": [[0, [0, 100]], [2, [0, -100]]]}]},
    "Gone": {"length": 0, "tracks": [{"path": "Flake", "property": "active", "keys": [[0, false]]}]},
    "Swing": {"length": 2, "tracks": [{"path": "Sign", "property": "rotation", "keys": [[0, 0], [2, 20]]}]}},
  "layers": [
    {"name": "Snow", "default": "Fall", "decorative": true,
     "states": [{"name": "Fall", "clip": "Fall", "loop": true}, {"name": "Gone", "clip": "Gone"}],
     "transitions": [{"from": "Fall", "to": "Gone", "conditions": [{"param": "Drop"}]}]},
    {"name": "Sign", "default": "Swing", "states": [{"name": "Swing", "clip": "Swing", "loop": true}]}]})";

// Holds a machine with the decorative Snow layer at index 0 and the ordinary Sign layer at index
// 1, each moving its own child, so the two can be compared frame by frame.
class DecorationRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Headless runs never rest, and both this switch and the idle clock are shared by the
        // whole process. They are put back here and again in TearDown, so neither leaks between
        // tests.
        SetHeadless(false);
        IdleClock::Reset();
        flake = root.CreateChild("Flake");
        sign = root.CreateChild("Sign");
        anim = root.AddComponent<AnimationStateMachine>();
        anim->LoadFromText(kScene, "rest.json");
        ASSERT_TRUE(anim->Controller()->Problems().empty()) << anim->Controller()->Problems()[0];
    }
    void TearDown() override {
        IdleClock::Reset();
        SetHeadless(false);
    }
    // Frames of 0.1 s, the player doing something in each when `active`.
    void Frames(int n, bool active = false) {
        for (int i = 0; i < n; ++i) {
            // The clock ticks before the machine updates, so the frame that reaches the limit is
            // already held.
            IdleClock::Tick(0.1f, active);
            anim->LateUpdate(0.1f);
        }
    }
    float FlakeY() const { return flake->Position().y; }

    SceneObject root{"Title"};
    SceneObject* flake = nullptr;
    SceneObject* sign = nullptr;
    AnimationStateMachine* anim = nullptr;
};

TEST_F(DecorationRestTest, SnowRestsWhileThePlayerIsAwayAndFallsOnFromThereAtTheNextInput) {
    // The limit is in seconds, and ten frames of 0.1 s make one second.
    const int toRest = int(IdleClock::kDecorationsRestAfter * 10);
    Frames(5, true);
    Frames(toRest - 1);
    ASSERT_FALSE(IdleClock::DecorationsResting());
    const float held = FlakeY();
    Frames(1);
    ASSERT_TRUE(IdleClock::DecorationsResting()) << "the frame that reaches the limit rests";
    const float swing = sign->Local().rotation;
    // Three seconds are one and a half passes of the 2 s swing, so the sign cannot be back at the
    // same angle by chance.
    Frames(30);
    // The flake falls 10 units a frame and loops every 20 frames. With a limit of whole 2 s loops,
    // 5 + toRest - 1 frames end 4 frames into a pass: 100 - 40 = 60.
    EXPECT_NEAR(held, 60, 1e-3) << "the flake fell until the rest began";
    EXPECT_EQ(FlakeY(), held) << "a resting decoration holds still";
    EXPECT_NE(sign->Local().rotation, swing) << "an ordinary layer keeps playing";

    Frames(1, true);
    EXPECT_FALSE(IdleClock::DecorationsResting());
    EXPECT_NEAR(FlakeY(), held - 10, 1e-3) << "one frame on from where it stopped, not a jump";
}

TEST_F(DecorationRestTest, ARestingDecorationTakesNoTransitionUntilItWakes) {
    Frames(int(IdleClock::kDecorationsRestAfter * 10));
    // The trigger is set while the layer rests. It has to stay pending, because a resting layer
    // does not test its transitions.
    anim->SetTrigger("Drop");
    Frames(5);
    EXPECT_TRUE(anim->IsInState(0, "Fall"));
    EXPECT_TRUE(flake->IsActiveSelf());
    Frames(1, true);
    EXPECT_TRUE(anim->IsInState(0, "Gone")) << "the trigger waited for the wake";
}

TEST_F(DecorationRestTest, HeadlessRunsNeverRest) {
    // Switched on after SetUp, which turned it off. The run then goes 20 frames past the limit
    // with no input at all.
    SetHeadless(true);
    Frames(int(IdleClock::kDecorationsRestAfter * 10) + 20);
    EXPECT_FALSE(IdleClock::DecorationsResting());
    const float before = FlakeY();
    Frames(1);
    EXPECT_NE(FlakeY(), before);
}

}  // namespace

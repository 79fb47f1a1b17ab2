/*
 * Drives an animation state machine by hand on small object trees and checks what it writes to the
 * objects, which event handlers it calls and what it reports. Most tests load controller JSON
 * through the fixture, set parameters, then step LateUpdate with a fixed frame time, so expected
 * values can be worked out from key times and clip lengths. A Recorder on the same object turns
 * each handled event into a string, which makes event order checkable. Parameters have to be set
 * after a load and before the step that should see them. The last test goes through the scene
 * loader and a controller file instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Schema.h"
#include "platform/ui/Image.h"
#include "support/TestComponents.h"

using namespace platform;
using testing_support::Recorder;

namespace {

// A window that fades in while its panel slides up and its close button appears.
constexpr const char* kWindow = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Visible", "type": "bool"},
                 {"name": "Face", "type": "int", "default": -1}],
  "clips": {
    "Idle": {"length": 0.4, "events": [{"time": 0, "handler": "OnString", "arg": "idle"},
                                       {"time": 0.4, "handler": "OnNone"}]},
    "Open": {"length": 0.3,
             "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.3, 1]]},
                        {"path": "Panel", "property": "position", "keys": [[0, [0, -100]], [0.2, [0, 0]]]},
                        {"path": "Panel/Close", "property": "active", "keys": [[0, false], [0.2, true]]}],
             "events": [{"time": 0.3, "handler": "OnInt", "arg": 1}]}},
  "layers": [{"name": "Base", "default": "Idle",
    "states": [{"name": "Idle", "clip": "Idle", "loop": true}, {"name": "Open", "clip": "Open"},
               {"name": "Shown"}],
    "transitions": [{"from": "Idle", "to": "Open", "conditions": [{"param": "Open"}]},
                    {"from": "Open", "to": "Shown", "exitTime": 1.0}]}]})";

// The tree mirrors the track paths in the JSON: the root is the path "", with "Panel" and
// "Panel/Close" below it. The raw pointers refer to objects and components that hang on root, so
// they hold only as long as root does.
class AnimationStateMachineTest : public ::testing::Test {
protected:
    AnimationStateMachineTest() {
        close = root.CreateChild("Panel")->CreateChild("Close");
        // The machine looks for event handlers on its own object, so the recorder has to sit on
        // root next to it and not on a child.
        recorder = root.AddComponent<Recorder>();
        anim = root.AddComponent<AnimationStateMachine>();
    }
    void Load(const std::string& text) { anim->LoadFromText(text, "test.json"); }
    // Calls LateUpdate directly, with no scene or real clock involved. Four default frames make
    // one 0.4 s pass of the Idle clip.
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) anim->LateUpdate(dt);
    }
    SceneObject* Panel() { return root.FindChild("Panel"); }

    SceneObject root{"Window"};
    SceneObject* close = nullptr;
    Recorder* recorder = nullptr;
    AnimationStateMachine* anim = nullptr;
};

TEST_F(AnimationStateMachineTest, ATriggerOpensTheWindowWhoseTimeEventAndExitFollowTheClip) {
    Load(kWindow);
    // The streamed message is evaluated only when the assertion fails, so Problems()[0] is never
    // read from an empty list.
    ASSERT_TRUE(anim->Controller()->Problems().empty()) << anim->Controller()->Problems()[0];
    EXPECT_EQ(anim->CurrentStateName(0), "Idle");
    // The first frame covers 0 to 0.1 s of Idle, which includes the event at time 0 but not the
    // one at 0.4.
    Step(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"string idle"}));

    anim->SetTrigger("Open");
    // The same step takes the transition and advances the new state, so Open already stands at 0.1
    // s of 0.3. The panel is halfway between its keys at 0 and 0.2, giving y = -50. The active
    // track does not blend: it keeps the value of the key at 0 until 0.2 is reached.
    Step(1);
    EXPECT_TRUE(anim->IsInState(0, "Open"));
    EXPECT_FALSE(anim->IsLooping(0));
    EXPECT_NEAR(anim->NormalizedTime(0), 1.f / 3, 1e-5);
    EXPECT_NEAR(root.Alpha(), 1.f / 3, 1e-5);
    EXPECT_NEAR(Panel()->Position().y, -50, 1e-3);
    EXPECT_FALSE(close->IsActiveSelf());

    Step(1);
    EXPECT_NEAR(anim->NormalizedTime(0), 2.f / 3, 1e-5);
    EXPECT_TRUE(close->IsActiveSelf());
    // At 0.2 s the position track is on its last key although the clip runs on to 0.3. The event
    // at 0.3 is still ahead, so the recorder holds just the idle call.
    EXPECT_EQ(Panel()->Position(), (Vec2{0, 0}));
    EXPECT_EQ(recorder->calls.size(), 1u);

    // Three frames of 0.1 reach the end of a 0.3 clip: the event fires and "played
    // through" is visible to game code before the exit-time transition leaves the state.
    Step(1);
    EXPECT_TRUE(anim->IsInState(0, "Open"));
    // Compared exactly, unlike the fractions above: a sum of frame times that ended a hair short
    // of the clip length would fail here.
    EXPECT_EQ(anim->NormalizedTime(0), 1.f);
    EXPECT_FLOAT_EQ(root.Alpha(), 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"string idle", "int 1"}));

    // The exit time of 1.0 was reached in the previous step, and the transition is taken at the
    // start of this one.
    Step(1);
    EXPECT_EQ(anim->CurrentStateName(0), "Shown");
    EXPECT_EQ(anim->NormalizedTime(0), 1.f);  // no clip: played through at once
    // Shown has no clip and no way out, so further steps add no calls to the two already recorded.
    Step(5);
    EXPECT_EQ(recorder->calls.size(), 2u);

    // The trigger was used up by the transition, so back in Idle it does not reopen.
    ASSERT_TRUE(anim->Play("Idle"));
    // Three frames reach 0.3 s of the 0.4 s clip, so the start event is the latest call. A trigger
    // still pending would have moved the machine to Open on the first of them.
    Step(3);
    EXPECT_EQ(anim->CurrentStateName(0), "Idle");
    EXPECT_EQ(recorder->calls.back(), "string idle");
}

TEST_F(AnimationStateMachineTest, ALoopKeepsCountingAndFiresItsEventsOnEveryPass) {
    Load(kWindow);
    Step(9);  // 0.9 s of a 0.4 s loop
    EXPECT_TRUE(anim->IsLooping(0));
    // Normalized time is not wrapped for a loop: 0.9 / 0.4 = 2.25 means two full passes and a
    // quarter of the third. That is why the start event shows up three times and the end event
    // twice.
    EXPECT_NEAR(anim->NormalizedTime(0), 2.25f, 1e-5);
    // At each wrap the end-of-pass event comes before the next pass's start event.
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"string idle", "none", "string idle", "none", "string idle"}));

    // A long frame crosses several passes at once and still fires them in order.
    recorder->calls.clear();
    // Play restarts the state even though it is already the current one. Without the restart, time
    // would run from 0.9 to 1.75 s and cross the ends at 1.2 and 1.6, giving four calls that begin
    // with "none". From zero, 0.85 s crosses 0.4 and 0.8 and gives five.
    anim->Play("Idle");
    Step(1, 0.85f);
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"string idle", "none", "string idle", "none", "string idle"}));
}

TEST_F(AnimationStateMachineTest, ConditionsDecideWhetherATransitionFires) {
    // One row is a condition list, the parameter values set before a single step, and whether that
    // step has to reach state Z.
    struct Row {
        const char* conditions;
        bool trigger;
        bool b;
        int n;
        bool fires;
    };
    // A condition with no op tests for equality, and a bool with no value tests for true. The
    // greater and less rows use the bound itself to show that both comparisons are strict: 0 is
    // neither greater nor less than 0. The last two rows show that a list needs all of its
    // conditions to hold, so a set trigger alone does not fire.
    const Row rows[] = {
        {R"([{"param": "B"}])", false, true, 0, true},
        {R"([{"param": "B"}])", false, false, 0, false},
        {R"([{"param": "B", "value": false}])", false, false, 0, true},
        {R"([{"param": "B", "op": "notEqual", "value": true}])", false, true, 0, false},
        {R"([{"param": "N", "value": 2}])", false, false, 2, true},
        {R"([{"param": "N", "value": 2}])", false, false, 3, false},
        {R"([{"param": "N", "op": "greater", "value": 0}])", false, false, 1, true},
        {R"([{"param": "N", "op": "greater", "value": 0}])", false, false, 0, false},
        {R"([{"param": "N", "op": "less", "value": 0}])", false, false, -1, true},
        {R"([{"param": "N", "op": "less", "value": 0}])", false, false, 0, false},
        {R"([{"param": "N", "op": "notEqual", "value": 5}])", false, false, 5, false},
        {R"([{"param": "T"}, {"param": "B"}])", true, false, 0, false},
        {R"([{"param": "T"}, {"param": "B"}])", true, true, 0, true},
    };
    for (const Row& row : rows) {
        // Each row loads a fresh controller, so a trigger left pending by the row before cannot
        // leak into this one. The layer names no default, which makes its first state, A, the
        // starting point.
        Load(std::string(R"({"parameters": [{"name": "T", "type": "trigger"}, {"name": "B", "type": "bool"},
                                            {"name": "N", "type": "int"}],
                            "layers": [{"states": [{"name": "A"}, {"name": "Z"}],
                                        "transitions": [{"from": "A", "to": "Z", "conditions": )") +
             row.conditions + "}]}]}");
        // Without this check, a row that expects no transition could pass merely because its
        // condition was rejected while parsing.
        ASSERT_TRUE(anim->Controller()->Problems().empty()) << row.conditions;
        if (row.trigger) anim->SetTrigger("T");
        // Both values are written for each row, including those whose conditions do not mention
        // them, so the outcome depends on the row alone.
        anim->SetBool("B", row.b);
        anim->SetInteger("N", row.n);
        Step(1);
        // The loop carries on after a failed row, so the message has to name the conditions and
        // values to tell the rows apart.
        EXPECT_EQ(anim->IsInState(0, "Z"), row.fires) << row.conditions << " b=" << row.b << " n=" << row.n;
    }
}

TEST_F(AnimationStateMachineTest, ParametersStartAtTheirDefaultsAndReadBack) {
    Load(kWindow);
    // Face declares a default of -1, while Visible declares none and so starts as false.
    EXPECT_EQ(anim->GetInteger("Face"), -1);
    EXPECT_FALSE(anim->GetBool("Visible"));
    anim->SetBool("Visible", true);
    anim->SetInteger("Face", 3);
    EXPECT_TRUE(anim->GetBool("Visible"));
    EXPECT_EQ(anim->GetInteger("Face"), 3);

    // A reset trigger no longer fires.
    anim->SetTrigger("Open");
    anim->ResetTrigger("Open");
    // Either step would leave Idle if the trigger were still set, since Open is the sole condition
    // of that transition.
    Step(2);
    EXPECT_TRUE(anim->IsInState(0, "Idle"));
}

TEST_F(AnimationStateMachineTest, UnknownParametersAreReportedOnceAndChangeNothing) {
    Load(kWindow);
    // Capture starts after the load, so the line count below covers just the three setter calls.
    Log::StartCapture();
    anim->SetTrigger("Start5");
    anim->SetTrigger("Start5");
    anim->SetBool("Open", true);  // a trigger, not a bool
    const std::string log = Log::StopCapture();
    // Reading an unknown name gives false or 0. These reads come after the capture has stopped, so
    // the test says nothing about whether they log.
    EXPECT_FALSE(anim->GetBool("Nothing"));
    EXPECT_EQ(anim->GetInteger("Nothing"), 0);
    // SetBool on the trigger must not set it by the back door: if it did, the first of these steps
    // would go to Open.
    Step(2);
    EXPECT_TRUE(anim->IsInState(0, "Idle"));
    // Three bad calls leave two lines, because the second "Start5" is not reported again. The
    // wrong type is reported under its own name and counts as a separate problem.
    size_t lines = std::count(log.begin(), log.end(), '\n');
    EXPECT_EQ(lines, 2u) << log;
    EXPECT_NE(log.find("no trigger parameter \"Start5\""), std::string::npos) << log;
    EXPECT_NE(log.find("no bool parameter \"Open\""), std::string::npos) << log;
}

TEST_F(AnimationStateMachineTest, ScaleAndRotationInterpolateAndAFinishedClipLetsGo) {
    // The clip gives no length, so it lasts until its latest key, at 1 s. A single number for
    // scale stands for both axes, so the first key means (0.5, 0.5).
    Load(R"({"clips": {"Spin": {"tracks": [
                {"path": "Panel", "property": "scale", "keys": [[0, 0.5], [1, [1, 2]]]},
                {"path": "Panel", "property": "rotation", "keys": [[0, 0], [1, 90]]}]}},
             "layers": [{"states": [{"name": "Spin", "clip": "Spin", "speed": 2}]}]})");
    ASSERT_TRUE(anim->Controller()->Problems().empty()) << anim->Controller()->Problems()[0];
    Step(1, 0.25f);  // speed 2: halfway through the one-second clip
    // 0.25 s at speed 2 is 0.5 s of clip time. Halfway from (0.5, 0.5) to (1, 2) is (0.75, 1.25),
    // and halfway to 90 degrees is 45.
    EXPECT_NEAR(anim->NormalizedTime(0), 0.5f, 1e-6);
    EXPECT_NEAR(Panel()->Local().scale.x, 0.75f, 1e-6);
    EXPECT_NEAR(Panel()->Local().scale.y, 1.25f, 1e-6);
    EXPECT_NEAR(Panel()->Local().rotation, 45, 1e-4);
    // This frame runs past the end, from 0.5 to 1.1 s, and still has to write the last keys once;
    // otherwise the object would stay short of its final pose.
    Step(1, 0.3f);
    EXPECT_EQ(Panel()->Local().scale, (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(anim->NormalizedTime(0), 1.1f);  // held at the end, time still counts

    Panel()->Local().rotation = 10;  // game code takes over once the clip is done
    Step(3);
    EXPECT_EQ(Panel()->Local().rotation, 10);
    // Playing the state again makes the clip write to the object once more, so the rotation of 10
    // set by hand is overwritten.
    anim->Play("Spin");
    Step(1, 0.25f);
    EXPECT_NEAR(Panel()->Local().rotation, 45, 1e-4);
}

TEST_F(AnimationStateMachineTest, LayersRunSideBySideAndTheLaterOneWins) {
    // Both clips write the alpha of the root itself, each from a single key and therefore as a
    // constant. The two values differ, so the result shows which layer wrote last.
    Load(R"({"parameters": [{"name": "Go", "type": "trigger"}],
             "clips": {"Dim": {"length": 1, "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0.2]]}]},
                       "Half": {"length": 1, "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0.5]]}]}},
             "layers": [{"name": "Body", "default": "Rest",
                         "states": [{"name": "Rest"}, {"name": "Dim", "clip": "Dim", "loop": true}],
                         "transitions": [{"from": "Rest", "to": "Dim", "conditions": [{"param": "Go"}]}]},
                        {"name": "Face", "default": "Still",
                         "states": [{"name": "Still"}, {"name": "Half", "clip": "Half", "speed": 2}],
                         "transitions": [{"from": "Still", "to": "Half", "conditions": [{"param": "Go"}]}]}]})");
    ASSERT_TRUE(anim->Controller()->Problems().empty()) << anim->Controller()->Problems()[0];
    EXPECT_EQ(anim->LayerCount(), 2);
    // The trigger may be used up only after both layers have tested it. If the first transition
    // cleared it at once, the second layer would stay in Still.
    anim->SetTrigger("Go");
    Step(1, 0.25f);
    // One trigger moved both layers in the same step.
    EXPECT_EQ(anim->CurrentStateName(0), "Dim");
    EXPECT_EQ(anim->CurrentStateName(1), "Half");
    EXPECT_TRUE(anim->IsLooping(0));
    EXPECT_FALSE(anim->IsLooping(1));
    // Each layer keeps its own time: the same 0.25 s frame is a quarter of the clip at normal
    // speed and half of it at speed 2.
    EXPECT_NEAR(anim->NormalizedTime(0), 0.25f, 1e-6);
    EXPECT_NEAR(anim->NormalizedTime(1), 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(root.Alpha(), 0.5f);

    // A layer index out of range, negative or too large, gives an empty name, false or 0. Play
    // returns false for an unknown layer or state and leaves the current state as it was.
    EXPECT_EQ(anim->CurrentStateName(2), "");
    EXPECT_FALSE(anim->IsInState(-1, "Dim"));
    EXPECT_EQ(anim->NormalizedTime(5), 0.f);
    EXPECT_FALSE(anim->IsLooping(2));
    EXPECT_FALSE(anim->Play("Dim", 3));
    EXPECT_FALSE(anim->Play("Nowhere", 0));
    EXPECT_EQ(anim->CurrentStateName(0), "Dim");
}

TEST_F(AnimationStateMachineTest, AnyStateTransitionsReenterOnlyWhenAskedTo) {
    for (bool restart : {false, true}) {
        // The Hit clip has a length but no tracks or events; it is there to give the state a time
        // that can be measured.
        Load(std::string(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
                 "clips": {"Hit": {"length": 1}},
                 "layers": [{"states": [{"name": "Idle"}, {"name": "Hit", "clip": "Hit"}],
                             "transitions": [{"from": "*", "to": "Hit", "conditions": [{"param": "Hit"}],
                                              "restart": )") +
             (restart ? "true" : "false") + "}]}]}");
        anim->SetTrigger("Hit");
        // The first step enters Hit and already counts towards it, so five steps reach 0.5 s of
        // the 1 s clip.
        Step(5);
        EXPECT_NEAR(anim->NormalizedTime(0), 0.5f, 1e-5);
        anim->SetTrigger("Hit");
        Step(1);
        EXPECT_TRUE(anim->IsInState(0, "Hit"));
        // The state name is the same in both cases, so only the time shows what happened. With
        // restart the clip begins again and stands at 0.1 after the step; without it, time goes on
        // from 0.5 to 0.6.
        EXPECT_NEAR(anim->NormalizedTime(0), restart ? 0.1f : 0.6f, 1e-5) << "restart " << restart;
    }
}

// An event handler that jumps the machine away in the middle of its clip.
class Jumper : public Component {
public:
    // Publishes the method under the name that the clip's event uses to find it.
    void Describe(Schema& s) override { s.Handler("OnJump", &Jumper::OnJump); }
    // Called from inside LateUpdate while the machine is working through the events of a pass, so
    // the state changes under that loop.
    void OnJump() { Object()->GetComponent<AnimationStateMachine>()->Play("Rest"); }
};

TEST_F(AnimationStateMachineTest, AHandlerThatJumpsElsewhereStopsTheRestOfThePass) {
    // Handlers are found across the components of the object, so OnJump lands here while OnInt and
    // OnString go to the recorder.
    root.AddComponent<Jumper>();
    Load(R"({"clips": {"Go": {"length": 1, "events": [{"time": 0.1, "handler": "OnJump"},
                                                      {"time": 0.2, "handler": "OnInt", "arg": 2}]},
                       "Rest": {"events": [{"time": 0, "handler": "OnString", "arg": "rest"}]}},
             "layers": [{"states": [{"name": "Go", "clip": "Go"}, {"name": "Rest", "clip": "Rest"}]}]})");
    // One frame of 0.5 s covers both events, at 0.1 and 0.2, so the jump made by the first happens
    // while the second is still due.
    Step(1, 0.5f);
    EXPECT_EQ(anim->CurrentStateName(0), "Rest");
    EXPECT_TRUE(recorder->calls.empty());  // the event after the jump belonged to the old pass
    // The start event of Rest was not fired in the frame of the jump either. It comes with the
    // first step that the new state itself takes.
    Step(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"string rest"}));
}

TEST_F(AnimationStateMachineTest, BadDataIsReportedAndTheRestStillRuns) {
    // The second field is a piece of the expected message rather than the whole text, which leaves
    // the rest of the wording free to change.
    struct Row {
        const char* json;
        const char* problem;
    };
    const Row rows[] = {
        {R"({"layers": [{"states": [{"name": "A", "clip": "Nope"}]}]})", R"(clip "Nope" does not exist)"},
        {R"({"layers": [{"default": "B", "states": [{"name": "A"}]}]})", R"(default state "B" is not a state)"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Gone", "exitTime": 1}]}]})",
         R"(unknown state "Gone")"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         "needs conditions or an exit time"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}],
                         "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "Opn"}]}]}]})",
         "unknown parameter"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "layers": [{"states": [{"name": "A"}, {"name": "B"}],
                         "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "N", "op": "above", "value": 1}]}]}]})",
         R"(op "above")"},
        {R"({"layers": [{"states": []}]})", "has no states"},
        {R"({"layers": [{"states": [{"name": "A", "speed": -1}]}]})", "\"speed\" is negative"},
        {R"({"clips": {"C": {"length": 1, "events": [{"time": 2, "handler": "OnNone"}]}}})", "never fires"},
        {R"({"clips": {"C": {"tracks": [{"path": "P", "property": "colour", "keys": [[0, 1]]}]}}})",
         R"(property "colour")"},
        {R"({"clips": {"C": {"tracks": [{"path": "P", "property": "position", "keys": [[0, 1]]}]}}})",
         "does not suit position"},
        {R"({"clips": {"C": {"tracks": [{"path": "P", "property": "alpha", "keys": [[0.5, 1], [0.1, 0]]}]}}})",
         "not in rising time"},
        {R"({"parameters": [{"name": "P", "type": "float"}]})", R"(type "float")"},
        {R"({"layer": []})", R"(unknown key "layer")"},
        {R"({"layers": [)", "not valid JSON"},
        {R"([1, 2])", "is a JSON object"},
    };
    for (const Row& row : rows) {
        // Parse returns a controller even for text that is not JSON, with the trouble kept in
        // Problems().
        auto c = AnimationController::Parse(row.json, "bad.json");
        ASSERT_FALSE(c->Problems().empty()) << row.json;
        EXPECT_NE(c->Problems()[0].find(row.problem), std::string::npos) << c->Problems()[0];
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // has to open with the file name given to Parse.
        EXPECT_EQ(c->Problems()[0].rfind("bad.json: ", 0), 0u) << c->Problems()[0];
        // The broken controller is then put to use. No outcome is checked here; setting an
        // undeclared trigger, stepping and reading the layers just have to come through.
        anim->UseController(c);
        anim->SetTrigger("T");
        Step(3);
        for (int layer = 0; layer < anim->LayerCount(); ++layer) (void)anim->NormalizedTime(layer);
    }
    // What is left of a layer after a bad entry still runs.
    anim->UseController(AnimationController::Parse(
        R"({"layers": [{"default": "B", "states": [{"name": "A"}, {"name": "A"}]}]})", "bad.json"));
    // The two problems are the repeated state name and the default that names no state. The layer
    // falls back to its first state.
    EXPECT_EQ(anim->Controller()->Problems().size(), 2u);
    EXPECT_EQ(anim->CurrentStateName(0), "A");
}

TEST_F(AnimationStateMachineTest, MissingObjectsAndHandlersAreReportedOnceAndSkipped) {
    // Capture has to begin before the load, so that a problem reported while loading is counted
    // too.
    Log::StartCapture();
    Load(R"({"clips": {"C": {"length": 1,
                              "tracks": [{"path": "Panel/Gone", "property": "alpha", "keys": [[0, 0.5]]},
                                         {"path": "Panel", "property": "alpha", "keys": [[0, 0.5]]}],
                              "events": [{"time": 0.1, "handler": "OnMissing"},
                                         {"time": 0.1, "handler": "OnInt", "arg": "text"},
                                         {"time": 0.1, "handler": "OnNone", "component": "Image"},
                                         {"time": 0.2, "handler": "OnNone"}]}},
             "layers": [{"states": [{"name": "C", "clip": "C", "loop": true}]}]})");
    // 25 frames are 2.5 s of a 1 s loop, so the events at 0.1 come due three times, at 0.1, 1.1
    // and 2.1 s. Each bad entry is still logged once: one track and three events make four lines.
    Step(25);
    const std::string log = Log::StopCapture();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_NE(log.find(R"(test.json: clip "C": no object at "Panel/Gone" below /Window)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(no handler "OnMissing" on /Window)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(handler "OnInt" on /Window takes another kind of argument)"), std::string::npos) << log;
    EXPECT_NE(log.find(R"(in a component "Image")"), std::string::npos) << log;
    // The good track and event still work.
    EXPECT_FLOAT_EQ(Panel()->Alpha(), 0.5f);
    // The good event fires at 0.2, 1.2 and 2.2 s. The entry that asks for an Image must not fall
    // back to the recorder's OnNone, or there would be six calls.
    EXPECT_EQ(recorder->calls, std::vector<std::string>(3, "none"));

    const auto problems = anim->Validate();
    EXPECT_EQ(problems.size(), 4u);
}

// A sign whose game code hides its picture by the image's own opacity is faded back in by
// the clip, with its tint left alone and the object's group alpha untouched.
TEST_F(AnimationStateMachineTest, ImageAlphaFadesThePicturesOwnOpacity) {
    auto* image = Panel()->AddComponent<Image>();
    // Opacity starts at 0 with a distinct value in each colour channel, so a write that touched
    // more than the opacity would show.
    image->SetColor({0.2f, 0.4f, 0.6f, 0});
    Log::StartCapture();
    Load(R"({"clips": {"In": {"tracks": [{"path": "Panel", "property": "imageAlpha", "keys": [[0, 0], [1, 1]]},
                                          {"path": "Panel/Close", "property": "imageAlpha", "keys": [[0, 1]]}]}},
             "layers": [{"states": [{"name": "In", "clip": "In"}]}]})");
    ASSERT_TRUE(anim->Controller()->Problems().empty()) << anim->Controller()->Problems()[0];
    // Two frames instead of one, so that a report repeated on the second frame would be caught by
    // the line count below.
    Step(1, 0.25f);
    Step(1, 0.25f);
    const std::string log = Log::StopCapture();
    EXPECT_NEAR(image->GetColor().a, 0.5f, 1e-6);
    // Compared exactly because the track must pass the tint through unchanged, not recompute it.
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f);
    EXPECT_EQ(Panel()->Alpha(), 1.f);
    // The close button has no picture: reported once, and the rest of the clip still runs.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(R"(imageAlpha of "Panel/Close" below /Window, which has no Image)"), std::string::npos) << log;
    EXPECT_EQ(anim->Validate().size(), 1u);
}

TEST_F(AnimationStateMachineTest, TracksFindObjectsAddedOrRemovedAfterLoading) {
    Load(R"({"clips": {"C": {"length": 1, "tracks": [{"path": "Late", "property": "alpha", "keys": [[0, 0.25]]}]}},
             "layers": [{"states": [{"name": "C", "clip": "C", "loop": true}]}]})");
    // The path had no object when the clip was loaded, so the machine has to look it up again in a
    // later step.
    SceneObject* late = root.CreateChild("Late");
    Step(1);
    EXPECT_FLOAT_EQ(late->Alpha(), 0.25f);
    late->Destroy();
    // Destroy only queues the object and the flush deletes it. From here on the pointer late must
    // not be used.
    SceneObject::FlushDestroyed();
    Step(2);  // nothing dangling to write to
    EXPECT_TRUE(anim->IsInState(0, "C"));
}

TEST(AnimationStateMachineScene, SceneFilesNameAControllerThatIsParsedOnce) {
    // The loader creates components from their type names, so both types have to be registered
    // before the scene text is read.
    testing_support::RegisterTestComponents();
    RegisterAnimComponents(ComponentRegistry::Instance());
    AssetRoot::Set(TUNDRA_TEST_FIXTURES);
    // The cache outlives a single test, so it is emptied to make sure Door is read from this
    // fixture folder.
    AnimationController::ClearCache();
    Scene scene("Fixture");
    auto r = SceneLoader::LoadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}, {"type": "AnimationStateMachine", "m_controller": "Door"}],
         "children": [{"name": "Leaf"}]},
        {"name": "B", "components": [{"type": "Recorder"}, {"type": "AnimationStateMachine", "m_controller": "Door"}],
         "children": [{"name": "Leaf"}]},
        {"name": "C", "components": [{"type": "AnimationStateMachine", "m_controller": "NoSuchDoor"}]}]})",
                                   "fixture", scene.Root());
    ASSERT_TRUE(r.ok) << r.error;
    auto* a = scene.Root()->FindChild("A")->GetComponent<AnimationStateMachine>();
    auto* b = scene.Root()->FindChild("B")->GetComponent<AnimationStateMachine>();
    ASSERT_NE(a->Controller(), nullptr);
    // The same pointer shows that both components share one parsed controller, so anything that
    // changes during play has to live in the component instead.
    EXPECT_EQ(a->Controller(), b->Controller());
    EXPECT_TRUE(a->Validate().empty()) << a->Validate()[0];

    // The trigger and the step go to A alone. B still reports Closed, which shows that the current
    // state is not kept in the shared controller.
    a->SetTrigger("Open");
    a->LateUpdate(0.5f);
    EXPECT_EQ(a->CurrentStateName(0), "Open");
    EXPECT_EQ(b->CurrentStateName(0), "Closed");
    EXPECT_FLOAT_EQ(scene.Root()->FindChild("A/Leaf")->Local().rotation, 45);
    EXPECT_EQ(scene.Root()->FindChild("A")->GetComponent<Recorder>()->calls, (std::vector<std::string>{"int 7"}));

    auto* c = scene.Root()->FindChild("C")->GetComponent<AnimationStateMachine>();
    // A controller file that is not there leaves a machine with no layers and a single problem to
    // report. The update at the end has nothing to check beyond returning normally.
    EXPECT_EQ(c->LayerCount(), 0);
    ASSERT_EQ(c->Validate().size(), 1u);
    EXPECT_EQ(c->Validate()[0], "anim/NoSuchDoor.json: file not found");
    c->LateUpdate(0.1f);
}

}  // namespace

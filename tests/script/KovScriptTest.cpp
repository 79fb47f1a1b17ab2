// The story script engine on the real story layer: the command loop, host functions,
// running changes of characters, taps, choices, fades and loads, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StoryRig.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "script/KovScriptFade.h"
#include "script/KovScriptSelectButton.h"
#include "text/KovText.h"

namespace tundra {
namespace {

using story_rig::Label;
using story_rig::Mark;
using Commands = std::vector<KovScriptFileCommand>;

// Adds to the story rig a host function with prepared answers and two helpers that look at the
// scene. gtest builds a new fixture for each test, but a test that loops over a table must clear
// marks and calls itself between cases.
class KovScriptTest : public story_rig::StoryRig {
protected:
    // Host function `id` answers from the list, one answer per call, then -2.
    void Answers(int32_t id, std::vector<int32_t> answers) {
        // Replaces whatever an earlier case left unanswered for this id.
        m_answers[id] = std::move(answers);
        script->SetFunction(
            [this, id](const KovScriptSetData&, void*) {
                // Recorded before the answer is chosen, so calls that return -1 are counted as
                // well.
                calls.push_back({frame, id});
                auto& a = m_answers[id];
                // Going on once the answers run out keeps a script from waiting forever on this
                // function.
                if (a.empty()) return int32_t(ADV_FUNCTION_RETURN_CONTINUE);
                const int32_t r = a.front();
                a.erase(a.begin());
                return r;
            },
            id, script);
    }
    // Returns what the label shows now, which differs from the full message while it is still
    // being typed.
    std::string Row(int i) const {
        return layer->FindChild("MessageWindow/Rows/Main" + std::to_string(i))->GetComponent<platform::TextLabel>()->GetText();
    }
    // Looks at the whole chain of parents, so an active object under a hidden one counts as
    // hidden.
    bool Shown(const char* path) const { return layer->FindChild(path)->IsActiveInHierarchy(); }

    std::vector<std::pair<int, int32_t>> calls;  // {frame, function id}

private:
    std::map<int32_t, std::vector<int32_t>> m_answers;
};

// Command loop

TEST_F(KovScriptTest, LabelJumpsTable) {
    struct Case {
        const char* what;
        Commands commands;
        std::vector<int32_t> marks;
    };
    // The backward case runs like this: move to label 2, mark 1, back to label 1, mark 9, then on
    // to label 3 at the end. Mark 9 stands before mark 1 in the list yet comes second.
    const std::vector<Case> cases = {
        {"a move skips to the command after its label",
         {Mark(1), KovScriptMove{10}, Mark(2), Label(10), Mark(3)}, {1, 3}},
        {"a move to a missing label goes on after the move",
         {Mark(1), KovScriptMove{77}, Mark(2)}, {1, 2}},
        {"a jump lands on the first of two equal labels",
         {KovScriptMove{5}, Mark(1), Label(5), Mark(2), Label(5), Mark(3)}, {2, 3}},
        {"a label backwards runs the commands again",
         {KovScriptMove{2}, Label(1), Mark(9), KovScriptMove{3}, Label(2), Mark(1), KovScriptMove{1}, Label(3)},
         {1, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks pile up in the fixture, so without this a case would also be compared with the
        // marks of earlier ones.
        marks.clear();
        Play(c.commands);
        // A single frame step must be enough for the whole list, jumps included.
        Frame();
        EXPECT_EQ(MarkValues(), c.marks);
        for (auto& m : marks) EXPECT_EQ(m.first, frame) << "commands that do not wait all run in one frame";
        EXPECT_FALSE(script->IsStop());
        // The frame that ran the last command does not stop the script; it takes one more to find
        // nothing left.
        Frame();
        EXPECT_TRUE(script->IsStop()) << "the end is seen in the frame after the last command";
    }
}

TEST_F(KovScriptTest, HostFunctionResults) {
    struct Case {
        const char* what;
        std::vector<int32_t> answers;
        std::vector<int32_t> marks;
        int callFrames;  // consecutive frames in which the function is called
    };
    // A return value of 0 or more names a label, -1 asks to be called again next frame, and other
    // negative values go on. Three times -1 followed by -2 makes four calls, so callFrames is 4.
    // Marks 1 and 2 stand between the call and label 7, which tells a jump from going on.
    const std::vector<Case> cases = {
        {"7 jumps to label 7 and goes on in the same frame", {7}, {3}, 1},
        {"-2 goes on with the next command", {-2}, {1, 2, 3}, 1},
        {"another negative value goes on as -2", {-9}, {1, 2, 3}, 1},
        {"a label that does not exist goes on after the call", {42}, {1, 2, 3}, 1},
        {"-1 three times calls it again in three more frames", {-1, -1, -1, -2}, {1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marks.clear();
        calls.clear();
        Answers(60, c.answers);
        Play({KovScriptFunction{60, {}}, Mark(1), Mark(2), Label(7), Mark(3)});
        // Taken after Play, since the script runs for the first time in the next frame step.
        const int first = frame + 1;
        // Six frames are more than the longest case needs, so a function called once too often
        // would show in the count.
        for (int i = 0; i < 6; ++i) Frame();
        ASSERT_EQ(int(calls.size()), c.callFrames);
        for (int i = 0; i < c.callFrames; ++i) EXPECT_EQ(calls[size_t(i)].first, first + i);
        EXPECT_EQ(MarkValues(), c.marks);
        ASSERT_FALSE(marks.empty());
        // With four calls in frames first to first + 3, the first mark must carry first + 3, not
        // the frame after.
        EXPECT_EQ(marks.front().first, first + c.callFrames - 1) << "the script goes on in the frame of the last call";
    }
}

TEST_F(KovScriptTest, AnUnregisteredFunctionDoesNothing) {
    // No host function has id 3, so the engine has nothing to call and must pass over the command
    // within the same frame.
    Play({KovScriptFunction{3, {1, 2}}, Mark(1)});
    Frame();
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
}

TEST_F(KovScriptTest, AFunctionGetsItsArgumentsAndTheRegistrationData) {
    std::vector<int32_t> args;
    void* data = nullptr;
    int marker = 0;
    script->SetFunction(
        [&](const KovScriptSetData& d, void* s) {
            // Negative values and the order of the arguments must arrive as they stand in the
            // command.
            args.assign(d.ints.begin(), d.ints.end());
            data = s;
            return int32_t(ADV_FUNCTION_RETURN_CONTINUE);
        },
        61, &marker);
    Play({KovScriptFunction{61, {3, -1500, 8}}});
    Frame();
    EXPECT_EQ(args, (std::vector<int32_t>{3, -1500, 8}));
    EXPECT_EQ(data, &marker);
}

TEST_F(KovScriptTest, WaitingOnAFunctionStillPlaysMovesAndTakesTaps) {
    HostCharacters();
    // Three waits, then -2, so the function lets the script go on in its fourth call.
    Answers(60, {-1, -1, -1});
    Play({KovScriptAdvChara{1, 1, 0, 0}, KovScriptCharaMove{1, 1000, 100, 0}, KovScriptFunction{60, {}}, Mark(1)});
    // An eighth of a second is an eighth of the 1000 ms move, so x goes from 0 to 12.5 and then to
    // 25. A waiting function must not hold up moves that have already started.
    Frame(0.125f);
    EXPECT_FLOAT_EQ(Chara(1)->GetX(), 12.5f);
    Frame(0.125f);
    EXPECT_FLOAT_EQ(Chara(1)->GetX(), 25.f);
    EXPECT_TRUE(marks.empty());
    Frame(0.125f);
    Frame(0.125f);
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
}

TEST_F(KovScriptTest, AnEmptyScriptEndsAtOnceAndForgetsItsCharacters) {
    HostCharacters();
    // Even without commands the script counts as running until the first frame step looks for one.
    Play({});
    EXPECT_FALSE(script->IsStop());
    Frame();
    EXPECT_TRUE(script->IsStop());
    // Only the list entries go; the objects belong to the host.
    EXPECT_TRUE(script->CharaList().empty());
    EXPECT_TRUE(script->BgList().empty());
    // The host's characters stay in the scene.
    EXPECT_EQ(Chara(1)->Object()->Parent(), layer->FindChild("CharaLayer"));
}

TEST_F(KovScriptTest, ScriptFlags) {
    int32_t words[2] = {0, 0};
    // Flag 33 is set, so the check jumps over mark 1 to label 4. Flag 2 is then cleared, so its
    // check does not jump and mark 2 is reached.
    Play({KovScriptSetFlag{33, 1}, KovScriptCheckFlag{33, 4}, Mark(1), Label(4), KovScriptSetFlag{2, 0},
          KovScriptCheckFlag{2, 5}, Mark(2), Label(5)},
         {{1, "x"}}, {}, KovScriptFlags(words));
    // Set after the script has started: the engine works on the host's own words, so the script
    // still has a set flag 2 to clear. A copy taken at the start would leave this bit standing.
    words[0] = 1 << 2;
    Frame();
    EXPECT_EQ(words[1], 1 << 1) << "flag 33 is bit 1 of word 1";
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{2});

    platform::Log::StartCapture();
    // Started without flags, so setting flag 1 has no effect. The marks were not cleared, which is
    // why the 2 from the first script comes before the 1 below.
    Play({KovScriptSetFlag{1, 1}, KovScriptCheckFlag{1, 3}, Mark(1), Label(3)});
    Frame();
    const std::string log = platform::Log::StopCapture();
    EXPECT_NE(log.find(KovScript::kFlagUsedLog), std::string::npos) << log;
    EXPECT_EQ(MarkValues(), (std::vector<int32_t>{2, 1})) << "without flags the check never jumps";
}

// Running changes

TEST_F(KovScriptTest, MoveDurations) {
    struct Case {
        int32_t time;
        int frames;  // of 1/8 s until the character is at the end point
    };
    // A time of 0 or less is played as one second, which is 8 frames of 1/8 s; 1500 ms takes 12.
    for (Case c : {Case{0, 8}, Case{-300, 8}, Case{500, 4}, Case{1000, 8}, Case{1500, 12}}) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        marks.clear();
        HostCharacters();
        // From -40 to 60 is a distance of 100. With 500 ms the steps are 25 each: -15, 10, 35, 60.
        Play({KovScriptAdvChara{1, 1, -40, 0}, KovScriptCharaMove{1, c.time, 60, 0}, KovScriptCharaMoveWait{},
              Mark(1)});
        std::vector<float> xs;
        // One frame more than the move takes, because the wait command sees the finished move only
        // in the next frame.
        for (int i = 0; i < c.frames + 1; ++i) {
            // An eighth of a second is exact in binary, so the steps add up to the full duration
            // without rounding.
            Frame(0.125f);
            xs.push_back(Chara(1)->GetX());
        }
        // Applied first in the frame the command ran, already one frame on.
        EXPECT_FLOAT_EQ(xs[0], -40 + 100.f / float(c.frames));
        // Half of the frames give the middle between -40 and 60, so the move runs at an even
        // speed.
        EXPECT_FLOAT_EQ(xs[size_t(c.frames / 2 - 1)], 10);
        EXPECT_FLOAT_EQ(xs[size_t(c.frames - 1)], 60);
        EXPECT_EQ(script->RunningChanges(), 0u);
        ASSERT_EQ(marks.size(), 1u) << "the wait ends in the frame after the move";
        EXPECT_EQ(marks[0].first, frame);
        // Lets the script come to its end before the next case starts.
        Frame();
    }
}

TEST_F(KovScriptTest, TurnsAndScaleChangesStartFromWholeNumbers) {
    HostCharacters();
    // Fractions are cut off when a change starts, so the values set here are chosen to end
    // differently if they were kept.
    Chara(1)->SetRot(10.7f);
    Chara(1)->SetScale(1.9f, 1.2f);
    Play({KovScriptCharaRot{1, 1000, 90}, KovScriptCharaScale{1, 1000, 3, 2}});
    // Halfway: the turn goes from 10 to 90 and stands at 50, the scale goes from 1 to 3 and from 1
    // to 2. Starting at 1.9 and 1.2 would give 2.45 and 1.6.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(Chara(1)->GetRot(), 50.f);  // from 10, not 10.7
    EXPECT_FLOAT_EQ(Chara(1)->GetScaleX(), 2.f);
    EXPECT_FLOAT_EQ(Chara(1)->GetScaleY(), 1.5f);
    // The values must also have reached the transform of the object, not just the character
    // component.
    EXPECT_FLOAT_EQ(Chara(1)->Object()->Local().scale.x, 2.f);
    EXPECT_FLOAT_EQ(Chara(1)->Object()->Local().rotation, 50.f);
}

TEST_F(KovScriptTest, ATapCompletesEveryRunningChange) {
    HostCharacters();
    // Three changes of 4 s on two characters, followed by a message that makes the script wait.
    // One frame is far too short to finish any of them.
    Play({KovScriptAdvChara{1, 1, 0, 100}, KovScriptCharaMove{1, 4000, 120, -60}, KovScriptCharaRot{1, 4000, -30},
          KovScriptCharaScale{2, 4000, 2, 2}, KovScriptText{0, 1, 0, {}}, Mark(1)});
    Frame();
    EXPECT_EQ(script->RunningChanges(), 3u);
    EXPECT_TRUE(script->IsWait());
    // The tap is taken up by the next frame step, which moves each change straight to its end
    // value.
    script->TouchFunc();
    Frame();
    EXPECT_EQ(script->RunningChanges(), 0u);
    EXPECT_FLOAT_EQ(Chara(1)->GetX(), 120);
    EXPECT_FLOAT_EQ(Chara(1)->GetY(), -60);
    EXPECT_FLOAT_EQ(Chara(1)->GetRot(), -30);
    EXPECT_FLOAT_EQ(Chara(2)->GetScaleX(), 2);
    EXPECT_TRUE(script->IsWait()) << "the same tap completed the typing; the message still waits";
    EXPECT_TRUE(marks.empty());
}

TEST_F(KovScriptTest, AScriptThatEndsDropsItsRunningMoves) {
    HostCharacters();
    Play({KovScriptAdvChara{1, 1, 0, 0}, KovScriptCharaMove{1, 4000, 100, 0}});
    // An eighth of the 4 s move has been played when x is read.
    Frame(0.5f);
    const float x = Chara(1)->GetX();
    // This frame finds the end of the script and drops the move where it is. It is neither played
    // one step further nor completed, so x stays the same afterwards.
    Frame(0.5f);
    EXPECT_TRUE(script->IsStop());
    EXPECT_EQ(script->RunningChanges(), 0u);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(Chara(1)->GetX(), x);
}

TEST_F(KovScriptTest, CharacterCommands) {
    HostCharacters();
    // Character 2 is shown with face 6, changed to face 3 and hidden again, all in one frame. The
    // host has no character 9, so that command must be passed over and mark 3 still reached.
    Play({KovScriptAdvChara{2, 6, 30, -120}, Mark(1), KovScriptCharaSetFace{2, 3}, Mark(2), KovScriptCharaOff{2},
          KovScriptAdvChara{9, 1, 0, 0}, Mark(3)});
    auto* body = Chara(2)->Object()->Child(0);
    EXPECT_FALSE(body->IsActiveSelf()) << "registered characters start hidden";
    Frame();
    EXPECT_EQ(MarkValues(), (std::vector<int32_t>{1, 2, 3})) << "a command for character 9 does nothing";
    EXPECT_FLOAT_EQ(Chara(2)->Object()->Local().position.x, 30);
    EXPECT_FLOAT_EQ(Chara(2)->Object()->Local().position.y, -120);
    // Showing the character switched the body on; the off command hid it again but left position
    // and face alone.
    EXPECT_FALSE(body->IsActiveSelf());
    const auto& faces = Chara(2)->FaceSlots();
    // Faces are numbered from 1 and slots from 0, so face 3 is slot 2, and choosing it must have
    // switched off face 6 in slot 5.
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(faces[i]->IsActiveSelf(), i == 2) << "face " << i + 1;
}

// Messages and taps

TEST_F(KovScriptTest, AMessageTakesTwoTapsWhileTypingAndOneAfter) {
    // The first number of a text command is the speaker and the second the message; speaker 0
    // means no name.
    Play({KovScriptText{1, 1, 0, {}}, Mark(1), KovScriptText{0, 2, 0, {}}, Mark(2)},
         {{1, "The snow keeps falling."}, {2, "Hi."}}, {{1, "Mio"}});
    Frame();
    EXPECT_EQ(layer->FindChild("MessageWindow/NamePlate/NameText")->GetComponent<platform::TextLabel>()->GetText(), "Mio");
    EXPECT_TRUE(Shown("MessageWindow/NamePlate"));
    Frame();
    EXPECT_NE(Row(0), "The snow keeps falling.") << "still typing";
    // The first tap only completes the typing, so no mark may follow from it.
    script->TouchFunc();
    Frame();
    Frame();
    EXPECT_EQ(Row(0), "The snow keeps falling.");
    EXPECT_TRUE(marks.empty());
    // The second tap turns the page; the next frame takes the tap and the one after runs mark 1
    // and shows the second message.
    script->TouchFunc();
    Frame();
    EXPECT_TRUE(marks.empty()) << "the script goes on in the frame after the tap";
    Frame();
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
    EXPECT_FALSE(Shown("MessageWindow/NamePlate")) << "a message without a speaker hides the name plate";

    Frames(30);  // typed out
    EXPECT_EQ(Row(0), "Hi.");
    EXPECT_TRUE(Shown("MessageWindow/NextMark"));
    // The text is already complete, so here a single tap is enough to go on.
    script->TouchFunc();
    Frame();
    Frame();
    EXPECT_EQ(MarkValues(), (std::vector<int32_t>{1, 2}));
    // The second number tells what the tap did: 1 when it completed the typing, 0 when it turned
    // the page. One pair came from each of the three taps.
    EXPECT_EQ(sounds, (std::vector<std::pair<int32_t, int32_t>>{{TEXT_SKIP_SE, 1}, {TEXT_SKIP_SE, 0}, {TEXT_SKIP_SE, 0}}));
}

TEST_F(KovScriptTest, ATapOnTheStoryLayerReachesTheEngine) {
    Play({KovScriptText{0, 1, 0, {}}, Mark(1)}, {{1, "Tap."}});
    // Time for the short text to be typed out, so that one tap turns the page.
    Frames(30);
    // Goes through a tap at a world position instead of calling TouchFunc, which also checks that
    // the layer passes the tap on.
    TapWorld({0, 200});  // over the characters, far from the window
    Frame();
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
}

// Stories clear the window with an empty message before they fade back to the rooms.
TEST_F(KovScriptTest, TheMessageWindowShowsOnlyWhileThereIsAMessage) {
    std::vector<bool> shownAtCall;
    // Asked from inside the script, so visibility is taken at that exact point in the command list
    // and not at the end of a frame.
    script->SetFunction(
        [&](const KovScriptSetData&, void*) {
            shownAtCall.push_back(Shown("MessageWindow"));
            return int32_t(ADV_FUNCTION_RETURN_CONTINUE);
        },
        60, script);
    const KovScriptFunction look{60, {}};
    // Three looks: before the first message, after it has been tapped away, and after the empty
    // one. The last message is there so that the script ends with a window open.
    Ask({look, KovScriptText{0, 1, 0, {}}, look, KovScriptText{0, 0, 0, {}}, look, KovScriptText{0, 1, 0, {}}});
    EXPECT_FALSE(Shown("MessageWindow")) << "no window while a script loads";
    // Limited to 30 frames, so a script that does not load fails the checks below instead of
    // hanging the test.
    for (int i = 0; i < 30 && !script->IsScriptLoad(); ++i) Frame();
    script->StartScript();
    // Two messages wait for a tap; the third round is to spare.
    for (int i = 0; i < 3; ++i) {
        Frames(30);
        script->TouchFunc();
    }
    Frames(3);
    ASSERT_TRUE(script->IsStop());
    EXPECT_EQ(shownAtCall, (std::vector<bool>{false, true, false}))
        << "up with a message, down again when a story clears it with an empty one";
    EXPECT_FALSE(Shown("MessageWindow")) << "a script that ends on a message closes the window";
}

TEST_F(KovScriptTest, AnEmptyMessageDoesNotWait) {
    // Text 0 is no message, so even with a speaker given the script runs on to the mark in the
    // same frame.
    Play({KovScriptText{1, 0, 0, {}}, Mark(1)});
    Frame();
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
    EXPECT_FALSE(script->IsWait());
}

// Choices

TEST_F(KovScriptTest, AChoiceIsReportedAfterTheButtonsHaveClosed) {
    // Each choice is a pair of text number and label: Left goes to 100 and Right to 200. The move
    // to 300 keeps the first branch from running into the second, so exactly one mark tells which
    // label was reached.
    Play({KovScriptText{0, 1, 0, {{2, 100}, {3, 200}}}, Label(100), Mark(1), KovScriptMove{300}, Label(200), Mark(2),
          Label(300)},
         {{1, "Which way?"}, {2, "Left"}, {3, "Right"}});
    Frame();
    Frame();
    EXPECT_EQ(Row(0), "Which way?") << "a message with choices is shown whole at once";
    auto caption = [&](int k) {
        return layer->FindChild("SelectButton/Buttons/Button" + std::to_string(k) + "/Caption")
            ->GetComponent<platform::TextLabel>();
    };
    EXPECT_EQ(caption(0)->GetText(), "Left");
    EXPECT_EQ(caption(1)->GetText(), "Right");
    // Gives the buttons time to finish appearing, since they take no tap before that.
    Frames(30);
    EXPECT_TRUE(Shown("SelectButton/Buttons/Button1"));
    // Two choices use buttons 0 and 1; the third must stay hidden.
    EXPECT_FALSE(Shown("SelectButton/Buttons/Button2"));
    // With a plain message this tap would turn the page, with a sound.
    script->TouchFunc();
    Frames(3);
    EXPECT_TRUE(sounds.empty()) << "taps do nothing while choices are offered";
    EXPECT_FALSE(Shown("MessageWindow/NextMark"));

    // The second button, tapped as a player would.
    TapWorld(layer->FindChild("SelectButton/Buttons/Button1")->WorldPosition());
    const int clicked = frame;
    auto* anim = layer->FindChild("SelectButton")->GetComponent<platform::AnimationStateMachine>();
    // Frame of the first sound, which stands for the moment the choice is reported; 0 until then.
    int reported = 0;
    // Ends with the first mark, or after 60 frames if the choice never arrives.
    for (int i = 0; i < 60 && marks.empty(); ++i) {
        Frame();
        if (!reported && !sounds.empty()) reported = frame;
        if (!reported) {
            // The first frame is let off, as the state machine may not have entered the closing
            // state yet.
            EXPECT_TRUE(anim->CurrentStateName(0) == "SelectClose" || i == 0);
        }
    }
    // The tap the choice leaves pending finds the old message shown: the page sound.
    ASSERT_EQ(sounds, (std::vector<std::pair<int32_t, int32_t>>{{BUTTON_SELECT_SE, 1}, {TEXT_SKIP_SE, 0}}));
    // At 1/60 s a frame, 0.22 s is 13.2 frames, so a report before the thirteenth would have cut
    // the animation short.
    EXPECT_GE(reported - clicked, 13) << "the closing animation (0.22 s) plays out first";
    ASSERT_EQ(MarkValues(), std::vector<int32_t>{2});
    EXPECT_EQ(marks[0].first, reported + 2) << "jump in the next frame step, the label's commands in the one after";
    // The container is hidden as a whole, so none of its buttons can be seen after the choice.
    EXPECT_FALSE(Shown("SelectButton/Buttons"));
}

TEST_F(KovScriptTest, ASecondPressWhileClosingReplacesTheChoice) {
    Play({KovScriptText{0, 1, 0, {{2, 100}, {3, 200}}}, Label(100), Mark(1), KovScriptMove{300}, Label(200), Mark(2),
          Label(300)},
         {{1, "Which way?"}, {2, "Left"}, {3, "Right"}});
    // Wait until the buttons are open, or the click below would be ignored.
    Frames(30);
    auto* buttons = layer->FindChild("SelectButton")->GetComponent<KovScriptSelectButton>();
    layer->FindChild("SelectButton/Buttons/Button0")->GetComponent<platform::Button>()->Click();
    // Five frames are fewer than the closing animation takes, so the first choice has been made
    // but not reported yet.
    Frames(5);
    // Picks the other button. The report is still to come and carries the later number, so label
    // 200 is reached.
    buttons->OnClick(1);
    Frames(40);
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{2});
    // Two presses give one report and therefore one button sound.
    EXPECT_EQ(sounds, (std::vector<std::pair<int32_t, int32_t>>{{BUTTON_SELECT_SE, 1}, {TEXT_SKIP_SE, 0}}));
}

// A quick second tap after the message before the choices must not take a choice the
// player has not seen yet.
TEST_F(KovScriptTest, ChoiceButtonsTakeNoTapUntilTheyHaveAppeared) {
    Play({KovScriptText{0, 1, 0, {{2, 100}, {3, 200}}}, Label(100), Mark(1), KovScriptMove{300}, Label(200), Mark(2),
          Label(300)},
         {{1, "Which way?"}, {2, "Left"}, {3, "Right"}});
    auto* buttons = layer->FindChild("SelectButton")->GetComponent<KovScriptSelectButton>();
    auto* anim = layer->FindChild("SelectButton")->GetComponent<platform::AnimationStateMachine>();
    // Only one frame, unlike the other tests, so the taps below begin while the opening animation
    // plays.
    Frame();  // the choices start to appear
    int opened = 0;
    for (int i = 0; i < 60 && !opened; ++i) {
        // Taps the spot where the first button is; the tap steps the frames itself, so this loop
        // needs no Frame call to move the animation on.
        TapWorld(layer->FindChild("SelectButton/Buttons/Button0")->WorldPosition());
        // -1 means that no button has been chosen.
        EXPECT_EQ(buttons->SelectNo(), -1) << "tap " << i << " came while the buttons were appearing";
        if (!buttons->IsOpening()) opened = frame;
    }
    // The opening must have ended within 60 taps, or the checks below would say nothing.
    ASSERT_GT(opened, 0);
    EXPECT_GE(anim->NormalizedTime(0), 1.f) << "the opening animation has played through";
    // Two choices play the opening state for two buttons.
    EXPECT_EQ(anim->CurrentStateName(0), "SelectOpen2");
    // Long enough for a choice taken by mistake to close the buttons and be reported, which would
    // show up as a sound or a mark.
    Frames(40);
    EXPECT_TRUE(sounds.empty()) << "no choice was taken while they appeared";
    EXPECT_TRUE(marks.empty());

    // The same component that refused the taps before takes a choice now that the opening is over.
    buttons->OnClick(1);
    Frames(40);
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{2}) << "once shown, a button is taken at once";
}

TEST_F(KovScriptTest, StartButtonLabelsAsManyButtonsAsItHasTexts) {
    auto* buttons = layer->FindChild("SelectButton")->GetComponent<KovScriptSelectButton>();
    auto* anim = layer->FindChild("SelectButton")->GetComponent<platform::AnimationStateMachine>();
    auto caption = [&](int k) {
        return layer->FindChild("SelectButton/Buttons/Button" + std::to_string(k) + "/Caption")
            ->GetComponent<platform::TextLabel>();
    };
    // A text that StartButton would have to overwrite if it touched more buttons than it was given
    // texts for.
    caption(2)->SetText("kept");
    buttons->StartButton({"Yes", "No"});
    EXPECT_EQ(caption(0)->GetText(), "Yes");
    EXPECT_EQ(caption(1)->GetText(), "No");
    EXPECT_EQ(caption(2)->GetText(), "kept");
    // The number of buttons goes to the state machine, where it can select the matching animation.
    EXPECT_EQ(anim->GetInteger("Button"), 2);
    // A new set of buttons starts without a choice, so the caller cannot mistake an older one for
    // its answer.
    EXPECT_EQ(buttons->SelectNo(), -1);
}

// Fades

TEST_F(KovScriptTest, AFadeIsWaitedFor) {
    // The marks stand behind the fades, so they show when the script has gone on.
    Play({KovScriptBwoi{ADV_BLACK_OUT, 1000}, Mark(1), KovScriptBwoi{ADV_BLACK_IN, 500}, Mark(2)});
    auto* fade = layer->FindChild("Fade")->GetComponent<KovScriptFade>();
    const int start = frame;
    // Frame in which the fade first reports its end; 0 until then.
    int covered = 0;
    // Twenty frames are 2.5 s, well over the one-second fade, and a fade that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 20 && marks.empty(); ++i) {
        Frame(0.125f);
        if (!covered && fade->IsEnd()) {
            covered = frame;
            EXPECT_FLOAT_EQ(fade->Alpha(), 1);
        }
    }
    ASSERT_EQ(MarkValues(), std::vector<int32_t>{1});
    // 1000 ms in steps of 1/8 s are 8 frames, so the first step already counts in the frame that
    // runs the command.
    EXPECT_EQ(covered - start, 8) << "a one-second black-out";
    // The script must not go on in the same frame in which the screen is covered, but may take one
    // or two more.
    EXPECT_GT(marks[0].first, covered);
    EXPECT_LE(marks[0].first, covered + 2);
    // The second fade needs 4 frames for its 500 ms, and the rest leaves room for the wait around
    // it.
    for (int i = 0; i < 10 && marks.size() < 2; ++i) Frame(0.125f);
    EXPECT_EQ(MarkValues(), (std::vector<int32_t>{1, 2}));
    EXPECT_FLOAT_EQ(fade->Alpha(), 0);
}

TEST_F(KovScriptTest, WithoutAFadeLayerAFadeDoesNotStall) {
    // Without a fade object there is nothing that could report an end, so the engine must not wait
    // for one.
    script->SetBwoiNode(nullptr);
    Play({KovScriptBwoi{ADV_WHITE_OUT, 1000}, Mark(1)});
    // The fade command still uses up this frame, whatever its time of 1000 ms says; the mark comes
    // in the next.
    Frame();
    EXPECT_TRUE(marks.empty());
    Frame();
    EXPECT_EQ(MarkValues(), std::vector<int32_t>{1});
}

// Loads and drawing order

TEST_F(KovScriptTest, LoadCharaOrderDecidesTheDrawingOrder) {
    struct Case {
        const char* what;
        std::vector<int32_t> loads;
        std::vector<std::string> children;  // of the character layer, back to front
    };
    // Characters 4 and 5 are not in the scene yet, so loading them needs a template; 1 and 2
    // already stand there.
    PutTemplate(5);
    PutTemplate(4);
    // Each load puts its character last in the list of children, in front of the others. With 5,
    // 4, 5 the second load of 5 moves the existing object, so Chara5 appears once, after Chara4.
    // Loading 1, which the host has registered, likewise creates nothing and only moves Chara1.
    const std::vector<Case> cases = {
        {"the later load is drawn in front", {5, 4}, {"Prop", "Chara2", "Chara1", "Chara5", "Chara4"}},
        {"a second load brings a character to the front", {5, 4, 5}, {"Prop", "Chara2", "Chara1", "Chara4", "Chara5"}},
        {"loading a host character only brings it to the front", {5, 1}, {"Prop", "Chara2", "Chara5", "Chara1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As the game scene does: its characters from the last to the first (the stage
        // prop is its third).
        script->SetCharaData(3, layer->FindChild("CharaLayer/Prop"));
        // Registered again in each case, since a script forgets its characters when it ends. The
        // order matters too: it puts Prop, Chara2, Chara1 back to front whatever the case before
        // has moved.
        script->SetCharaData(2, Chara(2)->Object());
        script->SetCharaData(1, Chara(1)->Object());
        Commands commands;
        for (int32_t id : c.loads) commands.push_back(KovScriptLoadChara{id});
        commands.push_back(Mark(1));
        Play(commands);
        std::vector<std::string> children;
        // Objects released by the previous case may still hang in the tree until they are really
        // destroyed, so pending ones are left out.
        for (auto& child : layer->FindChild("CharaLayer")->Children())
            if (!child->IsDestroyPending()) children.push_back(child->Name());
        EXPECT_EQ(children, c.children);
        for (auto& entry : script->CharaList())
            EXPECT_FALSE(entry.obj->Child(0)->IsActiveSelf()) << "character " << entry.id << " starts hidden";
        // One frame for the mark and one to find the end, after which the loaded characters are
        // released.
        Frame();
        Frame();
        ASSERT_TRUE(script->IsStop());
        // Loaded characters are released at the end; the host's stay.
        std::vector<std::string> left;
        for (auto& child : layer->FindChild("CharaLayer")->Children()) left.push_back(child->Name());
        // Prop, Chara1 and Chara2 remain; a higher count would mean that a loaded character
        // outlived its script.
        EXPECT_EQ(left.size(), 3u) << ::testing::PrintToString(left);
    }
}

TEST_F(KovScriptTest, AScriptWaitsForItsBackgroundsAndShowsOneAtATime) {
    // Background 1 is asked for twice but listed once, so three loads give two entries, in the
    // order of their first load.
    Play({KovScriptLoadBg{1}, KovScriptLoadBg{1}, KovScriptLoadBg{4}, KovScriptBg{4}, Mark(1), KovScriptBg{1}, Mark(2)});
    ASSERT_EQ(script->BgList().size(), 2u) << "a background is loaded once";
    auto* bg1 = script->BgList()[0].obj;
    auto* bg4 = script->BgList()[1].obj;
    EXPECT_EQ(bg1->Parent(), layer->FindChild("BgLayer"));
    // Loading alone does not show a background; that takes its own command.
    EXPECT_FALSE(bg1->IsActiveSelf());
    Frame();
    EXPECT_EQ(MarkValues(), (std::vector<int32_t>{1, 2}));
    // Both backgrounds were shown in this one frame, 4 and then 1, and showing the second must
    // have hidden the first.
    EXPECT_TRUE(bg1->IsActiveSelf());
    EXPECT_FALSE(bg4->IsActiveSelf());
}

TEST_F(KovScriptTest, ACharacterThatNeverLoadsKeepsTheScriptLoading) {
    // Capture starts before the request, so a failure logged during the request itself is caught
    // too.
    platform::Log::StartCapture();
    // Ask only requests the script. There is no template for character 77, so loading cannot
    // finish.
    Ask({KovScriptLoadChara{77}, Mark(1)});
    // Starting early must not let commands run: the mark stays out while the load is incomplete.
    script->StartScript();
    // Several frames give the engine the chance to log the failure again, which the last check
    // rules out.
    Frames(5);
    const std::string log = platform::Log::StopCapture();
    EXPECT_FALSE(script->IsScriptLoad());
    EXPECT_TRUE(marks.empty());
    const std::string line = "character 77 (\"chara77\") did not load";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
}

// The condition facility

TEST_F(KovScriptTest, AConditionFileIsLoadedByAddressAndEvaluated) {
    // Group 1: f 7 must equal 1 (fails); group 2: f 1000 equal 0 and f 1000 below 5, result 42.
    const std::vector<int32_t> words = {1, 7, ADV_CONDITION_EQ, 1, 10, 2, 1000, ADV_CONDITION_EQ, 0,
                                        1000, ADV_CONDITION_BELOW, 5, 42};
    const auto bytes = KovScriptWriter::ToBytes(words);
    // Stored under the same address that SetCondition is given below.
    PutFile("cond1", std::string(bytes.begin(), bytes.end()));
    int data = 0;
    std::vector<ConditonFuncData> asked;
    // Function and data are handed over together with the address, but neither is used until
    // CheckCondition runs.
    script->SetCondition(
        "cond1",
        [&](const KovScriptSetData& d, void* s) {
            EXPECT_EQ(s, &data);
            asked.push_back(*d.condition);
            // Answers by f alone, so 7 fails and 1000 holds whatever the operator says; the
            // comparison is up to the host function.
            return int32_t(d.condition->f == 1000);
        },
        &data);
    EXPECT_FALSE(script->ConditionIsLoad()) << "loads finish on a later frame";
    Frame();
    ASSERT_TRUE(script->ConditionIsLoad());
    // The 13 words of 4 bytes make 52 bytes, kept as they were in the file.
    EXPECT_EQ(script->GetConditionData().size(), words.size() * 4);
    EXPECT_EQ(script->CheckCondition(), 42);
    // Conditions are asked in file order. The failed first group does not end the evaluation, and
    // both conditions of the second are asked before 42 is given.
    EXPECT_EQ(asked, (std::vector<ConditonFuncData>{{7, ADV_CONDITION_EQ, 1},
                                                    {1000, ADV_CONDITION_EQ, 0},
                                                    {1000, ADV_CONDITION_BELOW, 5}}));
}

}  // namespace
}  // namespace tundra

// Story characters: face slots, visibility, order among siblings, animations and the
// fading character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoryRig.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/ui/Image.h"
#include "script/CeapChara.h"

namespace tundra {
namespace {

// Builds characters from small pieces of scene JSON and hangs them under the rig's root, so a test
// states just the nodes it cares about.
class KovScriptCharaTest : public story_rig::StoryRig {
protected:
    // A character named `name` with these components, whose first child holds `body`.
    platform::SceneObject* Make(const std::string& name, const std::string& body,
                                const std::string& components = R"([{"type": "KovScriptChara"}])") {
        // `body` goes in unchanged as the inside of a JSON array: an empty string gives a Body
        // without children, and several nodes need commas between them.
        const std::string text = R"({"objects": [{"name": ")" + name + R"(", "components": )" + components +
                                 R"(, "children": [{"name": "Body", "children": [)" + body + "]}]}]}";
        auto r = platform::SceneLoader::LoadText(text, name, root);
        EXPECT_TRUE(r.ok) << r.error;
        // A failed load is reported and gives null, which MakeChara passes on.
        return r.ok ? r.roots[0] : nullptr;
    }
    KovScriptChara* MakeChara(const std::string& name, const std::string& body) {
        platform::SceneObject* o = Make(name, body);
        return o ? o->GetComponent<KovScriptChara>() : nullptr;
    }
    // Faces are numbered from 1. Faces(2) gives a node "face" with the children "face1" and
    // "face2".
    static std::string Faces(int count, const std::string& node = "face") {
        std::string s = R"({"name": ")" + node + R"(", "children": [)";
        for (int k = 1; k <= count; ++k) s += std::string(k > 1 ? ", " : "") + R"({"name": "face)" + std::to_string(k) + "\"}";
        return s + "]}";
    }
    // One entry per slot, with face k at index k - 1. An empty slot reads as false, just like a
    // face that is switched off, so tests that care about the difference look at FaceSlots
    // directly.
    static std::vector<bool> Shown(KovScriptChara* c) {
        std::vector<bool> v;
        for (auto* f : c->FaceSlots()) v.push_back(f && f->IsActiveSelf());
        return v;
    }
};

TEST_F(KovScriptCharaTest, FaceSlots) {
    auto* three = MakeChara("Three", Faces(3));
    auto* ten = MakeChara("Ten", Faces(10));
    auto* deep = MakeChara("Deep", R"({"name": "Head", "children": [{"name": "hat"}, )" + Faces(2) + "]}");
    auto* none = MakeChara("None", R"({"name": "hat"})");
    Frame();  // Start shows face 1

    // Three faces still get eight slots, the unused ones null, while ten faces get eleven further
    // down. Code that walks the slots must therefore expect null entries.
    EXPECT_EQ(three->FaceSlots().size(), 8u);
    EXPECT_NE(three->FaceSlots()[2], nullptr);
    EXPECT_EQ(three->FaceSlots()[3], nullptr);
    EXPECT_EQ(Shown(three), (std::vector<bool>{true, false, false, false, false, false, false, false}));
    three->SetFace(3);
    EXPECT_EQ(Shown(three)[2], true);
    three->SetFace(5);
    EXPECT_EQ(Shown(three), std::vector<bool>(8, false)) << "a face it does not have hides them all";
    three->SetFace(0);
    EXPECT_TRUE(Shown(three)[0]) << "face 0 shows face 1";
    // A negative number hides all the faces, unlike 0, which falls back to the first.
    three->SetFace(-2);
    EXPECT_EQ(Shown(three), std::vector<bool>(8, false));

    EXPECT_EQ(ten->FaceSlots().size(), 11u);
    ten->SetFace(10);
    EXPECT_TRUE(Shown(ten)[9]);
    EXPECT_EQ(ten->FaceSlots()[10], nullptr) << "the last slot stays empty";

    // Here the face node sits under Head and comes after another child, so neither its depth nor
    // its place among siblings may matter.
    EXPECT_NE(deep->FaceSlots()[1], nullptr) << "the face node is found below the first child";
    // Without a face node the slots exist but are all null, and SetFace has to cope with that.
    for (auto* f : none->FaceSlots()) EXPECT_EQ(f, nullptr);
    none->SetFace(2);  // nothing to switch
}

TEST_F(KovScriptCharaTest, VisibilityPositionAndOrder) {
    auto* a = MakeChara("A", "");
    MakeChara("B", "");
    MakeChara("C", "");
    // Hiding switches off the first child and leaves the character's own object on.
    a->SetVisible(false);
    EXPECT_TRUE(a->Object()->IsActiveSelf()) << "the character keeps running while hidden";
    EXPECT_FALSE(a->Object()->Child(0)->IsActiveSelf());
    a->SetX(12);
    a->SetY(-30);
    a->SetRot(45);
    a->SetScale(2, 3);
    const platform::Transform& t = a->Object()->Local();
    EXPECT_EQ(t.position, (platform::Vec2{12, -30}));
    EXPECT_EQ(t.rotation, 45);
    EXPECT_EQ(t.scale, (platform::Vec2{2, 3}));

    // Taken from the child count after all three characters exist, because the root may hold other
    // children too.
    const size_t last = root->ChildCount() - 1;
    // -1 moves the character behind its last sibling and 0 puts it in front of them all.
    a->MovePos(-1);
    EXPECT_EQ(root->Child(last), a->Object());
    a->MovePos(0);
    EXPECT_EQ(root->Child(0), a->Object());
}

// Layer 0 loops; animation 2 is a one-second clip on layer 1.
constexpr const char* kAnimController = R"({
  "parameters": [{"name": "Start2", "type": "trigger"}],
  "clips": {"Loop": {"length": 0.5, "tracks": [{"path": "Body", "property": "alpha", "keys": [[0, 1], [0.5, 0.5]]}]},
            "Once": {"length": 1.0, "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, 0], [1, 10]]}]}},
  "layers": [{"name": "L0", "default": "Loop", "states": [{"name": "Loop", "clip": "Loop", "loop": true}]},
             {"name": "L1", "default": "Idle", "states": [{"name": "Idle"}, {"name": "Once", "clip": "Once"}],
              "transitions": [{"from": "Idle", "to": "Once", "conditions": [{"param": "Start2"}]},
                              {"from": "Once", "to": "Idle", "exitTime": 1.0}]}]})";

// For the first kAnimStartFrames frames CheckAnim answers true whatever the state machine does,
// which gives a trigger time to take effect. After that the answer depends on the layer: animation
// 2 is watched on layer 1, where Start2 leads from Idle to Once and the end of the clip leads
// back.
TEST_F(KovScriptCharaTest, CheckAnimReportsPlayingForTenFramesThenWatchesTheLayer) {
    platform::SceneObject* o = Make("Anim", "", R"([{"type": "KovScriptChara"}, {"type": "AnimationStateMachine"}])");
    o->GetComponent<platform::AnimationStateMachine>()->LoadFromText(kAnimController, "test controller");
    auto* c = o->GetComponent<KovScriptChara>();
    auto* plain = MakeChara("Plain", "");
    Frame();

    struct Case {
        KovScriptChara* chara;
        int anim;
        bool afterTenFrames;
    };
    const Case cases[] = {
        {c, 1, false},      // a looping state never counts as playing
        {c, 3, false},      // no such layer
        {c, 2, true},       // one second long
        {plain, 4, false},  // no state machine, not even the trigger
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("animation " + std::to_string(k.anim));
        k.chara->SetAnim(k.anim);
        // The check comes before the frame, so it covers frame 0, directly after SetAnim, and the
        // check after the loop is the first one past the grace period.
        for (int i = 0; i < KovScriptChara::kAnimStartFrames; ++i) {
            EXPECT_TRUE(k.chara->CheckAnim(k.anim)) << "frame " << i;
            Frame();
        }
        EXPECT_EQ(k.chara->CheckAnim(k.anim), k.afterTenFrames);
    }
    // The animation has already run through its own case and the one for the plain character, so
    // at most 60 more frames must bring it back to Idle.
    for (int i = 0; i < 60 && c->CheckAnim(2); ++i) Frame();
    EXPECT_FALSE(c->CheckAnim(2)) << "the one-shot animation ends";
}

// The character fades its pictures through their own colours. Both are listed in m_image because
// each keeps an alpha of its own, and the test checks parent and child separately.
TEST_F(KovScriptCharaTest, AFadingCharacter) {
    auto r = platform::SceneLoader::LoadText(R"({"objects": [{"name": "Fader",
      "components": [{"type": "CeapChara", "m_image": ["Body", "Body/Face"]}],
      "children": [{"name": "Body", "components": [{"type": "Image", "m_color": "#e76f51"}],
                    "children": [{"name": "Face", "components": [{"type": "Image", "m_color": "#1d2b53"}]}]}]}]})",
                                             "fader", root);
    ASSERT_TRUE(r.ok) << r.error;
    auto* c = r.roots[0]->GetComponent<CeapChara>();
    auto alpha = [&](const char* path) { return r.roots[0]->FindChild(path)->GetComponent<platform::Image>()->GetColor(); };
    Frame();

    // The arguments are the target and the time in seconds. A quarter of a second into a fade of
    // half a second from 1 to 0 leaves 0.5.
    c->SetAlpha(0, 0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(alpha("Body").a, 0.5f);
    EXPECT_FLOAT_EQ(alpha("Body/Face").a, 0.5f);
    EXPECT_FLOAT_EQ(alpha("Body").r, platform::Color::FromRgba8(0xe7, 0x6f, 0x51).r) << "colours are kept";
    // Skipping jumps straight to the target, with no frame needed in between.
    c->TextSkip();
    EXPECT_FLOAT_EQ(alpha("Body").a, 0);
    EXPECT_FLOAT_EQ(alpha("Body/Face").a, 0);
    EXPECT_FALSE(c->IsFading());
    // Another frame shows that the skipped fade is really over and does not go on changing the
    // alpha.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(alpha("Body").a, 0);

    // The fade starts from the alpha reached before, so 0.25 of one second gives 0.25.
    c->SetAlpha(1, 1);  // from 0 back to 1
    Frame(0.25f);
    EXPECT_FLOAT_EQ(alpha("Body").a, 0.25f);
    // Adds up to 1.25 seconds, past the end of the fade, so the alpha has to stop at 1.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(alpha("Body").a, 1);
    c->SetAlpha(0.4f, 0);
    EXPECT_FLOAT_EQ(alpha("Body/Face").a, 0.4f) << "a time of 0 sets it at once";

    // A started animation stops counting as playing, so a script waiting on it goes on.
    c->SetAnim(1);
    // This object has no state machine, so the answer is true just for the first frames after
    // SetAnim.
    EXPECT_TRUE(c->CheckAnim(1));
    Frames(KovScriptChara::kAnimStartFrames);
    EXPECT_FALSE(c->CheckAnim(1));
}

}  // namespace
}  // namespace tundra

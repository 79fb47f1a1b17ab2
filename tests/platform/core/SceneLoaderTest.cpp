#include <gtest/gtest.h>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiComponents.h"
#include "support/TestComponents.h"

using namespace platform;
using testing_support::Recorder;

namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        RegisterUiComponents(ComponentRegistry::Instance());
    }
    SceneLoadResult Load(const std::string& text) { return SceneLoader::LoadText(text, "fixture", scene.Root()); }
    Scene scene{"Fixture"};
};

TEST_F(SceneLoaderTest, FieldsReferencesAndTransformsComeFromTheFile) {
    auto r = Load(R"({"objects": [
        {"name": "A", "pos": [10, -20], "size": [30, 40], "scale": 2, "rot": 90, "alpha": 0.5,
         "components": [{"type": "Recorder", "m_count": 3, "m_speed": 1.5, "m_label": "hi",
                         "m_numbers": [1, 2], "m_other": "/B/C", "m_peer": {"ref": "/B"},
                         "m_list": ["/B", "/B/C"]}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder"}],
         "children": [{"name": "C"}]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* a = scene.Root()->FindChild("A");
    ASSERT_NE(a, nullptr);
    auto* rec = a->GetComponent<Recorder>();
    EXPECT_EQ(rec->m_count, 3);
    EXPECT_FLOAT_EQ(rec->m_speed, 1.5f);
    EXPECT_EQ(rec->m_label, "hi");
    EXPECT_EQ(rec->m_numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(rec->m_other, scene.Root()->FindChild("B/C"));
    EXPECT_EQ(rec->m_peer, scene.Root()->FindChild("B")->GetComponent<Recorder>());
    ASSERT_EQ(rec->m_list.size(), 2u);
    EXPECT_EQ(rec->m_list[1]->Name(), "C");
    EXPECT_EQ(a->Local().position, (Vec2{10, -20}));
    EXPECT_EQ(a->Local().scale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(a->Alpha(), 0.5f);
    EXPECT_FALSE(scene.Root()->FindChild("B/C")->IsActiveInHierarchy());
    EXPECT_EQ(r.roots.size(), 2u);
}

TEST_F(SceneLoaderTest, ButtonBindingsCallHandlersWithTheirArgument) {
    auto r = Load(R"({"objects": [
        {"name": "Target", "components": [{"type": "Recorder"}]},
        {"name": "Button", "components": [{"type": "Button", "m_onClick": [
            {"target": "/Target", "handler": "OnInt", "arg": 7},
            {"target": "/Target", "component": "Recorder", "handler": "OnBool", "arg": true},
            {"target": "/Target", "handler": "OnString", "arg": "x"},
            {"target": "/Target", "handler": "OnNone"}]}]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    scene.Root()->FindChild("Button")->GetComponent<Button>()->Click();
    EXPECT_EQ(scene.Root()->FindChild("Target")->GetComponent<Recorder>()->calls,
              (std::vector<std::string>{"int 7", "bool true", "string x", "none"}));
}

TEST_F(SceneLoaderTest, AButtonThatIsNotInteractableCallsNothing) {
    auto r = Load(R"({"objects": [
        {"name": "T", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Button", "m_interactable": false,
                                      "m_onClick": [{"target": "/T", "handler": "OnNone"}]}]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    scene.Root()->FindChild("B")->GetComponent<Button>()->Click();
    EXPECT_TRUE(scene.Root()->FindChild("T")->GetComponent<Recorder>()->calls.empty());
}

TEST_F(SceneLoaderTest, RelativeReferencesStartAtTheReferringObject) {
    auto r = Load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "m_other": "Kid"}],
                                   "children": [{"name": "Kid"}]}]})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(scene.Root()->FindChild("P")->GetComponent<Recorder>()->m_other->Name(), "Kid");
}

struct BadScene {
    const char* what;
    const char* text;
    const char* mustMention;
};

class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, FailsWithFileAndObjectPathAndLeavesNothingBehind) {
    const BadScene& c = GetParam();
    auto r = Load(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("fixture"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
    EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneTest,
    ::testing::Values(
        BadScene{"not json", R"({"objects": [)", "parse"},
        BadScene{"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "/Fixture/A: unknown component \"Nope\""},
        BadScene{"unknown field",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_cuont": 1}]}]})",
                 "/Fixture/A: Recorder.m_cuont: unknown field"},
        BadScene{"wrong field type",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_count": "three"}]}]})",
                 "wrong type"},
        BadScene{"dangling reference",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "/Gone"}]}]})",
                 "m_other: no object at \"/Gone\""},
        BadScene{"reference lacking the component",
                 R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_peer": "/B"}]},
                                 {"name": "B"}]})",
                 "lacks the component"},
        BadScene{"unknown handler",
                 R"({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button",
                    "m_onClick": [{"target": "/T", "handler": "OnMissing"}]}]}]})",
                 "no handler \"OnMissing\""},
        BadScene{"argument of the wrong kind",
                 R"({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button",
                    "m_onClick": [{"target": "/T", "handler": "OnInt", "arg": true}]}]}]})",
                 "another kind of argument"},
        BadScene{"object without a name", R"({"objects": [{"pos": [0, 0]}]})", "needs a \"name\""},
        BadScene{"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key"},
        BadScene{"missing include", R"({"objects": [{"include": "no/such/file"}]})", "not found"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SceneManagerTest, LoadsAreSeenOnALaterFrameAndPathsCrossScenes) {
    testing_support::RegisterTestComponents();
    AssetRoot::Set(TUNDRA_TEST_FIXTURES);
    auto& sm = SceneManager::Instance();
    sm.UnloadAll();

    auto main = sm.LoadSceneAsync("FixtureMain");
    EXPECT_FALSE(main->IsDone());
    EXPECT_EQ(sm.GetScene("FixtureMain"), nullptr);
    sm.Poll();
    ASSERT_TRUE(main->IsDone());
    ASSERT_TRUE(main->ok) << main->error;

    // The included panel sits in the including scene and reaches its objects.
    SceneObject* panel = sm.Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Path(), "/FixtureMain/Panel");
    EXPECT_EQ(panel->GetComponent<Recorder>()->m_other, sm.Find("Shared"));

    auto room = sm.LoadSceneAsync("FixtureRoom");
    sm.Poll();
    ASSERT_TRUE(room->ok) << room->error;
    EXPECT_EQ(sm.Find("Room")->GetComponent<Recorder>()->m_other, sm.ResolvePath("/FixtureMain/Panel/Close"));
    EXPECT_EQ(sm.SceneNames(), (std::vector<std::string>{"FixtureMain", "FixtureRoom"}));

    auto unload = sm.UnloadSceneAsync("FixtureRoom");
    sm.Poll();
    EXPECT_TRUE(unload->ok);
    EXPECT_EQ(sm.Find("Room"), nullptr);  // going at the end of the frame, no longer found
    SceneObject::FlushDestroyed();
    sm.Poll();
    EXPECT_EQ(sm.SceneNames(), (std::vector<std::string>{"FixtureMain"}));

    auto missing = sm.LoadSceneAsync("NoSuchScene");
    sm.Poll();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->ok);
    sm.UnloadAll();
}

}  // namespace

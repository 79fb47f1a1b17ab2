#include <gtest/gtest.h>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiComponents.h"
#include "support/TestComponents.h"

using namespace platform;
using testing_support::Recorder;

namespace {

// Two buttons overlapping at the origin (Back below Front), a label-like child of Front
// without a handler, and a blocker that can be switched on over everything.
constexpr const char* kScene = R"({"objects": [
  {"name": "Log", "components": [{"type": "Recorder"}]},
  {"name": "Back", "pos": [0, 0], "size": [200, 200], "components": [{"type": "HitBox"},
     {"type": "Button", "m_onClick": [{"target": "/Log", "handler": "OnString", "arg": "back"}]}]},
  {"name": "Front", "pos": [50, 0], "size": [100, 100], "components": [{"type": "HitBox"},
     {"type": "Button", "m_onClick": [{"target": "/Log", "handler": "OnString", "arg": "front"}]}],
   "children": [{"name": "Caption", "size": [40, 40], "components": [{"type": "HitBox"}]}]},
  {"name": "Blocker", "active": false, "size": [540, 960], "components": [{"type": "HitBox"}]},
  {"name": "List", "pos": [0, -300], "size": [200, 200], "components": [{"type": "HitBox"},
     {"type": "ScrollView", "m_content": "/List/Content", "m_inertia": false}],
   "children": [{"name": "Content", "size": [200, 1000], "children": [
     {"name": "Item", "size": [100, 50], "components": [{"type": "HitBox"},
       {"type": "Button", "m_onClick": [{"target": "/Log", "handler": "OnString", "arg": "item"}]}]}]}]}
]})";

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        RegisterUiComponents(ComponentRegistry::Instance());
        auto& sm = SceneManager::Instance();
        sm.UnloadAll();
        Input::Instance().Reset();
        EventSystem::Instance().Reset();
        AssetRoot::Set(TUNDRA_TEST_FIXTURES);
        ASSERT_NE(sm.LoadSceneNow("Empty"), nullptr);  // holds the fixture built from text
    }
    void TearDown() override { SceneManager::Instance().UnloadAll(); }

    void LoadFixture() {
        // The scene manager names scenes by file; this one is built from text.
        auto r = SceneLoader::LoadText(kScene, "events", root());
        ASSERT_TRUE(r.ok) << r.error;
    }
    SceneObject* root() { return SceneManager::Instance().Scenes().front()->Root(); }
    std::vector<std::string>& log() { return root()->FindChild("Log")->GetComponent<Recorder>()->calls; }

    // World position -> pixels of a 540 x 960 screen at scale 1, origin lower left.
    static Vec2 Px(Vec2 world) { return view.WorldToPixel(world); }
    void Frame(auto feed) {
        Input::Instance().BeginFrame();
        feed(Input::Instance());
        EventSystem::Instance().Process(Input::Instance(), view);
    }
    void Tap(Vec2 world) {
        Frame([&](Input& in) { in.MouseDown(0, Px(world)); });
        Frame([&](Input& in) { in.MouseUp(0, Px(world)); });
    }

    static inline ViewMapping view{540, 960, 480};
    Scene* scene = nullptr;
};

TEST_F(EventSystemTest, TheTopmostTargetGetsTheTapAndChildrenPassItUp) {
    LoadFixture();
    Tap({-80, 0});  // only Back is there
    Tap({50, 0});   // Front lies above Back
    Tap({50, 10});  // on Front's caption, which has no handler of its own
    EXPECT_EQ(log(), (std::vector<std::string>{"string back", "string front", "string front"}));
}

TEST_F(EventSystemTest, ABlockerSwallowsTapsAndHiddenObjectsAreNotHit) {
    LoadFixture();
    root()->FindChild("Blocker")->SetActive(true);
    Tap({50, 0});
    EXPECT_TRUE(log().empty());
    root()->FindChild("Blocker")->SetActive(false);
    root()->FindChild("Front")->SetActive(false);
    Tap({50, 0});
    EXPECT_EQ(log(), (std::vector<std::string>{"string back"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereOrDraggingIsNoClick) {
    LoadFixture();
    Frame([&](Input& in) { in.MouseDown(0, Px({50, 0})); });
    Frame([&](Input& in) { in.MouseUp(0, Px({-80, 0})); });  // let go over Back
    EXPECT_TRUE(log().empty());

    // A drag on a list item scrolls the list and does not press the item.
    SceneObject* content = root()->FindChild("List/Content");
    const float before = content->Local().position.y;
    Frame([&](Input& in) { in.MouseDown(0, Px({0, -300})); });
    Frame([&](Input& in) { in.MouseMove(Px({0, -260})); });
    Frame([&](Input& in) { in.MouseUp(0, Px({0, -260})); });
    EXPECT_TRUE(log().empty());
    EXPECT_FLOAT_EQ(content->Local().position.y - before, 40);

    Tap({0, -300 + 40});  // the item moved up with the content
    EXPECT_EQ(log(), (std::vector<std::string>{"string item"}));
}

TEST_F(EventSystemTest, ScrollViewNormalisedPositionRunsFromTopToBottom) {
    LoadFixture();
    auto* list = root()->FindChild("List")->GetComponent<ScrollView>();
    list->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(list->Content()->Local().position.y, -400);  // top of 1000 at top of 200
    list->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(list->Content()->Local().position.y, 400);
    list->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 0.25f);
}

TEST_F(EventSystemTest, TouchesAreSeparatePointers) {
    LoadFixture();
    Frame([&](Input& in) {
        in.TouchDown(3, Px({-80, 0}));
        in.TouchDown(4, Px({50, 0}));
    });
    Frame([&](Input& in) {
        in.TouchUp(4, Px({50, 0}));
        in.TouchUp(3, Px({-80, 0}));
    });
    EXPECT_EQ(log(), (std::vector<std::string>{"string front", "string back"}));
}

}  // namespace

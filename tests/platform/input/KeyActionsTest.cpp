// Keys to actions, and the actions handed to the topmost handler or pressed as taps on
// the buttons that close panels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/KeyActions.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"
#include "support/TestComponents.h"

using namespace platform;
using testing_support::Recorder;

namespace {

TEST(KeyTable, KeysMeanWhatAPlayerExpects) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        KeyAction want;
    };
    // Lock keys are ignored, so comparing the modifiers with KMOD_NONE would not do. Either Alt
    // key turns Return into the fullscreen key, while Ctrl with Return or Shift with Escape gives
    // None rather than the key's plain meaning.
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, KeyAction::Back},
        {SDLK_AC_BACK, KMOD_NONE, KeyAction::Back},
        {SDLK_SPACE, KMOD_NONE, KeyAction::Advance},
        {SDLK_RETURN, KMOD_NONE, KeyAction::Advance},
        {SDLK_KP_ENTER, KMOD_NONE, KeyAction::Advance},
        {SDLK_RETURN, KMOD_NUM | KMOD_CAPS, KeyAction::Advance},  // lock keys change nothing
        {SDLK_RETURN, KMOD_LALT, KeyAction::ToggleFullscreen},
        {SDLK_RETURN, KMOD_RALT, KeyAction::ToggleFullscreen},
        {SDLK_F11, KMOD_NONE, KeyAction::ToggleFullscreen},
        {SDLK_RETURN, KMOD_LCTRL, KeyAction::None},   // a chord of another program's
        {SDLK_ESCAPE, KMOD_LSHIFT, KeyAction::None},
        {SDLK_a, KMOD_NONE, KeyAction::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyActionFor(c.key, c.mod), c.want) << SDL_GetKeyName(c.key) << " with modifiers " << c.mod;
}

// Answers Back or Advance with `m_takes` and records that it was asked.
class KeyProbe : public Component, public KeyActionHandler {
public:
    // Shared by all probes, so a single list shows the order of asking across objects and scenes.
    // It outlives a test and has to be cleared between them.
    static inline std::vector<std::string> g_asked;
    // Scene text can set this through Describe; a probe that does not mention it takes the key.
    bool m_takes = true;
    void Describe(Schema& s) override { s.Bool("m_takes", m_takes); }
    bool OnBack() override { return Ask("back"); }
    bool OnAdvance() override { return Ask("advance"); }

private:
    bool Ask(const std::string& what) {
        // Noted before the answer, so handlers that refuse the key appear in the list too.
        g_asked.push_back(Object()->Name() + " " + what);
        return m_takes;
    }
};

class KeyDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        RegisterUiComponents(ComponentRegistry::Instance());
        // Scene text refers to components by these names, so registration has to come before the
        // first Load.
        ComponentRegistry::Instance().Register<KeyProbe>("KeyProbe");
        SceneManager::Instance().UnloadAll();
        EventSystem::Instance().Reset();
        KeyProbe::g_asked.clear();
    }
    void TearDown() override { SceneManager::Instance().UnloadAll(); }

    // The root returned belongs to the scene manager and is valid until UnloadAll. A failed load
    // is reported with EXPECT because gtest's ASSERT macros only work in functions that return
    // void.
    SceneObject* Load(const std::string& name, const std::string& json, int sortOrder = 0) {
        Scene* scene = SceneManager::Instance().CreateScene(name);
        scene->SetSortOrder(sortOrder);
        auto r = SceneLoader::LoadText(json, name, scene->Root());
        EXPECT_TRUE(r.ok) << r.error;
        return scene->Root();
    }
};

TEST_F(KeyDispatchTest, TheTopmostHandlerThatTakesTheKeyIsTheLastAsked) {
    // "Over" is drawn above "Under" by its sort order though it was loaded first; inside a
    // scene later siblings and children are drawn on top.
    Load("Over", R"({"objects": [
        {"name": "Hidden", "active": false, "components": [{"type": "KeyProbe"}]},
        {"name": "Window", "components": [{"type": "KeyProbe", "m_takes": false}]}]})", 10);
    Load("Under", R"({"objects": [
        {"name": "Scene", "components": [{"type": "KeyProbe"}],
         "children": [{"name": "Panel", "components": [{"type": "KeyProbe", "m_takes": false}]}]},
        {"name": "Below", "components": [{"type": "KeyProbe"}]}]})");

    // Hidden is inactive and is passed over. Window, in the scene with sort order 10, refuses;
    // Below, the last sibling of the lower scene, takes the key, so Scene and Panel are not asked.
    EXPECT_TRUE(DispatchKeyAction(KeyAction::Back));
    EXPECT_EQ(KeyProbe::g_asked, (std::vector<std::string>{"Window back", "Below back"}));

    KeyProbe::g_asked.clear();
    SceneManager::Instance().Find("Below")->SetActive(false);
    // With Below switched off the search goes on to Panel, which is drawn over its parent and
    // refuses, and then to Scene, which takes the key.
    EXPECT_TRUE(DispatchKeyAction(KeyAction::Advance));
    EXPECT_EQ(KeyProbe::g_asked, (std::vector<std::string>{"Window advance", "Panel advance", "Scene advance"}));

    KeyProbe::g_asked.clear();
    EXPECT_FALSE(DispatchKeyAction(KeyAction::ToggleFullscreen)) << "the window's own key reaches no handler";
    EXPECT_FALSE(DispatchKeyAction(KeyAction::None));
    EXPECT_TRUE(KeyProbe::g_asked.empty());
}

TEST_F(KeyDispatchTest, ABoundButtonIsPressedOnlyWhenATapCouldReachIt) {
    // The delimiter json is needed because the text contains a closing bracket followed by a
    // quote, as in OnInt(0)", which would end a plain raw string. Cover comes last, so once active
    // it lies above both buttons.
    SceneObject* root = Load("Panels", R"json({"objects": [
        {"name": "Log", "components": [{"type": "Recorder"}]},
        {"name": "Close", "size": [60, 60], "components": [{"type": "HitBox"},
            {"type": "Button", "m_onClick": ["/Log:OnInt(0)"]}]},
        {"name": "Other", "pos": [100, 0], "size": [60, 60], "components": [{"type": "HitBox"},
            {"type": "Button", "m_onClick": ["/Log:OnInt(1)"]}]},
        {"name": "Cover", "size": [540, 960], "active": false, "components": [{"type": "HitBox"}]}]})json");
    auto& calls = root->FindChild("Log")->GetComponent<Recorder>()->calls;

    // A button is found by the method its click calls together with the argument, so the right
    // method with another number does not count.
    EXPECT_FALSE(PressBoundButton(root, "OnInt", 2)) << "no button passes 2";
    EXPECT_FALSE(PressBoundButton(root, "OnNone"));
    EXPECT_TRUE(PressBoundButton(root, "OnInt", 1));
    EXPECT_TRUE(PressBoundButton(root, "OnInt", 0));
    // The press runs the button's own click binding, which is how the calls reach the Recorder on
    // Log.
    EXPECT_EQ(calls, (std::vector<std::string>{"int 1", "int 0"}));

    // Emptied here so that the check further down proves none of the refused presses ran a click.
    calls.clear();
    root->FindChild("Other")->GetComponent<Button>()->SetInteractable(false);
    EXPECT_FALSE(PressBoundButton(root, "OnInt", 1)) << "a button that cannot be used";
    root->FindChild("Cover")->SetActive(true);
    // Close itself is still active and usable; the refusal comes only from what lies over it.
    EXPECT_FALSE(PressBoundButton(root, "OnInt", 0)) << "a cover above swallows the tap";
    EXPECT_FALSE(IsReachable(*root->FindChild("Close")));
    // The cover is taken away again so that being hidden is the only reason left for the next
    // refusal.
    root->FindChild("Cover")->SetActive(false);
    root->FindChild("Close")->SetActive(false);
    EXPECT_FALSE(PressBoundButton(root, "OnInt", 0)) << "a hidden button";
    EXPECT_TRUE(calls.empty());

    // A Back table takes the first row that can be pressed.
    root->FindChild("Close")->SetActive(true);
    root->FindChild("Other")->GetComponent<Button>()->SetInteractable(true);
    // The row without a root is skipped and no button passes 7, so the third row presses Other.
    // The fourth could be pressed as well, but the search has ended by then and "int 0" must not
    // appear.
    const BackButton rows[] = {{nullptr, "OnInt", 0}, {root, "OnInt", 7}, {root, "OnInt", 1}, {root, "OnInt", 0}};
    EXPECT_TRUE(PressFirstBackButton(rows));
    EXPECT_EQ(calls, (std::vector<std::string>{"int 1"}));
}

}  // namespace

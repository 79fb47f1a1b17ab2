/*
 * Loads scenes from JSON text and checks the objects, fields, references, button bindings and
 * includes that come out, or the error message when a scene is refused. The fixture registers the
 * component types, writes a set of small include files to a temporary asset folder and points
 * AssetRoot there; each test then loads its text under the root of a fresh scene and looks objects
 * up by path. Two parameterised suites run tables of short bindings and of faulty scenes. The last
 * test goes through SceneManager, whose loads and unloads finish only when it is polled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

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

// A view base and a view derived from it, as the rooms are: scene data names the base.
class ViewBase : public Component {
public:
    // Two handlers of one name, as rooms with a spot of no number have.
    void Describe(Schema& s) override {
        // One name, told apart by the argument: "^OnClick(4)" must reach the int version and
        // "^OnClick()" the one without. Both are registered on the base, so a View7 offers them
        // too.
        s.Handler("OnClick", &ViewBase::OnClick);
        s.Handler("OnClick", &ViewBase::OnClickWithoutNumber);
    }
    void OnClick(int no) { clicks.push_back(no); }
    // -1 marks a call without a number, so the clicks list shows which of the two handlers ran.
    void OnClickWithoutNumber() { clicks.push_back(-1); }
    std::vector<int> clicks;
};
// Adds nothing, so whatever scene data finds on it through "ViewBase" was found by the base type.
class View7 : public ViewBase {};

// Small shared pieces that the include cases place and override.
const std::map<std::string, std::string>& PieceFiles() {
    // Keys are include names, and WritePieces turns each into scenes/KEY.json. The "^" bindings of
    // t/Spot and t/SpotPiece find no handler inside their own file; they work only when the
    // including scene puts a Recorder above them. t/Panel brings its own Recorder but needs a
    // ViewBase from outside.
    static const std::map<std::string, std::string> files = {
        {"t/Spot", R"j({"objects": [{"name": "Spot", "size": [50, 50],
                      "components": [{"type": "Button", "m_onClick": ["^OnInt(0)"]}]}]})j"},
        {"t/Two", R"j({"objects": [{"name": "A"}, {"name": "B"}]})j"},
        {"t/SpotPiece", R"j({"objects": [{"include": "t/Spot", "name": "Piece", "pos": [1, 2],
                           "set": {"Button": {"m_onClick": ["^OnInt(1)"]}}}]})j"},
        {"t/Window", R"j({"objects": [{"name": "Window", "children": [{"include": "t/Panel"}]}]})j"},
        {"t/Panel", R"j({"objects": [{"name": "Panel",
                       "components": [{"type": "Recorder", "m_other": "^ViewBase", "m_list": [".", "Close", ".."]}],
                       "children": [{"name": "Close", "components": [{"type": "Button", "m_onClick": ["^OnInt(9)"]}]}]}]})j"},
    };
    return files;
}

std::string WritePieces() {
    // The process id keeps test processes that run at the same time from writing to, or removing,
    // each other's folder.
    const auto root = std::filesystem::temp_directory_path() / ("tundra-loader-" + std::to_string(::getpid()));
    for (auto& [name, text] : PieceFiles()) {
        const auto file = root / "scenes" / (name + ".json");
        // The names contain a folder, "t/", and ofstream does not create folders; it would fail
        // without a word.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    return root.string();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestComponents();
        RegisterUiComponents(ComponentRegistry::Instance());
        // Scene text names components by these strings, both in "type" and after a caret, so the
        // base needs an entry of its own for "^ViewBase" to be understood.
        ComponentRegistry::Instance().Register<ViewBase>("ViewBase");
        ComponentRegistry::Instance().Register<View7>("View7");
        // The old root has to be read before Set replaces it; TearDown puts it back for whichever
        // tests run next in this process.
        m_assets = AssetRoot::Dir();
        m_pieces = WritePieces();
        AssetRoot::Set(m_pieces);
    }
    void TearDown() override {
        AssetRoot::Set(m_assets);
        std::filesystem::remove_all(m_pieces);
    }
    // "fixture" stands in for a file name and is what error messages start with. The scene itself
    // is called "Fixture", and that is the first part of object paths in those messages.
    SceneLoadResult Load(const std::string& text) { return SceneLoader::LoadText(text, "fixture", scene.Root()); }
    SceneObject* At(const std::string& path) { return scene.Root()->FindChild(path); }
    template <class T>
    T* Get(const std::string& path) {
        // A wrong path gives null here instead of a crash, so a test can assert on the result.
        SceneObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Scene scene{"Fixture"};
    std::string m_assets, m_pieces;
};

TEST_F(SceneLoaderTest, FieldsReferencesAndTransformsComeFromTheFile) {
    auto r = Load(R"j({"objects": [
        {"name": "A", "pos": [10, -20], "size": [30, 40], "scale": 2, "rot": 90, "alpha": 0.5,
         "components": [{"type": "Recorder", "m_count": 3, "m_speed": 1.5, "m_label": "hi",
                         "m_numbers": [1, 2], "m_other": "/B/C", "m_peer": {"ref": "/B"},
                         "m_list": ["/B", "/B/C"]}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder"}],
         "children": [{"name": "C"}]}]})j");
    // A refers to /B and /B/C, which come later in the text, so references can be resolved only
    // after all objects exist. A path with a leading slash starts at the top of the scene.
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* a = scene.Root()->FindChild("A");
    ASSERT_NE(a, nullptr);
    auto* rec = a->GetComponent<Recorder>();
    EXPECT_EQ(rec->m_count, 3);
    EXPECT_FLOAT_EQ(rec->m_speed, 1.5f);
    EXPECT_EQ(rec->m_label, "hi");
    EXPECT_EQ(rec->m_numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(rec->m_other, scene.Root()->FindChild("B/C"));
    // m_other is filled with an object but m_peer with a component: the same kind of path is
    // followed by a lookup of the type the field wants. {"ref": "/B"} is the long way to write
    // "/B".
    EXPECT_EQ(rec->m_peer, scene.Root()->FindChild("B")->GetComponent<Recorder>());
    ASSERT_EQ(rec->m_list.size(), 2u);
    EXPECT_EQ(rec->m_list[1]->Name(), "C");
    EXPECT_EQ(a->Local().position, (Vec2{10, -20}));
    // A single number for "scale" applies to both axes.
    EXPECT_EQ(a->Local().scale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(a->Alpha(), 0.5f);
    // C is not switched off itself; it is inactive because its parent B is.
    EXPECT_FALSE(scene.Root()->FindChild("B/C")->IsActiveInHierarchy());
    EXPECT_EQ(r.roots.size(), 2u);
}

TEST_F(SceneLoaderTest, ButtonBindingsCallHandlersWithTheirArgument) {
    auto r = Load(R"j({"objects": [
        {"name": "Target", "components": [{"type": "Recorder"}]},
        {"name": "Button", "components": [{"type": "Button", "m_onClick": [
            {"target": "/Target", "handler": "OnInt", "arg": 7},
            {"target": "/Target", "component": "Recorder", "handler": "OnBool", "arg": true},
            {"target": "/Target", "handler": "OnString", "arg": "x"},
            {"target": "/Target", "handler": "OnNone"}]}]}]})j");
    ASSERT_TRUE(r.ok) << r.error;
    // One click runs all four bindings in the order of the list. The type of "arg" has to fit the
    // handler, and "component" may be left out, as three of the four do.
    scene.Root()->FindChild("Button")->GetComponent<Button>()->Click();
    EXPECT_EQ(scene.Root()->FindChild("Target")->GetComponent<Recorder>()->calls,
              (std::vector<std::string>{"int 7", "bool true", "string x", "none"}));
}

TEST_F(SceneLoaderTest, AButtonThatIsNotInteractableCallsNothing) {
    auto r = Load(R"j({"objects": [
        {"name": "T", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "Button", "m_interactable": false,
                                      "m_onClick": [{"target": "/T", "handler": "OnNone"}]}]}]})j");
    ASSERT_TRUE(r.ok) << r.error;
    // The binding itself is valid and the load succeeds; it is Click that checks m_interactable.
    scene.Root()->FindChild("B")->GetComponent<Button>()->Click();
    EXPECT_TRUE(scene.Root()->FindChild("T")->GetComponent<Recorder>()->calls.empty());
}

TEST_F(SceneLoaderTest, RelativeReferencesStartAtTheReferringObject) {
    auto r = Load(R"j({"objects": [{"name": "P", "components": [{"type": "Recorder", "m_other": "Kid"}],
                                   "children": [{"name": "Kid"}]}]})j");
    ASSERT_TRUE(r.ok) << r.error;
    // Without a leading slash the path starts at the object that holds the component, so "Kid" is
    // P's own child.
    EXPECT_EQ(scene.Root()->FindChild("P")->GetComponent<Recorder>()->m_other->Name(), "Kid");
}

TEST_F(SceneLoaderTest, IncludeOverridesNamePlaceAndFieldsOfTheRoot) {
    auto r = Load(R"j({"objects": [{"name": "V", "components": [{"type": "Recorder"}], "children": [
        {"include": "t/Spot", "name": "Spot3", "pos": [120, -40], "size": [90, 90],
         "set": {"Button": {"m_onClick": ["^OnInt(3)"]}}},
        {"include": "t/Spot", "name": "Spot4", "active": false, "set": {"Button": {"m_interactable": true}}},
        {"include": "t/Two"}]}]})j");
    // The keys beside "include" replace those of the piece's root object, and "set" replaces
    // single fields of its components. Whatever is not mentioned keeps the value from the piece.
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* spot3 = At("V/Spot3");
    ASSERT_NE(spot3, nullptr);
    EXPECT_EQ(spot3->Local().position, (Vec2{120, -40}));
    EXPECT_EQ(spot3->Local().size, (Vec2{90, 90}));
    ASSERT_NE(At("V/Spot4"), nullptr);
    EXPECT_FALSE(At("V/Spot4")->IsActiveSelf());
    EXPECT_EQ(At("V/Spot4")->Local().size, (Vec2{50, 50}));  // what the piece itself says
    EXPECT_NE(At("V/A"), nullptr);  // a plain include may still bring several roots
    EXPECT_NE(At("V/B"), nullptr);

    spot3->GetComponent<Button>()->Click();
    Get<Button>("V/Spot4")->Click();  // keeps the piece's own binding
    // Spot3 replaced the binding and reports 3. Spot4 set only m_interactable, so its m_onClick
    // still carries the piece's 0: "set" merges field by field and does not replace the component.
    EXPECT_EQ(Get<Recorder>("V")->calls, (std::vector<std::string>{"int 3", "int 0"}));
}

TEST_F(SceneLoaderTest, NestedIncludesPassOverridesDownAndOuterOnesWin) {
    auto r = Load(R"j({"objects": [{"name": "V", "components": [{"type": "Recorder"}], "children": [
        {"include": "t/SpotPiece"},
        {"include": "t/SpotPiece", "name": "Outer", "set": {"Button": {"m_onClick": ["^OnInt(2)"]}}}]}]})j");
    // Two levels deep: t/SpotPiece includes t/Spot and overrides it, and the scene overrides
    // t/SpotPiece in turn. The binding argument goes from 0 in t/Spot to 1 in t/SpotPiece, then to
    // 2 for Outer.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_NE(At("V/Piece"), nullptr);
    ASSERT_NE(At("V/Outer"), nullptr);
    // Outer gives no "pos", so the one from the middle file holds.
    EXPECT_EQ(At("V/Outer")->Local().position, (Vec2{1, 2}));
    Get<Button>("V/Piece")->Click();
    Get<Button>("V/Outer")->Click();
    EXPECT_EQ(Get<Recorder>("V")->calls, (std::vector<std::string>{"int 1", "int 2"}));
}

TEST_F(SceneLoaderTest, IncludedReferencesResolveFromWhereThePieceEndsUp) {
    auto r = Load(R"j({"objects": [{"name": "BG007", "components": [{"type": "View7"}],
                                   "children": [{"include": "t/Window"}]}]})j");
    // Panel arrives through t/Window, which includes t/Panel. Its "^ViewBase" can be answered only
    // by BG007 in the outermost text, so the search must run over the finished tree and not within
    // the file that contains the reference.
    ASSERT_TRUE(r.ok) << r.error;
    auto* panel = Get<Recorder>("BG007/Window/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_other, At("BG007"));  // "^ViewBase" found the derived view
    // In list order: "." is the panel itself, "Close" its child and ".." its parent.
    EXPECT_EQ(panel->m_list, (std::vector<SceneObject*>{At("BG007/Window/Panel"), At("BG007/Window/Panel/Close"),
                                                         At("BG007/Window")}));
    // The nearest OnInt above Close is on the panel's Recorder, which came with the same piece.
    Get<Button>("BG007/Window/Panel/Close")->Click();
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"int 9"}));
}

TEST_F(SceneLoaderTest, SelfAndNearestTypeReferencesStartAtTheReferringObject) {
    auto r = Load(R"j({"objects": [{"name": "V", "components": [{"type": "View7"}], "children": [
        {"name": "Lamp"},
        {"name": "Box", "components": [{"type": "Recorder", "m_peer": ".", "m_other": "^View7/Lamp",
                                        "m_list": ["^ViewBase", "^Recorder", "../Lamp", "./Kid"]}],
         "children": [{"name": "Kid"}]},
        {"name": "Self", "components": [{"type": "View7"}, {"type": "Recorder", "m_other": "^ViewBase"}]}]}]})j");
    ASSERT_TRUE(r.ok) << r.error;
    auto* box = Get<Recorder>("V/Box");
    // "." names the object, but m_peer wants a component, so it ends up as the Recorder on that
    // same object.
    EXPECT_EQ(box->m_peer, box);
    EXPECT_EQ(box->m_other, At("V/Lamp"));
    // A caret search begins at the referring object and goes up: "^Recorder" stops at Box itself,
    // while "^ViewBase" has to climb to V.
    EXPECT_EQ(box->m_list, (std::vector<SceneObject*>{At("V"), At("V/Box"), At("V/Lamp"), At("V/Box/Kid")}));
    // Self has a view of its own, and that one wins over the view on its parent V.
    EXPECT_EQ(Get<Recorder>("V/Self")->m_other, At("V/Self"));
}

TEST_F(SceneLoaderTest, ABindingToTheNearestHandlerReachesADerivedView) {
    auto r = Load(R"j({"objects": [{"name": "BG007", "components": [{"type": "View7"}], "children": [
        {"name": "Spot", "components": [{"type": "Button", "m_onClick": ["^OnClick(4)", "^ViewBase:OnClick(5)",
                                                                          "^OnClick()"]}]}]}]})j");
    ASSERT_TRUE(r.ok) << r.error;
    Get<Button>("BG007/Spot")->Click();
    // The plain form looks for the nearest object with such a handler, the second names the
    // component type first, and the empty brackets choose the version without an argument.
    EXPECT_EQ(Get<View7>("BG007")->clicks, (std::vector<int>{4, 5, -1}));
}

// Objects nested far deeper than any scene: refused with a message, not a blown stack.
TEST_F(SceneLoaderTest, ObjectsNestedThousandsDeepAreRefused) {
    // Deep enough that a loader or parser calling itself for each level without a limit could run
    // out of stack. Every level opens an object and an array, so the second loop has to close them
    // in pairs.
    constexpr int kDepth = 20000;
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kDepth; ++i) text += R"({"name": "a", "children": [)";
    for (int i = 0; i < kDepth; ++i) text += "]}";
    text += "]}";
    auto r = Load(text);
    EXPECT_FALSE(r.ok);
    // Only the start of the message is printed, in case it carries a path of thousands of names.
    EXPECT_NE(r.error.find("levels deep"), std::string::npos) << r.error.substr(0, 200);
    EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

// A scene "file" that is a pipe would block a plain read for ever.
TEST_F(SceneLoaderTest, ASceneThatIsNoRegularFileReadsAsMissing) {
    // The file is removed before it is made as well as after, because mkfifo fails if the name is
    // still there from an earlier run with the same process id.
    const std::string fifo = std::filesystem::temp_directory_path() / ("tundra-scene-fifo-" + std::to_string(::getpid()));
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing ever writes to the pipe, so an ordinary open for reading would wait here and hang
    // the test run. The loader has to look at the kind of file first.
    auto r = SceneLoader::LoadPath(fifo, scene.Root());
    ::unlink(fifo.c_str());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("not found"), std::string::npos) << r.error;
}

// One way of writing a binding and the calls expected from two buttons that both carry it. T has a
// Recorder; its child B has none, and its child S has one. The two results therefore differ where
// the search stops at the nearest match, and agree where the binding names T outright.
struct ShortBinding {
    const char* binding;
    const char* fromB;  // "<recorder path>: <call>" when the button T/B is clicked
    const char* fromS;  // the same for T/S, whose object has a Recorder of its own
};

class ShortBindingTest : public SceneLoaderTest, public ::testing::WithParamInterface<ShortBinding> {
protected:
    // Clicks one button and lists the calls on both Recorders, T first, as in "T: int 3". Both
    // lists are cleared afterwards, so a second click in the same test starts from nothing. A call
    // that landed on the wrong object, or on both, shows up in the text.
    std::string ClickAndCollect(const char* button) {
        Get<Button>(button)->Click();
        std::string out;
        for (const char* path : {"T", "T/S"}) {
            for (auto& call : Get<Recorder>(path)->calls) out += (out.empty() ? "" : ", ") + std::string(path) + ": " + call;
            Get<Recorder>(path)->calls.clear();
        }
        return out;
    }
};

TEST_P(ShortBindingTest, CallsTheHandlerOnTheObjectItNames) {
    std::string text = R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}], "children": [
        {"name": "B", "components": [{"type": "Button", "m_onClick": [@]}]},
        {"name": "S", "components": [{"type": "Recorder"}, {"type": "Button", "m_onClick": [@]}]}]}]})j";
    // dump adds the quotes and escapes those inside, so a binding such as ^OnString("") becomes a
    // valid JSON string.
    const std::string binding = nlohmann::json(GetParam().binding).dump();
    // Fills in both places marked @. The search starts again from the beginning each time, so a
    // binding that itself contained an @ would keep this loop going for ever.
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, binding);
    auto r = Load(text);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(ClickAndCollect("T/B"), GetParam().fromB);
    EXPECT_EQ(ClickAndCollect("T/S"), GetParam().fromS);
}

// A caret binding on S stops at S's own Recorder, while "/T:" and "..:" lead to T from either
// button. The long string case has escaped quotes, brackets and a backslash in its argument: the
// ")" after x must not end the call, and the handler has to receive the text with the escapes
// undone.
INSTANTIATE_TEST_SUITE_P(
    Forms, ShortBindingTest,
    ::testing::Values(ShortBinding{"^OnInt(3)", "T: int 3", "T/S: int 3"},
                      ShortBinding{"^OnNone()", "T: none", "T/S: none"},
                      ShortBinding{"^OnBool(true)", "T: bool true", "T/S: bool true"},
                      ShortBinding{"^OnBool(false)", "T: bool false", "T/S: bool false"},
                      ShortBinding{R"j(^OnString("a \"q\" (x) \\"))j", R"j(T: string a "q" (x) \)j",
                                   R"j(T/S: string a "q" (x) \)j"},
                      ShortBinding{"^OnString(\"\")", "T: string ", "T/S: string "},
                      ShortBinding{"/T:OnInt(-2)", "T: int -2", "T: int -2"},
                      ShortBinding{"..:OnInt(1)", "T: int 1", "T: int 1"},
                      ShortBinding{"^Recorder:OnInt(5)", "T: int 5", "T/S: int 5"}));

// A scene that must be refused. "what" also becomes the test's name, and mustMention is a piece of
// the message, chosen so that it proves the load failed for the intended reason and not for some
// other one.
struct BadScene {
    const char* what;
    const char* text;
    const char* mustMention;
};

class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {};

// Each message has to start the reader at the right file, here "fixture". A failed load must also
// leave the scene empty, even where the fault, such as a reference to nowhere, can be known only
// once the objects have been made.
TEST_P(BadSceneTest, FailsWithFileAndObjectPathAndLeavesNothingBehind) {
    const BadScene& c = GetParam();
    auto r = Load(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("fixture"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mustMention), std::string::npos) << r.error;
    EXPECT_EQ(scene.Root()->ChildCount(), 0u);
}

// The table runs from broken JSON through fields and bindings to includes. Some cases pin where
// the blame goes: "fixture > t/Spot" is the chain of includes, used when the merged piece is at
// fault, while a bad "set" target or include key is reported against the including file alone.
// 99999999999 is well-formed but above 2147483647, so it must be refused rather than wrapped.
// "../../.." climbs from A past the top of the scene.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneTest,
    ::testing::Values(
        BadScene{"not json", R"j({"objects": [)j", "parse"},
        BadScene{"unknown component", R"j({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})j",
                 "/Fixture/A: unknown component \"Nope\""},
        BadScene{"unknown field",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_cuont": 1}]}]})j",
                 "/Fixture/A: Recorder.m_cuont: unknown field"},
        BadScene{"wrong field type",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_count": "three"}]}]})j",
                 "wrong type"},
        BadScene{"dangling reference",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "/Gone"}]}]})j",
                 "m_other: no object at \"/Gone\""},
        BadScene{"reference lacking the component",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_peer": "/B"}]},
                                 {"name": "B"}]})j",
                 "lacks the component"},
        BadScene{"unknown handler",
                 R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button",
                    "m_onClick": [{"target": "/T", "handler": "OnMissing"}]}]}]})j",
                 "no handler \"OnMissing\""},
        BadScene{"argument of the wrong kind",
                 R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button",
                    "m_onClick": [{"target": "/T", "handler": "OnInt", "arg": true}]}]}]})j",
                 "another kind of argument"},
        BadScene{"object without a name", R"j({"objects": [{"pos": [0, 0]}]})j", "needs a \"name\""},
        BadScene{"unknown object key", R"j({"objects": [{"name": "A", "colour": 1}]})j", "unknown key"},
        BadScene{"missing include", R"j({"objects": [{"include": "no/such/file"}]})j", "not found"},
        BadScene{"unknown binding key",
                 R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button",
                    "m_onClick": [{"target": "/T", "handler": "OnInt", "args": 1}]}]}]})j",
                 "unknown binding key \"args\""},
        // Short bindings
        BadScene{"short binding without a call",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnInt(3"]}]}]})j",
                 "/Fixture/B: Button.m_onClick: the binding \"^OnInt(3\" must end in a call"},
        BadScene{"short binding without a target",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["OnInt(3)"]}]}]})j",
                 "needs a target"},
        BadScene{"short binding with a bad handler name",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["^On Int(3)"]}]}]})j",
                 "no valid handler name"},
        BadScene{"short binding with a word for an argument",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnInt(three)"]}]}]})j",
                 "not an int"},
        BadScene{"short binding with an int too large",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnInt(99999999999)"]}]}]})j",
                 "not an int"},
        BadScene{"short binding with an open string",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnString(\"a)"]}]}]})j",
                 "not an int"},
        BadScene{"short binding that nothing above offers",
                 R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}]},
                   {"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnInt(1)"]}]}]})j",
                 "/Fixture/B: binding \"^OnInt(1)\": no handler \"OnInt\" on this object or a parent"},
        BadScene{"short binding of the wrong argument kind",
                 R"j({"objects": [{"name": "T", "components": [{"type": "Recorder"}], "children": [
                   {"name": "B", "components": [{"type": "Button", "m_onClick": ["^OnInt(true)"]}]}]}]})j",
                 "another kind of argument"},
        BadScene{"short binding to a missing path",
                 R"j({"objects": [{"name": "B", "components": [{"type": "Button", "m_onClick": ["/Nowhere:OnInt(1)"]}]}]})j",
                 "binding \"/Nowhere:OnInt(1)\": no object at \"/Nowhere\""},
        // Self and nearest-type references
        BadScene{"nearest of an unregistered type",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "^Nope"}]}]})j",
                 "m_other: no object at \"^Nope\": no component type \"Nope\" is registered"},
        BadScene{"nearest of a type nothing above has",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "^ViewBase"}]}]})j",
                 "neither this object nor a parent has a ViewBase"},
        BadScene{"bare caret in a reference",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "^"}]}]})j",
                 "needs a component type"},
        BadScene{"path below the nearest type that is not there",
                 R"j({"objects": [{"name": "V", "components": [{"type": "View7"}], "children": [
                   {"name": "A", "components": [{"type": "Recorder", "m_list": ["^ViewBase/Gone"]}]}]}]})j",
                 "/Fixture/V/A: m_list: no object at \"^ViewBase/Gone\""},
        BadScene{"parent above the top",
                 R"j({"objects": [{"name": "A", "components": [{"type": "Recorder", "m_other": "../../.."}]}]})j",
                 "no object at \"../../..\""},
        // Includes with overrides
        BadScene{"set on a component the root lacks",
                 R"j({"objects": [{"include": "t/Spot", "set": {"Recorder": {"m_count": 1}}}]})j",
                 "fixture: /Fixture/Spot: include \"t/Spot\": set.Recorder: its root object has no Recorder component"},
        BadScene{"set on a component missing two includes down",
                 R"j({"objects": [{"include": "t/SpotPiece", "set": {"Recorder": {"m_count": 1}}}]})j",
                 "set.Recorder: its root object has no Recorder component"},
        BadScene{"unknown field through set",
                 R"j({"objects": [{"include": "t/Spot", "set": {"Button": {"m_onClik": []}}}]})j",
                 "fixture > t/Spot: /Fixture/Spot: Button.m_onClik: unknown field"},
        BadScene{"set that changes the type",
                 R"j({"objects": [{"include": "t/Spot", "set": {"Button": {"type": "Image"}}}]})j",
                 "set.Button: \"type\" cannot be set"},
        BadScene{"set that is not an object",
                 R"j({"objects": [{"include": "t/Spot", "set": ["Button"]}]})j", "\"set\" maps component types"},
        BadScene{"unknown include key",
                 R"j({"objects": [{"include": "t/Spot", "children": []}]})j",
                 "fixture: /Fixture: include \"t/Spot\": unknown key \"children\""},
        BadScene{"overrides on a file of several roots",
                 R"j({"objects": [{"include": "t/Two", "name": "X"}]})j", "exactly one root object"},
        BadScene{"override of the wrong type",
                 R"j({"objects": [{"include": "t/Spot", "active": 1}]})j", "fixture > t/Spot: /Fixture/Spot: bad \"active\""}),
    [](const auto& info) {
        std::string n = info.param.what;
        // googletest accepts only letters, digits and underscores in these names and requires them
        // to be unique, so two descriptions must not become equal here: "unknown field" turns into
        // "unknown_field". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Walks one SceneManager through loading two scenes, unloading one and failing on a third. The
// steps build on each other: FixtureRoom refers to an object inside FixtureMain, so FixtureMain
// has to be loaded first and stay loaded.
TEST(SceneManagerTest, LoadsAreSeenOnALaterFrameAndPathsCrossScenes) {
    testing_support::RegisterTestComponents();
    AssetRoot::Set(TUNDRA_TEST_FIXTURES);
    auto& sm = SceneManager::Instance();
    // The manager is shared by the whole process, so scenes left by another test would turn up in
    // the lookups and in SceneNames.
    sm.UnloadAll();

    auto main = sm.LoadSceneAsync("FixtureMain");
    // The request alone changes nothing: until the next Poll the scene cannot be found, and
    // callers must not count on its objects.
    EXPECT_FALSE(main->IsDone());
    EXPECT_EQ(sm.GetScene("FixtureMain"), nullptr);
    sm.Poll();
    ASSERT_TRUE(main->IsDone());
    ASSERT_TRUE(main->ok) << main->error;

    // The included panel sits in the including scene and reaches its objects.
    SceneObject* panel = sm.Find("Panel");
    ASSERT_NE(panel, nullptr);
    // Full paths begin with the scene's name. The panel came from an included file, but its path
    // shows only the scene it was placed in.
    EXPECT_EQ(panel->Path(), "/FixtureMain/Panel");
    EXPECT_EQ(panel->GetComponent<Recorder>()->m_other, sm.Find("Shared"));

    auto room = sm.LoadSceneAsync("FixtureRoom");
    sm.Poll();
    ASSERT_TRUE(room->ok) << room->error;
    // A path that begins with another scene's name crosses over to it, and the reference holds the
    // very object in FixtureMain.
    EXPECT_EQ(sm.Find("Room")->GetComponent<Recorder>()->m_other, sm.ResolvePath("/FixtureMain/Panel/Close"));
    EXPECT_EQ(sm.SceneNames(), (std::vector<std::string>{"FixtureMain", "FixtureRoom"}));

    auto unload = sm.UnloadSceneAsync("FixtureRoom");
    sm.Poll();
    // The unload reports success before the objects are really gone. They disappear from Find at
    // once, but FlushDestroyed and one more Poll come before the name list is checked.
    EXPECT_TRUE(unload->ok);
    EXPECT_EQ(sm.Find("Room"), nullptr);  // going at the end of the frame, no longer found
    SceneObject::FlushDestroyed();
    sm.Poll();
    EXPECT_EQ(sm.SceneNames(), (std::vector<std::string>{"FixtureMain"}));

    auto missing = sm.LoadSceneAsync("NoSuchScene");
    sm.Poll();
    // IsDone says only that the request is finished; whether it worked is in ok. A missing scene
    // must still finish, or a caller waiting for it would wait for ever.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->ok);
    sm.UnloadAll();
}

}  // namespace

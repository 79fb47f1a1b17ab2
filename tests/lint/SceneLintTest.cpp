// Every scene file of the game loads, and everything it names exists: references and
// bindings (checked by the loader), sprites, sound clips and animation controllers.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ComponentSetup.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr const char* kMainScene = "MainScene";

// Walks the object and all its descendants, appending to one list instead of stopping, so a single
// run reports every problem in the scene.
void CollectProblems(const SceneObject& o, std::vector<std::string>& problems) {
    auto missingFile = [&](const std::string& what, const std::string& file) {
        // An empty name means nothing is assigned and passes; only a name that is set must resolve
        // to a file under the asset root.
        if (!file.empty() && !fs::exists(AssetRoot::File(file)))
            problems.push_back(o.Path() + ": " + what + " \"" + file + "\" does not exist");
    };
    if (auto* image = o.GetComponent<Image>()) missingFile("sprite", image->Sprite());
    if (auto* source = o.GetComponent<AudioSource>()) missingFile("clip", source->ClipPath());
    if (auto* anim = o.GetComponent<AnimationStateMachine>())
        for (auto& p : anim->Validate()) problems.push_back(o.Path() + ": " + p);
    for (auto& c : o.Children()) CollectProblems(*c, problems);
}

std::vector<std::string> TopLevelScenes() {
    std::vector<std::string> names;
    // Not recursive: a .json file in a subfolder of scenes gets no test case.
    for (auto& e : fs::directory_iterator(AssetRoot::File("scenes")))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    // Directory order is unspecified; sorting keeps each scene's parameter index the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

class SceneLint : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        tundra::RegisterAllComponents();
    }
};

TEST_P(SceneLint, LoadsOnTopOfTheMainSceneAndNamesOnlyWhatExists) {
    auto& sm = SceneManager::Instance();
    // The manager is shared by all cases, and a failed ASSERT returns before the final unload, so
    // each case clears it first.
    sm.UnloadAll();
    std::string error;
    Scene* main = sm.LoadSceneNow(kMainScene, &error);
    ASSERT_NE(main, nullptr) << error;
    // The main scene's own case reuses the loaded one rather than loading it twice.
    Scene* scene = GetParam() == kMainScene ? main : sm.LoadSceneNow(GetParam(), &error);
    ASSERT_NE(scene, nullptr) << error;
    std::vector<std::string> problems;
    CollectProblems(*scene->Root(), problems);
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    sm.UnloadAll();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneLint, ::testing::ValuesIn([] {
                             // The parameter list is built before SetUpTestSuite runs, so the root
                             // has to be set here too.
                             AssetRoot::Set(TUNDRA_BUILD_ASSETS);
                             return TopLevelScenes();
                         }()));

}  // namespace

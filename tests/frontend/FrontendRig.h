/*
 * Gives each front-end test a clean start and a way into a chosen scene. SetUp provides an empty
 * data directory, reset save data, an empty list of opened URLs and an en-US system; TearDown puts
 * the shared state back. Open then starts the main scene, waits for the texts and asks the probe
 * for the scene. As SetUp and TearDown are complete in themselves, a test may call them between
 * the cases of a table.
 */
#pragma once
// The real main scene in a headless engine with the game's own string table, and a probe
// as the boot scene that sends the run to the front-end scene a test asks for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "frontend/FrontendComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/system/OpenUrl.h"
#include "platform/system/Paths.h"
#include "scene/PurposeWindow.h"
#include "scene/SceneTestSupport.h"
#include "text/TextTestSupport.h"

namespace frontend_test {

class FrontendRig : public scene_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tundra::RegisterFrontendComponents(platform::ComponentRegistry::Instance());
        tundra::GlobalData::ResetSaveData();
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so the directory is emptied first.
        m_dataDir = std::filesystem::temp_directory_path() / ("tundra-frontend-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        platform::Paths::SetDataDirOverride(m_dataDir.string());
        platform::ClearOpenedUrls();
        text_testing::UseSystemLanguage({"en-US"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        // A save job may still be writing, so it has to finish before the directory override is
        // dropped and the directory deleted.
        tundra::KovFile::WaitForAllJobs();
        platform::Paths::SetDataDirOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        tundra::GlobalData::ResetSaveData();
        tundra::GlobalData::ChangeLanguage(tundra::KovLanguage::KOV_LANGUAGE_NON);
        text_testing::ForgetLanguage();
    }

    // The main scene with the texts read, then `scene` asked for and started.
    void Open(tundra::SCENE_NO scene, const std::string& controller) {
        StartMainScene();
        tundra::GlobalData::Init();
        ASSERT_TRUE(FramesUntil([] { return tundra::GlobalData::IsLoad(); }, 60));
        ASSERT_NE(scene_test::ProbeScene::g_last, nullptr);
        // Runs after the texts have loaded but before the scene is requested, so a test can
        // prepare what the new scene will find, such as music already playing. SetUp and TearDown
        // leave the hook in place.
        if (m_beforeScene) m_beforeScene(*scene_test::ProbeScene::g_last);
        scene_test::ProbeScene::g_last->NextScene(scene);
        ASSERT_TRUE(FramesUntil([&] { return Find(controller) != nullptr; }, 60));
        Frames(1);
    }
    platform::SceneObject* Find(const std::string& path) const {
        // Only the part before the first slash is looked up among the scenes; the rest goes to
        // FindChild as one path. CreditList/Content/Entry1 becomes CreditList and Content/Entry1.
        const size_t slash = path.find('/');
        platform::SceneObject* o = platform::SceneManager::Instance().Find(path.substr(0, slash));
        return o && slash != std::string::npos ? o->FindChild(path.substr(slash + 1)) : o;
    }
    template <class T>
    T* Get(const std::string& path) const {
        platform::SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // False for a hidden object and also for a path that finds nothing, so a false result does not
    // prove that the object exists.
    bool Shown(const std::string& path) const {
        platform::SceneObject* o = Find(path);
        return o && o->IsActiveInHierarchy();
    }
    // Answers the open message window with button `no` and waits until it has closed.
    bool AnswerWindow(int no) {
        // Gives false when there is no window, or when it is not ready or not answered within 120
        // frames each. A selection of -1 means no answer yet.
        auto* window = Get<tundra::PurposeWindow>("PurposeWindow");
        if (!window) return false;
        if (!FramesUntil([&] { return window->Status() == tundra::PurposeWindow::PURPOSE_STATUS_BUTTON_WAIT; }, 120))
            return false;
        window->OnClickButton(no);
        return FramesUntil([&] { return window->GetWindowSelectButton() != -1; }, 120);
    }
    std::string MusicPlaying() const {
        auto* bgm = Get<platform::AudioSource>("MainSceneCamera/BGM");
        return bgm && bgm->IsPlaying() && bgm->Clip() ? bgm->Clip()->Name() : "";
    }
    bool SaveWritten() const { return std::filesystem::exists(m_dataDir / "save.bin"); }

    std::function<void(scene_test::ProbeScene&)> m_beforeScene;
    std::filesystem::path m_dataDir;
};

}  // namespace frontend_test

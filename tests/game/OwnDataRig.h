#pragma once
// The start and end that the rigs opening the real game scene share: the game keeps its
// save and memo pages in a data folder of the test's own, for a player whose device speaks
// the locale given, and the record is read before the test begins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "platform/system/Paths.h"
#include "platform/system/SystemLanguage.h"
#include "scene/SceneTestSupport.h"
#include "text/KovLanguage.h"

namespace gamescene_test {

class OwnDataRig : public scene_test::EngineTest {
protected:
    // A new record and an empty data folder; `rig` tells the folder apart from other rigs'.
    void UseOwnData(const std::string& rig, const char* locale = "en-US") {
        EngineTest::SetUp();
        tundra::RegisterAllComponents();
        tundra::GlobalData::ResetSaveData();
        platform::SystemLanguage::SetOverride({locale});
        tundra::KovLanguage::Reset();
        m_dataDir = std::filesystem::temp_directory_path() / ("tundra-" + rig + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        platform::Paths::SetDataDirOverride(m_dataDir.string());
    }
    // The main scene running and the record read from the folder.
    void StartAndLoad() {
        StartMainScene();
        tundra::GlobalData::Init();
        ASSERT_TRUE(FramesUntil([] { return tundra::GlobalData::IsLoad(); }));
    }
    void TearDown() override {
        EngineTest::TearDown();
        tundra::KovFile::WaitForAllJobs();
        platform::Paths::SetDataDirOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        platform::SystemLanguage::ClearOverride();
        tundra::KovLanguage::Reset();
        tundra::GlobalData::ResetSaveData();
    }

    std::filesystem::path m_dataDir;
};

}  // namespace gamescene_test

#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "foundation/KovFile.h"
#include "platform/system/FileIO.h"
#include "platform/system/Paths.h"

// A fresh folder that stands in for the data folder for the length of one test.
class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tundra-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::Paths::SetDataDirOverride(m_dir);
    }
    void TearDown() override {
        tundra::KovFile::WaitForPendingWrites();
        platform::Paths::SetDataDirOverride("");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }

    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(platform::FileIO::WriteFileAtomic(PathOf(name), bytes));
    }

    // Guards against a hang only; no test depends on how long a job takes.
    static bool WaitEnd(const tundra::KovFile& file) {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!file.IsEnd()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    std::string m_dir;
};

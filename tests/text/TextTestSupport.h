#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/GlobalData.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/system/SystemLanguage.h"
#include "text/KovLanguage.h"

namespace text_testing {

// A clean language state around each test: a system that reports the given locales,
// no language service, no choice, a fresh save record.
inline void UseSystemLanguage(const std::vector<std::string>& locales) {
    platform::SystemLanguage::SetOverride(locales);
    tundra::KovLanguage::SetLanguageService(nullptr);
    tundra::KovLanguage::Reset();
}

inline void ForgetLanguage() {
    platform::SystemLanguage::ClearOverride();
    tundra::KovLanguage::SetLanguageService(nullptr);
    tundra::KovLanguage::Reset();
    tundra::GlobalData::SetSaveData(tundra::SaveData{});
}

// An asset folder of the test's own: each file is named after its address.
class TempAssets {
public:
    struct File {
        std::string address;
        std::string text;
    };
    TempAssets(std::initializer_list<File> files) : TempAssets(std::vector<File>(files)) {}
    // One file, or none when text is none.
    TempAssets(const std::string& address, const char* text)
        : TempAssets(text ? std::vector<File>{{address, text}} : std::vector<File>{}) {}

    explicit TempAssets(const std::vector<File>& files) {
        m_previous = platform::AssetRoot::Dir();
        static int serial = 0;
        m_dir = std::filesystem::temp_directory_path() /
                ("tundra-text-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(m_dir);
        std::string catalog = R"({"addresses": {)";
        bool first = true;
        for (const File& f : files) {
            std::ofstream(m_dir / (f.address + ".json"), std::ios::binary) << f.text;
            catalog += (first ? "" : ", ") + ("\"" + f.address + "\": \"" + f.address + ".json\"");
            first = false;
        }
        catalog += "}}";
        std::ofstream(m_dir / "catalog.json", std::ios::binary) << catalog;
        platform::AssetRoot::Set(m_dir.string());
        platform::AssetLoader::Instance().ReloadCatalog();
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    ~TempAssets() {
        platform::AssetLoader::Instance().WaitForReads();
        platform::AssetLoader::Instance().Poll();
        platform::AssetRoot::Set(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
    std::string m_previous;
};

// One frame boundary for asset loads: what was asked for arrives in this poll.
inline void NextFrame() {
    platform::AssetLoader::Instance().WaitForReads();
    platform::AssetLoader::Instance().Poll();
}

}  // namespace text_testing

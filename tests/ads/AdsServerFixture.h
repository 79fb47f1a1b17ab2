#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ServerProcess.h"
#include "ads/KovHttp.h"
#include "platform/net/HttpClient.h"

// A fresh folder for one test, with the config and banner picture of a tundra-server that
// the fixture starts on a free loopback port and stops again after the test.
class TempFolderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback only: a proxy from the environment must not see these requests.
        ::setenv("no_proxy", "*", 1);
    }
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tundra-ads-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    void Put(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string m_dir;
};

class AdsServerTest : public TempFolderTest {
protected:
    static constexpr const char* kConfig = R"({
      "pictureDir": ".",
      "adOrder": [
        {"lang": "NL ", "device": "Android", "order": ["1", 0]},
        {"lang": "EN", "device": "Android", "order": [1, 0]},
        {"order": [0, 1]}
      ],
      "banners": [
        {"picture": "pics/banner.png", "google": "https://play.google.com/store/apps/details?id=test",
         "url": "https://example.com/tundra/", "lang": ["EN"]}
      ],
      "replies": [
        {"path": "adv/try/list/", "json": [1, 0]},
        {"path": "adv/try/not-json/", "text": "this is not JSON"},
        {"path": "adv/try/big-numbers/",
         "json": {"big": 9007199254740993, "min": -9223372036854775808, "max": 9223372036854775807}},
        {"path": "adv/try/error-300/", "json": {"ERROR_NO": 300, "why": "bad ID"}},
        {"path": "adv/try/error-string/", "json": {"ERROR_NO": "300"}},
        {"path": "adv/try/error-fraction/", "json": {"ERROR_NO": 1.5}},
        {"path": "adv/try/error-wide/", "json": {"ERROR_NO": 4294967596}},
        {"path": "adv/try/error-negative/", "json": {"ERROR_NO": -2}},
        {"path": "adv/try/error-zero/", "json": {"ERROR_NO": 0, "a": 1}},
        {"path": "adv/try/empty-object/", "json": {}},
        {"path": "adv/try/maintenance/", "status": 503, "json": {"ERROR_NO": 0}}
      ]
    })";

    void SetUp() override {
        TempFolderTest::SetUp();
        Put("config.json", kConfig);
        Put("pics/banner.png", Picture());
        ASSERT_TRUE(m_server.Start(PathOf("config.json"), m_dir)) << m_server.Errors();
    }
    void TearDown() override {
        m_server.Stop();
        TempFolderTest::TearDown();
    }

    // Stands in for a picture: the signature, then every byte value, zero included.
    static std::string Picture() {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        for (int round = 0; round < 4; ++round)
            for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
        return bytes;
    }

    std::string Url(const std::string& path) const { return m_server.Base() + path; }

    testing_support::ServerProcess m_server;
};

// Runs the engine's first frame stage until the request has ended. Guards against a hang
// only; nothing depends on how long a request takes.
inline bool RunFramesUntilEnd(const tundra::KovHttp& http) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!http.IsEnd()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        platform::HttpClient::Instance().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline bool RunFramesUntilDone(const platform::HttpTransfer& t) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!t.IsDone()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        platform::HttpClient::Instance().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

#pragma once
// A tundra-server for the game's own ad code: the real ad-order and banner routes, a real
// banner picture, and fixed odd replies at paths of their own that the tests point the
// server settings at. Every odd reply would pass as a good answer if its fault were
// ignored (an order of {1, 0}, a complete banner), so a test sees the fault handled.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "AdsServerFixture.h"
#include "ads/AdServers.h"
#include "platform/core/Log.h"
#include "platform/gfx/Texture2D.h"
#include "text/KovLanguage.h"

class GameServerTest : public TempFolderTest {
protected:
    static constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=test";
    static constexpr const char* kWebLink = "https://example.com/tundra/";
    static constexpr int kPictureWidth = 48;
    static constexpr int kPictureHeight = 8;

    static constexpr const char* kConfig = R"({
      "pictureDir": ".",
      "adOrder": [
        {"lang": "EN", "device": "Android", "order": [1, 0]},
        {"lang": "NL ", "device": "Android", "order": ["1", 1]},
        {"order": [0, 1]}
      ],
      "banners": [
        {"picture": "pics/banner.png", "google": "https://play.google.com/store/apps/details?id=test",
         "url": "https://example.com/tundra/", "lang": ["EN"]}
      ],
      "replies": [
        {"path": "adv/try/404/", "status": 404,
         "json": {"0": 1, "1": 0, "banner": "pics/banner.png", "google": "https://a.example/", "url": "https://b.example/"}},
        {"path": "adv/try/list/", "json": [{"0": 1, "1": 0}]},
        {"path": "adv/try/error-300/",
         "json": {"ERROR_NO": 300, "0": 1, "1": 0,
                  "banner": "pics/banner.png", "google": "https://a.example/", "url": "https://b.example/"}},
        {"path": "adv/try/no-url/", "json": {"banner": "pics/banner.png", "google": "https://a.example/"}},
        {"path": "adv/try/number-link/", "json": {"banner": "pics/banner.png", "google": 7, "url": "https://b.example/"}},
        {"path": "adv/try/file-link/",
         "json": {"banner": "pics/banner.png", "google": "file:///etc/passwd", "url": "https://b.example/"}},
        {"path": "adv/try/intent-link/",
         "json": {"banner": "pics/banner.png", "google": "intent://scan/#Intent;scheme=zxing;end", "url": "https://b.example/"}},
        {"path": "adv/try/missing-picture/",
         "json": {"banner": "gone.png", "google": "https://a.example/", "url": "https://b.example/"}},
        {"path": "adv/try/junk-picture/",
         "json": {"banner": "junk.png", "google": "https://a.example/", "url": "https://b.example/"}},
        {"path": "adv/try/junk-picture/junk.png", "text": "this is no picture"}
      ]
    })";

    void SetUp() override {
        TempFolderTest::SetUp();
        Put("config.json", kConfig);
        std::filesystem::create_directories(PathOf("pics"));
        ASSERT_TRUE(Picture()->SavePng(PathOf("pics/banner.png")));
        ASSERT_TRUE(m_server.Start(PathOf("config.json"), m_dir)) << m_server.Errors();
        tundra::KovLanguage::Reset();
        tundra::KovLanguage::ChangeLang(tundra::KOV_LANGUAGE_EN);
    }
    void TearDown() override {
        tundra::AdServers::Reset();
        tundra::KovLanguage::Reset();
        m_server.Stop();
        TempFolderTest::TearDown();
    }

    // A picture whose every pixel differs from its neighbours, so a flipped, shifted or
    // half-decoded copy shows.
    static std::shared_ptr<platform::Texture2D> Picture() {
        auto p = std::make_shared<platform::Texture2D>(kPictureWidth, kPictureHeight);
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x)
                p->SetPixel(x, y, {uint8_t(x * 5), uint8_t(y * 30), uint8_t(255 - x), 255});
        return p;
    }

    std::string Url(const std::string& path) const { return m_server.Base() + path; }

    static int CountOf(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // The server's request lines so far (its first line, the address, left out). Waits a
    // moment for lines still on their way, since the server logs after it has answered.
    std::string RequestLog(size_t atLeast = 0) const {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            std::string out = m_server.Output();
            size_t first = out.find('\n');
            std::string requests = first == std::string::npos ? "" : out.substr(first + 1);
            size_t lines = size_t(std::count(requests.begin(), requests.end(), '\n'));
            if (lines >= atLeast || std::chrono::steady_clock::now() > giveUp) return requests;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testing_support::ServerProcess m_server;
};

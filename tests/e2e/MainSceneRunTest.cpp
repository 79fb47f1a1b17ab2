// The game's main scene in the real binary: what it holds, that it asks for the boot
// scene at once, and that its fade covers the scene loaded over it while the loading
// mark spins above the fade.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "AssetOverlay.h"
#include "HeadlessRun.h"

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        w = s->w;
        h = s->h;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            rgba.insert(rgba.end(), row, row + w * 4);
        }
        SDL_FreeSurface(s);
    }
    int Bright(int x0, int y0, int x1, int y1) const {  // pixels with every channel above 180, top-down rows
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &rgba[size_t(y * w + x) * 4];
                if (p[0] > 180 && p[1] > 180 && p[2] > 180) ++n;
            }
        return n;
    }
    bool SameIn(const Picture& o, int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 4; ++c)
                    if (rgba[size_t(y * w + x) * 4 + c] != o.rgba[size_t(y * w + x) * 4 + c]) return false;
        return true;
    }
};

TEST(MainSceneRun, AsksForTheBootSceneAndCoversItWhileTheLoadingMarkSpins) {
    e2e::AssetOverlay assets;
    // A stand-in boot scene: a large white text that the covering fade must hide.
    assets.WriteScene("BootScene", R"({"objects": [{"name": "InitText", "size": [540, 300],
        "components": [{"type": "Image", "m_color": "#ffffff", "m_raycastTarget": false}]}]})");
    const std::string dir = e2e::NewTempDir();
    auto r = e2e::RunHeadless(R"([{"wait": 3}, {"dump": "/MainScene"}, {"screenshot": ")" + dir +
                                  R"(/a.png"}, {"wait": 20}, {"screenshot": ")" + dir + R"(/b.png"}])",
                              assets.Args());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dump = nlohmann::json::parse(e2e::Lines(r.out).at(0));
    EXPECT_EQ(dump["scenes"], nlohmann::json::array({"MainScene", "BootScene"}));
    std::vector<std::string> names;
    for (auto& child : dump["tree"]["children"]) names.push_back(child["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"MainSceneCamera", "MyBannerCanvas", "DebugText", "BOMat", "LoadingAnim",
                                               "PurposeWindow"}));
    const auto& camera = dump["tree"]["children"][0];
    ASSERT_EQ(camera["children"].size(), 9u);  // the music source and eight effect channels
    EXPECT_EQ(camera["children"][0]["name"], "BGM");
    EXPECT_EQ(dump["tree"]["children"][4]["active"], true);

    Picture a(dir + "/a.png"), b(dir + "/b.png");
    ASSERT_EQ(a.w, 540);
    ASSERT_EQ(a.h, 960);
    EXPECT_EQ(a.Bright(0, 330, 540, 630), 0) << "the boot scene shows through the fade";
    // The loading mark in the lower right corner (centre at 476, 896), turning.
    EXPECT_GT(a.Bright(440, 860, 512, 932), 200);
    EXPECT_FALSE(a.SameIn(b, 440, 860, 512, 932));
    EXPECT_EQ(a.Bright(0, 0, 430, 960), 0);
}

}  // namespace

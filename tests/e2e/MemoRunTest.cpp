// The memo pad through the whole program, headless: opened from the game screen's memo
// button, a stroke drawn with the largest pen, the room copied onto the page through its
// yes/no window, closed; then the game started again on the same data folder, where the
// reopened pad shows the page it was closed with and writes back the same bytes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessRun.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"

namespace {

using nlohmann::json;
using tundra::GlobalData;

const std::string kArtifacts = TUNDRA_ARTIFACTS;

// The pad's page as the scene lays it out: 540 x 740 with its centre 110 above the
// screen's, so page row p (rows from the bottom) is screenshot row 739 - p from the top.
constexpr int kPageW = 540, kPageH = 740;
constexpr int kPageTopRow = 0;
constexpr size_t kPageBytes = size_t(3) * kPageW * kPageH;
// The room view the capture takes: 700 rows, from the top of the screen.
constexpr int kRoomH = 700;
constexpr int kCaptureBottom = 40;

// The stroke: page row 20 lies in the band below the copied room, so the copy keeps it.
// In design coordinates (origin lower left) the page's bottom edge is at y = 220.
constexpr int kStrokeRow = 20, kStrokeX0 = 100, kStrokeX1 = 300;
constexpr int kStrokeDesignY = 220 + kStrokeRow;
const std::string kPad = "/GameMainScene/Memo/Pad";
const std::string kBar = kPad + "/Bar";

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kPen{0xe7, 0x6f, 0x51};  // the third swatch of the palette

// A screenshot in rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgb> px;

    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!s) return;
        w = s->w;
        h = s->h;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) px.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
        SDL_FreeSurface(s);
    }
    Rgb At(int x, int yFromTop) const { return px[size_t(yFromTop * w + x)]; }
};

Rgb PagePixel(const std::vector<uint8_t>& file, int x, int row) {
    const size_t k = (size_t(row) * kPageW + size_t(x)) * 3;
    return {file[k], file[k + 1], file[k + 2]};
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::optional<std::vector<uint8_t>>> PageFiles(const std::string& dataDir) {
    std::vector<std::optional<std::vector<uint8_t>>> pages;
    for (int n = 0; n < 10; ++n) pages.push_back(ReadBytes(dataDir + "/memo" + std::to_string(n) + ".bin"));
    return pages;
}

json Tap(const std::string& path) { return {{"tap", path}}; }
json Wait(int frames) { return {{"wait", frames}}; }

// Into the house on view 1, with the opening story seen, and the pad slid in.
json OpenPadSteps() {
    return json::array({
        {{"until", "/GameMainScene/Quiz/BG001"}, {"active", true}, {"max", 600}},
        Wait(60),  // the scene's fade-in
        {{"expect", {{"phase", 100}, {"view", 1}, {"story", 0}}}},
    });
}

json Then(json steps, const json& more) {
    for (const json& s : more) steps.push_back(s);
    return steps;
}

json SlidePadIn() {
    return json::array({Tap("/GameMainScene/Interface/MemoButton"), {{"until", kPad}, {"active", true}, {"max", 60}},
                        Wait(40)});
}

class MemoRun : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(kArtifacts);
        m_data = e2e::NewTempDir() + "/data";
        std::filesystem::create_directories(m_data);
        GlobalData::SetSaveData(tundra::SaveData{});
        GlobalData::SetFlag(GlobalData::FLAG_ID_SCRIPT_001);
        GlobalData::SetBgNo(1);
        const auto save = GlobalData::GetSaveBin();
        std::ofstream(m_data + "/save.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(save.data()), std::streamsize(save.size()));
    }

    e2e::RunResult Play(const json& steps) {
        return e2e::RunHeadlessIn(m_data, steps.dump(), {"--start", "game", "--lang", "EN"});
    }

    std::string m_data;
};

TEST_F(MemoRun, APageDrawnAndCapturedIsThereAfterQuittingAndStartingAgain) {
    const std::string room = kArtifacts + "/memo_run_room.png";
    // The first run: draw, copy the room, close, quit.
    const json first = Then(OpenPadSteps(), Then(json::array({{{"screenshot", room}}}), Then(SlidePadIn(), json::array({
        Tap(kBar + "/PenButton"), Tap(kPad + "/PenSelect/Pen2"),
        Tap(kBar + "/ColorButton"), Tap(kPad + "/ColorSelect/Color2"),
        {{"drag", {{kStrokeX0, kStrokeDesignY}, {kStrokeX1, kStrokeDesignY}}}, {"frames", 10}},
        Tap(kBar + "/CaptureButton"),
        {{"until", "/MainScene/PurposeWindow/Button2Node"}, {"active", true}, {"max", 60}},
        Wait(30),
        Tap("/MainScene/PurposeWindow/Button2Node/Button2_0"),
        // The answer reaches the pad once the window has closed; headless, the render
        // camera then draws only when a picture is taken, and the copy lands a frame later.
        {{"until", "/MainScene/PurposeWindow/Dimmer"}, {"active", false}, {"max", 60}},
        Wait(5),
        {{"screenshot", kArtifacts + "/memo_run_capture_frame.png"}},
        Wait(2),
        {{"screenshot", kArtifacts + "/memo_run_drawn.png"}},
        Tap(kBar + "/CloseButton"),
        Wait(30),
        {{"until", kPad}, {"active", false}, {"max", 60}},
    }))));
    auto r1 = Play(first);
    ASSERT_EQ(r1.exitCode, 0) << r1.err;

    const auto written = PageFiles(m_data);
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(written[size_t(n)].has_value()) << "closing writes page " << n;
        ASSERT_EQ(written[size_t(n)]->size(), kPageBytes) << "page " << n;
    }
    const std::vector<uint8_t>& page = *written[0];
    const std::vector<uint8_t>& blank = *written[1];  // never drawn on
    for (int n = 2; n < 10; ++n) EXPECT_TRUE(*written[size_t(n)] == blank) << "page " << n << " was not drawn on";

    // The stroke, in the band under the copied room.
    for (int x = kStrokeX0; x <= kStrokeX1; x += 20) EXPECT_EQ(PagePixel(page, x, kStrokeRow), kPen) << "x " << x;
    EXPECT_EQ(PagePixel(page, 450, kStrokeRow), PagePixel(blank, 450, kStrokeRow)) << "past the stroke's end";
    EXPECT_EQ(PagePixel(page, 200, kStrokeRow + 12), PagePixel(blank, 200, kStrokeRow + 12)) << "above the pen";

    // The copy: page rows 40 to 739 are the room as the game screen showed it before the
    // pad came in; the arrows and the card counter drawn over the view are not in it.
    const Picture before(room);
    ASSERT_EQ(before.w, 540);
    ASSERT_EQ(before.h, 960);
    int same = 0;
    for (int p = kCaptureBottom; p < kCaptureBottom + kRoomH; ++p)
        for (int x = 0; x < kPageW; ++x) same += PagePixel(page, x, p) == before.At(x, kPageTopRow + kPageH - 1 - p);
    const int total = kRoomH * kPageW;
    EXPECT_GT(same, total * 95 / 100) << same << " of " << total << " pixels match the room";

    // The second run on the same folder: the pad opens on the page it was closed with.
    const std::string reopened = kArtifacts + "/memo_run_reopened.png";
    const json second = Then(OpenPadSteps(), Then(SlidePadIn(), json::array({
        {{"screenshot", kArtifacts + "/memo_run_reopened_see_through.png"}},
        Tap(kBar + "/AlphaButton"),  // opaque, so the screen shows the page's own colours
        Wait(2),
        {{"screenshot", reopened}},
        Tap(kBar + "/CloseButton"),
        Wait(30),
        {{"until", kPad}, {"active", false}, {"max", 60}},
    })));
    auto r2 = Play(second);
    ASSERT_EQ(r2.exitCode, 0) << r2.err;

    const Picture shown(reopened);
    ASSERT_EQ(shown.w, 540);
    ASSERT_EQ(shown.h, 960);
    int differing = 0;
    for (int p = 0; p < kPageH; ++p)
        for (int x = 0; x < kPageW; ++x) differing += !(shown.At(x, kPageTopRow + kPageH - 1 - p) == PagePixel(page, x, p));
    EXPECT_EQ(differing, 0) << "pixels of the reopened pad that are not the page's";

    // Closed again, the pad writes back what it read: the same bytes.
    const auto rewritten = PageFiles(m_data);
    for (int n = 0; n < 10; ++n) {
        ASSERT_TRUE(rewritten[size_t(n)].has_value()) << "page " << n;
        EXPECT_TRUE(*rewritten[size_t(n)] == *written[size_t(n)]) << "page " << n << " changed over a restart";
    }
}

}  // namespace

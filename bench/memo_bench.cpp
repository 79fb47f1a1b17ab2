// The memo pad of the real game scene, in-process and headless: one stroke step with the
// largest pen and the page's upload to the renderer, a whole frame while the player draws,
// and all ten pages written to their files the way the game scene writes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameRun.h"
#include "aids/Memo.h"
#include "app/ComponentSetup.h"
#include "foundation/GlobalData.h"
#include "foundation/KovFile.h"
#include "foundation/SaveData.h"
#include "game/GameMainScene.h"
#include "platform/assets/AssetLoader.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Texture2D.h"
#include "platform/input/Input.h"
#include "platform/system/Paths.h"
#include "platform/ui/Image.h"
#include "scene/MainSceneClass.h"

namespace {

using namespace platform;
using tundra::GameMainScene;
using tundra::GlobalData;
using tundra::Memo;

constexpr int kLargestPen = int(Memo::PEN_WIDTH.size()) - 1;
constexpr int kStrokeLength = 100;
constexpr const char* kSurface = "/GameMainScene/Memo/Pad/MemoImage";

// The game scene over the main scene with the pad open, and a software renderer of our
// own that the page is uploaded to as the window's renderer would upload it.
class PadRun {
public:
    PadRun() { m_error = m_game.Error().empty() ? OpenPad() : m_game.Error(); }

    ~PadRun() {
        m_device.reset();
        if (m_surface) SDL_FreeSurface(m_surface);
    }

    void Frame(const std::function<void()>& input = {}) { m_game.Frame(input); }
    // The page's pixels sent to the renderer (they changed since the last call).
    bool Upload() { return m_texture->Prepare(m_device) != nullptr; }
    // A point `x` pixels right of the page's left edge, on its middle row, in window pixels.
    Vec2 PagePixel(int x) const {
        return m_game.GetEngine().View().WorldToPixel(
            {m_surfacePos.x - float(m_memo->Width() / 2) + float(x), m_surfacePos.y});
    }

    Memo* Pad() const { return m_error.empty() ? m_memo : nullptr; }
    GameMainScene* Game() const { return m_game.Game(); }
    const std::string& Error() const { return m_error; }
    const std::string& DataDir() const { return m_game.DataDir(); }

private:
    // Empty when the pad is open on the game screen; otherwise what went wrong.
    std::string OpenPad() {
        GameMainScene* game = m_game.Game();
        m_memo = game->GetMemo();
        if (!m_memo || !m_memo->HasPages()) return "the game scene has no memo pad with pages";

        SceneObject* surface = SceneManager::Instance().ResolvePath(kSurface);
        auto* image = surface ? surface->GetComponent<Image>() : nullptr;
        m_texture = image ? image->GetTexture() : nullptr;
        if (!m_texture || m_texture.get() != m_memo->DrawTexture()) return "the surface does not show the page";
        game->MemoButtonClick();
        if (!m_game.FramesUntil([&] { return surface->IsActiveInHierarchy(); })) return "the pad did not open";
        for (int i = 0; i < 60; ++i) Frame();  // slid all the way in
        m_surfacePos = surface->WorldPosition();
        m_memo->OnSelectPen(kLargestPen);

        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        m_device = std::make_shared<RenderDevice>();
        m_device->sdl = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_device->sdl) return std::string("no software renderer: ") + SDL_GetError();
        if (!Upload()) return "the page cannot be uploaded";
        return {};
    }

    bench::GameRun m_game;
    Memo* m_memo = nullptr;
    std::shared_ptr<Texture2D> m_texture;
    Vec2 m_surfacePos;
    SDL_Surface* m_surface = nullptr;
    std::shared_ptr<RenderDevice> m_device;
    std::string m_error;
};

PadRun& Run() {
    static PadRun run;
    return run;
}

// One step of a stroke as the pad takes it each frame: a 100-pixel line with the largest
// pen painted into the page, the page copied to its texture and uploaded.
void BM_MemoStrokeStep(benchmark::State& state) {
    PadRun& run = Run();
    Memo* memo = run.Pad();
    if (!memo) return state.SkipWithError(run.Error().c_str());
    // Below the row the frame benchmark draws on, so that one sees its own strokes.
    const int y = memo->Height() / 4, x0 = memo->Width() / 2 - kStrokeLength / 2;
    bool forth = true;
    for (auto _ : state) {
        // Back and forth, so every step paints a full line, as a zigzag does.
        const int from = forth ? x0 : x0 + kStrokeLength;
        memo->PaintLine(from, y, forth ? x0 + kStrokeLength : x0, y);
        memo->SetBuffer();
        if (!run.Upload()) return state.SkipWithError("the upload failed");
        forth = !forth;
    }
    state.counters["page_px"] = double(memo->Width() * memo->Height());
}
BENCHMARK(BM_MemoStrokeStep)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the game scene while a stroke is drawn by the mouse across
// the pad, 100 pixels a frame, with the upload the window would do after it.
void BM_MemoStrokeFrame(benchmark::State& state) {
    PadRun& run = Run();
    Memo* memo = run.Pad();
    if (!memo) return state.SkipWithError(run.Error().c_str());
    auto& input = Input::Instance();
    const int x0 = memo->Width() / 2 - kStrokeLength / 2;
    run.Frame([&] { input.MouseDown(0, run.PagePixel(x0)); });
    if (!memo->IsStroke()) return state.SkipWithError("the press on the pad started no stroke");
    bool forth = true;
    for (auto _ : state) {
        const Vec2 to = run.PagePixel(forth ? x0 + kStrokeLength : x0);
        run.Frame([&] { input.MouseMove(to); });
        if (!run.Upload()) return state.SkipWithError("the upload failed");
        forth = !forth;
    }
    const bool drawing = memo->IsStroke();
    run.Frame([&] { input.MouseUp(0, input.MousePosition()); });
    if (!drawing) return state.SkipWithError("the stroke ended while measured");
    const auto page = memo->GetBuffer(memo->PageNo());
    const int mid = x0 + kStrokeLength / 2, row = memo->Height() / 2;
    if (!(page[size_t(row * memo->Width() + mid)] == memo->PenColour()))
        state.SkipWithError("the frames painted no line across the page");
}
BENCHMARK(BM_MemoStrokeFrame)->Unit(benchmark::kMicrosecond);

// Closing the pad writes the ten pages, one background job after the other as the game
// scene starts them on free frames: each page turned into its file's bytes, written to a
// temporary file, synced and renamed over the old one; timed until the last has landed.
void BM_MemoWriteTenPages(benchmark::State& state) {
    PadRun& run = Run();
    Memo* memo = run.Pad();
    if (!memo) return state.SkipWithError(run.Error().c_str());
    size_t bytes = 0;
    for (auto _ : state) {
        for (int n = 0; n < Memo::MEMO_MAX; ++n) {
            tundra::KovFile file;
            std::vector<uint8_t> page = tundra::MemoPageToFile(memo->GetBuffer(n));
            bytes += page.size();
            file.SaveFileData("memo" + std::to_string(n) + ".bin", std::move(page));
            tundra::KovFile::WaitForAllJobs();
            if (!file.IsEnd()) return state.SkipWithError("a page write did not end");
        }
    }
    const auto written = std::filesystem::file_size(Paths::DataDir() + "/memo9.bin");
    if (written != size_t(3) * size_t(memo->Width()) * size_t(memo->Height()))
        state.SkipWithError("the last page file does not hold a page");
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_MemoWriteTenPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

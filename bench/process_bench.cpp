// A whole headless run of the game, from process start to exit, with its peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"
#include "game/GameMainScene.h"

namespace {

std::string TempDir() {
    char pattern[] = "/tmp/tundra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

// Runs tundra with the arguments; returns the child's peak resident size in kB, -1 on failure.
// What the run prints goes to `out`.
long RunOnce(const std::string& dataDir, const std::string& script, const char* out = "/dev/null") {
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(out, "w", stdout)) _exit(126);
        execl(TUNDRA_BINARY, TUNDRA_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--script",
              script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

// Runs the game once per iteration on the script and reports the largest peak size.
void RunScript(benchmark::State& state, const std::string& steps) {
    const std::string dir = TempDir();
    const std::string script = dir + "/script.json";
    std::ofstream(script) << steps;
    long peak = 0;
    for (auto _ : state) {
        const long kb = RunOnce(dir, script);
        if (kb < 0) {
            state.SkipWithError("the headless run failed");
            return;
        }
        peak = std::max(peak, kb);
    }
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

void BM_HeadlessRun60Frames(benchmark::State& state) { RunScript(state, R"([{"wait": 60}])"); }
BENCHMARK(BM_HeadlessRun60Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// From process start through boot (texts, save) to the title scene's first frame.
void BM_HeadlessStartToTitle(benchmark::State& state) {
    RunScript(state, R"([{"until": "/TitleScene/TitleController", "active": true, "max": 600}])");
}
BENCHMARK(BM_HeadlessStartToTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Into the game from the title: a player who has seen the opening story continues, so the
// game scene goes from its load through the memo pages and its fade-in to the first frame
// where the rooms take taps (phase 100), with no story in between.
constexpr const char* kToTitle = R"({"until": "/TitleScene/TitleController", "active": true, "max": 600})";
// The title's half-second fade-in swallows taps until it has cleared.
constexpr const char* kTitleTap = R"({"wait": 60}, {"tap": "/TitleScene/TitleRoot/Buttons/ContinueButton"},
    {"until": "/GameMainScene", "active": true, "max": 600})";

void PutSaveWithOpeningSeen(const std::string& dir) {
    tundra::GlobalData::SetSaveData(tundra::SaveData{});
    tundra::GlobalData::SetFlag(tundra::GlobalData::FLAG_ID_SCRIPT_001);
    const auto bytes = tundra::GlobalData::GetSaveBin();
    std::ofstream(dir + "/save.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Frames from the game scene's load to its first phase-100 frame, found by a run that
// dumps the game state after each frame; -1 when it never gets there.
int FramesToRooms(const std::string& dir) {
    constexpr int kMaxFrames = 600;
    std::string steps = std::string("[") + kToTitle + "," + kTitleTap;
    for (int i = 0; i < kMaxFrames; ++i) steps += R"(, {"wait": 1}, {"dump": "/MainScene/BOMat"})";
    steps += "]";
    const std::string script = dir + "/frames.json", out = dir + "/frames.out";
    std::ofstream(script) << steps;
    PutSaveWithOpeningSeen(dir);
    if (RunOnce(dir, script, out.c_str()) < 0) return -1;
    std::ifstream in(out);
    std::string line;
    for (int frame = 1; std::getline(in, line); ++frame) {
        const auto dump = nlohmann::json::parse(line, nullptr, false);
        if (!dump.contains("state") || !dump["state"].contains("game")) continue;
        const auto& game = dump["state"]["game"];
        if (game.is_object() && game.value("phase", -1) == tundra::GameMainScene::GAME_PARENT_SCENE_WAIT_PHASE)
            return frame;
    }
    return -1;
}

double RunMs(const std::string& dir, const std::string& script, long& peakKb) {
    PutSaveWithOpeningSeen(dir);
    const auto start = std::chrono::steady_clock::now();
    peakKb = RunOnce(dir, script);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Memo pages beside the save, each a whole page of the pad (540 x 740, raw RGB), as a
// player who has drawn on them has them.
void PutMemoPages(const std::string& dir, int pages) {
    const std::string page(size_t(3) * 540 * 740, '\x5a');
    for (int n = 0; n < pages; ++n)
        std::ofstream(dir + "/memo" + std::to_string(n) + ".bin", std::ios::binary) << page;
}

// From process start through boot and title and a tap on it to the game scene's first
// interactive frame, with that many memo pages for the game scene to read. Each iteration
// also runs start-to-title on the same save, so from_title_ms is the cost of entering the
// game from the title.
void StartToGame(benchmark::State& state, int memoPages) {
    const std::string dir = TempDir();
    PutMemoPages(dir, memoPages);
    const int frames = FramesToRooms(dir);
    if (frames < 0) return state.SkipWithError("the game scene never reached its rooms");
    const std::string toTitle = dir + "/title.json", toGame = dir + "/game.json";
    std::ofstream(toTitle) << "[" << kToTitle << "]";
    // The expect stops the run if the frames counted no longer reach the rooms.
    std::ofstream(toGame) << "[" << kToTitle << "," << kTitleTap << R"(, {"wait": )" << frames
                          << R"(}, {"expect": {"phase": 100, "story": 0}}])";
    double titleMs = 0, gameMs = 0;
    long peak = 0;
    for (auto _ : state) {
        long titleKb = 0, gameKb = 0;
        titleMs += RunMs(dir, toTitle, titleKb);
        const double ms = RunMs(dir, toGame, gameKb);
        if (titleKb < 0 || gameKb < 0) return state.SkipWithError("the headless run failed");
        gameMs += ms;
        peak = std::max(peak, gameKb);
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
    state.counters["title_ms"] = titleMs / n;
    state.counters["from_title_ms"] = (gameMs - titleMs) / n;
    state.counters["game_frames"] = frames;
}
void BM_HeadlessStartToGame(benchmark::State& state) { StartToGame(state, 0); }
BENCHMARK(BM_HeadlessStartToGame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
void BM_HeadlessStartToGameTenMemoPages(benchmark::State& state) { StartToGame(state, 10); }
BENCHMARK(BM_HeadlessStartToGameTenMemoPages)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A walk as the whole-game walkthrough tests played it (tests/e2e, which write their steps
// down), from a fresh data folder to the title after the last ending. Replayed without its
// screenshots and dumps, which a player's run does not make; headless frames then draw
// nothing, so the pictures' memory is measured by the game benchmark's every-view case.
void ReplayWalk(benchmark::State& state, const char* envName, const std::string& builtIn) {
    const char* given = std::getenv(envName);
    const std::string recorded = given && *given ? given : builtIn;
    std::ifstream in(recorded);
    const nlohmann::json steps = nlohmann::json::parse(in, nullptr, false);
    if (!steps.is_array() || steps.empty())
        return state.SkipWithError(("no recorded walkthrough in " + recorded + ": run the test Walkthrough.* first")
                                       .c_str());
    nlohmann::json played = nlohmann::json::array();
    for (const auto& step : steps)
        if (!step.contains("screenshot") && !step.contains("dump")) played.push_back(step);
    const std::string dir = TempDir();
    const std::string script = dir + "/walkthrough.json";
    std::ofstream(script) << played.dump();
    long peak = 0;
    int run = 0;
    for (auto _ : state) {
        // Each run starts a new game in a data folder of its own, as a new player does.
        const std::string data = dir + "/data" + std::to_string(run++);
        const auto start = std::chrono::steady_clock::now();
        const long kb = RunOnce(data, script);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (kb < 0) return state.SkipWithError("the walkthrough did not play to its end");
        peak = std::max(peak, kb);
    }
    state.counters["steps"] = double(played.size());
    state.counters["peak_rss_MB"] = double(peak) / 1024.0;
}

// The first playthrough: the title, the five stories and every lock to the ending.
void BM_HeadlessWalkthrough(benchmark::State& state) {
    ReplayWalk(state, "TUNDRA_WALKTHROUGH_STEPS", TUNDRA_WALKTHROUGH_STEPS);
}
BENCHMARK(BM_HeadlessWalkthrough)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Both playthroughs in one run: the first, then continue from the title a year later, every
// card, the map game, stories 6 and 7 and the ending once more.
void BM_HeadlessBothWalkthroughs(benchmark::State& state) {
    ReplayWalk(state, "TUNDRA_BOTH_WALKTHROUGHS_STEPS", TUNDRA_BOTH_WALKTHROUGHS_STEPS);
}
BENCHMARK(BM_HeadlessBothWalkthroughs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

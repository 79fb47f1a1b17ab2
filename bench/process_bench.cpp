// A whole headless run of the game, from process start to exit, with its peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string TempDir() {
    char pattern[] = "/tmp/tundra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

// Runs tundra with the arguments; returns the child's peak resident size in kB, -1 on failure.
long RunOnce(const std::string& dataDir, const std::string& script) {
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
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

}  // namespace

BENCHMARK_MAIN();

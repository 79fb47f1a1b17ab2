/*
 * Runs the game as a child process and blocks until it ends, then returns its exit code and
 * everything it printed. RunHeadless picks a new data path and hands over to RunHeadlessIn, which
 * does the work. The script and the captured output go into a separate temporary folder, so they
 * do not mix with the data folder that ReadSave looks into. Lines and FindInTree then take the
 * output apart for the tests.
 */
#include "HeadlessRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {
namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string NewTempDir() {
    // mkdtemp overwrites the X characters in place, so this must be a writable array; failure
    // yields an empty string.
    char pattern[] = "/tmp/tundra-e2e-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

RunResult RunHeadless(const std::string& script, const std::vector<std::string>& extraArgs) {
    const std::string dir = NewTempDir();
    // The data folder is not created here, so the game is given a path that does not exist yet.
    return RunHeadlessIn(dir + "/data", script, extraArgs);
}

std::optional<std::vector<uint8_t>> ReadSave(const std::string& dataDir) {
    std::ifstream in(dataDir + "/save.bin", std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty vector, which is distinct from the nullopt of a missing one.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

RunResult RunHeadlessIn(const std::string& dataDir, const std::string& script,
                        const std::vector<std::string>& extraArgs, const std::vector<std::string>& env,
                        const std::string& binary) {
    RunResult r;
    r.dataDir = dataDir;
    const std::string work = NewTempDir();
    const std::string scriptPath = work + "/script.json";
    std::ofstream(scriptPath) << script;
    const std::string outPath = work + "/stdout.txt", errPath = work + "/stderr.txt";

    std::vector<std::string> args = {binary, "--headless", "--data-dir", dataDir, "--script", scriptPath};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    const pid_t pid = fork();
    if (pid == 0) {
        // Output goes to files, not pipes, so the child cannot stall on a full pipe while the
        // parent waits. _exit skips the exit handlers copied from the test process.
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(126);
        // putenv keeps the pointer instead of copying; the strings in env stay alive until execv.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which no normal exit code (0 to 255) can equal.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

// The result points into the given tree, so the parsed dump must outlive it.
const nlohmann::json* FindInTree(const nlohmann::json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    if (node.value("name", "") == name) return &node;
    if (auto c = node.find("children"); c != node.end())
        for (const nlohmann::json& child : *c)
            if (const nlohmann::json* f = FindInTree(child, name)) return f;
    return nullptr;
}

}  // namespace e2e

#pragma once
// The tools' tests run the build's programs as a tester would: in a fresh folder, with what
// they print kept apart from what they complain about.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tools_test {

struct ProgramRun {
    int exitCode = -1;
    std::string out, err;
};

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A new folder under /tmp, empty when none could be made.
inline std::string NewDir() {
    char pattern[] = "/tmp/tundra-tool-XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

// Runs args[0] with the rest as its arguments and waits for it.
inline ProgramRun Exec(std::vector<std::string> args) {
    const std::string dir = NewDir();
    const std::string outPath = dir + "/out.txt", errPath = dir + "/err.txt";
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ProgramRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(outPath), Slurp(errPath)};
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

}  // namespace tools_test

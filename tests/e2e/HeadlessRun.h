#pragma once
// Runs the game binary headless with a script in a fresh data folder and collects what
// it printed and how it ended.
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output: the dump lines
    std::string err;  // standard error: log and failure messages
    std::string dataDir;
};

// `script` is the JSON list of steps; extra arguments follow the script.
RunResult RunHeadless(const std::string& script, const std::vector<std::string>& extraArgs = {});
std::string NewTempDir();
std::vector<std::string> Lines(const std::string& text);

}  // namespace e2e

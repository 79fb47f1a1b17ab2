#pragma once
// Runs the game binary headless with a script in a fresh data folder and collects what
// it printed and how it ended.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output: the dump lines
    std::string err;  // standard error: log and failure messages
    std::string dataDir;
};

// `script` is the JSON list of steps; extra arguments follow the script.
RunResult RunHeadless(const std::string& script, const std::vector<std::string>& extraArgs = {});
// The same with a data folder prepared by the caller (a save.bin put there first) and
// extra environment variables ("LANG=en_US.UTF-8").
// `binary` is the game's own unless a test runs the build with fixture rooms.
RunResult RunHeadlessIn(const std::string& dataDir, const std::string& script,
                        const std::vector<std::string>& extraArgs = {}, const std::vector<std::string>& env = {},
                        const std::string& binary = TUNDRA_BINARY);
// <dir>/save.bin, or an empty optional when there is none.
std::optional<std::vector<uint8_t>> ReadSave(const std::string& dataDir);
std::string NewTempDir();
std::vector<std::string> Lines(const std::string& text);

// The first node named `name` in a dumped subtree, depth first; nullptr when none.
const nlohmann::json* FindInTree(const nlohmann::json& node, const std::string& name);

}  // namespace e2e

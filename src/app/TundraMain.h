#pragma once
#include <string>

namespace tundra {
// The whole program: command line, set-up, the window or headless run, shut-down. Its
// result is the process's exit code. A program that adds components of its own (a test
// build with fixture rooms) registers them first and then calls it.
int RunTundra(int argc, char** argv, const char* defaultAssets);

// The asset folder `relative` to the running program's own folder when it holds a
// catalogue (an installed copy, wherever it was moved), else `fallback` (the build's).
std::string AssetsBesideProgram(const std::string& relative, const std::string& fallback);
}  // namespace tundra

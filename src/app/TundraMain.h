#pragma once

namespace tundra {
// The whole program: command line, set-up, the window or headless run, shut-down. Its
// result is the process's exit code. A program that adds components of its own (a test
// build with fixture rooms) registers them first and then calls it.
int RunTundra(int argc, char** argv, const char* defaultAssets);
}  // namespace tundra

#pragma once
#include <string>

namespace platform {

// The system clipboard while a window is up; without video (headless runs, tools) a
// clipboard of the process's own, so copying still works and tests can read it back.
class Clipboard {
public:
    static void SetText(const std::string& text);
    static std::string GetText();
};

}  // namespace platform

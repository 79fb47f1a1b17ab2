#pragma once
#include <string>
#include <string_view>

namespace platform {

// One tagged line per event on standard error ("ASSETS: missing address \"bg3\"").
// Tests can capture what was logged to check that bad content was reported.
class Log {
public:
    static void Info(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    // Logs the message the first time this exact tag+message pair is seen in the run.
    static void Once(std::string_view tag, std::string_view message);

    static void SetQuiet(bool quiet);         // silence Info (headless runs, benchmarks)
    static void StartCapture();               // tests: keep every line in memory too
    static std::string StopCapture();
};

}  // namespace platform

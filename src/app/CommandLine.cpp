#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace tundra {

const char* CommandLine::Usage() {
    return "usage: tundra [options]\n"
           "  --headless           run without a window or audio device\n"
           "  --script FILE        automation steps (JSON list) for a headless run\n"
           "  --dt SECONDS         frame time of a headless run (default 1/60)\n"
           "  --max-frames N       stop a headless run after N frames\n"
           "  --data-dir DIR       keep save data and cache in DIR\n"
           "  --assets DIR         the asset folder (default: the build's)\n"
           "  --help               this text\n";
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") headless = true;
        else if (arg == "--help" || arg == "-h") help = true;
        else if (arg == "--script") { if (!value(scriptFile)) return false; }
        else if (arg == "--data-dir") { if (!value(dataDir)) return false; }
        else if (arg == "--assets") { if (!value(assetDir)) return false; }
        else if (arg == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            dt = std::strtof(v.c_str(), &end);
            if (*end || !(dt > 0 && dt <= 1)) {
                error = "--dt takes seconds between 0 and 1";
                return false;
            }
        } else if (arg == "--max-frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            maxFrames = std::strtol(v.c_str(), &end, 10);
            if (*end || maxFrames < 0) {
                error = "--max-frames takes a whole number";
                return false;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    if (!scriptFile.empty() && !headless) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}

}  // namespace tundra

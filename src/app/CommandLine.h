#pragma once
#include <string>

#include "platform/gfx/Renderer.h"
#include "scene/SCENE_NO.h"

namespace tundra {

struct CommandLine {
    bool headless = false;
    std::string dataDir;     // overrides the data and cache folders
    std::string scriptFile;  // automation steps (headless); "-" reads them from standard input
    std::string assetDir;    // the build's asset folder
    float dt = 1.f / 60.f;
    long maxFrames = -1;  // headless: stop after this many frames (-1: when the script ends)
    // Replace the build's server addresses for this run (tests against a local server).
    std::string bannerServer;
    std::string adlistServer;
    int story = 0;           // 1..7: play this story scene in the story viewer instead of the game
    SCENE_NO start = TITLE_SCENE_ID;  // where the boot scene hands over: the title or the game
    platform::RendererKind renderer = platform::RendererKind::Automatic;  // window mode
    int language = -1;       // --lang: a KovLanguage value standing in for the device's; -1 none
    bool help = false;

    // Returns false with a message for an unknown option or a bad value.
    bool Parse(int argc, char** argv, std::string& error);
    bool ScriptFromStdin() const { return scriptFile == "-"; }
    static const char* Usage();
};

}  // namespace tundra

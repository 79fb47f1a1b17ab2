/*
 * Turns the program's arguments into the fields of a CommandLine. Parse walks argv once from left
 * to right and writes each option straight into its field, then checks the combinations that
 * involve two options. The first problem stops it with a message, which RunTundra prints above the
 * usage text before it returns 2. Options that are not given leave the header's defaults in place.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/net/HttpClient.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

// The story scenes of the game; the viewer shows an endless wait for any other number.
constexpr long kFirstStory = 1;
// The range 1 to 7 is also spelled out in the usage text and in the --story message, so these
// change together.
constexpr long kLastStory = 7;

// A column key in any case and without the padding some keys carry ("nl" is "NL ").
int LanguageOfKey(std::string_view key) {
    // Only the column loses its trailing spaces and only the given key is upper-cased, so the
    // table's letters must be capitals to match. For "nl", the column "NL " shrinks to "NL", the
    // sizes agree at 2, and N and L compare equal.
    auto same = [](std::string_view column, std::string_view given) {
        while (!column.empty() && column.back() == ' ') column.remove_suffix(1);
        if (column.size() != given.size()) return false;
        for (size_t i = 0; i < given.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(given[i])) != column[i]) return false;
        return true;
    };
    // The index in the name table is itself the language value that is returned; the first
    // matching column wins.
    for (size_t i = 0; i < KovLanguage::name.size(); ++i)
        if (same(KovLanguage::name[i], key)) return int(i);
    return -1;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tundra [options]\n"
           "  --headless           run without a window or audio device\n"
           "  --script FILE        automation steps (JSON list) for a headless run;\n"
           "                       - reads one step per line from standard input\n"
           "  --dt SECONDS         frame time of a headless run (default 1/60)\n"
           "  --max-frames N       stop a headless run after N frames\n"
           "  --story N            play story scene N (1 to 7) in the story viewer\n"
           "  --start title|game   after the boot scene go to the title (default) or\n"
           "                       straight into the game, continuing the save\n"
           "  --renderer software|accelerated\n"
           "                       how the window draws (default: software where the only\n"
           "                       OpenGL renders on the CPU, else accelerated)\n"
           "  --lang KEY           take language KEY (JA, EN, FR ...) as the device's\n"
           "  --data-dir DIR       keep save data and cache in DIR\n"
           "  --assets DIR         the asset folder (default: the build's)\n"
           "  --banner-server URL  house-banner server for this run (ends in adv/quarry/)\n"
           "  --adlist-server URL  ad-order server for this run (ends in adv/AdList/)\n"
           "  --help               this text\n";
}

// Fields written before a failure stay written, so the result is usable only when this returns
// true. A repeated option overwrites its earlier value. --help does not end the loop, so a bad
// option after it still fails.
bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the following argument whatever it looks like, which is how "-" reaches
        // scriptFile. Advancing i keeps the loop from reading the value as an option, while arg
        // still names the option for messages.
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
        else if (arg == "--banner-server" || arg == "--adlist-server") {
            std::string& server = arg == "--banner-server" ? bannerServer : adlistServer;
            if (!value(server)) return false;
            if (!platform::HttpClient::IsAllowedUrl(server)) {
                error = std::string(arg) + " takes an http or https address";
                return false;
            }
        }
        else if (arg == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            dt = std::strtof(v.c_str(), &end);
            // A leftover character rejects the value: "1/60" parses as 1 and stops at the slash.
            // Writing the range test as a negation also turns away NaN, for which both comparisons
            // are false. 1 passes, 0 does not.
            if (*end || !(dt > 0 && dt <= 1)) {
                error = "--dt takes seconds between 0 and 1";
                return false;
            }
        } else if (arg == "--max-frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            maxFrames = std::strtol(v.c_str(), &end, 10);
            // Negative numbers are refused because -1 in this field means that no limit was given.
            // 0 is accepted and runs no frame at all.
            if (*end || maxFrames < 0) {
                error = "--max-frames takes a whole number";
                return false;
            }
        } else if (arg == "--story") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long no = std::strtol(v.c_str(), &end, 10);
            // The range test runs on the long, before the narrowing to int, so a number too large
            // for long, which strtol clamps, is still out of range.
            if (v.empty() || *end || no < kFirstStory || no > kLastStory) {
                error = "--story takes a story scene number from 1 to 7";
                return false;
            }
            story = int(no);
        } else if (arg == "--start") {
            if (!value(v)) return false;
            if (v == "title") start = TITLE_SCENE_ID;
            else if (v == "game") start = GAME_MAIN_SCENE_ID;
            else {
                error = "--start takes title or game";
                return false;
            }
        } else if (arg == "--renderer") {
            if (!value(v)) return false;
            if (v == "software") renderer = platform::RendererKind::Software;
            else if (v == "accelerated") renderer = platform::RendererKind::Accelerated;
            else {
                error = "--renderer takes software or accelerated";
                return false;
            }
        } else if (arg == "--lang") {
            if (!value(v)) return false;
            language = LanguageOfKey(v);
            // -1 would otherwise be stored as "no language given" and a mistyped key would go
            // unnoticed.
            if (language < 0) {
                error = "--lang takes a language key such as JA or EN";
                return false;
            }
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // Checked after the loop so that the order of the options does not matter. With --story the
    // viewer is the first scene, so a start scene would have no effect; an explicit "--start
    // title" equals the default and passes.
    if (story > 0 && start != TITLE_SCENE_ID) {
        error = "--start game does not go with --story";
        return false;
    }
    if (!scriptFile.empty() && !headless) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}

}  // namespace tundra

#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/KovScriptRecords.h"

namespace tundra {

// How the reading of a script file came to its end.
enum class KovScriptReadEnd {
    Complete,       // every word was read
    CutShort,       // the last command needs more words than the file has left
    NegativeCount,  // a FUNCTION command gives a negative argument count
};

// Every command of a script file in word order, LOAD words and stray words included.
struct KovScriptWalk {
    struct At {
        size_t word = 0;  // index of the command's kind word
        KovScriptFileCommand command;
    };
    std::vector<At> commands;
    KovScriptReadEnd end = KovScriptReadEnd::Complete;
    size_t endWord = 0;   // the kind word of the command that stopped the reading
    std::string problem;  // that command's fault in words; empty when complete
};

// A LOAD_BG or LOAD_CHARA met while reading: the engine registers (or, for a character
// already known, re-orders) these in this order.
struct KovScriptLoad {
    ADV_DATA_KIND kind = ADV_DATA_KIND_LOAD_BG;
    int32_t id = 0;
    bool operator==(const KovScriptLoad&) const = default;
};

// What the engine needs from a script file.
struct KovScriptReadResult {
    std::vector<ADV_DATA_CLASS> commands;
    std::vector<KovScriptLoad> loads;
    KovScriptReadEnd end = KovScriptReadEnd::Complete;
};

// Reads script files: little-endian signed 32-bit words, one command after another, each
// starting with its ADV_DATA_KIND. A malformed file is read up to its first fault (a
// command cut short by the end of the file, a negative argument count); what came before
// stays usable and nothing past the file's words is ever read.
class KovScriptReader {
public:
    // The file's words; up to three trailing bytes are ignored.
    static std::vector<int32_t> Words(std::span<const uint8_t> bytes);
    static KovScriptWalk Walk(std::span<const int32_t> words);
    // Reading for the engine: the kept commands and the loads, in file order. A fault is
    // logged once per file name and fault.
    static KovScriptReadResult Read(std::span<const uint8_t> bytes, std::string_view name);
};

}  // namespace tundra

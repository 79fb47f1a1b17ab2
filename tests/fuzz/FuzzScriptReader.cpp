// The story script reader: any bytes are read up to their first fault, never past the
// file's words.
#include <cstddef>
#include <cstdint>
#include <span>

#include "script/KovScriptReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tundra::KovScriptReader;
    const auto bytes = std::span(data, size);
    const std::vector<int32_t> words = KovScriptReader::Words(bytes);
    if (words.size() != size / 4) __builtin_trap();
    const tundra::KovScriptWalk walk = KovScriptReader::Walk(words);
    for (const auto& at : walk.commands)
        if (at.word >= words.size()) __builtin_trap();
    (void)KovScriptReader::Read(bytes, "fuzz");
    return 0;
}

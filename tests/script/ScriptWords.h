#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// Little-endian bytes of script words, written out by hand so that reader tests do not
// lean on the writer they are meant to check.
inline std::vector<uint8_t> ScriptBytes(std::span<const int32_t> words) {
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(w) >> (8 * i)));
    return bytes;
}

inline std::vector<uint8_t> ScriptBytes(std::initializer_list<int32_t> words) {
    return ScriptBytes(std::span<const int32_t>(words.begin(), words.size()));
}

#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "script/KovScriptRecords.h"

namespace tundra {

// Builds script files: the words of each command in turn, laid out as the reader reads
// them (positions flipped back to y downwards, choice and argument counts from the lists).
class KovScriptWriter {
public:
    void Append(const KovScriptFileCommand& command);
    const std::vector<int32_t>& Words() const { return m_words; }
    std::vector<uint8_t> Bytes() const { return ToBytes(m_words); }

    static std::vector<uint8_t> ToBytes(std::span<const int32_t> words);

private:
    std::vector<int32_t> m_words;
};

}  // namespace tundra

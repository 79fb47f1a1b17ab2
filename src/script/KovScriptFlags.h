#pragma once
#include <cstdint>
#include <span>

namespace tundra {

// The host's script flags: flag n is bit (n & 31) of word n / 32. The array belongs to the
// host and is read and written in place. A flag number that the array does not reach
// (negative ones included: they would alias bit 31 of word 0) reads as clear, is never
// written, and is logged once.
class KovScriptFlags {
public:
    KovScriptFlags() = default;  // the host gave no array
    explicit KovScriptFlags(std::span<int32_t> words) : m_words(words), m_present(true) {}

    bool HasArray() const { return m_present; }
    bool Get(int32_t no) const;
    void Set(int32_t no, bool value);

private:
    bool Reaches(int32_t no) const;

    std::span<int32_t> m_words;
    bool m_present = false;
};

}  // namespace tundra

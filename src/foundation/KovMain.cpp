/*
 * Bit arrays, little-endian integers, padded numbers and day arithmetic, all without state of
 * their own. The bit functions share one lookup that turns a bit number into element and mask, and
 * the integer functions share one bounds check. A position outside the span is ignored on writing
 * and gives false or 0 on reading, so a caller cannot tell it from a stored zero.
 */
#include "foundation/KovMain.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tundra {
namespace {
struct BitPosition {
    size_t index;
    uint32_t mask;  // 0 when the shift lands above the element's width
    bool inside;
};

template <int Bits>
BitPosition Locate(size_t size, int no) {
    int index = no / Bits;  // truncates toward zero, so -1 stays in element 0
    // For bytes, bit 13 gives index 1, shift 5; bit -1 gives index 0, shift 31, and so the empty
    // mask. Without & 31 the shift could be negative.
    int shift = (no - Bits * index) & 31;
    if (index < 0 || size_t(index) >= size) return {0, 0, false};
    uint32_t mask = shift < Bits ? (1u << shift) : 0u;
    return {size_t(index), mask, true};
}

bool Fits(size_t size, int bin_no, int count) {
    // The sign test comes first because a negative bin_no would turn huge as size_t. With 37
    // bytes, 4 fit at 33 but not at 34.
    return bin_no >= 0 && size_t(bin_no) + size_t(count) <= size;
}

uint32_t ReadUnsigned(std::span<const uint8_t> bin, int bin_no, int count) {
    if (!Fits(bin.size(), bin_no, count)) return 0;
    uint32_t value = 0;
    // Lowest byte first in memory, so the loop runs from the top down: 34 12 reads as 0x1234.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bin[size_t(bin_no + i)];
    return value;
}
}  // namespace

// Bit arrays

bool KovMain::GetBitArray(std::span<const int32_t> arrayData, int no) {
    BitPosition at = Locate<32>(arrayData.size(), no);
    return at.inside && (uint32_t(arrayData[at.index]) & at.mask) != 0;
}

bool KovMain::GetBitArray(std::span<const uint8_t> arrayData, int no) {
    BitPosition at = Locate<8>(arrayData.size(), no);
    return at.inside && (arrayData[at.index] & at.mask) != 0;
}

void KovMain::SetBitArray(std::span<int32_t> arrayData, int no) {
    BitPosition at = Locate<32>(arrayData.size(), no);
    if (at.inside) arrayData[at.index] = int32_t(uint32_t(arrayData[at.index]) | at.mask);
}

void KovMain::SetBitArray(std::span<uint8_t> arrayData, int no) {
    BitPosition at = Locate<8>(arrayData.size(), no);
    if (at.inside) arrayData[at.index] = uint8_t(arrayData[at.index] | at.mask);
}

void KovMain::UnsetBitArray(std::span<int32_t> arrayData, int no) {
    BitPosition at = Locate<32>(arrayData.size(), no);
    if (at.inside) arrayData[at.index] = int32_t(uint32_t(arrayData[at.index]) & ~at.mask);
}

void KovMain::UnsetBitArray(std::span<uint8_t> arrayData, int no) {
    BitPosition at = Locate<8>(arrayData.size(), no);
    // An empty mask inverts to all ones and leaves the byte as it was.
    if (at.inside) arrayData[at.index] = uint8_t(arrayData[at.index] & ~at.mask);
}

// Integer packing

void KovMain::SetByteFromInt(std::span<uint8_t> bin, int32_t set, int bin_no) {
    // All four bytes or none; a value is never half written.
    if (!Fits(bin.size(), bin_no, 4)) return;
    uint32_t value = uint32_t(set);
    for (int i = 0; i < 4; ++i) bin[size_t(bin_no + i)] = uint8_t(value >> (8 * i));
}

int32_t KovMain::GetByteToInt(std::span<const uint8_t> bin, int bin_no) {
    return int32_t(ReadUnsigned(bin, bin_no, 4));
}

int32_t KovMain::GetByteTo3Byte(std::span<const uint8_t> bin, int bin_no) {
    // No sign is extended here or in GetByteToShort: FF FF FF reads as 16777215, while four FF
    // bytes read as -1.
    return int32_t(ReadUnsigned(bin, bin_no, 3));
}

int32_t KovMain::GetByteToShort(std::span<const uint8_t> bin, int bin_no) {
    return int32_t(ReadUnsigned(bin, bin_no, 2));
}

// Text and dates

std::string KovMain::KovNumberString(int num, int zero, int radix) {
    if (zero <= 0 || radix < 2 || radix > 36) return {};
    // radix^zero - 1, held where it cannot overflow: once it passes every int the cap
    // no longer matters.
    int64_t most = 0;
    for (int i = 0; i < zero && most <= std::numeric_limits<int>::max(); ++i) {
        most = most * radix + (radix - 1);
    }
    // Too large a number shows as the highest that fits: 1234 in 3 decimal digits becomes "999",
    // and 7 becomes "007".
    int value = int(std::min<int64_t>(num, most));
    // Base 2 needs the most room: 32 digits and a sign for the lowest int.
    char digits[40];
    auto written = std::to_chars(digits, digits + sizeof digits, value, radix);
    std::string text(digits, written.ptr);
    if (text.size() >= size_t(zero)) return text.substr(text.size() - size_t(zero));
    return std::string(size_t(zero) - text.size(), '0') + text;
}

std::chrono::system_clock::time_point KovMain::KovAddDays(std::chrono::system_clock::time_point t,
                                                          int d) {
    // Days are exact 24-hour steps, whatever local clocks do; a negative d goes back.
    return t + std::chrono::days(d);
}

}  // namespace tundra

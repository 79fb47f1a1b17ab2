#pragma once
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

namespace tundra {

// Bit arrays, little-endian packing and digit strings shared by the save record, the
// story scripts and the text ids.
class KovMain {
public:
    // Bit n is bit (n mod 8) of byte n / 8, or bit (n & 31) of word n / 32, division
    // truncating toward zero. The byte form gives -1 to -7 (FLAG_ID_NON is -1) a shift
    // of 25 to 31 into byte 0, which reads false and never changes it. Any position whose
    // byte or word lies outside the array reads false and is never written.
    static bool GetBitArray(std::span<const int32_t> arrayData, int no);
    static bool GetBitArray(std::span<const uint8_t> arrayData, int no);
    static void SetBitArray(std::span<int32_t> arrayData, int no);
    static void SetBitArray(std::span<uint8_t> arrayData, int no);
    static void UnsetBitArray(std::span<int32_t> arrayData, int no);
    static void UnsetBitArray(std::span<uint8_t> arrayData, int no);

    // Least significant byte first. Bytes that would fall outside bin are not touched;
    // a read that would run past the end gives 0.
    static void SetByteFromInt(std::span<uint8_t> bin, int32_t set, int bin_no);
    static int32_t GetByteToInt(std::span<const uint8_t> bin, int bin_no);
    static int32_t GetByteTo3Byte(std::span<const uint8_t> bin, int bin_no);  // 0 .. 16777215
    static int32_t GetByteToShort(std::span<const uint8_t> bin, int bin_no);  // 0 .. 65535

    // num in base radix (2 to 36, lower-case digits) with exactly `zero` digits, zero-padded;
    // a value too large for that width shows as all highest digits ("999").
    static std::string KovNumberString(int num, int zero, int radix);

    static std::chrono::system_clock::time_point KovAddDays(std::chrono::system_clock::time_point t,
                                                            int d);
};

}  // namespace tundra

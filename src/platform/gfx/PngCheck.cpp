/*
 * Checks the structure of a PNG without decompressing anything. Check runs Walk over the chunks
 * from the signature to IEND; Walk verifies each chunk's bounds, then its CRC, and hands the data
 * of the first chunk to CheckHeader, which judges format and size. Errors travel as strings, an
 * empty one meaning success, and the first error ends the walk.
 */
#include "platform/gfx/PngCheck.h"

#include <array>
#include <cstring>

namespace platform {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;  // larger lengths are not PNG
constexpr size_t kChunkHeader = 8;                 // length, type
constexpr size_t kCrcSize = 4;
constexpr size_t kChunkOverhead = kChunkHeader + kCrcSize;

// Runs each byte value through eight steps of the reflected CRC-32 polynomial. For example, 128
// shifts down to 1 in seven steps, and the eighth gives table[128] = 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// PNG stores numbers with the most significant byte first, whatever the machine's order: 00 00 00
// 0D gives 13.
uint32_t Word(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Bit depths each colour type allows.
bool DepthFits(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// IHDR's thirteen bytes: size, depth, colour type, then three method bytes.
std::string CheckHeader(const uint8_t* data, const PictureLimits& limits, PngCheck::Result& result) {
    const uint32_t width = Word(data), height = Word(data + 4);
    if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength)
        return "IHDR declares no usable size";
    if (!DepthFits(data[9], data[8]) || data[10] != 0 || data[11] != 0 || data[12] > 1)
        return "IHDR declares an unknown format";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and slip under
    // maxPixels.
    if (width > limits.maxSide || height > limits.maxSide || uint64_t(width) * height > limits.maxPixels)
        return "declares " + size + " pixels, more than the " + std::to_string(limits.maxSide) +
               " per side and " + std::to_string(limits.maxPixels) + " in all that are taken";
    result.width = width;
    result.height = height;
    return {};
}

std::string Walk(std::span<const uint8_t> bytes, const PictureLimits& limits, PngCheck::Result& result) {
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return "not a PNG file";
    size_t at = sizeof kSignature;
    bool haveData = false;
    for (int index = 0;; ++index) {
        // The subtraction cannot underflow, because `at` only moves past chunks found to lie
        // inside the file.
        if (bytes.size() - at < kChunkHeader) return "ends without IEND at byte " + std::to_string(at);
        const size_t left = bytes.size() - at - kChunkHeader;  // for the data and the CRC
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t length = Word(chunk);
        const uint8_t* type = chunk + 4;
        if (!IsLetter(type[0]) || !IsLetter(type[1]) || !IsLetter(type[2]) || !IsLetter(type[3]))
            return "a chunk at byte " + std::to_string(at) + " has no valid type";
        const std::string name(reinterpret_cast<const char*>(type), 4);
        // Must come before the CRC, which reads `length` bytes of data. With 20 bytes left a chunk
        // may claim at most 16, leaving 4 for its CRC.
        if (length > kMaxChunkLength || uint64_t(length) + kCrcSize > left)
            return "chunk " + name + " at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                   " bytes and a CRC, " + std::to_string(left) + " are left";
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from the type on.
        if (Crc({type, size_t(length) + 4}) != Word(type + 4 + length))
            return "chunk " + name + " at byte " + std::to_string(at) + " has a wrong CRC";

        const bool isHeader = name == "IHDR";
        // One test for two mistakes: a first chunk that is not IHDR, and an IHDR anywhere later.
        if (isHeader != (index == 0)) return index == 0 ? "does not start with IHDR" : "has a second IHDR";
        if (isHeader) {
            if (length != 13) return "IHDR is not 13 bytes long";
            if (std::string error = CheckHeader(type + 4, limits, result); !error.empty()) return error;
        }
        if (name == "IDAT") haveData = true;
        if (name == "IEND") return haveData ? std::string() : "has no image data";
        // After IHDR this gives 8 + 12 + 13 = 33, where the second chunk starts.
        at += kChunkOverhead + length;
    }
}

}  // namespace

PngCheck::Result PngCheck::Check(std::span<const uint8_t> bytes, const PictureLimits& limits) {
    Result result;
    result.error = Walk(bytes, limits, result);
    result.ok = result.error.empty();
    // CheckHeader may have stored a size before a later chunk failed; a failed result reports 0 x
    // 0.
    if (!result.ok) result.width = result.height = 0;
    return result;
}

}  // namespace platform

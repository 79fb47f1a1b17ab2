#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The largest picture a caller takes from outside; both bounds apply.
struct PictureLimits {
    uint32_t maxSide = 16384;
    uint64_t maxPixels = uint64_t(16384) * 16384;
};

// A walk over the chunks of a PNG file that needs no decoder. A picture from outside
// reaches the decoder only when every chunk lies inside the file with a right CRC, IHDR
// comes first, image data follows and IEND closes the file, and the size IHDR declares
// is within the caller's limits. The decoder then never reads past the end of the bytes
// (a chunk cut short made it spin on CRC warnings for ever) and never allocates more
// than the limits allow. Bytes after IEND are never read, so they are let be.
class PngCheck {
public:
    struct Result {
        bool ok = false;
        uint32_t width = 0;
        uint32_t height = 0;
        std::string error;  // why not, for the log; empty when ok
    };

    static Result Check(std::span<const uint8_t> bytes, const PictureLimits& limits);
};

}  // namespace platform

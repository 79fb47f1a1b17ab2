#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Whole-file access, blocking; call it off the main thread.
class FileIO {
public:
    // The whole content, or none when the file is missing or cannot be read.
    // An empty file gives an empty array.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

    // Replaces the file so that a crash at any moment leaves either the old content
    // or the new one: the bytes go to a temporary file in the same folder, reach the
    // disk, and are then renamed over the target. False when any step failed (the
    // old file is then untouched).
    static bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
};

}  // namespace platform

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Whole-file access, blocking; call it off the main thread.
class FileIO {
public:
    // More than any table or scene of the game holds; callers that know their file's
    // size pass a tighter bound.
    static constexpr size_t kDefaultMaxRead = size_t(16) << 20;

    // The whole content of a regular file of at most `maxBytes`, or none. An empty file
    // gives an empty array. The open never waits (a FIFO without a writer would hang the
    // reader), and only a regular file is read: a FIFO, a device such as /dev/zero, a
    // folder, a larger file or a failed read gives none with one log line, the same as a
    // missing file, which is not logged.
    static std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path,
                                                             size_t maxBytes = kDefaultMaxRead);

    // Replaces the file so that a crash at any moment leaves either the old content
    // or the new one: the bytes go to a temporary file in the same folder (the target's
    // name + ".tmp" + six letters or digits), reach the disk, and are then renamed over
    // the target. The new file keeps the permissions the old one had; a new one is 0644.
    // False when any step failed (the old file is then untouched).
    static bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

    // Removes the temporary files of WriteFileAtomic for `fileName` in `folder` that a
    // write cut off midway left behind. Only regular files with exactly that name
    // pattern go; nothing else is touched. Must not run while such a write is running.
    // Returns how many were removed.
    static int RemoveStrayTemporaries(const std::string& folder, const std::string& fileName);
};

}  // namespace platform

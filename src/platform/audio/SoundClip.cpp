/*
 * Finds or creates the clip for a file, working out its length from the header bytes without
 * decoding any sound. LoadCached resolves the path, looks in the cache, and on a miss reads the
 * whole file and hands it to the Ogg or WAV reader. The new clip is cached before AudioSystem is
 * asked to prepare its samples, either at once or in the background. The destructor reports back
 * to AudioSystem, so the output can let go of the clip.
 */
#include "platform/system/FileIO.h"
#include "platform/audio/SoundClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "platform/assets/AssetRoot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian, so the bytes 34 12 (hex) give 0x1234. None of these three readers checks bounds;
// the caller must know that the bytes are there.
uint16_t U16(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
// Both halves are widened to unsigned before the shift, since a uint16_t would be promoted to a
// signed int and could overflow.
uint32_t U32(const Bytes& b, size_t at) { return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16; }
uint64_t U64(const Bytes& b, size_t at) { return uint64_t(U32(b, at)) | uint64_t(U32(b, at + 4)) << 32; }
bool Tag(const Bytes& b, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    // The length test comes first, so a tag that would run past the end is a mismatch and not a
    // read outside the buffer.
    return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

// RIFF chunks in any order; a data chunk cut short by the end of the file counts only
// what is there, as the decoder will play only that.
std::optional<double> WavSeconds(const Bytes& b) {
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return std::nullopt;
    bool haveFormat = false;
    uint16_t format = 0, blockAlign = 0;
    uint32_t rate = 0, byteRate = 0;
    std::optional<uint64_t> factFrames, dataBytes;
    // Chunks start after the 12 bytes of "RIFF", the size and "WAVE". The position has 64 bits, so
    // adding a declared size near 4 GiB cannot wrap it round and restart the walk.
    uint64_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint64_t size = U32(b, size_t(pos) + 4);
        const uint64_t body = pos + 8;
        const uint64_t have = std::min<uint64_t>(size, b.size() - body);
        if (Tag(b, size_t(pos), "fmt ")) {
            // The fields read below end at byte 14 of the body, so a format chunk with fewer than
            // 16 bytes present is refused before they are touched.
            if (have < 16) return std::nullopt;
            haveFormat = true;
            format = U16(b, size_t(body));
            rate = U32(b, size_t(body) + 4);
            byteRate = U32(b, size_t(body) + 8);
            blockAlign = U16(b, size_t(body) + 12);
        } else if (Tag(b, size_t(pos), "fact") && have >= 4) {
            factFrames = U32(b, size_t(body));
        } else if (Tag(b, size_t(pos), "data")) {
            dataBytes = have;
        }
        // The step uses the declared size, not the bytes present, so a truncated chunk puts pos
        // past the end and ends the loop. A size of 5 advances by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat || !dataBytes || rate == 0) return std::nullopt;
    const bool plain = format == 1 || format == 3 || format == 0xFFFE;  // PCM, float, extensible
    if (plain) {
        if (blockAlign == 0) return std::nullopt;
        // The integer division drops an incomplete last frame. For example, 176400 bytes at 4
        // bytes a frame are 44100 frames, which at a rate of 44100 last 1 second.
        return double(*dataBytes / blockAlign) / rate;
    }
    if (factFrames) return double(*factFrames) / rate;  // compressed: the header counts the frames
    if (byteRate == 0) return std::nullopt;
    // With no frame count, the length is estimated from the average byte rate in the format chunk.
    return double(*dataBytes) / byteRate;
}

// Vorbis in Ogg: the rate is in the identification header on the first page, and the
// last page of the stream carries the number of samples decoded up to its end.
std::optional<double> OggSeconds(const Bytes& b) {
    if (b.size() < 27 || !Tag(b, 0, "OggS")) return std::nullopt;
    // A page header has 27 fixed bytes, the last of which counts the segment table entries that
    // follow; the first packet begins after that table.
    const size_t packet = 27 + b[26];
    if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b, packet + 1, "vorbis")) return std::nullopt;
    const uint32_t rate = U32(b, packet + 12);
    if (rate == 0) return std::nullopt;
    const uint32_t serial = U32(b, 14);
    // Searches backwards, so the first match is the last page. The first i tried is size - 27, the
    // last place where a whole header fits: in a 100-byte file that is 73. This keeps the reads at
    // i + 6 and i + 14 inside the buffer. The serial test passes over pages of other streams in
    // the same file.
    for (size_t i = b.size() - 27 + 1; i-- > 0;) {
        if (b[i] != 'O' || !Tag(b, i, "OggS") || U32(b, i + 14) != serial) continue;
        const int64_t granule = int64_t(U64(b, i + 6));
        if (granule >= 0) return double(granule) / rate;  // -1: no packet ends on this page
    }
    return std::nullopt;
}

std::optional<Bytes> ReadFile(const std::string& file) {
    auto bytes = FileIO::ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return Bytes(bytes->begin(), bytes->end());
}

std::map<std::string, std::shared_ptr<SoundClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<SoundClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<SoundClip> SoundClip::Load(const std::string& path) { return LoadCached(path, false); }

std::shared_ptr<SoundClip> SoundClip::LoadInBackground(const std::string& path) { return LoadCached(path, true); }

std::shared_ptr<SoundClip> SoundClip::LoadCached(const std::string& path, bool inBackground) {
    const std::string file = AssetRoot::File(path);
    auto& cache = Cache();
    // The key is the resolved file, so different spellings that resolve alike share one clip,
    // which keeps the path it was first loaded with. A hit ignores inBackground.
    if (auto it = cache.find(file); it != cache.end()) return it->second;

    double seconds = 0;
    if (std::optional<Bytes> bytes = ReadFile(file)) {
        std::optional<double> length = Tag(*bytes, 0, "OggS") ? OggSeconds(*bytes) : WavSeconds(*bytes);
        if (length)
            seconds = *length;
        else
            Log::Error("AUDIO", "unreadable clip \"" + path + "\" (not a WAV or Ogg Vorbis file)");
    } else {
        Log::Error("AUDIO", "missing clip \"" + path + "\"");
    }
    auto clip = std::make_shared<SoundClip>(path, file, float(seconds));
    cache.emplace(file, clip);
    // An empty clip stays in the cache, which spares the next request a reread, but the output is
    // not asked to decode it.
    if (clip->IsEmpty()) return clip;
    if (inBackground)
        AudioSystem::Instance().PrepareClipInBackground(*clip);
    else
        AudioSystem::Instance().PrepareClip(*clip);
    return clip;
}

bool SoundClip::IsReady() const { return AudioSystem::Instance().IsClipReady(*this); }

// This drops the cache's own references. A clip still held elsewhere lives on, and loading its
// file again then creates a second, separate clip.
void SoundClip::ClearCache() { Cache().clear(); }

SoundClip::SoundClip(std::string path, std::string file, float length)
    : m_path(std::move(path)), m_file(std::move(file)), m_length(std::max(0.f, length)) {
    m_name = std::filesystem::path(m_path).stem().string();
}

SoundClip::~SoundClip() { AudioSystem::Instance().ForgetClip(*this); }

}  // namespace platform

/*
 * Reads whole files within a size bound and replaces files by way of a temporary one.
 * WriteFileAtomic writes, syncs and closes the temporary, renames it over the target and then
 * syncs the folder; that order is what keeps a half-written file from ever bearing the target's
 * name. RemoveStrayTemporaries recognises leftovers by the same mark and random length the writer
 * uses, so both have to change together.
 */
#include "platform/system/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace platform {
namespace {
// mkostemp fills the last six characters from these.
constexpr const char* kTempMark = ".tmp";
constexpr size_t kTempRandomChars = 6;
constexpr mode_t kNewFileMode = 0644;

bool IsTempChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsTemporaryOf(const std::string& entry, const std::string& prefix) {
    // For the prefix "save.tmp" the entry "save.tmpA1b2C3" matches with 8 + 6 characters; one
    // character more or less does not.
    if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
        if (!IsTempChar(entry[i])) return false;
    return true;
}

// The permissions a rewrite keeps: those of the file it replaces when that is a regular
// file, else those of a new one.
mode_t ModeToKeep(const std::string& path) {
    struct stat st;
    // The mask keeps the read, write and execute bits and drops set-user-ID, set-group-ID and
    // sticky.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
    return kNewFileMode;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as a failure as well, or the loop could spin without progress.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // A bare file name lies in the current folder; for "/name" the folder is the root, which the
    // substr below would turn into an empty string.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Without this the rename itself may not survive a power cut.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported: the rename has already happened, so the write still counts as done.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

std::optional<std::vector<uint8_t>> FileIO::ReadWholeFile(const std::string& path, size_t maxBytes) {
    auto refuse = [&](const std::string& why) {
        Log::Warn("FILE", "\"" + path + "\" " + why + "; it is taken as missing");
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        return refuse(std::string("cannot be opened: ") + std::strerror(errno));
    }
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file");
    if (uint64_t(st.st_size) > maxBytes)
        return refuse("holds " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                      " it can");

    // The size may change while it is read, so the bound holds for the bytes read too:
    // one byte past it is enough to tell.
    const size_t readLimit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    for (;;) {
        // The buffer is full, yet only a read of 0 proves the end. With a bound of 10 and a
        // 10-byte file, it grows to 11 and the next read gives 0, so 10 bytes are returned. Had
        // the file gained a byte meanwhile, done would reach 11, the loop would stop and the
        // content would be refused.
        if (done == bytes.size()) {
            if (done >= readLimit) break;
            bytes.resize(done + std::min<size_t>(4096, readLimit - done));
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        done += size_t(n);
    }
    if (done > maxBytes)
        return refuse("grew past the " + std::to_string(maxBytes) + " bytes it can hold while it was read");
    // Cuts off the spare room, and the tail of a file that shrank while it was read.
    bytes.resize(done);
    return bytes;
}

int FileIO::RemoveStrayTemporaries(const std::string& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    const std::string prefix = fileName + kTempMark;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryOf(name, prefix)) continue;
        struct stat st;
        // Not followed: a link or a folder of that name is not one of ours.
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0)
        Log::Info("FILE", "removed " + std::to_string(removed) + " unfinished write(s) of \"" + fileName + "\" in \"" +
                              folder + "\"");
    return removed;
}

bool FileIO::WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    // mkostemp needs a template ending in six X and overwrites them in place with the name it
    // chose. Being in the target's folder keeps the temporary on the same file system, where
    // rename can replace the target in one step.
    std::string temp = path + kTempMark + std::string(kTempRandomChars, 'X');
    const mode_t mode = ModeToKeep(path);
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::Warn("FILE", "cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    // mkostemp makes the file 0600; the rename must not narrow what the old file allowed.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved now, since close and the calls after it may overwrite errno.
    int error = errno;
    // Close can report a write error that was held back; an earlier error takes precedence over
    // it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        Log::Warn("FILE", "cannot write \"" + path + "\": " + std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace platform

// Whole-file reads and atomic writes in a folder that may hold anything: a FIFO, a link
// to a device, files left by writes that were killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/system/FileIO.h"

using platform::FileIO;
using platform::Log;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string; afterwards it holds the name of the new folder, a separate one for each test.
        std::string pattern = (fs::temp_directory_path() / "tundra-fileio-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string PathOf(const std::string& name) const { return m_dir + "/" + name; }
    void Put(const std::string& name, const Bytes& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            std::streamsize(bytes.size()));
    }
    // Returns the permission bits alone, without the file type, and 0 if the path cannot be
    // examined. A link is followed to its target.
    static mode_t ModeOf(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    std::string m_dir;
};

// A read that blocks on a FIFO is released by opening the FIFO's other end, so a
// regression fails here instead of hanging the suite.
std::optional<Bytes> ReadGuarded(const std::string& path, size_t maxBytes, bool& hung) {
    // The read runs on its own thread so that this one can time it. The lambda borrows path and
    // maxBytes, which is fine because get() below waits for it to finish.
    auto read = std::async(std::launch::async, [&] { return FileIO::ReadWholeFile(path, maxBytes); });
    hung = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (hung) {
        // Opening a FIFO for writing releases a reader stuck in open, and the close then gives it
        // end of file. O_NONBLOCK makes this open fail at once if nobody is reading, so the guard
        // cannot block either.
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return read.get();
}

TEST_F(FileIOTest, AnythingButARegularFileWithinItsBoundReadsAsMissingWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }},
        {"a byte too long", [](const std::string& p) { std::ofstream(p) << std::string(17, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index of the case, found by pointer difference, keeps the paths apart: the second
        // case uses "save.bin.1".
        const std::string path = PathOf(std::string("save.bin.") + std::to_string(&c - cases));
        c.make(path);
        Log::StartCapture();
        bool hung = false;
        // The bound of 16 is one less than the 17 bytes of the last case. The link to /dev/zero
        // matters because that device never reaches an end of file.
        std::optional<Bytes> read = ReadGuarded(path, 16, hung);
        const std::string logged = Log::StopCapture();
        EXPECT_FALSE(hung);
        EXPECT_FALSE(read.has_value());
        // rfind with position 0 can match only at the very start, so this checks that the log
        // begins with the prefix and the path.
        EXPECT_EQ(logged.rfind("FILE: \"" + path + "\" ", 0), 0u) << logged;
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    }
}

TEST_F(FileIOTest, ARegularFileUpToItsBoundIsReadWhole) {
    // Exactly as long as the bound used below, which shows that the bound is inclusive.
    Bytes full(16);
    for (size_t i = 0; i < full.size(); ++i) full[i] = uint8_t(i * 13);
    Put("full", full);
    Put("empty", {});
    fs::create_symlink(PathOf("full"), PathOf("link"));  // a link to a regular file is fine
    Log::StartCapture();
    EXPECT_EQ(FileIO::ReadWholeFile(PathOf("full"), 16), full);
    EXPECT_EQ(FileIO::ReadWholeFile(PathOf("link"), 16), full);
    // An empty file gives an empty vector, while a missing one gives nullopt, so callers can tell
    // the two apart.
    EXPECT_EQ(FileIO::ReadWholeFile(PathOf("empty"), 16), Bytes{});
    EXPECT_EQ(FileIO::ReadWholeFile(PathOf("missing"), 16), std::nullopt);
    EXPECT_EQ(Log::StopCapture(), "");  // a missing file is normal on a first start
}

TEST_F(FileIOTest, ARewriteKeepsTheModeTheFileHad) {
    struct Case {
        const char* name;
        mode_t before;  // 0: no file yet
        mode_t after;
    } cases[] = {
        {"new", 0, 0644},
        {"0644", 0644, 0644},
        {"0640", 0640, 0640},
        {"0604", 0604, 0604},
        {"0600", 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string("file-") + c.name);
        if (c.before != 0) {
            Put(fs::path(path).filename().string(), {1});
            // Set explicitly, because the mode of a file made by ofstream depends on the umask of
            // the process.
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        ASSERT_TRUE(FileIO::WriteFileAtomic(path, Bytes{7, 7}));
        // If the new content goes into a fresh file that replaces the old one, the old mode is
        // lost unless it is carried over. With no earlier file the expected mode is 0644.
        EXPECT_EQ(ModeOf(path), c.after);
        EXPECT_EQ(FileIO::ReadWholeFile(path), (Bytes{7, 7}));
    }
}

TEST_F(FileIOTest, OnlyTemporariesOfTheNamedFileAreRemoved) {
    // A temporary is the file's name, ".tmp" and exactly six letters or digits. The kept names
    // each miss that in one way: five or seven characters, a hyphen, another file name in front,
    // or something after the six.
    const char* removed[] = {"save.bin.tmpAbC123", "save.bin.tmp000000"};
    const char* kept[] = {
        "save.bin",            "save.bin.tmpAbC12",  "save.bin.tmpAbC1234", "save.bin.tmpAb-123",
        "memo0.bin.tmpAbC123", "xsave.bin.tmpAbC123", "save.bin.tmpAbC123.old",
    };
    for (const char* name : removed) Put(name, {1});
    for (const char* name : kept) Put(name, {2});
    // The folder and the link below both have matching names, so they show that the type is
    // checked as well: neither is removed, and the link's target stays.
    fs::create_directory(PathOf("save.bin.tmpDIR123"));
    Put("elsewhere", {3});
    fs::create_symlink(PathOf("elsewhere"), PathOf("save.bin.tmpLNK123"));

    EXPECT_EQ(FileIO::RemoveStrayTemporaries(m_dir, "save.bin"), 2);
    for (const char* name : removed) EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(PathOf(name))) << name;
    EXPECT_TRUE(fs::is_directory(PathOf("save.bin.tmpDIR123")));
    EXPECT_TRUE(fs::is_symlink(PathOf("save.bin.tmpLNK123")));
    EXPECT_TRUE(fs::exists(PathOf("elsewhere")));
    EXPECT_EQ(FileIO::RemoveStrayTemporaries(PathOf("no-such-folder"), "save.bin"), 0);
}

}  // namespace

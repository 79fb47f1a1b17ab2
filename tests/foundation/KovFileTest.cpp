/*
 * Drives KovFile against a throwaway data folder and compares what its background jobs report with
 * what is on disk. A test starts a job on an object, waits for its end through WaitEnd, and only
 * then looks at GetData or at the file. Where the object is already gone or there never was one,
 * the static WaitForPendingWrites or WaitForAllJobs takes the place of that wait. Put and
 * ReadWholeFile reach the disk without a KovFile, so the tests can prepare and inspect files on
 * their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "foundation/KovFile.h"
#include "platform/system/FileIO.h"
#include "platform/system/Paths.h"

using tundra::KovFile;

namespace {

using KovFileTest = TempDataDir;

TEST_F(KovFileTest, MissingFileReadsAsNone) {
    KovFile file;
    file.LoadFileData("nothing.bin");
    ASSERT_TRUE(WaitEnd(file));
    EXPECT_FALSE(file.GetData().has_value());
}

TEST_F(KovFileTest, FolderReadsAsNone) {
    // The path exists here, so finding something under the name is not enough for a read to
    // succeed.
    std::filesystem::create_directory(PathOf("folder"));
    KovFile file;
    file.LoadFileData("folder");
    ASSERT_TRUE(WaitEnd(file));
    EXPECT_FALSE(file.GetData().has_value());
}

TEST_F(KovFileTest, EmptyFileReadsAsEmptyArray) {
    Put("empty.bin", {});
    KovFile file;
    file.LoadFileData("empty.bin");
    ASSERT_TRUE(WaitEnd(file));
    // An empty file is a value of length 0, while a missing one is no value at all. The assert
    // also guards the next line, which may not look into an empty optional.
    ASSERT_TRUE(file.GetData().has_value());
    EXPECT_TRUE(file.GetData()->empty());
}

TEST_F(KovFileTest, WriteThenReadEveryWay) {
    std::vector<uint8_t> bytes(10000);
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats: index 37 gives
    // 259, stored as 3. A shifted or shortened read would therefore not compare equal.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);

    KovFile write;
    write.SaveFileData("memo3.bin", bytes);
    ASSERT_TRUE(WaitEnd(write));
    // After a save, GetData holds the bytes that were saved.
    EXPECT_EQ(write.GetData(), bytes);

    // The three reads are started before the first wait, so they may overlap on the same file.
    KovFile byName, byFolder, byFullPath;
    byName.LoadFileData("memo3.bin");
    byFolder.LoadFileData(m_dir, "memo3.bin");
    byFullPath.LoadFullPathFileData(PathOf("memo3.bin"));
    for (KovFile* read : {&byName, &byFolder, &byFullPath}) {
        ASSERT_TRUE(WaitEnd(*read));
        EXPECT_EQ(read->GetData(), bytes);
    }
}

TEST_F(KovFileTest, CacheFolderIsSeparate) {
    KovFile write;
    write.SaveAssetsFileData("page.bin", {1, 2, 3});
    ASSERT_TRUE(WaitEnd(write));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(platform::Paths::CacheDir() + "/page.bin"),
              (std::vector<uint8_t>{1, 2, 3}));

    KovFile fromData, fromCache;
    // The same name is asked for in both folders. The data folder must miss, which shows that the
    // save did not land there and that the lookup does not fall through to the cache.
    fromData.LoadFileData("page.bin");
    fromCache.LoadAssetsFileData("page.bin");
    ASSERT_TRUE(WaitEnd(fromData));
    ASSERT_TRUE(WaitEnd(fromCache));
    EXPECT_FALSE(fromData.GetData().has_value());
    EXPECT_EQ(fromCache.GetData(), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(KovFileTest, WriteReplacesTheWholeFile) {
    // The old file is longer than the new one. Writing over it in place without cutting it would
    // leave 98 bytes of 0xEE behind the 9 and 8.
    Put("save.bin", std::vector<uint8_t>(100, 0xEE));
    KovFile write;
    write.SaveFileData("save.bin", {9, 8});
    ASSERT_TRUE(WaitEnd(write));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), (std::vector<uint8_t>{9, 8}));
}

TEST_F(KovFileTest, FailedWriteStillEnds) {
    // A folder below a plain file cannot exist, not even for root.
    Put("plain", {0});
    // The override has to be in force before the save starts. m_dir keeps its value, so TearDown
    // still deletes the right folder.
    platform::Paths::SetDataDirOverride(PathOf("plain/data"));
    KovFile write;
    write.SaveFileData("save.bin", {1});
    EXPECT_TRUE(WaitEnd(write));
}

TEST_F(KovFileTest, DroppedJobsFinishOnTheirOwn) {
    {
        // Both objects die at the closing brace, possibly with their jobs still running; the 1 MiB
        // size makes that more likely. The write must still reach the disk whole.
        auto write = std::make_unique<KovFile>();
        write->SaveFileData("dropped.bin", std::vector<uint8_t>(1 << 20, 0x5C));
        auto read = std::make_unique<KovFile>();
        read->LoadFileData("dropped.bin");
    }
    KovFile::WaitForPendingWrites();
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("dropped.bin")),
              std::vector<uint8_t>(1 << 20, 0x5C));
}

TEST_F(KovFileTest, ReadsOfTheGamesFilesAreBoundedByWhatEachCanHold) {
    // 3 * 540 * 960 is 1555200 bytes, the largest memo3.bin that is still read.
    constexpr size_t kPage = size_t(3) * 540 * 960;
    struct Case {
        const char* name;
        size_t bytes;
        bool read;
    } cases[] = {
        {"save.bin", 512, true},
        {"save.bin", 513, false},
        {"memo3.bin", kPage, true},
        {"memo3.bin", kPage + 1, false},
        {"other.bin", kPage + 1, true},  // not one of the game's: only the general bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.bytes));
        Put(c.name, std::vector<uint8_t>(c.bytes, 0x42));
        KovFile file;
        file.LoadFileData(c.name);
        ASSERT_TRUE(WaitEnd(file));
        // A file over its bound looks just like a missing one. The bound itself is allowed: 512
        // bytes are read, 513 are not.
        EXPECT_EQ(file.GetData().has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(file.GetData()->size(), c.bytes);
        }
    }
}

TEST_F(KovFileTest, CleaningRemovesOnlyUnfinishedWritesOfTheGamesFiles) {
    // Swept names are a game file's name, with or without .damaged, followed by .tmp and six
    // characters. Among the kept ones, memo10 has one digit too many, notes.txt is no game file,
    // and "short" has only five characters.
    const char* stray[] = {"save.bin.tmpQw3rT9", "save.bin.damaged.tmpZZZZZZ", "memo0.bin.tmpa1b2c3",
                           "memo9.bin.tmp000000"};
    const char* kept[] = {"save.bin", "memo0.bin", "memo10.bin.tmpa1b2c3", "notes.txt.tmpa1b2c3",
                          "save.bin.tmpshort"};
    for (const char* name : stray) Put(name, {1});
    for (const char* name : kept) Put(name, {2});
    KovFile::CleanDataFolder();
    KovFile::WaitForAllJobs();
    for (const char* name : stray) EXPECT_FALSE(std::filesystem::exists(PathOf(name))) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(PathOf(name))) << name;
}

// The sweep may still be running when the first save starts; that save's own temporary
// must survive it.
TEST_F(KovFileTest, ASaveStartedDuringCleaningIsKept) {
    for (uint8_t round = 1; round <= 100; ++round) {
        KovFile::CleanDataFolder();
        KovFile write;
        // The round number is the content, so a file left from the round before cannot pass for
        // this one.
        write.SaveFileData("save.bin", {round});
        KovFile::WaitForAllJobs();
        ASSERT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), (std::vector<uint8_t>{round}));
    }
}

TEST_F(KovFileTest, SecondStartIsIgnored) {
    Put("a.bin", {1});
    KovFile file;
    file.LoadFileData("a.bin");
    file.SaveFileData("a.bin", {2});
    ASSERT_TRUE(WaitEnd(file));
    // If the second start had wrongly begun a write, it would be on disk by now, and the checks
    // below would see the 2.
    KovFile::WaitForPendingWrites();
    EXPECT_EQ(file.GetData(), (std::vector<uint8_t>{1}));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("a.bin")), (std::vector<uint8_t>{1}));
}

}  // namespace

/*
 * Follows save.bin through SaveFileJobs: StartLoadData and StartSaveData begin background jobs,
 * CheckLoadData is polled for the answer, and GetFile gives the job to wait for after a save. The
 * record itself lives in GlobalData, which a load fills and a save takes its snapshot from. That
 * state is shared by the whole process, so the fixture puts a fresh record there before and after
 * each test. The tests also cover what happens to a file that was rejected, and saves that
 * overlap.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "foundation/GlobalData.h"
#include "foundation/SaveData.h"
#include "foundation/SaveFileJobs.h"
#include "platform/core/Log.h"
#include "platform/system/FileIO.h"

using tundra::GlobalData;
using tundra::SaveData;
using tundra::SaveFileJobs;

namespace {

class SaveFileJobsTest : public TempDataDir {
protected:
    void SetUp() override {
        TempDataDir::SetUp();
        GlobalData::SetSaveData(SaveData{});
    }
    void TearDown() override {
        TempDataDir::TearDown();
        GlobalData::SetSaveData(SaveData{});
    }

    // Polls like the boot scene does, once per frame.
    int PollLoad(SaveFileJobs& jobs) {
        // 0 means the load is still running, 1 that play can go on, -1 that the file was rejected.
        // After 100000 tries of at least 200 microseconds, some 20 seconds, the 0 is returned and
        // fails the caller's check.
        int result = 0;
        for (int frame = 0; frame < 100000 && result == 0; ++frame) {
            result = jobs.CheckLoadData();
            if (result == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return result;
    }
};

// A record that differs from a fresh one in several fields, so a load that did nothing cannot pass
// for one that worked.
SaveData Played() {
    SaveData data;
    data.BgNo = 25;
    data.flag[8] = 0x04;
    data.bgm = false;
    data.langChange = tundra::KOV_LANGUAGE_EN;
    return data;
}

TEST_F(SaveFileJobsTest, LoadOutcomes) {
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> file;  // none: no save.bin at all
        int result;
        int bgNoAfter;  // the record in force once the load has answered
    };
    std::vector<uint8_t> longer = SaveData::SaveDataToByte(Played());
    longer.push_back(0x99);
    // 77 is the number set before the load, so it shows that the record was left alone. No file
    // counts as success, but an empty or a 36-byte file, one short of a record, is rejected. Bytes
    // after a full record do no harm.
    const Case cases[] = {
        {"no file", std::nullopt, 1, 77},
        {"empty file", std::vector<uint8_t>{}, -1, 77},
        {"36 bytes", std::vector<uint8_t>(36, 0), -1, 77},
        {"a record", SaveData::SaveDataToByte(Played()), 1, 25},
        {"a record and more", longer, 1, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file, and the "no file" case depends on there being
        // none.
        std::filesystem::remove(PathOf("save.bin"));
        if (c.file) Put("save.bin", *c.file);
        SaveData before;
        before.BgNo = 77;
        GlobalData::SetSaveData(before);

        SaveFileJobs jobs;
        jobs.StartLoadData();
        EXPECT_EQ(PollLoad(jobs), c.result);
        EXPECT_EQ(GlobalData::GetBgNo(), c.bgNoAfter);

        // Asking again must not put the file's record back over later play.
        GlobalData::SetBgNo(3);
        // The answer is handed out once: even after a -1, the next call gives 1.
        EXPECT_EQ(jobs.CheckLoadData(), 1);
        EXPECT_EQ(GlobalData::GetBgNo(), 3);
    }
}

TEST_F(SaveFileJobsTest, SaveWritesASnapshotTakenAtOnce) {
    GlobalData::SetSaveData(Played());
    SaveFileJobs jobs;
    jobs.StartSaveData();
    // Taken after the save has started but before the record changes, so it equals what the save
    // should have caught.
    const std::vector<uint8_t> expected = GlobalData::GetSaveBin();
    GlobalData::SetBgNo(60);  // later play is not part of that save
    ASSERT_TRUE(WaitEnd(*jobs.GetFile()));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), expected);

    GlobalData::SetSaveData(SaveData{});
    jobs.StartLoadData();
    EXPECT_EQ(PollLoad(jobs), 1);
    EXPECT_EQ(GlobalData::GetSaveBin(), expected);
}

TEST_F(SaveFileJobsTest, RejectedFileIsKeptAsDamagedThenOverwrittenWithDefaults) {
    Put("save.bin.damaged", {9, 9, 9, 9});  // from an earlier start: only the newest stays
    Put("save.bin", {1, 2, 3});
    SaveFileJobs jobs;
    jobs.StartLoadData();
    ASSERT_EQ(PollLoad(jobs), -1);
    // The first save after a rejected load has two things to do: keep the bad bytes as
    // save.bin.damaged, then write the record, here still the defaults.
    jobs.StartSaveData();
    ASSERT_TRUE(WaitEnd(*jobs.GetFile()));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")),
              SaveData::SaveDataToByte(SaveData{}));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin.damaged")), (std::vector<uint8_t>{1, 2, 3}));

    // Later saves write the record alone.
    Put("save.bin.damaged", {4});
    GlobalData::SetBgNo(12);
    jobs.StartSaveData();
    ASSERT_TRUE(WaitEnd(*jobs.GetFile()));
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), GlobalData::GetSaveBin());
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin.damaged")), (std::vector<uint8_t>{4}));
}

TEST_F(SaveFileJobsTest, ADamagedFileIsNotReplacedWhenNoCopyCanBeKept) {
    Put("save.bin", {1, 2, 3});
    // A folder that is not empty cannot be replaced by renaming a file onto it, so keeping the
    // copy fails whatever the user's rights.
    std::filesystem::create_directories(PathOf("save.bin.damaged/inside"));  // no file can replace it
    SaveFileJobs jobs;
    jobs.StartLoadData();
    ASSERT_EQ(PollLoad(jobs), -1);
    platform::Log::StartCapture();
    jobs.StartSaveData();
    ASSERT_TRUE(WaitEnd(*jobs.GetFile()));
    // The capture ends only after the job has, so a message logged by the job is in it.
    const std::string logged = platform::Log::StopCapture();
    // With no copy kept, the save gives up the new record rather than the only damaged bytes.
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_NE(logged.find("no copy of it could be kept"), std::string::npos) << logged;
}

// What hung the boot (a FIFO) or ate the memory (a link to /dev/zero) is a missing
// save: the defaults stay, nothing is reported to the player and nothing is written.
TEST_F(SaveFileJobsTest, ASaveThatIsNoRegularFileIsTakenAsMissing) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    } cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a record padded to 1 MB", [&](const std::string& p) {
             // The start is a valid record, but 1048576 bytes are far over the 512 allowed for
             // save.bin. The read gives nothing, unlike the record with one extra byte above,
             // which loads.
             std::vector<uint8_t> big = SaveData::SaveDataToByte(Played());
             big.resize(1 << 20);
             platform::FileIO::WriteFileAtomic(p, big);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link itself, not what it points to.
        std::filesystem::remove(PathOf("save.bin"));
        c.make(PathOf("save.bin"));
        GlobalData::SetSaveData(SaveData{});
        platform::Log::StartCapture();
        SaveFileJobs jobs;
        jobs.StartLoadData();
        // The answer is 1, as for a missing file, and not the -1 of a damaged one.
        EXPECT_EQ(PollLoad(jobs), 1);
        const std::string logged = platform::Log::StopCapture();
        EXPECT_EQ(GlobalData::GetSaveBin(), SaveData::SaveDataToByte(SaveData{}));
        // One line break means exactly one logged line: the odd file is noted, but only once.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        tundra::KovFile::WaitForAllJobs();
    }
    // None of these loads counted as a rejection, so no damaged copy may appear.
    EXPECT_FALSE(std::filesystem::exists(PathOf("save.bin.damaged")));
}

// Rooms save without waiting, so a burst of saves runs on many workers at once; the
// newest snapshot must be what stays, whole.
TEST_F(SaveFileJobsTest, OverlappingSavesEndWithTheLastSnapshot) {
    for (int round = 0; round < 10; ++round) {
        SaveFileJobs jobs;
        for (int i = 1; i <= 200; ++i) {
            // Each save gets its own number, such as 3001 to 3200 in round 3, so a leftover from
            // an older save or round can be told apart.
            GlobalData::SetBgNo(round * 1000 + i);
            jobs.StartSaveData();
        }
        // Nothing changes the record after the 200th save, so this equals its snapshot.
        const std::vector<uint8_t> last = GlobalData::GetSaveBin();
        tundra::KovFile::WaitForPendingWrites();
        EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), last) << "round " << round;
    }
}

}  // namespace

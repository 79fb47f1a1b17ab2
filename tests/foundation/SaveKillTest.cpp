#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "TempDataDir.h"
#include "foundation/KovFile.h"
#include "foundation/SaveData.h"
#include "platform/system/FileIO.h"

using tundra::KovFile;
using tundra::SaveData;

namespace {

std::vector<uint8_t> Snapshot(int bgNo, uint8_t flags) {
    SaveData data;
    data.BgNo = bgNo;
    data.flag.fill(flags);
    return SaveData::SaveDataToByte(data);
}

// Child: saves A, B, A, B ... as the game does, two writes in flight at a time, and
// sends one byte down the pipe for every write that has ended. Never returns.
[[noreturn]] void SaveForever(int reportFd, const std::vector<uint8_t>& a,
                              const std::vector<uint8_t>& b) {
    std::deque<std::unique_ptr<KovFile>> inFlight;
    for (uint64_t i = 0;; ++i) {
        auto job = std::make_unique<KovFile>();
        job->SaveFileData("save.bin", i % 2 == 0 ? a : b);
        inFlight.push_back(std::move(job));
        if (inFlight.size() > 2) {
            while (!inFlight.front()->IsEnd()) std::this_thread::yield();
            inFlight.pop_front();
            char done = 1;
            if (::write(reportFd, &done, 1) != 1) ::_exit(2);
        }
    }
}

using SaveKillTest = TempDataDir;

// A kill at any moment must leave save.bin as it was before a write or as that write
// meant it, never torn, never gone once it has been written.
TEST_F(SaveKillTest, KilledWriterLeavesAWholeSnapshot) {
    const std::vector<uint8_t> a = Snapshot(11, 0x55);
    const std::vector<uint8_t> b = Snapshot(22, 0xAA);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(200, 3000);

    bool written = false;
    const int rounds = 50;
    for (int round = 0; round <= rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        KovFile::WaitForPendingWrites();  // no worker of ours may hold a lock across fork
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveForever(report[1], a, b);
        }
        ::close(report[1]);

        char byte;
        if (round == rounds) {
            // Last round: kill only after a write has certainly finished, so the test
            // sees a written file however slow the disk is.
            ASSERT_EQ(::read(report[0], &byte, 1), 1);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        while (::read(report[0], &byte, 1) == 1) written = true;
        ::close(report[0]);

        std::optional<std::vector<uint8_t>> file = platform::FileIO::ReadWholeFile(PathOf("save.bin"));
        if (!file) {
            ASSERT_FALSE(written) << "save.bin vanished after a write had finished";
            continue;
        }
        written = true;
        ASSERT_EQ(file->size(), size_t(SaveData::SaveDataByteSize()));
        ASSERT_TRUE(*file == a || *file == b) << "save.bin holds a torn snapshot";
    }
    EXPECT_TRUE(written);

    // What the kills left beside it is swept at the next start, and only that.
    const std::vector<uint8_t> kept = *platform::FileIO::ReadWholeFile(PathOf("save.bin"));
    KovFile::CleanDataFolder();
    KovFile::WaitForAllJobs();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"save.bin"});
    EXPECT_EQ(platform::FileIO::ReadWholeFile(PathOf("save.bin")), kept);
}

}  // namespace

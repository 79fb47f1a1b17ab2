#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tundra {

// One whole-file read or write on a worker thread of its own, polled from the main
// thread with IsEnd. One object is one job: start exactly one operation, then poll.
// Dropping the object does not stop the job; the worker owns everything it touches.
class KovFile {
public:
    // The name beside save.bin that keeps a damaged save (`SaveFileDataKeepingCopy`).
    static constexpr const char* kDamagedSuffix = ".damaged";

    KovFile() = default;
    ~KovFile();
    KovFile(const KovFile&) = delete;
    KovFile& operator=(const KovFile&) = delete;

    // Writes replace the whole file; folder + "/" + fileName.
    void SaveFileData(const std::string& fileName, std::vector<uint8_t> data);        // data folder
    // The same, after `copy` has been written to `copyName` beside it (replacing any
    // older copy). If the copy cannot be written, neither is the file: what it held is
    // never lost without a copy.
    void SaveFileDataKeepingCopy(const std::string& fileName, std::vector<uint8_t> data,
                                 const std::string& copyName, std::vector<uint8_t> copy);
    void SaveAssetsFileData(const std::string& fileName, std::vector<uint8_t> data);  // cache folder
    // Reads of the game's own files in the data folder are bounded by what each can
    // hold (ReadLimit); every other read by FileIO's general bound.
    void LoadFileData(const std::string& fileName);                                    // data folder
    void LoadAssetsFileData(const std::string& fileName);                              // cache folder
    void LoadFileData(const std::string& path, const std::string& fileName);
    void LoadFullPathFileData(const std::string& fileName);

    // Starts a job that removes the unfinished writes of the game's own data files that
    // a kill midway left behind. Nothing to poll; writes started later wait for it.
    static void CleanDataFolder();
    // The most the game's data file `fileName` can hold; FileIO's general bound for any
    // other name.
    static size_t ReadLimit(const std::string& fileName);

    bool IsEnd() const;
    // Once ended: for a read the bytes read, or none when the file could not be read;
    // for a write the bytes written. A read that has not ended gives none.
    const std::optional<std::vector<uint8_t>>& GetData() const;

    // Blocks until every write started so far has reached its file (or failed). The
    // application calls it before it exits so that a save started on the last frame
    // is not cut off.
    static void WaitForPendingWrites();
    // Blocks until every job started so far, reads too, has ended. Headless runs call it
    // between frames so that a job takes the same number of frames on every machine.
    static void WaitForAllJobs();

private:
    struct Job {
        std::string m_path;
        std::optional<std::vector<uint8_t>> m_data;
        size_t m_maxRead = 0;
        std::string m_copyPath;  // a write that keeps a copy first
        std::vector<uint8_t> m_copy;
        std::atomic<bool> m_end{false};
        uint64_t m_sequence = 0;  // order of writes, taken when the write started
    };

    void StartWrite(std::string path, std::vector<uint8_t> data, std::string copyPath = {},
                    std::vector<uint8_t> copy = {});
    void StartRead(std::string path, size_t maxRead);
    void StartClean();
    void Run(void (*work)(Job&));

    std::shared_ptr<Job> m_job;
    std::thread m_thread;
    bool m_isWrite = false;
};

}  // namespace tundra

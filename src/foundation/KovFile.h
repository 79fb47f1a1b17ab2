#pragma once
#include <atomic>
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
    KovFile() = default;
    ~KovFile();
    KovFile(const KovFile&) = delete;
    KovFile& operator=(const KovFile&) = delete;

    // Writes replace the whole file; folder + "/" + fileName.
    void SaveFileData(const std::string& fileName, std::vector<uint8_t> data);        // data folder
    void SaveAssetsFileData(const std::string& fileName, std::vector<uint8_t> data);  // cache folder
    void LoadFileData(const std::string& fileName);                                    // data folder
    void LoadAssetsFileData(const std::string& fileName);                              // cache folder
    void LoadFileData(const std::string& path, const std::string& fileName);
    void LoadFullPathFileData(const std::string& fileName);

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
        std::atomic<bool> m_end{false};
        uint64_t m_sequence = 0;  // order of writes, taken when the write started
    };

    void StartWrite(std::string path, std::vector<uint8_t> data);
    void StartRead(std::string path);
    void Run(void (*work)(Job&));

    std::shared_ptr<Job> m_job;
    std::thread m_thread;
    bool m_isWrite = false;
};

}  // namespace tundra

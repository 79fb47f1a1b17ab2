#include "foundation/KovFile.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "foundation/GLOBAL_DATA_CONST.h"
#include "platform/core/Log.h"
#include "platform/system/FileIO.h"
#include "platform/system/Paths.h"

namespace tundra {
namespace {
// Saves start without waiting for each other, so two workers may hold snapshots of the
// same file at once. Each path has one lock so their writes never interleave, and the
// number of the newest snapshot that reached it, so an older one arriving late is
// dropped instead of replacing newer progress.
struct PathWriter {
    std::mutex mutex;
    uint64_t lastWritten = 0;
};

struct Writers {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<PathWriter>> byPath;
    uint64_t nextSequence = 1;
    int pending = 0;  // writes still running
    int running = 0;  // jobs of either kind still running
    std::condition_variable idle;

    std::shared_ptr<PathWriter> For(const std::string& path) {
        std::string key = std::filesystem::path(path).lexically_normal().string();
        std::lock_guard lock(mutex);
        std::shared_ptr<PathWriter>& writer = byPath[key];
        if (!writer) writer = std::make_shared<PathWriter>();
        return writer;
    }
};

// Never destroyed: a worker detached from a dropped job may still be finishing while
// static objects are torn down at exit.
Writers& TheWriters() {
    static Writers* writers = new Writers;
    return *writers;
}

std::string Join(const std::string& folder, const std::string& fileName) {
    return folder + "/" + fileName;
}

// The game's own files in the data folder: `count` numbered names (prefix + number +
// suffix) or one plain name, and the most each can hold. A larger file is not one the
// game wrote, and reading it as a whole could take any amount of memory.
struct DataFileRow {
    const char* prefix;
    int count;  // 0: the name is prefix + suffix
    const char* suffix;
    size_t maxBytes;
};
constexpr size_t kSaveMaxBytes = 512;  // the record is 37 bytes; later versions may add some
constexpr DataFileRow kDataFiles[] = {
    {GLOBAL_DATA_CONST::SAVE_DATA_FILE_NAME, 0, "", kSaveMaxBytes},
    {GLOBAL_DATA_CONST::SAVE_DATA_FILE_NAME, 0, KovFile::kDamagedSuffix, kSaveMaxBytes},
    // A page is raw RGB and at most the whole 540 x 960 design area.
    {"memo", 10, ".bin", size_t(3) * 540 * 960},
};

std::vector<std::pair<std::string, size_t>> DataFiles() {
    std::vector<std::pair<std::string, size_t>> files;
    for (const DataFileRow& row : kDataFiles) {
        if (row.count == 0) files.emplace_back(std::string(row.prefix) + row.suffix, row.maxBytes);
        for (int i = 0; i < row.count; ++i)
            files.emplace_back(row.prefix + std::to_string(i) + row.suffix, row.maxBytes);
    }
    return files;
}
}  // namespace

KovFile::~KovFile() {
    if (m_thread.joinable()) m_thread.detach();
}

void KovFile::SaveFileData(const std::string& fileName, std::vector<uint8_t> data) {
    StartWrite(Join(platform::Paths::DataDir(), fileName), std::move(data));
}

void KovFile::SaveFileDataKeepingCopy(const std::string& fileName, std::vector<uint8_t> data,
                                      const std::string& copyName, std::vector<uint8_t> copy) {
    const std::string folder = platform::Paths::DataDir();
    StartWrite(Join(folder, fileName), std::move(data), Join(folder, copyName), std::move(copy));
}

void KovFile::SaveAssetsFileData(const std::string& fileName, std::vector<uint8_t> data) {
    StartWrite(Join(platform::Paths::CacheDir(), fileName), std::move(data));
}

void KovFile::LoadFileData(const std::string& fileName) {
    StartRead(Join(platform::Paths::DataDir(), fileName), ReadLimit(fileName));
}

void KovFile::LoadAssetsFileData(const std::string& fileName) {
    StartRead(Join(platform::Paths::CacheDir(), fileName), platform::FileIO::kDefaultMaxRead);
}

void KovFile::LoadFileData(const std::string& path, const std::string& fileName) {
    StartRead(Join(path, fileName), platform::FileIO::kDefaultMaxRead);
}

void KovFile::LoadFullPathFileData(const std::string& fileName) {
    StartRead(fileName, platform::FileIO::kDefaultMaxRead);
}

size_t KovFile::ReadLimit(const std::string& fileName) {
    for (const auto& [name, maxBytes] : DataFiles())
        if (name == fileName) return maxBytes;
    return platform::FileIO::kDefaultMaxRead;
}

void KovFile::CleanDataFolder() {
    KovFile job;  // dropped at once; the worker finishes on its own
    job.StartClean();
}

bool KovFile::IsEnd() const { return m_job && m_job->m_end.load(std::memory_order_acquire); }

const std::optional<std::vector<uint8_t>>& KovFile::GetData() const {
    static const std::optional<std::vector<uint8_t>> none;
    if (!m_job || (!m_isWrite && !IsEnd())) return none;
    return m_job->m_data;
}

void KovFile::WaitForPendingWrites() {
    Writers& writers = TheWriters();
    std::unique_lock lock(writers.mutex);
    writers.idle.wait(lock, [&] { return writers.pending == 0; });
}

void KovFile::WaitForAllJobs() {
    Writers& writers = TheWriters();
    std::unique_lock lock(writers.mutex);
    writers.idle.wait(lock, [&] { return writers.running == 0; });
}

void KovFile::StartWrite(std::string path, std::vector<uint8_t> data, std::string copyPath,
                         std::vector<uint8_t> copy) {
    if (m_job) {
        platform::Log::Error("FILE", "a file job was started twice; start a new one instead");
        return;
    }
    m_isWrite = true;
    m_job = std::make_shared<Job>();
    m_job->m_path = std::move(path);
    m_job->m_data = std::move(data);
    m_job->m_copyPath = std::move(copyPath);
    m_job->m_copy = std::move(copy);
    Writers& writers = TheWriters();
    {
        std::lock_guard lock(writers.mutex);
        m_job->m_sequence = writers.nextSequence++;
        ++writers.pending;
    }
    Run([](Job& job) {
        std::shared_ptr<PathWriter> writer = TheWriters().For(job.m_path);
        std::lock_guard lock(writer->mutex);
        if (job.m_sequence < writer->lastWritten) return;
        if (!job.m_copyPath.empty()) {
            std::shared_ptr<PathWriter> copyWriter = TheWriters().For(job.m_copyPath);
            std::lock_guard copyLock(copyWriter->mutex);
            if (!platform::FileIO::WriteFileAtomic(job.m_copyPath, job.m_copy)) {
                platform::Log::Warn("FILE", "\"" + job.m_path + "\" is left as it was: no copy of it could be kept");
                return;
            }
        }
        if (platform::FileIO::WriteFileAtomic(job.m_path, *job.m_data)) {
            writer->lastWritten = job.m_sequence;
        }
    });
}

void KovFile::StartRead(std::string path, size_t maxRead) {
    if (m_job) {
        platform::Log::Error("FILE", "a file job was started twice; start a new one instead");
        return;
    }
    m_isWrite = false;
    m_job = std::make_shared<Job>();
    m_job->m_path = std::move(path);
    m_job->m_maxRead = maxRead;
    Run([](Job& job) { job.m_data = platform::FileIO::ReadWholeFile(job.m_path, job.m_maxRead); });
}

void KovFile::StartClean() {
    m_isWrite = false;
    m_job = std::make_shared<Job>();
    m_job->m_path = platform::Paths::DataDir();
    Run([](Job& job) {
        for (const auto& [name, maxBytes] : DataFiles()) {
            // A write of this file holds the lock from its temporary to its rename, so
            // only temporaries that no running write owns can be seen here.
            const std::string path = Join(job.m_path, name);
            std::shared_ptr<PathWriter> writer = TheWriters().For(path);
            std::lock_guard lock(writer->mutex);
            platform::FileIO::RemoveStrayTemporaries(job.m_path, name);
        }
    });
}

void KovFile::Run(void (*work)(Job&)) {
    // The worker holds its own reference to the job, never this object.
    {
        std::lock_guard lock(TheWriters().mutex);
        ++TheWriters().running;
    }
    auto body = [job = m_job, work, isWrite = m_isWrite] {
        work(*job);
        job->m_end.store(true, std::memory_order_release);
        Writers& writers = TheWriters();
        std::lock_guard lock(writers.mutex);
        if (isWrite) --writers.pending;
        --writers.running;
        writers.idle.notify_all();
    };
    try {
        m_thread = std::thread(body);
    } catch (const std::system_error& error) {
        // Out of threads: do the job here rather than lose a save.
        platform::Log::Warn("FILE", std::string("no worker thread, working inline: ") + error.what());
        body();
    }
}

}  // namespace tundra

#include "foundation/KovFile.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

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
}  // namespace

KovFile::~KovFile() {
    if (m_thread.joinable()) m_thread.detach();
}

void KovFile::SaveFileData(const std::string& fileName, std::vector<uint8_t> data) {
    StartWrite(Join(platform::Paths::DataDir(), fileName), std::move(data));
}

void KovFile::SaveAssetsFileData(const std::string& fileName, std::vector<uint8_t> data) {
    StartWrite(Join(platform::Paths::CacheDir(), fileName), std::move(data));
}

void KovFile::LoadFileData(const std::string& fileName) {
    StartRead(Join(platform::Paths::DataDir(), fileName));
}

void KovFile::LoadAssetsFileData(const std::string& fileName) {
    StartRead(Join(platform::Paths::CacheDir(), fileName));
}

void KovFile::LoadFileData(const std::string& path, const std::string& fileName) {
    StartRead(Join(path, fileName));
}

void KovFile::LoadFullPathFileData(const std::string& fileName) { StartRead(fileName); }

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

void KovFile::StartWrite(std::string path, std::vector<uint8_t> data) {
    if (m_job) {
        platform::Log::Error("FILE", "a file job was started twice; start a new one instead");
        return;
    }
    m_isWrite = true;
    m_job = std::make_shared<Job>();
    m_job->m_path = std::move(path);
    m_job->m_data = std::move(data);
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
        if (platform::FileIO::WriteFileAtomic(job.m_path, *job.m_data)) {
            writer->lastWritten = job.m_sequence;
        }
    });
}

void KovFile::StartRead(std::string path) {
    if (m_job) {
        platform::Log::Error("FILE", "a file job was started twice; start a new one instead");
        return;
    }
    m_isWrite = false;
    m_job = std::make_shared<Job>();
    m_job->m_path = std::move(path);
    Run([](Job& job) { job.m_data = platform::FileIO::ReadWholeFile(job.m_path); });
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

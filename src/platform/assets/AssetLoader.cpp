/*
 * Loads files by catalog address on one worker thread and finishes them on the thread that calls
 * Poll. Request makes a handle and queues a job; WorkerLoop reads the file and moves the job to
 * m_finished; Poll takes that list and Complete fills the handle, with Build making the objects
 * for an instance. Requests that fail up front skip the worker but still arrive through Poll. The
 * worker writes only to the job, never to the handle, so handles need no lock. m_mutex guards the
 * two job lists and the flags beside them.
 */
#include "platform/system/FileIO.h"
#include "platform/assets/AssetLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetRoot.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"

namespace platform {
namespace {

// Only regular files, and no more than an asset can sensibly hold (FileIO's bound).
bool ReadWhole(const std::string& path, std::string& out) {
    const auto bytes = FileIO::ReadWholeFile(path);
    if (!bytes) return false;
    out.assign(bytes->begin(), bytes->end());
    return true;
}

// An object whose own or any ancestor's destroy is queued goes at the end of this frame.
bool IsGoing(const SceneObject* o) {
    // A destroy queued on a parent takes its children along, so the whole chain up to the top is
    // checked.
    for (; o; o = o->Parent())
        if (o->IsDestroyPending()) return true;
    return false;
}

}  // namespace

SceneObject* AssetHandle::Result() const {
    // The token is tested before the raw pointer is handed out, since others may have deleted the
    // object in the meantime.
    if (m_released || !m_instance || m_instanceLife.expired()) return nullptr;
    return m_instance;
}

AssetLoader& AssetLoader::Instance() {
    static AssetLoader loader;
    return loader;
}

// The worker must be joined first: destroying a std::thread that is still joinable ends the
// program.
AssetLoader::~AssetLoader() { Shutdown(); }

// Catalog

const AssetCatalog& AssetLoader::Catalog() {
    // A changed asset root is noticed here, at the next use. The reload assigns to the same
    // m_catalog, so references returned earlier then see the new table.
    if (!m_catalogRead || m_catalog.Dir() != AssetRoot::Dir()) ReloadCatalog();
    return m_catalog;
}

void AssetLoader::ReloadCatalog() {
    m_catalog = AssetCatalog::Read(AssetRoot::Dir());
    m_catalogRead = true;
    // After a reload, an address that is still missing or unreadable is logged once more.
    m_reported.clear();
    for (auto& problem : m_catalog.Problems()) Log::Error("ASSETS", problem);
}

bool AssetLoader::HasAddress(std::string_view address) { return Catalog().Has(address); }

std::vector<std::string> AssetLoader::Validate() {
    const AssetCatalog& catalog = Catalog();
    std::vector<std::string> problems = catalog.Problems();
    for (auto& address : catalog.Addresses()) {
        // The address comes from this same catalog, so the lookup cannot come back empty.
        const std::string path = *catalog.FullPath(address);
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined counts as
        // missing.
        if (!std::filesystem::is_regular_file(path, ec))
            problems.push_back("address \"" + address + "\": no file " + *catalog.RelativeFile(address));
    }
    return problems;
}

void AssetLoader::ReportOnce(const std::string& address, const std::string& message) {
    // insert reports true only for an address not yet in the set, so later messages for the same
    // address are dropped even if their text differs.
    if (m_reported.insert(address).second) Log::Error("ASSETS", message);
}

std::optional<std::string> AssetLoader::ReadNow(const std::string& address) {
    const auto path = Catalog().FullPath(address);
    if (!path) {
        ReportOnce(address, "missing address \"" + address + "\"");
        return std::nullopt;
    }
    std::string text;
    if (!ReadWhole(*path, text)) {
        ReportOnce(address, "cannot read \"" + address + "\" from " + *Catalog().RelativeFile(address));
        return std::nullopt;
    }
    return text;
}

// Requests

std::shared_ptr<AssetHandle> AssetLoader::LoadBytesAsync(const std::string& address) {
    return Request(AssetHandle::Kind::Bytes, address, nullptr);
}

std::shared_ptr<AssetHandle> AssetLoader::LoadTextAsync(const std::string& address) {
    return Request(AssetHandle::Kind::Text, address, nullptr);
}

std::shared_ptr<AssetHandle> AssetLoader::InstantiateAsync(const std::string& address, SceneObject* parent) {
    return Request(AssetHandle::Kind::Instance, address, parent);
}

std::shared_ptr<AssetHandle> AssetLoader::Request(AssetHandle::Kind kind, const std::string& address,
                                                  SceneObject* parent) {
    // The constructor is private and open to this class as a friend, which std::make_shared could
    // not use.
    std::shared_ptr<AssetHandle> handle(new AssetHandle(kind, address));
    Job job;
    job.handle = handle;
    // Templates count as text too, so they also lose a leading byte order mark before they are
    // parsed.
    job.text = kind != AssetHandle::Kind::Bytes;
    if (kind == AssetHandle::Kind::Instance) {
        if (!parent) {
            FailLater(std::move(job), "\"" + address + "\": no parent to build the instance under");
            return handle;
        }
        handle->m_parent = parent;
        handle->m_parentLife = parent->Lifetime();
    }
    const AssetCatalog& catalog = Catalog();
    const auto path = catalog.FullPath(address);
    if (!path) {
        ReportOnce(address, "missing address \"" + address + "\"");
        FailLater(std::move(job), "missing address \"" + address + "\"");
        return handle;
    }
    job.path = *path;
    job.relative = *catalog.RelativeFile(address);
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        // The worker starts with the first request, and again with the first one after Shutdown,
        // which is why m_stop is reset. The new thread waits in WorkerLoop until this lock is
        // released.
        if (!m_worker.joinable()) {
            m_stop = false;
            m_worker = std::thread([this] { WorkerLoop(); });
        }
    }
    m_wake.notify_one();
    return handle;
}

// The job goes straight to m_finished, so the handle fails at the next Poll and may overtake
// earlier requests still being read.
void AssetLoader::FailLater(Job job, std::string error) {
    job.error = std::move(error);
    std::lock_guard lock(m_mutex);
    m_finished.push_back(std::move(job));
}

// Worker

void AssetLoader::ReadFile(Job& job) {
    job.readOk = ReadWhole(job.path, job.data);
    if (job.readOk && job.text && job.data.starts_with("\xEF\xBB\xBF")) job.data.erase(0, 3);
}

void AssetLoader::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // m_stop is tested before the queue is touched, so jobs still waiting at shutdown stay in
        // m_queue.
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        // Set before the lock is dropped: during the read the queue may already be empty, and
        // WaitForReads would otherwise return too early.
        m_busy = true;
        lock.unlock();
        // The file is read without the lock, so requests and Poll do not wait for the disk.
        ReadFile(job);
        lock.lock();
        m_finished.push_back(std::move(job));
        m_busy = false;
        m_idle.notify_all();
    }
}

void AssetLoader::WaitForReads() {
    std::unique_lock lock(m_mutex);
    // Without a worker nobody would ever signal m_idle, so this returns at once, even if jobs were
    // left queued by Shutdown.
    if (!m_worker.joinable()) return;
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void AssetLoader::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_worker.joinable()) return;
        m_stop = true;
    }
    m_wake.notify_all();
    // The lock is released by now, because the worker needs it to wake, see m_stop and leave.
    m_worker.join();
    m_worker = std::thread();
}

// Delivery

void AssetLoader::Poll() {
    std::vector<Job> finished;
    {
        std::lock_guard lock(m_mutex);
        // Swapping empties the shared list in one short step. Complete then runs unlocked, which
        // it must, as a Request made during a build takes the same mutex.
        finished.swap(m_finished);
    }
    // Building an instance may start new requests; they wait for the next Poll.
    for (Job& job : finished) Complete(job);
    // Handles whose object was deleted elsewhere are dropped here, so m_instances does not keep
    // them alive.
    std::erase_if(m_instances, [](const std::shared_ptr<AssetHandle>& h) { return !h->Result(); });
}

void AssetLoader::Fail(AssetHandle& handle, std::string error) {
    handle.m_done = true;
    handle.m_ok = false;
    handle.m_error = std::move(error);
    handle.m_parent = nullptr;
}

void AssetLoader::Complete(Job& job) {
    AssetHandle& handle = *job.handle;
    if (handle.m_released) return;  // cancelled while it was being read
    if (!job.error.empty()) return Fail(handle, std::move(job.error));
    if (!job.readOk) {
        std::string message = "cannot read \"" + handle.m_address + "\" from " + job.relative;
        ReportOnce(handle.m_address, message);
        return Fail(handle, std::move(message));
    }
    if (handle.m_kind != AssetHandle::Kind::Instance) {
        handle.m_data = std::move(job.data);
        handle.m_done = true;
        handle.m_ok = true;
        return;
    }
    Build(handle, job.data, job.relative);
    if (handle.m_ok) m_instances.push_back(job.handle);
}

void AssetLoader::Build(AssetHandle& handle, const std::string& text, const std::string& label) {
    // The pointer is looked at only once the token says the parent still exists.
    if (handle.m_parentLife.expired() || IsGoing(handle.m_parent)) {
        Log::Info("ASSETS", "\"" + handle.m_address + "\": the parent went away before the instance was built");
        return Fail(handle, "the parent went away before the instance was built");
    }
    SceneObject* parent = handle.m_parent;
    SceneObject* box = parent->CreateChild(handle.m_address);
    SceneLoadResult result = SceneLoader::LoadText(text, label, box);
    if (!result.ok) {
        // Removes whatever part of the template was built before the error.
        box->DestroyImmediate();
        Log::Error("ASSETS", result.error);
        return Fail(handle, std::move(result.error));
    }
    SceneObject* root = box;
    // One top object replaces the box; with none, or two or more, the box itself stays as the
    // root. The child is moved out first, as it would otherwise be destroyed along with the box.
    if (box->ChildCount() == 1) {
        root = box->Child(0);
        root->SetParent(parent, box->SiblingIndex());
        box->DestroyImmediate();
    }
    handle.m_instance = root;
    handle.m_instanceLife = root->Lifetime();
    handle.m_parent = nullptr;
    handle.m_done = true;
    handle.m_ok = true;
}

// Release

bool AssetLoader::Release(const std::shared_ptr<AssetHandle>& handle) {
    if (!handle || handle->m_released) return false;
    bool released = false;
    // A load still under way is failed here, and m_released below makes Complete ignore its job
    // when it arrives.
    if (!handle->m_done) {
        Fail(*handle, "released before it was ready");
        released = true;
    } else if (SceneObject* instance = handle->Result()) {
        instance->Destroy();
        released = true;
    } else if (handle->m_kind != AssetHandle::Kind::Instance) {
        // Bytes and text count as released only if they had loaded. A failed or already deleted
        // instance reaches neither branch and gives false.
        released = handle->m_ok;
    }
    handle->m_released = true;
    handle->m_data = std::string();
    handle->m_instance = nullptr;
    handle->m_instanceLife.reset();
    std::erase(m_instances, handle);
    return released;
}

bool AssetLoader::ReleaseInstance(SceneObject* instance) {
    if (!instance) return false;
    for (auto& h : m_instances)
        if (h->Result() == instance) return Release(std::shared_ptr<AssetHandle>(h));
    return false;
}

}  // namespace platform

#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/assets/AssetCatalog.h"

namespace platform {

class SceneObject;

// One load by address. The loader fills it on the main thread during Poll(), so a
// handle never changes under code that is looking at it within a frame.
class AssetHandle {
public:
    enum class Kind { Bytes, Text, Instance };

    Kind GetKind() const { return m_kind; }
    const std::string& Address() const { return m_address; }
    bool IsDone() const { return m_done; }
    // False for a missing address, an unreadable file, a template that does not load, a
    // parent that went away, or a release before the load was done.
    bool Succeeded() const { return m_ok; }
    bool IsReleased() const { return m_released; }
    const std::string& Error() const { return m_error; }

    // The file's content; empty until done, on failure and after release.
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(m_data.data()), m_data.size()};
    }
    const std::string& Text() const { return m_data; }
    // The instance root; nullptr until done, on failure, after release, and once the
    // object has been deleted by anyone.
    SceneObject* Result() const;

private:
    friend class AssetLoader;
    AssetHandle(Kind kind, std::string address) : m_kind(kind), m_address(std::move(address)) {}

    Kind m_kind;
    std::string m_address;
    bool m_done = false;
    bool m_ok = false;
    bool m_released = false;
    std::string m_error;
    std::string m_data;
    // Instances: the parent is only touched after its lifetime token is checked.
    SceneObject* m_parent = nullptr;
    std::weak_ptr<const void> m_parentLife;
    SceneObject* m_instance = nullptr;
    std::weak_ptr<const void> m_instanceLife;
};

// Loads assets by address. assets/catalog.json maps each address to a file in the
// asset folder (AssetRoot); files are read on a worker thread and handed over in Poll(),
// which the engine calls once per frame before anything else, so a request is never seen
// done in the frame it was made. An address missing from the catalog logs one line and
// loads as empty (not succeeded, no bytes).
//
// Instances: a template is a scene file. It is built inside a fresh object named after
// the address under the parent; when the template has exactly one top object that object
// then takes the container's place under the parent and is the instance, otherwise the
// container holding the top objects is. Paths beginning with "/" in the template resolve
// inside the template first, so two instances under one parent never see each other.
class AssetLoader {
public:
    static AssetLoader& Instance();
    ~AssetLoader();

    std::shared_ptr<AssetHandle> LoadBytesAsync(const std::string& address);
    // As bytes, without a leading UTF-8 byte order mark.
    std::shared_ptr<AssetHandle> LoadTextAsync(const std::string& address);
    // A null parent, or one deleted or being destroyed by the time the template is
    // ready, completes the handle as failed and builds nothing.
    std::shared_ptr<AssetHandle> InstantiateAsync(const std::string& address, SceneObject* parent);

    // Destroys the handle's instance (at the end of the frame, as SceneObject::Destroy
    // does), drops its data, or cancels it if it is still loading. False when there was
    // nothing to release: a failed load, an instance already deleted, a second release.
    bool Release(const std::shared_ptr<AssetHandle>& handle);
    // The same for an object known only by itself; false if no live handle made it.
    bool ReleaseInstance(SceneObject* instance);

    // Hands finished reads to their handles and builds finished templates. Main thread.
    void Poll();

    // Synchronous read for tools and the content lint; the file as it is on disk.
    std::optional<std::string> ReadNow(const std::string& address);
    bool HasAddress(std::string_view address);
    // Every problem of the catalog and every address whose file is missing.
    std::vector<std::string> Validate();
    // The catalog of AssetRoot::Dir(); read again whenever that folder changes.
    const AssetCatalog& Catalog();
    void ReloadCatalog();

    // Blocks until the worker has read everything asked for so far (tests, tools); the
    // results still arrive at the next Poll().
    void WaitForReads();
    // Stops and joins the worker; reads not begun stay queued for a later restart.
    void Shutdown();

private:
    struct Job {
        std::shared_ptr<AssetHandle> handle;
        std::string path;      // full path; empty when the request failed up front
        std::string relative;  // as the catalog names it, for messages
        bool text = false;     // drop a byte order mark
        std::string data;
        bool readOk = false;
        std::string error;  // set for requests that failed before reaching the worker
    };

    AssetLoader() = default;
    std::shared_ptr<AssetHandle> Request(AssetHandle::Kind kind, const std::string& address,
                                         SceneObject* parent);
    void FailLater(Job job, std::string error);
    void Complete(Job& job);
    void Build(AssetHandle& handle, const std::string& text, const std::string& label);
    void Fail(AssetHandle& handle, std::string error);
    void ReportOnce(const std::string& address, const std::string& message);
    void WorkerLoop();
    static void ReadFile(Job& job);

    // Main thread only.
    AssetCatalog m_catalog;
    bool m_catalogRead = false;
    std::set<std::string> m_reported;
    std::vector<std::shared_ptr<AssetHandle>> m_instances;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    std::vector<Job> m_finished;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace platform

#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

struct HttpFormField {
    std::string name;
    std::string value;
};

// One transfer. The client fills it on the main thread during Poll(), so a transfer never
// changes under code that is looking at it within a frame.
class HttpTransfer {
public:
    enum class Result {
        Pending,
        Success,        // a status below 400 and the whole body
        HttpError,      // the server answered with a status of 400 or more
        TransferError,  // no usable answer: refused address, no connection, time-out, cut off
    };

    bool IsDone() const { return m_result != Result::Pending; }
    Result GetResult() const { return m_result; }
    // The status the server sent; 0 when none arrived.
    long Status() const { return m_status; }
    // The body for a success or an HTTP error; empty after a transfer error.
    const std::vector<std::uint8_t>& Body() const { return m_body; }
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(m_body.data()), m_body.size()};
    }
    // Why a transfer failed, for the log.
    const std::string& Error() const { return m_error; }
    const std::string& Url() const { return m_url; }

private:
    friend class HttpClient;
    explicit HttpTransfer(std::string url) : m_url(std::move(url)) {}

    std::string m_url;
    Result m_result = Result::Pending;
    long m_status = 0;
    std::vector<std::uint8_t> m_body;
    std::string m_error;
    std::function<void(const HttpTransfer&)> m_onDone;  // main thread only
    std::atomic<bool> m_cancelled{false};               // read by the worker
};

// HTTP over libcurl. Transfers run on one worker thread; their outcome is handed over in
// Poll(), which the engine calls once per frame before anything else, so a request is
// never seen done in the frame it was made. Only http and https addresses are fetched,
// redirects included; any other address (an empty one too, as when no server is
// configured) fails at the next Poll() as a transfer error without sending anything.
// Spaces, control characters and non-ASCII bytes in an address are sent percent-escaped.
class HttpClient {
public:
    struct Settings {
        long connectTimeoutMs = 5000;
        long totalTimeoutMs = 15000;
        long maxRedirects = 5;
        // A larger body fails the transfer: what a server sends must not exhaust memory.
        std::size_t maxBodyBytes = 32u << 20;
    };
    using DoneHandler = std::function<void(const HttpTransfer&)>;

    static HttpClient& Instance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // POST of the fields as application/x-www-form-urlencoded (an empty body for none).
    // `onDone`, if given, runs on the main thread in the Poll() that completes the
    // transfer; it should only store what it needs.
    std::shared_ptr<HttpTransfer> PostForm(const std::string& url,
                                           const std::vector<HttpFormField>& fields,
                                           DoneHandler onDone = {});
    std::shared_ptr<HttpTransfer> Get(const std::string& url, DoneHandler onDone = {});

    // Stops the transfer and drops its handler; it is never completed. Main thread.
    void Cancel(const std::shared_ptr<HttpTransfer>& transfer);

    // Completes finished transfers and runs their handlers. Main thread.
    void Poll();

    // Applies to transfers started afterwards.
    void SetSettings(const Settings& settings) { m_settings = settings; }
    const Settings& GetSettings() const { return m_settings; }

    // Stops the worker and drops every transfer in flight; a later request starts it again.
    void Shutdown();

    // name=value pairs joined by "&", each name and value percent-escaped.
    static std::string EncodeForm(const std::vector<HttpFormField>& fields);
    // True for an http:// or https:// address with a host.
    static bool IsAllowedUrl(std::string_view url);

private:
    struct Job;

    HttpClient();
    std::shared_ptr<HttpTransfer> Start(const std::string& url, bool post, std::string body,
                                        DoneHandler onDone);
    bool EnsureWorker();
    void WorkerLoop();

    Settings m_settings;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Job>> m_incoming;
    std::vector<std::unique_ptr<Job>> m_finished;
    bool m_stop = false;

    void* m_multi = nullptr;  // CURLM*, made before the worker starts and freed after it ends
    std::thread m_worker;
};

}  // namespace platform

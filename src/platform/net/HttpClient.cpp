/*
 * Runs HTTP transfers on one background thread and reports their results on whichever thread calls
 * Poll. Start wraps a request in a Job and queues it for the worker, which drives it with
 * libcurl's multi interface and queues it again once finished. Poll then moves the outcome into
 * the caller's HttpTransfer and runs its handler, so no handler runs unless Poll is called. The
 * mutex guards the two queues and the stop flag; Shutdown joins the worker before its libcurl
 * handle is freed.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"

namespace platform {

// One request on its way through the threads. A unique_ptr passes it along, so one side owns it at
// a time and its own fields need no lock. libcurl holds raw pointers to the job, its error buffer
// and its request body while the transfer runs; moving the unique_ptr leaves those addresses
// unchanged. The settings are a copy, so later changes affect later requests only.
struct HttpClient::Job {
    std::shared_ptr<HttpTransfer> transfer;
    std::string url;
    bool post = false;
    std::string requestBody;  // curl reads it in place for the whole transfer
    Settings settings;

    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set by the write callback so that the failure can be reported as a size limit instead of
    // libcurl's general write error.
    bool bodyTooLarge = false;

    // Starts as a failure, so the early exits need to fill in only the error text.
    HttpTransfer::Result result = HttpTransfer::Result::TransferError;
    long status = 0;
    std::vector<std::uint8_t> body;
    std::string error;
};

namespace {

constexpr const char* kProtocols = "http,https";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Folds ASCII letters of the text only, so the prefix must be given in lower case.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Spaces, control characters and bytes beyond ASCII are not allowed in an address; the
// language key "NL " has a space, so they are escaped the way a browser would.
std::string EscapeUnsafe(const std::string& url) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        // A space (0x20) becomes %20, and byte 0xC3 becomes %C3: the high half 12 picks C, the low
        // half 3 picks 3. A percent sign passes unchanged, so escapes already in the address are
        // not doubled.
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
    // The worker uses libcurl until it is joined, so this must come before the global cleanup.
    Shutdown();
    curl_global_cleanup();
}

bool HttpClient::IsAllowedUrl(std::string_view url) {
    size_t hostStart = 0;
    if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart >= url.size()) return false;
    char first = url[hostStart];
    return first != '/' && first != '?' && first != '#';
}

std::string HttpClient::EncodeForm(const std::vector<HttpFormField>& fields) {
    auto escape = [](const std::string& text, std::string& out) {
        // The handle argument has been ignored by libcurl since 7.82.
        if (text.size() > static_cast<size_t>(INT_MAX)) return false;
        // A length of 0 makes libcurl measure the text itself, which still gives an empty result
        // for an empty string. The returned buffer belongs to libcurl's allocator, hence
        // curl_free.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
        if (!escaped) return false;
        out += escaped;
        curl_free(escaped);
        return true;
    };
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '&';
        // A field that cannot be escaped gives an empty string rather than half a form. Fields a =
        // "x y" and b = "1" give a=x%20y&b=1.
        if (!escape(fields[i].name, out)) return {};
        out += '=';
        if (!escape(fields[i].value, out)) return {};
    }
    return out;
}

std::shared_ptr<HttpTransfer> HttpClient::PostForm(const std::string& url,
                                                   const std::vector<HttpFormField>& fields,
                                                   DoneHandler onDone) {
    return Start(url, true, EncodeForm(fields), std::move(onDone));
}

std::shared_ptr<HttpTransfer> HttpClient::Get(const std::string& url, DoneHandler onDone) {
    return Start(url, false, {}, std::move(onDone));
}

std::shared_ptr<HttpTransfer> HttpClient::Start(const std::string& url, bool post,
                                                std::string body, DoneHandler onDone) {
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(url));
    transfer->m_onDone = std::move(onDone);

    auto job = std::make_unique<Job>();
    job->transfer = transfer;
    // The transfer is built from the address as given; the job carries the escaped form, which is
    // what gets checked and sent.
    job->url = EscapeUnsafe(url);
    job->post = post;
    job->requestBody = std::move(body);
    job->settings = m_settings;

    if (!IsAllowedUrl(job->url)) {
        // Handed over at the next Poll() like any other failure, so callers see one path.
        job->error = url.empty() ? "no address" : "not an http or https address";
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(job));
        return transfer;
    }

    // Must come before the wake-up below, because it creates the multi handle that the wake-up
    // uses.
    if (!EnsureWorker()) {
        job->error = "cannot start transfers";
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(job));
        return transfer;
    }
    {
        std::lock_guard lock(m_mutex);
        m_incoming.push_back(std::move(job));
    }
    // Sent after the job is queued, so the woken worker finds it; without this the job could sit
    // until the worker's one-second poll runs out.
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    return transfer;
}

void HttpClient::Cancel(const std::shared_ptr<HttpTransfer>& transfer) {
    if (!transfer || transfer->IsDone()) return;
    // The worker does not touch the handler; it looks at the cancelled flag and drops the job at
    // its next pass.
    transfer->m_onDone = nullptr;
    transfer->m_cancelled = true;
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> finished;
    {
        std::lock_guard lock(m_mutex);
        if (m_finished.empty()) return;
        // Swapped out so that handlers run without the mutex. Start locks it, and a handler
        // starting a transfer would otherwise deadlock.
        finished.swap(m_finished);
    }
    for (auto& job : finished) {
        HttpTransfer& t = *job->transfer;
        // Catches a cancel that came after the worker had queued the result, including one made by
        // an earlier handler in this same batch.
        if (t.m_cancelled) continue;
        t.m_status = job->status;
        t.m_body = std::move(job->body);
        t.m_error = std::move(job->error);
        t.m_result = job->result;
        if (t.m_result == HttpTransfer::Result::TransferError)
            Log::Info("HTTP", t.m_url + ": " + t.m_error);
        // A handler may start or cancel transfers; it must not see a moved-from function.
        DoneHandler handler = std::move(t.m_onDone);
        t.m_onDone = nullptr;
        if (handler) handler(t);
    }
}

bool HttpClient::EnsureWorker() {
    // The thread stays joinable until Shutdown joins it, so later requests share the one worker.
    if (m_worker.joinable()) return true;
    m_multi = curl_multi_init();
    if (!m_multi) return false;
    m_stop = false;
    m_worker = std::thread([this] { WorkerLoop(); });
    return true;
}

void HttpClient::Shutdown() {
    if (!m_worker.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    // Joined first, since the worker still uses the multi handle while it releases its running
    // transfers.
    m_worker.join();
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_multi = nullptr;
    std::lock_guard lock(m_mutex);
    // Requests the worker had not picked up are dropped without a handler call. Results already
    // finished stay queued for a later Poll.
    m_incoming.clear();
    m_stop = false;
}

void HttpClient::WorkerLoop() {
    CURLM* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::unique_ptr<Job>> running;

    // Captureless, so that it serves as libcurl's write callback.
    auto write = [](char* data, size_t size, size_t count, void* user) -> size_t {
        Job& job = *static_cast<Job*>(user);
        size_t n = size * count;
        // Compared with the room left, so the sum cannot overflow: with a limit of 1000 and 900
        // bytes stored, a chunk of 101 is refused. The body never exceeds the limit, so the
        // subtraction does not wrap.
        if (n > job.settings.maxBodyBytes - job.body.size()) {
            job.bodyTooLarge = true;
            return 0;  // anything but n aborts the transfer
        }
        job.body.insert(job.body.end(), data, data + n);
        return n;
    };
    // curl_easy_setopt takes variable arguments and would not convert the lambda, so it is turned
    // into a plain function pointer here.
    size_t (*writeFn)(char*, size_t, size_t, void*) = write;

    // False when a limit that keeps the transfer safe could not be set: such a transfer
    // is not sent at all.
    auto configure = [writeFn](Job& job) {
        CURL* e = job.easy;
        const Settings& s = job.settings;
        bool ok = true;
        ok &= curl_easy_setopt(e, CURLOPT_URL, job.url.c_str()) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols) == CURLE_OK;
        // libcurl follows redirects by itself, and IsAllowedUrl sees only the first address, so
        // the protocol limit has to be set for redirects as well.
        ok &= curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_MAXREDIRS, s.maxRedirects) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs) == CURLE_OK;
        // Keeps libcurl from using signals for timeouts, which do not mix with a program that has
        // several threads.
        ok &= curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeFn) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_WRITEDATA, &job) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer) == CURLE_OK;
        ok &= curl_easy_setopt(e, CURLOPT_PRIVATE, &job) == CURLE_OK;
        // Left out of the result: a transfer may go ahead without this header.
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Tundra");
        if (job.post) {
            // POSTFIELDS is sent as application/x-www-form-urlencoded.
            ok &= curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                   static_cast<curl_off_t>(job.requestBody.size())) == CURLE_OK;
            // libcurl does not copy this data, so the job's string must stay unchanged until the
            // handle is released.
            ok &= curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.requestBody.data()) == CURLE_OK;
        }
        return ok;
    };

    auto deliver = [this](std::unique_ptr<Job> job) {
        // A cancelled job is destroyed on return and never reaches the finished queue.
        if (job->transfer->m_cancelled) return;
        std::lock_guard lock(m_mutex);
        m_finished.push_back(std::move(job));
    };

    auto release = [multi](Job& job) {
        // libcurl wants a handle taken out of the multi handle before it is cleaned up.
        curl_multi_remove_handle(multi, job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> added;
        {
            std::lock_guard lock(m_mutex);
            // Transfers still running are left for the release after the loop.
            if (m_stop) break;
            added.swap(m_incoming);
        }
        for (auto& job : added) {
            job->easy = curl_easy_init();
            if (!job->easy) {
                job->error = "cannot create a transfer";
                deliver(std::move(job));
                continue;
            }
            if (!configure(*job) || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                // The handle never joined the multi handle, so it is cleaned up directly and not
                // through release.
                curl_easy_cleanup(job->easy);
                job->easy = nullptr;
                job->error = "cannot set up the transfer safely";
                deliver(std::move(job));
                continue;
            }
            running.push_back(std::move(job));
        }

        for (size_t i = 0; i < running.size();) {
            if (running[i]->transfer->m_cancelled) {
                release(*running[i]);
                // The next job slides into index i, so i is not advanced.
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // The message is no longer valid once its handle is removed, so the handle and result
            // code are copied out first.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(running.begin(), running.end(),
                                   [easy](const auto& j) { return j->easy == easy; });
            if (it == running.end()) continue;
            std::unique_ptr<Job> job = std::move(*it);
            running.erase(it);

            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &job->status);
            // An error status counts as the server's answer even if the body was then cut off.
            if (job->status >= 400) {
                // A 404 with a complete answer lands here and keeps its body for the handler.
                job->result = HttpTransfer::Result::HttpError;
            } else if (code == CURLE_OK && job->status > 0) {
                job->result = HttpTransfer::Result::Success;
            } else {
                // Covers a 200 that timed out midway as well as a transfer that ended with no
                // status at all.
                job->result = HttpTransfer::Result::TransferError;
                if (job->bodyTooLarge)
                    job->error = "answer larger than " +
                                 std::to_string(job->settings.maxBodyBytes) + " bytes";
                else if (job->errorBuffer[0] != '\0')
                    job->error = job->errorBuffer;
                else
                    job->error = curl_easy_strerror(code);
                // A partial body is not passed on as if it were an answer.
                job->body.clear();
            }
            // Comes after the status and error text are read, as it frees the handle, and before
            // delivery gives the job away.
            release(*job);
            deliver(std::move(job));
        }

        // Wakes early for new work, a cancel or a stop (curl_multi_wakeup).
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    // On a stop, unfinished transfers end without a result. Their handles must be gone before
    // Shutdown frees the multi handle.
    for (auto& job : running) release(*job);
}

}  // namespace platform

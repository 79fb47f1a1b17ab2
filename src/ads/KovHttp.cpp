/*
 * Sends a form POST through the shared HTTP client and turns its outcome into fields the owner
 * polls. HttpRequest stamps the address and lowers the end flag; the client later calls Finish,
 * which sets the error number, stores or hands over the body, and raises the flag. The callback
 * captures a bare this, so a transfer must be cancelled before the component goes away.
 */
#include "ads/KovHttp.h"

#include <atomic>
#include <chrono>

#include "platform/net/HttpClient.h"

namespace tundra {

namespace {

// 1970-01-01 in ticks of 100 ns since 0001-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr uint64_t kLocalTimeBit = uint64_t{1} << 63;
// Covers the low 62 bits, so masking drops the local-time mark and the bit below it.
constexpr uint64_t kTicksMask = (uint64_t{1} << 62) - 1;

}  // namespace

KovHttp::~KovHttp() { CancelRequest(); }

void KovHttp::OnDestroy() { CancelRequest(); }

// Safe to repeat: the pointer is cleared, so the destructor finds nothing to cancel after
// OnDestroy.
void KovHttp::CancelRequest() {
    if (m_transfer) platform::HttpClient::Instance().Cancel(m_transfer);
    m_transfer.reset();
}

int64_t KovHttp::TimeValue() {
    static std::atomic<int64_t> last{0};
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t now = kUnixEpochTicks +
                  std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    // The clock may stand still between two calls or step back; the address must not repeat.
    int64_t previous = last.load();
    // If the last value was 1000 and the clock also says 1000, the result is 1001. When another
    // thread stores first, the failed exchange reloads previous and the choice is made again.
    int64_t ticks = 0;
    do {
        ticks = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, ticks));
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalTimeBit);
}

int64_t KovHttp::TicksOfTimeValue(int64_t value) {
    return static_cast<int64_t>(static_cast<uint64_t>(value) & kTicksMask);
}

std::string KovHttp::EncodeHTMLForm(const Form& list) {
    std::vector<platform::HttpFormField> fields;
    fields.reserve(list.size());
    for (const KovPostData& d : list) fields.push_back({d.name, d.value});
    return platform::HttpClient::EncodeForm(fields);
}

void KovHttp::HttpRequest(const std::string& url, const Form& postData, bool isJson,
                          bool isBinary, DownloadHandler handler) {
    // Two requests on one component would write the same fields; the newer one wins.
    CancelRequest();

    m_url = url + (url.find('?') == std::string::npos ? "?t=" : "&t=") + std::to_string(TimeValue());
    m_post = postData;
    m_isJson = isJson;
    m_isBinary = isBinary;
    m_handler = std::move(handler);
    // Only the flag is reset; the error number and results of the previous request stay until
    // Finish replaces them.
    m_isEnd = false;

    std::vector<platform::HttpFormField> fields;
    fields.reserve(m_post.size());
    for (const KovPostData& d : m_post) fields.push_back({d.name, d.value});
    m_transfer = platform::HttpClient::Instance().PostForm(
        m_url, fields, [this](const platform::HttpTransfer& t) { Finish(t); });
}

void KovHttp::Finish(const platform::HttpTransfer& transfer) {
    using Result = platform::HttpTransfer::Result;
    // Moved to a local first, because the handler may call HttpRequest, which assigns m_handler
    // while the handler is still running.
    DownloadHandler handler = std::move(m_handler);
    m_handler = nullptr;

    bool success = false;
    switch (transfer.GetResult()) {
        case Result::HttpError:
            m_errNo = RESULT_ERROR_NO_DBERROR;
            break;
        case Result::Success:
            m_errNo = RESULT_ERROR_NO_NON;
            success = true;
            break;
        case Result::Pending:
        case Result::TransferError:
            m_errNo = RESULT_ERROR_NO_NETWORK;
            break;
    }
    if (success && !handler) {
        if (m_isBinary)
            m_result_byte = transfer.Body();
        else if (m_isJson)
            SetJsonResult(transfer);
        else
            m_result_text.assign(transfer.Text());
    }
    m_isEnd = true;
    // Last, so that a handler which starts the next request leaves it running.
    if (success && handler) handler(transfer.Body());
}

// Finish has already set the error number to 0, so each early return either replaces it or, when
// "ERROR_NO" is absent, lets success stand. Unparsable text leaves the earlier result data in
// place, while a valid non-object is stored but still reported as an error.
void KovHttp::SetJsonResult(const platform::HttpTransfer& transfer) {
    platform::Json parsed = platform::Json::Parse(transfer.Text());
    if (!parsed.IsValid()) {
        m_errNo = RESULT_ERROR_NO_DBERROR;
        return;
    }
    m_result_data = parsed;
    if (!parsed.IsObject()) {
        m_errNo = RESULT_ERROR_NO_DBERROR;
        return;
    }
    if (!parsed.Has("ERROR_NO")) return;
    platform::Json errorNo = parsed.Get("ERROR_NO");
    if (!errorNo.IsInt64()) {
        m_errNo = RESULT_ERROR_NO_DBERROR;
        return;
    }
    // The low 32 bits, as the server meant them for a 32-bit field.
    auto low = static_cast<int32_t>(static_cast<uint32_t>(errorNo.AsInt64()));
    // For example, 4294967396 is 2^32 + 100 and ends up as 100, the same as
    // RESULT_ERROR_NO_DBERROR.
    m_errNo = static_cast<KOV_RESULT_ERROR_NO>(low);
}

}  // namespace tundra

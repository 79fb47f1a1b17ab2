#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/Json.h"

namespace platform {
class HttpTransfer;
}

namespace tundra {

// Outcome of a request. The server may send any integer as "ERROR_NO"; its low 32 bits
// are kept as they are, so values outside this list occur.
enum KOV_RESULT_ERROR_NO : int32_t {
    RESULT_ERROR_NO_NETWORK = -1,  // the transfer failed; no HTTP status arrived
    RESULT_ERROR_NO_NON = 0,
    RESULT_ERROR_NO_DBERROR = 100,  // HTTP error status, or a JSON answer we cannot use
    RESULT_ERROR_NO_VERSION = 200,
    RESULT_ERROR_NO_ARGUMENT = 300,
    RESULT_ERROR_NO_USER_ERROR = 400,
    RESULT_ERROR_NO_SERVER = 500,
};

// One HTTP POST at a time, polled by its owner: start it with HttpRequest, then look at
// IsEnd each frame; once it is true, GetErrorNo tells the outcome and, when that is 0, the
// result of the mode asked for is valid. The outcome is stored on the main thread during
// the engine's first frame stage, so it is never seen in the frame of the request.
class KovHttp : public platform::Component {
public:
    struct KovPostData {
        std::string name;
        std::string value;
    };
    using Form = std::vector<KovPostData>;
    // Takes the body of a successful answer in place of the result fields, which then
    // keep their values; only the error number and the end flag are set.
    using DownloadHandler = std::function<void(const std::vector<uint8_t>& body)>;

    KovHttp() = default;
    ~KovHttp() override;
    KovHttp(const KovHttp&) = delete;
    KovHttp& operator=(const KovHttp&) = delete;

    // The address gets "?t=" (or "&t=" when it already has a query) and the time value.
    // Starting again before the end flag drops the earlier request.
    void HttpRequest(const std::string& url, const Form& postData, bool isJson, bool isBinary,
                     DownloadHandler handler = {});

    bool IsEnd() const { return m_isEnd; }
    const std::vector<uint8_t>& GetResultByte() const { return m_result_byte; }
    const std::string& GetResultText() const { return m_result_text; }
    // A string-keyed map for an object answer; 64-bit integers stay exact.
    const platform::Json& GetResultData() const { return m_result_data; }
    KOV_RESULT_ERROR_NO GetErrorNo() const { return m_errNo; }
    // The address as sent, time parameter included.
    const std::string& GetUrl() const { return m_url; }
    bool IsBinary() const { return m_isBinary; }
    bool IsJson() const { return m_isJson; }

    static std::string EncodeHTMLForm(const Form& list);

    // The local time as a binary date: UTC ticks of 100 ns since 1 January 0001 with the
    // top bit set to mark a local time, so it prints negative. Each call gives a new
    // value, so two requests in a row never share an address a cache could answer.
    static int64_t TimeValue();
    // The UTC ticks a time value holds.
    static int64_t TicksOfTimeValue(int64_t value);

    void OnDestroy() override;

private:
    void Finish(const platform::HttpTransfer& transfer);
    void SetJsonResult(const platform::HttpTransfer& transfer);
    void CancelRequest();

    bool m_isEnd = false;
    bool m_isBinary = false;
    bool m_isJson = false;
    std::string m_url;
    Form m_post;
    std::vector<uint8_t> m_result_byte;
    std::string m_result_text;
    platform::Json m_result_data;
    KOV_RESULT_ERROR_NO m_errNo = RESULT_ERROR_NO_NON;

    DownloadHandler m_handler;
    std::shared_ptr<platform::HttpTransfer> m_transfer;
};

}  // namespace tundra

/*
 * Asks a server for the network order and merges the answer into the order in force. LoadNo starts
 * the request and sets the load phase to 1; Update polls until the request ends, passes a JSON
 * object to OrderFromAnswer, and returns the phase to 0 whatever the outcome. The HTTP component
 * is borrowed, so it must outlive the loading phase.
 */
#include "ads/AdClass.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ads/AdServers.h"
#include "ads/GoogleAdClass.h"
#include "ads/KovHttp.h"
#include "platform/json/Json.h"
#include "text/KovLanguage.h"

namespace tundra {
namespace {

// A network number as the server writes it. A string of digits too long for 64 bits is
// still a number, only no network's: it comes back as -1 so that it is skipped.
std::optional<int64_t> NetworkNumber(const platform::Json& value) {
    if (value.IsInt64()) return value.AsInt64();
    if (!value.IsString()) return std::nullopt;
    const std::string text = value.AsString();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int64_t number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    // from_chars consumes all the digits even when the number overflows, so leftovers are checked
    // first: "12x" is unreadable, while twenty nines pass this test and become -1.
    if (first == last || end != last) return std::nullopt;
    if (error == std::errc::result_out_of_range) return -1;
    if (error != std::errc()) return std::nullopt;
    return number;
}

}  // namespace

AdClass::AdClass() = default;
AdClass::~AdClass() = default;

void AdClass::LoadNo(KovHttp* http, const std::string& apiID) {
    m_http = http;
    if (!m_http) return;
    std::string url = AdServers::AdListServer() + "?LANG=" + std::string(KovLanguage::GetLanguageName()) +
                      "&Device=" + kDevice + "&ID=" + apiID;
    m_http->HttpRequest(url, {}, true, false);
    m_noLoadPhase = 1;
}

void AdClass::GoogleInit(const std::string& appId, const std::string& /*bannerId*/,
                         const std::string& /*rewardId*/, const std::string& /*interId*/) {
    auto google = std::make_unique<GoogleAdClass>();
    google->Init(appId);
    m_adSubClass[kGoogleNo] = std::move(google);
}

AdSubClass* AdClass::GetSubClass(int no) const {
    if (no < 0 || no >= kNetworkCount) return nullptr;
    return m_adSubClass[size_t(no)].get();
}

void AdClass::Update() {
    for (auto& sub : m_adSubClass)
        if (sub) sub->Update();

    if (m_noLoadPhase != 1 || !m_http || !m_http->IsEnd()) return;
    if (m_http->GetErrorNo() == RESULT_ERROR_NO_NON && m_http->GetResultData().IsObject())
        m_no = OrderFromAnswer(m_no, m_http->GetResultData());
    m_noLoadPhase = 0;
}

// With current {0, 1} and an answer of "0": "1", "1": 7, network 1 is taken, 7 is skipped, key "2"
// is missing, and 0 is appended, giving {1, 0}.
AdClass::Order AdClass::OrderFromAnswer(const Order& current, const platform::Json& answer) {
    Order next{};
    size_t count = 0;
    // Searches only the filled part; the unused slots hold 0 and would make network 0 look already
    // named.
    auto named = [&](int64_t no) { return std::find(next.begin(), next.begin() + count, no) != next.begin() + count; };

    for (size_t key = 0; count < next.size(); ++key) {
        platform::Json value = answer.Get(std::to_string(key));
        if (!value.IsValid()) break;
        std::optional<int64_t> no = NetworkNumber(value);
        if (!no) break;
        if (*no < 0 || *no >= kNetworkCount || named(*no)) continue;
        next[count++] = static_cast<int32_t>(*no);
    }
    for (int32_t no : current)
        if (count < next.size() && !named(no)) next[count++] = no;
    return next;
}

}  // namespace tundra

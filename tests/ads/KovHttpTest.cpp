/*
 * Drives KovHttp first without a server, then against a tundra-server child process and a small
 * canned one. A call to HttpRequest only starts the transfer; error number, text, bytes and parsed
 * data are filled while frames poll the HttpClient, so a test runs frames until the end before it
 * reads them. That client is shared by the KovHttp objects, which lets a second "probe" request
 * show that a dropped or orphaned one has been dealt with. A parameterized table holds the rules
 * that turn an answer into an error number.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "AdsServerFixture.h"
#include "ads/AdsComponents.h"
#include "ads/KovHttp.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/net/CannedHttpServer.h"

using tundra::KovHttp;

namespace {

// Ticks of 100 ns since 0001-01-01 for a time point.
int64_t TicksOf(std::chrono::system_clock::time_point t) {
    // The constant is the 719162 days from 0001-01-01 to 1970-01-01 at 864000000000 ticks each,
    // which moves the clock's 1970 epoch to year 1.
    return 621355968000000000 +
           std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count() / 100;
}

// Searches from the end, so an earlier "t=" in the query cannot be taken for the key. The address
// must contain one. stoll accepts the minus sign and stops quietly at trailing junk, which is why
// the caller compares the text again.
int64_t TimeKeyOf(const std::string& url) {
    size_t at = url.rfind("t=");
    return std::stoll(url.substr(at + 2));
}

// Without a server: an address without scheme is what an unconfigured build sends.
TEST(KovHttpRequest, AddsTheTimeKeyWithTheRightSeparator) {
    // An address without a query gets "?", one that already has a query gets "&", and the empty
    // address still gets its key.
    struct Case {
        std::string url;
        std::string prefix;
    } cases[] = {
        {"adv/AdList/", "adv/AdList/?t="},
        {"adv/AdList/?LANG=EN&Device=Android&ID=Tundra512",
         "adv/AdList/?LANG=EN&Device=Android&ID=Tundra512&t="},
        {"", "?t="},
    };
    int64_t previous = 0;
    for (const Case& c : cases) {
        KovHttp http;
        // The two clock readings bracket the call, so the time in the key can be checked without
        // knowing it exactly.
        auto before = std::chrono::system_clock::now();
        http.HttpRequest(c.url, {}, true, false);
        auto after = std::chrono::system_clock::now();
        const std::string& sent = http.GetUrl();
        ASSERT_EQ(sent.substr(0, c.prefix.size()), c.prefix) << sent;

        int64_t value = TimeKeyOf(sent);
        EXPECT_EQ(sent.substr(c.prefix.size()), std::to_string(value));
        EXPECT_LT(value, 0) << "a local time has its top bit set";
        // Both bounds come from system_clock, which counts in UTC, so the ticks taken back out of
        // the local value must be UTC too.
        int64_t ticks = KovHttp::TicksOfTimeValue(value);
        EXPECT_GE(ticks, TicksOf(before));
        EXPECT_LE(ticks, TicksOf(after) + 10);  // a few ticks ahead when calls come fast
        // Zero can stand for "no earlier request" because real values are negative. With the top
        // bit set in both, more ticks still make the greater signed number.
        if (previous != 0) {
            EXPECT_GT(value, previous) << "each request gets a new value";
        }
        previous = value;
    }
}

TEST(KovHttpRequest, WithoutAServerFailsAtTheNextFrameAsNoNetwork) {
    KovHttp http;
    http.HttpRequest("", {}, true, false);
    EXPECT_FALSE(http.IsEnd()) << "never ends in the frame of the request";
    // Stands for the next frame: the failure is held back until this poll, so callers see the same
    // order of events as with a real answer.
    platform::HttpClient::Instance().Poll();
    EXPECT_TRUE(http.IsEnd());
    EXPECT_EQ(http.GetErrorNo(), tundra::RESULT_ERROR_NO_NETWORK);
}

TEST(KovHttpRequest, TimeValuesNeverRepeat) {
    int64_t last = KovHttp::TimeValue();
    // So tight a loop can ask twice within one 100 ns tick, where a bare clock reading would
    // repeat. The strict comparison demands a step even then.
    for (int i = 0; i < 10000; ++i) {
        int64_t next = KovHttp::TimeValue();
        ASSERT_GT(next, last);
        last = next;
    }
}

TEST(KovHttpForm, EncodesNamesAndValues) {
    EXPECT_EQ(KovHttp::EncodeHTMLForm({}), "");
    // The space becomes %20, not "+", and the pairs keep the order they were given in.
    EXPECT_EQ(KovHttp::EncodeHTMLForm({{"LANG", "NL "}, {"ID", "Tundra512"}}), "LANG=NL%20&ID=Tundra512");
    // Left raw, the "&" and "=" inside the name and value would split this one pair into several.
    EXPECT_EQ(KovHttp::EncodeHTMLForm({{"a&b", "c=d"}}), "a%26b=c%3Dd");
}

TEST(KovHttpComponent, IsRegisteredUnderItsName) {
    platform::ComponentRegistry registry;
    // A registry of its own, so the name can only come from this call and not from another test's
    // registration.
    tundra::RegisterAdsComponents(registry);
    auto component = registry.Create("KovHttp");
    ASSERT_NE(component, nullptr);
    EXPECT_NE(dynamic_cast<KovHttp*>(component.get()), nullptr);
}

// With tundra-server.

using KovHttpServerTest = AdsServerTest;

TEST_F(KovHttpServerTest, ReadsAJsonAnswerWithExactIntegers) {
    KovHttp http;
    http.HttpRequest(Url("adv/try/big-numbers/"), {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    ASSERT_EQ(http.GetErrorNo(), tundra::RESULT_ERROR_NO_NON);
    const platform::Json& data = http.GetResultData();
    ASSERT_TRUE(data.IsObject());
    // 2^53 + 1 has no double; only a 64-bit integer reading keeps it.
    EXPECT_EQ(data.GetInt64("big"), 9007199254740993);
    // The lowest value has no positive counterpart in 64 bits: a reader that takes the digits
    // first and negates afterwards would overflow here.
    EXPECT_EQ(data.GetInt64("min"), INT64_MIN);
    EXPECT_EQ(data.GetInt64("max"), INT64_MAX);
}

TEST_F(KovHttpServerTest, ReadsTheAdOrderOfTheLanguage) {
    // Dump() keeps the quotes of a string, so the "NL " row tells the string "1" from the number 1
    // in the EN row.
    struct Case {
        const char* lang;
        const char* first;  // the value at key "0" as JSON text
        const char* second;
    } cases[] = {{"EN", "1", "0"}, {"JA", "0", "1"}, {"NL ", "\"1\"", "0"}};
    for (const Case& c : cases) {
        KovHttp http;
        http.HttpRequest(Url("adv/AdList/?LANG=") + c.lang + "&Device=Android&ID=Tundra512", {}, true,
                         false);
        ASSERT_TRUE(RunFramesUntilEnd(http));
        ASSERT_EQ(http.GetErrorNo(), 0) << c.lang;
        const platform::Json& data = http.GetResultData();
        ASSERT_TRUE(data.IsObject()) << c.lang;
        EXPECT_EQ(data.Keys(), (std::vector<std::string>{"0", "1"})) << c.lang;
        EXPECT_EQ(data.Get("0").Dump(), c.first) << c.lang;
        EXPECT_EQ(data.Get("1").Dump(), c.second) << c.lang;
    }
}

struct AnswerCase {
    const char* path;  // under the server's base; nullptr for a closed port
    int32_t errorNo;
    const char* keptData;  // the parsed answer as JSON text, or nullptr when none is kept
};

class KovHttpAnswerTest : public AdsServerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(KovHttpAnswerTest, GivesTheErrorNumber) {
    const AnswerCase& c = GetParam();
    // A null path picks a port nobody listens on: the connection itself fails, which must give -1
    // and not the 100 of a bad answer.
    std::string url = c.path ? Url(c.path)
                             : "http://127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()) +
                                   "/adv/AdList/";
    KovHttp http;
    http.HttpRequest(url, {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), c.errorNo);
    // An error does not mean the data is gone: an answer that parsed is kept beside its error
    // number, even a list or an object with an ERROR_NO of the wrong type.
    if (c.keptData) {
        EXPECT_EQ(http.GetResultData().Dump(), c.keptData);
    } else {
        EXPECT_FALSE(http.GetResultData().IsValid());
    }
}

// An integer ERROR_NO is passed on, cut to 32 bits: 4294967596 is 4294967296 + 300, so 300
// remains. An object without the key counts as success. A string or fraction there, a list, text
// that is no JSON, or an HTTP error status gives 100.
INSTANTIATE_TEST_SUITE_P(
    Answers, KovHttpAnswerTest,
    ::testing::Values(
        AnswerCase{"adv/AdList/?LANG=EN&Device=Android", 300, R"({"ERROR_NO":300})"},  // no ID
        AnswerCase{"adv/try/error-300/", 300, R"({"ERROR_NO":300,"why":"bad ID"})"},
        AnswerCase{"adv/try/error-wide/", 300, R"({"ERROR_NO":4294967596})"},  // low 32 bits
        AnswerCase{"adv/try/error-negative/", -2, R"({"ERROR_NO":-2})"},
        AnswerCase{"adv/try/error-zero/", 0, R"({"ERROR_NO":0,"a":1})"},
        AnswerCase{"adv/try/empty-object/", 0, "{}"},
        AnswerCase{"adv/try/error-string/", 100, R"({"ERROR_NO":"300"})"},
        AnswerCase{"adv/try/error-fraction/", 100, R"({"ERROR_NO":1.5})"},
        AnswerCase{"adv/try/list/", 100, "[1,0]"},
        AnswerCase{"adv/try/not-json/", 100, nullptr},
        AnswerCase{"adv/nowhere/", 100, nullptr},           // 404
        AnswerCase{"adv/try/maintenance/", 100, nullptr},   // 503 with a JSON body
        AnswerCase{nullptr, -1, nullptr}));                 // nothing listening

TEST_F(KovHttpServerTest, TextModeKeepsTheBodyAsItCame) {
    KovHttp http;
    http.HttpRequest(Url("adv/try/not-json/"), {}, false, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), 0);
    EXPECT_EQ(http.GetResultText(), "this is not JSON");
}

TEST_F(KovHttpServerTest, BinaryModeNeverParsesJson) {
    KovHttp http;
    // Both flags are set on purpose: binary must win over JSON.
    http.HttpRequest(Url("adv/try/list/"), {}, true, true);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), 0) << "a list would be an error in JSON mode";
    EXPECT_EQ(http.GetResultByte(), (std::vector<uint8_t>{'[', '1', ',', '0', ']'}));
    EXPECT_FALSE(http.GetResultData().IsValid());
}

TEST_F(KovHttpServerTest, ResultsOfAnEarlierRequestStayUntilReplaced) {
    KovHttp http;
    http.HttpRequest(Url("adv/try/error-zero/"), {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    ASSERT_EQ(http.GetErrorNo(), 0);

    http.HttpRequest(Url("adv/nowhere/"), {}, true, false);
    // The second call has to clear the end mark at once, or the loop below would stop on the first
    // request's result.
    EXPECT_FALSE(http.IsEnd());
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), 100);
    // The 404 sets only the error number; the object parsed from the first answer is still there,
    // so callers must look at the number before the data.
    EXPECT_EQ(http.GetResultData().GetInt64("a"), 1);
}

TEST_F(KovHttpServerTest, ANewRequestReplacesOneStillRunning) {
    // The first request goes to a slow server that answers one connection after the other,
    // so its answer comes after the second one and before the probe's.
    testing_support::CannedHttpServer slow([](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return testing_support::CannedHttpServer::Response(404, "");
    });
    KovHttp http;
    http.HttpRequest(slow.Base() + "/adv/AdList/", {}, true, false);  // would end with 100
    http.HttpRequest(Url("adv/try/not-json/"), {}, false, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), 0);
    EXPECT_EQ(http.GetResultText(), "this is not JSON");

    KovHttp probe;
    probe.HttpRequest(slow.Base() + "/probe", {}, true, false);
    // The slow server works through its connections in order, so once the probe has ended the
    // first request has been answered as well.
    ASSERT_TRUE(RunFramesUntilEnd(probe));
    platform::HttpClient::Instance().Poll();
    EXPECT_EQ(http.GetErrorNo(), 0) << "the dropped request must not land in the fields";
    EXPECT_EQ(http.GetResultText(), "this is not JSON");
}

TEST_F(KovHttpServerTest, AGivenHandlerTakesTheBody) {
    KovHttp http;
    std::vector<uint8_t> received;
    int calls = 0;
    // The handler writes to locals by reference, so the request must end before they go out of
    // scope.
    http.HttpRequest(Url("adv/try/error-300/"), {}, true, false, [&](const std::vector<uint8_t>& body) {
        received = body;
        ++calls;
    });
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::string(received.begin(), received.end()), R"({"ERROR_NO":300,"why":"bad ID"})");
    // The same body gives 300 when KovHttp reads it itself; with a handler only the transfer
    // counts.
    EXPECT_EQ(http.GetErrorNo(), 0) << "the body went to the handler, not to the JSON reader";
    EXPECT_FALSE(http.GetResultData().IsValid());
}

TEST_F(KovHttpServerTest, DestroyingTheComponentDropsItsRequest) {
    auto http = std::make_unique<KovHttp>();
    http->HttpRequest(Url("adv/try/error-300/"), {}, true, false);
    // Let the answer be on its way before the component goes, so that it arrives for an
    // owner that is gone; polling must not touch it (the sanitizer build turns a touch
    // into a failure).
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The server logs a request after answering it, so this line shows the answer is out. No frame
    // is run meanwhile, so it stays undelivered.
    while (m_server.Output().find("POST /adv/try/error-300/") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop also ends when time runs out; without this check the test could pass with no answer
    // on its way.
    ASSERT_NE(m_server.Output().find("POST /adv/try/error-300/"), std::string::npos);
    http.reset();

    // Running frames for the probe polls the shared client, which then meets the answer whose
    // owner is gone.
    KovHttp probe;
    probe.HttpRequest(Url("adv/try/empty-object/"), {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(probe));
    EXPECT_EQ(probe.GetErrorNo(), 0);
}

}  // namespace

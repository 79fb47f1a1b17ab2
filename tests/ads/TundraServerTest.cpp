/*
 * Exercises a running tundra-server over loopback, from its answers and its log to the way it
 * stops. Well-formed requests go through the game's own HTTP classes, whose transfers advance
 * while the test runs frames. Broken, slow or idle traffic is written to raw sockets by the small
 * helpers at the top, because it needs control over the exact bytes and over when a connection
 * closes. The last tests start the program with bad settings instead, let it run to its exit, and
 * judge the exit code and what it printed.
 */
#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "AdsServerFixture.h"
#include "ads/KovHttp.h"
#include "platform/net/CannedHttpServer.h"
#include "platform/net/HttpClient.h"

using platform::HttpClient;
using platform::HttpTransfer;
using tundra::KovHttp;

namespace {

using TundraServerTest = AdsServerTest;

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A raw loopback connection; every wait on it gives up after `limit`.
int Connect(int port, std::chrono::seconds limit = std::chrono::seconds(5)) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Both limits are set before connecting, since on Linux the send limit also bounds connect. A
    // limit of 0 would mean waiting without end.
    timeval t{static_cast<time_t>(limit.count()), 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(s);
        // Callers must check for -1. On success they own the descriptor and have to close it.
        return -1;
    }
    return s;
}

// The raw bytes a loopback connection gets back for what it sends.
std::string Exchange(int port, const std::string& request) {
    int s = Connect(port);
    std::string answer;
    // MSG_NOSIGNAL makes a send to a closed peer return an error; without it SIGPIPE would end the
    // whole test program.
    if (s >= 0) {
        ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // A single read, so at most 4096 bytes and perhaps just the first part of a longer answer.
        // That is enough for callers that compare the status line. A timeout or a failed
        // connection gives an empty string.
        ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n > 0) answer.assign(buffer, static_cast<size_t>(n));
        ::close(s);
    }
    return answer;
}

// Everything the server sends until it closes the connection; `closed` says whether it did
// before the connection's limit.
std::string ReadToClose(int s, bool& closed) {
    std::string answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(s, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(n));
    // recv returns 0 on an orderly close and -1 on a timeout or a reset, so a reset connection
    // does not count as closed.
    closed = n == 0;
    return answer;
}

// The server has not closed a connection that has sent nothing.
bool StillOpen(int s) {
    pollfd p{s, POLLIN, 0};
    // With a wait of 0 poll returns at once. Bytes to read, a close or an error all make it return
    // 1, so an answer that has arrived also reads as "not open".
    return ::poll(&p, 1, 0) == 0;
}

TEST_F(TundraServerTest, ListensOnLoopbackByDefault) {
    EXPECT_EQ(m_server.FirstLine(), "tundra-server listening on http://127.0.0.1:" +
                                        std::to_string(m_server.Port()) + "/");
}

TEST_F(TundraServerTest, AnswersTheBannerRequestAndServesItsPicture) {
    KovHttp http;
    http.HttpRequest(Url("adv/quarry/?TYPE=myBanner&ID=Tundra512&LANG=EN"), {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    ASSERT_EQ(http.GetErrorNo(), 0);
    const platform::Json& answer = http.GetResultData();
    EXPECT_EQ(answer.GetString("banner"), "pics/banner.png");
    EXPECT_EQ(answer.GetString("google"), "https://play.google.com/store/apps/details?id=test");
    EXPECT_EQ(answer.GetString("url"), "https://example.com/tundra/");

    // The banner's path is relative to adv/quarry/, so "pics/banner.png" is fetched as
    // adv/quarry/pics/banner.png. The time key in the query must not disturb the lookup of the
    // file.
    auto picture = HttpClient::Instance().Get(Url("adv/quarry/") + answer.GetString("banner") + "?t=" +
                                              std::to_string(KovHttp::TimeValue()));
    ASSERT_TRUE(RunFramesUntilDone(*picture));
    ASSERT_EQ(picture->GetResult(), HttpTransfer::Result::Success);
    EXPECT_EQ(std::string(picture->Text()), Picture());
}

TEST_F(TundraServerTest, RefusesBannerRequestsItCannotServe) {
    // The first three queries each spoil one key (a wrong TYPE, no ID, no LANG) and give 300. The
    // last is well formed but has nothing to offer, which gives 500.
    struct Case {
        const char* query;
        int32_t errorNo;
    } cases[] = {
        {"?TYPE=other&ID=Tundra512&LANG=EN", 300},
        {"?TYPE=myBanner&LANG=EN", 300},
        {"?TYPE=myBanner&ID=Tundra512", 300},
        {"?TYPE=myBanner&ID=Tundra512&LANG=DE", 500},  // no banner in that language
    };
    for (const Case& c : cases) {
        KovHttp http;
        http.HttpRequest(Url("adv/quarry/") + c.query, {}, true, false);
        ASSERT_TRUE(RunFramesUntilEnd(http));
        EXPECT_EQ(http.GetErrorNo(), c.errorNo) << c.query;
    }
}

TEST_F(TundraServerTest, ServesOnlyThePicturesItNames) {
    // The file really exists, so its 404 shows a refusal and not a mere absence.
    Put("secret.txt", "not for the game");
    for (const char* path : {"adv/quarry/secret.txt", "adv/quarry/pics/../secret.txt",
                             "adv/quarry/config.json", "adv/quarry/pics/other.png"}) {
        auto t = HttpClient::Instance().Get(Url(path));
        ASSERT_TRUE(RunFramesUntilDone(*t));
        EXPECT_EQ(t->GetResult(), HttpTransfer::Result::HttpError) << path;
        EXPECT_EQ(t->Status(), 404) << path;
    }
}

TEST_F(TundraServerTest, APictureRemovedAfterStartIsNotFound) {
    // The server started with this picture in place, so the request names a picture it knows but
    // can no longer read.
    std::filesystem::remove(PathOf("pics/banner.png"));
    auto t = HttpClient::Instance().Get(Url("adv/quarry/pics/banner.png?t=-1"));
    ASSERT_TRUE(RunFramesUntilDone(*t));
    EXPECT_EQ(t->Status(), 404);
}

TEST_F(TundraServerTest, AnswersAMalformedRequestWith400AndKeepsServing) {
    EXPECT_EQ(Exchange(m_server.Port(), "NONSENSE\r\n\r\n").substr(0, 12), "HTTP/1.1 400");

    // The game's time key must be a number.
    auto badTime = HttpClient::Instance().PostForm(Url("adv/AdList/?LANG=EN&Device=Android&ID=x&t=soon"), {});
    ASSERT_TRUE(RunFramesUntilDone(*badTime));
    EXPECT_EQ(badTime->Status(), 400);

    // A good request after the two bad ones shows that neither stopped the server.
    KovHttp http;
    http.HttpRequest(Url("adv/AdList/?LANG=EN&Device=Android&ID=Tundra512"), {}, true, false);
    ASSERT_TRUE(RunFramesUntilEnd(http));
    EXPECT_EQ(http.GetErrorNo(), 0);
    // The fallback -1 differs from the expected 1, so a missing "0" key fails the test.
    EXPECT_EQ(http.GetResultData().GetInt64("0", -1), 1);
}

// Idle connections each hold a worker; they must neither use up the pool nor make the
// game's request wait for them to time out.
TEST_F(TundraServerTest, AnswersARequestAtOnceWhileThirtyConnectionsIdle) {
    std::vector<int> idle;
    for (int i = 0; i < 30; ++i) idle.push_back(Connect(m_server.Port()));
    // The clock starts once the idle connections have been made, so their set-up is not measured.
    const auto start = std::chrono::steady_clock::now();
    const std::string answer = Exchange(m_server.Port(), "GET /adv/AdList/?LANG=EN&Device=Android&ID=x HTTP/1.1\r\n"
                                                         "Host: tundra\r\n\r\n");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 200") << answer;
    // Answered while every idle connection is still held open, so without waiting on any.
    for (int s : idle) {
        // A connection that failed to open is -1 and fails here, so the test cannot pass with
        // fewer than thirty idle ones.
        EXPECT_TRUE(s >= 0 && StillOpen(s));
        ::close(s);
    }
    // The time is printed for information; no expectation depends on it.
    std::printf("answered under 30 idle connections in %.1f ms\n",
                std::chrono::duration<double, std::milli>(took).count());
}

TEST_F(TundraServerTest, RefusesABodyWithoutAUsableLengthAtOnceAndCloses) {
    // No length gives 411, a length of 100 billion bytes gives 413, and one that is not a plain
    // number gives 400.
    struct Case {
        const char* lengthHeader;
        const char* status;
    } cases[] = {
        {"", "HTTP/1.1 411"},
        {"Content-Length: 100000000000\r\n", "HTTP/1.1 413"},
        {"Content-Length: 12ab\r\n", "HTTP/1.1 400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lengthHeader);
        int s = Connect(m_server.Port());
        ASSERT_GE(s, 0);
        // Seven body bytes follow the headers in each case. A server that kept the connection
        // could read "LANG=EN" as the start of another request.
        const std::string request = std::string("POST /adv/AdList/?LANG=EN&Device=Android&ID=x HTTP/1.1\r\n"
                                                "Host: tundra\r\n") + c.lengthHeader + "\r\nLANG=EN";
        ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
        bool closed = false;
        const std::string answer = ReadToClose(s, closed);
        ::close(s);
        EXPECT_EQ(answer.substr(0, 12), c.status) << answer;
        EXPECT_TRUE(closed) << "the unread body must not be taken for a next request";
    }
    // A body with its length is still read and answered.
    auto ok = HttpClient::Instance().PostForm(Url("adv/AdList/?LANG=EN&Device=Android&ID=x"), {{"a", "1"}});
    ASSERT_TRUE(RunFramesUntilDone(*ok));
    EXPECT_EQ(ok->Status(), 200);
}

// A client that sends a byte now and then never lets a read time out; the request as a
// whole must still arrive within its limit.
TEST_F(TundraServerTest, EndsARequestThatTricklesInPastTheReceiveLimit) {
    int s = Connect(m_server.Port());
    ASSERT_GE(s, 0);
    // The header block is left without its closing blank line, so the request stays incomplete
    // however many bytes follow.
    const std::string start = "GET /adv/AdList/?LANG=EN HTTP/1.1\r\nX-Slow: ";
    ASSERT_EQ(::send(s, start.data(), start.size(), MSG_NOSIGNAL), ssize_t(start.size()));
    bool ended = false;
    for (int i = 0; i < 30 && !ended; ++i) {  // 15 s at most, three times the limit
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The first send after the server closes can still succeed, so the socket is polled as
        // well. An answer counts as an end too.
        ended = ::send(s, "x", 1, MSG_NOSIGNAL) != 1 || !StillOpen(s);
    }
    ::close(s);
    EXPECT_TRUE(ended);
}

TEST_F(TundraServerTest, LogsOneLinePerRequest) {
    for (int i = 0; i < 3; ++i) {
        KovHttp http;
        http.HttpRequest(Url("adv/AdList/?LANG=EN&Device=Android&ID=Tundra512"), {}, true, false);
        ASSERT_TRUE(RunFramesUntilEnd(http));
    }
    Exchange(m_server.Port(), "NONSENSE\r\n\r\n");
    // A client can have its answer before the log line reaches this process, so the output is
    // polled for up to 5 seconds. If lines are still missing then, the count below reports it.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CountOf(m_server.Output(), "\n") < 5 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::string log = m_server.Output();
    EXPECT_EQ(CountOf(log, "\n"), 5) << log;  // the address line, then one per request
    // The URL above has no t key: the game's HTTP class adds it, with a negative value here, and
    // sends the request as a POST.
    EXPECT_EQ(CountOf(log, "POST /adv/AdList/?LANG=EN&Device=Android&ID=Tundra512&t=-"), 3) << log;
    EXPECT_EQ(CountOf(log, "-> 200"), 3) << log;
    EXPECT_EQ(CountOf(log, "-> 400"), 1) << log;
}

TEST_F(TundraServerTest, StopsCleanlyOnTerm) {
    std::optional<int> status = m_server.Stop();
    ASSERT_TRUE(status.has_value());
    // A process killed by the signal itself would not count as exited, so this requires the server
    // to handle the signal and return 0.
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// Start-up refusals.

struct BadConfig {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* text;  // nullptr: no file at all
    // A part of the expected error output, not the whole of it.
    const char* message;
};

class TundraServerConfigTest : public TempFolderTest, public ::testing::WithParamInterface<BadConfig> {};

TEST_P(TundraServerConfigTest, RefusesToStartWithAClearMessage) {
    const BadConfig& c = GetParam();
    // The picture is there in every case, so a config that names it is refused for its own fault
    // and not for a missing file.
    Put("pics/banner.png", "picture");
    if (c.text) Put("config.json", c.text);
    std::string out, err;
    // Port 0 lets the system pick a free port, so a port already in use cannot be the reason for
    // the exit.
    int code = testing_support::ServerProcess::RunToExit({"--config", PathOf("config.json"), "--port", "0"},
                                                         m_dir, out, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out, "") << "it must not have started listening";
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find(PathOf("config.json")), std::string::npos) << "names the file: " << err;
}

// Each config is meant to fail on one point. "../banner.png" is refused for its form, while
// "pics/gone.png" has a good form but no file behind it; status 99 lies just below 100, the lowest
// HTTP status.
INSTANTIATE_TEST_SUITE_P(
    Configs, TundraServerConfigTest,
    ::testing::Values(
        BadConfig{"Missing", nullptr, "cannot read config file"},
        BadConfig{"NotJson", R"({"banners": [)", "is not JSON"},
        BadConfig{"NotAnObject", "[]", "the top level must be an object"},
        BadConfig{"UnknownKey", R"({"banner": []})", "unknown key \"banner\""},
        BadConfig{"NoPictureFolder", R"({"pictureDir": "nowhere"})", "picture folder"},
        BadConfig{"OrderNotAList", R"({"adOrder": [{"order": 1}]})", "adOrder[0]: \"order\" must be a list"},
        BadConfig{"OrderOfNames", R"({"adOrder": [{"order": ["x"]}]})", "not a network number"},
        BadConfig{"BannerWithoutUrl",
                  R"({"banners": [{"picture": "pics/banner.png", "google": "https://a/"}]})",
                  "banners[0]: \"url\" is missing"},
        BadConfig{"LinkNotAString", R"({"banners": [{"picture": "pics/banner.png", "google": true, "url": "u"}]})",
                  "\"google\" must be a string"},
        BadConfig{"PictureMissing",
                  R"({"banners": [{"picture": "pics/gone.png", "google": "g", "url": "u"}]})", "not found"},
        BadConfig{"PictureOutside",
                  R"({"banners": [{"picture": "../banner.png", "google": "g", "url": "u"}]})",
                  "must be a plain path"},
        BadConfig{"ReplyWithoutBody", R"({"replies": [{"path": "adv/x/"}]})", "exactly one of"},
        BadConfig{"ReplyOverAdList", R"({"replies": [{"path": "adv/AdList/", "json": {}}]})",
                  "belongs to the ad order or the banner"},
        BadConfig{"ReplyStatus", R"({"replies": [{"path": "adv/x/", "status": 99, "json": {}}]})",
                  "\"status\" must be an HTTP status"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TempFolderTest, TundraServerNeedsAConfigFile) {
    std::string out, err;
    // Command-line mistakes exit with 2, which sets them apart from the 1 of a refused config.
    EXPECT_EQ(testing_support::ServerProcess::RunToExit({"--port", "0"}, m_dir, out, err), 2);
    EXPECT_NE(err.find("no config file given"), std::string::npos) << err;
    // 70000 is above 65535, the highest port. The config "x" does not exist either, yet the
    // message must be about the port.
    EXPECT_EQ(testing_support::ServerProcess::RunToExit({"--port", "70000", "--config", "x"}, m_dir, out, err), 2);
    EXPECT_NE(err.find("bad port"), std::string::npos) << err;
}

}  // namespace

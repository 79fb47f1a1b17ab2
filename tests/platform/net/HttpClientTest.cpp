/*
 * Runs the shared HttpClient against a CannedHttpServer and checks how transfers end: success, an
 * HTTP error status, or a failure of the transfer itself. A typical test starts a request, lets
 * PollUntilDone drive the client until that transfer is done, and then reads the result and what
 * the server recorded. The client is one instance for the whole process, so the fixture puts its
 * settings back after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/net/CannedHttpServer.h"
#include "platform/net/HttpClient.h"

using platform::HttpClient;
using platform::HttpTransfer;
using testing_support::CannedHttpServer;
using Result = HttpTransfer::Result;

namespace {

// Guards against a hang only; nothing here depends on how long a transfer takes.
bool PollUntilDone(const HttpTransfer& t, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto giveUp = std::chrono::steady_clock::now() + limit;
    while (!t.IsDone()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        // Poll takes no transfer argument: it serves the whole client, so waiting for one transfer
        // can complete others on the way.
        HttpClient::Instance().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback only: a proxy from the environment must not see these requests.
        ::setenv("no_proxy", "*", 1);
    }
    // Without this, a 300 ms timeout or a 1000 byte body limit set by one test would carry over
    // into the next.
    void TearDown() override { HttpClient::Instance().SetSettings({}); }
};

// Holds every byte value once, starting with NUL, so a body that was cut at a NUL or had its line
// ends converted would not compare equal.
std::string Binary() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// Result and status are separate because a transfer can fail after a status has arrived: "/cut"
// ends as TransferError with status 200. Its expected body is empty, so the five bytes that did
// arrive are not handed out.
struct StatusCase {
    const char* path;
    Result result;
    long status;
    std::string body;  // expected body
};

// Deriving from HttpClientTest as well brings in the proxy setup and the settings reset for the
// parameterized cases.
class HttpClientStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(HttpClientStatusTest, TellsHttpErrorsFromTransferFailures) {
    // The "/to-ok" answer needs the server's own address, which does not exist until the
    // constructor has picked a port. The responder therefore captures this pointer by reference;
    // it is filled in before the first request goes out.
    CannedHttpServer* self = nullptr;
    CannedHttpServer server([&self](const std::string& path) -> std::string {
        if (path == "/ok") return CannedHttpServer::Response(200, Binary());
        if (path == "/missing") return CannedHttpServer::Response(404, "no such page");
        if (path == "/broken") return CannedHttpServer::Response(500, "oops");
        // A redirect from the web to a local file must not be followed. The transfer fails and
        // keeps the 302 of the redirect as its status.
        if (path == "/to-file")
            return CannedHttpServer::Response(302, "", "Location: file:///etc/passwd\r\n");
        if (path == "/to-ok")
            return CannedHttpServer::Response(302, "", "Location: " + self->Base() + "/ok\r\n");
        if (path == "/cut")  // promises more than it sends
            return "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nshort";
        return CannedHttpServer::Response(404, "");
    });
    self = &server;
    const StatusCase& c = GetParam();
    auto t = HttpClient::Instance().Get(server.Base() + c.path);
    ASSERT_TRUE(PollUntilDone(*t));
    EXPECT_EQ(t->GetResult(), c.result) << t->Error();
    EXPECT_EQ(t->Status(), c.status);
    EXPECT_EQ(std::string(t->Text()), c.body);
    if (c.result == Result::TransferError) {
        EXPECT_FALSE(t->Error().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, HttpClientStatusTest,
    ::testing::Values(StatusCase{"/ok", Result::Success, 200, Binary()},
                      StatusCase{"/missing", Result::HttpError, 404, "no such page"},
                      StatusCase{"/broken", Result::HttpError, 500, "oops"},
                      StatusCase{"/to-file", Result::TransferError, 302, ""},
                      StatusCase{"/to-ok", Result::Success, 200, Binary()},
                      StatusCase{"/cut", Result::TransferError, 200, ""}));

TEST_F(HttpClientTest, PostsTheFormUrlEncoded) {
    CannedHttpServer server([](const std::string&) { return CannedHttpServer::Response(200, "ok"); });
    auto t = HttpClient::Instance().PostForm(server.Base() + "/form?LANG=NL &ID=1",
                                             {{"a b", "1&2=3"}, {"\xC3\xA9", "~-._"}});
    ASSERT_TRUE(PollUntilDone(*t));
    ASSERT_EQ(t->GetResult(), Result::Success) << t->Error();
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    // The language key "NL " keeps its space as %20 instead of breaking the request line.
    EXPECT_EQ(r.substr(0, r.find("\r\n")), "POST /form?LANG=NL%20&ID=1 HTTP/1.1");
    EXPECT_NE(r.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos) << r;
    // The + 4 skips the blank line. In the body "1&2=3" becomes 1%262%3D3, so its separators
    // cannot be taken for the form's own; the two bytes C3 A9 are escaped one by one, and "~-._"
    // passes unchanged.
    EXPECT_EQ(r.substr(r.find("\r\n\r\n") + 4), "a%20b=1%262%3D3&%C3%A9=~-._");
}

TEST_F(HttpClientTest, AnEmptyFormPostsAnEmptyBody) {
    CannedHttpServer server([](const std::string&) { return CannedHttpServer::Response(200, "ok"); });
    auto t = HttpClient::Instance().PostForm(server.Base() + "/adv/AdList/", {});
    ASSERT_TRUE(PollUntilDone(*t));
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string r = server.Requests()[0];
    EXPECT_EQ(r.substr(0, 5), "POST ");
    // The explicit zero tells the server that no body follows, so it need not wait for one.
    EXPECT_NE(r.find("Content-Length: 0\r\n"), std::string::npos) << r;
}

TEST(HttpClientForm, EncodesEachNameAndValue) {
    EXPECT_EQ(HttpClient::EncodeForm({}), "");
    EXPECT_EQ(HttpClient::EncodeForm({{"ID", "Tundra512"}}), "ID=Tundra512");
    // Empty names and values still produce their "=", so no pair is dropped: the first gives "="
    // and the second "k=".
    EXPECT_EQ(HttpClient::EncodeForm({{"", ""}, {"k", ""}}), "=&k=");
    // A plus sign has to be escaped, since form decoders read a bare "+" as a space.
    EXPECT_EQ(HttpClient::EncodeForm({{"q", "a+b c/d?e#f"}}), "q=a%2Bb%20c%2Fd%3Fe%23f");
}

TEST_F(HttpClientTest, RefusedAddressesFailAtTheNextPollWithoutSendingAnything) {
    CannedHttpServer server([](const std::string&) { return CannedHttpServer::Response(200, "ok"); });
    const std::string port = std::to_string(server.Port());
    // The list mixes addresses without a scheme, schemes other than http and https, and allowed
    // schemes with no host. Where the port is included, the test server would notice a connection.
    const std::vector<std::string> refused = {
        "",  // no server configured
        "?t=-8584000000000000000",
        "adv/AdList/?t=1",
        "127.0.0.1:" + port + "/ok",
        "file:///etc/passwd",
        "ftp://127.0.0.1:" + port + "/ok",
        "gopher://127.0.0.1:" + port + "/ok",
        "http://",
        "https:///ok",
    };
    for (const std::string& url : refused) {
        bool handlerRan = false;
        auto t = HttpClient::Instance().Get(url, [&](const HttpTransfer&) { handlerRan = true; });
        // Never complete in the frame of the request, even when nothing can be sent.
        EXPECT_FALSE(t->IsDone()) << url;
        // A single Poll has to be enough here, so PollUntilDone is not used: it would hide a
        // refusal that took several polls.
        HttpClient::Instance().Poll();
        EXPECT_TRUE(t->IsDone()) << url;
        EXPECT_EQ(t->GetResult(), Result::TransferError) << url;
        EXPECT_EQ(t->Status(), 0) << url;
        EXPECT_TRUE(handlerRan) << url;
    }
    // The scheme is matched without regard to case; this address has the same host, port and path
    // as refused ones above.
    EXPECT_TRUE(HttpClient::IsAllowedUrl("HTTP://127.0.0.1:" + port + "/ok"));
    // Gives the server thread time to accept a connection made by mistake before the count is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(HttpClientTest, AClosedPortIsATransferFailure) {
    auto t = HttpClient::Instance().PostForm(
        "http://127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()) + "/adv/AdList/", {});
    ASSERT_TRUE(PollUntilDone(*t));
    EXPECT_EQ(t->GetResult(), Result::TransferError);
    // No response arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(t->Status(), 0);
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    // An empty response makes the server hold the connection open, so the client's own time limit
    // is what ends the transfer. At 300 ms it fires long before the 20 second guard in
    // PollUntilDone.
    CannedHttpServer server([](const std::string&) { return std::string(); });
    HttpClient::Settings s;
    s.totalTimeoutMs = 300;
    HttpClient::Instance().SetSettings(s);
    auto t = HttpClient::Instance().Get(server.Base() + "/slow");
    ASSERT_TRUE(PollUntilDone(*t));
    EXPECT_EQ(t->GetResult(), Result::TransferError);
}

TEST_F(HttpClientTest, AnOversizedBodyFailsTheTransfer) {
    CannedHttpServer server([](const std::string& path) {
        // "/fits" is exactly as long as the limit set below, which shows that the limit itself is
        // still allowed; "/big" goes well past it.
        return CannedHttpServer::Response(200, std::string(path == "/big" ? 5000 : 1000, 'x'));
    });
    HttpClient::Settings s;
    s.maxBodyBytes = 1000;
    HttpClient::Instance().SetSettings(s);
    auto big = HttpClient::Instance().Get(server.Base() + "/big");
    auto fits = HttpClient::Instance().Get(server.Base() + "/fits");
    ASSERT_TRUE(PollUntilDone(*big));
    // This transfer may already have finished during the wait for the first one, in which case the
    // call returns true at once.
    ASSERT_TRUE(PollUntilDone(*fits));
    EXPECT_EQ(big->GetResult(), Result::TransferError);
    // What arrived before the limit was hit is not exposed as a partial body.
    EXPECT_TRUE(big->Body().empty());
    EXPECT_EQ(fits->GetResult(), Result::Success);
    EXPECT_EQ(fits->Body().size(), 1000u);
}

TEST_F(HttpClientTest, ACancelledTransferIsNeverCompleted) {
    CannedHttpServer server([](const std::string&) { return CannedHttpServer::Response(200, "ok"); });
    bool handlerRan = false;
    auto cancelled = HttpClient::Instance().Get(server.Base() + "/a", [&](const HttpTransfer&) { handlerRan = true; });
    // Cancelled before any Poll in this test. The transfer then stays not done for good, so
    // waiting for it with PollUntilDone would run into the time limit.
    HttpClient::Instance().Cancel(cancelled);
    // A later transfer to the same server completing shows the first had every chance to.
    auto later = HttpClient::Instance().Get(server.Base() + "/b");
    ASSERT_TRUE(PollUntilDone(*later));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    HttpClient::Instance().Poll();
    EXPECT_FALSE(cancelled->IsDone());
    EXPECT_FALSE(handlerRan);
}

TEST_F(HttpClientTest, TheHandlerRunsOnceInThePollThatCompletes) {
    CannedHttpServer server([](const std::string&) { return CannedHttpServer::Response(200, "ok"); });
    int calls = 0;
    std::string seen;
    auto t = HttpClient::Instance().Get(server.Base() + "/x", [&](const HttpTransfer& done) {
        ++calls;
        // Copies the text out, so the check below does not depend on how long the transfer keeps
        // it.
        seen.assign(done.Text());
        EXPECT_TRUE(done.IsDone());
    });
    ASSERT_TRUE(PollUntilDone(*t));
    // One more Poll after completion would expose a handler that is called a second time.
    HttpClient::Instance().Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "ok");
}

}  // namespace

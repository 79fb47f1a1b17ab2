// The ad manager against a tundra-server on loopback: the order request as the boot
// scene makes it, and what each kind of answer does to the order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "GameServerFixture.h"
#include "ads/AdClass.h"
#include "ads/GoogleAdClass.h"
#include "ads/KovHttp.h"
#include "platform/ads/AdSdk.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"

using tundra::AdClass;
using tundra::AdServers;
using tundra::KovHttp;
using Order = AdClass::Order;

namespace {

TEST(AdOrder, ComesFromTheNumberedKeysOfAnAnswer) {
    struct Case {
        Order current;
        const char* answer;
        Order expected;
    } cases[] = {
        {{0, 1}, R"({"0": 1, "1": 0})", {1, 0}},
        {{0, 1}, R"({"0": 5})", {0, 1}},               // no such network: skipped
        {{0, 1}, R"({"1": 0})", {0, 1}},               // reading starts at key 0
        {{0, 1}, R"({"0": "1", "1": 1})", {1, 0}},     // a string number, then a repeat
        {{0, 1}, R"({"0": -1, "1": 1})", {1, 0}},
        {{0, 1}, R"({"0": "99999999999999999999", "1": 1})", {1, 0}},  // a number, just no network's
        {{0, 1}, R"({"0": 1.0, "1": 0})", {0, 1}},     // not an integer: reading ends
        {{0, 1}, R"({"0": " 1", "1": 0})", {0, 1}},
        {{0, 1}, R"({"0": null, "1": 0})", {0, 1}},
        {{0, 1}, R"({"0": 1, "1": 0, "2": 1})", {1, 0}},  // reading stops once the order is full
        {{1, 0}, R"({"0": 5})", {1, 0}},               // the rest keeps the current order
        {{1, 0}, R"({"0": 0})", {0, 1}},
    };
    for (const Case& c : cases) {
        Order got = AdClass::OrderFromAnswer(c.current, platform::Json::Parse(c.answer));
        EXPECT_EQ(got, c.expected) << c.answer << " over {" << c.current[0] << ", " << c.current[1] << "}";
    }
}

TEST(AdManagerInit, StartsTheSdkOnlyWithAnApplicationId) {
    for (std::string appId : {"ca-app-pub-0000000000000000~0000000000", ""}) {
        platform::AdSdk::Reset();
        AdClass ad;
        ad.GoogleInit(appId, "banner-unit", "video-unit", "inter-unit");
        auto* google = dynamic_cast<tundra::GoogleAdClass*>(ad.GetSubClass(AdClass::kGoogleNo));
        ASSERT_NE(google, nullptr) << "the adapter is there either way";
        EXPECT_EQ(ad.GetSubClass(1), nullptr);
        EXPECT_EQ(google->IsInitialized(), !appId.empty());
        EXPECT_EQ(platform::AdSdk::IsInitialized(), !appId.empty());
        EXPECT_EQ(platform::AdSdk::ApplicationId(), appId);
    }
    platform::AdSdk::Reset();
}

class AdManagerTest : public GameServerTest {
protected:
    // Starts the order request as the main object does and steps the manager each frame
    // until the answer is applied.
    void LoadOrder(AdClass& ad) {
        ad.LoadNo(&m_http, "Tundra512");
        ASSERT_TRUE(ad.IsOrderLoading());
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ad.IsOrderLoading()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the request never ended";
            EXPECT_EQ(ad.GetOrder(), (Order{0, 1})) << "the order changes only with the answer";
            platform::HttpClient::Instance().Poll();
            ad.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    KovHttp m_http;
};

TEST_F(AdManagerTest, TakesTheOrderTheServerGivesForTheLanguage) {
    struct Case {
        tundra::KOV_LANGUAGE lang;
        const char* sent;
    } cases[] = {
        {tundra::KOV_LANGUAGE_EN, "POST /adv/AdList/?LANG=EN&Device=Android&ID=Tundra512&t=-"},
        // The server sends ["1", 1] for Dutch: a string number and a repeat.
        {tundra::KOV_LANGUAGE_NL, "POST /adv/AdList/?LANG=NL%20&Device=Android&ID=Tundra512&t=-"},
    };
    AdServers::SetAdListServer(Url("adv/AdList/"));
    size_t requests = 0;
    for (const Case& c : cases) {
        tundra::KovLanguage::ChangeLang(c.lang);
        AdClass ad;
        LoadOrder(ad);
        EXPECT_EQ(m_http.GetErrorNo(), tundra::RESULT_ERROR_NO_NON);
        EXPECT_EQ(ad.GetOrder(), (Order{1, 0})) << c.sent;
        std::string log = RequestLog(++requests);
        EXPECT_NE(log.find(c.sent), std::string::npos) << log;
    }
}

TEST_F(AdManagerTest, KeepsTheBuiltInOrderWhenTheAnswerIsNoOrder) {
    // Each reply also holds {"0": 1, "1": 0}, which must not be taken.
    struct Case {
        std::string server;
        tundra::KOV_RESULT_ERROR_NO errorNo;
    } cases[] = {
        {Url("adv/try/404/"), tundra::RESULT_ERROR_NO_DBERROR},
        {Url("adv/try/list/"), tundra::RESULT_ERROR_NO_DBERROR},
        {Url("adv/try/error-300/"), tundra::RESULT_ERROR_NO_ARGUMENT},
        {"http://127.0.0.1:1/adv/AdList/", tundra::RESULT_ERROR_NO_NETWORK},  // nobody listens
    };
    for (const Case& c : cases) {
        AdServers::SetAdListServer(c.server);
        AdClass ad;
        LoadOrder(ad);
        EXPECT_EQ(m_http.GetErrorNo(), c.errorNo) << c.server;
        EXPECT_EQ(ad.GetOrder(), (Order{0, 1})) << c.server;
    }
}

TEST_F(AdManagerTest, WithoutAConfiguredServerNothingIsSent) {
    AdServers::SetAdListServer("");  // what a build without the setting has
    AdClass ad;
    ad.LoadNo(&m_http, "Tundra512");
    platform::HttpClient::Instance().Poll();  // one frame
    ad.Update();
    EXPECT_FALSE(ad.IsOrderLoading()) << "the request fails at once";
    EXPECT_EQ(m_http.GetErrorNo(), tundra::RESULT_ERROR_NO_NETWORK);
    EXPECT_EQ(ad.GetOrder(), (Order{0, 1}));
    EXPECT_EQ(RequestLog(), "");
}

}  // namespace

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/AdSubClass.h"
#include "ads/AdInterfaces.h"

namespace platform {
class Json;
}

namespace tundra {

class KovHttp;

// The ad manager: one adapter per ad network and the order in which the networks are
// tried. The order starts as {0, 1}; at boot the maker's server is asked once for
// another, and a usable answer replaces it for the rest of the run. Nothing is retried
// and nothing reaches the player when the server cannot be asked.
class AdClass : public AdManager {
public:
    static constexpr int kNetworkCount = 2;
    using Order = std::array<int32_t, kNetworkCount>;
    // Slot of the ad network SDK's adapter; slot 1 has no network.
    static constexpr int kGoogleNo = 0;
    static constexpr const char* kDevice = "Android";

    AdClass();
    ~AdClass() override;

    // Posts the order request through `http` (JSON mode, empty form) with the language
    // in force and the product id `apiID`. No component: no request, the order stays.
    void LoadNo(KovHttp* http, const std::string& apiID) override;
    // Starts the ad network with its application id in slot 0. The unit ids have no
    // use while the game shows no ads of the network.
    void GoogleInit(const std::string& appId, const std::string& bannerId, const std::string& rewardId,
                    const std::string& interId) override;
    // Steps the adapters, then takes the order answer once it has come.
    void Update() override;

    const Order& GetOrder() const { return m_no; }
    bool IsOrderLoading() const { return m_noLoadPhase == 1; }
    AdSubClass* GetSubClass(int no) const;

    // The order an answer gives: the networks it names under "0", "1", ... (a string of
    // decimal digits or an integer each), unknown numbers and repeats skipped, reading
    // ending at the first missing key or unreadable value; then the networks of
    // `current` it did not name, in their order.
    static Order OrderFromAnswer(const Order& current, const platform::Json& answer);

private:
    std::array<std::unique_ptr<AdSubClass>, kNetworkCount> m_adSubClass;
    Order m_no{0, 1};
    int32_t m_noLoadPhase = 0;
    KovHttp* m_http = nullptr;
};

}  // namespace tundra

#pragma once
// The ad manager and the house banner as the scene framework sees them: the main object
// creates and steps an AdManager, the scene base places and starts a HouseBanner.
#include <string>

namespace tundra {

class KovHttp;

// The ad manager the main object creates at start and steps every frame.
class AdManager {
public:
    virtual ~AdManager() = default;
    // Starts the ad-order request through `http` with the product id.
    virtual void LoadNo(KovHttp* http, const std::string& productId) = 0;
    // Initialises the ad network with its application id and unit ids.
    virtual void GoogleInit(const std::string& appId, const std::string& bannerId, const std::string& rewardId,
                            const std::string& interId) = 0;
    virtual void Update() = 0;
};

// The house banner on "MyBannerCanvas", which the scene base places and starts.
class HouseBanner {
public:
    virtual ~HouseBanner() = default;
    virtual void InitPos(float screenWidth, float screenHeight) = 0;
    // Starts the banner request for the product `urlId`; `google` takes the store link.
    virtual void BannerStart(const std::string& urlId, bool google, bool debug) = 0;
    virtual void BannerStop() = 0;
    virtual bool IsStop() const = 0;
    virtual bool IsSuccess() const = 0;
};

}  // namespace tundra

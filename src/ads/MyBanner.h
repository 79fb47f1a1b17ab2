#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/gfx/PngCheck.h"
#include "ads/AdInterfaces.h"

namespace platform {
class HttpTransfer;
class Image;
class PngDecodeJob;
class SceneObject;
}  // namespace platform

namespace tundra {

class KovHttp;

// The house banner on "MyBannerCanvas": asks the maker's banner server which picture to
// show and where a tap leads, fetches the picture into the child "MyBannerImage" (an
// Image, hidden until the picture is there) and opens the link when the picture is
// tapped. The link is taken only when it is an http or https address: the server's
// answer must not choose what the system opens. The picture is checked and decoded off
// the main thread, so a bad or huge one can neither stall the frames nor take the
// memory. Any failure logs one line, hides the picture and stops the banner; nothing is
// retried and nothing is cached.
class MyBanner : public platform::Component, public HouseBanner {
public:
    enum PHASE : int32_t {
        PHASE_STOP = 0,
        PHASE_REQUEST = 1,
        PHASE_WAIT_ANSWER = 2,
        PHASE_WAIT_IMAGE = 3,
        PHASE_SHOW = 4,
    };
    static constexpr const char* HTTP_REQUEST = "?TYPE=myBanner&ID=";
    // The banner is 480 units wide: four times the 540-unit design width is more than any
    // screen shows it at. 2160 x 1080 pixels decode to 9.3 MB.
    static constexpr platform::PictureLimits kPictureLimits{4 * 540, uint64_t(4 * 540) * 1080};

    MyBanner();
    ~MyBanner() override;

    void Describe(platform::Schema& s) override;
    // Finds the picture view and the KovHttp on this object.
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Both base addresses come from the banner server setting; `debug` has no use.
    void BannerStart(const std::string& urlId, bool google, bool debug) override;
    void BannerStop() override;
    bool IsStop() const override { return m_phase == PHASE_STOP; }
    // Stays as it was after BannerStop, until the next start.
    bool IsSuccess() const override { return m_success; }
    // Puts the banner's top edge at the top of the visible area, for a camera that fits
    // the design size `screenWidth` x `screenHeight` to the screen.
    void InitPos(float screenWidth, float screenHeight) override;
    // A tap on the picture.
    void OnClick();

    int32_t GetPhase() const { return m_phase; }
    // The last banner request without its time key.
    const std::string& GetRequestUrl() const { return m_requestUrl; }
    const std::string& GetImageUrl() const { return m_imgUrl; }
    const std::string& GetLinkUrl() const { return m_url; }
    platform::SceneObject* GetImageObject() const { return m_imgObj; }

private:
    void SendRequest();
    void TakeAnswer();
    void StartImageDownload();
    void OnImage(const platform::HttpTransfer& transfer);
    void WaitForImage();
    void TakeDecodedImage();
    // Logs why, hides the picture and returns to phase 0 with m_success false.
    void Fail(const std::string& logLine);
    void CancelImageDownload();
    void SetImageVisible(bool visible);

    std::string HTTP_SERVER_URL;
    std::string HTTP_IMG_URL;
    KovHttp* m_http = nullptr;
    platform::SceneObject* m_imgObj = nullptr;
    platform::Image* m_image = nullptr;
    std::string m_url;
    std::string m_imgUrl;
    std::string m_urlId;
    bool m_google = true;
    bool m_imgFinish = false;
    bool m_success = false;
    int32_t m_phase = PHASE_STOP;

    std::string m_requestUrl;
    std::shared_ptr<platform::HttpTransfer> m_imgTransfer;
    std::shared_ptr<const platform::PngDecodeJob> m_imgDecode;
};

}  // namespace tundra

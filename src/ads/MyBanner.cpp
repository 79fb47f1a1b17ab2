/*
 * Runs one banner as a state machine stepped by Update: send the request, wait for the answer,
 * wait for the picture, show it. BannerStart only stores its arguments and sets the phase, so the
 * network work begins with the next Update. The steps hand over through members: TakeAnswer fills
 * m_url and m_imgUrl, the transfer callback leaves a decode job in m_imgDecode, and
 * TakeDecodedImage sets m_imgFinish, which lets WaitForImage show the picture. Errors met on the
 * way go through Fail, which drops pending work and returns to PHASE_STOP.
 */
#include "ads/MyBanner.h"

#include "ads/AdServers.h"
#include "ads/KovHttp.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/gfx/Texture2D.h"
#include "platform/input/Screen.h"
#include "platform/json/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/system/OpenUrl.h"
#include "platform/ui/Image.h"
#include "text/KovLanguage.h"

namespace tundra {

MyBanner::MyBanner() = default;

// The transfer callback captures this, so a pending download has to be cancelled before the object
// is gone.
MyBanner::~MyBanner() { CancelImageDownload(); }

void MyBanner::Describe(platform::Schema& s) { s.Handler("OnClick", &MyBanner::OnClick); }

void MyBanner::Awake() {
    m_imgObj = Object()->FindChild("MyBannerImage");
    // Without the child both pointers are null: SetImageVisible then does nothing, and OnImage
    // ends in Fail.
    m_image = m_imgObj ? m_imgObj->GetComponent<platform::Image>() : nullptr;
    m_http = Object()->GetComponent<KovHttp>();
}

void MyBanner::OnDestroy() { CancelImageDownload(); }

void MyBanner::BannerStart(const std::string& urlId, bool google, bool /*debug*/) {
    // Drops the picture work of an earlier start, so that its late result is not taken for the new
    // banner's.
    CancelImageDownload();
    HTTP_SERVER_URL = AdServers::BannerServer();
    HTTP_IMG_URL = AdServers::BannerServer();
    m_success = false;
    m_urlId = urlId;
    m_google = google;
    m_phase = PHASE_REQUEST;
}

void MyBanner::BannerStop() {
    CancelImageDownload();
    m_phase = PHASE_STOP;
    SetImageVisible(false);
}

void MyBanner::InitPos(float screenWidth, float screenHeight) {
    const float pixelWidth = float(platform::Screen::Width());
    const float pixelHeight = float(platform::Screen::Height());
    // These sizes are used as divisors below; a zero or negative one leaves the position as it
    // was.
    if (screenWidth <= 0 || screenHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    // A screen narrower than the design shape shows more height than the design has.
    const float ratio = (pixelWidth / pixelHeight) / (screenWidth / screenHeight);
    // For a 540 x 960 design on a 1080 x 2400 screen the ratio is 0.45 / 0.5625 = 0.8 and the
    // visible height 960 / 0.8 = 1200. A banner 100 high then gets y = (1200 - 100) * 0.5 = 550.
    const float visibleHeight = ratio >= 1 ? screenHeight : screenHeight / ratio;
    platform::Transform& t = Object()->Local();
    t.position.y = (visibleHeight - t.size.y) * 0.5f;
}

void MyBanner::OnClick() {
    if (m_url.empty()) return;
    platform::OpenUrl(m_url);
}

void MyBanner::Update(float /*dt*/) {
    switch (m_phase) {
        case PHASE_REQUEST:
            SendRequest();
            break;
        case PHASE_WAIT_ANSWER:
            // SendRequest enters this phase only with a non-null m_http, so the pointer needs no
            // check here or in TakeAnswer.
            if (m_http->IsEnd()) TakeAnswer();
            break;
        case PHASE_WAIT_IMAGE:
            WaitForImage();
            break;
        default:
            break;
    }
}

void MyBanner::SendRequest() {
    m_requestUrl = HTTP_SERVER_URL + HTTP_REQUEST + m_urlId + "&LANG=" + std::string(KovLanguage::GetLanguageName());
    if (!m_http) return Fail("Banner Result Error:" + m_requestUrl);
    m_http->HttpRequest(m_requestUrl, {}, true, false);
    m_phase = PHASE_WAIT_ANSWER;
}

void MyBanner::TakeAnswer() {
    if (m_http->GetErrorNo() != RESULT_ERROR_NO_NON) return Fail("Banner Result Error:" + m_requestUrl);
    const platform::Json& answer = m_http->GetResultData();
    // Both link keys must be present, although m_google selects just one of them below.
    if (!answer.IsObject() || !answer.Has("banner") || !answer.Has("google") || !answer.Has("url"))
        return Fail("Banner Error");
    const platform::Json picture = answer.Get("banner");
    const platform::Json link = answer.Get(m_google ? "google" : "url");
    if (!picture.IsString() || !link.IsString()) return Fail("Banner Error");
    // Whatever the server sends is opened on a tap; only web addresses may be.
    if (!platform::IsOpenableUrl(link.AsString()))
        return Fail("Banner Error: the link is not an http or https address");

    m_imgUrl = HTTP_IMG_URL + picture.AsString();
    m_url = link.AsString();
    // May still be true from an earlier banner; WaitForImage would then show the old picture
    // before the new one is decoded.
    m_imgFinish = false;
    StartImageDownload();
    m_phase = PHASE_WAIT_IMAGE;
}

void MyBanner::StartImageDownload() {
    // The time value goes only into the address that is fetched; m_imgUrl, and so GetImageUrl,
    // stays without it.
    const std::string url = m_imgUrl + "?t=" + std::to_string(KovHttp::TimeValue());
    m_imgTransfer = platform::HttpClient::Instance().Get(url, [this](const platform::HttpTransfer& t) { OnImage(t); });
}

void MyBanner::OnImage(const platform::HttpTransfer& transfer) {
    if (transfer.GetResult() != platform::HttpTransfer::Result::Success || !m_image)
        return Fail("Banner Image Error");
    // Only starts the decode and keeps the job; WaitForImage polls it from Update and takes the
    // texture there.
    m_imgDecode = platform::Texture2D::DecodePngAsync(transfer.Body(), kPictureLimits);
    m_imgTransfer.reset();
}

void MyBanner::WaitForImage() {
    if (m_imgDecode && m_imgDecode->IsEnd()) TakeDecodedImage();
    // TakeDecodedImage may have called Fail, which changes the phase, so the phase is tested again
    // before the picture is shown.
    if (m_phase != PHASE_WAIT_IMAGE || !m_imgFinish) return;
    SetImageVisible(true);
    m_success = true;
    m_phase = PHASE_SHOW;
}

void MyBanner::TakeDecodedImage() {
    std::shared_ptr<platform::Texture2D> texture = m_imgDecode->GetTexture();
    // Copied, because the job that holds the text is released on the next line while the text is
    // still needed for the log.
    const std::string error = m_imgDecode->GetError();
    m_imgDecode.reset();
    // A body that is no picture would show as nothing while counting as shown.
    if (!texture || texture->Empty()) return Fail("Banner Image Error: " + error);
    m_image->SetTexture(std::move(texture));
    m_imgFinish = true;
}

void MyBanner::Fail(const std::string& logLine) {
    platform::Log::Warn("ADS", logLine);
    CancelImageDownload();
    SetImageVisible(false);
    m_success = false;
    m_phase = PHASE_STOP;
}

// Can be called at any time, also twice in a row: with neither a transfer nor a decode pending it
// changes nothing.
void MyBanner::CancelImageDownload() {
    if (m_imgTransfer) platform::HttpClient::Instance().Cancel(m_imgTransfer);
    m_imgTransfer.reset();
    m_imgDecode.reset();  // a decode still running finishes on its own and is dropped
}

void MyBanner::SetImageVisible(bool visible) {
    if (m_imgObj) m_imgObj->SetActive(visible);
}

}  // namespace tundra

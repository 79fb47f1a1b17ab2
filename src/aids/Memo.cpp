/*
 * Runs the memo pad: pages are pixel arrays in memory, and one texture shows the current page.
 * Strokes, undo and clear change the array, then SetBuffer copies it whole to the texture. Until
 * Start has found a blank picture, HasPages is false and painting, undo and capture do nothing.
 * PushUndo must come before a change that undo should take back. Clear and capture first ask a
 * question that Update polls for, and a capture then finishes in a later Update.
 */
#include "aids/Memo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "aids/MemoEvent.h"
#include "foundation/GlobalData.h"
#include "game/GameMainScene.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Schema.h"
#include "platform/gfx/Camera.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scene/KovNumberImage.h"
#include "scene/KovTouch.h"

namespace tundra {
namespace {

using platform::Rgba8;
static_assert(sizeof(Rgba8) == 4, "pages and textures share one pixel layout");

constexpr const char* kOpenParam = "Start";
constexpr const char* kClearQuestion = "ST_MENU002";
constexpr const char* kCaptureQuestion = "ST_MENU023";
// The pad opens see-through (its alpha in the scene), with the first caption.
constexpr const char* kSeeThroughCaption = "ST_MENU028";
constexpr const char* kOpaqueCaption = "ST_MENU029";
constexpr float kSeeThroughAlpha = 169.f / 255.f;
// Works as a lower bound: OnAlphaChange takes an alpha of 0.8 or more as opaque. The see-through
// 169/255 is about 0.66 and falls under it, so presses alternate between the two.
constexpr float kOpaqueBelow = 0.8f;

// Message-window answers
constexpr int kAnswerNone = -1;
constexpr int kAnswerYes = 0;

// The clamp keeps the cast inside 0 to 255. Rounding brings a whole 255th back exactly, where
// truncation could lose one; 0.5 gives 127.5 and so 128.
uint8_t Channel(float c) { return uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }
Rgba8 ToRgba8(platform::Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

std::vector<Rgba8> PixelsOf(const platform::Texture2D& texture) {
    std::vector<Rgba8> out(size_t(texture.Width()) * size_t(texture.Height()));
    std::memcpy(out.data(), texture.Pixels().data(), out.size() * sizeof(Rgba8));
    return out;
}

}  // namespace

std::vector<uint8_t> MemoPageToFile(std::span<const Rgba8> page) {
    std::vector<uint8_t> out(page.size() * 3);
    uint8_t* o = out.data();
    for (const Rgba8& p : page) {
        *o++ = p.r;
        *o++ = p.g;
        *o++ = p.b;
    }
    return out;
}

bool MemoPageFromFile(std::span<const uint8_t> file, std::span<Rgba8> page) {
    // Checked before the first write, so a short file cannot leave a page half filled. A page of
    // 100 pixels refuses 299 bytes.
    if (page.empty() || file.size() < page.size() * 3) return false;
    const uint8_t* in = file.data();
    for (Rgba8& p : page) {
        p.r = *in++;
        p.g = *in++;
        p.b = *in++;
    }
    return true;
}

Memo::Memo() = default;
Memo::~Memo() = default;

void Memo::Describe(platform::Schema& s) {
    s.Ref("m_image", m_image);
    s.Ref("m_colorImage", m_colorImage);
    s.Ref("m_hintImage", m_hintImage);
    s.Ref("m_event", m_event);
    s.Ref("m_penImage", m_penImage);
    s.Ref("m_penSelect", m_penSelect);
    s.Ref("m_colorSelect", m_colorSelect);
    s.Ref("m_fileSelect", m_fileSelect);
    s.Ref("m_selectBG", m_selectBG);
    s.RefList("m_colorSelectImage", m_colorSelectImage);
    s.Ref("m_scene", m_scene);
    s.Ref("m_renderCamera", m_renderCamera);
    s.Ref("m_undoButton", m_undoButton);
    s.Ref("m_redoButton", m_redoButton);
    s.Ref("m_alphaText", m_alphaText);
    s.RefList("m_fileButton", m_fileButton);
    s.Ref("m_pageNumber", m_pageNumber);

    s.Handler("MemoStart", &Memo::MemoStart);
    s.Handler("OnButtonPush", &Memo::OnButtonPush);
    s.Handler("OnSelectPen", &Memo::OnSelectPen);
    s.Handler("OnSetColor", &Memo::OnSetColor);
    s.Handler("OnSaveFileNo", &Memo::OnSaveFileNo);
    s.Handler("OnAlphaChange", &Memo::OnAlphaChange);
    s.Handler("OnUndoButton", &Memo::OnUndoButton);
    s.Handler("OnRedoButton", &Memo::OnRedoButton);
    s.Handler("SelectOff", &Memo::SelectOff);
}

void Memo::Start() {
    m_anim = Object()->GetComponent<platform::AnimationStateMachine>();
    if (m_alphaText) ParentScene::SetText(m_alphaText, kSeeThroughCaption);
    if (m_undoButton) m_undoButton->SetInteractable(false);
    if (m_redoButton) m_redoButton->SetInteractable(false);
    if (m_event) m_event->SetItemObject(this);
    if (m_colorImage) m_colorImage->SetColor(m_setColor);
    m_pen = ToRgba8(m_setColor);
    SelectOff();
    if (m_renderCamera) m_renderCamera->SetActive(false);
    if (auto* camera = m_renderCamera ? m_renderCamera->GetComponent<platform::Camera>() : nullptr)
        m_renderTexture = camera->Target();

    std::shared_ptr<platform::Texture2D> blank = m_image ? m_image->GetTexture() : nullptr;
    if (m_image) m_imagePos = KovTouch::ChangeGamePos(*m_image->Object());
    // Returning here leaves the pages empty. HasPages then answers false, which keeps the painting
    // and history code from indexing vectors without pixels.
    if (!blank || blank->Empty()) {
        platform::Log::Error("MEMO", "not texture 2d");
        return;
    }
    m_width = blank->Width();
    m_height = blank->Height();
    m_initBuffer = PixelsOf(*blank);

    // The hidden picture must match the page pixel for pixel; any other size is ignored.
    if (std::shared_ptr<platform::Texture2D> hint = m_hintImage ? m_hintImage->GetTexture() : nullptr) {
        if (hint->Width() == m_width && hint->Height() == m_height) m_hintBuffer = PixelsOf(*hint);
        else if (!hint->Empty()) platform::Log::Warn("MEMO", "hidden picture is not the size of the page; not used");
    }
    if (m_renderTexture && (m_renderTexture->Width() > m_width || m_renderTexture->Height() + kCaptureBottom > m_height))
        platform::Log::Warn("MEMO", "room capture is larger than the page; its top and right are cut off");

    // Undo slots get their full size now because PushUndo copies into them without resizing.
    for (UNDO_CLASS& slot : m_undoBuffer) slot.buffer.assign(m_initBuffer.size(), Rgba8{});
    for (auto& page : m_buffer) page = m_initBuffer;
    // The image receives a texture of its own, so drawing does not alter the blank picture it came
    // with.
    m_drawTexture = std::make_shared<platform::Texture2D>(m_width, m_height);
    m_drawTexture->SetFilter(platform::FilterMode::Point);
    SetBuffer();
    m_image->SetTexture(m_drawTexture);
    if (m_pageNumber) m_pageNumber->SetNumber(buffNo + 1);
}

void Memo::OnDestroy() {
    // Swapping with an empty vector gives the memory back, which clear() need not do. For the
    // pages it also turns HasPages false.
    for (UNDO_CLASS& slot : m_undoBuffer) std::vector<Rgba8>().swap(slot.buffer);
    for (auto& page : m_buffer) std::vector<Rgba8>().swap(page);
    std::vector<Rgba8>().swap(m_hintBuffer);
    std::vector<Rgba8>().swap(m_initBuffer);
    if (m_image && m_image->GetTexture() == m_drawTexture) m_image->SetTexture(nullptr);
    m_drawTexture.reset();
    m_renderTexture.reset();
    if (m_event) m_event->SetItemObject(nullptr);
    m_scene = nullptr;
}

void Memo::Update(float) {
    // The order lets a yes to the capture question set m_renderMemo to 1 and StepCapture move it
    // to 2 within one Update, so the view can be read on the next.
    TrackStroke();
    StepPhase();
    StepCapture();
}

// Opening and the buttons

void Memo::MemoStart(int bgNo) {
    ShowUndoButtons();
    ShowFileButtons();
    m_bgNo = bgNo;
    if (m_anim) m_anim->SetBool(kOpenParam, true);
}

void Memo::OnButtonPush(int no) {
    if (m_renderMemo != 0) return;  // the room is being copied onto the page
    switch (no) {
        case MEMO_BUTTON_PEN: ToggleSelect(m_penSelect); break;
        case MEMO_BUTTON_COLOR: ToggleSelect(m_colorSelect); break;
        case MEMO_BUTTON_FILE: ToggleSelect(m_fileSelect); break;
        case MEMO_BUTTON_CLEAR:
        case MEMO_BUTTON_CAPTURE:
            SelectOff();
            SeOk();
            if (m_scene) m_scene->StartYNWindow(GlobalData::GetStringData(no == MEMO_BUTTON_CLEAR ? kClearQuestion : kCaptureQuestion));
            // StepPhase now polls for the answer. Without a scene it assumes a refusal, so the
            // phase does not stay stuck.
            m_phase = no == MEMO_BUTTON_CLEAR ? MEMO_PHASE_CLEAR_ASK : MEMO_PHASE_CAPTURE_ASK;
            break;
        case MEMO_BUTTON_SAVE:
            SelectOff();
            SeOk();
            if (m_scene) m_scene->StartMemoSave();
            break;
        case MEMO_BUTTON_CLOSE:
            if (m_scene) m_scene->StartMemoSave();
            SelectOff();
            SeCancel();
            if (m_anim) m_anim->SetBool(kOpenParam, false);
            break;
        case MEMO_BUTTON_UNDO: OnUndoButton(); break;
        case MEMO_BUTTON_REDO: OnRedoButton(); break;
        default: platform::Log::Warn("MEMO", "no memo button " + std::to_string(no)); break;
    }
}

void Memo::ToggleSelect(platform::SceneObject* chooser) {
    if (chooser && chooser->IsActiveSelf()) {
        SeCancel();
        SelectOff();
        return;
    }
    SelectOff();
    SeOk();
    if (chooser) chooser->SetActive(true);
    if (m_selectBG) m_selectBG->SetActive(true);
}

void Memo::SelectOff() {
    for (platform::SceneObject* o : {m_penSelect, m_colorSelect, m_fileSelect, m_selectBG})
        if (o) o->SetActive(false);
}

void Memo::OnSelectPen(int no) {
    // PaintDot indexes PEN_WIDTH with m_setDot unchecked and relies on this test. Pen 1 paints 8
    // pixels wide and shows an indicator of side 30.
    if (no < 0 || size_t(no) >= PEN_WIDTH.size()) return;
    m_setDot = no;
    const float side = float(PEN_BUTTON_WIDTH[size_t(no)]);
    if (m_penImage) m_penImage->Local().size = {side, side};
    SeOk();
    SelectOff();
}

void Memo::OnSetColor(int no) {
    if (no < 0 || size_t(no) >= m_colorSelectImage.size() || !m_colorSelectImage[size_t(no)]) return;
    m_setColor = m_colorSelectImage[size_t(no)]->GetColor();
    m_pen = ToRgba8(m_setColor);
    if (m_colorImage) m_colorImage->SetColor(m_setColor);
    SeOk();
    SelectOff();
}

void Memo::OnSaveFileNo(int no) {
    // The page code indexes m_buffer with buffNo and no range test of its own, so a bad number
    // must stop here.
    if (no < 0 || no >= MEMO_MAX) return;
    buffNo = no;
    m_undoNum = m_undoMax = 0;  // the history belongs to the page it was made on
    ShowUndoButtons();
    ShowFileButtons();
    SetBuffer();
    if (m_pageNumber) m_pageNumber->SetNumber(buffNo + 1);
    SeOk();
    SelectOff();
}

void Memo::OnAlphaChange() {
    SeCursor();
    if (!m_image) return;
    platform::Color c = m_image->GetColor();
    // The flag names the state being switched to: an alpha of 1 gives true and becomes 169/255,
    // the next press gives false and restores 1.
    const bool seeThrough = c.a >= kOpaqueBelow;
    c.a = seeThrough ? kSeeThroughAlpha : 1.f;
    m_image->SetColor(c);
    if (m_alphaText) ParentScene::SetText(m_alphaText, seeThrough ? kSeeThroughCaption : kOpaqueCaption);
}

void Memo::ShowUndoButtons() {
    if (m_undoButton) m_undoButton->SetInteractable(m_undoNum > 0);
    // Slots 0 to m_undoMax - 1 hold states. After an undo, m_undoNum is the slot now shown, so
    // redo needs another slot above it: with 1 of 3 it is offered, with 2 of 3 it is not.
    if (m_redoButton) m_redoButton->SetInteractable(m_undoNum + 1 < m_undoMax);
}

void Memo::ShowFileButtons() {
    for (size_t i = 0; i < m_fileButton.size(); ++i)
        if (m_fileButton[i]) m_fileButton[i]->SetInteractable(int(i) != buffNo);
}

// Undo history

void Memo::PushUndo() {
    if (!HasPages()) return;
    // The state saved is the page before the coming change, and m_undoNum is the slot it goes to.
    // Two strokes put the untouched page in slot 0 and the first stroke in slot 1, leaving both
    // counters at 2.
    int slot = 0;
    if (m_undoNum > UNDO_MAX - 1) {
        // Full at the top: the oldest state goes and its slot is reused at the end.
        std::rotate(m_undoBuffer.begin(), m_undoBuffer.begin() + 1, m_undoBuffer.end());
        slot = UNDO_MAX - 1;
    } else if (m_undoNum < m_undoMax) {
        m_undoMax = m_undoNum + 1;  // the undone states cannot be redone any more
        slot = m_undoNum++;
    } else {
        slot = m_undoNum++;
        ++m_undoMax;
    }
    const auto& page = m_buffer[size_t(buffNo)];
    std::copy(page.begin(), page.end(), m_undoBuffer[size_t(slot)].buffer.begin());
    if (m_undoButton) m_undoButton->SetInteractable(true);
    if (m_redoButton) m_redoButton->SetInteractable(false);
}

void Memo::OnUndoButton() {
    if (m_undoNum <= 0 || !HasPages()) return;
    SeCursor();
    if (m_undoNum >= m_undoMax) {
        // At the newest state: keep it, so that redo can come back to it.
        PushUndo();
        // PushUndo left m_undoNum one past the state just saved, so two steps back reach the state
        // before the last change. After two strokes it goes 2, 3, 2, 1 and slot 1 is shown. With
        // ten slots full the push drops the oldest state, so at most nine changes can be taken
        // back.
        --m_undoNum;
    }
    --m_undoNum;
    CopyPage(m_undoBuffer[size_t(m_undoNum)].buffer);
    if (m_undoButton) m_undoButton->SetInteractable(m_undoNum > 0);
    if (m_redoButton) m_redoButton->SetInteractable(true);
}

void Memo::OnRedoButton() {
    if (m_undoNum + 1 >= m_undoMax || !HasPages()) return;
    SeCursor();
    ++m_undoNum;
    CopyPage(m_undoBuffer[size_t(m_undoNum)].buffer);
    if (m_undoButton) m_undoButton->SetInteractable(true);
    if (m_redoButton) m_redoButton->SetInteractable(m_undoNum + 1 < m_undoMax);
}

// The source must hold as many pixels as the page, since the copy runs to its end without a check.
// It saves no undo state; a caller that needs one pushes first.
void Memo::CopyPage(std::span<const Rgba8> from) {
    auto& page = m_buffer[size_t(buffNo)];
    std::copy(from.begin(), from.end(), page.begin());
    SetBuffer();
}

// Pages

std::span<Rgba8> Memo::GetBuffer(int no) {
    if (no < 0 || no >= MEMO_MAX) return {};
    // The span points into the page itself: writes reach the page at once but the picture at the
    // next SetBuffer, and OnDestroy ends its life.
    return m_buffer[size_t(no)];
}

void Memo::SetBuffer() {
    if (!m_drawTexture || !HasPages()) return;
    const auto& page = m_buffer[size_t(buffNo)];
    std::memcpy(m_drawTexture->Pixels().data(), page.data(), page.size() * sizeof(Rgba8));
    m_drawTexture->Apply();
}

// Strokes

void Memo::OnPointerDown(const platform::PointerEventData& data) {
    // Only fingers and the primary mouse button (-1) draw, one stroke at a time.
    if (m_touchFlag || data.pointerId < -1 || !HasPages()) return;
    // One push for the whole stroke, before its first dot, so a single undo removes all of it.
    // TrackStroke adds none.
    PushUndo();
    m_touchId = data.pointerId;
    m_touchPos = PagePos(m_touchId);
    PaintDot(int(m_touchPos.x), int(m_touchPos.y));
    SetBuffer();
    m_touchFlag = true;
}

platform::Vec2 Memo::PagePos(int pointerId) {
    const platform::Vec2 p = KovTouch::ChangeScreenPos(KovTouch::GetTouchPos(pointerId));
    m_imagePos = KovTouch::ChangeGamePos(*m_image->Object());
    // Moves the origin from the picture's centre to the page's lower left corner. With a page 100
    // wide, the centre at 20 and the pointer at 25, x is 25 - 20 + 50 = 55. The result may lie off
    // the page; PaintDot clips it.
    return {std::trunc(p.x - m_imagePos.x + float(m_width / 2)), std::trunc(p.y - m_imagePos.y + float(m_height / 2))};
}

void Memo::TrackStroke() {
    if (!m_touchFlag) return;
    if (!KovTouch::IsTouch(m_touchId)) {
        m_touchFlag = false;
        return;
    }
    const platform::Vec2 e = PagePos(m_touchId);
    if (e.x != m_touchPos.x || e.y != m_touchPos.y) {
        PaintLine(int(m_touchPos.x), int(m_touchPos.y), int(e.x), int(e.y));
        SetBuffer();
    }
    m_touchPos = e;
}

bool Memo::UseHint() const {
    // An empty m_hintBuffer means no usable picture. A filled one has the size of the page, which
    // lets PaintDot use one index for both.
    return m_bgNo == kHintRoom && !m_hintBuffer.empty() && GlobalData::IsFlag(GlobalData::FLAG_ID_CLEAR);
}

void Memo::PaintDot(int cx, int cy) {
    if (!HasPages()) return;
    const int w = PEN_WIDTH[size_t(m_setDot)];
    // The dot is a square around the point: width 4 at x 10 covers 8 to 11, and at x 1 is cut to 0
    // to 2. Wholly off the page, the upper bound falls below the lower one and nothing is painted.
    const int x0 = std::max(cx - w / 2, 0), x1 = std::min(cx - w / 2 + w - 1, m_width - 1);
    const int y0 = std::max(cy - w / 2, 0), y1 = std::min(cy - w / 2 + w - 1, m_height - 1);
    auto& page = m_buffer[size_t(buffNo)];
    const bool hint = UseHint();
    for (int y = y0; y <= y1; ++y) {
        const size_t row = size_t(y) * size_t(m_width);
        for (int x = x0; x <= x1; ++x) {
            const size_t k = row + size_t(x);
            // After the ending, room 5's hidden picture comes out wherever it is opaque.
            page[k] = hint && m_hintBuffer[k].a != 0 ? m_hintBuffer[k] : m_pen;
        }
    }
}

void Memo::PaintLine(int sx, int sy, int ex, int ey) {
    // The longer axis sets the number of dots and is the divisor, so that is not 0 inside a loop.
    // From (0, 0) to (4, 2) the dots are (1, 0), (2, 1), (3, 1) and (4, 2), because the product is
    // taken before the whole-number division.
    const int dx = std::abs(sx - ex), dy = std::abs(sy - ey);
    if (dx == 0 && dy == 0) return;
    // The end with the smaller coordinate on the main axis was painted by the step before.
    if (dx < dy) {
        const bool startLow = sy < ey;
        const int x0 = startLow ? sx : ex, y0 = startLow ? sy : ey, x1 = startLow ? ex : sx;
        for (int i = 1; i <= dy; ++i) PaintDot(x0 + (i * (x1 - x0)) / dy, y0 + i);
    } else {
        const bool startLow = sx < ex;
        const int x0 = startLow ? sx : ex, y0 = startLow ? sy : ey, y1 = startLow ? ey : sy;
        for (int j = 1; j <= dx; ++j) PaintDot(x0 + j, y0 + (j * (y1 - y0)) / dx);
    }
}

// Clear and capture

void Memo::StepPhase() {
    if (m_phase != MEMO_PHASE_CLEAR_ASK && m_phase != MEMO_PHASE_CAPTURE_ASK) return;
    // The 1 is an answer other than yes, so without a scene the question counts as refused.
    const int answer = m_scene ? m_scene->GetWindowSelectButton() : 1;
    if (answer == kAnswerNone) return;
    const int asked = m_phase;
    m_phase = MEMO_PHASE_IDLE;
    if (answer != kAnswerYes || !HasPages()) return;
    if (asked == MEMO_PHASE_CLEAR_ASK) {
        PushUndo();
        CopyPage(m_initBuffer);
    } else {
        StartCapture();
    }
}

void Memo::StartCapture() {
    auto* camera = m_renderCamera ? m_renderCamera->GetComponent<platform::Camera>() : nullptr;
    if (!camera || !m_renderTexture) {
        platform::Log::Warn("MEMO", "no render camera with a target: the room cannot be copied");
        return;
    }
    // Pushed after the camera check, so a capture that cannot start leaves no empty undo step, and
    // before the copy, while the page still has the old drawing.
    PushUndo();
    // A fresh target: its pixels are there only once the camera has rendered this time.
    m_renderTexture = std::make_shared<platform::RenderTarget>(m_renderTexture->Width(), m_renderTexture->Height());
    camera->SetTarget(m_renderTexture);
    m_renderCamera->SetActive(true);
    m_renderMemo = 1;
}

void Memo::StepCapture() {
    switch (m_renderMemo) {
        case 1:
            m_renderMemo = 2;  // the camera renders at the end of this frame
            break;
        case 2:
            // Runs without a rendered frame (headless) wait for the next picture drawn.
            if (!m_renderTexture->HasPixels()) break;
            // The view goes to the texture first and from there into the page. Without that second
            // copy the next SetBuffer would wipe it off the picture.
            m_renderTexture->ReadPixels(*m_drawTexture, 0, kCaptureBottom);
            m_drawTexture->Apply();
            CopyPage(PixelsOf(*m_drawTexture));
            m_renderCamera->SetActive(false);
            m_renderMemo = 0;
            break;
        default:
            break;
    }
}

// Sounds, through the scene

void Memo::SeOk() const {
    // These three sounds stay silent without a scene, as after OnDestroy.
    if (m_scene) m_scene->KetteiSePlay();
}
void Memo::SeCancel() const {
    if (m_scene) m_scene->CancelSePlay();
}
void Memo::SeCursor() const {
    if (m_scene) m_scene->CursorSePlay();
}

}  // namespace tundra

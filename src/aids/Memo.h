#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/gfx/Texture2D.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
class AnimationStateMachine;
class Button;
class Camera;
class Image;
class RenderTarget;
class SceneObject;
class TextLabel;
}  // namespace platform

namespace tundra {

class GameMainScene;
class KovNumberImage;
class MemoEvent;

// The memo pad: ten pages the size of its drawing surface that the player draws on with
// a finger or the mouse, with three pen sizes, a palette, undo and redo, a page chooser,
// a clear and a copy of the room view (both asked first), and a see-through toggle. The
// game scene owns it, reads the pages from their files at start and writes them back
// when the pad is saved or closed.
//
// Pages are kept as 8-bit RGBA, rows from the bottom (the texture's order). Every colour
// that reaches a page is a whole 255th (palette, blank page, hidden picture, room view),
// so 8 bits lose nothing, and a page goes to its file and back byte for byte.
class Memo : public platform::Component {
public:
    static constexpr int MEMO_MAX = 10;
    static constexpr int UNDO_MAX = 10;
    static constexpr std::array<int, 3> PEN_WIDTH = {4, 8, 16};
    static constexpr std::array<int, 3> PEN_BUTTON_WIDTH = {10, 30, 50};
    static_assert(PEN_WIDTH.size() == PEN_BUTTON_WIDTH.size(), "one indicator size per pen");
    // The room view lands this many pixels above the page's bottom edge.
    static constexpr int kCaptureBottom = 40;
    // The hidden picture comes out in this room once the game is cleared.
    static constexpr int kHintRoom = 5;

    enum MEMO_BUTTON : int {
        MEMO_BUTTON_PEN = 0,
        MEMO_BUTTON_COLOR = 1,
        MEMO_BUTTON_CLEAR = 2,
        MEMO_BUTTON_SAVE = 3,
        MEMO_BUTTON_CLOSE = 4,
        MEMO_BUTTON_CAPTURE = 5,
        MEMO_BUTTON_FILE = 6,
        MEMO_BUTTON_UNDO = 7,
        MEMO_BUTTON_REDO = 8,
        MEMO_BUTTON_COUNT = 9,
    };
    enum MEMO_PHASE : int {
        MEMO_PHASE_IDLE = 0,
        MEMO_PHASE_CLEAR_ASK = 1,
        MEMO_PHASE_CAPTURE_ASK = 20,
    };

    struct UNDO_CLASS {
        std::vector<platform::Rgba8> buffer;
    };

    Memo();
    ~Memo() override;

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Handlers bound in the scene data
    void MemoStart(int bgNo);
    void OnButtonPush(int no);
    void OnSelectPen(int no);
    void OnSetColor(int no);
    void OnSaveFileNo(int no);
    void OnAlphaChange();
    void OnUndoButton();
    void OnRedoButton();
    void SelectOff();

    void OnPointerDown(const platform::PointerEventData& data);

    // Page `no`, width x height pixels; empty for a page that does not exist (a pad
    // without pages, or a number out of range).
    std::span<platform::Rgba8> GetBuffer(int no);
    // Shows the current page.
    void SetBuffer();

    // Queries for the game scene, tests and benchmarks
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool HasPages() const { return !m_buffer[0].empty(); }
    int PageNo() const { return buffNo; }
    int Phase() const { return m_phase; }
    int UndoNum() const { return m_undoNum; }
    int UndoMax() const { return m_undoMax; }
    int RenderStep() const { return m_renderMemo; }
    bool IsStroke() const { return m_touchFlag; }
    int PenSize() const { return m_setDot; }
    platform::Rgba8 PenColour() const { return m_pen; }
    int BgNo() const { return m_bgNo; }
    const platform::Texture2D* DrawTexture() const { return m_drawTexture.get(); }

    // Painting in page pixels, as a stroke does; exposed for the benchmark and tests.
    void PaintDot(int cx, int cy);
    void PaintLine(int sx, int sy, int ex, int ey);
    // The page that far: copies the current page into the undo history.
    void PushUndo();

private:
    bool UseHint() const;
    // The pointer in page pixels, truncated toward zero.
    platform::Vec2 PagePos(int pointerId);
    void TrackStroke();
    void StepPhase();
    void StepCapture();
    void StartCapture();
    void CopyPage(std::span<const platform::Rgba8> from);
    void ShowUndoButtons();
    void ShowFileButtons();
    void ToggleSelect(platform::SceneObject* chooser);
    void SeOk() const;
    void SeCancel() const;
    void SeCursor() const;

    // Scene data
    platform::Image* m_image = nullptr;
    platform::Image* m_colorImage = nullptr;
    platform::Image* m_hintImage = nullptr;
    MemoEvent* m_event = nullptr;
    platform::SceneObject* m_penImage = nullptr;
    platform::SceneObject* m_penSelect = nullptr;
    platform::SceneObject* m_colorSelect = nullptr;
    platform::SceneObject* m_fileSelect = nullptr;
    platform::SceneObject* m_selectBG = nullptr;
    std::vector<platform::Image*> m_colorSelectImage;
    GameMainScene* m_scene = nullptr;
    platform::SceneObject* m_renderCamera = nullptr;
    platform::Button* m_undoButton = nullptr;
    platform::Button* m_redoButton = nullptr;
    platform::TextLabel* m_alphaText = nullptr;
    std::vector<platform::Button*> m_fileButton;
    KovNumberImage* m_pageNumber = nullptr;  // the page shown on the page chooser's button

    // State
    std::shared_ptr<platform::RenderTarget> m_renderTexture;
    int m_renderMemo = 0;
    bool m_touchFlag = false;
    int m_touchId = 0;
    platform::Vec2 m_touchPos;
    platform::Vec2 m_imagePos;
    std::shared_ptr<platform::Texture2D> m_drawTexture;
    int buffNo = 0;
    std::array<std::vector<platform::Rgba8>, MEMO_MAX> m_buffer;
    std::array<UNDO_CLASS, UNDO_MAX> m_undoBuffer;
    int m_undoNum = 0;
    int m_undoMax = 0;
    std::vector<platform::Rgba8> m_initBuffer;
    platform::Color m_setColor{0, 0, 0, 1};
    platform::Rgba8 m_pen{0, 0, 0, 255};  // m_setColor as the pages hold it
    int m_setDot = 0;
    int m_phase = MEMO_PHASE_IDLE;
    int m_bgNo = 0;
    std::vector<platform::Rgba8> m_hintBuffer;
    int m_width = 0;
    int m_height = 0;
    platform::AnimationStateMachine* m_anim = nullptr;
};

// A page as its file holds it: red, green, blue for each pixel in page order.
std::vector<uint8_t> MemoPageToFile(std::span<const platform::Rgba8> page);
// Fills the page's red, green and blue from a file; each pixel keeps its alpha. A file
// shorter than the page leaves it unchanged and answers false; bytes past it are ignored.
bool MemoPageFromFile(std::span<const uint8_t> file, std::span<platform::Rgba8> page);

}  // namespace tundra

#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class TextLabel;
}

namespace tundra {

// The story message window. A message is broken into rows of the window's width, typed
// out one character per m_textTimer seconds, with readings (ruby) placed above the words
// that carry them and rich-text tags closed and reopened on every row, so each row label
// gets a balanced string of its own. The rows are labels of the scene: m_mainText top
// row first, m_rubyText[i] directly above m_mainText[i], all left-aligned, not wrapping,
// starting at the same left edge.
//
// Markup on top of the labels' rich text: "<ruby=reading>base</ruby>".
class KovText : public platform::Component {
public:
    struct RubyData {
        std::string text;  // the reading
        int line = 0;      // output line the base begins on (-1: never shown)
        int start = 0;     // base, in characters of that output line
        int end = 0;
        float startX = 0;  // left edge of the reading, from the row's left edge
    };

    // Where one output row of a source line begins, and the left position it begins at.
    struct Row {
        int start = 0;
        float left = 0;
    };

    void Describe(platform::Schema& s) override;
    void Start() override;
    void Update(float dt) override;

    // Takes the row rectangles and the ruby font's space width, once.
    void Init();
    // A new message, typed from its first character. "" gives one empty line.
    void SetText(std::string_view text);
    void ClearText();
    // A tap: true when everything has been shown; otherwise completes the typing of what
    // fits into the window, or scrolls a full window up by one row.
    bool OnClick();
    bool IsEnd() const { return m_drawLine >= int(m_text.size()); }
    void SetTextTime(float t) { m_textTimer = t; }
    float TextTime() const { return m_textTimer; }

    // "<color=#ff0000>" -> "</color>".
    static std::string GetRichEndString(std::string_view tag);
    // Appends reading `no` to the ruby row being typed into, right of any reading already
    // there, so readings on one row never overlap.
    void DrawRuby(int no);

    // What BreakRows knows of each character besides its place, as bits.
    enum CharMark : uint8_t {
        CHAR_MARK_TAG = 1,    // part of a rich-text tag: takes no room, belongs to its word
        CHAR_MARK_JOINS = 2,  // continues the cluster before it: never the first of a row
    };

    // Row breaking of one source line of `left.size() - 1` characters: left[i] is where
    // character i begins (left[L] the end of the line), advance[i] its width, from the
    // row's left edge. A character that would end past `width` starts a new row, except
    // that the commas and the ideographic full stop stay at the end of the row they
    // overflow, a row ends only where the language's line-break rules let the next one
    // begin (so words move whole, and closing punctuation never starts a row; one word
    // longer than a row is split where it overflows, between clusters), and spaces stay
    // at the end of a row instead of starting one.
    // Without `marks`, characters of no advance are taken for tags.
    static std::vector<Row> BreakRows(std::u32string_view line, std::span<const float> left,
                                      std::span<const float> advance, float width,
                                      std::span<const uint8_t> marks = {});

    // The prepared message: the output lines (UTF-8, tags balanced) and the readings.
    std::vector<std::string> Lines() const;
    const std::vector<RubyData>& Rubies() const { return m_rubyData; }
    float Width() const { return m_width; }
    float RubySpaceWidth() const { return m_rubySpaceWidth; }
    int RowCount() const { return int(m_mainText.size()); }

private:
    struct Rect {
        platform::Vec2 position;
        platform::Vec2 size;
    };

    // Rows of one source line and the placing of its readings [firstRuby, endRuby).
    void LayOutSourceLine(const std::u32string& line, size_t firstRuby, size_t endRuby);
    bool JoinsPrevious(int line, int i) const;
    void BalanceTags();
    void Type(float dt);
    void DrawRubies(int upTo);
    void SetRow(int row, std::u32string_view text);
    float RubyWidth(std::string_view text) const;

    // Scene
    std::vector<platform::TextLabel*> m_mainText;
    std::vector<platform::TextLabel*> m_rubyText;

    // Layout, found once
    bool m_init = false;
    Rect m_rect;
    Rect m_rubyRect;
    float m_width = 0;
    float m_rubySpaceWidth = 0;

    // Message
    std::vector<std::u32string> m_text;
    std::vector<std::vector<uint8_t>> m_marks;  // CharMark bits, parallel to m_text
    std::vector<RubyData> m_rubyData;
    std::vector<std::u32string> m_richText;
    int m_drawLine = 0;
    int m_writeLine = 0;
    int m_drawCount = 0;
    int m_drawRuby = 0;
    float m_timer = 0;
    float m_textTimer = 0.05f;
};

}  // namespace tundra

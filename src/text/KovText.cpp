#include "text/KovText.h"

#include <algorithm>
#include <climits>

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextAnalysis.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLocale.h"
#include "platform/text/Utf8.h"
#include "platform/ui/TextLabel.h"

namespace tundra {
namespace {

constexpr std::u32string_view kRubyOpen = U"<ruby=";
constexpr std::u32string_view kRubyClose = U"</ruby>";

// Spaces put in front of a reading never reach further than this; a row is a few
// hundred units wide and a space several units, so only a broken font gets near it.
constexpr float kMaxRubySpaces = 4096;

std::u32string ToU32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) out += platform::DecodeUtf8(text, i);
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) platform::AppendUtf8(out, cp);
    return out;
}

// Punctuation that would look stranded at the start of a row: it stays at the end of
// the row it overflows, a little past the edge.
bool StaysAtRowEnd(char32_t cp) { return cp == U'。' || cp == U'、' || cp == U'，' || cp == U','; }

struct LineMarks {
    std::u32string_view line;
    std::span<const uint8_t> marks;
    std::span<const float> advance;
    bool Tag(size_t k) const { return marks.empty() ? advance[k] <= 0 : (marks[k] & KovText::CHAR_MARK_TAG) != 0; }
    bool Joins(size_t k) const { return !marks.empty() && (marks[k] & KovText::CHAR_MARK_JOINS) != 0; }
};

// Where the language lets a row begin, over the characters that show; a break before a
// word goes before the tags that open it.
std::vector<uint8_t> Opportunities(const LineMarks& m, size_t length) {
    std::u32string shown;
    std::vector<size_t> at;
    for (size_t k = 0; k < length; ++k) {
        if (m.Tag(k)) continue;
        shown += m.line[k];
        at.push_back(k);
    }
    const std::vector<uint8_t> breaks =
        platform::TextAnalysis::LineBreaks(shown, platform::TextLocale::Current().tag);
    std::vector<uint8_t> out(length + 1, 0);
    for (size_t v = 0; v < breaks.size(); ++v) {
        if (!breaks[v]) continue;
        size_t k = at[v];
        const size_t floor = v > 0 ? at[v - 1] + 1 : 0;
        while (k > floor && m.Tag(k - 1)) --k;
        out[k] = 1;
    }
    return out;
}

// The first character of the cluster that character i belongs to, unless that is where
// the row starts: then the next cluster, so a row always takes something.
size_t ClusterStart(const LineMarks& m, size_t length, size_t rowStart, size_t i) {
    size_t k = i;
    while (k > rowStart && k < length && m.Joins(k)) --k;
    if (k > rowStart) return k;
    k = i;
    while (k < length && m.Joins(k)) ++k;
    return k;
}

// Where a row should end when character i overflows it: at the last place up to i where
// the language's rules let a row begin (after a space or a hyphen, between Thai or
// Korean words, between CJK characters but not before closing punctuation nor after
// opening brackets), so a word that does not fit moves whole to the next row. A word
// filling the row from its start has nowhere else to break: it is split at i, or at the
// start of its cluster.
size_t WordBreak(const LineMarks& m, const std::vector<uint8_t>& opportunities, size_t length, size_t rowStart,
                 size_t i) {
    if (i >= length) return i;
    for (size_t k = i; k > rowStart; --k)
        if (opportunities[k] && !m.Joins(k)) return k;
    return ClusterStart(m, length, rowStart, i);
}

// A comma or full stop that overflows stays at the end of its row, as do spaces, unless
// what follows them may not begin a row either ("。」"): then the row breaks as for any
// character.
size_t RowEnd(const LineMarks& m, const std::vector<uint8_t>& opportunities, size_t length, size_t rowStart,
              size_t i) {
    if (i >= length) return i;
    const size_t end = StaysAtRowEnd(m.line[i]) ? i + 1 : i;
    size_t next = end;
    while (next < length && m.line[next] == U' ') ++next;
    if (next > i && (next >= length || opportunities[next])) return end;
    return WordBreak(m, opportunities, length, rowStart, i);
}

template <class Char>
std::basic_string<Char> RichEnd(std::basic_string_view<Char> tag) {
    std::basic_string<Char> name(tag);
    const size_t eq = name.find(Char('='));
    if (eq != name.npos && eq + 1 < name.size()) name.erase(eq, name.size() - 1 - eq);
    if (!name.empty() && name.front() == Char('<')) name.erase(0, 1);
    return std::basic_string<Char>{Char('<'), Char('/')} + name;
}

std::string ObjectPath(const platform::Component& c) {
    return c.Object() ? c.Object()->Path() : std::string("KovText");
}

}  // namespace

void KovText::Describe(platform::Schema& s) {
    s.RefList("m_mainText", m_mainText);
    s.RefList("m_rubyText", m_rubyText);
    s.Float("m_textTimer", m_textTimer);
}

void KovText::Start() { Init(); }

void KovText::Update(float dt) { Type(dt); }

void KovText::Init() {
    if (m_init) return;
    if (m_mainText.empty() || !m_mainText[0] || !m_mainText[0]->Object()) {
        platform::Log::Once("TEXT", ObjectPath(*this) + ": message window without text rows");
        return;
    }
    if (m_rubyText.size() < m_mainText.size())
        platform::Log::Once("TEXT", ObjectPath(*this) + ": fewer ruby rows than text rows; readings there are left out");
    m_init = true;
    // Rows are broken to the window's width here and readings placed at the row font's
    // positions: a row label shrinking its text on its own would undo both.
    for (platform::TextLabel* row : m_mainText)
        if (row) row->SetBestFit(false);
    for (platform::TextLabel* row : m_rubyText)
        if (row) row->SetBestFit(false);
    const platform::Transform& main = m_mainText[0]->Object()->Local();
    m_rect = {main.position, main.size};
    m_width = main.size.x;
    if (!m_rubyText.empty() && m_rubyText[0] && m_rubyText[0]->Object()) {
        const platform::Transform& ruby = m_rubyText[0]->Object()->Local();
        m_rubyRect = {ruby.position, ruby.size};
        const platform::RowLayout spaces = m_rubyText[0]->LayoutRow("  ");
        if (spaces.chars.size() == 2) m_rubySpaceWidth = spaces.chars[1].x - spaces.chars[0].x;
    }
}

std::string KovText::GetRichEndString(std::string_view tag) { return RichEnd(tag); }

std::vector<KovText::Row> KovText::BreakRows(std::u32string_view line, std::span<const float> left,
                                             std::span<const float> advance, float width,
                                             std::span<const uint8_t> marks) {
    std::vector<Row> rows{{0, 0}};
    if (left.empty()) return rows;
    size_t length = std::min({line.size(), left.size() - 1, advance.size()});
    if (!marks.empty()) length = std::min(length, marks.size());
    const LineMarks m{line.substr(0, length), marks.empty() ? marks : marks.first(length), advance};
    std::vector<uint8_t> opportunities;  // found when a row first overflows
    size_t rowStart = 0;
    float o = 0;
    size_t i = 0;
    while (i <= length) {
        const float a = i < length ? advance[i] : 0;
        if (left[i] + a - o <= width || (i < length && m.Joins(i))) {
            ++i;
            continue;
        }
        if (opportunities.empty()) opportunities = Opportunities(m, length);
        size_t cut = RowEnd(m, opportunities, length, rowStart, i);
        // Spaces hang past the end of the row they end, where they show nothing, rather
        // than indent the next one.
        const size_t rowEnd = cut;
        while (cut < length && line[cut] == U' ') ++cut;
        if (cut == length && cut > rowEnd) break;  // nothing but spaces was left
        if (cut > length) break;
        rows.push_back({int(cut), left[cut]});
        o = left[cut];
        rowStart = cut;
        // A carried word is measured again from the new row's start: one longer than a
        // row is then split where it overflows.
        i = cut + 1;
    }
    return rows;
}

void KovText::SetText(std::string_view text) {
    Init();
    m_text.clear();
    m_marks.clear();
    m_rubyData.clear();

    // Source lines
    std::vector<std::u32string> source(1);
    for (char32_t cp : ToU32(text)) {
        if (cp == U'\n') source.emplace_back();
        else source.back() += cp;
    }

    // Rubies: the markup goes, the base stays.
    std::vector<int> rubySource;  // parallel to m_rubyData until the rows are made
    for (size_t u = 0; u < source.size(); ++u) {
        std::u32string& line = source[u];
        for (;;) {
            const size_t p = line.find(kRubyOpen);
            if (p == line.npos) break;
            const size_t q = line.find(U'>', p);
            if (q == line.npos) break;
            RubyData ruby;
            ruby.text = ToUtf8(std::u32string_view(line).substr(p + kRubyOpen.size(), q - p - kRubyOpen.size()));
            ruby.start = int(p);
            line.erase(p, q - p + 1);
            const size_t e = line.find(kRubyClose, p);
            if (e != line.npos) {
                ruby.end = int(e);
                line.erase(e, kRubyClose.size());
            } else {
                ruby.end = int(line.size());
            }
            m_rubyData.push_back(std::move(ruby));
            rubySource.push_back(int(u));
        }
    }

    // Rows
    if (m_init) {
        size_t nextRuby = 0;
        for (size_t u = 0; u < source.size(); ++u) {
            const size_t first = nextRuby;
            while (nextRuby < rubySource.size() && rubySource[nextRuby] == int(u)) ++nextRuby;
            LayOutSourceLine(source[u], first, nextRuby);
        }
        BalanceTags();
    } else {
        m_rubyData.clear();  // no window to show the message in (reported by Init)
    }

    ClearText();
    m_richText.clear();
    m_timer = 0;
    m_drawLine = 0;
    m_writeLine = 0;
    m_drawCount = 0;
    m_drawRuby = 0;
}

void KovText::LayOutSourceLine(const std::u32string& line, size_t firstRuby, size_t endRuby) {
    const size_t length = line.size();
    const platform::RowLayout layout = m_mainText[0]->LayoutRow(ToUtf8(line));
    // Positions from the row's left edge; the layout measures them from its centre, and
    // a right-to-left row stands against the other edge.
    const float shift = layout.chars.empty() ? -m_width * 0.5f : layout.chars[0].x;
    std::vector<float> left(length + 1, 0.f), advance(length, 0.f);
    std::vector<uint8_t> marks(length, 0);
    float pen = 0;
    for (size_t i = 0; i < length; ++i) {
        if (i < layout.chars.size()) {
            const platform::CharLayout& c = layout.chars[i];
            left[i] = c.x - shift;
            advance[i] = c.advance;
            marks[i] = uint8_t((c.inTag ? CHAR_MARK_TAG : 0) | (c.clusterStart ? 0 : CHAR_MARK_JOINS));
        } else {
            left[i] = pen;  // the layout always has one entry per code point; be safe anyway
        }
        pen = left[i] + advance[i];
    }
    left[length] = pen;

    const std::vector<Row> rows = BreakRows(line, left, advance, m_width, marks);
    const int firstOut = int(m_text.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t from = size_t(rows[k].start);
        const size_t to = k + 1 < rows.size() ? size_t(rows[k + 1].start) : length;
        m_text.push_back(line.substr(from, to - from));
        m_marks.emplace_back(marks.begin() + std::ptrdiff_t(from), marks.begin() + std::ptrdiff_t(to));
    }

    // Each reading goes on the row where its base begins, centred over the part of the
    // base on that row.
    for (size_t n = firstRuby; n < endRuby; ++n) {
        RubyData& ruby = m_rubyData[n];
        const int start = std::clamp(ruby.start, 0, int(length));
        const int end = std::clamp(ruby.end, start, int(length));
        size_t k = 0;
        while (k + 1 < rows.size() && rows[k + 1].start <= start) ++k;
        const Row& row = rows[k];
        float startX = left[size_t(start)] - row.left;
        float base = left[size_t(end)] - left[size_t(start)];
        if (startX + base > m_width) base = m_width - startX;
        ruby.line = firstOut + int(k);
        ruby.start = start - row.start;
        ruby.end = end - row.start;
        ruby.startX = startX + base * 0.5f - RubyWidth(ruby.text) * 0.5f;
    }
}

void KovText::BalanceTags() {
    std::vector<std::u32string> open;
    size_t nextRuby = 0;
    for (size_t k = 0; k < m_text.size(); ++k) {
        std::u32string& line = m_text[k];
        std::u32string prefix;
        for (const std::u32string& tag : open) prefix += tag;
        line.insert(0, prefix);
        std::vector<uint8_t>& marks = m_marks[k];
        marks.insert(marks.begin(), prefix.size(), uint8_t(CHAR_MARK_TAG));

        size_t pos = prefix.size();
        for (;;) {
            const size_t lt = line.find(U'<', pos);
            if (lt == line.npos) break;
            if (lt + 1 < line.size() && line[lt + 1] == U'/') {
                if (!open.empty()) open.pop_back();
                pos = lt + 1;
                continue;
            }
            const size_t gt = line.find(U'>', lt);
            if (gt == line.npos) break;
            open.push_back(line.substr(lt, gt - lt + 1));
            pos = gt + 1;
        }
        for (auto tag = open.rbegin(); tag != open.rend(); ++tag) line += RichEnd(std::u32string_view(*tag));
        marks.resize(line.size(), uint8_t(CHAR_MARK_TAG));

        // Typing counts the reopened tags too, so a reading on this row must not be
        // shown before its base is.
        while (nextRuby < m_rubyData.size() && m_rubyData[nextRuby].line <= int(k)) {
            if (m_rubyData[nextRuby].line == int(k)) {
                m_rubyData[nextRuby].start += int(prefix.size());
                m_rubyData[nextRuby].end += int(prefix.size());
            }
            ++nextRuby;
        }
    }
}

void KovText::ClearText() {
    for (platform::TextLabel* label : m_mainText)
        if (label) label->SetText({});
    for (platform::TextLabel* label : m_rubyText)
        if (label) label->SetText({});
}

void KovText::Type(float dt) {
    const int rows = RowCount();
    if (m_text.empty() || IsEnd() || m_writeLine >= rows) return;
    m_timer += dt;
    if (!(m_timer > m_textTimer)) return;

    bool shown = false;  // an ordinary character of the current line appeared this frame
    while (m_timer > m_textTimer) {
        const std::u32string& line = m_text[size_t(m_drawLine)];
        const int length = int(line.size());
        if (m_drawCount >= length) {
            SetRow(m_writeLine, line);
            m_richText.clear();
            DrawRubies(INT_MAX);
            ++m_drawLine;
            ++m_writeLine;
            shown = false;
            if (IsEnd() || m_writeLine >= rows) break;
            m_drawCount = 0;
            continue;
        }
        // Tags cost no time.
        while (m_drawCount < length && line[size_t(m_drawCount)] == U'<') {
            const size_t gt = line.find(U'>', size_t(m_drawCount));
            if (gt == line.npos) break;
            if (m_drawCount + 1 < length && line[size_t(m_drawCount) + 1] == U'/') {
                if (m_richText.empty()) break;  // nothing to close: shown as it is
                m_richText.pop_back();
            } else {
                m_richText.push_back(line.substr(size_t(m_drawCount), gt - size_t(m_drawCount) + 1));
            }
            m_drawCount = int(gt) + 1;
        }
        if (m_drawCount >= length) continue;  // only tags were left
        ++m_drawCount;
        // A cluster appears whole: a letter with its marks, a conjunct.
        while (m_drawCount < length && JoinsPrevious(m_drawLine, m_drawCount)) ++m_drawCount;
        shown = true;
        DrawRubies(m_drawCount);
        m_timer -= m_textTimer;
    }
    if (shown) {
        std::u32string row = m_text[size_t(m_drawLine)].substr(0, size_t(m_drawCount));
        for (const std::u32string& tag : m_richText) row += RichEnd(std::u32string_view(tag));
        SetRow(m_writeLine, row);
    }
}

bool KovText::JoinsPrevious(int line, int i) const {
    if (line < 0 || line >= int(m_marks.size())) return false;
    const std::vector<uint8_t>& marks = m_marks[size_t(line)];
    return i >= 0 && i < int(marks.size()) && (marks[size_t(i)] & CHAR_MARK_JOINS) != 0;
}

void KovText::DrawRubies(int upTo) {
    while (m_drawRuby < int(m_rubyData.size())) {
        const RubyData& ruby = m_rubyData[size_t(m_drawRuby)];
        if (ruby.line < m_drawLine) {  // only markup that folds into a new "<ruby=" gets here
            ++m_drawRuby;
            continue;
        }
        if (ruby.line != m_drawLine || ruby.end > upTo) return;
        DrawRuby(m_drawRuby++);
    }
}

void KovText::DrawRuby(int no) {
    if (no < 0 || no >= int(m_rubyData.size())) return;
    if (m_writeLine < 0 || m_writeLine >= int(m_rubyText.size()) || !m_rubyText[size_t(m_writeLine)]) return;
    platform::TextLabel* label = m_rubyText[size_t(m_writeLine)];
    const RubyData& ruby = m_rubyData[size_t(no)];
    std::string text = label->GetText();
    const float w = text.empty() ? 0 : RubyWidth(text);
    if (m_rubySpaceWidth > 0) {
        const float spaces = (ruby.startX - w) / m_rubySpaceWidth;
        if (spaces >= 1) text.append(size_t(std::min(spaces, kMaxRubySpaces)), ' ');
    }
    text += ruby.text;
    label->SetText(std::move(text));
}

bool KovText::OnClick() {
    if (IsEnd()) return true;
    const int rows = RowCount();
    if (rows == 0) return true;
    if (m_writeLine < rows) {
        m_timer = 10000;  // the next frame types everything that fits
        return false;
    }
    // The window is full and more lines follow: scroll by one row.
    const auto scroll = [rows](std::vector<platform::TextLabel*>& labels) {
        const int n = std::min(rows, int(labels.size()));
        for (int i = 0; i < n; ++i) {
            platform::TextLabel* below = i + 1 < n ? labels[size_t(i) + 1] : nullptr;
            if (labels[size_t(i)]) labels[size_t(i)]->SetText(below ? below->GetText() : std::string());
        }
    };
    scroll(m_mainText);
    scroll(m_rubyText);
    m_timer = 0;
    --m_writeLine;
    m_drawCount = 0;
    return false;
}

void KovText::SetRow(int row, std::u32string_view text) {
    if (row >= 0 && row < RowCount() && m_mainText[size_t(row)]) m_mainText[size_t(row)]->SetText(ToUtf8(text));
}

float KovText::RubyWidth(std::string_view text) const {
    if (m_rubyText.empty() || !m_rubyText[0]) return 0;
    const platform::RowLayout row = m_rubyText[0]->LayoutRow(text);
    if (row.chars.empty()) return 0;
    return row.chars.back().x + row.chars.back().advance - row.chars.front().x;
}

std::vector<std::string> KovText::Lines() const {
    std::vector<std::string> out;
    out.reserve(m_text.size());
    for (const std::u32string& line : m_text) out.push_back(ToUtf8(line));
    return out;
}

}  // namespace tundra

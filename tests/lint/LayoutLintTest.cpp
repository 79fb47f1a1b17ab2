// Every text of every table, in every language, laid out in the label that shows it with
// that language's fonts, as the game lays it out: a text that runs out of its label or
// past the story window's rows, a cluster drawn as the missing-glyph box, or a row broken
// inside a word where the language allows no break fails here instead of on a player's
// screen. The findings are written per language to layout-report.md.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "TextIdUses.h"
#include "app/ComponentSetup.h"
#include "foundation/KovMain.h"
#include "platform/assets/AssetRoot.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"
#include "platform/text/TextAnalysis.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextLocale.h"
#include "platform/text/Utf8.h"
#include "platform/ui/TextLabel.h"
#include "script/KovScriptReader.h"
#include "script/KovScriptStrings.h"
#include "text/KovLanguage.h"
#include "text/KovText.h"

namespace {

using lint::json;
using tundra::KovLanguage;
namespace fs = std::filesystem;

// A std::string rather than a literal, so that the report's file name can be appended with +.
const std::string kArtifacts = TUNDRA_ARTIFACTS;
// Stories are numbered from 1 in their file names, text1 to text7 and adv1 to adv7.
constexpr int kStories = 7;
// Layout positions are sums of whole-pixel advances; this only absorbs float noise.
constexpr float kSlack = 0.5f;

// Where the code shows the ids it names (the scene data says so for its own ids). The
// window is the main scene's message window; the story tables have rows of their own.
struct ShownIn {
    std::string_view ids;  // an id, or a prefix followed by "*"
    // The name Scenes::Root loads the scene by; the label is then a path of object names below
    // that scene's root.
    std::string_view scene;
    std::string_view label;
};

constexpr std::string_view kWindow = "PurposeWindow/Window/WindowText";

// An id may have several rows, as ST_TITLE003 has in BootScene and TitleScene, and its text is
// checked in each place. Rows with a full id add to what the scene data says; rows ending in "*"
// are a fallback for ids that have no place yet. A path that no longer exists turns up as a "no
// such label" finding.
constexpr ShownIn kShownIn[] = {
    {"ST_YES", "MainScene", "PurposeWindow/Button2Node/Button2_0/Button2Text0"},
    {"ST_NO", "MainScene", "PurposeWindow/Button2Node/Button2_1/Button2Text1"},
    {"ST_GAME001", "MainScene", kWindow},  // the store review prompt
    {"ST_BOOT001", "MainScene", kWindow},
    {"ST_TITLE008", "MainScene", kWindow},
    {"ST_GAME003", "MainScene", kWindow},
    {"ST_MENU002", "MainScene", kWindow},
    {"ST_MENU023", "MainScene", kWindow},
    {"ST_HINT_*", "MainScene", kWindow},
    {"ST_TITLE003", "BootScene", "InitText"},
    // the title's captions
    {"ST_TITLE001", "TitleScene", "TitleText"},
    {"ST_TITLE005", "TitleScene", "TitleRoot/Buttons/NewGameButton/Caption"},
    {"ST_TITLE006", "TitleScene", "TitleRoot/Buttons/ContinueButton/Caption"},
    {"ST_TITLE003", "TitleScene", "TitleRoot/Buttons/CreditButton/Caption"},
    {"ST_TITLE009", "TitleScene", "TitleRoot/BottomRow/OptionButton/Caption"},
    {"ST_TITLE007", "TitleScene", "TitleRoot/BottomRow/QuitButton/Caption"},
    {"ST_TITLE011", "TitleScene", "TitleRoot/BottomRow/LangButton/Caption"},
    {"ST_TITLE012", "TitleScene", "TitleRoot/BottomRow/LangButton/Caption"},
    {"ST_TITLE010", "TitleScene", "TitleRoot/BottomRow/OtherGameButton/Caption"},
    {"ST_TITLE100", "TitleScene", "TitleRoot/ClearCodeButton/Caption"},
    {"ST_TITLE101", "TitleScene", "AccountBG/Panel/CopyButton/Caption"},
    {"ST_TITLE102", "TitleScene", "AccountBG/Panel/SendButton/Caption"},
    {"ST_TITLE103", "TitleScene", "AccountBG/Panel/BackButton/Caption"},
    {"ST_TITLE013", "TitleScene", "OtherMat/Panel/Heading"},
    {"ST_TITLE014", "TitleScene", "OtherMat/Panel/NewsButton/Caption"},
    {"ST_TITLE015", "TitleScene", "OtherMat/Panel/CampaignButton/Caption"},
    {"ST_TITLE016", "TitleScene", "OtherMat/Panel/CloseButton/Caption"},
    {"ST_TITLE017", "TitleScene", "OtherMat/Panel/AllGamesButton/Caption"},
    {"ST_TITLE02*", "TitleScene", "OtherMat/Panel/Games/Game0/Name"},  // twelve labels of one size
    {"ST_TITLE03*", "TitleScene", "OtherMat/Panel/Games/Game0/Name"},
    {"ST_STORYVIEW001", "StoryViewer", "End/Plate/EndText"},
    {"ST_CREDIT001", "CreditScene", "Header/Heading"},
    {"ST_CREDIT002", "CreditScene", "Header/Lead"},
    {"ST_CREDIT003", "CreditScene", "BackButton/Caption"},
    // the game scene
    {"ST_GAME002", "GameMainScene", "SkipButton/SkipText"},
    {"ST_MENU004", "GameMainScene", "Interface/MenuButton/Caption"},
    {"ST_MENU022", "GameMainScene", "Interface/MemoButton/Caption"},
    {"ST_MENU024", "GameMainScene", "Interface/HintButton/Caption"},
    {"ST_INFO_*", "GameMainScene", "InfoLine/InfoText"},
    {"ST_MENU028", "GameMainScene", "Memo/Pad/Bar/AlphaButton/Caption"},
    {"ST_MENU029", "GameMainScene", "Memo/Pad/Bar/AlphaButton/Caption"},
    {"ST_ANSWER_INDEX_001", "GameMainScene", "AnswerPanel/Answer/Tabs/Tab0/Caption"},
    {"ST_ANSWER_INDEX_002", "GameMainScene", "AnswerPanel/Answer/Tabs/Tab1/Caption"},
    {"ST_ANSWER_INDEX_003", "GameMainScene", "AnswerPanel/Answer/Tabs/Tab2/Caption"},
    {"ST_ANSWER_MASK", "GameMainScene", "AnswerPanel/Answer/Mask/Plate/Caption"},
    // the options menu
    {"ST_MENU007", "GameMainScene", "Menu/MenuBG/Panel/Heading"},
    {"ST_MENU008", "GameMainScene", "Menu/MenuBG/Panel/MusicRow/Caption"},
    {"ST_MENU009", "GameMainScene", "Menu/MenuBG/Panel/EffectsRow/Caption"},
    {"ST_MAIN009", "GameMainScene", "Menu/MenuBG/Panel/FpsRow/Caption"},
    {"ST_MENU014", "GameMainScene", "Menu/MenuBG/Panel/StoryRow/Caption"},
    {"ST_MENU020", "GameMainScene", "Menu/MenuBG/Panel/InfoButton/Caption"},
    {"ST_MENU021", "GameMainScene", "Menu/MenuBG/Panel/NewsButton/Caption"},
    {"ST_MENU025", "GameMainScene", "Menu/MenuBG/Panel/AnswerButton/Caption"},
    {"ST_MENU032", "GameMainScene", "Menu/MenuBG/Panel/AnswerButton2/Caption"},
    {"ST_MENU033", "GameMainScene", "Menu/MenuBG/Panel/TitleButton/Caption"},
    {"ST_MENU041", "GameMainScene", "Menu/MenuBG/Panel/CloseButton/Caption"},
    {"ST_MENU042", "GameMainScene", "Menu/MenuBG/Panel/Note"},
    {"ST_MENU011", "GameMainScene", "Menu/Info0/Text"},
    {"ST_MENU012", "GameMainScene", "Menu/Info1/Text"},
    {"ST_MENU013", "GameMainScene", "Menu/Info2/Text"},
    {"ST_MENU019", "GameMainScene", "Menu/Info3/Text"},
    {"ST_MENU015", "GameMainScene", "Menu/MenuBG/Panel/FpsRow/Value"},
    {"ST_MENU016", "GameMainScene", "Menu/MenuBG/Panel/FpsRow/Value"},
    {"ST_MENU017", "GameMainScene", "Menu/MenuBG/Panel/FpsRow/Value"},
    {"ST_MENU018", "GameMainScene", "Menu/MenuBG/Panel/FpsRow/Value"},
    {"ST_MENU026", "GameMainScene", "Menu/MenuBG/Panel/StoryRow/Value"},
    {"ST_MENU027", "GameMainScene", "Menu/MenuBG/Panel/StoryRow/Value"},
};

// The answer screen's pages: hint n of set s is the first or second hint tab of entry
// (n - 1) / 2, answer n the answer tab of entry n - 1 (AnswerSub's label lists).
std::optional<std::pair<std::string, std::string>> AnswerPlace(const std::string& id) {
    // regex_match must cover the whole id, so exactly three digits are accepted. The patterns are
    // static because this runs for many ids and building a regex is slow.
    static const std::regex kHint("ST_HINT([12])_(\\d{3})"), kAnswer("ST_ANSWER([12])_(\\d{3})");
    std::smatch m;
    const auto entry = [](int k) { return "Entry" + tundra::KovMain::KovNumberString(k, 2, 10); };
    if (std::regex_match(id, m, kHint)) {
        // ST_HINT1_004 gives n = 4, so entry 3 / 2 = 1 and tab 3 % 2 = 1:
        // "Answer1/Entry01/Tab1/Text" in the template Answer1. Hints count from 1, entries and
        // tabs from 0.
        const int n = std::stoi(m[2]);
        return std::make_pair("Answer" + m[1].str(),
                              "Answer" + m[1].str() + "/" + entry((n - 1) / 2) + "/Tab" + std::to_string((n - 1) % 2) + "/Text");
    }
    // An answer has an entry to itself: ST_ANSWER2_003 is shown at "Answer2/Entry02/Tab2/Text".
    if (std::regex_match(id, m, kAnswer))
        return std::make_pair("Answer" + m[1].str(), "Answer" + m[1].str() + "/" + entry(std::stoi(m[2]) - 1) + "/Tab2/Text");
    return std::nullopt;
}

bool Matches(std::string_view pattern, std::string_view id) {
    // The star counts only at the end: "ST_TITLE02*" takes any id that begins with "ST_TITLE02",
    // and a pattern without a star must equal the id.
    if (pattern.ends_with('*')) return id.starts_with(pattern.substr(0, pattern.size() - 1));
    return pattern == id;
}

// What is wrong with one text in one language.
struct Finding {
    // The label is "scene:path", "story window" or, for a missing column, the table's name. The
    // measures stand inside the text of what, where Summary masks them for grouping.
    std::string lang, id, label, what;
};

// The scenes and templates, loaded as the game builds them (nothing started), for their labels.
class Scenes {
public:
    // The asset root and the component types must be set up before the first Root() call, which
    // reads files and builds components from them.
    Scenes() {
        platform::AssetRoot::Set(TUNDRA_BUILD_ASSETS);
        tundra::RegisterAllComponents();
    }
    // Loads a scene on first use and keeps it. A failed load is recorded as a test failure once:
    // the scene is stored all the same, so later calls find it in the map and the result is not
    // null.
    platform::SceneObject* Root(const std::string& name) {
        if (auto it = m_roots.find(name); it != m_roots.end()) return it->second->Root();
        auto scene = std::make_unique<platform::Scene>(name);
        // The answer screens are templates in a folder of their own, told apart from scenes by
        // their name alone.
        const bool isTemplate = name.starts_with("Answer");
        const platform::SceneLoadResult r =
            isTemplate ? platform::SceneLoader::LoadPath(platform::AssetRoot::File("templates/" + name + ".json"), scene->Root())
                       : platform::SceneLoader::LoadScene(name, scene->Root());
        if (!r.ok) ADD_FAILURE() << name << ": " << r.error;
        return m_roots.emplace(name, std::move(scene)).first->second->Root();
    }
    // Null when the path leads nowhere or its object has no TextLabel; CheckLabel turns both into
    // a finding.
    platform::TextLabel* Label(const std::string& scene, const std::string& path) {
        platform::SceneObject* o = Root(scene)->FindChild(path);
        return o ? o->GetComponent<platform::TextLabel>() : nullptr;
    }
    // The objects of every loaded scene whose path ends in `tail` ("WarpBG/Panel/Top/Title").
    std::vector<std::pair<std::string, std::string>> FindByTail(const std::string& tail) {
        std::vector<std::pair<std::string, std::string>> out;
        // Sees just the scenes already in the map, so the test loads everything in All() before it
        // looks for places.
        for (auto& [name, scene] : m_roots) Collect(name, scene->Root(), "", tail, out);
        return out;
    }
    static const std::vector<std::string>& All() {
        static const std::vector<std::string> kAll = {"MainScene",   "BootScene", "TitleScene", "GameMainScene",
                                                      "CreditScene", "StoryViewer", "Answer1", "Answer2"};
        return kAll;
    }

private:
    static void Collect(const std::string& scene, platform::SceneObject* o, const std::string& path,
                        const std::string& tail, std::vector<std::pair<std::string, std::string>>& out) {
        for (const auto& child : o->Children()) {
            const std::string p = path.empty() ? child->Name() : path + "/" + child->Name();
            // The slash in front makes the tail match whole names: "Top/Title" fits
            // "Panel/Top/Title" but not "Panel/BigTop/Title". The search goes on below a match, as
            // one tail may occur several times.
            if (p == tail || p.ends_with("/" + tail)) out.push_back({scene, p});
            Collect(scene, child.get(), p, tail, out);
        }
    }
    // Scenes are held by pointer and kept until this object dies, so roots and labels handed out
    // stay valid while more are loaded.
    std::map<std::string, std::unique_ptr<platform::Scene>> m_roots;
};

// The chain of object names a JSON pointer into a scene file passes through, and the
// component and field it ends in: "/objects/0/children/2/components/1/m_textIds/3".
struct ScenePointer {
    std::string objectPath;
    // Points into the document given to Walk, which must therefore outlive this struct.
    const json* component = nullptr;
    std::string field;
    // Stays -1 when the pointer ends in a plain field and not in an element of a list.
    int index = -1;
};

// Follows the example above in pairs: "objects/0" and "children/2" add two names to objectPath,
// "components/1" sets component, "m_textIds" becomes field and "3" becomes index. The key read
// just before tells what a number counts.
ScenePointer Walk(const json& doc, const std::string& pointer) {
    ScenePointer out;
    const json* v = &doc;
    std::stringstream parts(pointer);
    std::string part, previous;
    while (std::getline(parts, part, '/')) {
        // A JSON pointer begins with a slash, which makes the first part empty.
        if (part.empty()) continue;
        if (v->is_array()) {
            // A part that meets an array must be a number, or stoul throws. An index past the end
            // returns an empty result, which callers recognise by its null component.
            const size_t k = std::stoul(part);
            if (k >= v->size()) return {};
            v = &(*v)[k];
            if (previous == "objects" || previous == "children") {
                out.objectPath += (out.objectPath.empty() ? "" : "/") + v->value("name", std::string());
            } else if (previous == "components") {
                out.component = v;
            } else if (!out.field.empty()) {
                out.index = int(k);
            }
        } else if (v->is_object() && v->contains(part)) {
            // A key is taken as the field when it sits directly in the component; keys deeper
            // inside are followed without replacing it.
            if (previous == "components" || (out.component && v == out.component)) out.field = part;
            v = &(*v)[part];
        } else {
            return {};
        }
        previous = part;
    }
    return out;
}

// Where the scene data shows the ids it names: a label's own text, or the label a caption
// list puts it on (a component's m_textIds beside its m_labels).
std::vector<std::string> SceneDataTails(const lint::Use& use) {
    // use.where is a file path relative to the repo, a space and the JSON pointer, so the split is
    // at the first space.
    const size_t space = use.where.find(' ');
    if (space == std::string::npos) return {};
    // With exceptions off, a file that does not parse gives a value that is neither array nor
    // object. Walk then finds no component and the result is empty.
    const json doc = json::parse(lint::ReadText(lint::kRepo / use.where.substr(0, space)), nullptr, false);
    const ScenePointer p = Walk(doc, use.where.substr(space + 1));
    if (!p.component) return {};
    if (p.field == "m_text" && p.component->value("type", "") == "TextLabel") return {p.objectPath};
    // The two lists run in parallel: the id at index 3 is shown in the label at index 3. A list
    // too short, or an entry that is not a string, gives no place.
    if (p.field == "m_textIds" && p.component->contains("m_labels") && p.index >= 0) {
        const json& labels = (*p.component)["m_labels"];
        if (!labels.is_array() || size_t(p.index) >= labels.size() || !labels[size_t(p.index)].is_string()) return {};
        const std::string ref = labels[size_t(p.index)].get<std::string>();
        // A reference with a leading slash starts at the root, others at the component's object:
        // "Row/Caption" on "Menu/Panel" gives "Menu/Panel/Row/Caption".
        return {ref.starts_with('/') ? ref.substr(1) : p.objectPath + "/" + ref};
    }
    return {};
}

// A table file: the header's keys, and each row's id with its cells.
struct Table {
    std::string name;
    // The header without its first cell, which heads the id column.
    std::vector<std::string> keys;
    std::vector<std::vector<std::string>> rows;
    // Returns an index into a row, where the id takes cell 0: the first key is column 1. A missing
    // key gives -1. Rows can be shorter than the header, so callers compare the column with the
    // row's size.
    int Column(std::string_view key) const {
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k] == key) return int(k) + 1;
        return -1;
    }
};

Table ReadTable(const fs::path& file, std::string name) {
    Table t{std::move(name), {}, {}};
    const json doc = json::parse(lint::ReadText(file), nullptr, false);
    // A file that is unreadable or no array gives a table without rows, which the test asserts
    // against.
    if (!doc.is_array() || doc.empty()) return t;
    for (size_t k = 1; k < doc[0].size(); ++k) t.keys.push_back(doc[0][k].get<std::string>());
    for (size_t r = 1; r < doc.size(); ++r) {
        std::vector<std::string> row;
        // A cell that is not a string becomes an empty one instead of being dropped, so the cells
        // after it keep their columns.
        for (const json& cell : doc[r]) row.push_back(cell.is_string() ? cell.get<std::string>() : std::string());
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) platform::AppendUtf8(out, cp);
    return out;
}

std::string CodePoint(char32_t cp) {
    char buffer[16];
    // Four digits at least, more when needed: U+0041, U+1F600. The buffer holds even eight digits
    // with the prefix and the final zero.
    std::snprintf(buffer, sizeof buffer, "U+%04X", unsigned(cp));
    return buffer;
}

// For messages and the report; the checks themselves compare the unrounded values.
std::string Round(float v) { return std::to_string(int(std::lround(v))); }

// Clusters of a laid-out row drawn with the missing-glyph box (glyph 0), or with no glyph
// at all although they are text.
std::vector<std::string> MissingGlyphs(const platform::RowLayout& row) {
    std::vector<std::string> missing;
    for (const platform::CharLayout& c : row.chars) {
        // Skips what needs no glyph of its own: tags, the later characters of a cluster, whose
        // glyphs are looked up at its first one, and the control codes below 0x20 and from 0x7F to
        // 0x9F.
        if (c.inTag || !c.clusterStart || c.codepoint < 0x20 || (c.codepoint >= 0x7F && c.codepoint < 0xA0)) continue;
        // An empty glyph range counts as missing at once. Otherwise the loop stops at the first
        // glyph 0, so a cluster is reported once however many boxes it draws.
        bool box = c.glyphBegin == c.glyphEnd;
        for (uint32_t g = c.glyphBegin; g < c.glyphEnd && !box; ++g) box = row.glyphs[g].glyph == 0;
        if (box) missing.push_back(CodePoint(c.codepoint));
    }
    return missing;
}

// The visible code points of a row (tags left out), with their break opportunities.
std::u32string Visible(const platform::RowLayout& row, size_t first, size_t last) {
    std::u32string out;
    // The end is held to the row's length, so a caller may pass a last beyond it.
    for (size_t i = first; i < last && i < row.chars.size(); ++i)
        if (!row.chars[i].inTag) out += row.chars[i].codepoint;
    return out;
}

// Collects findings over all languages. The language is global state: the caller must switch
// KovLanguage before the checks, and lang here is just the name the findings are filed under.
class LayoutLint {
public:
    explicit LayoutLint(Scenes& scenes) : m_scenes(scenes) {}

    // A label's text in the current language: as TextLabel lays it out and draws it.
    void CheckLabel(const std::string& lang, const std::string& id, const std::string& scene,
                    const std::string& path, const std::string& text) {
        platform::TextLabel* label = m_scenes.Label(scene, path);
        const std::string where = scene + ":" + path;
        if (!label) {
            // A missing label is a finding and does not count as a checked text.
            m_findings.push_back({lang, id, where, "no such label"});
            return;
        }
        ++m_checked[lang];
        const platform::Vec2 box = label->Object()->Local().size;
        // At the size the label shrinks it to, when it would overflow at its own.
        const platform::RowLayout row = platform::TextLayout::Row(label->FittedStyle(text), text);
        // A label that does not wrap is laid out with width 0, which sets no limit, so a text too
        // long for it shows up as one wide row.
        const std::vector<platform::TextLine> lines = platform::TextLayout::Lines(row, label->Wraps() ? box.x : 0);
        float height = 0, widest = 0;
        for (const platform::TextLine& line : lines) {
            height += line.metrics.lineHeight;
            widest = std::max(widest, line.width);
        }
        // In a label 200 wide, a row of 200.4 passes and one of 200.6 is reported. The height
        // check allows the same slack.
        if (widest > box.x + kSlack)
            Add(lang, id, where, "a row " + Round(widest) + " wide in a label " + Round(box.x) + " wide");
        if (height > box.y + kSlack)
            Add(lang, id, where,
                std::to_string(lines.size()) + " rows " + Round(height) + " high in a label " + Round(box.y) + " high");
        for (const std::string& cp : MissingGlyphs(row)) Add(lang, id, where, "no glyph for " + cp);
        // Starts at the second row, since nothing is broken before the first.
        for (size_t k = 1; k < lines.size(); ++k) {
            // The break is judged at the first character a player sees in the row, past leading
            // blanks and tags. A row with none gives chars.size() and is skipped.
            const size_t at = FirstVisible(row, lines[k].first, lines[k].last);
            if (at >= row.chars.size() || lines[k].first == 0 || BreakAllowed(row, at)) continue;
            Add(lang, id, where, "broken inside a word before \"" + Utf8(Visible(row, at, lines[k].last)) + "\"");
        }
    }

    // A story message in the story window's rows, broken by the window itself.
    void CheckMessage(const std::string& lang, const std::string& id, tundra::KovText& window,
                      const std::string& where, const std::string& text) {
        ++m_checked[lang];
        // The window does its own breaking, so the check covers the rows the game would show. It
        // must have had Init() before the first call.
        window.SetText(text);
        const std::vector<std::string> lines = window.Lines();
        if (int(lines.size()) > window.RowCount())
            Add(lang, id, where,
                std::to_string(lines.size()) + " rows in a window of " + std::to_string(window.RowCount()));
        // Main0 stands for all rows of the window: its style measures each of them, so the label
        // must exist.
        platform::TextLabel* row0 = m_scenes.Label("GameMainScene", "StoryLayer/MessageWindow/Rows/Main0");
        std::vector<std::u32string> shown;
        for (const std::string& line : lines) {
            const platform::RowLayout row = platform::TextLayout::Row(row0->Style(), line);
            // Laid out without a width limit, the row stays whole and its first line is all of it.
            const platform::TextLine whole = platform::TextLayout::Lines(row, 0).front();
            float width = whole.width;
            // The commas and the full stop may hang past the edge of the row they end.
            const size_t last = LastVisible(row);
            // Measures up to the left edge of the hanging mark. In rows 400 wide, a row of 410
            // that ends in a 30 wide full stop counts as 380 and passes. A blank row has no last
            // visible character and keeps its full width.
            if (last < row.chars.size() && IsHanging(row.chars[last].codepoint)) width = row.chars[last].x - whole.x0;
            if (width > window.Width() + kSlack)
                Add(lang, id, where, "a row " + Round(width) + " wide in rows " + Round(window.Width()) + " wide");
            for (const std::string& cp : MissingGlyphs(row)) Add(lang, id, where, "no glyph for " + cp);
            // Kept without tags, in window order, for the comparison with the source text after
            // the loop.
            shown.push_back(Visible(row, 0, row.chars.size()));
        }
        CheckMessageBreaks(lang, id, where, text, shown, row0->Style());
    }

    // Public because the test itself files a finding when a table lacks a language's column.
    void Add(const std::string& lang, const std::string& id, const std::string& label, std::string what) {
        m_findings.push_back({lang, id, label, std::move(what)});
    }
    const std::vector<Finding>& Findings() const { return m_findings; }
    int Checked(const std::string& lang) const {
        // Uses find because operator[] would insert an entry, which a const method cannot do; a
        // language with nothing checked reads 0.
        auto it = m_checked.find(lang);
        return it == m_checked.end() ? 0 : it->second;
    }

private:
    // The comma and full stop of Japanese and Chinese, the full-width comma and the ASCII comma.
    // An ASCII full stop is not among them and counts towards the width.
    static bool IsHanging(char32_t cp) { return cp == U'。' || cp == U'、' || cp == U'，' || cp == U','; }
    // The ASCII space and the ideographic space; other kinds of space count as visible.
    static bool IsBlank(char32_t cp) { return cp == ' ' || cp == 0x3000; }

    static size_t FirstVisible(const platform::RowLayout& row, size_t first, size_t last) {
        // last must not exceed the row's length, as the index is not checked here. The row's
        // length is also the answer for "nothing visible".
        for (size_t i = first; i < last; ++i)
            if (!row.chars[i].inTag && !IsBlank(row.chars[i].codepoint)) return i;
        return row.chars.size();
    }
    static size_t LastVisible(const platform::RowLayout& row) {
        // Testing before the decrement lets an unsigned index run down to 0 without wrapping.
        // Asking for a cluster start makes the result the character that holds the whole cluster's
        // position.
        for (size_t i = row.chars.size(); i-- > 0;)
            if (!row.chars[i].inTag && !IsBlank(row.chars[i].codepoint) && row.chars[i].clusterStart) return i;
        return row.chars.size();
    }
    // The language's rules (ICU's line breaking for the locale) allow a row to begin at
    // character `at`; a row after a "\n" always may.
    static bool BreakAllowed(const platform::RowLayout& row, size_t at) {
        if (row.chars[at].breakBefore) return true;
        // Without a break opportunity, the nearest character before `at` that is no tag decides: a
        // newline forced the row. With nothing before it, the row begins the text, which is
        // allowed too.
        for (size_t i = at; i-- > 0;) {
            if (row.chars[i].inTag) continue;
            return row.chars[i].codepoint == '\n';
        }
        return true;
    }

    // The window's rows of each source line run together again give the line; every
    // place where one row ends and the next begins must be a break the language allows.
    void CheckMessageBreaks(const std::string& lang, const std::string& id, const std::string& where,
                            const std::string& text, const std::vector<std::u32string>& shown,
                            const platform::TextStyle& style) {
        // Counts through the window's rows across all source lines; it is not reset, since each
        // line takes up where the one before stopped.
        size_t next = 0;
        std::stringstream source(text);
        std::string line;
        // getline fails at once on an empty text, and first still lets the body run one time, so
        // the single empty row of such a message is compared as well.
        for (bool first = true; std::getline(source, line) || first; first = false) {
            const std::string plain = WithoutRuby(line);
            const platform::RowLayout row = platform::TextLayout::Row(style, plain);
            const std::u32string visible = Visible(row, 0, row.chars.size());
            // Breaks are computed on the text without tags, so that breaks[at] and visible[at]
            // mean the same character.
            const std::vector<uint8_t> breaks =
                platform::TextAnalysis::LineBreaks(visible, platform::TextLocale::Current().tag);
            size_t at = 0;
            bool firstRow = true;
            // firstRow lets an empty source line use up its empty row. Traced: "ab cd" shown as
            // "ab " and "cd" starts at 0 unchecked, moves to 3, where a break is allowed, and ends
            // at 5.
            while (next < shown.size() && (firstRow || at < visible.size())) {
                if (!firstRow && at < breaks.size() && !breaks[at])
                    Add(lang, id, where, "broken inside a word before \"" + Utf8(shown[next]) + "\"");
                // The rows must give back every visible character, blanks included. After a
                // mismatch the offsets mean nothing, so the check of this text ends there.
                if (visible.compare(at, shown[next].size(), shown[next]) != 0) {
                    Add(lang, id, where, "the rows do not add up to the text");
                    return;
                }
                at += shown[next].size();
                ++next;
                firstRow = false;
            }
            if (text.empty()) break;
        }
    }

    static std::string WithoutRuby(std::string line) {
        // Takes out the opening tag with its reading, then the closing tag after it, and keeps the
        // base text: "<ruby=ab>X</ruby>Y" becomes "XY". An opening tag without ">" ends the loop,
        // which would otherwise find it again forever.
        for (size_t p; (p = line.find("<ruby=")) != std::string::npos;) {
            const size_t q = line.find('>', p);
            if (q == std::string::npos) break;
            line.erase(p, q - p + 1);
            if (const size_t e = line.find("</ruby>", p); e != std::string::npos) line.erase(e, 7);
        }
        return line;
    }

    Scenes& m_scenes;
    std::vector<Finding> m_findings;
    // Texts laid out per language; a text shown in two labels counts twice.
    std::map<std::string, int> m_checked;
};

// Every id of the main table with the labels it is shown in; ids the code or data names
// but this file cannot place are findings of their own.
std::map<std::string, std::set<std::pair<std::string, std::string>>> MainTablePlaces(
    const Table& main, Scenes& scenes, std::vector<std::string>& problems) {
    std::map<std::string, std::set<std::pair<std::string, std::string>>> places;
    std::vector<std::string> unreadable;
    for (const lint::Use& use : lint::SceneUses(unreadable)) {
        for (const std::string& tail : SceneDataTails(use)) {
            // One tail may match in several scenes, and each match is a place to check. The set
            // drops a place named twice.
            const auto found = scenes.FindByTail(tail);
            if (found.empty()) problems.push_back(use.id + " at " + use.where + ": no label " + tail + " in any scene");
            for (const auto& place : found) places[use.id].insert(place);
        }
    }
    // Full ids go in before the table is walked, so the loop below sees them as placed.
    for (const ShownIn& s : kShownIn)
        if (!s.ids.ends_with('*')) places[std::string(s.ids)].insert({std::string(s.scene), std::string(s.label)});
    for (const auto& row : main.rows) {
        const std::string& id = row.front();
        // Ids already placed skip the guesses. The rest try the answer screens first and then the
        // starred rows: ST_HINT1_004 goes to Answer1, while ST_HINT_001 falls to "ST_HINT_*" and
        // the window.
        if (places.count(id)) continue;
        if (auto answer = AnswerPlace(id)) {
            places[id].insert(*answer);
            continue;
        }
        for (const ShownIn& s : kShownIn)
            if (s.ids.ends_with('*') && Matches(s.ids, id)) places[id].insert({std::string(s.scene), std::string(s.label)});
        if (!places.count(id)) problems.push_back(id + ": shown in no label this lint knows; add it to kShownIn");
    }
    return places;
}

// Which story text ids are messages and which choice captions, from the compiled script.
struct StoryUses {
    // An id may be in both sets and is then checked as both.
    std::set<std::string> messages, captions;
};

StoryUses ReadStory(int n) {
    StoryUses uses;
    std::ifstream in(std::string(TUNDRA_BUILD_ASSETS) + "/story/adv" + std::to_string(n) + ".bin", std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Builds the id as the tables spell it, with four digits: 12 becomes ST_TEXT0012.
    const auto id = [](const char* prefix, int32_t no) { return prefix + tundra::KovMain::KovNumberString(no, 4, 10); };
    for (const tundra::ADV_DATA_CLASS& command : tundra::KovScriptReader::Read(bytes, "adv" + std::to_string(n)).commands) {
        const auto* text = std::get_if<tundra::KovScriptText>(&command);
        if (!text) continue;
        // Numbers below 1 stand for no message here; the choices of the same command are still
        // collected.
        if (text->text >= 1) uses.messages.insert(id("ST_TEXT", text->text));
        for (const tundra::KovScriptTextQ& q : text->q) uses.captions.insert(id("ST_TEXT", q.text));
    }
    return uses;
}

void WriteReport(const LayoutLint& lint, const std::vector<std::string>& problems, double seconds) {
    // Creates the folder with its parents and does nothing when it is there; the report of an
    // earlier run is overwritten.
    fs::create_directories(kArtifacts);
    std::ofstream out(kArtifacts + "/layout-report.md");
    out << "# Layout of every text in every language\n\n";
    out << "Every text of the main table and the story tables, laid out in the label that shows it"
           " (story messages in the story window's rows) with the language's fonts. "
        << lint.Findings().size() << " findings, " << Round(float(seconds * 1000)) << " ms.\n\n";
    if (!problems.empty()) {
        out << "## Texts without a known label\n\n";
        for (const std::string& p : problems) out << "- " << p << "\n";
        out << "\n";
    }
    out << "| Language | Texts checked | Findings |\n|---|---|---|\n";
    // Holds pointers into the lint's own list, which does not change while the report is written.
    std::map<std::string, std::vector<const Finding*>> byLang;
    for (const Finding& f : lint.Findings()) byLang[f.lang].push_back(&f);
    // Follows the order of the language table and not the map's. A language without findings still
    // gets its row, with 0, as operator[] adds an empty list.
    for (std::string_view key : KovLanguage::name) {
        const std::string lang(key);
        out << "| " << lang << " | " << lint.Checked(lang) << " | " << byLang[lang].size() << " |\n";
    }
    for (std::string_view key : KovLanguage::name) {
        const auto& found = byLang[std::string(key)];
        if (found.empty()) continue;
        out << "\n## " << key << "\n\n| Id | Label | Finding |\n|---|---|---|\n";
        for (const Finding* f : found) out << "| " << f->id << " | " << f->label << " | " << f->what << " |\n";
    }
}

// One line per id, label and kind of finding (its numbers left out), with the languages
// it is found in and their measures.
std::string Summary(const std::vector<Finding>& findings) {
    std::map<std::string, std::vector<std::string>> grouped;
    for (const Finding& f : findings) {
        std::string kind = f.what;
        // Turns "a row 212 wide" into "a row ### wide", so languages that differ in the measure
        // share a line. Digits are masked one for one, so 98 and 212 stay apart. A missing glyph
        // keeps its code point, and so each character gets its own line.
        if (!kind.starts_with("no glyph")) std::replace_if(kind.begin(), kind.end(), ::isdigit, '#');
        grouped[f.id + " in " + f.label + ": " + kind].push_back(f.lang + " (" + f.what + ")");
    }
    std::string out;
    for (const auto& [what, langs] : grouped) {
        out += "\n  " + what + "\n    ";
        // Each language brings its unmasked text, so the measures lost in the heading can be read
        // here.
        for (size_t k = 0; k < langs.size(); ++k) out += (k ? ", " : "") + langs[k];
    }
    return out;
}

TEST(LayoutLint, EveryTextFitsItsLabelInEveryLanguage) {
    const auto started = std::chrono::steady_clock::now();
    Scenes scenes;
    // Loads all scenes up front, since MainTablePlaces searches only what is loaded.
    for (const std::string& name : Scenes::All()) ASSERT_NE(scenes.Root(name), nullptr);
    // The main table is read from the sources, the story tables from the built assets.
    const Table main = ReadTable(lint::kRepo / "assets/strings/string.json", "string");
    ASSERT_FALSE(main.rows.empty());
    std::vector<Table> stories;
    std::vector<StoryUses> storyUses;
    // Story n ends up at index n - 1 of both lists, which must stay in step: the loop below pairs
    // them by index.
    for (int n = 1; n <= kStories; ++n) {
        stories.push_back(ReadTable(std::string(TUNDRA_BUILD_ASSETS) + "/story/text" + std::to_string(n) + ".json",
                                    "text" + std::to_string(n)));
        ASSERT_FALSE(stories.back().rows.empty()) << stories.back().name;
        storyUses.push_back(ReadStory(n));
    }
    std::vector<std::string> problems;
    // Found once, because the labels are the same in all languages and just the texts change.
    const auto places = MainTablePlaces(main, scenes, problems);

    platform::SceneObject* rows = scenes.Root("GameMainScene")->FindChild("StoryLayer/MessageWindow/Rows");
    ASSERT_NE(rows, nullptr);
    auto* window = rows->GetComponent<tundra::KovText>();
    ASSERT_NE(window, nullptr);
    // Nothing is started in these scenes, so the window is initialised by hand before its row
    // count is read or a text is set.
    window->Init();
    ASSERT_GT(window->RowCount(), 0);

    LayoutLint lint(scenes);
    for (int lang = 0; lang < KovLanguage::LANGUAGE_COUNT; ++lang) {
        const std::string key(KovLanguage::name[size_t(lang)]);
        // Must come before any layout of this language, as fonts and line breaking follow the
        // current one.
        KovLanguage::ChangeLang(tundra::KOV_LANGUAGE(lang));
        const int column = main.Column(key);
        if (column < 0) {
            // Filed under the id "-", as no single text is at fault. The story tables are skipped
            // for this language too.
            lint.Add(key, "-", "string", "the main table has no column " + key);
            continue;
        }
        // A main table row too short for the column is passed over, while a short story row is
        // checked as an empty text.
        for (const auto& row : main.rows)
            if (auto it = places.find(row.front()); it != places.end() && size_t(column) < row.size())
                for (const auto& [scene, label] : it->second) lint.CheckLabel(key, row.front(), scene, label, row[size_t(column)]);
        for (size_t s = 0; s < stories.size(); ++s) {
            const Table& t = stories[s];
            const int c = t.Column(key);
            if (c < 0) {
                lint.Add(key, "-", t.name, "the story table has no column " + key);
                continue;
            }
            for (const auto& row : t.rows) {
                const std::string& id = row.front();
                // The missing cell is a temporary, which the reference keeps alive until the end
                // of this pass.
                const std::string& text = size_t(c) < row.size() ? row[size_t(c)] : std::string();
                const StoryUses& uses = storyUses[s];
                // Name plates are recognised by their id, without asking the script.
                if (id.starts_with("ST_NAME"))
                    lint.CheckLabel(key, t.name + " " + id, "GameMainScene", "StoryLayer/MessageWindow/NamePlate/NameText", text);
                // Button0 stands for all choice buttons.
                if (uses.captions.count(id))
                    lint.CheckLabel(key, t.name + " " + id, "GameMainScene", "StoryLayer/SelectButton/Buttons/Button0/Caption", text);
                // A ST_TEXT id the script never names is checked as a message, so unused texts are
                // covered too. An id used both ways goes through both checks.
                if (uses.messages.count(id) || (id.starts_with("ST_TEXT") && !uses.captions.count(id)))
                    lint.CheckMessage(key, t.name + " " + id, *window, "story window", text);
            }
        }
    }
    // Puts the language back so that later tests in the same process do not run in the last one
    // checked; the loop above has no ASSERT that could return before this.
    KovLanguage::Reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Written before the expectations, so a failing run leaves its report as well.
    WriteReport(lint, problems, seconds);
    std::cout << "layout lint: " << lint.Findings().size() << " findings in " << Round(float(seconds * 1000))
              << " ms; report in " << kArtifacts << "/layout-report.md" << std::endl;

    // Texts without a place are reported apart from layout findings: they were never laid out, so
    // an empty list of findings says nothing about them.
    EXPECT_TRUE(problems.empty()) << "texts whose label is unknown:\n  " << ::testing::PrintToString(problems);
    EXPECT_TRUE(lint.Findings().empty()) << lint.Findings().size() << " findings (id in label: languages):"
                                         << Summary(lint.Findings());
}

}  // namespace

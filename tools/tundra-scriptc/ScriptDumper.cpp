/*
 * Turns a story's script words back into lines of story source, and reads a string table so those
 * lines can show the texts they refer to. Dump walks the words into commands, gathers the label
 * ids and the characters in use, then visits each command with a Printer that appends its lines to
 * one string. The labels must be complete before printing starts, because a jump may point forward
 * and because scene functions are matched against them. ReadTable stands apart: its map can be
 * handed to Dump, which also works without one.
 */
#include "tundra-scriptc/ScriptDumper.h"

#include <set>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "script/KovScriptFunctionIds.h"
#include "script/KovScriptReader.h"
#include "tundra-scriptc/StoryFaces.h"
#include "tundra-scriptc/StoryTexts.h"

namespace tundra {
namespace {

// Negates through unsigned arithmetic, so the smallest int32_t wraps to itself instead of
// overflowing: 120 gives -120, and -2147483648 stays as it is.
int32_t Flip(int32_t y) { return int32_t(0u - uint32_t(y)); }

// A minus sign is spelled as "m", so -5 becomes chara_m5 and 5 becomes chara5. Widening to 64 bits
// before negating keeps the smallest int32_t valid.
std::string CharaName(int32_t id) {
    return id < 0 ? "chara_m" + std::to_string(-int64_t(id)) : "chara" + std::to_string(id);
}

std::string LabelName(int32_t id) { return "L" + std::to_string(id); }

// A face without a name in the story table falls back to its plain number, so no value is lost.
std::string Face(int32_t face) {
    const std::string_view name = StoryFaceName(face);
    return name.empty() ? std::to_string(face) : std::string(name);
}

// Character ids that the commands name, in the order they are first named, and whether
// a LOAD_CHARA came before that.
struct Cast {
    std::vector<int32_t> hostIds;  // named before any load: the scene must register them
    // Holds loaded ids as well as ids already used, which is why an id enters hostIds at most once
    // and a loaded one is not added afterwards.
    std::set<int32_t> known;
    void Use(int32_t id) {
        if (known.insert(id).second) hostIds.push_back(id);
    }
};

// Picks the first table entry whose id and argument count both match. An 'l' parameter also needs
// its argument to be a label of this script; otherwise the entry is passed over. A null result
// makes the caller print the raw call.
const StoryFunction* NamedForm(const KovScriptFunction& f, const std::set<int32_t>& labels) {
    for (const StoryFunction& form : kStoryFunctions) {
        if (form.id != f.funcNo || form.params.size() != f.argArray.size()) continue;
        bool fits = true;
        for (size_t i = 0; i < form.params.size(); ++i)
            if (form.params[i] == 'l' && !labels.count(f.argArray[i])) fits = false;
        if (fits) return &form;
    }
    return nullptr;
}

// The visitor for std::visit, which needs an overload for every command kind or the build fails.
// It keeps a reference to the label set and a pointer to the texts, so both must outlive it.
class Printer {
public:
    Printer(const std::set<int32_t>& labels, const std::map<std::string, std::string>* texts)
        : m_labels(labels), m_texts(texts) {}

    std::string out;

    // Appends one output line. With a table present, the texts found for the ids follow as a
    // trailing comment joined by " | "; ids absent from the table are skipped.
    void Line(std::string text, const std::vector<std::string>& ids = {}) {
        if (m_texts && !ids.empty()) {
            std::string comment;
            for (const std::string& id : ids) {
                const auto it = m_texts->find(id);
                if (it == m_texts->end()) continue;
                std::string shown;
                // A real line break would end the comment and leave the rest of the text as
                // source, so it is written as a backslash and an n.
                for (char c : it->second) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
                comment += (comment.empty() ? "" : " | ") + shown;
            }
            if (!comment.empty()) text += "  # " + comment;
        }
        out += text + "\n";
    }

    // The result may end in a comment, so it has to be the last piece of a line.
    std::string Jump(int32_t id) const {
        return LabelName(id) + (m_labels.count(id) ? "" : "  # no such label");
    }

    void operator()(const KovScriptBg& c) { Line("bg " + std::to_string(c.id)); }
    void operator()(const KovScriptAdvChara& c) {
        Line("show " + CharaName(c.id) + " " + Face(c.face) + " " + std::to_string(c.x) + " " +
             std::to_string(Flip(c.y)));
    }
    void operator()(const KovScriptText& c) {
        // Name and text numbers below 1 mean none and print as "-"; they get no id to look up
        // either.
        const std::string name = c.name < 1 ? "-" : "\"" + StoryTexts::NameId(c.name) + "\"";
        const std::string text = c.text < 1 ? "-" : "\"" + StoryTexts::TextId(c.text) + "\"";
        std::string line = "say " + name + " " + text;
        if (c.voice != 0) line += " voice " + std::to_string(c.voice);
        std::vector<std::string> ids;
        if (c.name >= 1) ids.push_back(StoryTexts::NameId(c.name));
        if (c.text >= 1) ids.push_back(StoryTexts::TextId(c.text));
        Line(line, ids);
        // Answers belong to the same command as the text, so one command can give two lines: the
        // say and then the choice.
        if (c.q.empty()) return;
        std::string choice = "choice";
        bool missing = false;
        ids.clear();
        for (size_t i = 0; i < c.q.size(); ++i) {
            choice += std::string(i ? ", " : " ") + "\"" + StoryTexts::TextId(c.q[i].text) + "\" -> " +
                      LabelName(c.q[i].jump);
            // Only remembered here, since a comment in the middle of the line would swallow the
            // answers after it. The note is added once, after the last answer.
            missing = missing || !m_labels.count(c.q[i].jump);
            ids.push_back(StoryTexts::TextId(c.q[i].text));
        }
        if (missing) choice += "  # no such label";
        Line(choice, ids);
    }
    void operator()(const KovScriptJump& c) {
        Line("label " + LabelName(c.id) + " " + std::to_string(c.id));
    }
    void operator()(const KovScriptMove& c) { Line("jump " + Jump(c.id)); }
    void operator()(const KovScriptBwoi& c) {
        static constexpr const char* kFades[] = {"to black", "from black", "to white", "from white"};
        // The range check also guards the index into kFades. Any other kind becomes a comment
        // line.
        if (c.flag >= 0 && c.flag <= 3)
            Line("fade " + std::string(kFades[c.flag]) + " " + std::to_string(c.time));
        else
            Line("# fade of kind " + std::to_string(c.flag) + " over " + std::to_string(c.time) +
                 " ms: no such fade");
    }
    void operator()(const KovScriptCharaMove& c) {
        Line("move " + CharaName(c.id) + " " + std::to_string(c.x) + " " + std::to_string(Flip(c.y)) +
             " " + std::to_string(c.time));
    }
    void operator()(const KovScriptCharaOff& c) { Line("hide " + CharaName(c.id)); }
    void operator()(const KovScriptCharaSetFace& c) {
        Line("face " + CharaName(c.id) + " " + Face(c.face));
    }
    void operator()(const KovScriptSetFlag& c) {
        // Only 0 and 1 have words; a flag value of 2 prints as 2.
        const std::string value = c.flag == 0 ? "off" : c.flag == 1 ? "on" : std::to_string(c.flag);
        Line("flag " + std::to_string(c.id) + " " + value);
    }
    void operator()(const KovScriptCheckFlag& c) {
        Line("if flag " + std::to_string(c.id) + " jump " + Jump(c.jump));
    }
    void operator()(const KovScriptLoadBg& c) { Line("bg load " + std::to_string(c.id)); }
    void operator()(const KovScriptLoadChara& c) {
        Line("chara load " + CharaName(c.id) + " " + std::to_string(c.id));
    }
    void operator()(const KovScriptLoadWait&) { Line("wait load"); }
    void operator()(const KovScriptFunction& c) {
        std::string line;
        // NamedForm has already matched the argument count, so params[i] is in range, and has
        // checked each label, so LabelName is enough without the missing-label note.
        if (const StoryFunction* form = NamedForm(c, m_labels)) {
            line = std::string(form->words);
            for (size_t i = 0; i < c.argArray.size(); ++i) {
                const int32_t a = c.argArray[i];
                line += " " + (form->params[i] == 'c'   ? CharaName(a)
                               : form->params[i] == 'l' ? LabelName(a)
                                                        : std::to_string(a));
            }
        } else {
            line = "call " + std::to_string(c.funcNo);
            for (int32_t a : c.argArray) line += " " + std::to_string(a);
        }
        Line(line);
    }
    void operator()(const KovScriptCharaMoveWait&) { Line("wait move"); }
    void operator()(const KovScriptCharaRot& c) {
        Line("turn " + CharaName(c.id) + " " + std::to_string(c.r) + " " + std::to_string(c.time));
    }
    void operator()(const KovScriptCharaScale& c) {
        Line("scale " + CharaName(c.id) + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
             " " + std::to_string(c.time));
    }
    void operator()(const KovScriptOtherWord& c) {
        Line("# word " + std::to_string(c.word) + " is no command kind; the game skips it");
    }

private:
    const std::set<int32_t>& m_labels;
    const std::map<std::string, std::string>* m_texts;
};

}  // namespace

ScriptDumper::Output ScriptDumper::Dump(std::span<const int32_t> words, std::string_view fileName,
                                        const std::map<std::string, std::string>* texts) {
    const KovScriptWalk walk = KovScriptReader::Walk(words);

    std::set<int32_t> labels;
    Cast cast;
    for (const KovScriptWalk::At& at : walk.commands) {
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // A load marks the character as known without listing it. Hiding 4 and then
                // loading 4 therefore gives a "chara host" line for chara4, while the reverse
                // order gives none.
                if constexpr (std::is_same_v<T, KovScriptJump>) labels.insert(c.id);
                else if constexpr (std::is_same_v<T, KovScriptLoadChara>)
                    cast.known.insert(c.id);
                else if constexpr (std::is_same_v<T, KovScriptAdvChara> ||
                                     std::is_same_v<T, KovScriptCharaMove> ||
                                     std::is_same_v<T, KovScriptCharaOff> ||
                                     std::is_same_v<T, KovScriptCharaSetFace> ||
                                     std::is_same_v<T, KovScriptCharaRot> ||
                                     std::is_same_v<T, KovScriptCharaScale>)
                    cast.Use(c.id);
            },
            at.command);
    }
    // Characters named in scene-function arguments, once the labels are known.
    for (const KovScriptWalk::At& at : walk.commands)
        if (const auto* f = std::get_if<KovScriptFunction>(&at.command))
            if (const StoryFunction* form = NamedForm(*f, labels))
                for (size_t i = 0; i < form->params.size(); ++i)
                    if (form->params[i] == 'c') cast.Use(f->argArray[i]);

    Printer printer(labels, texts);
    printer.Line("# " + std::string(fileName) + ": " + std::to_string(words.size()) + " words, " +
                 std::to_string(walk.commands.size()) + " commands");
    for (int32_t id : cast.hostIds)
        printer.Line("chara host " + CharaName(id) + " " + std::to_string(id));
    // The printer is passed as an lvalue, so all commands append to the same string.
    for (const KovScriptWalk::At& at : walk.commands) std::visit(printer, at.command);

    Output output;
    output.complete = walk.end == KovScriptReadEnd::Complete;
    // The commands that were read are still printed, and the problem follows as the last line.
    // This must come before the text is moved out.
    if (!output.complete) printer.Line("# malformed: " + walk.problem);
    output.text = std::move(printer.out);
    return output;
}

// Row 0 is the header and column 0 holds the ids. With the header ["id","ja","en"], asking for
// "en" picks column 2, and the row ["a","x","Hi"] maps a to Hi.
std::map<std::string, std::string> ScriptDumper::ReadTable(std::string_view json,
                                                           std::string_view language) {
    std::map<std::string, std::string> texts;
    // Parsing without exceptions yields a discarded value on bad JSON, which is no array, so the
    // result is an empty map.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_array() || doc.empty() || !doc[0].is_array()) return texts;
    size_t column = 0;
    for (size_t i = 1; i < doc[0].size(); ++i)
        if (doc[0][i].is_string() && doc[0][i].get<std::string>() == language) column = i;
    // Column 0 is never searched for a language, so 0 can stand for "not found".
    if (column == 0) return texts;
    for (size_t r = 1; r < doc.size(); ++r) {
        const nlohmann::json& row = doc[r];
        if (!row.is_array() || row.size() <= column || !row[0].is_string() || !row[column].is_string())
            continue;
        // emplace leaves an existing entry alone, so the first row wins when an id is repeated.
        texts.emplace(row[0].get<std::string>(), row[column].get<std::string>());
    }
    return texts;
}

}  // namespace tundra

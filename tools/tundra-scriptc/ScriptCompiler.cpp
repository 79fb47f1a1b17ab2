/*
 * Turns story source text into script words plus a JSON table of its texts, or into a list of
 * errors. Compile cuts the source into lines and the lines into tokens, then goes over the
 * statements twice: the first pass gives labels their ids, so a jump can name a label further
 * down, and the second writes the records in source order. Characters and backgrounds are
 * registered during the second pass, so they must be declared above their first use by name. A
 * fault stops its own statement while later ones are still checked, but a result that is not Ok
 * gets no words.
 */
#include "tundra-scriptc/ScriptCompiler.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <utility>

#include "script/KovScriptFunctionIds.h"
#include "script/KovScriptRecords.h"
#include "script/KovScriptStrings.h"
#include "script/KovScriptWriter.h"
#include "tundra-scriptc/StoryFaces.h"
#include "tundra-scriptc/StoryTexts.h"

namespace tundra {
namespace {

// The text is kept without its quotes, so the flag is what tells a quoted word from a keyword:
// Is() fails for a quoted "voice" or "->", which then counts as plain text.
struct Token {
    std::string text;
    bool quoted = false;
    bool Is(std::string_view word) const { return !quoted && text == word; }
};

// Holds at least one token, because Compile drops blank and comment lines; both passes read
// tokens[0] without checking.
struct Statement {
    int line = 0;
    std::vector<Token> tokens;
};

// Splits one line into words, "quoted" words, "->" and ","; drops a # comment.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape for a quote inside the word, and the closing one must be on the
            // same line. Spaces, commas, # and -> are ordinary characters in here, and the word
            // may be empty.
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "a quoted word has no closing \"";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else if (c == ',') {
            out.push_back({",", false});
            ++i;
        } else if (line.substr(i, 2) == "->") {
            out.push_back({"->", false});
            i += 2;
        } else {
            // A plain word runs up to the next separator, so blanks around -> and commas are
            // optional: yes->end,no gives yes, ->, end, a comma and no. A single minus does not
            // end a word, so a-b stays whole. The branches above took every separator, so the word
            // has at least one character and the loop moves on.
            size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' &&
                   line[end] != '\r' && line[end] != '#' && line[end] != '"' && line[end] != ',' &&
                   line.substr(end, 2) != "->")
                ++end;
            out.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

// A name may not start with a digit or a minus, which keeps it apart from a number wherever both
// are accepted. Bytes from 0x80 up pass, so names in UTF-8 letters work; they are not checked to
// be valid UTF-8.
bool IsName(const Token& t) {
    if (t.quoted || t.text.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(t.text[0]);
    if (!(first == '_' || first >= 0x80 || (first >= 'a' && first <= 'z') ||
          (first >= 'A' && first <= 'Z')))
        return false;
    for (unsigned char c : t.text)
        if (!(c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
              (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// The whole token must be the number: 12a fails because the parse stops before the end, +5 because
// from_chars takes no plus, and 3000000000 because it is out of range for 32 bits.
std::optional<int32_t> ParseInt(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = t.text.data() + t.text.size();
    const auto [ptr, ec] = std::from_chars(t.text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// An optional minus and digits: meant as a number even when it is too large for one.
bool LooksNumeric(const Token& t) {
    if (t.quoted) return false;
    // A lone minus has size 1 and start 1, so it is not numeric; say relies on that word to mean
    // "none".
    const size_t start = !t.text.empty() && t.text[0] == '-' ? 1 : 0;
    return t.text.size() > start &&
           std::all_of(t.text.begin() + std::ptrdiff_t(start), t.text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Negates through unsigned arithmetic, so 120 gives -120 and the lowest 32-bit value comes back
// unchanged instead of overflowing a signed negation.
int32_t Flip(int32_t y) { return int32_t(0u - uint32_t(y)); }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The views point into the caller's text, which must outlive them. Words are parted by exactly one
// space; two in a row would give an empty word, which no plain token from Tokenize can match.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    while (!s.empty()) {
        const size_t space = s.find(' ');
        words.push_back(s.substr(0, space));
        if (space == std::string_view::npos) break;
        s.remove_prefix(space + 1);
    }
    return words;
}

// Builds the form shown in a wrong-count message: the command's words, then one placeholder per
// parameter letter, so "cl" adds CHARACTER LABEL. Letters other than c and l count as numbers, as
// they do in TryFunction.
std::string Usage(const StoryFunction& f) {
    std::string usage(f.words);
    for (char p : f.params) usage += p == 'c' ? " CHARACTER" : p == 'l' ? " LABEL" : " NUMBER";
    return usage;
}

// CollectLabels must run before the first Emit, and FlushSay after the last one, or a say at the
// end of the source would never be written. The texts are held by reference and must outlive the
// compiler.
class Compiler {
public:
    explicit Compiler(const StoryTexts& texts) : m_texts(texts) {}

    void CollectLabels(const std::vector<Statement>& statements);
    void Emit(const Statement& s);
    // The exchange empties m_say as it hands the command over, so a second call writes nothing.
    void FlushSay() {
        if (m_say) writer.Append(*std::exchange(m_say, std::nullopt));
    }

    std::vector<std::pair<int, std::string>> errors;  // line, message
    KovScriptWriter writer;

private:
    // The id stays -1 until CollectLabels has numbered the label. The line serves the duplicate
    // messages and also lets Emit tell the defining line from a repeated one.
    struct Label {
        int32_t id = -1;
        int line = 0;
    };
    struct Chara {
        int32_t id = 0;
        int line = 0;
    };

    // Each helper reports its own error and gives nothing back; the statement then stops,
    // so every line reports at most one fault.
    void Error(std::string message) { errors.emplace_back(m_line, std::move(message)); }
    // The usage must leave out whatever words the caller did not count in `got`, or the numbers in
    // the message will not match the form.
    void WrongCount(std::string_view usage, size_t got) {
        Error("wrong argument count: " + std::string(usage) + " (got " + std::to_string(got) +
              (got == 1 ? " argument)" : " arguments)"));
    }
    std::optional<int32_t> Int(const Token& t, std::string_view what);
    std::optional<int32_t> LabelRef(const Token& t);
    std::optional<int32_t> CharaRef(const Token& t);
    std::optional<int32_t> Face(const Token& t);
    std::optional<int32_t> TextRef(const Token& t);
    std::optional<int32_t> SpeakerRef(const Token& t);
    bool Declare(const Token& name, int32_t id);

    void Put(const KovScriptFileCommand& command) { writer.Append(command); }
    bool TryFunction(const std::vector<Token>& t);
    void EmitBg(const std::vector<Token>& t);
    void EmitChara(const std::vector<Token>& t);
    void EmitSay(const std::vector<Token>& t);
    void EmitChoice(const std::vector<Token>& t, bool afterSay);
    void EmitFade(const std::vector<Token>& t);
    void EmitIf(const std::vector<Token>& t);
    void EmitCall(const std::vector<Token>& t);

    const StoryTexts& m_texts;
    // Line that Error puts on a message; both passes set it before they check a statement.
    int m_line = 0;
    std::map<std::string, Label, std::less<>> m_labels;
    std::map<std::string, Chara, std::less<>> m_charas;
    std::map<std::string, int32_t, std::less<>> m_bgs;

    // A say line's command stays open for the choice lines right below it; it is written
    // once the next statement comes.
    std::optional<KovScriptText> m_say;
    bool m_afterSay = false;  // even a faulty say: its choices then stay quiet
};

// A number that is well formed but too large gets its own message, since "expected a whole number"
// would mislead for 3000000000.
std::optional<int32_t> Compiler::Int(const Token& t, std::string_view what) {
    if (auto v = ParseInt(t)) return v;
    if (LooksNumeric(t)) {
        Error(t.text + " does not fit in a script word");
        return std::nullopt;
    }
    Error("expected a whole number for " + std::string(what) + ", got " + Quote(t.text));
    return std::nullopt;
}

// Works for labels further down as well, because the map is complete before the first statement is
// emitted. A quoted name is never looked up.
std::optional<int32_t> Compiler::LabelRef(const Token& t) {
    if (!t.quoted) {
        const auto it = m_labels.find(t.text);
        if (it != m_labels.end() && it->second.id >= 0) return it->second.id;
        if (it != m_labels.end()) return std::nullopt;  // its own line reported it
    }
    Error("unknown label " + Quote(t.text));
    return std::nullopt;
}

// Sees the characters declared so far, so a use above the declaration is an error even if the
// declaration follows later.
std::optional<int32_t> Compiler::CharaRef(const Token& t) {
    if (!t.quoted) {
        const auto it = m_charas.find(t.text);
        if (it != m_charas.end()) return it->second.id;
    }
    Error("character " + Quote(t.text) +
          " is never loaded or registered (declare it first with \"chara load NAME ID\" or "
          "\"chara host NAME ID\")");
    return std::nullopt;
}

// Digits are tried first, so an oversized number is reported as such and not as an unknown face. A
// number is passed on without being compared with the named faces.
std::optional<int32_t> Compiler::Face(const Token& t) {
    if (LooksNumeric(t)) return Int(t, "the face");
    if (!t.quoted)
        if (auto face = StoryFaceNumber(t.text)) return face;
    Error("unknown face " + Quote(t.text) + " (" + std::string(StoryFaceList()) + " or a number)");
    return std::nullopt;
}

// A quoted word is a table id and a bare word is a key. The id must be 11 characters long, the 7
// of ST_TEXT and four more, and its number must be in the table; other quoted words are refused.
std::optional<int32_t> Compiler::TextRef(const Token& t) {
    if (t.quoted) {
        if (t.text.starts_with("ST_TEXT"))
            if (auto n = KovScriptStrings::IdNumber(t.text);
                n && t.text.size() == 11 && m_texts.HasText(*n))
                return n;
        Error("text id " + Quote(t.text) + " is missing from the table of " + m_texts.FileName());
        return std::nullopt;
    }
    if (auto n = m_texts.TextNumber(t.text)) return n;
    Error("text " + Quote(t.text) + " is missing from the table of " + m_texts.FileName());
    return std::nullopt;
}

// Follows the same two spellings as TextRef, with ST_NAME as the prefix, but also takes a bare
// minus as 0 for no speaker.
std::optional<int32_t> Compiler::SpeakerRef(const Token& t) {
    if (t.Is("-")) return 0;
    if (t.quoted) {
        if (t.text.starts_with("ST_NAME"))
            if (auto n = KovScriptStrings::IdNumber(t.text);
                n && t.text.size() == 11 && m_texts.HasName(*n))
                return n;
        Error("name id " + Quote(t.text) + " is missing from the table of " + m_texts.FileName());
        return std::nullopt;
    }
    if (auto n = m_texts.NameNumber(t.text)) return n;
    Error("speaker " + Quote(t.text) + " is missing from the names of " + m_texts.FileName());
    return std::nullopt;
}

// Keeps names and ids one to one. Repeating the same pair succeeds, so "chara host ann 3" may be
// followed by "chara load ann 3"; giving ann the id 4, or the id 3 to bob, fails and changes
// nothing.
bool Compiler::Declare(const Token& name, int32_t id) {
    if (!IsName(name)) {
        Error("a character needs a name of letters, digits and _, got " + Quote(name.text));
        return false;
    }
    const auto it = m_charas.find(name.text);
    if (it != m_charas.end()) {
        if (it->second.id == id) return true;
        Error("character " + Quote(name.text) + " is already character " +
              std::to_string(it->second.id) + " (line " + std::to_string(it->second.line) + ")");
        return false;
    }
    // The map is keyed by name, so finding whether another name holds this id takes a walk through
    // it.
    for (const auto& [other, chara] : m_charas) {
        if (chara.id != id) continue;
        Error("character " + std::to_string(id) + " is already named " + Quote(other) + " (line " +
              std::to_string(chara.line) + ")");
        return false;
    }
    m_charas.emplace(name.text, Chara{id, m_line});
    return true;
}

// This pass reports the faults of label lines; Emit stays silent about them, or they would be
// listed twice. When a name is defined twice, the first definition keeps it.
void Compiler::CollectLabels(const std::vector<Statement>& statements) {
    std::vector<std::string> automatic;
    std::map<int32_t, std::string> taken;
    for (const Statement& s : statements) {
        if (!s.tokens[0].Is("label")) continue;
        m_line = s.line;
        const std::vector<Token>& t = s.tokens;
        if (t.size() != 2 && t.size() != 3) {
            WrongCount("label NAME [ID]", t.size() - 1);
            continue;
        }
        if (!IsName(t[1])) {
            Error("a label needs a name of letters, digits and _, got " + Quote(t[1].text));
            continue;
        }
        if (auto it = m_labels.find(t[1].text); it != m_labels.end()) {
            Error("label " + Quote(t[1].text) + " is already defined at line " +
                  std::to_string(it->second.line));
            continue;
        }
        Label label{-1, s.line};
        if (t.size() == 3) {
            auto id = Int(t[2], "the label's id");
            if (!id) continue;
            if (*id < 0) {
                Error("label ids are 0 or more, got " + std::to_string(*id));
                continue;
            }
            // The lookup by name in the message finds an existing entry: a name enters `taken`
            // here just before the same turn of the loop puts it in m_labels.
            if (auto it = taken.find(*id); it != taken.end()) {
                Error("label id " + std::to_string(*id) + " is already taken by " +
                      Quote(it->second) + " (line " + std::to_string(m_labels[it->second].line) +
                      ")");
                continue;
            }
            label.id = *id;
            taken.emplace(*id, t[1].text);
        } else {
            automatic.push_back(t[1].text);
        }
        m_labels.emplace(t[1].text, label);
    }
    // Automatic ids wait until all the explicit ones are known, so an explicit id further down
    // cannot collide with them. They count up from 1 in source order past the taken ones: for
    // labels a, b 1 and c, b keeps 1, a gets 2 and c gets 3.
    int32_t next = 1;
    for (const std::string& name : automatic) {
        while (taken.count(next)) ++next;
        m_labels[name].id = next;
        taken.emplace(next, name);
    }
}

// Tries the statement against the table of story functions. False means no form's words match and
// the built-in commands may have it; true means the line is dealt with, either written or reported
// as an error.
bool Compiler::TryFunction(const std::vector<Token>& t) {
    size_t longest = 0;
    for (const StoryFunction& f : kStoryFunctions) {
        const auto words = Words(f.words);
        if (words.size() > t.size()) continue;
        bool match = true;
        for (size_t i = 0; i < words.size() && match; ++i) match = t[i].Is(words[i]);
        // The longest run of words wins, so a form whose words begin with another form's words is
        // not mistaken for the shorter one with extra arguments.
        if (match) longest = std::max(longest, words.size());
    }
    if (longest == 0) return false;
    const size_t args = t.size() - longest;
    const StoryFunction* form = nullptr;
    std::string usages;
    // Several forms may share the same words and differ in how many parameters they take. The
    // first with the right count is used; the usages of all of them are gathered for the message
    // in case none fits. Indexing t is in range, as the first pass found `longest` words in it.
    for (const StoryFunction& f : kStoryFunctions) {
        const auto words = Words(f.words);
        if (words.size() != longest) continue;
        bool match = true;
        for (size_t i = 0; i < words.size() && match; ++i) match = t[i].Is(words[i]);
        if (!match) continue;
        usages += (usages.empty() ? "" : " or ") + Usage(f);
        if (f.params.size() == args && !form) form = &f;
    }
    if (!form) {
        WrongCount(usages, args);
        return true;
    }
    // The call is built aside and written after the last argument resolves, so a bad argument
    // leaves no partial record.
    KovScriptFunction call{form->id, {}};
    for (size_t i = 0; i < args; ++i) {
        const Token& a = t[longest + i];
        const char p = form->params[i];
        auto value = p == 'c' ? CharaRef(a) : p == 'l' ? LabelRef(a) : Int(a, "this argument");
        if (!value) return true;
        call.argArray.push_back(*value);
    }
    Put(std::move(call));
    return true;
}

// With load or host as the second word this registers a name, and otherwise it shows a background.
// Host registers without writing a record, while load writes one and may leave the name out. Those
// two words are tested first, so a background named load or host cannot be shown by name.
void Compiler::EmitBg(const std::vector<Token>& t) {
    if (t.size() >= 2 && (t[1].Is("load") || t[1].Is("host"))) {
        const bool load = t[1].Is("load");
        if (load ? (t.size() != 3 && t.size() != 4) : t.size() != 4) {
            WrongCount(load ? "bg load [NAME] ID" : "bg host NAME ID", t.size() - 2);
            return;
        }
        auto id = Int(t.back(), "the background's id");
        if (!id) return;
        if (t.size() == 4) {
            if (!IsName(t[2])) {
                Error("a background needs a name of letters, digits and _, got " + Quote(t[2].text));
                return;
            }
            // A name may be given again with the same id but not moved to another. Unlike
            // characters, two background names may share one id.
            if (auto it = m_bgs.find(t[2].text); it != m_bgs.end() && it->second != *id) {
                Error("background " + Quote(t[2].text) + " is already background " +
                      std::to_string(it->second));
                return;
            }
            m_bgs[t[2].text] = *id;
        }
        if (load) Put(KovScriptLoadBg{*id});
        return;
    }
    if (t.size() != 2) {
        WrongCount("bg NAME or bg ID", t.size() - 1);
        return;
    }
    if (LooksNumeric(t[1])) {
        if (auto n = Int(t[1], "the background's id")) Put(KovScriptBg{*n});
    } else if (auto it = m_bgs.find(t[1].text); !t[1].quoted && it != m_bgs.end()) {
        Put(KovScriptBg{it->second});
    } else {
        Error("unknown background " + Quote(t[1].text) +
              " (name it first with \"bg load NAME ID\" or \"bg host NAME ID\")");
    }
}

// Host declares a character without writing a record. Load with an id declares and loads it; load
// with a name alone loads one declared above. If the declaration is refused, no load is written.
void Compiler::EmitChara(const std::vector<Token>& t) {
    if (t.size() >= 2 && t[1].Is("host")) {
        if (t.size() != 4) return WrongCount("chara host NAME ID", t.size() - 2);
        if (auto id = Int(t[3], "the character's id")) Declare(t[2], *id);
        return;
    }
    if (t.size() >= 2 && t[1].Is("load")) {
        if (t.size() == 3) {
            if (auto id = CharaRef(t[2])) Put(KovScriptLoadChara{*id});
            return;
        }
        if (t.size() != 4) return WrongCount("chara load NAME ID", t.size() - 2);
        if (auto id = Int(t[3], "the character's id"); id && Declare(t[2], *id))
            Put(KovScriptLoadChara{*id});
        return;
    }
    Error("expected \"chara load NAME ID\" or \"chara host NAME ID\"");
}

void Compiler::EmitSay(const std::vector<Token>& t) {
    size_t end = t.size();
    int32_t voice = 0;
    // The voice is taken off the end first, so what is left is one or two arguments: "say ann
    // hello voice 5" has 5 tokens, end drops to 3 and args is 2. With "say ann voice" the test
    // looks at ann, so voice is read as the text.
    if (end >= 3 && t[end - 2].Is("voice")) {
        auto v = Int(t[end - 1], "the voice");
        if (!v) return;
        voice = *v;
        end -= 2;
    }
    const size_t args = end - 1;
    if (args != 1 && args != 2) return WrongCount("say [SPEAKER] TEXT [voice N]", t.size() - 1);
    KovScriptText say{};
    say.voice = voice;
    if (args == 2) {
        auto name = SpeakerRef(t[1]);
        if (!name) return;
        say.name = *name;
    }
    if (t[end - 1].Is("-")) {
        say.text = 0;
    } else if (auto text = TextRef(t[end - 1])) {
        say.text = *text;
    } else {
        return;
    }
    // Nothing is lost by overwriting here, since Emit flushed the previous say before this
    // statement.
    m_say = std::move(say);
}

// Adds answers to the open say. The flag tells a choice below a faulty say, which was already
// reported and gets no second message, from one that follows no say at all.
void Compiler::EmitChoice(const std::vector<Token>& t, bool afterSay) {
    if (!m_say) {
        if (!afterSay) Error("a choice line must follow a say line (the message the choices answer)");
        return;
    }
    if (m_say->text < 1) {
        Error("choices need a message to show: the say line above has none");
        return;
    }
    // TEXT -> LABEL [, TEXT -> LABEL ...]
    size_t i = 1;
    std::vector<KovScriptTextQ> choices;
    while (true) {
        // Each turn needs three tokens from i. For "choice yes -> a, no -> b" there are 8: i is 1,
        // then 4 at the comma, then 5, and 8 ends the loop. A comma at the end of the line leaves
        // too few tokens and is refused here.
        if (i + 3 > t.size() || !t[i + 1].Is("->")) {
            Error("expected choice TEXT -> LABEL[, TEXT -> LABEL ...]");
            return;
        }
        auto text = TextRef(t[i]);
        if (!text) return;
        auto label = LabelRef(t[i + 2]);
        if (!label) return;
        choices.push_back({*text, *label});
        i += 3;
        if (i == t.size()) break;
        if (!t[i].Is(",")) {
            Error("expected , between choices, got " + Quote(t[i].text));
            return;
        }
        ++i;
    }
    // The answers join the say once the whole line has parsed, so a faulty line adds none of them.
    // They go at the end because several choice lines may build up one list.
    m_say->q.insert(m_say->q.end(), choices.begin(), choices.end());
}

void Compiler::EmitFade(const std::vector<Token>& t) {
    if (t.size() != 4) return WrongCount("fade to|from black|white MS", t.size() - 1);
    const bool to = t[1].Is("to");
    if (!to && !t[1].Is("from")) return Error("expected fade to or fade from, got " + Quote(t[1].text));
    const bool black = t[2].Is("black");
    if (!black && !t[2].Is("white")) return Error("expected black or white, got " + Quote(t[2].text));
    auto ms = Int(t[3], "the fade's time in ms");
    if (!ms) return;
    // Fading to a colour is the OUT kind and fading from it the IN kind, so "fade to black 500"
    // writes ADV_BLACK_OUT with 500.
    const int32_t kind = black ? (to ? ADV_BLACK_OUT : ADV_BLACK_IN) : (to ? ADV_WHITE_OUT : ADV_WHITE_IN);
    Put(KovScriptBwoi{kind, *ms});
}

void Compiler::EmitIf(const std::vector<Token>& t) {
    if (t.size() >= 2 && t[1].Is("flag")) {
        if (t.size() != 5 || !t[3].Is("jump")) return WrongCount("if flag N jump LABEL", t.size() - 1);
        auto flag = Int(t[2], "the flag number");
        if (!flag) return;
        if (auto label = LabelRef(t[4])) Put(KovScriptCheckFlag{*flag, *label});
        return;
    }
    // Reached when TryFunction matched no form, so the words after the condition are at fault and
    // the message shows the full form.
    if (t.size() >= 2 && (t[1].Is("japanese") || t[1].Is("progress")))
        return Error("expected if " + t[1].text + " jump LABEL");
    Error("unknown condition " + Quote(t.size() >= 2 ? t[1].text : "") +
          " (expected if flag N, if japanese or if progress)");
}

// Writes a call by its raw function id. Neither the id nor the number of arguments is compared
// with kStoryFunctions, so the source must get both right.
void Compiler::EmitCall(const std::vector<Token>& t) {
    if (t.size() < 2) return WrongCount("call FUNCTION [ARG ...]", 0);
    auto id = Int(t[1], "the function id");
    if (!id) return;
    KovScriptFunction call{*id, {}};
    for (size_t i = 2; i < t.size(); ++i) {
        const Token& a = t[i];
        if (LooksNumeric(a)) {
            auto n = Int(a, "this argument");
            if (!n) return;
            call.argArray.push_back(*n);
            continue;
        }
        const auto label = a.quoted ? m_labels.end() : m_labels.find(a.text);
        const auto chara = a.quoted ? m_charas.end() : m_charas.find(a.text);
        // Labels and characters both end up as bare numbers in the record, so a name that is both
        // is refused: the wrong number could not be told from the right one later. For characters,
        // those declared above this line count.
        if (label != m_labels.end() && chara != m_charas.end())
            return Error(Quote(a.text) + " is both a label and a character");
        if (label != m_labels.end()) {
            if (label->second.id < 0) return;
            call.argArray.push_back(label->second.id);
        } else if (chara != m_charas.end()) {
            call.argArray.push_back(chara->second.id);
        } else {
            return Error("call arguments are numbers, labels or characters; " + Quote(a.text) +
                         " is none of these");
        }
    }
    Put(std::move(call));
}

void Compiler::Emit(const Statement& s) {
    m_line = s.line;
    const std::vector<Token>& t = s.tokens;
    const bool choice = t[0].Is("choice");
    const bool afterSay = m_afterSay;
    // Choice lines keep the flag as it was, so several may follow one say; any other statement
    // sets it anew. The old value is copied first because EmitChoice needs it.
    m_afterSay = choice ? afterSay : t[0].Is("say");
    // Must come before anything below appends a record, or the held say would land after the
    // statement that follows it. A faulty statement flushes it too.
    if (!choice) FlushSay();
    if (t[0].quoted) return Error("a line starts with a command, not with " + Quote(t[0].text));
    const std::string& c = t[0].text;
    if (choice) return EmitChoice(t, afterSay);
    // The function table goes ahead of the built-in commands, so a form in it takes a line that a
    // command below would also accept.
    if (TryFunction(t)) return;
    if (c == "label") {
        // Writes the record that marks the label's place, a KovScriptJump; the jump command writes
        // a KovScriptMove. Comparing the line keeps a repeated definition from marking a second
        // place for the same id.
        if (auto it = m_labels.find(t.size() >= 2 ? t[1].text : ""); it != m_labels.end() &&
                                                                  it->second.line == s.line &&
                                                                  it->second.id >= 0)
            Put(KovScriptJump{it->second.id});
    } else if (c == "jump") {
        if (t.size() != 2) return WrongCount("jump LABEL", t.size() - 1);
        if (auto id = LabelRef(t[1])) Put(KovScriptMove{*id});
    } else if (c == "bg") {
        EmitBg(t);
    } else if (c == "chara") {
        EmitChara(t);
    } else if (c == "show") {
        if (t.size() != 5) return WrongCount("show CHARACTER FACE X Y", t.size() - 1);
        auto id = CharaRef(t[1]);
        if (!id) return;
        auto face = Face(t[2]);
        if (!face) return;
        auto x = Int(t[3], "x");
        if (!x) return;
        auto y = Int(t[4], "y");
        if (!y) return;
        // The record holds y with the opposite sign: a source y of 120 is stored as -120. The move
        // command does the same, and both must agree or a character would jump when it starts to
        // move.
        Put(KovScriptAdvChara{*id, *face, *x, Flip(*y)});
    } else if (c == "hide") {
        if (t.size() != 2) return WrongCount("hide CHARACTER", t.size() - 1);
        if (auto id = CharaRef(t[1])) Put(KovScriptCharaOff{*id});
    } else if (c == "face") {
        if (t.size() != 3) return WrongCount("face CHARACTER FACE", t.size() - 1);
        auto id = CharaRef(t[1]);
        if (!id) return;
        if (auto face = Face(t[2])) Put(KovScriptCharaSetFace{*id, *face});
    } else if (c == "move") {
        if (t.size() != 5) return WrongCount("move CHARACTER X Y MS", t.size() - 1);
        auto id = CharaRef(t[1]);
        if (!id) return;
        auto x = Int(t[2], "x");
        if (!x) return;
        auto y = Int(t[3], "y");
        if (!y) return;
        // The record takes the time before the position, while the source line puts it last. Turn
        // and scale reorder their values the same way.
        if (auto ms = Int(t[4], "the move's time in ms"))
            Put(KovScriptCharaMove{*id, *ms, *x, Flip(*y)});
    } else if (c == "turn") {
        if (t.size() != 4) return WrongCount("turn CHARACTER DEGREES MS", t.size() - 1);
        auto id = CharaRef(t[1]);
        if (!id) return;
        auto r = Int(t[2], "the angle");
        if (!r) return;
        if (auto ms = Int(t[3], "the turn's time in ms")) Put(KovScriptCharaRot{*id, *ms, *r});
    } else if (c == "scale") {
        if (t.size() != 5) return WrongCount("scale CHARACTER SX SY MS", t.size() - 1);
        auto id = CharaRef(t[1]);
        if (!id) return;
        auto sx = Int(t[2], "the x scale");
        if (!sx) return;
        auto sy = Int(t[3], "the y scale");
        if (!sy) return;
        if (auto ms = Int(t[4], "the scaling's time in ms"))
            Put(KovScriptCharaScale{*id, *ms, *sx, *sy});
    } else if (c == "wait") {
        if (t.size() == 2 && t[1].Is("move")) return Put(KovScriptCharaMoveWait{});
        if (t.size() == 2 && t[1].Is("load")) return Put(KovScriptLoadWait{});
        Error("expected wait move, wait load or wait anim CHARACTER NUMBER");
    } else if (c == "fade") {
        EmitFade(t);
    } else if (c == "say") {
        EmitSay(t);
    } else if (c == "flag") {
        if (t.size() != 3) return WrongCount("flag N on|off", t.size() - 1);
        auto no = Int(t[1], "the flag number");
        if (!no) return;
        // On and off are written as 1 and 0; a number is stored as it is given.
        if (t[2].Is("on")) Put(KovScriptSetFlag{*no, 1});
        else if (t[2].Is("off")) Put(KovScriptSetFlag{*no, 0});
        else if (LooksNumeric(t[2])) {
            if (auto v = Int(t[2], "the flag's value")) Put(KovScriptSetFlag{*no, *v});
        }
        else Error("expected on or off, got " + Quote(t[2].text));
    } else if (c == "if") {
        EmitIf(t);
    } else if (c == "call") {
        EmitCall(t);
    } else {
        Error("unknown command " + Quote(c));
    }
}

}  // namespace

ScriptCompileResult ScriptCompiler::Compile(std::string_view source, const std::string& sourceName,
                                            std::optional<std::string_view> textsFile,
                                            const std::string& textsName) {
    ScriptCompileResult result;
    // The text parser gets the result's own error list, so its messages stand ahead of the
    // script's, which are added after sorting.
    const StoryTexts texts = textsFile ? StoryTexts::Parse(*textsFile, textsName, result.errors)
                                       : StoryTexts::Empty(textsName);

    Compiler compiler(texts);
    std::vector<Statement> statements;
    int line = 0;
    // The bound includes source.size() so that an empty source or a final newline still gives one
    // last, empty line, which has no tokens and is dropped. Carriage returns are skipped as blanks
    // by Tokenize.
    for (size_t start = 0; start <= source.size();) {
        ++line;
        const size_t newline = source.find('\n', start);
        const size_t end = newline == std::string_view::npos ? source.size() : newline;
        Statement s{line, {}};
        std::string error;
        if (!Tokenize(source.substr(start, end - start), s.tokens, error))
            compiler.errors.emplace_back(line, error);
        else if (!s.tokens.empty())
            statements.push_back(std::move(s));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    compiler.CollectLabels(statements);
    for (const Statement& s : statements) compiler.Emit(s);
    compiler.FlushSay();

    // Errors arrive from tokenizing, then from the label pass, then from emitting, so they are
    // brought into line order here. The stable sort keeps messages for the same line in the order
    // they were found.
    std::stable_sort(compiler.errors.begin(), compiler.errors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, message] : compiler.errors)
        result.errors.push_back(sourceName + ":" + std::to_string(at) + ": " + message);
    // Faults in the texts file stop the output as well as faults in the script, as both lists have
    // been merged by now.
    if (!result.Ok()) return result;
    result.words = compiler.writer.Words();
    result.table = texts.TableJson();
    return result;
}

}  // namespace tundra

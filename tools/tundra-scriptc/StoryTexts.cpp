/*
 * Turns a story's JSON text file into numbered name and text entries and writes them out as string
 * table rows. The JSON library keeps members in file order but gives no positions for them, so the
 * lines in error messages come from searching the raw text again. SectionReader checks a section,
 * drops faulty entries and gives out numbers in two passes: first those spelled in the key, then
 * the free ones. Errors are gathered in a list, so a caller must look there before using the
 * result. The lookups and TableJson work on the finished lists.
 */
#include "tundra-scriptc/StoryTexts.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

namespace tundra {
namespace {
using Json = nlohmann::ordered_json;

// Read tests and copies columns by these fixed positions. If the language order changes, the
// assertion stops the build before another language can become the fallback.
constexpr size_t kJa = 0;
constexpr size_t kEn = 37;
static_assert(kTableLanguages[kJa] == "JA" && kTableLanguages[kEn] == "EN");

// Lines count from 1. An offset past the end, npos included, is clamped and gives the line where
// the text ends.
int LineAt(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(byte), '\n'));
}

// Where a member key is written, for error lines; npos when it cannot be found (a key
// spelled with escapes).
size_t FindKey(std::string_view text, std::string_view key, size_t from) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    for (size_t at = text.find(quoted, from); at != std::string_view::npos;
         at = text.find(quoted, at + 1)) {
        size_t after = at + quoted.size();
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t' ||
                                       text[after] == '\r' || text[after] == '\n'))
            ++after;
        // The colon tells a member key from a string value with the same spelling.
        if (after < text.size() && text[after] == ':') return at;
    }
    return std::string_view::npos;
}

std::optional<size_t> LanguageColumn(std::string_view key) {
    std::string upper(key);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (size_t i = 0; i < kTableLanguages.size(); ++i) {
        // Table names may be padded with spaces, so the padding is cut before comparing; the key
        // itself is only upper-cased, so "fr" matches "FR".
        std::string_view name = kTableLanguages[i];
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (upper == name) return i;
    }
    return std::nullopt;
}

bool IsKey(std::string_view key) {
    if (key.empty()) return false;
    // Bytes from 0x80 up pass, so keys may hold UTF-8 letters outside ASCII.
    for (unsigned char c : key)
        if (!(c == '_' || c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
              (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// "T0012" -> 12 for the texts, "N0003" -> 3 for the names.
std::optional<int32_t> FixedNumber(std::string_view key, char prefix) {
    // Other lengths, such as "T12", give none, and the key is then numbered as a free one. "T0000"
    // gives 0, not none, so that Read can reject it.
    if (key.size() != 5 || key[0] != prefix) return std::nullopt;
    int32_t n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string Id(std::string_view prefix, int32_t number) {
    std::string digits = std::to_string(number);
    // Pads to at least four digits: 12 becomes "0012", while a longer number is kept whole.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return std::string(prefix) + digits;
}

// Holds views and references to Parse's arguments, so it must not outlive that call.
struct SectionReader {
    std::string_view text;
    const std::string& fileName;
    std::vector<std::string>& errors;

    void Error(int line, const std::string& message) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
    }

    std::vector<StoryTexts::Entry> Read(const Json& section, std::string_view sectionName,
                                        char prefix) {
        std::vector<StoryTexts::Entry> entries;
        const size_t sectionAt = FindKey(text, sectionName, 0);
        // Entry keys are searched from the section's start, so a key used in both sections is
        // reported at its own place. If the section key is not found, the search covers the whole
        // text.
        const size_t from = sectionAt == std::string_view::npos ? 0 : sectionAt;
        const int sectionLine = LineAt(text, from);
        if (!section.is_object()) {
            Error(sectionLine, "\"" + std::string(sectionName) + "\" must be an object of entries");
            return entries;
        }
        const std::string what = sectionName == "names" ? "name" : "text";
        for (const auto& [key, value] : section.items()) {
            const size_t at = FindKey(text, key, from);
            const int line = at == std::string_view::npos ? sectionLine : LineAt(text, at);
            if (!IsKey(key)) {
                Error(line, what + " key \"" + key +
                                "\" must be letters, digits and _ only, so a script can name it");
                continue;
            }
            if (!value.is_object()) {
                Error(line, what + " \"" + key + "\" must be an object of languages");
                continue;
            }
            StoryTexts::Entry entry;
            entry.key = key;
            entry.line = line;
            // Records which columns were written, apart from their content: an empty string counts
            // as given and is not replaced by English.
            std::array<bool, kTableLanguages.size()> given{};
            // A fault clears this but the checks go on, so one run reports several faults of the
            // same entry.
            bool ok = true;
            for (const auto& [lang, cell] : value.items()) {
                if (lang.starts_with("_")) continue;  // notes for translators
                const std::optional<size_t> column = LanguageColumn(lang);
                if (!column) {
                    Error(line, what + " \"" + key + "\": unknown language \"" + lang + "\"");
                    ok = false;
                    continue;
                }
                if (!cell.is_string()) {
                    Error(line, what + " \"" + key + "\": \"" + lang + "\" must be a string");
                    ok = false;
                    continue;
                }
                entry.columns[*column] = cell.get<std::string>();
                given[*column] = true;
            }
            if (!given[kJa] || !given[kEn]) {
                Error(line, what + " \"" + key + "\" needs both \"ja\" and \"en\"");
                ok = false;
            }
            for (size_t i = 0; i < given.size(); ++i)
                if (!given[i]) entry.columns[i] = entry.columns[kEn];
            if (const std::optional<int32_t> fixed = FixedNumber(key, prefix)) {
                if (*fixed == 0) {
                    Error(line, what + " \"" + key + "\": numbers start at 1 (0 shows nothing)");
                    ok = false;
                }
                entry.number = *fixed;
            }
            // From here on, number 0 in the list means a free key still waiting for its number,
            // since a fixed 0 was refused above.
            if (ok) entries.push_back(std::move(entry));
        }
        // Free keys fill the numbers the fixed ones leave.
        std::set<int32_t> used;
        for (const StoryTexts::Entry& e : entries)
            if (e.number != 0) used.insert(e.number);
        int32_t next = 1;
        // With T0001, door, T0003 and gate, the used set starts as 1 and 3; door takes 2, then
        // gate skips 3 and takes 4. This must run before the sort, while the list is still in file
        // order.
        for (StoryTexts::Entry& e : entries) {
            if (e.number != 0) continue;
            while (used.count(next)) ++next;
            // One error stands for all the keys left over; they keep number 0 and are erased
            // below.
            if (next > 9999) {
                Error(e.line, "too many " + what + "s: ids have four digits");
                break;
            }
            e.number = next;
            used.insert(next);
        }
        std::erase_if(entries, [](const StoryTexts::Entry& e) { return e.number == 0; });
        // TableJson writes rows in list order, so this sort puts the table in number order.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.number < b.number; });
        return entries;
    }
};

}  // namespace

StoryTexts StoryTexts::Empty(const std::string& fileName) {
    StoryTexts texts;
    texts.m_fileName = fileName;
    return texts;
}

StoryTexts StoryTexts::Parse(std::string_view text, const std::string& fileName,
                             std::vector<std::string>& errors) {
    StoryTexts texts = Empty(fileName);
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        const size_t column = what.find("column ");
        // The library's message opens with its own error id and position; the text after the first
        // ": " past "column " is kept, as the line is already given in front.
        const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
        if (colon != std::string::npos) what = what.substr(colon + 2);
        // The library counts bytes from 1, hence the step back; the test for 0 keeps the unsigned
        // value from wrapping.
        errors.push_back(fileName + ":" + std::to_string(LineAt(text, e.byte == 0 ? 0 : e.byte - 1)) +
                         ": not valid JSON: " + what);
        return texts;
    }
    if (!doc.is_object()) {
        errors.push_back(fileName + ":1: must be an object with \"names\" and \"texts\"");
        return texts;
    }
    SectionReader reader{text, fileName, errors};
    // Sections may come in either order, and an absent one leaves its list empty without an error.
    for (const auto& [key, value] : doc.items()) {
        if (key == "names") texts.m_names = reader.Read(value, "names", 'N');
        else if (key == "texts") texts.m_texts = reader.Read(value, "texts", 'T');
        else if (!key.starts_with("_"))
            reader.Error(LineAt(text, FindKey(text, key, 0)),
                         "unknown section \"" + key + "\" (expected \"names\" or \"texts\")");
    }
    return texts;
}

namespace {
template <class List>
std::optional<int32_t> NumberOf(const List& list, std::string_view key) {
    for (const auto& e : list)
        if (e.key == key) return e.number;
    return std::nullopt;
}
template <class List>
bool Holds(const List& list, int32_t number) {
    // Number 0 is never found, because Read erases entries that have it.
    return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.number == number; });
}
}  // namespace

std::optional<int32_t> StoryTexts::NameNumber(std::string_view key) const {
    return NumberOf(m_names, key);
}
std::optional<int32_t> StoryTexts::TextNumber(std::string_view key) const {
    return NumberOf(m_texts, key);
}
bool StoryTexts::HasName(int32_t number) const { return Holds(m_names, number); }
bool StoryTexts::HasText(int32_t number) const { return Holds(m_texts, number); }

std::string StoryTexts::NameId(int32_t number) { return Id("ST_NAME", number); }
std::string StoryTexts::TextId(int32_t number) { return Id("ST_TEXT", number); }

std::string StoryTexts::TableJson() const {
    // One row a line keeps the generated table readable in a diff.
    auto row = [](std::string_view id, const auto& cells) {
        // An unindented dump stays on one line, as line breaks inside a text are escaped.
        Json r = Json::array({id});
        for (const auto& c : cells) r.push_back(c);
        return r.dump();
    };
    std::string out = "[\n" + row("ID", kTableLanguages);
    // The separator goes before each row, so no comma trails the last one and a story without
    // entries still gives a valid array with just the header.
    for (const Entry& e : m_names) out += ",\n" + row(NameId(e.number), e.columns);
    for (const Entry& e : m_texts) out += ",\n" + row(TextId(e.number), e.columns);
    out += "\n]\n";
    return out;
}

}  // namespace tundra

// tundra-font-subset --out DIR --font NAME=PATH[#FACE] ... TABLE.json ...
//
// Cuts the game's fonts to what its texts use. Every text of every language column of
// the given string tables is looked up character by character in its language's fonts,
// first to last, as the game draws it; the first font that has a character keeps it.
// A character that no font of its language has fails the build, naming the text.
// Each font keeps printable ASCII and Latin-1 as well (numbers and names the game puts
// together at run time), and the Japanese font kana and CJK punctuation.
#include <hb-subset.h>
#include <hb.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/KovLanguage.h"
#include "text/KovLanguageFonts.h"

namespace {

using namespace tundra;
namespace fonts = tundra::KovLanguageFonts;

struct Source {
    std::string path;
    unsigned face = 0;
    hb_face_t* hb = nullptr;
    std::set<uint32_t> covers;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "font-subset: %s\n", message.c_str());
    return false;
}

std::string Hex(uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", cp);
    return buffer;
}

bool OpenSource(const std::string& spec, Source& out) {
    const size_t hash = spec.rfind('#');
    out.path = spec.substr(0, hash);
    if (hash != std::string::npos) out.face = unsigned(std::stoul(spec.substr(hash + 1)));
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(out.path.c_str());
    if (!blob) return Fail("cannot read " + out.path);
    out.hb = hb_face_create(blob, out.face);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(out.hb) == 0) return Fail(out.path + " has no face " + std::to_string(out.face));
    hb_set_t* set = hb_set_create();
    hb_face_collect_unicodes(out.hb, set);
    for (hb_codepoint_t cp = HB_SET_VALUE_INVALID; hb_set_next(set, &cp);) out.covers.insert(cp);
    hb_set_destroy(set);
    return true;
}

std::vector<uint32_t> Decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : 3;
        uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Characters that draw nothing of their own: controls, joiners, direction marks,
// variation selectors.
bool DrawsNothing(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF;
}

// Characters the shaper draws through others: Thai and Lao SARA AM are drawn as NIKHAHIT
// followed by SARA AA, so a font that keeps the vowel must keep those two as well.
std::vector<uint32_t> DrawnWith(uint32_t cp) {
    switch (cp) {
    case 0x0E33: return {0x0E4D, 0x0E32};
    case 0x0EB3: return {0x0ECD, 0x0EB2};
    default: return {};
    }
}

struct Need {
    std::vector<std::set<uint32_t>> perFamily = std::vector<std::set<uint32_t>>(fonts::FONT_FAMILY_COUNT);
};

// A string table: row 0 the column keys, each further row an id and one text per column.
bool ReadTable(const std::string& path, const std::vector<Source>& regular, Need& need) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_array() || doc.empty() || !doc[0].is_array()) {
        // Other data may sit beside the tables (a glossary); the table lint judges files.
        std::fprintf(stderr, "font-subset: %s is no string table, skipped\n", path.c_str());
        return true;
    }
    std::vector<int> languageOf;
    for (const auto& key : doc[0]) {
        int lang = -1;
        for (int k = 0; k < KovLanguage::LANGUAGE_COUNT; ++k)
            if (key.is_string() && key.get<std::string>() == KovLanguage::name[size_t(k)]) lang = k;
        languageOf.push_back(lang);
    }
    bool ok = true;
    for (size_t r = 1; r < doc.size(); ++r) {
        const auto& row = doc[r];
        if (!row.is_array() || row.empty()) continue;
        const std::string id = row[0].is_string() ? row[0].get<std::string>() : "?";
        for (size_t c = 1; c < row.size() && c < languageOf.size(); ++c) {
            if (languageOf[c] < 0 || !row[c].is_string()) continue;
            const auto chain = fonts::Chain(KOV_LANGUAGE(languageOf[c]));
            for (uint32_t cp : Decode(row[c].get<std::string>())) {
                if (DrawsNothing(cp)) continue;
                bool found = false;
                for (fonts::FONT_FAMILY f : chain) {
                    if (!regular[size_t(f)].covers.count(cp)) continue;
                    need.perFamily[size_t(f)].insert(cp);
                    for (uint32_t part : DrawnWith(cp))
                        if (regular[size_t(f)].covers.count(part)) need.perFamily[size_t(f)].insert(part);
                    found = true;
                    break;
                }
                if (!found) {
                    ok = Fail(path + ": " + std::string(KovLanguage::name[size_t(languageOf[c])]) + " text \"" + id +
                              "\" needs " + Hex(cp) + ", which no font of its language has");
                }
            }
        }
    }
    return ok;
}

void AddAlwaysKept(const std::vector<Source>& regular, Need& need) {
    std::vector<uint32_t> basic;
    for (uint32_t cp = 0x20; cp < 0x7F; ++cp) basic.push_back(cp);
    for (uint32_t cp = 0xA0; cp <= 0xFF; ++cp) basic.push_back(cp);
    for (size_t f = 0; f < regular.size(); ++f)
        for (uint32_t cp : basic)
            if (regular[f].covers.count(cp)) need.perFamily[f].insert(cp);
    for (uint32_t cp = 0x3000; cp <= 0x30FF; ++cp)
        if (regular[fonts::FONT_MPLUS].covers.count(cp)) need.perFamily[fonts::FONT_MPLUS].insert(cp);
    for (uint32_t cp = 0xFF01; cp <= 0xFF5E; ++cp)
        if (regular[fonts::FONT_MPLUS].covers.count(cp)) need.perFamily[fonts::FONT_MPLUS].insert(cp);
}

// Cuts `source` to `keep`, writes it and checks that the cut font still has every one.
bool Cut(const Source& source, const std::set<uint32_t>& keep, const std::filesystem::path& out, size_t& after) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return Fail("out of memory");
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (uint32_t cp : keep) hb_set_add(unicodes, cp);
    hb_face_t* cut = hb_subset_or_fail(source.hb, input);
    hb_subset_input_destroy(input);
    if (!cut) return Fail("cannot cut " + source.path);
    hb_blob_t* blob = hb_face_reference_blob(cut);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::ofstream(out, std::ios::binary).write(data, std::streamsize(length));
    after += length;

    hb_set_t* has = hb_set_create();
    hb_face_collect_unicodes(cut, has);
    bool ok = true;
    for (uint32_t cp : keep)
        if (!hb_set_has(has, cp)) ok = Fail(out.filename().string() + " lost " + Hex(cp) + " in cutting");
    hb_set_destroy(has);
    hb_blob_destroy(blob);
    hb_face_destroy(cut);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path outDir;
    std::map<std::string, std::string> sources;  // output file name -> source spec
    std::vector<std::string> tables;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--font" && i + 1 < argc) {
            const std::string spec = argv[++i];
            const size_t eq = spec.find('=');
            if (eq == std::string::npos) return Fail("--font takes NAME=PATH[#FACE]: " + spec), 2;
            sources[spec.substr(0, eq)] = spec.substr(eq + 1);
        } else {
            tables.push_back(arg);
        }
    }
    if (outDir.empty() || tables.empty()) {
        std::fprintf(stderr, "usage: tundra-font-subset --out DIR --font NAME=PATH[#FACE] ... TABLE.json ...\n");
        return 2;
    }

    // Every family needs both its files.
    std::vector<Source> regular(fonts::FONT_FAMILY_COUNT), bold(fonts::FONT_FAMILY_COUNT);
    for (size_t f = 0; f < fonts::FONT_FAMILY_COUNT; ++f) {
        for (auto [name, source] : {std::pair{fonts::kFamilies[f].regular, &regular[f]},
                                    std::pair{fonts::kFamilies[f].bold, &bold[f]}}) {
            const auto it = sources.find(std::string(name));
            if (it == sources.end()) return Fail("no --font given for " + std::string(name)), 2;
            if (!OpenSource(it->second, *source)) return 1;
        }
    }

    Need need;
    bool ok = true;
    for (const std::string& table : tables) ok = ReadTable(table, regular, need) && ok;
    if (!ok) return 1;
    AddAlwaysKept(regular, need);

    std::filesystem::create_directories(outDir);
    size_t before = 0, after = 0;
    std::set<std::string> files;
    for (const auto& [name, spec] : sources) files.insert(spec.substr(0, spec.rfind('#')));
    for (const std::string& file : files) before += std::filesystem::file_size(file);
    for (size_t f = 0; f < fonts::FONT_FAMILY_COUNT; ++f) {
        ok = Cut(regular[f], need.perFamily[f], outDir / std::string(fonts::kFamilies[f].regular), after) && ok;
        // Bold text draws the same characters: the bold file keeps what the regular one does.
        std::set<uint32_t> keepBold;
        for (uint32_t cp : need.perFamily[f])
            if (bold[f].covers.count(cp)) keepBold.insert(cp);
        ok = Cut(bold[f], keepBold, outDir / std::string(fonts::kFamilies[f].bold), after) && ok;
    }
    for (auto& s : regular) hb_face_destroy(s.hb);
    for (auto& s : bold) hb_face_destroy(s.hb);
    if (!ok) return 1;
    std::printf("font-subset: %zu fonts from %.1f MB of font files cut to %.2f MB\n", regular.size() * 2,
                double(before) / 1e6, double(after) / 1e6);
    return 0;
}

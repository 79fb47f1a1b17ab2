// tundra-scriptc: the story script compiler.
//
//   tundra-scriptc SOURCE.tss [--texts FILE] [-o SCRIPT.bin] [--table TABLE.json]
//   tundra-scriptc --dump SCRIPT.bin [--table TABLE.json] [--lang KEY]
//
// The first form compiles a story source and its texts into the script file the story
// engine plays and the string table it looks its names and messages up in. Defaults:
// texts from SOURCE with ".tss" replaced by ".texts.json" (no such file: no texts),
// advN.tss -> advN.bin and textN.json beside the source. Errors go to standard error as
// "file:line: what is wrong"; nothing is written when there is one, and the exit status
// is 1. The second form prints a compiled script back as source; with a table, each say
// and choice line shows its texts (column KEY, default EN) in a comment.
//
// The story source language
// -------------------------
// One command a line; # starts a comment; words are separated by spaces; a "quoted" word
// is a string-table id. Names (characters, backgrounds, labels, text keys) are letters,
// digits and _. Numbers are whole; times are milliseconds; positions are design pixels
// from the centre of the stage, x to the right and y DOWNWARDS (as in the script files).
//
//   # cast and backgrounds (a character must be declared before a line names it)
//   chara load NAME ID       load character asset "chara"+ID; NAME stands for it. Every
//                            load puts the character in front of those loaded before.
//   chara load NAME          load again: brings a declared character to the front
//   chara host NAME ID       the scene registers character ID itself; just names it
//   bg load [NAME] ID        load background asset "bg"+ID
//   bg host NAME ID          name a background the scene registers itself
//   wait load                (kept for old scripts: loads are always waited for)
//
//   # stage
//   bg NAME|ID               show that background, hide the others
//   show CHARA FACE X Y      place a character and show it
//   hide CHARA
//   face CHARA FACE          FACE: normal angry sad smile glare surprised troubled, or 1..7
//   move CHARA X Y MS        start a move (0 ms takes one second)
//   turn CHARA DEGREES MS    start a rotation
//   scale CHARA SX SY MS     start a scale change (1 is the natural size)
//   wait move                wait until every move, turn and scale change has ended
//   fade to|from black|white MS
//
//   # words (texts live in the companion file advN.texts.json, see below)
//   say [SPEAKER] TEXT [voice N]   SPEAKER: a key of "names", "ST_NAMEnnnn" or - for none;
//                                  TEXT: a key of "texts", "ST_TEXTnnnn", or - for none
//   choice TEXT -> LABEL[, TEXT -> LABEL ...]   the choices of the say line right above
//                                               (several choice lines add up)
//
//   # flow
//   label NAME [ID]          a jump target; ids are given out from 1 unless written
//   jump LABEL
//   flag N on|off            script flag N (only where the scene gives flags)
//   if flag N jump LABEL
//   if japanese jump LABEL   when the game speaks Japanese
//   if progress jump LABEL   once story scene 7 has been seen
//
//   # scene functions
//   music N | music stop     sound N [DELAY_MS]     review (waits for the answer)
//   front CHARA              anim CHARA N           wait anim CHARA N
//   alpha CHARA A MS         (opacity 0..255)
//   call FUNCTION [ARG ...]  any scene function by id; ARG: number, label or character
//
// Texts file, advN.texts.json:
//   {"names": {"haru": {"ja": "ハル", "en": "Haru"}},
//    "texts": {"T0001": {"ja": "…", "en": "…", "fr": "…"}, "door_locked": {…}}}
// Every entry needs "ja" and "en"; the other language columns take the English text until
// they are translated. "N"/"T" + four digits keep their number (ST_NAME0001, ST_TEXT0001);
// other keys get the lowest free numbers in file order. Keys starting with _ are notes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "script/KovScriptReader.h"
#include "script/KovScriptWriter.h"
#include "tundra-scriptc/ScriptCompiler.h"
#include "tundra-scriptc/ScriptDumper.h"

namespace {
namespace fs = std::filesystem;

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written beside the target and renamed over it, so a build never sees half a file.
bool WriteFile(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out.flush()) return false;
    }
    fs::rename(temp, path, ec);
    return !ec;
}

int Usage() {
    std::cerr << "usage: tundra-scriptc SOURCE.tss [--texts FILE] [-o SCRIPT.bin] [--table TABLE.json]\n"
                 "       tundra-scriptc --dump SCRIPT.bin [--table TABLE.json] [--lang KEY]\n";
    return 2;
}

int Dump(const std::string& file, const std::optional<std::string>& table, const std::string& lang) {
    const std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) {
        std::cerr << file << ": cannot read the file\n";
        return 1;
    }
    std::map<std::string, std::string> texts;
    if (table) {
        const std::optional<std::string> json = ReadFile(*table);
        if (!json) {
            std::cerr << *table << ": cannot read the file\n";
            return 1;
        }
        texts = tundra::ScriptDumper::ReadTable(*json, lang);
    }
    const std::vector<int32_t> words = tundra::KovScriptReader::Words(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    const tundra::ScriptDumper::Output out =
        tundra::ScriptDumper::Dump(words, fs::path(file).filename().string(), table ? &texts : nullptr);
    std::cout << out.text;
    return out.complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> source, dump, texts, output, table;
    std::string lang = "EN";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--dump") dump = value();
        else if (a == "--texts") texts = value();
        else if (a == "-o") output = value();
        else if (a == "--table") table = value();
        else if (a == "--lang") lang = value().value_or("");
        else if (!a.starts_with("-") && !source) source = a;
        else return Usage();
    }
    if (dump) return source ? Usage() : Dump(*dump, table, lang);
    if (!source) return Usage();

    const fs::path src(*source);
    const std::optional<std::string> text = ReadFile(src);
    if (!text) {
        std::cerr << *source << ": cannot read the file\n";
        return 1;
    }
    std::string stem = src.stem().string();
    const fs::path textsPath = texts ? fs::path(*texts) : src.parent_path() / (stem + ".texts.json");
    const std::optional<std::string> textsFile = ReadFile(textsPath);
    if (texts && !textsFile) {
        std::cerr << *texts << ": cannot read the file\n";
        return 1;
    }
    const tundra::ScriptCompileResult result =
        tundra::ScriptCompiler::Compile(*text, *source, textsFile,
                                        textsFile ? textsPath.string()
                                                  : textsPath.string() + " (there is no such file)");
    for (const std::string& e : result.errors) std::cerr << e << "\n";
    if (!result.Ok()) return 1;

    const fs::path outPath = output ? fs::path(*output) : src.parent_path() / (stem + ".bin");
    const std::string tableStem = stem.starts_with("adv") ? "text" + stem.substr(3) : stem + ".text";
    const fs::path tablePath = table ? fs::path(*table) : src.parent_path() / (tableStem + ".json");
    const std::vector<uint8_t> bytes = tundra::KovScriptWriter::ToBytes(result.words);
    if (!WriteFile(outPath, bytes.data(), bytes.size())) {
        std::cerr << outPath.string() << ": cannot write the file\n";
        return 1;
    }
    if (!WriteFile(tablePath, result.table.data(), result.table.size())) {
        std::cerr << tablePath.string() << ": cannot write the file\n";
        return 1;
    }
    return 0;
}

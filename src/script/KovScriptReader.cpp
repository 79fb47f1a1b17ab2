/*
 * Turns the bytes of a compiled story script into typed records. Words cuts the bytes into 32-bit
 * numbers, Walk decodes one command after another, and Read splits the result into load requests
 * and the commands to run. Decode drives the walk by its return value: a positive length is the
 * step to the next command, 0 ends the reading. Only a command's length tells where the next one
 * begins, so after an unreadable one the rest of the file is dropped, while everything before it
 * is kept.
 */
#include "script/KovScriptReader.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "foundation/KovMain.h"
#include "platform/core/Log.h"

namespace tundra {
namespace {

// Files count y downwards, records upwards. Wrapping, so that INT32_MIN cannot overflow.
int32_t Flip(int32_t y) { return int32_t(0u - uint32_t(y)); }

// Words of every kind whose length does not depend on its contents; 0 for the two that
// carry a count (TEXT, FUNCTION) and for words that are no kind.
int64_t FixedLength(int32_t kind) {
    // The lengths include the kind word itself: a BG command is its kind and one value, so 2, and
    // LOAD_WAIT is the kind alone, so 1.
    switch (kind) {
        case ADV_DATA_KIND_BG: return 2;
        case ADV_DATA_KIND_CHARA: return 5;
        case ADV_DATA_KIND_JUMP: return 2;
        case ADV_DATA_KIND_MOVE: return 2;
        case ADV_DATA_KIND_BWOI: return 3;
        case ADV_DATA_KIND_CHARA_MOVE: return 5;
        case ADV_DATA_KIND_CHARA_OFF: return 2;
        case ADV_DATA_KIND_CHARA_SET_FACE: return 3;
        case ADV_DATA_KIND_SET_FLAG: return 3;
        case ADV_DATA_KIND_CHECK_FLAG: return 3;
        case ADV_DATA_KIND_LOAD_BG: return 2;
        case ADV_DATA_KIND_LOAD_CHARA: return 2;
        case ADV_DATA_KIND_LOAD_WAIT: return 1;
        case ADV_DATA_KIND_CHARA_MOVE_WAIT: return 1;
        case ADV_DATA_KIND_CHARA_ROT: return 4;
        case ADV_DATA_KIND_CHARA_SCALE: return 5;
        default: return 0;
    }
}

std::string CutShort(int32_t kind, size_t at, int64_t need, size_t left) {
    return std::string(AdvDataKindName(kind)) + " command at word " + std::to_string(at) +
           " is cut short by the end of the file (it needs " + std::to_string(need) +
           " words, " + std::to_string(left) + " left); reading ends there";
}

// The command at words[0..], which holds at least one word, and its length in words;
// 0 with `problem` set when the command cannot be read.
int64_t Decode(std::span<const int32_t> w, size_t at, KovScriptFileCommand& out,
               KovScriptReadEnd& end, std::string& problem) {
    const int32_t kind = w[0];
    const size_t left = w.size();
    int64_t length = FixedLength(kind);
    if (kind == ADV_DATA_KIND_TEXT) {
        // The pair count is the fifth word. When it is missing, the length is set to 5, more than
        // is left, so the check below reports the command as cut short. A negative count is taken
        // as 0; a count of 2 gives 9 words.
        if (left < 5) length = 5;
        else length = 5 + 2 * int64_t(std::max(w[4], 0));
    } else if (kind == ADV_DATA_KIND_FUNCTION) {
        if (left < 3) {
            length = 3;
        } else if (w[2] < 0) {
            // Unlike in TEXT, a negative count here stops the walk.
            end = KovScriptReadEnd::NegativeCount;
            problem = "FUNCTION command at word " + std::to_string(at) +
                      " has a negative argument count (" + std::to_string(w[2]) +
                      "); reading ends there";
            return 0;
        } else {
            length = 3 + int64_t(w[2]);
        }
    } else if (length == 0) {
        // A word that is no kind is kept as a command one word long, so reading goes on at the
        // very next word.
        out = KovScriptOtherWord{kind};
        return 1;
    }
    // Must come before the switch below, which indexes the words without further checks. The
    // length is 64-bit because a count near the 32-bit limit would overflow when doubled.
    if (int64_t(left) < length) {
        end = KovScriptReadEnd::CutShort;
        problem = CutShort(kind, at, length, left);
        return 0;
    }

    switch (kind) {
        case ADV_DATA_KIND_BG: out = KovScriptBg{w[1]}; break;
        case ADV_DATA_KIND_CHARA: out = KovScriptAdvChara{w[1], w[2], w[3], Flip(w[4])}; break;
        case ADV_DATA_KIND_TEXT: {
            KovScriptText text{w[1], w[2], w[3], {}};
            const size_t q = size_t(std::max(w[4], 0));
            text.q.reserve(q);  // bounded by the file's length, checked above
            // Pairs start at word 5: pair 0 is words 5 and 6, pair 1 is words 7 and 8.
            for (size_t i = 0; i < q; ++i) text.q.push_back({w[5 + 2 * i], w[6 + 2 * i]});
            out = std::move(text);
            break;
        }
        case ADV_DATA_KIND_JUMP: out = KovScriptJump{w[1]}; break;
        case ADV_DATA_KIND_MOVE: out = KovScriptMove{w[1]}; break;
        case ADV_DATA_KIND_BWOI: out = KovScriptBwoi{w[1], w[2]}; break;
        case ADV_DATA_KIND_CHARA_MOVE: out = KovScriptCharaMove{w[1], w[2], w[3], Flip(w[4])}; break;
        case ADV_DATA_KIND_CHARA_OFF: out = KovScriptCharaOff{w[1]}; break;
        case ADV_DATA_KIND_CHARA_SET_FACE: out = KovScriptCharaSetFace{w[1], w[2]}; break;
        case ADV_DATA_KIND_SET_FLAG: out = KovScriptSetFlag{w[1], w[2]}; break;
        case ADV_DATA_KIND_CHECK_FLAG: out = KovScriptCheckFlag{w[1], w[2]}; break;
        case ADV_DATA_KIND_LOAD_BG: out = KovScriptLoadBg{w[1]}; break;
        case ADV_DATA_KIND_LOAD_CHARA: out = KovScriptLoadChara{w[1]}; break;
        case ADV_DATA_KIND_LOAD_WAIT: out = KovScriptLoadWait{}; break;
        case ADV_DATA_KIND_FUNCTION:
            // The length covers the three leading words, so with 2 arguments it is 5 and the range
            // takes words 3 and 4.
            out = KovScriptFunction{w[1], std::vector<int32_t>(w.begin() + 3, w.begin() + length)};
            break;
        case ADV_DATA_KIND_CHARA_MOVE_WAIT: out = KovScriptCharaMoveWait{}; break;
        case ADV_DATA_KIND_CHARA_ROT: out = KovScriptCharaRot{w[1], w[2], w[3]}; break;
        case ADV_DATA_KIND_CHARA_SCALE: out = KovScriptCharaScale{w[1], w[2], w[3], w[4]}; break;
    }
    return length;
}

}  // namespace

// Up to three bytes left over at the end are ignored: 10 bytes give 2 words.
std::vector<int32_t> KovScriptReader::Words(std::span<const uint8_t> bytes) {
    // Word offsets are ints in the byte helpers; no script comes near 2 GB.
    const size_t count = std::min(bytes.size() / 4, size_t(INT_MAX / 4));
    std::vector<int32_t> words(count);
    for (size_t k = 0; k < count; ++k) words[k] = KovMain::GetByteToInt(bytes, int(4 * k));
    return words;
}

KovScriptWalk KovScriptReader::Walk(std::span<const int32_t> words) {
    KovScriptWalk walk;
    size_t k = 0;
    while (k < words.size()) {
        KovScriptFileCommand command;
        // Decode sees only the words from k on; k itself is passed for the wording of its
        // messages. Since any other return is at least 1, the loop always moves forward.
        const int64_t length = Decode(words.subspan(k), k, command, walk.end, walk.problem);
        if (length == 0) {
            walk.endWord = k;
            break;
        }
        // The start word is stored beside the command, because commands differ in length and their
        // index doesn't give their place in the file.
        walk.commands.push_back({k, std::move(command)});
        k += size_t(length);
    }
    return walk;
}

KovScriptReadResult KovScriptReader::Read(std::span<const uint8_t> bytes, std::string_view name) {
    const std::vector<int32_t> words = Words(bytes);
    KovScriptWalk walk = Walk(words);
    KovScriptReadResult result;
    result.end = walk.end;
    // A walk that ended early is only logged; the commands read up to that point are still
    // returned.
    if (walk.end != KovScriptReadEnd::Complete)
        platform::Log::Once("SCRIPT", std::string(name) + ": " + walk.problem);
    for (KovScriptWalk::At& at : walk.commands) {
        std::visit(
            [&](auto& record) {
                using T = std::decay_t<decltype(record)>;
                if constexpr (std::is_same_v<T, KovScriptLoadBg> ||
                              std::is_same_v<T, KovScriptLoadChara>) {
                    // Loads are gathered from the whole file, wherever they stand, and leave the
                    // command list, so an index into the commands doesn't count them.
                    result.loads.push_back({T::kind, record.id});
                } else if constexpr (std::is_same_v<T, KovScriptLoadWait> ||
                                     std::is_same_v<T, KovScriptOtherWord>) {
                    // no effect: the engine waits for every load anyway
                } else {
                    // Moves the record out of the walk, which is a local and not read again.
                    result.commands.emplace_back(std::move(record));
                }
            },
            at.command);
    }
    return result;
}

}  // namespace tundra

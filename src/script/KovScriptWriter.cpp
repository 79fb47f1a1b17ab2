/*
 * Turns command records back into the flat word stream of a script file. Append adds the words of
 * one command behind those already held, so the order of calls is the order in the file. ToBytes
 * then spreads finished words over four bytes each.
 */
#include "script/KovScriptWriter.h"

#include <initializer_list>
#include <type_traits>

#include "foundation/KovMain.h"

namespace tundra {
namespace {
// Negates through unsigned arithmetic, because negating the lowest int32_t directly would
// overflow; that value maps to itself, while 120 becomes -120.
int32_t Flip(int32_t y) { return int32_t(0u - uint32_t(y)); }
}  // namespace

void KovScriptWriter::Append(const KovScriptFileCommand& command) {
    auto put = [this](std::initializer_list<int32_t> words) {
        m_words.insert(m_words.end(), words.begin(), words.end());
    };
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            // This record has no kind member, so it must not reach the last branch. A new record
            // with fields needs its own branch too: the last one would write its kind and drop the
            // rest.
            if constexpr (std::is_same_v<T, KovScriptOtherWord>) put({c.word});
            else if constexpr (std::is_same_v<T, KovScriptBg> || std::is_same_v<T, KovScriptJump> ||
                               std::is_same_v<T, KovScriptMove> ||
                               std::is_same_v<T, KovScriptCharaOff> ||
                               std::is_same_v<T, KovScriptLoadBg> ||
                               std::is_same_v<T, KovScriptLoadChara>)
                put({T::kind, c.id});
            else if constexpr (std::is_same_v<T, KovScriptAdvChara>)
                put({T::kind, c.id, c.face, c.x, Flip(c.y)});
            else if constexpr (std::is_same_v<T, KovScriptText>) {
                // The count must match the pairs that follow, since it tells where the next
                // command starts. Name 1, text 7, voice 0 and two choices give 3, 1, 7, 0, 2 and
                // then four more words.
                put({T::kind, c.name, c.text, c.voice, int32_t(c.q.size())});
                for (const KovScriptTextQ& q : c.q) put({q.text, q.jump});
            } else if constexpr (std::is_same_v<T, KovScriptBwoi>)
                put({T::kind, c.flag, c.time});
            else if constexpr (std::is_same_v<T, KovScriptCharaMove>)
                put({T::kind, c.id, c.time, c.x, Flip(c.y)});
            else if constexpr (std::is_same_v<T, KovScriptCharaSetFace>)
                put({T::kind, c.id, c.face});
            else if constexpr (std::is_same_v<T, KovScriptSetFlag>)
                put({T::kind, c.id, c.flag});
            else if constexpr (std::is_same_v<T, KovScriptCheckFlag>)
                put({T::kind, c.id, c.jump});
            else if constexpr (std::is_same_v<T, KovScriptFunction>) {
                put({T::kind, c.funcNo, int32_t(c.argArray.size())});
                m_words.insert(m_words.end(), c.argArray.begin(), c.argArray.end());
            } else if constexpr (std::is_same_v<T, KovScriptCharaRot>)
                put({T::kind, c.id, c.time, c.r});
            else if constexpr (std::is_same_v<T, KovScriptCharaScale>)
                put({T::kind, c.id, c.time, c.x, c.y});
            else
                put({T::kind});  // LOAD_WAIT, CHARA_MOVE_WAIT
        },
        command);
}

std::vector<uint8_t> KovScriptWriter::ToBytes(std::span<const int32_t> words) {
    std::vector<uint8_t> bytes(words.size() * 4);
    // Word 3 goes to byte offset 12; the buffer already has its full size.
    for (size_t k = 0; k < words.size(); ++k) KovMain::SetByteFromInt(bytes, words[k], int(4 * k));
    return bytes;
}

}  // namespace tundra

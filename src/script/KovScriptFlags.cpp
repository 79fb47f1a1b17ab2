/*
 * Guards each access to the host's flag array with a range check before the bit helpers touch it.
 */
#include "script/KovScriptFlags.h"

#include <string>

#include "foundation/KovMain.h"
#include "platform/core/Log.h"

namespace tundra {

bool KovScriptFlags::Reaches(int32_t no) const {
    // Two words reach flags 0 to 63; flag 64 gives word 2 and fails.
    if (no >= 0 && size_t(no) / 32 < m_words.size()) return true;
    platform::Log::Once("SCRIPT", "script flag " + std::to_string(no) + " lies beyond the " +
                                      std::to_string(m_words.size() * 32) +
                                      " flags the host gave; it reads as clear and is not written");
    return false;
}

bool KovScriptFlags::Get(int32_t no) const {
    // Presence is tested first, so a host without an array causes no log entry.
    return m_present && Reaches(no) && KovMain::GetBitArray(std::span<const int32_t>(m_words), no);
}

void KovScriptFlags::Set(int32_t no, bool value) {
    if (!m_present || !Reaches(no)) return;
    if (value) KovMain::SetBitArray(m_words, no);
    else KovMain::UnsetBitArray(m_words, no);
}

}  // namespace tundra

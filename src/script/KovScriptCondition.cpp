/*
 * Picks a result from a condition file by walking its groups in order and asking the host function
 * about each condition, until one group holds or the words run out.
 */
#include "script/KovScriptCondition.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "script/KovScriptReader.h"

namespace tundra {

int32_t KovScriptCondition::Evaluate(std::span<const uint8_t> bytes, const KovScriptFunc& func,
                                     void* funcData, std::string_view name) {
    const std::vector<int32_t> w = KovScriptReader::Words(bytes);
    size_t k = 0;
    while (k < w.size()) {
        const int32_t count = w[k];
        if (count < 0) {
            platform::Log::Once("SCRIPT", std::string(name) + ": condition group at word " +
                                              std::to_string(k) + " has a negative count (" +
                                              std::to_string(count) + "); no group holds");
            return -1;
        }
        // The count word, three words per condition and the result: a count of 2 makes 8 words,
        // with the result at k + 7. Computed in 64 bits because a huge count would overflow 32.
        const int64_t length = 3 * int64_t(count) + 2;
        if (int64_t(w.size() - k) < length) {
            platform::Log::Once("SCRIPT", std::string(name) + ": condition group at word " +
                                              std::to_string(k) +
                                              " is cut short by the end of the file; no group holds");
            return -1;
        }
        bool holds = true;
        for (size_t i = 0; i < size_t(count) && holds; ++i) {
            const size_t at = k + 1 + 3 * i;
            const ConditonFuncData condition{w[at], w[at + 1], w[at + 2]};
            // The first failure ends the group, so its later conditions are not asked. The
            // function gets a pointer to a local, valid only during the call.
            holds = func && func(KovScriptSetData{{}, &condition}, funcData) != 0;
        }
        if (holds) return w[k + 1 + 3 * size_t(count)];
        k += size_t(length);
    }
    return -1;
}

}  // namespace tundra

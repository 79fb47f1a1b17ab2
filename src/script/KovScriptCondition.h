#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "script/KovScriptFunc.h"

namespace tundra {

// The condition file: groups of (count a, a conditions of three words f c n, result),
// little-endian 32-bit words like a script file.
class KovScriptCondition {
public:
    // The result word of the first group whose every condition the function holds true
    // (a group of no conditions holds at once); -1 when none does. Without a function no
    // condition holds. A group cut short by the end of the file, or with a negative count,
    // ends the evaluation with -1 and is logged once.
    static int32_t Evaluate(std::span<const uint8_t> bytes, const KovScriptFunc& func,
                            void* funcData, std::string_view name);
};

}  // namespace tundra

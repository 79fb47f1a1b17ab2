#pragma once
#include <optional>
#include <string_view>

#include "foundation/GlobalData.h"

namespace tundra {

// The progress flags by their enum names, for tools and automation scripts that speak
// of flags the way the code does ("FLAG_ID_BG061_CLEAR").
class FlagNames {
public:
    // Empty for FLAG_ID_NON, FLAG_MAX and anything outside the flags.
    static std::string_view Name(GlobalData::FLAG_ID id);
    // Exact, case-sensitive match; none for an unknown name and for FLAG_ID_NON.
    static std::optional<GlobalData::FLAG_ID> FromName(std::string_view name);
};

}  // namespace tundra

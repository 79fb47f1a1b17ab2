#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "script/KovScriptRecords.h"

namespace tundra {

// The first argument of a host function. A FUNCTION command passes its arguments and the
// engine's sound requests pass {kind, detail}, both as ints; the condition facility
// passes one condition instead.
struct KovScriptSetData {
    std::span<const int32_t> ints;
    const ConditonFuncData* condition = nullptr;

    // Argument i, or `missing` when the command passed fewer, so that a function can read
    // what it needs without trusting the script's count.
    int32_t Arg(size_t i, int32_t missing = 0) const { return i < ints.size() ? ints[i] : missing; }
};

// A host function: (argument data, registration data) -> a label to jump to (0 or more),
// ADV_FUNCTION_RETURN_STOP or ADV_FUNCTION_RETURN_CONTINUE. scliptData is the pointer
// stored with the registration (every scene registers its script engine there).
using KovScriptFunc = std::function<int32_t(const KovScriptSetData& setData, void* scliptData)>;

// One registration.
struct KovScriptFuncData {
    int32_t id = 0;
    KovScriptFunc func;
    void* setData = nullptr;
};

// The registrations of one engine, at most one per id, in the order they were first made.
class KovScriptFuncList {
public:
    // Replaces the function and data of an existing registration, else appends one.
    void SetFunction(KovScriptFunc func, int32_t id, void* setData);
    const KovScriptFuncData* Find(int32_t id) const;
    const std::vector<KovScriptFuncData>& Entries() const { return m_function; }

private:
    std::vector<KovScriptFuncData> m_function;
};

}  // namespace tundra

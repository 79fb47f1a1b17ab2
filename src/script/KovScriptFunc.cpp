/*
 * Keeps host functions by id in a plain list that is searched from the front.
 */
#include "script/KovScriptFunc.h"

#include <utility>

namespace tundra {

void KovScriptFuncList::SetFunction(KovScriptFunc func, int32_t id, void* setData) {
    for (KovScriptFuncData& entry : m_function) {
        if (entry.id != id) continue;
        entry.func = std::move(func);
        entry.setData = setData;
        return;
    }
    m_function.push_back({id, std::move(func), setData});
}

// The pointer leads into the vector, so don't keep it across a SetFunction call that may append.
const KovScriptFuncData* KovScriptFuncList::Find(int32_t id) const {
    for (const KovScriptFuncData& entry : m_function)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace tundra

#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/KovJsonFile.h"

namespace tundra {

// True leaves row i out of the list (ids and texts are the whole columns).
using KovJsonStringIndexCheck = std::function<bool(const std::vector<std::string>& stringId,
                                                   const std::vector<std::string>& stringData, int i)>;

// A string table turned into the id -> text list of one language, the language in
// force when the file has been read. A story's own table is one of these; a later
// language change does not rebuild it.
class KovJsonString : public KovJsonFile {
public:
    struct StringData {
        std::string id;
        std::string data;
    };

    explicit KovJsonString(std::string fileName, KovJsonStringIndexCheck func = nullptr);

    // False while the file is loading; the call that finds it read builds the list.
    bool IsInit();
    // The text of the first entry with this id; empty when there is none.
    std::string GetStringData(std::string_view id) const;

private:
    void Build();

    std::vector<StringData> m_stringData;
    bool m_initEnd = false;
    KovJsonStringIndexCheck m_func;
};

}  // namespace tundra

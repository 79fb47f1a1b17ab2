#pragma once
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tundra {

// Prints a compiled script back in the story source language. A script the compiler made
// prints as source that compiles to the same words (with the same texts file).
class ScriptDumper {
public:
    struct Output {
        std::string text;
        bool complete = true;  // false when the file is malformed; the text says where
    };
    // `texts` maps table ids to one language's texts; when given, each say and choice line
    // shows its texts in a comment.
    static Output Dump(std::span<const int32_t> words, std::string_view fileName,
                       const std::map<std::string, std::string>* texts = nullptr);
    // One column of a string table file (root array, header row of language keys);
    // empty when the text is no table or has no such column.
    static std::map<std::string, std::string> ReadTable(std::string_view json,
                                                        std::string_view language);
};

}  // namespace tundra

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundra {

// What compiling one story gives: the script's words and its string table, or the errors.
struct ScriptCompileResult {
    std::vector<int32_t> words;
    std::string table;                // the string table JSON (textN.json)
    std::vector<std::string> errors;  // "file:line: what is wrong", in line order
    bool Ok() const { return errors.empty(); }
};

// Compiles the story source language (see main.cpp) into script words.
class ScriptCompiler {
public:
    // `texts` is the companion texts file, or nothing when the story has none.
    static ScriptCompileResult Compile(std::string_view source, const std::string& sourceName,
                                       std::optional<std::string_view> texts,
                                       const std::string& textsName);
};

}  // namespace tundra

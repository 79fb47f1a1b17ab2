#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// A read-only JSON value for the game: arrays, string-keyed maps (in document order),
// strings and 64-bit integers, plus booleans, null and non-integral numbers so that code
// can tell them apart. A value is a cheap view into a shared parsed document. Nothing
// throws: bad text, a missing key or an index out of range give an invalid value, and
// the typed getters fall back to the default they are given.
class Json {
public:
    enum class Type { Invalid, Null, Bool, Int64, Number, String, Array, Object };

    Json() = default;
    // An invalid value and, if asked, the parser's message when the text is not JSON.
    static Json Parse(std::string_view text, std::string* error = nullptr);

    Type GetType() const;
    bool IsValid() const { return m_node != nullptr; }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    // An integer that fits in 64 signed bits; 1.0 and 2^63 are numbers, not integers.
    bool IsInt64() const { return GetType() == Type::Int64; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    // Elements of an array or members of an object; 0 for anything else.
    size_t Size() const;
    Json At(size_t index) const;

    bool Has(std::string_view key) const;
    Json Get(std::string_view key) const;
    // Member keys in the order the text gives them.
    std::vector<std::string> Keys() const;

    std::string AsString(std::string fallback = {}) const;
    int64_t AsInt64(int64_t fallback = 0) const;
    bool AsBool(bool fallback = false) const;
    // The member's value when it has the asked-for type, else the fallback.
    std::string GetString(std::string_view key, std::string fallback = {}) const;
    int64_t GetInt64(std::string_view key, int64_t fallback = 0) const;

    // Compact JSON text of this value; empty for an invalid value.
    std::string Dump() const;

private:
    using Node = nlohmann::ordered_json;
    Json(std::shared_ptr<const Node> doc, const Node* node) : m_doc(std::move(doc)), m_node(node) {}

    std::shared_ptr<const Node> m_doc;
    const Node* m_node = nullptr;
};

}  // namespace platform

/*
 * Wraps a parsed nlohmann document in small read-only views. Parse puts the tree under a shared
 * pointer, and each view from At or Get copies that pointer beside a raw pointer to its own node,
 * so a child keeps the whole document alive after its parent is gone. The typed readers check the
 * node's type first, which keeps the library from throwing on a mismatch.
 */
#include "platform/json/Json.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace platform {

Json Json::Parse(std::string_view text, std::string* error) {
    try {
        auto doc = std::make_shared<const Node>(Node::parse(text));
        // Taken before the shared pointer is moved into the result; the tree itself stays where it
        // is.
        const Node* root = doc.get();
        if (error) error->clear();
        return Json(std::move(doc), root);
    } catch (const std::exception& e) {
        // Parse errors, and running out of memory on absurd input, both mean "no value".
        if (error) *error = e.what();
        return Json();
    }
}

Json::Type Json::GetType() const {
    if (!m_node) return Type::Invalid;
    switch (m_node->type()) {
        case nlohmann::json::value_t::null: return Type::Null;
        case nlohmann::json::value_t::boolean: return Type::Bool;
        case nlohmann::json::value_t::number_integer: return Type::Int64;
        // The parser stores non-negative integers as unsigned, so a plain 5 comes through here and
        // counts as Int64, while 9223372036854775808 is one past the limit and becomes Number.
        case nlohmann::json::value_t::number_unsigned:
            return m_node->get<uint64_t>() <= uint64_t(std::numeric_limits<int64_t>::max()) ? Type::Int64
                                                                                             : Type::Number;
        case nlohmann::json::value_t::number_float: return Type::Number;
        case nlohmann::json::value_t::string: return Type::String;
        case nlohmann::json::value_t::array: return Type::Array;
        case nlohmann::json::value_t::object: return Type::Object;
        default: return Type::Invalid;  // binary values and discarded parses never reach here
    }
}

size_t Json::Size() const {
    // The library reports size 1 for a scalar such as a string, so anything but a container is
    // turned away first.
    if (!m_node || !(m_node->is_array() || m_node->is_object())) return 0;
    return m_node->size();
}

Json Json::At(size_t index) const {
    if (!m_node || !m_node->is_array() || index >= m_node->size()) return Json();
    // The library's const index operator does no bounds check of its own; the test above is what
    // keeps this valid.
    return Json(m_doc, &(*m_node)[index]);
}

bool Json::Has(std::string_view key) const {
    return m_node && m_node->is_object() && m_node->find(key) != m_node->end();
}

Json Json::Get(std::string_view key) const {
    if (!m_node || !m_node->is_object()) return Json();
    const auto it = m_node->find(key);
    if (it == m_node->end()) return Json();
    return Json(m_doc, &*it);
}

std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    if (!m_node || !m_node->is_object()) return keys;
    keys.reserve(m_node->size());
    for (auto it = m_node->begin(); it != m_node->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::string Json::AsString(std::string fallback) const {
    // An invalid view also fails this test, so the node pointer is not null below.
    if (!IsString()) return fallback;
    return m_node->get_ref<const std::string&>();
}

int64_t Json::AsInt64(int64_t fallback) const {
    if (!IsInt64()) return fallback;
    return m_node->get<int64_t>();
}

bool Json::AsBool(bool fallback) const {
    if (!IsBool()) return fallback;
    return m_node->get<bool>();
}

std::string Json::GetString(std::string_view key, std::string fallback) const {
    // A missing key gives an invalid view, which then takes the same fallback path as a value of
    // the wrong type.
    return Get(key).AsString(std::move(fallback));
}

int64_t Json::GetInt64(std::string_view key, int64_t fallback) const { return Get(key).AsInt64(fallback); }

std::string Json::Dump() const {
    // An invalid value gives an empty string, whereas a JSON null gives the text null.
    if (!m_node) return {};
    // The parser lets only valid UTF-8 in, so nothing is replaced; it keeps dump() from throwing.
    return m_node->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform

/*
 * Parses the one-string form of a binding into its target, handler name and typed argument.
 * ParseBinding cuts the text at the first '(' and the final ')', splits the part before at its
 * last colon, and leaves the rest to ParseArgument. The output binding is written after every
 * check has passed, so a failure fills in the error and leaves the binding as it was.
 */
#include "platform/core/Binding.h"

#include <cctype>
#include <charconv>

namespace platform {
namespace {

bool IsHandlerName(std::string_view s) {
    // The character functions are undefined for negative values, hence the casts to unsigned char.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char ch : s)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
    return true;
}

bool ParseQuoted(std::string_view s, std::string& out) {
    // The size test keeps a single quote mark from serving as both the opening and the closing
    // one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        char ch = s[i];
        if (ch == '"') return false;
        if (ch == '\\') {
            // An escape must not use up the closing quote. In the three characters "\" the
            // backslash is at i = 1, and 1 + 2 >= 3 refuses it.
            if (i + 2 >= s.size() || (s[i + 1] != '"' && s[i + 1] != '\\')) return false;
            ch = s[++i];
        }
        out.push_back(ch);
    }
    return true;
}

bool ParseArgument(std::string_view s, HandlerArg& out) {
    if (s.empty()) {
        out = {};
        return true;
    }
    if (s == "true" || s == "false") {
        out = HandlerArg::Bool(s == "true");
        return true;
    }
    if (s.front() == '"') {
        std::string text;
        if (!ParseQuoted(s, text)) return false;
        out = HandlerArg::String(std::move(text));
        return true;
    }
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The whole text must be used, so "3x" fails, as do a leading space or plus sign and a number
    // too large for int.
    if (ec != std::errc() || ptr != end) return false;
    out = HandlerArg::Int(value);
    return true;
}

}  // namespace

bool ParseBinding(std::string_view text, Binding& out, std::string& error) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    const size_t open = text.find('(');
    // back() is reached when a '(' was found, so the text is not empty there.
    if (open == std::string_view::npos || text.back() != ')') {
        error = "the binding " + quoted + " must end in a call: Handler(argument)";
        return false;
    }
    const std::string_view head = text.substr(0, open);
    // In "^OnClick(3)" the size is 11 and open is 8, so the argument is 11 - 8 - 2 = 1 character
    // from position 9.
    const std::string_view argument = text.substr(open + 1, text.size() - open - 2);
    // Only the head is searched, so a colon inside a string argument does no harm.
    const size_t colon = head.rfind(':');
    std::string_view target, handler;
    if (colon != std::string_view::npos) {
        target = head.substr(0, colon);
        handler = head.substr(colon + 1);
    } else if (!head.empty() && head[0] == '^') {
        target = Binding::kNearestWithHandler;
        handler = head.substr(1);
    }
    if (target.empty()) {
        error = "the binding " + quoted + " needs a target: \"^Handler(...)\" or \"path:Handler(...)\"";
        return false;
    }
    if (!IsHandlerName(handler)) {
        error = "the binding " + quoted + " has no valid handler name";
        return false;
    }
    HandlerArg arg;
    if (!ParseArgument(argument, arg)) {
        error = "the binding " + quoted + " has an argument that is not an int, true/false or a \"string\"";
        return false;
    }
    out.target = std::string(target);
    // A reused Binding must not keep the component filter or the resolved call of its earlier
    // content.
    out.component.clear();
    out.handler = std::string(handler);
    out.arg = std::move(arg);
    out.resolved = {};
    return true;
}

}  // namespace platform

/*
 * Checks a web address and hands it to SDL, or appends it to a process-wide list in headless runs.
 * The check comes first in both cases, so the list holds just what a normal run would have passed
 * on.
 */
#include "platform/system/OpenUrl.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/system/Headless.h"

namespace platform {
namespace {

std::vector<std::string>& Opened() {
    static std::vector<std::string> urls;
    return urls;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A refused address may hold anything; keep the log line on one readable line.
std::string Printable(std::string_view url) {
    constexpr size_t kMax = 200;
    std::string out;
    // The limit counts bytes of the address, not of the output, where an escaped byte takes four
    // characters: a line feed becomes \x0a.
    for (size_t i = 0; i < url.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else return false;
    for (const char ch : url) {
        // As a signed char, a byte from 0x80 up would be negative and be refused as a control
        // character.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const size_t hostEnd = rest.find_first_of("/?#");
    return hostEnd != 0 && !rest.empty();
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warn("SYSTEM", "refused to open \"" + Printable(url) + "\"");
        return false;
    }
    if (IsHeadless()) {
        Opened().push_back(url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("SYSTEM", "could not open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& OpenedUrls() { return Opened(); }
void ClearOpenedUrls() { Opened().clear(); }

}  // namespace platform

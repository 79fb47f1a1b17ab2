/*
 * Turns the window's size and fullscreen flag into JSON and back, with a file as storage. Reading
 * checks the type and range of each value before a settings object exists, so a bad file gives the
 * defaults instead of a half-filled object. Fitting to a desktop is a separate step on a copy and
 * leaves the loaded values as they were.
 */
#include "platform/system/WindowSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/system/FileIO.h"

namespace platform {
namespace {

// A settings file is a few dozen bytes; anything much larger is not ours.
constexpr size_t kMaxFileBytes = 4096;

// The type test comes first, so 540.0 or "540" is refused before a conversion. Reading 64 bits
// keeps 4294967836 from wrapping to 540 and passing as an int.
bool SideInLimits(const nlohmann::json& v, int low) {
    return v.is_number_integer() && v.get<int64_t>() >= low && v.get<int64_t>() <= WindowSettings::kMaxSide;
}

}  // namespace

std::optional<WindowSettings> WindowSettings::Parse(std::string_view text) {
    // With exceptions off, a syntax error gives a discarded value, which the object test below
    // turns away like an array or a bare number.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return std::nullopt;
    const auto w = doc.find("width"), h = doc.find("height"), full = doc.find("fullscreen");
    if (w == doc.end() || h == doc.end() || !SideInLimits(*w, kMinWidth) || !SideInLimits(*h, kMinHeight))
        return std::nullopt;
    if (full != doc.end() && !full->is_boolean()) return std::nullopt;
    WindowSettings s;
    s.width = w->get<int>();
    s.height = h->get<int>();
    s.fullscreen = full != doc.end() && full->get<bool>();
    return s;
}

std::string WindowSettings::ToJson() const {
    return nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump() + "\n";
}

WindowSettings WindowSettings::Load(const std::string& path) {
    const auto bytes = FileIO::ReadWholeFile(path, kMaxFileBytes);
    // An unreadable file gives the defaults without a log line; only content that fails to parse
    // is reported.
    if (!bytes) return {};
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto s = Parse(text)) return *s;
    Log::Warn("WINDOW", "\"" + path + "\" is damaged; the window starts at its default size");
    return {};
}

bool WindowSettings::Save(const std::string& path) const {
    const std::string text = ToJson();
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (FileIO::WriteFileAtomic(path, std::span<const uint8_t>(data, text.size()))) return true;
    Log::Warn("WINDOW", "could not keep the window's size in \"" + path + "\"");
    return false;
}

WindowSettings WindowSettings::FittedTo(int desktopWidth, int desktopHeight) const {
    WindowSettings s = *this;
    if (!HasSize() || desktopWidth <= 0 || desktopHeight <= 0) return s;
    // The 1.0 keeps a small window from growing. 540x960 on a 1920x720 desktop: min(1, 3.56, 0.75)
    // = 0.75, giving 405x720.
    const double shrink = std::min({1.0, double(desktopWidth) / width, double(desktopHeight) / height});
    // The minimum wins over the desktop: at 240 pixels high, 540x960 shrinks to 135x240 and is
    // raised to 180x320.
    s.width = std::max(kMinWidth, int(std::floor(width * shrink)));
    s.height = std::max(kMinHeight, int(std::floor(height * shrink)));
    return s;
}

}  // namespace platform

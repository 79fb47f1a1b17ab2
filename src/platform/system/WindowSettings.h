#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The window as the player left it: its size in window units and whether it filled the
// desktop. Kept in a small JSON file beside the save ({"width": 540, "height": 960,
// "fullscreen": false}); a missing or damaged file means the defaults, never an error
// the player sees.
struct WindowSettings {
    // Below this a portrait picture is too small to tap; above it no desktop exists.
    static constexpr int kMinWidth = 180;
    static constexpr int kMinHeight = 320;
    static constexpr int kMaxSide = 16384;
    static constexpr const char* kFileName = "window.json";

    int width = 0;  // 0: the program's default size
    int height = 0;
    bool fullscreen = false;

    bool HasSize() const { return width > 0 && height > 0; }

    // The settings in `text`; none when it is not an object with a whole-number width and
    // height inside the limits above (fullscreen may be left out, and is then off).
    static std::optional<WindowSettings> Parse(std::string_view text);
    std::string ToJson() const;

    // Parse of the file's content; the defaults when it is missing or damaged (logged
    // once: a damaged file is replaced at the next save).
    static WindowSettings Load(const std::string& path);
    // Through the same replace-on-rename path as the save, so a crash leaves the old file
    // or the new one. False (and logged) when the write failed.
    bool Save(const std::string& path) const;

    // The size no larger than a desktop of `desktopWidth` x `desktopHeight` (a desktop
    // that reports no size leaves it as it is), keeping its shape; never below the minimum.
    WindowSettings FittedTo(int desktopWidth, int desktopHeight) const;
};

}  // namespace platform

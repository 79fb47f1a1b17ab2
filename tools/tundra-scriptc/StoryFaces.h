#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tundra {

// The face names a story uses for the characters' face numbers 1 to 7 (normal, angry,
// sad, smiling, glaring, surprised, troubled).
inline constexpr std::array<std::string_view, 7> kStoryFaces = {
    "normal", "angry", "sad", "smile", "glare", "surprised", "troubled",
};

inline std::optional<int32_t> StoryFaceNumber(std::string_view name) {
    for (size_t i = 0; i < kStoryFaces.size(); ++i)
        if (kStoryFaces[i] == name) return int32_t(i + 1);
    return std::nullopt;
}

// The name of a face number, or empty when it has none (the dump then prints the number).
inline std::string_view StoryFaceName(int32_t face) {
    return face >= 1 && face <= int32_t(kStoryFaces.size()) ? kStoryFaces[size_t(face - 1)]
                                                             : std::string_view();
}

inline constexpr std::string_view StoryFaceList() {
    return "normal, angry, sad, smile, glare, surprised, troubled";
}

}  // namespace tundra

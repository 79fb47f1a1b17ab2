#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tundra {

// Scene functions a story calls by name instead of `call N ...`. The ids are the ones the
// scenes register for scripts; each row is one spelling with its parameters:
// 'c' a character name, 'n' a number, 'l' a label.
struct StoryFunction {
    std::string_view words;   // the command words, space separated
    int32_t id;               // host function id
    std::string_view params;  // one letter per argument word
};

inline constexpr std::array<StoryFunction, 11> kStoryFunctions = {{
    {"front", 1, "c"},              // bring a character to the front
    {"anim", 2, "cn"},              // start animation n of a character
    {"wait anim", 5, "cn"},         // wait until that animation has played
    {"music", 14, "n"},             // fade music n in
    {"music stop", 15, ""},         // fade the music out
    {"sound", 16, "n"},             // play sound n now
    {"sound", 16, "nn"},            // play sound n after a delay in ms
    {"if japanese jump", 17, "l"},  // go to the label when the game speaks Japanese
    {"if progress jump", 18, "l"},  // go to the label once story scene 7 has been seen
    {"alpha", 19, "cnn"},           // fade a character to opacity 0..255 over ms
    {"review", 20, ""},             // ask for a store review and wait for the answer
}};

}  // namespace tundra

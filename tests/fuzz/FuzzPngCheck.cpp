// Pictures from outside: whatever the chunk walk lets through must decode without hanging
// or reading out of bounds, to the size its header declared and within the banner's limits.
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "ads/MyBanner.h"
#include "platform/gfx/PngCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::PictureLimits& limits = tundra::MyBanner::kPictureLimits;
    const platform::PngCheck::Result check = platform::PngCheck::Check(std::span(data, size), limits);
    if (!check.ok) return 0;
    if (check.width == 0 || check.height == 0 || check.width > limits.maxSide || check.height > limits.maxSide ||
        uint64_t(check.width) * check.height > limits.maxPixels)
        __builtin_trap();
    SDL_RWops* in = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* picture = IMG_LoadPNG_RW(in);
    SDL_RWclose(in);
    if (picture && (uint32_t(picture->w) != check.width || uint32_t(picture->h) != check.height)) __builtin_trap();
    SDL_FreeSurface(picture);
    return 0;
}

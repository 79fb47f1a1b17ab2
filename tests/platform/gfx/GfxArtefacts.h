#pragma once
// Pictures the graphics tests keep for people to look at: build/test-artifacts/gfx.
#include <filesystem>

inline std::filesystem::path ArtefactDir() {
    const std::filesystem::path dir =
        std::filesystem::path(TUNDRA_BUILD_ASSETS).parent_path() / "test-artifacts" / "gfx";
    std::filesystem::create_directories(dir);
    return dir;
}

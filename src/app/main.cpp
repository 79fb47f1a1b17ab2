#include "app/TundraMain.h"

// An installed copy finds its assets beside itself; the build's own binary uses the build's.
int main(int argc, char** argv) {
    const std::string assets = tundra::AssetsBesideProgram(TUNDRA_INSTALLED_ASSETS, TUNDRA_DEFAULT_ASSETS);
    return tundra::RunTundra(argc, argv, assets.c_str());
}

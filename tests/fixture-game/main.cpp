// The game with two fixture rooms added, for whole-game runs whose rooms must not change
// when the house does. Everything else is the game's own program.
#include "FixtureRooms.h"
#include "app/TundraMain.h"
#include "platform/core/ComponentRegistry.h"

int main(int argc, char** argv) {
    fixture::RegisterFixtureRooms(platform::ComponentRegistry::Instance());
    return tundra::RunTundra(argc, argv, TUNDRA_DEFAULT_ASSETS);
}

#include "app/TundraMain.h"

int main(int argc, char** argv) { return tundra::RunTundra(argc, argv, TUNDRA_DEFAULT_ASSETS); }

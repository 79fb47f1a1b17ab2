#pragma once

namespace tundra {
// Lets the automation's "dump" step report the global game state and the sounding sources.
void RegisterGameStateReport();
}  // namespace tundra

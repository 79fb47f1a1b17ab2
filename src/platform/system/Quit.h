#pragma once

namespace platform {

// The frame loop ends after the frame in which a quit was asked for.
void RequestQuit();
bool IsQuitRequested();
// Tests and a restarted loop begin without a pending quit.
void ClearQuitRequest();

}  // namespace platform

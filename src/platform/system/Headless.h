#pragma once

namespace platform {

// Headless runs (tests, automation, `--headless`) have no window and no audio device:
// system services record what they would have done instead of reaching the desktop,
// and the frame loop never sleeps.
void SetHeadless(bool headless);
bool IsHeadless();

}  // namespace platform

#include "platform/system/Quit.h"

#include <atomic>

namespace platform {
namespace {
// Atomic because a window-close or signal handler may ask from outside the frame.
std::atomic<bool> g_quit{false};
}  // namespace

void RequestQuit() { g_quit = true; }
bool IsQuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

}  // namespace platform

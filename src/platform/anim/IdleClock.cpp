/*
 * Adds up the seconds since the last input in one counter shared by the whole process, which
 * activity or a headless run sets back to zero.
 */
#include "platform/anim/IdleClock.h"

#include "platform/system/Headless.h"

namespace platform {
namespace {

double g_idle = 0;

}  // namespace

void IdleClock::Tick(float dt, bool active) {
    if (active || IsHeadless()) g_idle = 0;
    else if (dt > 0) g_idle += dt;
}

bool IdleClock::DecorationsResting() { return !IsHeadless() && g_idle >= kDecorationsRestAfter; }

double IdleClock::IdleSeconds() { return g_idle; }

void IdleClock::Reset() { g_idle = 0; }

}  // namespace platform

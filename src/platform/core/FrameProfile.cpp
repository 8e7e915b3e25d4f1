#include "platform/core/FrameProfile.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace FrameProfile {
namespace {
using Clock = std::chrono::steady_clock;

// A section change reads the clock twice, and a frame has a few hundred of them (a collision
// callback or an animator each opens one): the time-stamp counter costs a fraction of a
// system clock read. Its ticks become seconds through the system clock read at the start and
// the end of the measured stretch; where there is no such counter the system clock is the tick.
std::int64_t ticks() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<std::int64_t>(__rdtsc());
#else
    return Clock::now().time_since_epoch().count();
#endif
}

std::array<std::int64_t, static_cast<int>(Section::Count)> gTicks{};
Section gCurrent = Section::Other;
std::int64_t gSince = 0;
int gFrameDepth = 0;
// The stretch the tick rate is taken over: since the profile was first turned on (or reset).
Clock::time_point gRateClock;
std::int64_t gRateTicks = 0;

void charge() {
    const std::int64_t now = ticks();
    if (gFrameDepth > 0) gTicks[static_cast<int>(gCurrent)] += now - gSince;
    gSince = now;
}

void startRate() {
    gRateClock = Clock::now();
    gRateTicks = ticks();
}

double secondsPerTick() {
    const double seconds = std::chrono::duration<double>(Clock::now() - gRateClock).count();
    const auto elapsed = static_cast<double>(ticks() - gRateTicks);
    return elapsed > 0 ? seconds / elapsed : 0.0;
}
}  // namespace

namespace detail {
bool gOn = false;

Section enter(Section s) {
    const Section previous = gCurrent;
    // Same section inside itself: nothing to split.
    if (s != previous) {
        charge();
        gCurrent = s;
    }
    return previous;
}

void leave(Section previous) {
    if (gCurrent != previous) {
        charge();
        gCurrent = previous;
    }
}

void beginFrame() {
    if (gFrameDepth++ == 0) gSince = ticks();
}

void endFrame() {
    if (gFrameDepth == 0) return;
    charge();
    --gFrameDepth;
}
}  // namespace detail

bool enabled() {
    return detail::gOn;
}

void setEnabled(bool on) {
    if (on && !detail::gOn) {
        gSince = ticks();
        gCurrent = Section::Other;
        gFrameDepth = 0;
        if (gRateTicks == 0) startRate();
    } else if (!on && detail::gOn) {
        charge();
        gFrameDepth = 0;
    }
    detail::gOn = on;
}

std::array<double, static_cast<int>(Section::Count)> totals() {
    if (detail::gOn) charge();
    const double k = secondsPerTick();
    std::array<double, static_cast<int>(Section::Count)> out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = k * static_cast<double>(gTicks[i]);
    return out;
}

void reset() {
    gTicks.fill(0);
    gSince = ticks();
    startRate();
}

const char* name(Section s) {
    switch (s) {
        case Section::Other:
            return "other";
        case Section::Physics:
            return "physics";
        case Section::Glue:
            return "glue";
        case Section::Animation:
            return "animation";
        case Section::Behaviours:
            return "behaviours";
        case Section::Bot:
            return "bot";
        case Section::Gui:
            return "gui";
        case Section::Count:
            break;
    }
    return "?";
}

}  // namespace FrameProfile

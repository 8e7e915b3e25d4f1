#include "platform/core/FrameProfile.h"

#include <chrono>

namespace FrameProfile {
namespace {
using Clock = std::chrono::steady_clock;
std::array<double, static_cast<int>(Section::Count)> gTotals{};
Section gCurrent = Section::Other;
Clock::time_point gSince;

void charge() {
    const Clock::time_point now = Clock::now();
    gTotals[static_cast<int>(gCurrent)] += std::chrono::duration<double>(now - gSince).count();
    gSince = now;
}
}  // namespace

namespace detail {
bool gOn = false;

Section enter(Section s) {
    charge();
    const Section previous = gCurrent;
    gCurrent = s;
    return previous;
}

void leave(Section previous) {
    charge();
    gCurrent = previous;
}
}  // namespace detail

bool enabled() {
    return detail::gOn;
}

void setEnabled(bool on) {
    if (on && !detail::gOn) {
        gSince = Clock::now();
        gCurrent = Section::Other;
    } else if (!on && detail::gOn) {
        charge();
    }
    detail::gOn = on;
}

std::array<double, static_cast<int>(Section::Count)> totals() {
    if (detail::gOn) charge();
    return gTotals;
}

void reset() {
    gTotals.fill(0);
    gSince = Clock::now();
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

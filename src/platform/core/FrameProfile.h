#pragma once
// Where a frame's time goes, by section, for benchmarks: off by default (one branch per
// section change); when on, the time since the last change is charged to the open section.
// Sections nest: opening one pauses the one around it until it closes.
//
// Only time inside a frame (a FrameProfile::Frame scope, which the run loop opens around each
// frame) is charged: start-up, content loading and the teardown after the last frame are not
// part of any frame's split.
#include <array>
#include <cstdint>

namespace FrameProfile {

enum class Section : std::uint8_t {
    Other,       // the frame outside any section below
    Physics,     // Bullet's step
    Glue,        // the engine's physics bookkeeping around the step (sync, write-back, events)
    Animation,   // animators
    Behaviours,  // the game's own scripts: AI, weapons, missions
    Bot,         // the autoplay bot and the session script
    Gui,         // GUI layout and drawing, the scene's render pass
    Count
};

bool enabled();
void setEnabled(bool on);
// Seconds charged to each section since the last reset.
std::array<double, static_cast<int>(Section::Count)> totals();
void reset();
const char* name(Section s);

namespace detail {
extern bool gOn;
Section enter(Section s);
void leave(Section previous);
void beginFrame();
void endFrame();
}  // namespace detail

class Scope {
public:
    explicit Scope(Section s) {
        if (detail::gOn) {
            active_ = true;
            previous_ = detail::enter(s);
        }
    }
    ~Scope() {
        if (active_) detail::leave(previous_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    bool active_ = false;
    Section previous_ = Section::Other;
};

// One frame of the run loop: time from here to the end of the scope is charged, to Other
// where no section is open. A frame inside a frame is part of the outer one.
class Frame {
public:
    Frame() {
        if (detail::gOn) {
            active_ = true;
            detail::beginFrame();
        }
    }
    ~Frame() {
        if (active_) detail::endFrame();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    bool active_ = false;
};

}  // namespace FrameProfile

#pragma once
// Draws the full-screen ad the ad network is showing and takes every click while it is up:
// the game underneath keeps running but hears nothing until the ad is closed.
#include "platform/math/Rect.h"

union SDL_Event;
class InputState;

namespace AdOverlay {
// Where the close button sits once it shows, in screen pixels from the top-left: the top-left
// corner, clear of every game button.
Rect closeButtonRect();
// Input that did not come through the window (scripts, the autoplay bot): a pointer released
// on the close button closes the ad, as a tap would.
void handleInput(const InputState& input);
// True when the event belongs to the ad (the game must not see it).
bool handleEvent(const SDL_Event& event);
// Draws the ad over everything; call after the frame's GUI pass.
void draw();
}  // namespace AdOverlay

#pragma once
// Draws the full-screen ad the ad network is showing and takes all input while it is up: the
// game underneath hears nothing from any source (window, pad, script, bot) until the ad is
// closed, and its clock stands still. The engine frame drives it once ads are in use.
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
// Hands the ad network and this overlay to the engine frame of the current context: the ad
// keeps its own time from each frame's real length, input is handled as above and then hidden
// from the game while an ad covers the screen (and in the frame its close button is pressed),
// and the ad is drawn after the frame's GUI. The ad network calls it when it is first used.
void attachToFrame();
// True when the event belongs to the ad (the game must not see it): every press, motion and
// text while it is up, and the release that closes it. Other releases go on, so nothing held
// from before the ad stays held after it.
bool handleEvent(const SDL_Event& event);
// Draws the ad over everything; call after the frame's GUI pass.
void draw();
}  // namespace AdOverlay

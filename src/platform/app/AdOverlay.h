#pragma once
// Draws the full-screen ad the ad network is showing and takes every click while it is up:
// the game underneath keeps running but hears nothing until the ad is closed.
union SDL_Event;

namespace AdOverlay {
// True when the event belongs to the ad (the game must not see it).
bool handleEvent(const SDL_Event& event);
// Draws the ad over everything; call after the frame's GUI pass.
void draw();
}  // namespace AdOverlay

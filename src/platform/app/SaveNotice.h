#pragma once
// While progress cannot be saved (a full disk, a folder that cannot be made again), the player
// sees one line at the top of the screen and the app retries the save every few seconds.
#include <string>

namespace SaveNotice {
constexpr float kRetrySeconds = 2;
// Once a frame, with the frame's unscaled length.
void update(float dt);
// The line on screen; empty while saves work.
std::string text();
void draw();
}  // namespace SaveNotice

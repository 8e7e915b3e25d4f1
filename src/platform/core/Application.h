#pragma once
// What the game may ask of the application around it.
namespace Application {
// Ends the main loop after the current frame.
void quit();
bool quitRequested();
void resetQuit();
bool isHeadless();
void setHeadless(bool headless);
// Frame cap; -1 leaves the pace to the display.
int targetFrameRate();
void setTargetFrameRate(int fps);
}  // namespace Application

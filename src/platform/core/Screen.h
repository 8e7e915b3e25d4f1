#pragma once
// The drawable size of the game's screen in pixels. The window (or the headless run, at a fixed
// 1280x720) keeps it current; GUI code lays itself out from it.
namespace Screen {
int width();
int height();
float dpi();
void setSize(int width, int height);
void setDpi(float dpi);
// Device sleep policy (what a phone would do when idle); recorded on desktop.
enum class SleepTimeout { SystemSetting, NeverSleep };
void setSleepTimeout(SleepTimeout timeout);
SleepTimeout sleepTimeout();
}  // namespace Screen

inline float screenWidth() {
    return static_cast<float>(Screen::width());
}
inline float screenHeight() {
    return static_cast<float>(Screen::height());
}

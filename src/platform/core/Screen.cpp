/*
 * Keeps the screen's size, dpi and sleep setting in file-level variables that setters overwrite
 * and getters return. Width and height are raised to at least 1, so dividing by them is defined.
 */
#include "platform/core/Screen.h"

namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpi = 96;
Screen::SleepTimeout gSleep = Screen::SleepTimeout::SystemSetting;
}  // namespace

namespace Screen {
int width() {
    return gWidth;
}
int height() {
    return gHeight;
}
float dpi() {
    return gDpi;
}
void setSize(int w, int h) {
    gWidth = w > 0 ? w : 1;
    gHeight = h > 0 ? h : 1;
}
void setDpi(float d) {
    gDpi = d;
}
void setSleepTimeout(SleepTimeout t) {
    gSleep = t;
}
SleepTimeout sleepTimeout() {
    return gSleep;
}
}  // namespace Screen

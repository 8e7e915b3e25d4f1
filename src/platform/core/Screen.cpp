/*
 * Keeps screen size, dpi and sleep setting in the current engine context, so separate contexts do
 * not share them.
 */
#include "platform/core/Screen.h"

#include "platform/core/EngineContext.h"

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    Screen::SleepTimeout sleep = Screen::SleepTimeout::SystemSetting;
};
ScreenState& st() {
    return EngineContext::current().get<ScreenState>();
}
}  // namespace

namespace Screen {
int width() {
    return st().width;
}
int height() {
    return st().height;
}
float dpi() {
    return st().dpi;
}
void setSize(int w, int h) {
    // Each side is at least 1: setSize(0, 720) stores 1 by 720.
    st().width = w > 0 ? w : 1;
    st().height = h > 0 ? h : 1;
}
void setDpi(float d) {
    st().dpi = d;
}
void setSleepTimeout(SleepTimeout t) {
    st().sleep = t;
}
SleepTimeout sleepTimeout() {
    return st().sleep;
}
}  // namespace Screen

/*
 * Holds process-wide values behind free functions; a quit request is only a flag that stays set
 * until resetQuit, and the headless flag starts out true.
 */
#include "platform/core/Application.h"

namespace {
bool gQuit = false;
bool gHeadless = true;
int gTargetFrameRate = -1;
}  // namespace

namespace Application {
void quit() {
    gQuit = true;
}
bool quitRequested() {
    return gQuit;
}
void resetQuit() {
    gQuit = false;
}
bool isHeadless() {
    return gHeadless;
}
void setHeadless(bool headless) {
    gHeadless = headless;
}
int targetFrameRate() {
    return gTargetFrameRate;
}
void setTargetFrameRate(int fps) {
    gTargetFrameRate = fps;
}
}  // namespace Application

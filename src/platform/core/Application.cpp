/*
 * Keeps the quit flag, headless flag and frame cap in the current EngineContext, so each call acts
 * on whichever context is current at that moment. Quitting only raises a flag, which stays up
 * until resetQuit().
 */
#include "platform/core/Application.h"

#include "platform/core/EngineContext.h"

namespace {
struct AppState {
    bool quit = false;
    bool headless = true;
    int targetFrameRate = -1;
};
AppState& st() {
    return EngineContext::current().get<AppState>();
}
}  // namespace

namespace Application {
void quit() {
    st().quit = true;
}
bool quitRequested() {
    return st().quit;
}
void resetQuit() {
    st().quit = false;
}
bool isHeadless() {
    return st().headless;
}
void setHeadless(bool headless) {
    st().headless = headless;
}
int targetFrameRate() {
    return st().targetFrameRate;
}
void setTargetFrameRate(int fps) {
    st().targetFrameRate = fps;
}
}  // namespace Application

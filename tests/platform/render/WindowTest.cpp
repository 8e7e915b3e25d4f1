// The SDL window on the offscreen driver: default size, Screen kept current, events.
#include "RenderTestUtil.h"

#include "platform/core/Screen.h"

#include <gtest/gtest.h>

namespace {
// Hides the window and picks the offscreen driver whatever s asks for. On failure the result is
// null and the reason is left in error for the test's message.
std::unique_ptr<SdlWindow> makeWindow(std::string& error, WindowSettings s = {}) {
    s.hidden = true;
    s.offscreen = true;
    return SdlWindow::create(s, &error);
}

// Builds the event by hand with the window's own id, because handleEvent() goes by that id to
// decide whether an event is for it. Nothing passes through SDL's queue.
SDL_Event windowEvent(const SdlWindow& w, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w.sdlWindow());
    e.window.event = what;
    return e;
}
}  // namespace

TEST(Window, OpensAt1280x720WithAGl33CoreContextAndSetsTheScreen) {
    std::string error;
    auto w = makeWindow(error);
    // Has to stand before the first use of w, which is null when no window could be made.
    SKIP_WITHOUT_GL_BECAUSE(!w, "no GL context on this machine: " + error);
    EXPECT_EQ(w->width(), 1280);
    EXPECT_EQ(w->height(), 720);
    EXPECT_EQ(Screen::width(), w->drawableWidth());
    EXPECT_EQ(Screen::height(), w->drawableHeight());
    EXPECT_EQ(w->title(), "Tormevik");
    EXPECT_EQ(w->api(), GraphicsApi::OpenGL33);
    EXPECT_NE(w->graphicsInfo().find("Core"), std::string::npos) << w->graphicsInfo();
    w->setTitle("Mission 3");
    EXPECT_EQ(w->title(), "Mission 3");
}

TEST(Window, ResizingKeepsTheScreenAtTheDrawableSize) {
    std::string error;
    auto w = makeWindow(error);
    SKIP_WITHOUT_GL_BECAUSE(!w, "no GL context on this machine: " + error);
    w->setSize(640, 360);
    EXPECT_EQ(Screen::width(), w->drawableWidth());
    EXPECT_EQ(Screen::height(), w->drawableHeight());
    EXPECT_EQ(Screen::width(), 640);
    // A wrong size on purpose: without it the 640 left by setSize() would satisfy the checks even
    // if the event did nothing.
    Screen::setSize(1, 1);
    EXPECT_TRUE(w->handleEvent(windowEvent(*w, SDL_WINDOWEVENT_SIZE_CHANGED)));
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
}

TEST(Window, MinimiseRestoreCloseAndQuitEvents) {
    std::string error;
    auto w = makeWindow(error);
    SKIP_WITHOUT_GL_BECAUSE(!w, "no GL context on this machine: " + error);
    EXPECT_FALSE(w->minimized());
    w->handleEvent(windowEvent(*w, SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(w->minimized());
    w->handleEvent(windowEvent(*w, SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(w->minimized());
    EXPECT_FALSE(w->closeRequested());
    w->handleEvent(windowEvent(*w, SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(w->closeRequested());
    // Cleared first, so that the request seen after the quit event cannot be left over from the
    // close event.
    w->clearCloseRequest();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(w->handleEvent(quit));
    EXPECT_TRUE(w->closeRequested());
    // Another window's events are not ours.
    SDL_Event other = windowEvent(*w, SDL_WINDOWEVENT_MINIMIZED);
    // An id that is not this window's: the event must be refused and the state, restored above,
    // must not change.
    other.window.windowID += 100;
    EXPECT_FALSE(w->handleEvent(other));
    EXPECT_FALSE(w->minimized());
}

TEST(Window, FullscreenToggles) {
    std::string error;
    auto w = makeWindow(error);
    SKIP_WITHOUT_GL_BECAUSE(!w, "no GL context on this machine: " + error);
    w->toggleFullscreen();
    EXPECT_TRUE(w->fullscreen());
    w->toggleFullscreen();
    EXPECT_FALSE(w->fullscreen());
    EXPECT_EQ(Screen::width(), w->drawableWidth());
}

TEST(Window, SwapsWithoutTrouble) {
    std::string error;
    auto w = makeWindow(error);
    SKIP_WITHOUT_GL_BECAUSE(!w, "no GL context on this machine: " + error);
    for (int i = 0; i < 3; ++i)
        w->swap();
    // A swap gives nothing to compare, so returning three times without a crash is the whole test.
    SUCCEED();
}

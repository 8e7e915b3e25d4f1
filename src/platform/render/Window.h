#pragma once
// The game's window and its GL context. Its drawable size (pixels, which on a high-DPI screen
// is more than the window's size in screen units) is the Screen size the game lays out from.
//
// Created through the SDL back end (SdlWindow.h, which the app loop uses for events); this
// header carries no SDL types, so game-side code may hold a Window.
#include <memory>
#include <string>

enum class GraphicsApi {
    OpenGL33,    // desktop: OpenGL 3.3 core profile
    OpenGLES30,  // what a phone runs; also available on desktop Mesa to check the shaders
};

struct WindowSettings {
    std::string title = "Tormevik";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;  // borderless fullscreen on the current display
    bool vsync = true;
    bool highDpi = true;
    bool hidden = false;
    // SDL's offscreen video driver: a real GL context with no display (tests, CI, headless
    // screenshots). Decided by the first window of the process; SDL_VIDEODRIVER=offscreen in
    // the environment does the same.
    bool offscreen = false;
    GraphicsApi api = GraphicsApi::OpenGL33;
};

class Window {
public:
    virtual ~Window() = default;

    // Null, with the reason in error, when no window or GL context can be made.
    static std::unique_ptr<Window> create(const WindowSettings& settings = {},
                                          std::string* error = nullptr);

    virtual const std::string& title() const = 0;
    virtual void setTitle(const std::string& title) = 0;

    // In screen units, and the drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual void setSize(int width, int height) = 0;

    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    void toggleFullscreen() { setFullscreen(!fullscreen()); }

    // Minimised windows show nothing: the app loop skips drawing while this is set.
    virtual bool minimized() const = 0;
    // The user asked to close the window (or quit the application).
    virtual bool closeRequested() const = 0;
    virtual void clearCloseRequest() = 0;

    virtual bool vsync() const = 0;
    virtual void setVsync(bool on) = 0;
    virtual bool visible() const = 0;
    virtual void show() = 0;
    virtual void hide() = 0;

    virtual GraphicsApi api() const = 0;
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe ...": for the start-up log line.
    virtual std::string graphicsInfo() const = 0;

    virtual void makeCurrent() = 0;
    // Shows the frame drawn since the last swap.
    virtual void swap() = 0;
};

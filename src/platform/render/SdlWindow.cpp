/*
 * Opens an SDL window with an OpenGL context and keeps Screen in step with its size and DPI.
 * Creation follows a fixed order: video driver, GL library, attributes, window, context, version
 * check, then vsync and Screen. A failed step stores its reason in error and returns null, and the
 * destructor releases whatever had been made. Events and the calls that change the size go through
 * updateScreen, while a request to close only sets a flag.
 */
#include "platform/render/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/internal/GlApi.h"

namespace {
// Returns false so that a caller can report and return in one statement; error may be null.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Once per process; see the note in SdlWindow.h on why it is never undone.
bool startVideo(bool offscreen, std::string* error) {
    // SDL reads this hint when video starts, so it must come first; override priority makes it win
    // over the environment variable. If video is already running, the driver in use stays.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(error, std::string("SDL video: ") + SDL_GetError());
    static bool glLoaded = false;
    // The flag is set only after success, so a failed load is tried again by the next window.
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            return fail(error, std::string("GL library: ") + SDL_GetError());
        glLoaded = true;
    }
    return true;
}
}  // namespace

std::unique_ptr<Window> Window::create(const WindowSettings& settings, std::string* error) {
    return SdlWindow::create(settings, error);
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowSettings& settings, std::string* error) {
    if (!startVideo(settings.offscreen, error)) return nullptr;

    // GL attributes are global to SDL and outlast a window, so leftovers are reset. They must be
    // set before SDL_CreateWindow, which picks the pixel format from them.
    SDL_GL_ResetAttributes();
    const bool es = settings.api == GraphicsApi::OpenGLES30;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    // These sizes are minimums; the driver may give more.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Desktop fullscreen covers the screen at its present resolution instead of switching the
    // display mode.
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // From here on w owns what is created, so each early return below also cleans up.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->title_ = settings.title;
    w->api_ = settings.api;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->window_) {
        fail(error, std::string("window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(error, std::string(es ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // A context older than GL 3 does not know this query and leaves major at 0, so it fails the
    // check as well.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) {
        fail(error, "GL 3 or later needed, got " + w->graphicsInfo());
        return nullptr;
    }
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    w->setVsync(settings.vsync);
    w->updateScreen();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window. Either can be null after a failed create.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindow::updateScreen() {
    // Uses pixels, not window units: on a high-DPI display at scale 2, a window 800 wide can
    // report 1600.
    Screen::setSize(drawableWidth(), drawableHeight());
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // If the display or its DPI cannot be read, Screen keeps its earlier value.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::setDpi(ddpi);
}

// Returns true when the event was acted on here. SDL_QUIT belongs to no window, so it is handled
// before the window ID is compared.
bool SdlWindow::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        closeRequested_ = true;
        return true;
    }
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (e.window.event) {
        // One resize can send both size events; updateScreen only reads the present state, so
        // running it twice does no harm. A change of display can alter the DPI as well.
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            updateScreen();
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            // The size may have changed while the window was minimized or hidden, so it is read
            // again.
            minimized_ = false;
            updateScreen();
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            return true;
        default:
            return false;
    }
}

void SdlWindow::setTitle(const std::string& title) {
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
}

int SdlWindow::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}
int SdlWindow::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}
int SdlWindow::drawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}
int SdlWindow::drawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

void SdlWindow::setSize(int w, int h) {
    // Takes window units, so the drawable size in pixels has to be read back afterwards.
    SDL_SetWindowSize(window_, w, h);
    updateScreen();
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop fullscreen flag includes this bit, so the test covers both kinds of
    // fullscreen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    // A failure is only logged; Screen is then refreshed from whatever state the window is really
    // in.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warn("fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    updateScreen();
}

// Interval -1 is adaptive sync, which swaps a late frame at once instead of waiting for the next
// refresh; 1 waits every time and 0 never does.
void SdlWindow::setVsync(bool on) {
    // Adaptive sync first where the driver has it, then plain.
    bool ok = !on ? SDL_GL_SetSwapInterval(0) == 0
                  : (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Records what was achieved: if the driver refuses both intervals, vsync_ stays false although
    // it was asked for.
    vsync_ = on && ok;
}

bool SdlWindow::visible() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}
void SdlWindow::show() {
    SDL_ShowWindow(window_);
}
void SdlWindow::hide() {
    SDL_HideWindow(window_);
}

std::string SdlWindow::graphicsInfo() const {
    auto str = [](GLenum name) {
        // glGetString gives null when no context is current, and a string cannot be built from
        // null, hence the question mark.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return str(GL_VERSION) + " on " + str(GL_RENDERER) + " (" + (driver ? driver : "?") + ")";
}

void SdlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}
void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

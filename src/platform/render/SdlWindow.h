#pragma once
// The SDL side of the window, for the app loop only (game code uses Window.h).
//
//     auto window = SdlWindow::create(settings, &error);      // also makes the GL context
//     auto renderer = GlRenderer::create(*window, &error);
//     Renderer::setCurrent(renderer.get());
//     while (!window->closeRequested()) {
//         SDL_Event e;
//         while (SDL_PollEvent(&e)) window->handleEvent(e);  // and the input module's turn
//         if (window->minimized()) { SDL_Delay(50); continue; }
//         engine.frame(dt);
//         renderer->endFrame();
//         window->swap();
//     }
//
// SDL's video subsystem and GL library stay loaded until the process ends once a window was
// made: unloading Mesa's driver drops its allocations on the floor, which LeakSanitizer then
// reports, and the next window would pay the load again.
#include "platform/render/Window.h"

#include <SDL.h>

class SdlWindow final : public Window {
public:
    static std::unique_ptr<SdlWindow> create(const WindowSettings& settings = {},
                                             std::string* error = nullptr);
    ~SdlWindow() override;

    // Resize (updates Screen to the drawable size), minimise / restore, close, quit. True when
    // the event was one of these for this window.
    bool handleEvent(const SDL_Event& event);

    SDL_Window* sdlWindow() const { return window_; }
    SDL_GLContext glContext() const { return context_; }

    const std::string& title() const override { return title_; }
    void setTitle(const std::string& title) override;
    int width() const override;
    int height() const override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    void setSize(int width, int height) override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;
    bool minimized() const override { return minimized_; }
    bool closeRequested() const override { return closeRequested_; }
    void clearCloseRequest() override { closeRequested_ = false; }
    bool vsync() const override { return vsync_; }
    void setVsync(bool on) override;
    bool visible() const override;
    void show() override;
    void hide() override;
    GraphicsApi api() const override { return api_; }
    std::string graphicsInfo() const override;
    void makeCurrent() override;
    void swap() override;

private:
    SdlWindow() = default;
    void updateScreen();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string title_;
    GraphicsApi api_ = GraphicsApi::OpenGL33;
    bool vsync_ = false;
    bool minimized_ = false;
    bool closeRequested_ = false;
};

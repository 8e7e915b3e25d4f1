#pragma once
// Shared helpers of the drawing tests: a hidden window on SDL's offscreen driver with a GL
// renderer (tests that need one skip, with the reason, when no context can be made), and
// pixel comparisons.
#include "platform/render/GlRenderer.h"
#include "platform/render/SdlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace rtest {

struct GlContext {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    explicit GlContext(int width = 320, int height = 180, GraphicsApi api = GraphicsApi::OpenGL33) {
        WindowSettings s;
        s.width = width;
        s.height = height;
        s.hidden = true;
        s.offscreen = true;
        s.vsync = false;
        s.api = api;
        window = SdlWindow::create(s, &error);
        if (window) renderer = GlRenderer::create(*window, &error);
        if (!renderer) window.reset();
    }
    ~GlContext() {
        renderer.reset();  // before the window that holds its context
        window.reset();
    }
    explicit operator bool() const { return renderer != nullptr; }
};

// Channel-wise within tol (in 0..255 steps).
inline ::testing::AssertionResult colorNear(Color actual, Color expected, float tol = 2) {
    auto d = [](float a, float b) { return std::fabs(a - b) * 255.0f; };
    if (d(actual.r, expected.r) <= tol && d(actual.g, expected.g) <= tol &&
        d(actual.b, expected.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255
           << ") expected (" << expected.r * 255 << ", " << expected.g * 255 << ", "
           << expected.b * 255 << ")";
}

}  // namespace rtest

namespace rtest {
// CI always has a GL context (SDL's offscreen driver): there, set TORMEVIK_REQUIRE_GL=1 and a
// missing context fails the drawing tests instead of skipping them unseen.
inline bool glRequired() {
    const char* v = std::getenv("TORMEVIK_REQUIRE_GL");
    return v && *v && std::string(v) != "0";
}
}  // namespace rtest

// Skips the test (fails it where GL is required) when there is no context.
#define SKIP_WITHOUT_GL_BECAUSE(missing, what)               \
    do {                                                     \
        if (missing) {                                       \
            if (rtest::glRequired()) GTEST_FAIL() << (what); \
            GTEST_SKIP() << (what);                          \
        }                                                    \
    } while (0)

#define SKIP_WITHOUT_GL(ctx) \
    SKIP_WITHOUT_GL_BECAUSE(!(ctx), "no GL context on this machine: " + (ctx).error)

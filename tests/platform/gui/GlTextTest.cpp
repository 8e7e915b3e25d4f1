// Real frames on SDL's offscreen driver: a label puts glyph pixels on screen, inside its rect.
#include "platform/render/RenderTestUtil.h"

#include "GuiTestKit.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"

TEST(GlText, ALabelDrawsVisibleGlyphPixelsInsideItsRect) {
    TestWorld world;
    rtest::GlContext ctx;
    SKIP_WITHOUT_GL(ctx);
    Screen::setSize(ctx.window->drawableWidth(), ctx.window->drawableHeight());
    Renderer::setCurrent(ctx.renderer.get());
    GuiStyle style;
    style.fontSize = 32;
    style.normal.textColor = Color::white();
    const Rect rect{20, 30, 200, 60};
    world.spawn().addComponent<guitest::GuiProbe>().draw = [&] {
        gui::label(rect, "Kill 7", style);
    };
    world.step();
    ctx.renderer->endFrame();
    const Image img = ctx.renderer->readPixels();
    Renderer::setCurrent(nullptr);
    Screen::setSize(1280, 720);

    int lit = 0, strayLit = 0, edge = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const float r = img.pixel(x, y).r;
            if (r > 0.1f && r < 0.9f) ++edge;  // coverage blended, not solid glyph boxes
            if (r < 0.5f) continue;
            if (rect.contains({x + 0.5f, y + 0.5f}))
                ++lit;
            else
                ++strayLit;
        }
    }
    EXPECT_GT(lit, 200);  // "Kill 7" at 32 px lights a few hundred pixels
    EXPECT_EQ(strayLit, 0);
    EXPECT_GT(edge, 20);
}

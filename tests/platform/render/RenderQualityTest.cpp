// Which quality a renderer gets: the software rasterisers are told apart by their GL_RENDERER
// string, and only the automatic level depends on it.
#include "platform/render/RenderQuality.h"

#include <gtest/gtest.h>

// Follows the choice of drawing quality from a renderer's name to the settings in force: the name
// check alone, then the resolver that needs it for the automatic level, then the setter that
// clamps what it is given. The current quality is process-wide, so the last test puts the high
// level back.
TEST(RenderQuality, SoftwareRasterisersAreRecognisedByName) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The match ignores case and finds the name inside a longer string. "LLVM" alone must not
    // count, as the Radeon string shows, and an empty name is taken for hardware.
    for (const Case c : {
             Case{"OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (LLVM 15.0.6, 256 bits)", true},
             Case{"softpipe", true},
             Case{"Microsoft Basic Render Driver (Software Rasterizer)", true},
             Case{"LLVMPIPE", true},
             Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
             Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
             Case{"", false},
         })
        EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(RenderQuality, AutoPicksByTheRendererAndAPickedLevelIsKept) {
    const std::string software = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const std::string gpu = "NVIDIA GeForce RTX 3060/PCIe/SSE2";
    EXPECT_EQ(resolveQuality(QualityLevel::Auto, software), RenderQuality::low());
    EXPECT_EQ(resolveQuality(QualityLevel::Auto, gpu), RenderQuality::high());
    EXPECT_EQ(resolveQuality(QualityLevel::High, software), RenderQuality::high());
    EXPECT_EQ(resolveQuality(QualityLevel::Low, gpu), RenderQuality::low());
    // Low is cheaper on every count; high draws everything as it is.
    const RenderQuality low = RenderQuality::low(), high = RenderQuality::high();
    EXPECT_LT(low.renderScale, high.renderScale);
    EXPECT_GT(low.drawDistance, 0);
    // Zero means no cut-off, so the two distances cannot be compared with a plain less-than.
    EXPECT_EQ(high.drawDistance, 0);
    EXPECT_FALSE(low.waterDetail);
    EXPECT_TRUE(high.waterDetail);
}

TEST(RenderQuality, OutOfRangeValuesAreBroughtIn) {
    RenderQuality q;
    // Scale is held to 0.25..1, so 0.01 becomes 0.25 and 3 becomes 1; a negative distance becomes
    // 0.
    q.renderScale = 0.01f;
    q.drawDistance = -5;
    RenderQuality::set(q);
    EXPECT_FLOAT_EQ(RenderQuality::current().renderScale, 0.25f);
    EXPECT_FLOAT_EQ(RenderQuality::current().drawDistance, 0);
    q.renderScale = 3;
    RenderQuality::set(q);
    EXPECT_FLOAT_EQ(RenderQuality::current().renderScale, 1);
    RenderQuality::set(RenderQuality::high());
}

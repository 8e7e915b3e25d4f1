// The busy indicator: a turning ring over everything, until hidden or the scene is replaced.
#include <vector>

#include "GuiTestKit.h"
#include "platform/core/Time.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/UiGraphics.h"
#include "platform/render/Texture.h"

using guitest::GuiTest;
using guitest::Quad;

namespace {
// The indicator is static and would outlive a test. Hiding it in this destructor happens before
// the base class takes away the renderer and the world.
class BusyTest : public GuiTest {
protected:
    ~BusyTest() override { BusyIndicator::hide(); }

    // The brightest dot of the ring drawn last.
    static int lead(const std::vector<Quad>& dots) {
        // The comparison is strict, so the first of equally bright dots wins, and an empty list
        // gives 0 without being read.
        int best = 0;
        for (int i = 1; i < static_cast<int>(dots.size()); ++i) {
            if (dots[static_cast<std::size_t>(i)].color.a >
                dots[static_cast<std::size_t>(best)].color.a)
                best = i;
        }
        return best;
    }
};
}  // namespace

TEST_F(BusyTest, TurnsOverEverythingInRealTimeUntilHidden) {
    SceneObject& canvas = world.spawn("Canvas");
    canvas.addComponent<ui::Canvas>();
    canvas.addComponent<ui::Image>();  // a full-screen panel
    probe([] { gui::drawTexture(Rect(0, 0, 1280, 720), Texture::white()); });

    // The panel and the probe's texture give two quads, the baseline for the counts below.
    EXPECT_EQ(frame().size(), 2u);
    BusyIndicator::show(BusySize::Large);
    EXPECT_TRUE(BusyIndicator::isShowing());
    Time::setTimeScale(0);  // a paused game still shows it turning
    // A copy is needed, since frame() returns the renderer's own list, which the next frame
    // overwrites.
    const std::vector<Quad> first = frame();
    ASSERT_EQ(first.size(), 2u + 12u);
    // The twelve dots come after the two quads of the scene, which means they are drawn over both.
    const std::vector<Quad> dots(first.begin() + 2, first.end());
    for (const Quad& d : dots) {
        EXPECT_LT(std::fabs(d.bounds.center().x - 640), 60);
        EXPECT_LT(std::fabs(d.bounds.center().y - 360), 60);
    }
    world.run(0.25f);
    const std::vector<Quad> later = frame();
    ASSERT_EQ(later.size(), 14u);
    // Game time stands still here, so a different brightest dot can only come from real time.
    EXPECT_NE(lead(std::vector<Quad>(later.begin() + 2, later.end())), lead(dots));

    BusyIndicator::hide();
    EXPECT_FALSE(BusyIndicator::isShowing());
    EXPECT_EQ(frame().size(), 2u);
    // The time scale is static as well and is put back for later tests.
    Time::setTimeScale(1);
}

TEST_F(BusyTest, TheSmallRingIsSmaller) {
    auto extent = [](const std::vector<Quad>& dots) {
        // The bounds start inverted, so the first dot sets both of them.
        float x0 = 1e9f, x1 = -1e9f;
        for (const Quad& d : dots) {
            x0 = std::min(x0, d.bounds.xMin());
            x1 = std::max(x1, d.bounds.xMax());
        }
        return x1 - x0;
    };
    BusyIndicator::show(BusySize::Large);
    const float large = extent(frame());
    BusyIndicator::show(BusySize::Small);
    const auto& small = frame();
    // Nothing else is drawn in this world, so all eight quads belong to the small ring.
    EXPECT_EQ(small.size(), 8u);
    EXPECT_LT(extent(small), large);
}

TEST_F(BusyTest, GoesAwayWhenTheSceneIsReplaced) {
    // The new scene is empty, so anything drawn after the load would have to be the indicator.
    world.engine().registerScene("Menu", [](Scene&) {});
    BusyIndicator::show(BusySize::Small);
    EXPECT_EQ(frame().size(), 8u);
    ASSERT_TRUE(world.engine().loadSceneNow("Menu"));
    // The load itself ends the indicator; no frame has to run first.
    EXPECT_FALSE(BusyIndicator::isShowing());
    EXPECT_TRUE(frame().empty());
}

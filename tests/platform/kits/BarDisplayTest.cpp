/*
 * Checks a bar that shows a value from 0 to 1 as an image's fill amount or a slider's position,
 * and changes colour when the value is low. setValue() updates the display at once, while a write
 * to the value field shows after the next step. The fixture puts an image and a bar on one object;
 * other tests give the bar a different image, no image or a slider.
 */
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/kits/BarDisplay.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class BarDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& o = world.spawn("HeartHealthBar");
        image = &o.addComponent<ui::Image>();
        bar = &o.addComponent<BarDisplay>();
        world.step();
    }
    TestWorld world;
    ui::Image* image = nullptr;
    BarDisplay* bar = nullptr;
};

TEST_F(BarDisplayTest, ValueIsClampedAndShownAsTheFillAmount) {
    struct Case {
        float in, shown;
    };
    // NaN fails every ordered comparison, so a simple clamp could let it through; it has to come
    // out as 0.
    const Case cases[] = {{0.5f, 0.5f}, {0, 0},    {1, 1},
                          {-0.3f, 0},   {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.in);
        bar->setValue(c.in);
        EXPECT_FLOAT_EQ(bar->getValue(), c.shown);
        EXPECT_EQ(image->type, ui::ImageType::Filled);
        EXPECT_FLOAT_EQ(image->fillAmount, c.shown);
    }
}

TEST_F(BarDisplayTest, TurnsToTheLowColourAtTheThreshold) {
    bar->setValue(0.26f);
    EXPECT_EQ(image->color, bar->fullColor);
    // The threshold itself counts as low: 0.26 is still full colour and 0.25 is not. The later
    // jump to 1 shows that the change can be undone.
    bar->setValue(0.25f);
    EXPECT_EQ(image->color, bar->lowColor);
    bar->setValue(0);
    EXPECT_EQ(image->color, bar->lowColor);
    bar->setValue(1);
    EXPECT_EQ(image->color, bar->fullColor);
}

TEST_F(BarDisplayTest, AValueWrittenDirectlyIsShownByTheNextFrame) {
    bar->value = 0.4f;
    // The field write alone changes nothing yet, so the image still has its full fill.
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    world.step();
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
    bar->value = 3;  // content may write anything; the bar still shows 0..1
    world.step();
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
}

TEST_F(BarDisplayTest, DrivesTheImageItIsGivenRatherThanItsOwn) {
    auto& other = world.spawn("Fill").addComponent<ui::Image>();
    bar->fill = &other;
    bar->setValue(0.6f);
    EXPECT_FLOAT_EQ(other.fillAmount, 0.6f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);  // untouched since the fill was set
}

TEST_F(BarDisplayTest, WithoutAnImageItOnlyKeepsTheValue) {
    auto& lone = world.spawn("Lone").addComponent<BarDisplay>();
    lone.setValue(0.3f);
    // The per-frame update also has to cope with having no image.
    world.step();
    EXPECT_FLOAT_EQ(lone.getValue(), 0.3f);
}

}  // namespace

namespace {

TEST(BarDisplaySliderTest, ASliderBarShowsTheValueAndCannotBeDragged) {
    TestWorld world;
    SceneObject& o = world.spawn("FuelBar");
    auto& slider = o.addComponent<ui::Slider>();
    // With a range other than 0 to 1, a bar that wrote 0.2 as the raw slider value would fail the
    // normalised check.
    slider.maxValue = 100;
    auto& bar = o.addComponent<BarDisplay>();
    bar.setValue(0.2f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.2f);
    // The bar switches interaction off, as a player dragging the slider would otherwise change
    // what is a read-out.
    EXPECT_FALSE(slider.interactable);
    EXPECT_EQ(slider.fillColor, bar.lowColor);
    bar.setValue(0.9f);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.9f);
    EXPECT_EQ(slider.fillColor, bar.fullColor);
}

}  // namespace

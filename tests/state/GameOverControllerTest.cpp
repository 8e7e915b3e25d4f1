/*
 * Brings up a game over screen at several fuel values and checks the title it writes: 0 or less
 * gives the empty tank's text, while even 0.1 counts as fuel left.
 */
#include "state/GameOverController.h"

#include "LevelTestSupport.h"
#include "platform/gui/UiGraphics.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(GameOverController, TitleTellsAnEmptyTankFromALostFight) {
    struct Case {
        float fuel;
        const char* title;
    };
    for (Case c : {Case{100, "GAME OVER"}, Case{0.1f, "GAME OVER"}, Case{0, "FULE OVER"},
                   Case{-3, "FULE OVER"}}) {
        EngineStateGuard guard;
        TestWorld world;
        Global::heliFuel = c.fuel;
        auto& screen = world.spawn("GameOver");
        // Inactive while it is wired, so gameOverText is set before the activation below.
        screen.setActive(false);
        auto& text = world.spawn("Title", &screen.transform()).addComponent<ui::Text>();
        screen.addComponent<GameOverController>().gameOverText = &text;
        screen.setActive(true);  // the screen's clone comes up
        EXPECT_EQ(text.text, c.title) << c.fuel;
    }
}

}  // namespace

/*
 * Checks the mission countdown by setting its time directly, stepping a world in frames of 0.02 s
 * and reading back the time, the label and the Global flags. The fixture starts each test with a
 * mission running. Tests of colour and blinking set the pause flag to hold the time still, which
 * works because the label's state goes on updating during a pause. What is actually drawn is
 * checked apart from the label's text, through the texts the gui has shown.
 */
#include "state/Timer.h"

#include "LevelTestSupport.h"
#include "platform/gui/Gui.h"
#include "support/TestWorld.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

class Countdown : public ::testing::Test {
protected:
    EngineStateGuard guard;
    TestWorld world;
    Timer* timer = nullptr;

    void SetUp() override {
        Global::useTimer = true;
        Global::isGameStarted = true;
        // Any one of these flags freezes the countdown, so all three are cleared to let it run.
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        timer = &world.spawn("Timer").addComponent<Timer>();
    }
    bool isRed() const { return timer->style.normal.textColor == Color::red(); }
};

TEST_F(Countdown, ExpiresInTheFrameThatCrossesZero) {
    timer->targetTime = 0.01f;
    world.step();  // 0.02 s
    // One frame takes 0.01 to -0.01, yet exactly 0 is expected: the time is clamped, and the label
    // shows no minus sign.
    EXPECT_EQ(timer->targetTime, 0.0f);
    EXPECT_TRUE(Global::isGameOver);
    EXPECT_EQ(timer->labelText(), "Time Left: 0.00");
}

TEST_F(Countdown, CountsFrameTimeAndShowsTwoDecimals) {
    timer->targetTime = 10;
    world.step(50);  // 1 s
    // Fifty float subtractions of 0.02 add up small rounding errors, hence the tolerance.
    EXPECT_NEAR(timer->targetTime, 9.0f, 1e-3f);
    EXPECT_EQ(timer->labelText(), "Time Left: 9.00");
    EXPECT_FALSE(Global::isGameOver);
}

// Going from 9.004 to 9.001 keeps the text, while 9.006 rounds up to 9.01. -0.0f compares equal to
// 0.0f but prints a minus sign, so a kept label cannot rely on == to see that the time changed.
TEST_F(Countdown, TheLabelFollowsEveryChangeOfTheTimeEvenWhenReadInBetween) {
    // The label is kept between frames; each read must still show the time as it stands.
    const std::pair<float, const char*> cases[] = {
        {10.0f, "Time Left: 10.00"}, {9.004f, "Time Left: 9.00"},  {9.001f, "Time Left: 9.00"},
        {9.006f, "Time Left: 9.01"}, {123456.5f, "Time Left: 123456.50"},
        {0.0f, "Time Left: 0.00"},   {-0.0f, "Time Left: -0.00"},  {10.0f, "Time Left: 10.00"},
    };
    for (const auto& [time, text] : cases) {
        timer->targetTime = time;
        EXPECT_EQ(timer->labelText(), text) << time;
        EXPECT_EQ(timer->labelText(), text) << time << " (read again)";
    }
    // The longest text a finite float can give: a minus sign, 39 digits and two decimals after the
    // prefix, so a buffer sized for ordinary times would cut it.
    const float longest = -std::numeric_limits<float>::max();
    const std::string huge = fmt::format("Time Left: {:.2f}", longest);
    timer->targetTime = longest;
    EXPECT_EQ(timer->labelText(), huge);
}

TEST_F(Countdown, TurnsRedAtSixSecondsAndStaysRed) {
    Global::isPause = true;  // hold the time where it is set
    timer->targetTime = 6.01f;
    world.step();
    EXPECT_FALSE(isRed());
    // The limit is inclusive: 6.01 keeps the old colour and exactly 6 turns red.
    timer->targetTime = 6.0f;
    world.step();
    EXPECT_TRUE(isRed());
    timer->targetTime = 50;
    world.step();
    EXPECT_TRUE(isRed());
}

TEST_F(Countdown, FrozenWhileThePauseOrTheOutcomeHolds) {
    for (bool* flag : {&Global::isPause, &Global::isGameOver, &Global::isSuccess}) {
        // Clears the other flags first, so each one is shown to freeze the time by itself; 25
        // running frames would have left 7.5.
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        *flag = true;
        timer->targetTime = 8;
        world.step(25);
        EXPECT_EQ(timer->targetTime, 8.0f);
    }
    Global::isPause = Global::isGameOver = Global::isSuccess = false;
    Global::useTimer = false;  // a level without a countdown
    timer->targetTime = 0.01f;
    world.step(5);
    EXPECT_EQ(timer->targetTime, 0.01f);
    EXPECT_FALSE(Global::isGameOver);
}

TEST_F(Countdown, BlinksOnlyInTheLastSixSecondsAlsoWhilePaused) {
    // Steps one frame at a time, since the blink has to be sampled in each frame and not just at
    // the end.
    auto countHidden = [&](int frames) {
        int hidden = 0;
        for (int i = 0; i < frames; ++i) {
            world.step();
            if (!timer->ShowlLabel) ++hidden;
        }
        return hidden;
    };
    timer->targetTime = 100;
    EXPECT_EQ(countHidden(150), 0);  // 3 s steady

    Global::isPause = true;
    timer->targetTime = 5;
    const int hidden = countHidden(150);
    EXPECT_EQ(timer->targetTime, 5.0f);
    // Half of every second off: about 75 of 150 frames.
    EXPECT_GT(hidden, 60);
    // The bounds leave 15 frames either way for the point in its cycle at which the blink starts.
    EXPECT_LT(hidden, 90);
}

// Matches just the start of the text, so the answer does not depend on the time shown.
bool labelDrawn() {
    for (const std::string& t : gui::textsShown())
        if (t.rfind("Time Left: ", 0) == 0) return true;
    return false;
}

TEST_F(Countdown, TheLabelShowsOnlyWhileTheMissionRuns) {
    // Well above six seconds, so a missing label cannot be the off half of a blink.
    timer->targetTime = 50;
    world.step();
    EXPECT_TRUE(labelDrawn());
    // The pause menu and the result screens take the screen; the time is kept under them.
    for (bool* flag : {&Global::isPause, &Global::isGameOver, &Global::isSuccess}) {
        Global::isPause = Global::isGameOver = Global::isSuccess = false;
        *flag = true;
        world.step();
        EXPECT_FALSE(labelDrawn());
    }
    Global::isPause = Global::isGameOver = Global::isSuccess = false;
    world.step();
    EXPECT_TRUE(labelDrawn());
    Global::useTimer = false;  // no mission with a countdown (the menu)
    world.step();
    EXPECT_FALSE(labelDrawn());
}

TEST_F(Countdown, EachMissionStartsFreshAfterOneThatRanLow) {
    const Color own = timer->style.normal.textColor;
    timer->targetTime = 3;
    // Takes 0.8 s off, leaving about 2.2, well inside the red range.
    world.step(40);  // red, and blinking
    ASSERT_TRUE(isRed());
    timer->StartMission(120);
    EXPECT_EQ(timer->targetTime, 120.0f);
    EXPECT_TRUE(timer->ShowlLabel);
    EXPECT_EQ(timer->style.normal.textColor, own);
    world.step(50);
    EXPECT_FALSE(isRed());
    EXPECT_TRUE(labelDrawn());
    // And it still turns red in the new mission's last six seconds.
    timer->targetTime = 5;
    world.step();
    EXPECT_TRUE(isRed());
}

}  // namespace

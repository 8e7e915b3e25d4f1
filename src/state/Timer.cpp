#include "state/Timer.h"

#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"
#include "state/Global.h"

#include <fmt/format.h>

#include <utility>

void Timer::onStart() {
    invoke(&Timer::ShowTime, 0.5f);
}

void Timer::ShowTime() {
    ShowlLabel = true;
    invoke(&Timer::HideTime, 0.5f);
}

void Timer::HideTime() {
    if (targetTime <= 6) ShowlLabel = false;  // steady until the last six seconds
    invoke(&Timer::ShowTime, 0.5f);
}

void Timer::update() {
    if (!Global::useTimer) return;
    if (!Global::isPause && !Global::isGameOver && !Global::isSuccess && Global::isGameStarted)
        targetTime -= Time::deltaTime();
    if (targetTime <= 0) {
        targetTime = 0;
        Global::isGameOver = true;
    }
    if (targetTime <= 6) {
        if (!colorBeforeRed_) colorBeforeRed_ = style.normal.textColor;
        style.normal.textColor = Color::red();
    }
}

void Timer::StartMission(float seconds) {
    targetTime = seconds;
    ShowlLabel = true;
    if (colorBeforeRed_) style.normal.textColor = *std::exchange(colorBeforeRed_, std::nullopt);
}

std::string Timer::labelText() const {
    return fmt::format("Time Left: {:.2f}", targetTime);
}

void Timer::onGui() {
    // Only while the mission runs: the pause menu and the result screens take the screen.
    const bool running = !Global::isPause && !Global::isGameOver && !Global::isSuccess;
    if (ShowlLabel && Global::useTimer && Global::isGameStarted && running)
        gui::label(rectTime, labelText(), style);
}

REGISTER_COMPONENT(Timer);

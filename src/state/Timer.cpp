#include "state/Timer.h"

#include "platform/core/Time.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture.h"
#include "state/Global.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

void Timer::onStart() {
    invoke(&Timer::ShowTime, 0.5f);
}

void Timer::ShowTime() {
    ShowlLabel = true;
    invoke(&Timer::HideTime, 0.5f);
}

void Timer::HideTime() {
    // The next call is scheduled even when nothing was hidden, so blinking can still begin later.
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

const std::string& Timer::labelText() const {
    // Compared as bits so a NaN countdown is still formatted once and then left alone.
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    if (labelFor_ && bits(*labelFor_) == bits(targetTime)) return label_.text;
    labelFor_ = targetTime;
    // The longest float with two decimals (sign, 39 digits, the point and two) fits.
    std::array<char, 64> buffer;
    const auto written =
        fmt::format_to_n(buffer.data(), buffer.size(), "Time Left: {:.2f}", targetTime);
    const std::string_view text(buffer.data(), std::min(written.size, buffer.size()));
    if (label_.text != text) label_.text.assign(text);
    return label_.text;
}

void Timer::onGui() {
    // Only while the mission runs: the pause menu and the result screens take the screen.
    const bool running = !Global::isPause && !Global::isGameOver && !Global::isSuccess;
    if (ShowlLabel && Global::useTimer && Global::isGameStarted && running) {
        labelText();
        gui::label(rectTime, label_, style);
    }
}

REGISTER_COMPONENT(Timer);

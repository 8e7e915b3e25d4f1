/*
 * Plays a parsed script against the running game, one command at a time. beforeFrame calls step
 * for the current command until it answers false, which means "ask again next frame" or "failed";
 * true moves on to the next command. phase_, startedAt_ and layoutWaits_ belong to the current
 * command and are reset when it starts. The autoplay bot lives across commands and is fed after
 * them, until it is switched off, the script ends or the run fails.
 */
#include "platform/app/ScriptRunner.h"

#include "platform/app/UiDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"

#include <fmt/format.h>

namespace {
// A button that exists but has not been laid out yet (its screen's first frame) gets this many
// frames to show up before the click counts as failed.
constexpr int kLayoutFrames = 3;
// A tap is a finger of its own: neither the mouse's touch nor a bot's.
constexpr int kTapFinger = 0;

// Gives the words used in the script, so a timeout message reads like the line it is about.
const char* untilText(UntilWhat w) {
    switch (w) {
        case UntilWhat::Success:
            return "success";
        case UntilWhat::GameOver:
            return "gameover";
        case UntilWhat::Scene:
            return "scene";
        case UntilWhat::Object:
            return "object";
    }
    return "";
}
}  // namespace

ScriptRunner::ScriptRunner(Script script, InputState& input, Screenshot screenshot)
    : script_(std::move(script)), input_(input), screenshot_(std::move(screenshot)) {}

ScriptRunner::~ScriptRunner() = default;

// Callers in step return false right after this, so next_ stays on the failing command.
void ScriptRunner::fail(const ScriptCommand& c, std::string message) {
    failedLine_ = c.line;
    message_ = std::move(message);
    Log::error("{}:{}: {}", script_.file, c.line, message_);
    dropBot();
}

void ScriptRunner::interrupt(std::string why) {
    // A run that has stopped keeps its first result. The test also guards the index below, as
    // next_ is past the last command once the script is through.
    if (stopped()) return;
    failedLine_ = script_.commands[next_].line;
    message_ = std::move(why);
    dropBot();
}

void ScriptRunner::dropBot() {
    // Lets go of the bot's input before the bot is destroyed; otherwise what it holds down would
    // stay down. Does nothing without a bot.
    if (bot_) bot_->release(input_);
    bot_.reset();
}

void ScriptRunner::beforeFrame(Scene& scene, float dt) {
    // Several commands can pass in one frame: "autoplay on" is done at once and a "wait 1" behind
    // it starts its clock in the same frame.
    while (!stopped()) {
        const ScriptCommand& c = script_.commands[next_];
        if (!started_) {
            started_ = true;
            startedAt_ = Time::unscaledTimeAsDouble();
            phase_ = 0;
            layoutWaits_ = 0;
        }
        if (!step(c, scene)) break;
        started_ = false;
        ++next_;
    }
    // After the commands, so a bot just switched on plays this very frame and one just switched
    // off no longer does.
    if (bot_) bot_->feed(input_, dt);
    if (finished()) dropBot();
}

bool ScriptRunner::step(const ScriptCommand& c, Scene& scene) {
    const double elapsed = Time::unscaledTimeAsDouble() - startedAt_;
    switch (c.op) {
        case ScriptOp::Wait:
            // The slack lets a wait end although the clock, a sum of frame lengths, is a hair
            // short of the goal.
            return elapsed + Time::kTimerSlack >= c.seconds;

        case ScriptOp::Click: {
            // Frame 0 presses, frame 1 releases, frame 2 goes on: the GUI has seen the click.
            if (phase_ == 1) {
                releasePointer(input_);
                phase_ = 2;
                return false;
            }
            // The phases are tested before the button is looked up: the click may have closed its
            // screen, and a missing button would then count as a failure.
            if (phase_ == 2) return true;
            ui::Button* b = findClickableButton(scene, c.name);
            // A missing button fails at once, without the grace given to layout, so a script
            // should wait with until for a screen that is still to come.
            if (!b) {
                fail(c, fmt::format("no active, interactable button named '{}'", c.name));
                return false;
            }
            const auto at = screenCentre(*b);
            if (!at) {
                // Three frames without a position are let pass; the fourth fails.
                if (++layoutWaits_ > kLayoutFrames)
                    fail(c, fmt::format("button '{}' is not on screen", c.name));
                return false;
            }
            pressPointer(input_, *at);
            phase_ = 1;
            return false;
        }

        case ScriptOp::Key:
            // Down in one frame, up in the next, and the following command starts in the third, so
            // the game sees each state for a frame.
            if (phase_ == 0) {
                input_.keyDown(c.key);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                input_.keyUp(c.key);
                phase_ = 2;
                return false;
            }
            return true;

        case ScriptOp::Hold:
            if (phase_ == 0) {
                input_.keyDown(c.key);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                // Timed from the frame that pressed the key. Even "hold M 0" keeps it down until
                // the next frame.
                if (elapsed + Time::kTimerSlack < c.seconds) return false;
                input_.keyUp(c.key);
                phase_ = 2;
                return false;
            }
            return true;

        case ScriptOp::Tap: {
            // Worked out again each frame from the present screen size: 0.5 on a width of 1280 is
            // 640.
            const float x = c.x * static_cast<float>(Screen::width());
            const float y = c.y * static_cast<float>(Screen::height());
            if (phase_ == 0) {
                input_.touchDown(kTapFinger, x, y);
                phase_ = 1;
                return false;
            }
            if (phase_ == 1) {
                input_.touchUp(kTapFinger, x, y);
                phase_ = 2;
                return false;
            }
            return true;
        }

        case ScriptOp::Until: {
            const AppHooks& h = appHooks();
            bool reached = false;
            switch (c.until) {
                case UntilWhat::Success:
                    // Without the hook this stays false and the command runs into its timeout.
                    reached = h.isSuccess && h.isSuccess();
                    break;
                case UntilWhat::GameOver:
                    reached = h.isGameOver && h.isGameOver();
                    break;
                case UntilWhat::Scene:
                    reached = scene.name() == c.name;
                    break;
                case UntilWhat::Object:
                    reached = scene.find(c.name) != nullptr;
                    break;
            }
            // Tested before the timeout, so a goal reached in the very last frame still counts.
            if (reached) return true;
            if (elapsed + Time::kTimerSlack >= c.seconds) {
                const std::string what = c.name.empty()
                                             ? untilText(c.until)
                                             : fmt::format("{} {}", untilText(c.until), c.name);
                fail(c, fmt::format("until {}: not reached within {} s", what, c.seconds));
            }
            return false;
        }

        case ScriptOp::Autoplay:
            if (!c.on) {
                dropBot();
                return true;
            }
            // A second "autoplay on" keeps the bot that is already playing.
            if (!bot_) {
                const AppHooks& h = appHooks();
                if (h.makeAutoplayer) bot_ = h.makeAutoplayer(false);
                if (!bot_) {
                    fail(c, "this build has no autoplay bot");
                    return false;
                }
            }
            return true;

        case ScriptOp::Screenshot:
            if (phase_ == 0) {
                if (!screenshot_) {
                    fail(c,
                         "screenshot needs a drawing context (headless runs open a hidden window "
                         "for it; that failed here)");
                    return false;
                }
                phase_ = 1;
                // The state is shared: the renderer may answer after the runner is gone.
                shot_ = std::make_shared<int>(1);
                // 1 means still waiting, 2 written, 3 failed. Even an answer given during the call
                // is read only in the next frame.
                screenshot_(c.name, [state = shot_](bool ok) { *state = ok ? 2 : 3; });
                return false;
            }
            if (*shot_ == 3) {
                fail(c, fmt::format("could not write the screenshot {}", c.name));
                return false;
            }
            // Still 1 means ask again next frame; there is no timeout, so the script stands here
            // until the answer comes.
            return *shot_ == 2;
    }
    return false;
}

#pragma once
// Runs a session script against the live game, one step per frame: it feeds the input layer
// (never the game's state) and watches the scene and the mission flags.
#include "platform/app/AppHooks.h"
#include "platform/app/Script.h"

#include <functional>
#include <memory>
#include <string>

class InputState;
class Scene;

class ScriptRunner {
public:
    // Asks for a PNG of the next frame; `done` hears whether it was written. Empty when there is
    // no drawing context.
    using Screenshot = std::function<void(const std::string& file, std::function<void(bool)> done)>;

    ScriptRunner(Script script, InputState& input, Screenshot screenshot);
    ~ScriptRunner();

    // At the start of every frame, after the game clock has moved and before the input frame
    // begins.
    void beforeFrame(Scene& scene, float dt);
    // A bot that plays from the first frame on (--autoplay beside a script).
    void setAutoplayer(std::unique_ptr<Autoplayer> bot) { bot_ = std::move(bot); }
    // The run ended before the script did (time limit, window closed).
    void interrupt(std::string why);

    bool finished() const { return next_ >= script_.commands.size() && !failed(); }
    bool failed() const { return !message_.empty(); }
    bool stopped() const { return finished() || failed(); }
    int failedLine() const { return failedLine_; }
    const std::string& message() const { return message_; }

private:
    // True when the current command is done and the next may start in this same frame.
    bool step(const ScriptCommand& c, Scene& scene);
    void fail(const ScriptCommand& c, std::string message);
    // Lets go of whatever the bot holds and drops it.
    void dropBot();

    Script script_;
    InputState& input_;
    Screenshot screenshot_;
    std::unique_ptr<Autoplayer> bot_;
    std::size_t next_ = 0;
    // State of the command being run.
    bool started_ = false;
    double startedAt_ = 0;
    int phase_ = 0;
    int layoutWaits_ = 0;
    std::shared_ptr<int> shot_;  // screenshot, once asked: 1 waiting, 2 written, 3 failed
    std::string message_;
    int failedLine_ = 0;
};

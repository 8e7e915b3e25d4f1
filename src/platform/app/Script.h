#pragma once
// Session scripts for `tormevik --script FILE`: one command a line, `#` starts a comment.
//
//   wait SECONDS                     let the game clock run
//   click NAME                       press the named retained-UI button where it shows
//   key NAME                         press and release a key (Escape, M, R, F1, Space, ...)
//   hold NAME SECONDS                keep a key down for that long of game time, then release it
//   tap X Y                          touch the screen at fractions from the top-left
//   until success|gameover [T]       wait for the mission's end (T seconds at most)
//   until scene NAME [T]             ... for the active scene
//   until object NAME [T]            ... for an active object of that name
//   autoplay on|off                  hand the controls to the bot, or take them back
//   screenshot FILE                  write a PNG of the next frame (needs a drawing context)
//
// Everything is checked before the run starts; an error names the file and line.
#include "platform/input/KeyCode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptOp { Wait, Click, Key, Hold, Tap, Until, Autoplay, Screenshot };
enum class UntilWhat { Success, GameOver, Scene, Object };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    float seconds = 0;  // wait; until's timeout
    std::string name;   // click's button, until's scene or object, screenshot's file
    KeyCode key = KeyCode::None;
    float x = 0, y = 0;  // tap
    UntilWhat until = UntilWhat::Success;
    bool on = false;  // autoplay
};

// An until without a timeout gives up after this much game time.
inline constexpr float kDefaultUntilTimeout = 60;

struct Script {
    std::string file;  // as given, for messages
    std::vector<ScriptCommand> commands;
    bool wantsScreenshot() const;
};

struct ScriptParse {
    Script script;
    std::string error;  // "FILE:LINE: message"; empty when the script is good
};

ScriptParse parseScript(std::string_view text, std::string file);
ScriptParse loadScript(const std::string& path);


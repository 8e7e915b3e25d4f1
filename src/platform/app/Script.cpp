/*
 * Reads a session script into a list of checked commands. parseScript cuts the text into lines,
 * drops comments and blank lines, and hands the words of each remaining line to parseLine, which
 * fills one ScriptCommand or returns a message. The first bad line ends the parse with no commands
 * left, so a script is accepted whole or not at all. loadScript adds only the reading of the file.
 */
#include "platform/app/Script.h"

#include "platform/app/ParseNumber.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Splits at any white space, so the carriage return of a Windows line end disappears too. There is
// no quoting: a name with a space in it becomes two words.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::optional<float> number(const std::string& text) {
    float v = 0;
    // from_chars also reads "inf" and "nan"; they are refused here, since a NaN would slip through
    // range tests such as *v < 0.
    if (!parseNumber(text, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Fills `c` from the words of one line; returns the error message, empty when good.
std::string parseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    // Needs at least one word; parseScript skips empty lines before it calls.
    const std::string& op = w[0];
    const std::size_t args = w.size() - 1;
    // Has to run before w[1] or w[2] is read, because it is what proves that those words exist.
    auto want = [&](std::size_t n, const char* form) -> std::string {
        return args == n ? "" : fmt::format("'{}' takes {}", op, form);
    };
    auto seconds = [&](const std::string& text, const char* what) -> std::string {
        const auto v = number(text);
        if (!v || *v < 0)
            return fmt::format("{} needs seconds of at least 0, not '{}'", what, text);
        c.seconds = *v;
        return "";
    };
    if (op == "wait") {
        c.op = ScriptOp::Wait;
        if (auto e = want(1, "SECONDS"); !e.empty()) return e;
        return seconds(w[1], "wait");
    }
    if (op == "click") {
        c.op = ScriptOp::Click;
        if (auto e = want(1, "a button name"); !e.empty()) return e;
        c.name = w[1];
        return "";
    }
    if (op == "key") {
        c.op = ScriptOp::Key;
        if (auto e = want(1, "a key name"); !e.empty()) return e;
        // Looked up while parsing, so a misspelt key is reported before the run starts and not in
        // the middle of it.
        const auto k = keyCodeFromName(w[1]);
        if (!k) return fmt::format("no key is named '{}'", w[1]);
        c.key = *k;
        return "";
    }
    if (op == "hold") {
        c.op = ScriptOp::Hold;
        if (auto e = want(2, "a key name and SECONDS"); !e.empty()) return e;
        const auto k = keyCodeFromName(w[1]);
        if (!k) return fmt::format("no key is named '{}'", w[1]);
        c.key = *k;
        return seconds(w[2], "hold");
    }
    if (op == "tap") {
        c.op = ScriptOp::Tap;
        if (auto e = want(2, "X Y (fractions of the screen, 0 to 1)"); !e.empty()) return e;
        const auto x = number(w[1]), y = number(w[2]);
        if (!x || !y || *x < 0 || *x > 1 || *y < 0 || *y > 1)
            return fmt::format("tap needs X and Y between 0 and 1, not '{} {}'", w[1], w[2]);
        c.x = *x;
        c.y = *y;
        return "";
    }
    if (op == "until") {
        c.op = ScriptOp::Until;
        // Set first and overwritten only when the line ends with a timeout of its own.
        c.seconds = kDefaultUntilTimeout;
        if (args == 0) return "'until' takes success, gameover, scene NAME or object NAME";
        const std::string& what = w[1];
        // Index of the word where a timeout may stand. "until success 5" has args 2 and reads
        // w[2]; "until scene Menu 5" has args 3 and reads w[3]. In "until scene 5" the 5 is the
        // scene's name and the default timeout stays.
        std::size_t timeoutAt = 2;
        if (what == "success" || what == "gameover") {
            c.until = what == "success" ? UntilWhat::Success : UntilWhat::GameOver;
        } else if (what == "scene" || what == "object") {
            c.until = what == "scene" ? UntilWhat::Scene : UntilWhat::Object;
            if (args < 2) return fmt::format("'until {}' needs a name", what);
            c.name = w[2];
            timeoutAt = 3;
        } else {
            return fmt::format("'until' waits for success, gameover, scene or object, not '{}'",
                               what);
        }
        if (args > timeoutAt) return "'until' takes at most one timeout after what it waits for";
        if (args == timeoutAt) return seconds(w[timeoutAt], "the timeout");
        return "";
    }
    if (op == "autoplay") {
        c.op = ScriptOp::Autoplay;
        if (args != 1 || (w[1] != "on" && w[1] != "off")) return "'autoplay' takes on or off";
        c.on = w[1] == "on";
        return "";
    }
    if (op == "screenshot") {
        c.op = ScriptOp::Screenshot;
        if (auto e = want(1, "a file name"); !e.empty()) return e;
        c.name = w[1];
        return "";
    }
    return fmt::format("unknown command '{}'", op);
}
}  // namespace

bool Script::wantsScreenshot() const {
    for (const ScriptCommand& c : commands)
        if (c.op == ScriptOp::Screenshot) return true;
    return false;
}


ScriptParse parseScript(std::string_view text, std::string file) {
    ScriptParse r;
    r.script.file = std::move(file);
    int lineNo = 0;
    std::size_t pos = 0;
    // <= lets the last line through when it has no newline: end is then text.size() and pos moves
    // one past it, which ends the loop. An empty text gives one blank line and a good script
    // without commands.
    while (pos <= text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        // Cuts at the first # wherever it stands, so a name cannot contain one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        if (const std::string e = parseLine(w, c); !e.empty()) {
            r.error = fmt::format("{}:{}: {}", r.script.file, lineNo, e);
            // Drops the commands already read, so nobody can run the good half of a bad script.
            r.script.commands.clear();
            return r;
        }
        r.script.commands.push_back(std::move(c));
    }
    return r;
}

ScriptParse loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParse r;
        r.script.file = path;
        // The one error without a line number, as no line was read.
        r.error = fmt::format("{}: cannot read the script", path);
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseScript(text.str(), path);
}

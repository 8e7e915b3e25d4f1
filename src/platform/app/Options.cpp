/*
 * Turns the command line into one Options value or a one-line error. parseOptions walks the
 * arguments once, stops at the first bad value, and checks what depends on several arguments after
 * the walk, where options it does not know are either refused or handed to the sub-command.
 * checkPaths is a separate step that looks at the disk and is meant for options that parsed
 * without an error.
 */
#include "platform/app/Options.h"

#include "platform/app/ParseNumber.h"

#include <filesystem>

// A string literal, so the pointer stays valid for the whole run. The defaults quoted in it are
// plain text and have to change together with Options.h.
const char* usageText() {
    return "usage: tormevik [options]             play the game\n"
           "       tormevik check-content [--content DIR]\n"
           "                      load every content file and print every error\n"
           "       tormevik prefs list|get KEY|set KEY VALUE [--plain]|export FILE|import FILE\n"
           "                      [options]   show, change, back up or restore saved progress\n"
           "  --headless          run without window or sound\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed the random generator (same seed, same game)\n"
           "  --scene NAME        start in the named scene of the build list\n"
           "  --data-dir DIR      keep saved data in DIR\n"
           "  --window WxH        window size in pixels (default 1280x720)\n"
           "  --fullscreen        start in fullscreen (F11 switches at any time)\n"
           "  --screenshot FILE   save a PNG picture of the game...\n"
           "  --at SECONDS        ...after this many seconds (default 0), then quit\n"
           "  --content DIR       read scenes and templates from DIR\n"
           "  --script FILE       run a session script (wait, click, key, tap, until, ...)\n"
           "  --report FILE       write a JSON report of the run when it ends\n"
           "  --max-seconds S     stop after S seconds of game time\n"
           "  --autoplay          let the bot play, level after level\n"
           "  --ads               show the stand-in ads (placeholders) to test the ad flow\n"
           "  --no-ads            show no ads at all\n"
           "  --help              show this text\n";
}

// After an error the options are only partly filled, so look at error first. A repeated option
// overwrites its earlier value: "--seed 1 --seed 2" leaves 2.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::vector<std::string> unknown;  // for the sub-command, if there is one
    bool atGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, leading dash included, and moves i onto it so the
        // loop does not read it again as an option or word. When it returns false r.error is set
        // and the caller has to return.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                r.error = a + " needs a value, not an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            // Signed and local: "-1" is read and then refused by the range test, and o.frames
            // stays unset unless the number is good. 0 is accepted and differs from unset.
            std::int64_t n = 0;
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            // from_chars takes no minus sign for an unsigned type, so "-1" fails here without a
            // range test.
            if (!parseNumber(v, o.seed)) {
                r.error = "--seed needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--window") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            int w = 0, h = 0;
            // "1280x720" splits into 1280 and 720; "1280x720x2" fails because "720x2" is not a
            // whole number. Without the npos test "800" would pass as 800x800, since npos + 1
            // wraps to 0.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), w) ||
                !parseNumber(v.substr(x + 1), h) || w < 160 || h < 120 || w > 16384 || h > 16384) {
                r.error =
                    "--window needs a size such as 1280x720 (at least 160x120), not '" + v + "'";
                return r;
            }
            o.windowWidth = w;
            o.windowHeight = h;
            o.windowGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            o.windowGiven = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--ads") {
            o.ads = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--at") {
            if (!value(v)) return r;
            // Written as a negated >= so that "nan", which from_chars reads as a float, is refused
            // too.
            if (!parseNumber(v, o.screenshotAt) || !(o.screenshotAt >= 0)) {
                r.error = "--at needs a number of seconds of at least 0, not '" + v + "'";
                return r;
            }
            atGiven = true;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--max-seconds") {
            if (!value(v)) return r;
            float s = 0;
            // "nan" fails the s > 0 test and "inf" the upper limit.
            if (!parseNumber(v, s) || !(s > 0) || s > 1e7f) {
                r.error = "--max-seconds needs a number of seconds above 0, not '" + v + "'";
                return r;
            }
            o.maxSeconds = s;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            unknown.push_back(a);  // a negative number is a word (prefs set KEY -5)
        } else {
            o.command.push_back(a);
        }
    }
    // The first rule that matches gives the message. An unknown option is an error by itself only
    // when there is no command word, because a sub-command may know it.
    if (atGiven && o.screenshot.empty()) {
        r.error = "--at goes with --screenshot FILE";
    } else if (o.command.empty() && !unknown.empty()) {
        r.error = "unknown option '" + unknown.front() + "' (see --help)";
    } else if (!o.command.empty() && o.command.front() != "prefs" &&
               o.command.front() != "check-content") {
        r.error = "unknown command '" + o.command.front() + "' (see --help)";
    } else if (!o.command.empty() && o.command.front() == "check-content" &&
               (o.command.size() > 1 || !unknown.empty())) {
        r.error = "check-content takes only --content DIR, not '" +
                  (o.command.size() > 1 ? o.command[1] : unknown.front()) + "'";
    } else if (o.ads && o.noAds) {
        r.error = "--ads and --no-ads cannot go together";
    } else {
        // Unknown options go behind the words wherever they stood: "prefs --plain set KEY 5"
        // becomes prefs, set, KEY, 5, --plain.
        o.command.insert(o.command.end(), unknown.begin(), unknown.end());
    }
    return r;
}

// Reports the first problem only. With an error_code the lookups do not throw, and a path that
// cannot be looked up counts as no folder. A missing script file passes here; loadScript gives the
// error when it cannot open it.
std::string checkPaths(const Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.contentDir.empty() && !fs::is_directory(o.contentDir, ec))
        return "--content needs a content folder; '" + o.contentDir + "' is not a folder";
    if (!o.script.empty() && fs::is_directory(o.script, ec))
        return "--script needs a script file; '" + o.script + "' is a folder";
    return {};
}

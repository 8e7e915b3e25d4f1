#include "platform/app/Options.h"

#include <charconv>

namespace {
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}
}  // namespace

const char* usageText() {
    return "usage: tormevik [options]\n"
           "       tormevik prefs list|get KEY|set KEY VALUE [--plain]|export FILE|import FILE\n"
           "                      [options]   show, change, back up or restore saved progress\n"
           "  --headless          run without window or sound\n"
           "  --frames N          stop after N frames\n"
           "  --seed S            seed the random generator (same seed, same game)\n"
           "  --scene NAME        start in the named scene of the build list\n"
           "  --data-dir DIR      keep saved data in DIR\n"
           "  --help              show this text\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::vector<std::string> unknown;  // for the sub-command, if there is one
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            std::int64_t n = 0;
            if (!parseNumber(v, n) || n < 0) {
                r.error = "--frames needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!parseNumber(v, o.seed)) {
                r.error = "--seed needs a whole number of at least 0, not '" + v + "'";
                return r;
            }
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9')) {
            unknown.push_back(a);  // a negative number is a word (prefs set KEY -5)
        } else {
            o.command.push_back(a);
        }
    }
    if (o.command.empty() && !unknown.empty()) {
        r.error = "unknown option '" + unknown.front() + "' (see --help)";
    } else if (!o.command.empty() && o.command.front() != "prefs") {
        r.error = "unknown command '" + o.command.front() + "' (see --help)";
    } else {
        o.command.insert(o.command.end(), unknown.begin(), unknown.end());
    }
    return r;
}

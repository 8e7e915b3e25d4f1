/*
 * Hands allowed addresses to the system's opener and passes shared text to the log and an optional
 * clipboard hook. openUrl() checks the list that allow() fills, so allow() has to run first.
 * Browser and Share keep separate records, and each reset() clears only its own.
 */
#include "platform/sdk/Browser.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace {
// Function-local, so a static initialiser elsewhere may already allow an address.
std::vector<std::string>& allowedList() {
    static std::vector<std::string> list;
    return list;
}
std::vector<std::string> gOpened;
std::vector<Share::Shared> gShared;
void (*gClipboard)(const std::string&) = nullptr;

// The address goes to the opener as one argument: no shell ever sees it.
bool launchOpener(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    const int rc =
        posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ);
    // Zero means the opener process was started; whether it then showed the page is not known
    // here.
    return rc == 0;
}
}  // namespace

namespace Browser {
void allow(const std::string& url) {
    auto& allowed = allowedList();
    if (std::find(allowed.begin(), allowed.end(), url) == allowed.end()) allowed.push_back(url);
}

bool openUrl(const std::string& url) {
    const auto& allowed = allowedList();
    // The whole string has to match: an allowed address with a slash or a query added is refused.
    if (std::find(allowed.begin(), allowed.end(), url) == allowed.end()) {
        Log::warn("browser: refused to open an address the game does not link to");
        return false;
    }
    // Noted before the hand-over, so opened() also lists addresses whose opener failed to start.
    gOpened.push_back(url);
    if (Application::isHeadless()) return true;
    if (!launchOpener(url)) {
        Log::warn("browser: no system opener for {}", url);
        return false;
    }
    return true;
}

const std::vector<std::string>& opened() {
    return gOpened;
}
void reset() {
    // Drops the permissions too, so openUrl() refuses everything until allow() is called again.
    allowedList().clear();
    gOpened.clear();
}
}  // namespace Browser

namespace Share {
void shareText(const std::string& subject, const std::string& text) {
    gShared.push_back({subject, text});
    Log::info("share \"{}\": {}", subject, text);
    if (gClipboard) gClipboard(text);
}
void setClipboard(void (*copy)(const std::string&)) {
    gClipboard = copy;
}
const std::vector<Shared>& shared() {
    return gShared;
}
void reset() {
    // The clipboard hook stays set.
    gShared.clear();
}
}  // namespace Share

#include "platform/sdk/Browser.h"

#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace {
// Function-local, so a static initialiser elsewhere may already allow an address.
std::vector<std::string>& allowedList() {
    static std::vector<std::string> list;
    return list;
}
struct BrowserState {
    std::vector<std::string> opened;
    std::vector<Share::Shared> shared;
    void (*clipboard)(const std::string&) = nullptr;
    std::string opener = "xdg-open";
};
BrowserState& st() {
    return EngineContext::current().get<BrowserState>();
}
// Openers started and not yet waited for: each would stay a zombie until reaped. Real child
// processes of this process, whichever context started them.
std::vector<pid_t> gChildren;

// The address goes to the opener as one argument: no shell ever sees it.
bool launchOpener(const std::string& url) {
    const char* argv[] = {st().opener.c_str(), url.c_str(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, st().opener.c_str(), nullptr, nullptr,
                                const_cast<char**>(argv), environ);
    if (rc == 0) gChildren.push_back(pid);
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
    if (std::find(allowed.begin(), allowed.end(), url) == allowed.end()) {
        Log::warn("browser: refused to open an address the game does not link to");
        return false;
    }
    st().opened.push_back(url);
    if (Application::isHeadless()) return true;
    reapOpeners();
    if (!launchOpener(url)) {
        Log::warn("browser: no system opener for {}", url);
        return false;
    }
    return true;
}

void reapOpeners(bool wait) {
    std::erase_if(gChildren, [wait](pid_t pid) {
        int status = 0;
        pid_t r = 0;
        do {
            r = waitpid(pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        return r != 0;  // done, or no longer our child
    });
}

std::size_t runningOpeners() {
    return gChildren.size();
}

void setOpener(const std::string& program) {
    st().opener = program.empty() ? "xdg-open" : program;
}

const std::vector<std::string>& opened() {
    return st().opened;
}
void reset() {
    allowedList().clear();
    st().opened.clear();
}
}  // namespace Browser

namespace Share {
void shareText(const std::string& subject, const std::string& text) {
    st().shared.push_back({subject, text});
    Log::info("share \"{}\": {}", subject, text);
    if (st().clipboard) st().clipboard(text);
}
void setClipboard(void (*copy)(const std::string&)) {
    st().clipboard = copy;
}
const std::vector<Shared>& shared() {
    return st().shared;
}
void reset() {
    st().shared.clear();
}
}  // namespace Share

#include "platform/store/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
constexpr const char* kAppFolder = "tormevik";

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

DataFolder resolveDataFolder(std::string_view overrideDir) {
    DataFolder r;
    if (!overrideDir.empty()) {
        r.folder = std::filesystem::path(overrideDir);
        return r;
    }
    // The base directory specification ignores a relative $XDG_DATA_HOME.
    const std::filesystem::path xdg = env("XDG_DATA_HOME");
    if (xdg.is_absolute()) {
        r.folder = xdg / kAppFolder;
        return r;
    }
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) {
        r.error = "no home folder to keep saved data in (set HOME or use --data-dir)";
        return r;
    }
    r.folder = std::filesystem::path(home) / ".local" / "share" / kAppFolder;
    return r;
}

/*
 * Works out the folder for saved data and installs the settings store opened there.
 * openPlayerSettings checks the crypto providers, then the folder, then opens the store, and
 * returns at the first failure, so a missing cipher leaves the disk untouched. The installed store
 * is replaced only once the open has succeeded.
 */
#include "platform/store/DataFolder.h"

#include "platform/store/Crypto.h"
#include "platform/store/SettingsStore.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace {
constexpr const char* kAppFolder = "tormevik";

// Unset and set-to-nothing both come back empty, so callers fall through to the next choice either
// way.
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
    // A relative $XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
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

PlayerSettingsOpen openPlayerSettings(std::string_view overrideDir,
                                      SettingsStore::OpenOptions options) {
    // Saved progress is DES-encrypted: without the cipher the game could neither read it nor
    // keep anything new.
    if (const std::string& e = crypto::providerError(); !e.empty())
        return {"saved progress cannot be read: " + e};
    const DataFolder where = resolveDataFolder(overrideDir);
    if (!where.error.empty()) return {where.error};
    // Set whatever the caller passed, so the player's folder is opened under its lock.
    options.lockFolder = true;
    SettingsStore::OpenResult opened = SettingsStore::openFolder(where.folder, options);
    if (!opened.error.empty()) return {opened.error, opened.inUse};
    Settings::install(std::move(opened.store));
    return {};
}

std::filesystem::path playerDataFolder() {
    // A store kept only in memory has no file path; the folder is then worked out without any
    // command-line override.
    const std::filesystem::path& file = Settings::store().file();
    if (!file.empty()) return file.parent_path();
    return resolveDataFolder().folder;
}

/*
 * Tries the encrypted entries of a store with the password in use and gathers those that fail. If
 * every one fails, the store as a whole is refused with a reason; otherwise the result is empty
 * and the failures are at most logged.
 */
#include "state/StoreCheck.h"

#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

#include <map>
#include <utility>
#include <variant>
#include <vector>


std::string checkStoredEntries(const SettingsStore& store, bool reportEntries) {
    // A hash cannot be turned back into a name, so the known names are hashed and matched against
    // the store's keys.
    std::map<std::string, std::string> names;  // stored key -> logical key
    for (const LogicalEntry& e : allStoredEntries())
        if (!e.plain) names.emplace(SecurePrefs::GenerateMD5(e.key), e.key);

    std::vector<std::pair<std::string, std::string>> unreadable;  // name, why
    int encrypted = 0;
    for (const std::string& key : store.keys()) {
        // Plain entries and keys of no entry of ours (another program's) are not judged.
        const auto named = names.find(key);
        if (named == names.end()) continue;
        // Counted before its kind is looked at, so a number under an encrypted key weighs as a
        // failure.
        ++encrypted;
        const std::string& name = named->second;
        const SettingsStore::Value* v = store.find(key);
        const auto* text = v ? std::get_if<std::string>(v) : nullptr;
        std::string why;
        if (!text) {
            unreadable.emplace_back(name, "it holds a number, not encrypted text");
        } else if (!SecurePrefs::Decrypts(*text, Global::PASSWORD, why)) {
            unreadable.emplace_back(name, why);
        }
    }
    // Without the first test an empty store would be refused, as 0 equals 0. Three failures out of
    // three refuse the store; two out of three only warn.
    if (encrypted > 0 && unreadable.size() == static_cast<std::size_t>(encrypted)) {
        return fmt::format(
            "none of its {} encrypted entries decrypts with the settings password in use (the "
            "build's, or TORMEVIK_PREFS_PASSWORD)",
            encrypted);
    }
    // Reached only for an accepted store, so a refused one is not also reported entry by entry.
    if (!reportEntries) return {};
    for (const auto& [name, why] : unreadable)
        Log::warn("settings entry {} in {} cannot be read ({}); it reads as empty", name,
                  store.file().string(), why);
    return {};
}

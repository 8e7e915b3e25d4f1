/*
 * Keeps values encrypted in the settings store under hashed keys. A write hashes the key and
 * encrypts the value; a read hashes the key again, looks the text up and decrypts it through a
 * cache that the store check also fills. The number readers parse whatever text the string reader
 * gives them. The cache and the set of reported entries live for the whole run and take no lock,
 * so calls from several threads must not overlap.
 */
#include "state/SecurePrefs.h"

#include "platform/core/Log.h"
#include "platform/store/Crypto.h"
#include "platform/store/SettingsStore.h"
#include "state/DESEncryption.h"
#include "state/StoredEntries.h"

#include <set>
#include <unordered_map>

namespace {
// Failed reads are kept too, with their reason, so a damaged entry is not decrypted again on each
// read. The password is part of the record because the map is keyed by stored text alone.
struct CachedRead {
    std::string password;
    std::string plain;
    bool ok = false;
    std::string why;
};

// Bounded: the game keeps about 120 entries, and every write adds a new stored text.
constexpr std::size_t kCacheLimit = 1024;

std::unordered_map<std::string, CachedRead>& cache() {
    static std::unordered_map<std::string, CachedRead> c;
    return c;
}

// Entries already reported as unreadable, so each says so once.
std::set<std::string>& reported() {
    // Holds stored texts, or for an entry of the wrong kind its hashed key with a suffix.
    static std::set<std::string> r;
    return r;
}

// The returned reference points into the cache, and a later call may clear or overwrite it, so use
// it before decrypting anything else.
const CachedRead& decryptCached(const std::string& stored, std::string_view password) {
    auto& c = cache();
    // The same text under another password counts as a miss, and the new result replaces the old
    // one.
    if (auto it = c.find(stored); it != c.end() && it->second.password == password)
        return it->second;
    CachedRead read{std::string(password), {}, false, {}};
    read.ok = DESEncryption::TryDecrypt(stored, password, read.plain, read.why);
    // At 1024 records the whole cache is dropped before the insert; the cost is only that later
    // reads decrypt again.
    if (c.size() >= kCacheLimit) c.clear();
    return c[stored] = std::move(read);
}

void reportUnreadable(std::string_view key, const std::string& stored, std::string_view why) {
    // Keyed by stored text, not by name: an entry rewritten with another unreadable text is
    // reported again.
    if (!reported().insert(stored).second) return;
    Log::warn("settings entry {} in {} cannot be read ({}); it reads as empty", key,
              Settings::store().file().empty() ? std::string("the store")
                                               : Settings::store().file().string(),
              why);
}

std::string decrypt(std::string_view key, const std::string& stored, std::string_view password) {
    const CachedRead& read = decryptCached(stored, password);
    if (!read.ok) reportUnreadable(key, stored, read.why.empty() ? "it is empty" : read.why);
    return read.ok ? read.plain : std::string();
}
}  // namespace

bool SecurePrefs::Decrypts(const std::string& stored, std::string_view password,
                           std::string& why) {
    const CachedRead& read = decryptCached(stored, password);
    why = read.ok ? "" : (read.why.empty() ? "it is empty" : read.why);
    // Marking it here is what keeps a later GetString of the same text from logging a second
    // warning.
    if (!read.ok) reported().insert(stored);  // the caller names it
    return read.ok;
}

void SecurePrefs::SetString(std::string_view key, std::string_view value,
                            std::string_view password) {
    std::string stored = DESEncryption::Encrypt(value, password);
    if (stored.empty()) return;  // crypto unusable (already logged); keep the old entry
    Settings::store().setString(GenerateMD5(key), std::move(stored));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view password) {
    return GetString(key, "", password);
}

// The default stands in only for an absent entry. One that is present but holds a number or does
// not decrypt gives "", whatever the default.
std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue,
                                   std::string_view password) {
    const SettingsStore::Value* v = Settings::store().find(GenerateMD5(key));
    if (!v) return std::string(defaultValue);
    const auto* stored = std::get_if<std::string>(v);
    if (!stored) {
        // A number has no stored text to be remembered by, so the hashed key plus "#kind" takes
        // its place; '#' never occurs in a hex key, so it cannot be mistaken for one.
        reportUnreadable(key, GenerateMD5(key) + "#kind", "it holds a number, not encrypted text");
        return std::string();
    }
    return decrypt(key, *stored, password);
}

// A damaged entry gives 0, not the default: with default "1" the text comes back as "", which does
// not parse.
std::int32_t SecurePrefs::GetInt(std::string_view key, std::string_view defaultValue,
                                 std::string_view password) {
    return parseStoredInt(GetString(key, defaultValue, password)).value_or(0);
}

float SecurePrefs::GetFloat(std::string_view key, std::string_view defaultValue,
                            std::string_view password) {
    return parseStoredFloat(GetString(key, defaultValue, password)).value_or(0.0f);
}

// Tells presence only; an entry that cannot be decrypted still counts.
bool SecurePrefs::HasKey(std::string_view key) {
    return Settings::store().hasKey(GenerateMD5(key));
}

std::string SecurePrefs::GenerateMD5(std::string_view text) {
    return crypto::hexUpper(crypto::md5(crypto::asBytes(text)));
}

// Also forgets what was reported, so a damaged entry warns once more on its next read.
void SecurePrefs::ClearDecryptCache() {
    cache().clear();
    reported().clear();
}

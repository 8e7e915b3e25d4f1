/*
 * Turns each logical key into its MD5 hex and each value into encrypted text on the way into the
 * settings store, and turns only the value back on the way out. The number readers go through the
 * text reader, which finds the entry and hands it to decrypt(), where a process-wide cache spares
 * repeated work. That cache is a static map without a lock, so calls must not overlap across
 * threads.
 */
#include "state/SecurePrefs.h"

#include "platform/core/Log.h"
#include "platform/store/Crypto.h"
#include "platform/store/SettingsStore.h"
#include "state/DESEncryption.h"
#include "state/StoredEntries.h"

#include <unordered_map>

namespace {
struct CachedRead {
    std::string password;
    std::string plain;
};

// Bounded: the game keeps about 120 entries, and every write adds a new stored text.
constexpr std::size_t kCacheLimit = 1024;

std::unordered_map<std::string, CachedRead>& cache() {
    static std::unordered_map<std::string, CachedRead> c;
    return c;
}

// The map is keyed by stored text alone, so one text read under two passwords shares a slot: the
// password is compared on lookup, and the later read replaces the earlier.
std::string decrypt(const std::string& stored, std::string_view password) {
    auto& c = cache();
    if (auto it = c.find(stored); it != c.end() && it->second.password == password)
        return it->second.plain;
    std::string plain;
    DESEncryption::TryDecrypt(stored, password, plain);  // "" on failure, which is cached too
    if (c.size() >= kCacheLimit) c.clear();
    c[stored] = CachedRead{std::string(password), plain};
    return plain;
}
}  // namespace

void SecurePrefs::SetString(std::string_view key, std::string_view value,
                            std::string_view password) {
    std::string stored = DESEncryption::Encrypt(value, password);
    if (stored.empty()) return;  // crypto unusable (already logged); keep the old entry
    Settings::store().setString(GenerateMD5(key), std::move(stored));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view password) {
    return GetString(key, "", password);
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue,
                                   std::string_view password) {
    const SettingsStore::Value* v = Settings::store().find(GenerateMD5(key));
    if (!v) return std::string(defaultValue);
    const auto* stored = std::get_if<std::string>(v);
    // An entry held as another type, such as a store int, reads as "" and not as the default.
    return stored ? decrypt(*stored, password) : std::string();
}

std::int32_t SecurePrefs::GetInt(std::string_view key, std::string_view defaultValue,
                                 std::string_view password) {
    // The default passes through the same parser, so an absent key with "1" gives 1, while an
    // entry that cannot be decrypted or parsed gives 0.
    return parseStoredInt(GetString(key, defaultValue, password)).value_or(0);
}

float SecurePrefs::GetFloat(std::string_view key, std::string_view defaultValue,
                            std::string_view password) {
    return parseStoredFloat(GetString(key, defaultValue, password)).value_or(0.0f);
}

bool SecurePrefs::HasKey(std::string_view key) {
    return Settings::store().hasKey(GenerateMD5(key));
}

std::string SecurePrefs::GenerateMD5(std::string_view text) {
    return crypto::hexUpper(crypto::md5(crypto::asBytes(text)));
}

void SecurePrefs::ClearDecryptCache() {
    cache().clear();
}

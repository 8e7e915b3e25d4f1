/*
 * Reads and writes stored entries, and adds up coins without overflow. The by-key functions go
 * through SecurePrefs under the password in Global, while those taking a LogicalEntry look
 * straight into the settings store, where storeKey gives the presence test and the read the same
 * key.
 */
#include "state/GameEntries.h"

#include "platform/store/SettingsStore.h"
#include "state/DESEncryption.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

#include <algorithm>
#include <cstdint>
#include <variant>

namespace {
// The last return takes whatever is neither string nor integer for a float; std::get would throw
// on another type.
std::string plainText(const SettingsStore::Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return storedIntText(*i);
    return storedFloatText(std::get<float>(v));
}
}  // namespace

int storedInt(std::string_view key, std::string_view defaultValue) {
    return SecurePrefs::GetInt(key, defaultValue, Global::PASSWORD);
}

float storedFloat(std::string_view key, std::string_view defaultValue) {
    return SecurePrefs::GetFloat(key, defaultValue, Global::PASSWORD);
}

void storeInt(std::string_view key, int value) {
    SecurePrefs::SetString(key, storedIntText(value), Global::PASSWORD);
}

void storeFloat(std::string_view key, float value) {
    SecurePrefs::SetString(key, storedFloatText(value), Global::PASSWORD);
}

std::int32_t addCoins(std::int64_t balance, std::int64_t amount) {
    const std::int64_t sum = balance + amount;  // both come from 32-bit values: no overflow
    // Clamped in 64 bits before the cast: kMaxCoins plus 300 stays kMaxCoins, and 50 minus 80
    // gives 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxCoins));
}

void saveStore() {
    Settings::store().save();
}

std::string storeKey(const LogicalEntry& e) {
    return e.plain ? e.key : SecurePrefs::GenerateMD5(e.key);
}

bool storedEntryPresent(const LogicalEntry& e) {
    return Settings::store().hasKey(storeKey(e));
}

std::optional<std::string> readStoredEntry(const LogicalEntry& e) {
    const SettingsStore::Value* v = Settings::store().find(storeKey(e));
    if (!v) return std::nullopt;
    if (e.plain) return plainText(*v);
    const auto* stored = std::get_if<std::string>(v);
    std::string plain;
    // An encrypted entry held as a number, or one that fails to decrypt, reads as absent although
    // storedEntryPresent still reports it.
    if (!stored || !DESEncryption::TryDecrypt(*stored, Global::PASSWORD, plain))
        return std::nullopt;
    return plain;
}

#pragma once
// Encrypted entries by key: under the settings password, numbers as decimal text. Game code
// reaches its entries through the handles of StoredValues.h; these by-key forms serve tests
// and tools. saveStore() writes the store to disk; every change that must survive a crash is
// followed by it.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

struct LogicalEntry;

int storedInt(std::string_view key, std::string_view defaultValue);
float storedFloat(std::string_view key, std::string_view defaultValue);
void storeInt(std::string_view key, int value);
void storeFloat(std::string_view key, float value);
void saveStore();

// The most coins a balance holds; sums stop there instead of wrapping round.
inline constexpr std::int32_t kMaxCoins = std::numeric_limits<std::int32_t>::max();
// balance + amount, kept within 0..kMaxCoins.
std::int32_t addCoins(std::int64_t balance, std::int64_t amount);

// An entry of the entry table as the store holds it: its key there (hashed unless the entry is
// plain), whether it is set, and its value in the clear (nullopt when it is absent or cannot be
// decrypted with this build's password).
std::string storeKey(const LogicalEntry& entry);
bool storedEntryPresent(const LogicalEntry& entry);
std::optional<std::string> readStoredEntry(const LogicalEntry& entry);

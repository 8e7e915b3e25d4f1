#pragma once
// The game's encrypted entries as the screens and the mission read and write them: under the
// settings password, numbers as decimal text. saveStore() writes the store to disk; every
// change that must survive a crash is followed by it.
#include <optional>
#include <string>
#include <string_view>

struct LogicalEntry;

int storedInt(std::string_view key, std::string_view defaultValue);
float storedFloat(std::string_view key, std::string_view defaultValue);
void storeInt(std::string_view key, int value);
void storeFloat(std::string_view key, float value);
void saveStore();

// An entry of the entry table as the store holds it: its key there (hashed unless the entry is
// plain), whether it is set, and its value in the clear (nullopt when it is absent or cannot be
// decrypted with this build's password).
std::string storeKey(const LogicalEntry& entry);
bool storedEntryPresent(const LogicalEntry& entry);
std::optional<std::string> readStoredEntry(const LogicalEntry& entry);

#pragma once
// The game's look over a settings file before it uses it: when none of its encrypted entries
// decrypts with the password in use (a mistyped TORMEVIK_PREFS_PASSWORD), the file is not read
// as fresh progress and written over under the other password; it is rejected in one line.
// Entries that alone cannot be read are named, one line each.
#include <string>

class SettingsStore;

// A reason to reject the store, or empty. reportEntries: log one line per unreadable entry.
std::string checkStoredEntries(const SettingsStore& store, bool reportEntries = true);

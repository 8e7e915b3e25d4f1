#include "state/GameEntries.h"

#include "platform/store/SettingsStore.h"
#include "state/Global.h"
#include "state/SecurePrefs.h"
#include "state/StoredEntries.h"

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

void saveStore() {
    Settings::store().save();
}

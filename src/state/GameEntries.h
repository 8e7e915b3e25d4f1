#pragma once
// The game's encrypted entries as the screens and the mission read and write them: under the
// settings password, numbers as decimal text. saveStore() writes the store to disk; every
// change that must survive a crash is followed by it.
#include <string_view>

int storedInt(std::string_view key, std::string_view defaultValue);
float storedFloat(std::string_view key, std::string_view defaultValue);
void storeInt(std::string_view key, int value);
void storeFloat(std::string_view key, float value);
void saveStore();

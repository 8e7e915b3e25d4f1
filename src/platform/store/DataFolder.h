#pragma once
// Where the player's saved data lives: the folder given on the command line, else
// $XDG_DATA_HOME/tormevik, else ~/.local/share/tormevik.
#include "platform/store/SettingsStore.h"

#include <filesystem>
#include <string>
#include <string_view>

struct DataFolder {
    std::filesystem::path folder;
    std::string error;  // set when no folder could be worked out (no home folder)
};

DataFolder resolveDataFolder(std::string_view overrideDir = {});

struct PlayerSettingsOpen {
    std::string error;   // one line naming the folder or what is missing; empty on success
    bool inUse = false;  // another copy of the game holds the folder
};

// Opens the settings store in the player's data folder (or `overrideDir`) and makes it
// Settings::store(), holding the folder's lock while it is installed. On an error nothing on
// disk is changed. `options` carry the game's check of the values read.
PlayerSettingsOpen openPlayerSettings(std::string_view overrideDir,
                                      SettingsStore::OpenOptions options = {});

// The folder the game keeps the player's files in: the one holding the open settings store,
// else the default data folder (empty when there is none).
std::filesystem::path playerDataFolder();

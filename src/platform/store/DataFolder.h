#pragma once
// Where the player's saved data lives: the folder given on the command line, else
// $XDG_DATA_HOME/tormevik, else ~/.local/share/tormevik.
#include <filesystem>
#include <string>
#include <string_view>

struct DataFolder {
    std::filesystem::path folder;
    std::string error;  // set when no folder could be worked out (no home folder)
};

DataFolder resolveDataFolder(std::string_view overrideDir = {});

// Opens the settings store in the player's data folder (or `overrideDir`) and makes it
// Settings::store(). Empty on success, else one line naming the folder or what is missing;
// nothing on disk is changed then.
std::string openPlayerSettings(std::string_view overrideDir);

// The folder the game keeps the player's files in: the one holding the open settings store,
// else the default data folder (empty when there is none).
std::filesystem::path playerDataFolder();

#pragma once
// Where the game's read-only data lives: next to an installed executable
// (<prefix>/bin/tormevik reads <prefix>/share/tormevik/{content,art}), else the folders the
// build tree was made with.
#include <string>

struct GameDataDirs {
    std::string content;  // scenes, templates, screens (build.json at its top)
    std::string art;      // generated textures/ and sounds/
};

// exePath: the running executable; buildContent/buildArt: the build tree's folders, used
// when no installed copy sits beside the executable.
GameDataDirs findGameData(const std::string& exePath, const std::string& buildContent,
                          const std::string& buildArt);

// The running executable's path ("" when the system cannot say).
std::string currentExecutable();

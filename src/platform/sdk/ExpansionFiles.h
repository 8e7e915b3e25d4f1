#pragma once
// The phone build's expansion files: the large data file the store keeps beside the app, where
// it lives, whether it is there, and a request to download it. A desktop has none of this; its
// twin says it is not Android unless a test or tool gives it a device to imitate.
#include <optional>
#include <string>

namespace ExpansionFiles {
bool runningOnAndroid();
// The folder the store puts the app's expansion files in; none without external storage.
std::optional<std::string> expansionFilePath();
// The main and the patch file inside that folder; none when the file is not there.
std::optional<std::string> mainExpansionFilePath(const std::string& expansionPath);
std::optional<std::string> patchExpansionFilePath(const std::string& expansionPath);
// Starts the download; it goes on outside the game.
void fetchExpansionFile();

// The desktop twin. The files are looked for on disk under the imitated storage, so a test
// makes a file present by creating it.
struct Device {
    bool android = false;
    std::optional<std::string> storage;  // external storage root; none: not mounted
    std::string package = "app";
    int versionCode = 1;
};
void imitate(const Device& device);
// Downloads asked for since the last reset.
int fetchRequests();
// Back to a desktop: not Android, no storage.
void reset();
}  // namespace ExpansionFiles

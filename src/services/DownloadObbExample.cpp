/*
 * Draws the expansion-file screen afresh on each GUI pass and keeps no state between passes,
 * asking ExpansionFiles for the paths every time. The checks run in order (platform, storage, main
 * file) and return early, so the button is reached only when storage is there and the main file is
 * not.
 */
#include "services/DownloadObbExample.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/sdk/ExpansionFiles.h"

#include <optional>

namespace {
Rect line(float y) {
    return {10, y, screenWidth() - 10, 20};
}

// The file's path after the folder it was looked for in, or that it is missing.
std::string shown(const std::optional<std::string>& file, const std::string& folder) {
    if (!file) return " NOT AVAILABLE";
    // Folder "/a/b" and file "/a/b/main.obb" give "/main.obb"; a path that doesn't start with the
    // folder is shown whole.
    return file->rfind(folder, 0) == 0 ? file->substr(folder.size()) : *file;
}
}  // namespace

void DownloadObbExample::ProcessDownload() {
    if (!ExpansionFiles::runningOnAndroid()) {
        gui::label(line(10), "Use GooglePlayDownloader only on Android device!");
        return;
    }
    const std::optional<std::string> expPath = ExpansionFiles::expansionFilePath();
    if (!expPath) {
        gui::label(line(10), "External storage is not available!");
        return;
    }
    const std::optional<std::string> mainPath = ExpansionFiles::mainExpansionFilePath(*expPath);
    const std::optional<std::string> patchPath = ExpansionFiles::patchExpansionFilePath(*expPath);
    gui::label(line(10), "Main = ..." + shown(mainPath, *expPath));
    gui::label(line(25), "Patch = ..." + shown(patchPath, *expPath));
    // Only the main file decides; a missing patch is shown on its label but holds nothing up.
    if (mainPath) {
        SceneManager::loadScene(nextLavel);
        return;
    }
    if (gui::button({10, 100, 250, 100}, "Download Necessary Files?")) {
        // The download goes on outside the game; the next start finds the file.
        ExpansionFiles::fetchExpansionFile();
        Application::quit();
    }
}

REGISTER_COMPONENT(DownloadObbExample);

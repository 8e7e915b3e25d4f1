#include "services/TakingScreenShort.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"
#include "platform/store/DataFolder.h"
#include "state/GameEntries.h"
#include "state/StoredValues.h"

#include <string>

namespace {
constexpr int kSuperSize = 4;
}

std::filesystem::path TakingScreenShort::screenshotPath(int n) {
    // In the player's folder, not the working directory: an installed game cannot write
    // beside itself.
    return playerDataFolder() / "ScreenShot" / ("ScreenShot" + std::to_string(n) + ".png");
}

void TakingScreenShort::update() {
    if (!Input::getKeyDown(KeyCode::C)) return;
    const int n = stored::imageNumber.get();
    const std::string path = screenshotPath(n).string();
    Log::info("screenshot {}: {}", n, path);
    ScreenCapture::captureScreenshot(path, kSuperSize, [](bool ok, const std::string& file) {
        if (ok) {
            Log::info("screenshot saved: {}", file);
        } else {
            Log::error("screenshot not saved: {}", file);
        }
    });
    stored::imageNumber.set(n + 1);
    // Kept at once, so a later start never writes over a picture already taken.
    saveStore();
}

REGISTER_COMPONENT(TakingScreenShort);

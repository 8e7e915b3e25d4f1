#pragma once
// Screenshots as the game asks for them: the frame being drawn (or the next one, if drawing has
// begun) is rendered offscreen at superSize times the screen's size and written as PNG when it
// ends. Missing folders in the path are created.
#include <functional>
#include <string>

namespace ScreenCapture {
// False (and a log line) when nothing draws: a headless run without a renderer.
bool captureScreenshot(const std::string& path, int superSize = 1,
                       std::function<void(bool ok, const std::string& path)> done = {});
}  // namespace ScreenCapture

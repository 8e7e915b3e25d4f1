/*
 * Passes a screenshot request to the current Renderer; true means only that it was accepted. With
 * no renderer, done hears false before the call returns.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace ScreenCapture {
bool captureScreenshot(const std::string& path, int superSize,
                       std::function<void(bool ok, const std::string& path)> done) {
    Renderer* r = Renderer::current();
    if (!r) {
        Log::warn("screenshot {} not taken: nothing is drawing", path);
        if (done) done(false, path);
        return false;
    }
    r->requestScreenshot(path, superSize, std::move(done));
    return true;
}
}  // namespace ScreenCapture

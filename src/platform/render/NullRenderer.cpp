#include "platform/render/NullRenderer.h"

void NullRenderer::doBeginFrame(int) {}

int NullRenderer::doDrawView(const RenderView& view, const std::vector<DrawBatch>& batches) {
    lastBatches_ = batches;
    // A sky is one more call in a real back end; count it the same way.
    if (view.clear == CameraClearFlags::Sky && view.lighting.settings.skyGradient)
        countSkyDrawCall();
    return static_cast<int>(batches.size());
}

int NullRenderer::doDrawOverlay(const std::vector<OverlayVertex>&,
                                const std::vector<OverlayRun>& runs) {
    return static_cast<int>(runs.size());
}

bool NullRenderer::doEndFrame(const std::string* capturePath) {
    if (capturePath) screenshots_.push_back(*capturePath);
    return false;
}

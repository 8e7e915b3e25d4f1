#pragma once
// The headless back end: draws nothing and needs no GL, but plans every frame exactly as the
// GL back end does, so its statistics (draw calls, objects per camera, camera order) are what a
// window would have shown. Screenshots are recorded and reported as not written.
#include "platform/render/Renderer.h"

#include <string>
#include <vector>

class NullRenderer final : public Renderer {
public:
    NullRenderer() = default;
    const char* name() const override { return "null"; }

    // Paths of every screenshot asked for, in order.
    const std::vector<std::string>& screenshotRequests() const { return screenshots_; }
    // The batches of the last view drawn (what a GL back end would have issued).
    const std::vector<DrawBatch>& lastBatches() const { return lastBatches_; }

protected:
    void doBeginFrame(int captureScale) override;
    int doDrawView(const RenderView& view, const std::vector<DrawBatch>& batches) override;
    int doDrawOverlay(const std::vector<OverlayVertex>& vertices,
                      const std::vector<OverlayRun>& runs) override;
    bool doEndFrame(const std::string* capturePath) override;

private:
    std::vector<std::string> screenshots_;
    std::vector<DrawBatch> lastBatches_;
};

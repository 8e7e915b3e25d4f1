#pragma once
// The OpenGL back end (3.3 core on desktop, ES 3.0 on a phone; the same code and shaders).
// Objects sharing a mesh and a material are one instanced call; particle runs are one
// instanced call each; the overlay is one call per run of quads sharing a texture.
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

class Window;

class GlRenderer final : public Renderer {
public:
    // Needs the window's GL context current. Null, with the reason, when a shader fails.
    static std::unique_ptr<GlRenderer> create(Window& window, std::string* error = nullptr);
    ~GlRenderer() override;

    const char* name() const override { return "gl"; }
    bool gles() const;

    // What the window's back buffer holds now (call after endFrame, before swap), rows from
    // the top.
    Image readPixels() const;
    // Waits until the GPU has drawn everything asked of it (benchmarks and timing only).
    void finish() const;

    // Measuring aids for benchmarks. Flat shading draws every mesh and particle in its material's
    // plain colour, without texture, light or fog, and clears instead of drawing the sky: the
    // same geometry at the least shading cost. Counting fragments fills
    // FrameStats::sceneFragments (desktop GL only; one wait for the GPU per view).
    void setFlatShading(bool on);
    void setCountFragments(bool on);

    struct Impl;

protected:
    void doBeginFrame(int captureScale) override;
    int doDrawView(const RenderView& view, const std::vector<DrawBatch>& batches) override;
    int doDrawOverlay(const std::vector<OverlayVertex>& vertices,
                      const std::vector<OverlayRun>& runs) override;
    bool doEndFrame(const std::string* capturePath) override;

private:
    GlRenderer();
    std::unique_ptr<Impl> impl_;
};

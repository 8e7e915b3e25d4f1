#pragma once
// The drawing back-end interface. A frame is: beginFrame (opened by the first view or quad if
// nobody opens it), one drawView per camera in depth order (RenderWorld does this), overlay
// quads from the GUI in any order, then endFrame, which draws the overlay over every camera and
// finishes a requested screenshot. The window swaps after endFrame.
//
// Back ends: GlRenderer (OpenGL 3.3 core / ES 3.0) and NullRenderer (records, no GL). The
// frame logic, batching and statistics live here, so both report the same numbers.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Batching.h"
#include "platform/render/RenderView.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Texture;

struct ViewRecord {
    std::string camera;
    float depth = 0;
    int objects = 0;
    int drawCalls = 0;
    int particles = 0;
    CameraClearFlags clear = CameraClearFlags::Sky;
};

struct FrameStats {
    int drawCalls = 0;       // every call of the frame: scene, sky and overlay
    int sceneDrawCalls = 0;  // mesh and particle batches
    int skyDrawCalls = 0;
    int overlayDrawCalls = 0;
    int objects = 0;
    int triangles = 0;
    int particles = 0;
    int overlayQuads = 0;  // quads the GUI drew (a clear middle left out still counts one)
    // Fragments of the scene's views that passed the depth test, when the back end counts them
    // (GlRenderer::setCountFragments); -1 otherwise.
    std::int64_t sceneFragments = -1;
    std::vector<ViewRecord> views;  // in the order they were drawn
};

// Overlay geometry as the back ends receive it: four vertices per quad, pixels from the
// top-left of the screen.
struct OverlayVertex {
    float x = 0, y = 0, u = 0, v = 0;
    Color color;
};
struct OverlayRun {
    const Texture* texture = nullptr;  // null: white
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

class Renderer {
public:
    using CaptureDone = std::function<void(bool ok, const std::string& path)>;

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The back end the scene draws through; null draws nothing (a plain headless run).
    static Renderer* current();
    static void setCurrent(Renderer* renderer);

    virtual const char* name() const = 0;
    // Off for a run that nobody watches (headless, no pictures, no statistics): the scene's
    // views are not planned and work done only for the look, such as moving the sea's mesh,
    // is skipped. On by default.
    void setViewsWanted(bool wanted) { viewsWanted_ = wanted; }
    bool viewsWanted() const { return viewsWanted_; }

    // Opens a frame; a frame left open from an earlier engine frame is ended first.
    void beginFrame();
    void drawView(RenderView& view);
    // A quad in screen pixels from the top-left. uv is in texture coordinates ((0, 0) the
    // texture's bottom-left): its (x, y) lands on the quad's bottom-left corner. transform,
    // when given, maps the quad's pixel corners (a GUI matrix: rotate about a pivot, scale).
    // Quads draw in call order after every camera; neighbours sharing a texture are one call.
    // One that cannot change a pixel (alpha under half an 8-bit step, no area, wholly off the
    // screen) is dropped, and a picture's clear middle (Texture::transparentMiddle) is left out
    // where the quad shows it at its size or larger.
    void drawQuad(const Rect& rect, const Texture* texture, const Rect& uv = {0, 0, 1, 1},
                  Color color = Color::white(), const Matrix4x4* transform = nullptr);
    void drawQuad(const Rect& rect, Color color) { drawQuad(rect, nullptr, {0, 0, 1, 1}, color); }
    void endFrame();
    bool frameOpen() const { return open_; }
    std::int64_t framesEnded() const { return framesEnded_; }

    // Draws the next frame (this one, if it has not started drawing) offscreen at superSize
    // times the screen size and writes it to path as PNG when the frame ends; the window shows
    // the frame as usual. done, when given, hears whether the file was written.
    void requestScreenshot(std::string path, int superSize = 1, CaptureDone done = {});
    bool screenshotPending() const { return pending_.has_value() || active_.has_value(); }

    const BatchOptions& batchOptions() const { return options_; }
    void setInstancing(bool on) { options_.instancing = on; }
    void setStrictTransparentOrder(bool on) { options_.strictTransparentOrder = on; }

    // The frame being drawn, or the last one ended.
    const FrameStats& stats() const { return stats_; }

protected:
    Renderer() = default;

    // Binds the frame's target and clears it to black: the window, or with captureScale > 0
    // an offscreen target captureScale times the window's size.
    virtual void doBeginFrame(int captureScale) = 0;
    // Draws one view; returns the number of scene draw calls made (sky not included).
    virtual int doDrawView(const RenderView& view, const std::vector<DrawBatch>& batches) = 0;
    // Returns the number of draw calls made.
    virtual int doDrawOverlay(const std::vector<OverlayVertex>& vertices,
                              const std::vector<OverlayRun>& runs) = 0;
    // Ends the frame; with capturePath, writes the offscreen frame there and reports success.
    virtual bool doEndFrame(const std::string* capturePath) = 0;

    // Sky calls are counted by the back end that draws them.
    void countSkyDrawCall() {
        ++stats_.skyDrawCalls;
        ++stats_.drawCalls;
    }
    void addSceneFragments(std::int64_t n) {
        stats_.sceneFragments = std::max<std::int64_t>(stats_.sceneFragments, 0) + n;
    }

private:
    void addQuad(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                 const Matrix4x4* transform);

    struct Capture {
        std::string path;
        int superSize = 1;
        CaptureDone done;
    };

    bool open_ = false;
    bool viewsWanted_ = true;
    std::int64_t openedAtFrame_ = -1;
    std::int64_t framesEnded_ = 0;
    BatchOptions options_;
    FrameStats stats_;
    std::vector<DrawBatch> batches_;
    std::vector<OverlayVertex> overlayVertices_;
    std::vector<OverlayRun> overlayRuns_;
    std::optional<Capture> pending_;
    std::optional<Capture> active_;
};

/*
 * Runs a frame around the back end's do... hooks: it opens the frame, passes views on at once,
 * collects overlay quads and draws them together at the end, after all views. Any drawing call
 * opens the frame if needed, and endFrame() closes it. Statistics build up from one opening to the
 * next. A screenshot request waits in pending_ until a frame takes it into active_, and endFrame()
 * reports its result.
 */
#include "platform/render/Renderer.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <algorithm>

namespace {
struct CurrentRenderer {
    Renderer* renderer = nullptr;
};
Renderer*& currentRenderer() {
    return EngineContext::current().get<CurrentRenderer>().renderer;
}
}  // namespace

// The context does not own the renderer. Comparing first leaves a replacement in force when an
// older renderer dies after it.
Renderer::~Renderer() {
    if (currentRenderer() == this) currentRenderer() = nullptr;
}

Renderer* Renderer::current() {
    return currentRenderer();
}
void Renderer::setCurrent(Renderer* renderer) {
    currentRenderer() = renderer;
}

void Renderer::beginFrame() {
    // Repeated calls within one engine frame do nothing, which lets drawView() and drawQuad() call
    // this freely.
    if (open_) {
        if (openedAtFrame_ == Time::frameCount()) return;
        // This must run before the resets below, because it still draws the old frame's overlay
        // and finishes its capture.
        endFrame();  // nobody ended the last engine frame (a headless loop): close it here
    }
    open_ = true;
    openedAtFrame_ = Time::frameCount();
    stats_ = FrameStats{};
    overlayVertices_.clear();
    overlayRuns_.clear();
    if (pending_) {
        active_ = std::move(pending_);
        // A moved-from optional still holds a value, so without the reset the next frame would
        // take an emptied request.
        pending_.reset();
    }
    doBeginFrame(active_ ? active_->superSize : 0);
}

void Renderer::drawView(RenderView& view) {
    // Opening the frame clears the statistics, so it has to come before anything is counted.
    beginFrame();
    planBatches(view, options_, batches_);
    const int calls = doDrawView(view, batches_);
    ViewRecord rec;
    rec.camera = view.cameraName;
    rec.depth = view.cameraDepth;
    rec.objects = static_cast<int>(view.items.size());
    rec.particles = static_cast<int>(view.particles.size());
    rec.drawCalls = calls;
    rec.clear = view.clear;
    stats_.views.push_back(std::move(rec));
    stats_.sceneDrawCalls += calls;
    stats_.drawCalls += calls;
    stats_.objects += static_cast<int>(view.items.size());
    stats_.particles += static_cast<int>(view.particles.size());
    // The items hold the detail level chosen for the view, so a distant object adds only its
    // reduced triangle count. Each particle is a quad of two triangles.
    for (const DrawItem& i : view.items)
        stats_.triangles += static_cast<int>(i.mesh->triangleCount());
    stats_.triangles += static_cast<int>(view.particles.size()) * 2;
}

void Renderer::drawQuad(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                        const Matrix4x4* transform) {
    beginFrame();
    // A quad that cannot change a pixel costs a software rasteriser as much as any other: less
    // than half an 8-bit step of alpha, no area, or wholly off the screen.
    if (color.a < 0.5f / 255.0f || rect.width == 0 || rect.height == 0) return;
    // With no known screen size the off-screen test is skipped and the quad is kept.
    if (const float sw = static_cast<float>(Screen::width()),
        sh = static_cast<float>(Screen::height());
        sw > 0 && sh > 0) {
        float x0 = rect.xMin(), x1 = rect.xMax(), y0 = rect.yMin(), y1 = rect.yMax();
        if (transform) {
            const Vector3 c[4] = {transform->multiplyPoint3x4({rect.xMin(), rect.yMin(), 0}),
                                  transform->multiplyPoint3x4({rect.xMax(), rect.yMin(), 0}),
                                  transform->multiplyPoint3x4({rect.xMax(), rect.yMax(), 0}),
                                  transform->multiplyPoint3x4({rect.xMin(), rect.yMax(), 0})};
            // A rotated quad is tested by the box around its four moved corners, so it may be kept
            // although only the box touches the screen.
            x0 = x1 = c[0].x;
            y0 = y1 = c[0].y;
            for (const Vector3& p : c) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
        }
        // The min and max also cover rects of negative width or height, whose edges are swapped.
        if (std::min(x0, x1) >= sw || std::max(x0, x1) <= 0 || std::min(y0, y1) >= sh ||
            std::max(y0, y1) <= 0)
            return;
    }
    ++stats_.overlayQuads;

    // A picture with a clear middle shown at its size or larger (a vignette over the screen)
    // is drawn as the frame around that middle.
    const Rect hole = texture && !transform && rect.width > 0 && rect.height > 0 &&
                              uv.width > 0 && uv.height > 0 &&
                              rect.width >= uv.width * static_cast<float>(texture->width()) &&
                              rect.height >= uv.height * static_cast<float>(texture->height())
                          ? texture->transparentMiddle()
                          : Rect{};
    // Only the part of the hole within the shown uv range counts; a quad showing another part of
    // the texture is drawn whole.
    const float hu0 = std::max(hole.xMin(), uv.xMin()), hu1 = std::min(hole.xMax(), uv.xMax());
    const float hv0 = std::max(hole.yMin(), uv.yMin()), hv1 = std::min(hole.yMax(), uv.yMax());
    if (hole.width <= 0 || hu1 <= hu0 || hv1 <= hv0) {
        addQuad(rect, texture, uv, color, transform);
        return;
    }
    // Screen y runs down, v up: the rect's top row shows uv.yMax().
    auto xAt = [&](float u) { return rect.x + (u - uv.x) / uv.width * rect.width; };
    auto yAt = [&](float v) { return rect.y + (uv.yMax() - v) / uv.height * rect.height; };
    // The v axis is flipped, so the hole's top edge comes from hv1. For a 1920 x 1080 rect showing
    // the full texture with a hole from 0.25 to 0.75 both ways, x runs from 480 to 1440 and y from
    // 270 to 810.
    const float hx0 = xAt(hu0), hx1 = xAt(hu1), hy0 = yAt(hv1), hy1 = yAt(hv0);
    auto piece = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                     float v1) {
        if (x1 > x0 && y1 > y0)
            addQuad(Rect::minMaxRect(x0, y0, x1, y1), texture, Rect::minMaxRect(u0, v0, u1, v1),
                    color, nullptr);
    };
    // The top and bottom strips take the full width and the sides only the hole's height, so no
    // pixel is blended twice. A strip of no size is left out when the hole reaches that edge.
    piece(rect.xMin(), rect.yMin(), rect.xMax(), hy0, uv.xMin(), hv1, uv.xMax(), uv.yMax());
    piece(rect.xMin(), hy1, rect.xMax(), rect.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), hv0);
    piece(rect.xMin(), hy0, hx0, hy1, uv.xMin(), hv0, hu0, hv1);
    piece(hx1, hy0, rect.xMax(), hy1, hu1, hv0, uv.xMax(), hv1);
}

void Renderer::addQuad(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                       const Matrix4x4* transform) {
    // Corners top-left, top-right, bottom-right, bottom-left (screen y grows downwards, uv
    // y grows upwards).
    const float xs[4] = {rect.xMin(), rect.xMax(), rect.xMax(), rect.xMin()};
    const float ys[4] = {rect.yMin(), rect.yMin(), rect.yMax(), rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
    const float vs[4] = {uv.yMax(), uv.yMax(), uv.yMin(), uv.yMin()};
    for (int k = 0; k < 4; ++k) {
        OverlayVertex v{xs[k], ys[k], us[k], vs[k], color};
        if (transform) {
            const Vector3 p = transform->multiplyPoint3x4({xs[k], ys[k], 0});
            v.x = p.x;
            v.y = p.y;
        }
        overlayVertices_.push_back(v);
    }
    const std::uint32_t quad = static_cast<std::uint32_t>(overlayVertices_.size() / 4 - 1);
    // Only the last run can grow. Joining an earlier run of the same texture would draw this quad
    // beneath those added in between.
    if (!overlayRuns_.empty() && overlayRuns_.back().texture == texture)
        ++overlayRuns_.back().quadCount;
    else
        overlayRuns_.push_back({texture, quad, 1});
}

void Renderer::endFrame() {
    // A frame in which nothing was drawn is still opened, so the back end gets a matching begin
    // and end and a waiting capture is served.
    if (!open_) beginFrame();
    if (!overlayRuns_.empty()) {
        const int calls = doDrawOverlay(overlayVertices_, overlayRuns_);
        stats_.overlayDrawCalls += calls;
        stats_.drawCalls += calls;
    }
    // The request is taken out first, leaving active_ empty before the callback runs.
    std::optional<Capture> capture = std::move(active_);
    active_.reset();
    const bool ok = doEndFrame(capture ? &capture->path : nullptr);
    open_ = false;
    ++framesEnded_;
    if (capture) {
        if (ok)
            Log::info("screenshot {} written", capture->path);
        else
            Log::warn("screenshot {} not written ({} back end)", capture->path, name());
        // Called once the frame is closed, so a screenshot requested from within the callback
        // waits for the next frame.
        if (capture->done) capture->done(ok, capture->path);
    }
}

void Renderer::requestScreenshot(std::string path, int superSize, CaptureDone done) {
    // At least 1, since doBeginFrame() gets 0 for a frame without a capture.
    Capture c{std::move(path), std::clamp(superSize, 1, 8), std::move(done)};
    // A frame that has not drawn anything yet can still go offscreen.
    const bool fresh = open_ && openedAtFrame_ == Time::frameCount() && stats_.views.empty() &&
                       stats_.overlayQuads == 0 && !active_;
    if (!open_ || !fresh) {
        // One request waits at a time; a later one takes its place.
        pending_ = std::move(c);
        return;
    }
    active_ = std::move(c);
    // The back end sees a second begin for the same frame, this time with the capture's size. That
    // is possible only while no view or overlay quad has been counted.
    doBeginFrame(active_->superSize);
}

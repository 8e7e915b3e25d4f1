#include "platform/render/Renderer.h"

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Mesh.h"

#include <algorithm>

namespace {
struct CurrentRenderer {
    Renderer* renderer = nullptr;
};
Renderer*& currentRenderer() {
    return EngineContext::current().get<CurrentRenderer>().renderer;
}
}  // namespace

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
    if (open_) {
        if (openedAtFrame_ == Time::frameCount()) return;
        endFrame();  // nobody ended the last engine frame (a headless loop): close it here
    }
    open_ = true;
    openedAtFrame_ = Time::frameCount();
    stats_ = FrameStats{};
    overlayVertices_.clear();
    overlayRuns_.clear();
    if (pending_) {
        active_ = std::move(pending_);
        pending_.reset();
    }
    doBeginFrame(active_ ? active_->superSize : 0);
}

void Renderer::drawView(RenderView& view) {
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
    for (const DrawItem& i : view.items)
        stats_.triangles += static_cast<int>(i.mesh->triangleCount());
    stats_.triangles += static_cast<int>(view.particles.size()) * 2;
}

void Renderer::drawQuad(const Rect& rect, const Texture* texture, const Rect& uv, Color color,
                        const Matrix4x4* transform) {
    beginFrame();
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
    if (!overlayRuns_.empty() && overlayRuns_.back().texture == texture)
        ++overlayRuns_.back().quadCount;
    else
        overlayRuns_.push_back({texture, quad, 1});
    ++stats_.overlayQuads;
}

void Renderer::endFrame() {
    if (!open_) beginFrame();
    if (!overlayRuns_.empty()) {
        const int calls = doDrawOverlay(overlayVertices_, overlayRuns_);
        stats_.overlayDrawCalls += calls;
        stats_.drawCalls += calls;
    }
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
        if (capture->done) capture->done(ok, capture->path);
    }
}

void Renderer::requestScreenshot(std::string path, int superSize, CaptureDone done) {
    Capture c{std::move(path), std::clamp(superSize, 1, 8), std::move(done)};
    // A frame that has not drawn anything yet can still go offscreen.
    const bool fresh = open_ && openedAtFrame_ == Time::frameCount() && stats_.views.empty() &&
                       stats_.overlayQuads == 0 && !active_;
    if (!open_ || !fresh) {
        pending_ = std::move(c);
        return;
    }
    active_ = std::move(c);
    doBeginFrame(active_->superSize);
}

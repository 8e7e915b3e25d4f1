/*
 * Keeps one quality in the engine context, which set() replaces and renderers read through
 * current(). resolveQuality() only computes a preset from a level; nothing changes on screen until
 * that value is passed to set().
 */
#include "platform/render/RenderQuality.h"

#include "platform/core/EngineContext.h"

#include <algorithm>
#include <cctype>

namespace {
struct QualityState {
    RenderQuality current;
};
RenderQuality& currentQuality() {
    return EngineContext::current().get<QualityState>().current;
}
}  // namespace

RenderQuality RenderQuality::high() {
    return {};
}

RenderQuality RenderQuality::low() {
    RenderQuality q;
    // Half of each side is a quarter of the pixels: 1920 x 1080 is drawn as 960 x 540.
    q.renderScale = 0.5f;
    q.drawDistance = 450;
    q.waterDetail = false;
    return q;
}

const RenderQuality& RenderQuality::current() {
    return currentQuality();
}

void RenderQuality::set(const RenderQuality& quality) {
    RenderQuality& q = currentQuality();
    q = quality;
    // Limited after the copy, so current() can differ from what was passed in: a scale of 0.1 is
    // kept as 0.25.
    q.renderScale = std::clamp(q.renderScale, 0.25f, 1.0f);
    q.drawDistance = std::max(q.drawDistance, 0.0f);
}

bool isSoftwareRenderer(const std::string& glRenderer) {
    std::string lower(glRenderer);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* word : {"llvmpipe", "softpipe", "software"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

RenderQuality resolveQuality(QualityLevel level, const std::string& glRenderer) {
    switch (level) {
        case QualityLevel::Low: return RenderQuality::low();
        case QualityLevel::High: return RenderQuality::high();
        case QualityLevel::Auto: break;
    }
    return isSoftwareRenderer(glRenderer) ? RenderQuality::low() : RenderQuality::high();
}

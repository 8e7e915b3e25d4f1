/*
 * Turns the screen size into canvas units and works out where an element sits in its parent's
 * rect. Canvases join the scene's GuiService while enabled and leave it when disabled.
 */
#include "platform/gui/Canvas.h"

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"

#include <algorithm>
#include <cmath>

namespace ui {

float Canvas::pixelScale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(screenWidth() / referenceResolution.x,
                        screenHeight() / referenceResolution.y);
    // Blending logarithms averages ratios: a screen twice the reference width at equal height,
    // with a match of 0.5, gives about 1.41.
    const float byWidth = std::log2(screenWidth() / referenceResolution.x);
    const float byHeight = std::log2(screenHeight() / referenceResolution.y);
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(byWidth + (byHeight - byWidth) * t);
}

Vector2 Canvas::size() const {
    const float s = pixelScale();
    return {screenWidth() / s, screenHeight() / s};
}

void Canvas::onEnable() {
    GuiService::of(scene()).add(*this);
}

void Canvas::onDisable() {
    if (auto* service = scene().findService<GuiService>()) service->remove(*this);
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

// A 200 by 100 parent at the origin, full-stretch anchors, a size delta of (-20, -20) and a
// centred pivot give a 180 by 80 rect starting at (-90, -40), with the pivot at (100, 50).
RectTransform::Placement RectTransform::place(const Rect& parent) const {
    const Vector2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    const Vector2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 anchorPoint = lo + Vector2::scale(hi - lo, pivot);
    return {Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y),
            anchorPoint + anchoredPosition};
}

}  // namespace ui

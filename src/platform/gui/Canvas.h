#pragma once
// The retained-mode GUI's layout: a Canvas at the root of a screen, RectTransforms below it.
//
// Canvas space is the reference resolution scaled to the screen: units from the bottom-left,
// y up. Each element's rect comes from its parent's rect through its anchors (fractions of the
// parent rect), its size delta and its anchored position (the pivot's offset from the anchor
// point). The object's Transform is applied on top, about the pivot: its local position moves,
// its local scale scales and its z rotation turns the element and everything below it, so a
// clip animating a screen's transform slides or grows it.
//
// Canvases draw by ascending sorting order (equal orders in the order they were enabled); inside
// a canvas, in hierarchy order, later on top. A Canvas nested in another canvas is laid out as
// part of it.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class GuiService;

namespace ui {

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is scaleFactor pixels, whatever the screen
    ScaleWithScreenSize,  // the reference resolution stretched to the screen
    // The reference resolution scaled as large as fits inside the screen, the canvas growing
    // on the longer side: whatever a screen lays out within the reference stays on screen on
    // any window shape (4:3 to 21:9).
    Expand,
};
TORMEVIK_ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize, Expand)

class Canvas final : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    Vector2 referenceResolution{1280, 720};
    // 0 follows the screen's width, 1 its height, between blends the two (logarithmically, so
    // a screen twice as wide and half as high keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;  // for ConstantPixelSize
    int sortingOrder = 0;

    template <class V>
    void describe(V& v) {
        v("scaleMode", scaleMode);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("scaleFactor", scaleFactor);
        v("sortingOrder", sortingOrder);
    }

    // Screen pixels per canvas unit, for the current screen size.
    float pixelScale() const;
    // The canvas's size in canvas units.
    Vector2 size() const;

protected:
    void onEnable() override;
    void onDisable() override;
};

// Fades, locks or lets clicks through everything below it.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void describe(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    template <class V>
    void describe(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
        v("pivot", pivot);
    }

    // Anchors at both corners of the parent with no margin: the element fills its parent.
    void stretchToParent();

    // From the latest layout (the frame's GUI): the rect in the element's own units with the
    // pivot at the origin, and its bounds on screen in pixels from the top-left.
    const Rect& rect() const { return rect_; }
    const Rect& screenRect() const { return screenRect_; }

    // The layout rule alone: the rect relative to the pivot, and where the pivot lands in the
    // parent's rect (both in the parent's units).
    struct Placement {
        Rect rect;
        Vector2 pivotPosition;
    };
    Placement place(const Rect& parentRect) const;

protected:
    bool hasEnabledFlag() const override { return false; }

private:
    friend class ::GuiService;
    Rect rect_;
    Rect screenRect_;
};

}  // namespace ui

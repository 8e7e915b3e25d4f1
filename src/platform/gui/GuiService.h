#pragma once
// The GUI side of a scene. Each frame, in the render pass, it opens the GUI pass, lays out the
// enabled canvases, delivers their presses and clicks and draws them; then every behaviour's
// onGui draws the immediate-mode GUI over them; then, in the gui hook, the busy indicator goes
// over everything and the pass closes. (Overlay quads always land after the 3D views.)
//
// Clicks run after the canvases have drawn, so a handler that hides its own screen sees it gone
// from the next frame on.
#include "platform/core/Scene.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace ui {
class Canvas;
class Text;
}

class GuiService final : public SceneService {
public:
    explicit GuiService(Scene& scene);
    ~GuiService() override;

    // Makes sure the scene has one (the busy indicator needs it in scenes without GUI).
    static GuiService& of(Scene& scene) { return scene.service<GuiService>(); }

    void render() override;
    void gui() override;

    // Enabled canvases in the order they were enabled.
    const std::vector<ui::Canvas*>& canvases() const { return canvases_; }
    std::uint64_t serial() const { return serial_; }

    // One laid-out element of a canvas, in drawing order.
    struct Element {
        SceneObject* object = nullptr;
        Transform* parent = nullptr;  // the element's parent inside the canvas (null: the root)
        Matrix4x4 toScreen;           // box pixels (0, 0)-(w, h), y down, to the screen
        Vector2 box;                  // the rect's size in canvas units
        float pixelScale = 1;         // screen pixels per canvas unit here
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The object's element in the latest layout; null when it was not laid out (off, outside a
    // canvas, or shown since).
    const Element* element(const SceneObject& o) const {
        const auto at = index_.find(&o);
        return at == index_.end() ? nullptr : &elements_[at->second];
    }

private:
    friend class ui::Canvas;
    void add(ui::Canvas& c);
    void remove(ui::Canvas& c);

    struct Press {
        Ref<Component> control;
    };

    void layout();
    void layoutChildren(Transform& parent, const Rect& parentRect, const Matrix4x4& parentMatrix,
                        float alpha, bool interactable, bool blocks);
    Component* controlAt(Vector2 point, bool* interactable = nullptr) const;
    void handleInput();
    void draw();
    void drawText(const Element& e, const ui::Text& t);
    void drawBusy();
    // Element i's toScreen inverted, worked out the first time it is asked for in a layout.
    const Matrix4x4& fromScreen(std::size_t i) const;

    std::vector<ui::Canvas*> canvases_;
    std::vector<Element> elements_;
    mutable std::vector<Matrix4x4> fromScreen_;
    mutable std::vector<char> inverted_;  // per element: fromScreen_ is up to date
    std::unordered_map<const SceneObject*, std::size_t> index_;
    std::vector<const SceneObject*> indexed_;  // the elements' objects index_ was built for
    // Kept between frames so a frame allocates nothing for them.
    std::vector<ui::Canvas*> order_;
    std::vector<Component*> pressed_;
    // Per place in the layout: what a child element's matrices were worked out from, and them.
    struct Placed {
        bool valid = false;
        const SceneObject* object = nullptr;
        Matrix4x4 parentMatrix;
        Rect rect;
        Vector2 pivot;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        Matrix4x4 matrix;    // the child's own, its children's parent matrix
        Matrix4x4 toScreen;  // the element's
        float pixelScale = 1;
        Rect bounds;  // toScreen's box on the screen

        bool sameInputs(const Placed& o) const;
    };
    std::vector<Placed> placed_;
    // Each drawn text's layout, kept while its inputs stay the same.
    struct TextKey;
    struct KeptText;
    std::unordered_map<const ui::Text*, KeptText> keptTexts_;
    std::uint64_t draws_ = 0;
    std::map<int, Press> presses_;
    std::vector<Ref<Component>> clicks_;
    std::uint64_t serial_;
};

/*
 * Places the retained-mode canvases on screen, feeds pointers to their buttons and sliders, draws
 * them, and draws the busy indicator. render() runs layout, input, drawing and then the queued
 * clicks, and each step relies on the one before. They share elements_, a flat list in drawing
 * order with parents ahead of their children: drawing walks it forwards, and hit testing walks it
 * backwards to meet the topmost element first. Placement matrices and text layouts are kept
 * between frames and worked out again when their inputs change. gui() ends the frame's pass.
 */
#include "platform/gui/GuiService.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/gui/BusyIndicator.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/UiControls.h"
#include "platform/gui/UiGraphics.h"
#include "platform/gui/TextLayout.h"
#include "platform/gui/Font.h"
#include "platform/gui/internal/GuiDraw.h"
#include "platform/gui/internal/GuiPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {
// Starts at 1 because BusyState uses 0 for "not tied to a scene".
std::uint64_t gNextSerial = 1;

struct BusyState {
    bool shown = false;
    BusySize size = BusySize::Small;
    std::uint64_t serial = 0;  // the GuiService of the scene it was shown in
};
BusyState& busy() {
    return EngineContext::current().get<BusyState>();
}

Matrix4x4 translation(float x, float y) {
    return Matrix4x4::translate({x, y, 0});
}
Matrix4x4 scaling(float x, float y) {
    return Matrix4x4::scale({x, y, 1});
}

// Images and texts count only with raycastTarget set, while an enabled button or slider counts
// even on an object with no picture.
bool takesRaycasts(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->destroyPending() || !c->enabled()) continue;
        const Component* p = c.get();
        if (auto* img = detail::componentAs<ui::Image>(p); img && img->raycastTarget) return true;
        if (auto* txt = detail::componentAs<ui::Text>(p); txt && txt->raycastTarget) return true;
        if (detail::componentAs<ui::Button>(p) || detail::componentAs<ui::Slider>(p)) return true;
    }
    return false;
}

// Box coordinates start at the element's top-left corner with y running down, in the element's own
// units.
Vector2 toBox(const Matrix4x4& fromScreen, Vector2 p) {
    const Vector3 l = fromScreen.multiplyPoint3x4({p.x, p.y, 0});
    return {l.x, l.y};
}

Color times(Color c, float alpha) {
    c.a *= alpha;
    return c;
}
}  // namespace

GuiService::GuiService(Scene& scene) : SceneService(scene), serial_(gNextSerial++) {}
GuiService::~GuiService() = default;

void GuiService::add(ui::Canvas& c) {
    // A canvas listed twice would be laid out and drawn twice. The list holds plain pointers that
    // layout() follows, so a canvas must be removed before it is destroyed.
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end())
        canvases_.push_back(&c);
}

void GuiService::remove(ui::Canvas& c) {
    std::erase(canvases_, &c);
}

// ---- layout -------------------------------------------------------------------------------

namespace {
// A canvas below an active one is reached as an ordinary child of it; taking it as a root too
// would place it twice. If the outer canvas is disabled, the inner one becomes a root of its own.
bool nestedInCanvas(const ui::Canvas& c) {
    for (Transform* t = c.transform().parent(); t; t = t->parent()) {
        if (auto* outer = t->gameObject().getComponent<ui::Canvas>();
            outer && outer->isActiveAndEnabled())
            return true;
    }
    return false;
}

// The upright box around the four transformed corners. For a turned element it is larger than the
// element: a 10 by 10 square at 45 degrees gives about 14.1 by 14.1.
Rect screenBounds(const Matrix4x4& toScreen, Vector2 box) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 corner : {Vector2{0, 0}, Vector2{box.x, 0}, Vector2{0, box.y}, box}) {
        const Vector3 p = toScreen.multiplyPoint3x4({corner.x, corner.y, 0});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::minMaxRect(x0, y0, x1, y1);
}

// The square root of the area scale, so rotation does not affect it and uneven scales average out:
// 2 across and 8 down give 4. fabs is there for mirrored elements, whose determinant is negative.
float pixelScaleOf(const Matrix4x4& m) {
    return std::sqrt(std::fabs(m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)));
}
}  // namespace

// Compares bits, not values. 0 and -0 therefore count as different, which costs no more than one
// needless recalculation, while equal bits are sure to give equal matrices.
bool GuiService::Placed::sameInputs(const Placed& o) const {
    const auto same = [](const auto& a, const auto& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    return valid && object == o.object && same(parentMatrix, o.parentMatrix) &&
           same(rect, o.rect) && same(pivot, o.pivot) && same(localPosition, o.localPosition) &&
           same(localRotation, o.localRotation) && same(localScale, o.localScale);
}

void GuiService::layout() {
    elements_.clear();
    std::vector<ui::Canvas*>& order = order_;
    order.clear();
    for (ui::Canvas* c : canvases_) {
        if (c->isActiveAndEnabled() && !nestedInCanvas(*c)) order.push_back(c);
    }
    // A higher sortingOrder comes later in the list, so it draws on top and is hit first. The
    // stable sort leaves canvases of equal order in the order they were added.
    std::stable_sort(order.begin(), order.end(), [](const ui::Canvas* a, const ui::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    for (ui::Canvas* c : order) {
        const float s = c->pixelScale();
        const Vector2 size = c->size();
        // Canvas units (y up from the bottom-left) to screen pixels (y down from the top-left).
        Matrix4x4 root = Matrix4x4::identity();
        // With scale 2 on a screen 600 high, canvas point (10, 100) lands at pixel (20, 400).
        root(0, 0) = s;
        root(1, 1) = -s;
        root(1, 3) = screenHeight();

        SceneObject& o = c->gameObject();
        float alpha = 1;
        bool interactable = true, blocks = true;
        // A group on the canvas object itself sets the starting values that its descendants
        // inherit.
        if (auto* g = o.getComponent<ui::CanvasGroup>(); g && g->enabled()) {
            alpha = g->alpha;
            interactable = g->interactable;
            blocks = g->blocksRaycasts;
        }
        Element e;
        e.object = &o;
        // Turns box coordinates, which run down from the top-left, into canvas units before root
        // is applied. In a canvas 300 high, box y 50 is canvas y 250.
        e.toScreen = root * translation(0, size.y) * scaling(1, -1);
        e.box = size;
        e.pixelScale = s;
        e.alpha = alpha;
        e.interactable = interactable;
        e.blocksRaycasts = blocks;
        if (auto* rt = o.getComponent<ui::RectTransform>()) {
            rt->rect_ = Rect(0, 0, size.x, size.y);
            rt->screenRect_ = screenBounds(e.toScreen, size);
        }
        elements_.push_back(e);
        layoutChildren(o.transform(), Rect(0, 0, size.x, size.y), root, alpha, interactable,
                       blocks);
    }
    // Most frames lay out the same objects as the last: the lookup by object then stands.
    bool same = indexed_.size() == elements_.size();
    for (std::size_t i = 0; same && i < elements_.size(); ++i)
        same = indexed_[i] == elements_[i].object;
    if (!same) {
        // index_ stores positions in elements_, so a mere change of order also calls for a
        // rebuild.
        index_.clear();
        indexed_.clear();
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            index_[elements_[i].object] = i;
            indexed_.push_back(elements_[i].object);
        }
    }
    // Inverted when a pointer is first tested against the element.
    fromScreen_.resize(elements_.size());
    // Clearing the flags drops last frame's inverses, which may no longer match their elements.
    inverted_.assign(elements_.size(), 0);
}

// Inverts on first use after a layout and keeps the result, so elements that are never tested cost
// nothing. The index is a position in elements_ and holds until the next layout.
const Matrix4x4& GuiService::fromScreen(std::size_t i) const {
    if (!inverted_[i]) {
        fromScreen_[i] = elements_[i].toScreen.inverse();
        inverted_[i] = 1;
    }
    return fromScreen_[i];
}

void GuiService::layoutChildren(Transform& parent, const Rect& parentRect,
                                const Matrix4x4& parentMatrix, float alpha, bool interactable,
                                bool blocks) {
    // Depth first: an element is appended before its children, so children lie above their parent
    // and later siblings above earlier ones.
    for (Transform* child : parent.children()) {
        SceneObject& o = child->gameObject();
        // Skipping an object skips its whole subtree.
        if (!o.activeSelf() || o.destroyPending()) continue;
        auto* rt = o.getComponent<ui::RectTransform>();
        ui::RectTransform::Placement place;
        if (rt) {
            place = rt->place(parentRect);
        } else {  // a plain object fills its parent
            // The rect is relative to the object's own pivot and the pivot is given in the
            // parent's coordinates. For a 200 by 100 parent the rect runs from (-100, -50) to
            // (100, 50) around the parent's centre.
            place = {Rect(-parentRect.width * 0.5f, -parentRect.height * 0.5f, parentRect.width,
                          parentRect.height),
                     parentRect.center()};
        }
        // The matrices come from these alone: an element laid out from the same bits as in the
        // last layout, at the same place in it, keeps what they gave then.
        const std::size_t at = elements_.size();
        Placed in;
        in.object = &o;
        in.parentMatrix = parentMatrix;
        in.rect = place.rect;
        in.pivot = place.pivotPosition;
        in.localPosition = child->localPosition();
        in.localRotation = child->localRotation();
        in.localScale = child->localScale();
        if (at >= placed_.size()) placed_.resize(at + 1);
        Placed& memo = placed_[at];
        if (!memo.sameInputs(in)) {
            const Vector3 lp = in.localPosition;
            // The local position is an offset from the pivot. Its z is replaced by 0, so depth
            // does not move an element in the GUI plane.
            in.matrix = parentMatrix * Matrix4x4::trs({in.pivot.x + lp.x, in.pivot.y + lp.y, 0},
                                                      in.localRotation, in.localScale);
            const Rect& r = place.rect;
            // In the y-up local space the top-left corner is (xMin, yMax). Moving there and
            // flipping y makes box (0, 0) that corner.
            in.toScreen = in.matrix * translation(r.xMin(), r.yMax()) * scaling(1, -1);
            in.pixelScale = pixelScaleOf(in.toScreen);
            in.bounds = screenBounds(in.toScreen, {r.width, r.height});
            memo = in;
            // Marked valid only once all the results are stored with their inputs.
            memo.valid = true;
        }
        const Matrix4x4 m = memo.matrix;  // a copy: the children's layout may grow placed_
        float a = alpha;
        bool inter = interactable, blk = blocks;
        if (auto* g = o.getComponent<ui::CanvasGroup>(); g && g->enabled()) {
            // Alpha multiplies down the tree, so 0.5 inside 0.5 gives 0.25. The two flags can be
            // switched off by a group further down but never back on.
            a *= g->alpha;
            inter = inter && g->interactable;
            blk = blk && g->blocksRaycasts;
        }
        const Rect& r = place.rect;
        Element e;
        e.object = &o;
        e.parent = &parent;
        e.toScreen = memo.toScreen;
        e.box = {r.width, r.height};
        e.pixelScale = memo.pixelScale;
        e.alpha = a;
        e.interactable = inter;
        e.blocksRaycasts = blk;
        if (rt) {
            rt->rect_ = r;
            rt->screenRect_ = memo.bounds;
        }
        elements_.push_back(e);
        layoutChildren(*child, r, m, a, inter, blk);
    }
}

// ---- input --------------------------------------------------------------------------------

Component* GuiService::controlAt(Vector2 point, bool* interactable) const {
    // Backwards, so whatever was drawn last is tested first.
    for (std::size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (!e.blocksRaycasts) continue;
        const Vector2 local = toBox(fromScreen(i), point);
        // The right and bottom edges are left out: a box 100 wide takes 0 up to just under 100, so
        // two boxes side by side do not both claim their common edge.
        if (local.x < 0 || local.y < 0 || local.x >= e.box.x || local.y >= e.box.y) continue;
        if (!takesRaycasts(*e.object)) continue;
        // The topmost target under the point decides, whether or not it leads to a control.
        for (Transform* t = &e.object->transform(); t; t = t->parent()) {
            // Climbs from the target to the nearest button or slider, which is how a press on a
            // label reaches the button around it. The climb ends at the first object that is not
            // in the current layout.
            auto at = index_.find(&t->gameObject());
            if (at == index_.end()) break;
            const Element& owner = elements_[at->second];
            for (const auto& c : owner.object->components()) {
                if (c->destroyPending() || !c->enabled()) continue;
                bool on = false;
                if (auto* b = detail::componentAs<ui::Button>(c.get())) {
                    // A button that is not interactable is still the answer, with the flag false,
                    // so it blocks the press from whatever lies behind it.
                    on = b->interactable;
                } else if (auto* s = detail::componentAs<ui::Slider>(c.get())) {
                    // A bar that cannot be dragged is a picture: the press goes on to the
                    // button it decorates (an icon on a button, a frame behind its label).
                    if (!s->interactable) continue;
                    on = true;
                } else {
                    continue;
                }
                // The caller may pass null when it needs only the control. owner.interactable
                // already includes the groups above it.
                if (interactable) *interactable = on && owner.interactable;
                return c.get();
            }
        }
        // A target with no control behind it still stops the search, so a plain panel shields the
        // controls it covers.
        return nullptr;
    }
    return nullptr;
}

// Follows each pointer from press to release through presses_, keyed by pointer id, then gives
// every laid-out button its state. Clicks are only queued here; render() runs them after drawing.
void GuiService::handleInput() {
    const auto& pointers = gui::detail::pass().pointers;
    Component* hovered = nullptr;
    std::vector<Component*>& pressed = pressed_;
    pressed.clear();
    for (const gui::detail::Pointer& p : pointers) {
        // A press on empty space or on a control that is not interactable also removes any older
        // entry under the same id, so its release cannot click something else.
        if (p.down) {
            bool on = false;
            Component* c = controlAt(p.position, &on);
            if (c && on)
                presses_[p.id] = {Ref<Component>(c)};
            else
                presses_.erase(p.id);
        }
        // Only an idle mouse highlights. Fingers do not, nor does the mouse while held or in the
        // frame it is released.
        if (p.isMouse() && !p.held && !p.up) hovered = controlAt(p.position);
        auto it = presses_.find(p.id);
        if (it == presses_.end()) continue;
        Component* c = it->second.control.get();
        // The control may have gone since the press, or the pointer may have ended without a
        // release, as a cancelled touch does; both drop the press without a click.
        if (!c || (!p.held && !p.up)) {
            presses_.erase(it);
            continue;
        }
        bool on = false;
        Component* under = controlAt(p.position, &on);
        if (p.held) {
            // The pressed look lasts only while the pointer is over the control it started on, and
            // returns if the pointer comes back.
            if (under == c) pressed.push_back(c);
            auto* slider = dynamic_cast<ui::Slider*>(c);
            // A drag does not ask what is under the pointer, so a slider keeps following it
            // outside its box. A slider that has left the layout is not in index_ and stops
            // moving.
            auto at = index_.find(&c->gameObject());
            if (slider && slider->interactable && at != index_.end() &&
                elements_[at->second].interactable) {
                const Element& e = elements_[at->second];
                const Vector2 l = toBox(fromScreen(at->second), p.position);
                // A box of zero size gives 0 in place of a division by zero. With the pointer
                // outside the box these fractions can lie below 0 or above 1.
                const float fx = e.box.x > 0 ? l.x / e.box.x : 0;
                const float fy = e.box.y > 0 ? l.y / e.box.y : 0;
                switch (slider->direction) {
                    case ui::SliderDirection::LeftToRight:
                        slider->setNormalizedValue(fx);
                        break;
                    case ui::SliderDirection::RightToLeft:
                        slider->setNormalizedValue(1 - fx);
                        break;
                    case ui::SliderDirection::BottomToTop:
                        slider->setNormalizedValue(1 - fy);
                        // Box y runs down, so a pointer a quarter of the way from the top means
                        // 0.75.
                        break;
                    case ui::SliderDirection::TopToBottom:
                        slider->setNormalizedValue(fy);
                        break;
                }
            }
        }
        if (p.up) {
            // Interactable is asked again at release, so a control disabled while being held does
            // not click.
            if (under == c && on) clicks_.push_back(Ref<Component>(c));
            presses_.erase(it);
        }
    }

    for (const Element& e : elements_) {
        for (const auto& c : e.object->components()) {
            if (c->destroyPending()) continue;
            auto* b = detail::componentAs<ui::Button>(c.get());
            if (!b) continue;
            // The first match wins: disabled, then pressed, then highlighted. A button outside the
            // interactable groups looks disabled even if its own flag is on.
            if (!b->interactable || !e.interactable || !b->enabled())
                b->state_ = ui::ButtonState::Disabled;
            else if (std::find(pressed.begin(), pressed.end(), b) != pressed.end())
                b->state_ = ui::ButtonState::Pressed;
            else if (hovered == b)
                b->state_ = ui::ButtonState::Highlighted;
            else
                b->state_ = ui::ButtonState::Normal;
        }
    }
}

// ---- drawing ------------------------------------------------------------------------------

namespace {
// Works out colour and texture from the driving button, if there is one, then draws by image type
// in box coordinates with e.toScreen as the matrix.
void drawImage(const GuiService::Element& e, const ui::Image& img, const ui::Button* button) {
    Color color = img.color;
    const Texture* tex = img.texture.get();
    if (button) {
        const ui::ButtonState s = button->state();
        if (button->transition == ui::ButtonTransition::ColorTint) {
            const Color tint = s == ui::ButtonState::Pressed       ? button->pressedColor
                               : s == ui::ButtonState::Highlighted ? button->highlightedColor
                               : s == ui::ButtonState::Disabled    ? button->disabledColor
                                                                   : button->normalColor;
            color = color * (tint * button->colorMultiplier);
        } else if (button->transition == ui::ButtonTransition::TextureSwap) {
            const Texture* swap = s == ui::ButtonState::Pressed ? button->pressedTexture.get()
                                  : s == ui::ButtonState::Highlighted
                                      ? button->highlightedTexture.get()
                                  : s == ui::ButtonState::Disabled ? button->disabledTexture.get()
                                                                   : nullptr;
            // A state without a texture of its own keeps the image's normal one.
            if (swap) tex = swap;
        }
    }
    color = times(color, e.alpha);
    Renderer* r = Renderer::current();
    if (!r || color.a <= 0) return;
    const Rect box(0, 0, e.box.x, e.box.y);
    switch (img.type) {
        case ui::ImageType::Simple: {
            Rect rect = box;
            if (img.preserveAspect && tex && tex->height() > 0) {
                rect =
                    gui::detail::fitPicture(box, static_cast<float>(tex->width()) / tex->height(),
                                            TextAnchor::MiddleCenter);
            }
            r->drawQuad(rect, tex, {0, 0, 1, 1}, color, &e.toScreen);
            break;
        }
        case ui::ImageType::Sliced:
            gui::detail::drawSliced(box, tex, img.border, color, &e.toScreen);
            break;
        case ui::ImageType::Filled: {
            // Clamped so that neither the rect nor the uv can reach past the whole picture; at 0
            // there is nothing to draw.
            const float t = std::clamp(img.fillAmount, 0.0f, 1.0f);
            if (t <= 0) break;
            Rect rect = box, uv{0, 0, 1, 1};
            if (img.fillMethod == ui::FillMethod::Horizontal) {
                // Rect and uv shrink together, so the picture is uncovered and not squeezed. At
                // 0.25 a box 200 wide shows 50 units with uv 0 to 0.25; from the end it starts at
                // x 150 with uv 0.75.
                rect.width = box.width * t;
                uv.width = t;
                if (img.fillFromEnd) {
                    rect.x = box.width - rect.width;
                    uv.x = 1 - t;
                }
            } else {  // the box runs down, texture coordinates up: the bottom is uv 0
                // At 0.25 a box 100 high fills from y 75 down with the bottom quarter of the
                // picture. From the end it fills from y 0 with the top quarter, where uv starts at
                // 0.75.
                rect.height = box.height * t;
                uv.height = t;
                if (img.fillFromEnd)
                    uv.y = 1 - t;
                else
                    rect.y = box.height - rect.height;
            }
            r->drawQuad(rect, tex, uv, color, &e.toScreen);
            break;
        }
    }
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

// Everything a text's layout is worked out from: the same inputs give the same layout, and
// pages never move a glyph, so a kept layout draws as a new one would.
struct GuiService::TextKey {
    std::string text;
    std::shared_ptr<Font> font;  // the one asked for, or the engine's in fontStyle
    int fontSize = 0, minSize = 0, maxSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false, bestFit = false;
    // Box size and scale belong to the key because the layout is made in screen pixels: a resized
    // screen that changes them needs a new one.
    float lineSpacing = 1, boxX = 0, boxY = 0, pixelScale = 1;

    bool operator==(const TextKey& o) const {
        return text == o.text && font == o.font && fontSize == o.fontSize &&
               minSize == o.minSize && maxSize == o.maxSize && fontStyle == o.fontStyle &&
               alignment == o.alignment && wordWrap == o.wordWrap && bestFit == o.bestFit &&
               sameBits(lineSpacing, o.lineSpacing) && sameBits(boxX, o.boxX) &&
               sameBits(boxY, o.boxY) && sameBits(pixelScale, o.pixelScale);
    }
};

struct GuiService::KeptText {
    TextKey key;
    TextLayout layout;
    // 0 marks an entry that has just been created and has no layout yet.
    std::uint64_t drawn = 0;  // the draw it was last used in
};

namespace {
void drawText(const GuiService::Element& e, const TextLayout& layout, float k, Color color) {
    // The layout is k times larger than the box, and toScreen scales up again, so 1/k cancels one
    // of the two. At k 2 a box of 100 units is laid out 200 pixels wide and ends up 200 pixels
    // wide.
    const Matrix4x4 m = e.toScreen * scaling(1 / k, 1 / k);
    layout.draw(color, &m);
}

void drawSlider(const GuiService::Element& e, const ui::Slider& s) {
    const Rect box(0, 0, e.box.x, e.box.y);
    gui::detail::drawSliced(box, s.backgroundTexture.get(), s.border,
                            times(s.backgroundColor, e.alpha), &e.toScreen);
    // The fill is the box cut to the value's share. Since y runs down, filling from the bottom
    // also moves the start: at 0.25 a bar 40 high fills from y 30.
    const float t = s.normalizedValue();
    if (t <= 0) return;
    Rect fill = box;
    switch (s.direction) {
        case ui::SliderDirection::LeftToRight:
            fill.width *= t;
            break;
        case ui::SliderDirection::RightToLeft:
            fill.width *= t;
            fill.x = box.width - fill.width;
            break;
        case ui::SliderDirection::BottomToTop:
            fill.height *= t;
            fill.y = box.height - fill.height;
            break;
        case ui::SliderDirection::TopToBottom:
            fill.height *= t;
            break;
    }
    gui::detail::drawSliced(fill, s.fillTexture.get(), s.border, times(s.fillColor, e.alpha),
                            &e.toScreen);
}
}  // namespace

void GuiService::drawText(const Element& e, const ui::Text& t) {
    if (t.text.empty()) return;
    // Recorded before the colour and renderer tests, so a text whose own colour is transparent, or
    // one shown without a renderer, still appears in textsShown().
    gui::detail::recordText(t.text);
    const Color color = times(t.color, e.alpha);
    if (!Renderer::current() || color.a <= 0) return;
    // Lay out in screen pixels so glyphs are rasterised at the size they appear.
    const float k = e.pixelScale > 0 ? e.pixelScale : 1;
    TextKey key;
    key.text = t.text;
    key.font = t.font ? t.font : Font::builtin(t.fontStyle);
    key.fontSize = t.fontSize;
    key.minSize = t.minSize;
    key.maxSize = t.maxSize;
    key.fontStyle = t.fontStyle;
    key.alignment = t.alignment;
    key.wordWrap = t.wordWrap;
    key.bestFit = t.bestFit;
    key.lineSpacing = t.lineSpacing;
    key.boxX = e.box.x;
    key.boxY = e.box.y;
    key.pixelScale = k;
    // Laying text out (a best fit measures it at every size) is the dear part of drawing a
    // screen: a text whose inputs stand keeps last frame's layout.
    KeptText& kept = keptTexts_[&t];
    if (kept.drawn == 0 || !(kept.key == key)) {
        TextSettings s;
        s.font = t.font;
        // The fitted size is in canvas units and is rounded after scaling: size 15 at scale 1.5 is
        // 22.5 and becomes 23 pixels.
        s.fontSize = static_cast<int>(std::lround(static_cast<float>(t.fittedSize(e.box)) * k));
        s.fontStyle = t.fontStyle;
        s.alignment = t.alignment;
        s.wordWrap = t.wordWrap;
        s.lineSpacing = t.lineSpacing;
        kept.layout = TextLayout::build(t.text, Rect(0, 0, e.box.x * k, e.box.y * k), s);
        kept.key = std::move(key);
    }
    // Keeps this layout through the sweep at the end of draw(), which drops the ones not stamped
    // with the current count.
    kept.drawn = draws_;
    ::drawText(e, kept.layout, k, color);
}

void GuiService::draw() {
    ++draws_;
    // Buttons tint the picture they drive.
    std::unordered_map<const ui::Image*, const ui::Button*> tints;
    // A separate round before any drawing, because a button may come later in the list than the
    // picture it drives. A disabled button component leaves its picture untinted.
    for (const Element& e : elements_) {
        for (const auto& c : e.object->components()) {
            if (c->destroyPending()) continue;
            auto* b = detail::componentAs<ui::Button>(c.get());
            if (!b || !b->enabled()) continue;
            if (const ui::Image* g = b->graphic()) tints[g] = b;
        }
    }
    for (const Element& e : elements_) {
        // Children carry the product of the alphas above them, so they are skipped along with a
        // fully transparent parent.
        if (e.alpha <= 0) continue;
        for (const auto& c : e.object->components()) {
            if (c->destroyPending() || !c->enabled()) continue;
            if (auto* img = detail::componentAs<ui::Image>(c.get())) {
                auto it = tints.find(img);
                drawImage(e, *img, it == tints.end() ? nullptr : it->second);
            } else if (auto* txt = detail::componentAs<ui::Text>(c.get())) {
                drawText(e, *txt);
            } else if (auto* s = detail::componentAs<ui::Slider>(c.get())) {
                drawSlider(e, *s);
            }
        }
    }
    // A text not drawn this time (gone, hidden, emptied) lets its layout go: the key is its
    // address, which a later text may take.
    std::erase_if(keptTexts_, [this](const auto& entry) { return entry.second.drawn != draws_; });
}

void GuiService::render() {
    gui::detail::ensurePass();
    // Layout comes first so that pointers are tested against this frame's boxes, and input
    // precedes drawing so that buttons show the state they have just been given.
    layout();
    handleInput();
    // Laying text out is the dear part of drawing screens; a run nobody watches skips it.
    if (const Renderer* r = Renderer::current(); !r || r->viewsWanted()) draw();
    // Clicks run last, on a list taken out of the member. Handlers may change the scene, and by
    // now the walk over elements_ and its plain object pointers is over.
    const auto clicks = std::move(clicks_);
    clicks_.clear();
    for (const Ref<Component>& c : clicks) {
        // The queue can also hold sliders, or controls that an earlier click removed; the cast
        // gives null for these and they are passed over.
        if (auto* b = dynamic_cast<ui::Button*>(c.get())) b->click();
    }
}

void GuiService::gui() {
    gui::detail::ensurePass();
    drawBusy();
    // Has to follow the frame's other GUI calls: one made after this would open a new pass,
    // resetting the state and clearing the recorded texts.
    gui::detail::endPass();
}

// ---- busy indicator -----------------------------------------------------------------------

void GuiService::drawBusy() {
    if (!BusyIndicator::isShowing()) return;
    Renderer* r = Renderer::current();
    if (!r) return;
    // Made the first time the indicator is drawn and shared by the frames after that.
    static const std::shared_ptr<Texture> dot = gui::detail::makeDisc(32);
    const BusySize size = BusyIndicator::size();
    const int n = BusyIndicator::dotCount(size);
    // Sized by the shorter side, so it looks alike in portrait and landscape. At 1920 by 1080 the
    // large ring has a radius of 75.6 pixels and dots about 30 wide.
    const float shortSide = static_cast<float>(std::min(Screen::width(), Screen::height()));
    const float radius = shortSide * (size == BusySize::Large ? 0.07f : 0.035f);
    const float dotSize = radius * (size == BusySize::Large ? 0.4f : 0.5f);
    const float cx = screenWidth() * 0.5f, cy = screenHeight() * 0.5f;
    // One turn a second; the lead dot is brightest and the tail fades behind it.
    const int lead = static_cast<int>(std::floor(Time::unscaledTimeAsDouble() * n)) % n;
    for (int i = 0; i < n; ++i) {
        const float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
        // Dot 0 sits straight above the centre and higher numbers follow clockwise, as y runs
        // down.
        const float x = cx + std::sin(angle) * radius, y = cy - std::cos(angle) * radius;
        // Adding n keeps the remainder from going negative: with lead 1, dot 3 and n 8 it is 6.
        const int behind = (lead - i + n) % n;
        // The lead dot gets alpha 1. With 8 dots the last of the tail, 7 behind, gets about 0.26,
        // so no dot vanishes.
        const float alpha = 1.0f - 0.85f * static_cast<float>(behind) / static_cast<float>(n);
        r->drawQuad(Rect(x - dotSize * 0.5f, y - dotSize * 0.5f, dotSize, dotSize), dot.get(),
                    {0, 0, 1, 1}, Color{1, 1, 1, alpha});
    }
}

void BusyIndicator::show(BusySize size) {
    busy().shown = true;
    busy().size = size;
    // Stays 0 when there is no engine to ask, and isShowing() then skips its scene check.
    busy().serial = 0;
    if (Engine* e = Engine::current()) busy().serial = GuiService::of(e->activeScene()).serial();
}

void BusyIndicator::hide() {
    busy().shown = false;
}

// Asking can also change the answer for good: once the active scene's service is not the one noted
// in show(), the indicator is switched off and stays off until the next show().
bool BusyIndicator::isShowing() {
    if (!busy().shown) return false;
    if (busy().serial != 0) {
        Engine* e = Engine::current();
        auto* service = e ? e->activeScene().findService<GuiService>() : nullptr;
        if (!service || service->serial() != busy().serial) busy().shown = false;  // new scene
    }
    return busy().shown;
}

BusySize BusyIndicator::size() {
    return busy().size;
}

// Registered here, beside the service that draws them, so linking the GUI links them all.
REGISTER_COMPONENT(ui::Canvas)
REGISTER_COMPONENT(ui::CanvasGroup)
REGISTER_COMPONENT(ui::RectTransform)
REGISTER_COMPONENT(ui::Image)
REGISTER_COMPONENT(ui::Text)
REGISTER_COMPONENT(ui::Button)
REGISTER_COMPONENT(ui::Slider)

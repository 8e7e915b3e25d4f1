/*
 * Draws the immediate-mode controls and works out from this frame's pointers whether they are
 * hovered, held or clicked. The first GUI call of a pass goes through ensurePass, which resets the
 * shared PassState and takes a snapshot of the pointers; the calls after it read and change that
 * same state until endPass closes it. A pressable control first runs its hit test, then picks its
 * look from the result and draws. Rects stay in the caller's coordinates: the matrix goes to the
 * renderer with them, while pointers come back through its inverse.
 */
#include "platform/gui/Gui.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/internal/GuiDraw.h"
#include "platform/gui/internal/GuiPass.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <cmath>
#include <map>

namespace gui::detail {
namespace {
// Where each pointer went down, kept across frames until it comes up.
struct PressPositions {
    // Keyed by pointer id. An entry outlives a pass because the press and its release usually fall
    // in different frames.
    std::map<int, Vector2> m;
};
std::map<int, Vector2>& pressPositions() {
    return EngineContext::current().get<PressPositions>().m;
}

// Input counts y up from the bottom and the GUI counts it down from the top: on a screen 600 high,
// y 450 becomes 150.
Vector2 fromScreen(Vector2 bottomLeft) {
    return {bottomLeft.x, screenHeight() - bottomLeft.y};
}

void readPointers(std::vector<Pointer>& out) {
    out.clear();
    auto& presses = pressPositions();
    auto track = [&](Pointer& p) {
        // The order matters: record, copy, then erase. In the release frame the pointer still
        // receives its press position before the entry goes, and a press and release within one
        // frame work too.
        if (p.down) presses[p.id] = p.position;
        if (auto it = presses.find(p.id); it != presses.end()) {
            p.pressPosition = it->second;
            p.pressKnown = true;
        }
        if (!p.held) presses.erase(p.id);
    };

    Pointer mouse;
    mouse.position = fromScreen({Input::mousePosition().x, Input::mousePosition().y});
    mouse.down = Input::getMouseButtonDown(0);
    mouse.held = Input::getMouseButton(0);
    mouse.up = Input::getMouseButtonUp(0);
    track(mouse);
    out.push_back(mouse);

    for (const Touch& t : Input::touches()) {
        if (t.fingerId == InputState::kMouseFingerId) continue;  // the mouse, counted above
        Pointer p;
        p.id = t.fingerId;
        p.position = fromScreen(t.position);
        p.down = t.phase == TouchPhase::Began;
        // A cancelled touch is neither held nor up, so it drops its press without making a click.
        p.held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        p.up = t.phase == TouchPhase::Ended;
        track(p);
        out.push_back(p);
    }
}
}  // namespace

PassState& pass() {
    return EngineContext::current().get<PassState>();
}

// Cheap to call again: once the pass is open it returns at once, so colours, matrix and skin set
// earlier in the pass survive.
void ensurePass() {
    PassState& s = pass();
    if (s.open) return;
    // The service closes the pass after the behaviours' GUI calls; make sure the scene has one.
    if (Engine* e = Engine::current()) e->activeScene().service<GuiService>();
    s.open = true;
    s.color = s.backgroundColor = s.contentColor = Color::white();
    s.matrix = s.inverse = Matrix4x4::identity();
    s.identity = true;
    s.enabled = true;
    s.skin = GuiSkin::builtin();
    // Cleared on opening, not on closing, so the texts of a finished pass stay readable until the
    // next one starts.
    s.texts.clear();
    readPointers(s.pointers);
}

void endPass() {
    pass().open = false;
}

// Null stands for the identity. Otherwise the pointer leads into the shared state, so a later
// setMatrix changes what it shows.
const Matrix4x4* drawMatrix() {
    return pass().identity ? nullptr : &pass().matrix;
}

Vector2 toLocal(Vector2 p) {
    const PassState& s = pass();
    if (s.identity) return p;
    const Vector3 l = s.inverse.multiplyPoint3x4({p.x, p.y, 0});
    return {l.x, l.y};
}
}  // namespace gui::detail

namespace gui {
namespace {
using detail::pass;
using detail::Pointer;

Color tinted(Color a, Color b) {
    return a * b;
}

bool inside(const Rect& r, Vector2 screenPoint) {
    return r.contains(detail::toLocal(screenPoint));
}

struct Interaction {
    bool hover = false;
    bool held = false;     // a press that began inside is held inside
    bool clicked = false;  // a press that began inside was released inside
};

// Both the current and the press position are tested against the rect under the matrix in force
// now. A release whose press was never recorded may still click, but a hold needs a known press.
Interaction interact(const Rect& position) {
    Interaction out;
    for (const Pointer& p : pass().pointers) {
        const bool over = inside(position, p.position);
        const bool pressedHere = !p.pressKnown || inside(position, p.pressPosition);
        if (p.isMouse() && over && !p.held) out.hover = true;
        if (p.held && over && p.pressKnown && pressedHere) out.held = true;
        if (p.up && over && pressedHere) out.clicked = true;
    }
    // Hover is left alone, so a disabled control can still take its hover look.
    if (!pass().enabled) out.held = out.clicked = false;
    return out;
}

void drawControl(const Rect& position, const GuiContent& content, const GuiStyle& style,
                 GuiControlState state) {
    detail::PassState& s = pass();
    Color bg = tinted(s.color, s.backgroundColor);
    Color fg = tinted(s.color, s.contentColor);
    // Only alpha is halved: a tint with alpha 0.8 draws at 0.4 while disabled.
    if (!s.enabled) {
        bg.a *= 0.5f;
        fg.a *= 0.5f;
    }
    if (!content.text.empty()) detail::recordText(content.text);
    detail::drawStyled(position, content, style, state, bg, fg, detail::drawMatrix(), s.skin->font);
}

bool pressControl(const Rect& position, const GuiContent& content, const GuiStyle& style,
                  bool repeat) {
    detail::ensurePass();
    const Interaction i = interact(position);
    // Held comes before hover, since a finger can hold the control while the idle mouse rests on
    // it.
    const GuiControlState state = i.held    ? GuiControlState::Active
                                  : i.hover ? GuiControlState::Hover
                                            : GuiControlState::Normal;
    drawControl(position, content, style, state);
    return repeat ? i.held : i.clicked;
}
}  // namespace

void drawTexture(const Rect& position, const Texture* texture, ScaleMode mode) {
    detail::ensurePass();
    Renderer* r = Renderer::current();
    // The height is a divisor just below, so a texture without one is not drawn.
    if (!r || !texture || texture->height() <= 0) return;
    const float aspect = static_cast<float>(texture->width()) / texture->height();
    // These values are the plain stretch. Cropping into a rect without width or height keeps them
    // too, as it has no aspect to divide by.
    Rect rect = position, uv{0, 0, 1, 1};
    if (mode == ScaleMode::ScaleToFit) {
        rect = detail::fitPicture(position, aspect, TextAnchor::MiddleCenter);
    } else if (mode == ScaleMode::ScaleAndCrop && position.height > 0 && position.width > 0) {
        const float rectAspect = position.width / position.height;
        // A 2:1 picture in a square rect has aspect 2 against 1, so w is 0.5 and uv starts at
        // 0.25: the middle half is shown. A picture narrower than the rect loses its top and
        // bottom in the same way.
        if (aspect > rectAspect) {
            const float w = rectAspect / aspect;
            uv = {(1 - w) * 0.5f, 0, w, 1};
        } else {
            const float h = aspect / rectAspect;
            uv = {0, (1 - h) * 0.5f, 1, h};
        }
    }
    r->drawQuad(rect, texture, uv, pass().color, detail::drawMatrix());
}

void drawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords) {
    detail::ensurePass();
    Renderer* r = Renderer::current();
    if (!r || !texture) return;
    r->drawQuad(position, texture, texCoords, pass().color, detail::drawMatrix());
}

void label(const Rect& position, const GuiContent& content) {
    // The pass has to be open before its skin is read, because opening is what puts the skin in
    // place.
    detail::ensurePass();
    label(position, content, pass().skin->label);
}
void label(const Rect& position, const GuiContent& content, const GuiStyle& style) {
    detail::ensurePass();
    drawControl(position, content, style, GuiControlState::Normal);
}

void box(const Rect& position, const GuiContent& content) {
    detail::ensurePass();
    box(position, content, pass().skin->box);
}
void box(const Rect& position, const GuiContent& content, const GuiStyle& style) {
    detail::ensurePass();
    drawControl(position, content, style, GuiControlState::Normal);
}

bool button(const Rect& position, const GuiContent& content) {
    detail::ensurePass();
    return pressControl(position, content, pass().skin->button, false);
}
bool button(const Rect& position, const GuiContent& content, const GuiStyle& style) {
    return pressControl(position, content, style, false);
}

bool repeatButton(const Rect& position, const GuiContent& content) {
    detail::ensurePass();
    return pressControl(position, content, pass().skin->button, true);
}
bool repeatButton(const Rect& position, const GuiContent& content, const GuiStyle& style) {
    return pressControl(position, content, style, true);
}

Color color() {
    // Reading opens the pass as well; otherwise the caller could get, and later put back, a value
    // left from the previous pass.
    detail::ensurePass();
    return pass().color;
}
void setColor(Color c) {
    // Opening first matters: a pass opened after the assignment would reset the colour to white.
    detail::ensurePass();
    pass().color = c;
}
Color backgroundColor() {
    detail::ensurePass();
    return pass().backgroundColor;
}
void setBackgroundColor(Color c) {
    detail::ensurePass();
    pass().backgroundColor = c;
}
Color contentColor() {
    detail::ensurePass();
    return pass().contentColor;
}
void setContentColor(Color c) {
    detail::ensurePass();
    pass().contentColor = c;
}
bool enabled() {
    detail::ensurePass();
    return pass().enabled;
}
void setEnabled(bool on) {
    detail::ensurePass();
    pass().enabled = on;
}

Matrix4x4 matrix() {
    detail::ensurePass();
    return pass().matrix;
}
void setMatrix(const Matrix4x4& m) {
    detail::ensurePass();
    detail::PassState& s = pass();
    s.matrix = m;
    // Compared exactly, stopping at the first difference. An identity matrix lets drawMatrix and
    // toLocal skip the transform.
    s.identity = true;
    for (int k = 0; k < 16 && s.identity; ++k)
        s.identity = m.m[k] == Matrix4x4::identity().m[k];
    // Inverted once here, as each hit test needs the inverse for its pointers.
    s.inverse = s.identity ? m : m.inverse();
}

void rotateAroundPivot(float degrees, Vector2 pivot) {
    // In y-down screen space the usual rotation matrix turns clockwise.
    const float a = degrees * 3.14159265358979f / 180.0f;
    Matrix4x4 r = Matrix4x4::identity();
    r(0, 0) = std::cos(a);
    r(0, 1) = -std::sin(a);
    r(1, 0) = std::sin(a);
    r(1, 1) = std::cos(a);
    // Read from the right: move the pivot to the origin, turn, move back. At 90 degrees a point 10
    // to the right of the pivot lands 10 below it.
    const Matrix4x4 about = Matrix4x4::translate({pivot.x, pivot.y, 0}) * r *
                            Matrix4x4::translate({-pivot.x, -pivot.y, 0});
    // Multiplied from the left, so the turn acts after the current matrix and the pivot is a
    // screen point, not one in the caller's transformed space.
    setMatrix(about * matrix());
}

// With scale 2 and pivot x 100, a point at 110 moves to 120 and the pivot itself stays put.
void scaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Matrix4x4 about = Matrix4x4::translate({pivot.x, pivot.y, 0}) *
                            Matrix4x4::scale({scale.x, scale.y, 1}) *
                            Matrix4x4::translate({-pivot.x, -pivot.y, 0});
    setMatrix(about * matrix());
}

const GuiSkin& skin() {
    detail::ensurePass();
    return *pass().skin;
}
void setSkin(std::shared_ptr<const GuiSkin> s) {
    detail::ensurePass();
    // Falling back here keeps the pointer set, which skin() and the controls dereference without a
    // test.
    pass().skin = s ? std::move(s) : GuiSkin::builtin();
}

const std::vector<std::string>& textsShown() {
    // Opens no pass, since that would clear the very list being asked for.
    return pass().texts;
}

}  // namespace gui

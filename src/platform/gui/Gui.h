#pragma once
// The immediate-mode GUI, called from Behaviour::onGui. Rects are pixels from the top-left of
// the screen (Screen::width() x Screen::height()); pointer input is mapped into the same space
// (y = Screen::height() - the input's bottom-left y).
//
// ONE GUI PASS PER FRAME: every behaviour's onGui runs exactly kGuiPassesPerFrame times a frame.
// Fades written as "a fiftieth of the rest per GUI pass" therefore run per frame; change the
// constant only together with every such fade.
//
// Colour, background colour, content colour, matrix, skin and enabled reset at the start of
// each pass and otherwise stay as the last caller left them, so a behaviour that changes them
// for its own drawing puts them back (GuiMatrixScope does it for the matrix).
//
// A button reports a click in the frame the mouse button or a finger is released inside it,
// when the press began inside it too. The mouse counts once: the touch a mouse drag also makes
// is ignored here.
#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

namespace gui {

inline constexpr int kGuiPassesPerFrame = 1;

enum class ScaleMode {
    StretchToFill,  // the whole picture over the whole rect
    ScaleAndCrop,   // covers the rect, keeping its aspect; the overhang is cut
    ScaleToFit,     // inside the rect, keeping its aspect, centred
};

void drawTexture(const Rect& position, const Texture* texture,
                 ScaleMode mode = ScaleMode::StretchToFill);
inline void drawTexture(const Rect& position, const std::shared_ptr<Texture>& texture,
                        ScaleMode mode = ScaleMode::StretchToFill) {
    drawTexture(position, texture.get(), mode);
}
// texCoords picks the part of the texture ((0, 0) its bottom-left); beyond 0..1 it repeats.
void drawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords);
inline void drawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& texture,
                                     const Rect& texCoords) {
    drawTextureWithTexCoords(position, texture.get(), texCoords);
}

// Without a style the current skin's label, box or button style is used.
void label(const Rect& position, const GuiContent& content);
void label(const Rect& position, const GuiContent& content, const GuiStyle& style);
void box(const Rect& position, const GuiContent& content);
void box(const Rect& position, const GuiContent& content, const GuiStyle& style);
// True in the frame a press that began inside is released inside.
bool button(const Rect& position, const GuiContent& content);
bool button(const Rect& position, const GuiContent& content, const GuiStyle& style);
// True in every pass while a press that began inside is held inside (one per finger).
bool repeatButton(const Rect& position, const GuiContent& content);
bool repeatButton(const Rect& position, const GuiContent& content, const GuiStyle& style);

// Tint of everything drawn; backgrounds also take backgroundColor, text and pictures inside
// controls contentColor.
Color color();
void setColor(Color c);
Color backgroundColor();
void setBackgroundColor(Color c);
Color contentColor();
void setContentColor(Color c);
// Controls still draw, dimmed, but take no clicks while false.
bool enabled();
void setEnabled(bool on);

// Maps rects to the screen (and the pointer back for hit-testing).
Matrix4x4 matrix();
void setMatrix(const Matrix4x4& m);
// Turns what is drawn next by degrees about a screen point; positive turns clockwise on screen.
void rotateAroundPivot(float degrees, Vector2 pivot);
void scaleAroundPivot(Vector2 scale, Vector2 pivot);

const GuiSkin& skin();
// Null goes back to the built-in skin.
void setSkin(std::shared_ptr<const GuiSkin> skin);

// Every text the GUI showed in the latest pass (labels, boxes, buttons and retained-mode
// texts), in drawing order: what a test or a scripted session reads off the screen.
const std::vector<std::string>& textsShown();

}  // namespace gui

// Saves the GUI matrix and puts it back when the scope ends.
class GuiMatrixScope {
public:
    GuiMatrixScope() : saved_(gui::matrix()) {}
    ~GuiMatrixScope() { gui::setMatrix(saved_); }
    GuiMatrixScope(const GuiMatrixScope&) = delete;
    GuiMatrixScope& operator=(const GuiMatrixScope&) = delete;

private:
    Matrix4x4 saved_;
};

#pragma once
// Drawing shared by both GUIs: nine-slice backgrounds, styled controls and the pictures the
// engine makes for itself (built-in skin, busy indicator).
#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

#include <memory>
#include <string>

class Texture;

namespace gui::detail {

// Draws texture over rect with its border pixels kept at their size; uv is the part of the
// texture to use. A null texture draws a plain colour.
void drawSliced(const Rect& rect, const Texture* texture, const RectOffset& border, Color color,
                const Matrix4x4* transform, const Rect& uv = {0, 0, 1, 1});

// Background, picture and text of one control; returns the text it laid out (empty if none).
void drawStyled(const Rect& position, const GuiContent& content, const GuiStyle& style,
                GuiControlState state, Color background, Color contentColor,
                const Matrix4x4* transform, const std::shared_ptr<Font>& skinFont);

// Where a picture of the given aspect lands in rect, scaled to fit and placed by alignment.
Rect fitPicture(const Rect& rect, float aspect, TextAnchor alignment);

// A rounded rectangle with an edge, for stretching with a border of radius + edge pixels.
std::shared_ptr<Texture> makePanel(int size, int radius, Color fill, Color edge, int edgeWidth);
// A soft white disc.
std::shared_ptr<Texture> makeDisc(int size);

// What the GUI showed this pass, for tests and scripted sessions.
void recordText(const std::string& text);

}  // namespace gui::detail

#pragma once
// Lays UTF-8 text out in a box: lines break at "\n" and, with word wrap, at the last space that
// fits (a word wider than the box breaks between letters). Trailing spaces of a line take no
// width, so "Island " centres like "Island". Boxes are pixels from the top-left.
#include "platform/core/Fields.h"
#include "platform/gui/Font.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TORMEVIK_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
                    MiddleRight, LowerLeft, LowerCenter, LowerRight)

struct TextSettings {
    static constexpr int kDefaultFontSize = 14;

    std::shared_ptr<Font> font;       // null: the engine's font in fontStyle
    int fontSize = kDefaultFontSize;  // pixels per em; 0 or less reads as the default
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    float lineSpacing = 1;

    Font* resolveFont() const;
    int pixelSize() const;
};

struct TextLine {
    std::size_t begin = 0, end = 0;  // bytes of the text, trailing spaces and breaks left out
    float x = 0;                     // left edge after alignment
    float top = 0;
    float width = 0;
};

struct PlacedGlyph {
    Rect rect;  // pixels, y down
    Rect uv;
    int page = 0;
};

class TextLayout {
public:
    Font* font = nullptr;  // null when no font could be found: nothing to draw or measure
    int pixelSize = 0;
    float lineHeight = 0;
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
    Vector2 size;  // the widest line by the height of all lines

    int lineCount() const { return static_cast<int>(lines.size()); }

    static TextLayout build(std::string_view text, const Rect& box, const TextSettings& settings);
    // Width of the widest line and height of all lines; wrapWidth > 0 wraps there when the
    // settings ask for word wrap.
    static Vector2 measure(std::string_view text, const TextSettings& settings,
                           float wrapWidth = 0);

    // Queues the glyphs on the current renderer; transform maps layout pixels to the screen and
    // clip (in layout pixels) cuts glyphs at its edges.
    void draw(Color color, const Matrix4x4* transform = nullptr, const Rect* clip = nullptr) const;
};

// The next code point of s at i, advancing i; malformed or truncated bytes read as U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i);

#pragma once
// How immediate-mode controls look: a style per kind of control (background per state, text
// colour per state, font, alignment, padding, wrap, clipping) and skins that bundle the
// standard styles with custom named ones. Plain values: components hold them as fields and
// content fills them through describe.
#include "platform/gui/Font.h"
#include "platform/gui/TextLayout.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Edges in pixels: padding inside a control, or the unscaled border of a nine-slice picture.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    Rect shrink(const Rect& r) const {
        return {r.x + left, r.y + top, r.width - horizontal(), r.height - vertical()};
    }
    Rect grow(const Rect& r) const {
        return {r.x - left, r.y - top, r.width + horizontal(), r.height + vertical()};
    }

    template <class V>
    void describe(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

struct GuiStyleState {
    std::shared_ptr<Texture> background;  // null: the normal state's, or none
    Color textColor = Color::white();

    template <class V>
    void describe(V& v) {
        v("background", background);
        v("textColor", textColor);
    }
};

enum class TextClipping { Overflow, Clip };
TORMEVIK_ENUM_NAMES(TextClipping, Overflow, Clip)

// What a control shows: text, a picture, or both (the picture first, the text over it).
struct GuiContent {
    std::string text;
    const Texture* image = nullptr;

    GuiContent() = default;
    GuiContent(const char* t) : text(t ? t : "") {}                    // NOLINT: implicit by design
    GuiContent(std::string t) : text(std::move(t)) {}                  // NOLINT
    GuiContent(std::string_view t) : text(t) {}                        // NOLINT
    GuiContent(const Texture* i) : image(i) {}                         // NOLINT
    GuiContent(const std::shared_ptr<Texture>& i) : image(i.get()) {}  // NOLINT
    GuiContent(std::string t, const Texture* i) : text(std::move(t)), image(i) {}
};

enum class GuiControlState { Normal, Hover, Active };

class GuiStyle {
public:
    std::string name;
    GuiStyleState normal, hover, active;
    RectOffset border;   // background edges kept at their pixel size when stretched
    RectOffset padding;  // between the control's edge and its content
    Vector2 contentOffset;
    std::shared_ptr<Font> font;  // null: the skin's font, else the engine's
    int fontSize = 0;            // 0: the default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;

    template <class V>
    void describe(V& v) {
        v("name", name);
        v("normal", normal);
        v("hover", hover);
        v("active", active);
        v("border", border);
        v("padding", padding);
        v("contentOffset", contentOffset);
        v("font", font);
        v("fontSize", fontSize, FieldRange{0, 512});
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("wordWrap", wordWrap);
        v("clipping", clipping);
    }

    const GuiStyleState& state(GuiControlState s) const;
    // Font, size, alignment and wrap as the text layout takes them; fallbackFont stands in for
    // a style without a font of its own.
    TextSettings textSettings(const std::shared_ptr<Font>& fallbackFont = nullptr) const;

    // The size the content needs, padding included, on one line per "\n".
    Vector2 calcSize(const GuiContent& content) const;
    // The height the content needs at this width (wrapping if the style wraps).
    float calcHeight(const GuiContent& content, float width) const;
};

class GuiSkin {
public:
    std::shared_ptr<Font> font;  // for styles without a font; null: the engine's
    GuiStyle box, button, label;
    std::vector<GuiStyle> customStyles;

    template <class V>
    void describe(V& v) {
        v("font", font);
        v("box", box);
        v("button", button);
        v("label", label);
        v("customStyles", customStyles);
    }

    // "box", "button", "label" or a custom style's name; null when there is none.
    const GuiStyle* findStyle(std::string_view name) const;

    // The skin the GUI starts each pass with: translucent dark boxes, grey buttons that lighten
    // under the pointer and darken while pressed, plain white labels.
    static const std::shared_ptr<const GuiSkin>& builtin();
};

// Skins and styles content refers to by name (content/skins, registered by the app).
namespace GuiAssets {
void addSkin(std::string name, std::shared_ptr<GuiSkin> skin);
std::shared_ptr<GuiSkin> findSkin(const std::string& name);
void addStyle(std::string name, std::shared_ptr<GuiStyle> style);
std::shared_ptr<GuiStyle> findStyle(const std::string& name);
void clear();
}  // namespace GuiAssets

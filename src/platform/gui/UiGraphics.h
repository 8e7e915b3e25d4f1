#pragma once
// What retained-mode elements show: pictures and text, drawn over the element's rect (see
// Canvas.h for the layout). A disabled component draws nothing and takes no clicks.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/gui/Font.h"
#include "platform/gui/GuiStyle.h"
#include "platform/gui/TextLayout.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

namespace ui {

enum class ImageType {
    Simple,  // the picture stretched over the rect
    Sliced,  // border pixels kept, the middle stretched (panels, buttons)
    Filled,  // only fillAmount of it, for bars
};
TORMEVIK_ENUM_NAMES(ImageType, Simple, Sliced, Filled)

enum class FillMethod { Horizontal, Vertical };
TORMEVIK_ENUM_NAMES(FillMethod, Horizontal, Vertical)

class Image final : public Component {
public:
    std::shared_ptr<Texture> texture;  // null: a plain colour
    Color color = Color::white();
    bool raycastTarget = true;  // catches clicks (for its buttons, and away from what is below)
    ImageType type = ImageType::Simple;
    RectOffset border;  // Sliced: texture pixels kept at their size
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;  // Filled: grow from the right (or top) edge instead
    float fillAmount = 1;
    bool preserveAspect = false;

    template <class V>
    void describe(V& v) {
        v("texture", texture);
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("imageType", type);  // "type" names the component in content
        v("border", border);
        v("fillMethod", fillMethod);
        v("fillFromEnd", fillFromEnd);
        v("fillAmount", fillAmount);
        v("preserveAspect", preserveAspect);
    }
};

class Text final : public Component {
public:
    std::string text;
    std::shared_ptr<Font> font;  // null: the engine's font in fontStyle
    int fontSize = 14;           // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1;
    // Picks the largest size in [minSize, maxSize] at which the text fits the rect.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool raycastTarget = false;

    template <class V>
    void describe(V& v) {
        v("text", text);
        v("font", font);
        v("fontSize", fontSize, FieldRange{1, 512});
        v("fontStyle", fontStyle);
        v("color", color);
        v("alignment", alignment);
        v("wordWrap", wordWrap);
        v("lineSpacing", lineSpacing);
        v("bestFit", bestFit);
        v("minSize", minSize, FieldRange{1, 512});
        v("maxSize", maxSize, FieldRange{1, 512});
        v("raycastTarget", raycastTarget);
    }

    // The size the text is drawn at in a box of this many canvas units.
    int fittedSize(Vector2 box) const;
};

}  // namespace ui

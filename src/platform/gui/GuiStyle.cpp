/*
 * Measures what a control's content needs under a style, and supplies styles from a shared
 * built-in skin and two process-wide registries keyed by name. Both size functions turn the style
 * into TextSettings, pass them to TextLayout::measure and add the padding last, so they return
 * outer sizes. The registries hand out shared ownership, while a skin's findStyle returns a bare
 * pointer into that skin.
 */
#include "platform/gui/GuiStyle.h"

#include "platform/gui/internal/GuiDraw.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <map>

// The state comes back as stored: a hover or active state without a background is not filled in
// from normal here.
const GuiStyleState& GuiStyle::state(GuiControlState s) const {
    switch (s) {
        case GuiControlState::Hover:
            return hover;
        case GuiControlState::Active:
            return active;
        case GuiControlState::Normal:
            break;
    }
    return normal;
}

TextSettings GuiStyle::textSettings(const std::shared_ptr<Font>& fallbackFont) const {
    TextSettings t;
    t.font = font ? font : fallbackFont;
    t.fontSize = fontSize;
    t.fontStyle = fontStyle;
    t.alignment = alignment;
    t.wordWrap = wordWrap;
    return t;
}

Vector2 GuiStyle::calcSize(const GuiContent& content) const {
    Vector2 size;
    if (content.image) {
        // Text lies over the picture, so the larger of each dimension counts, not the sum: a 32x32
        // picture with 50x18 text and padding 6, 6, 4, 4 needs 62x40.
        size = {static_cast<float>(content.image->width()),
                static_cast<float>(content.image->height())};
    }
    if (!content.text.empty()) {
        TextSettings t = textSettings();
        t.wordWrap = false;
        const Vector2 text = TextLayout::measure(content.text, t);
        size = {std::max(size.x, text.x), std::max(size.y, text.y)};
    }
    return {size.x + static_cast<float>(padding.horizontal()),
            size.y + static_cast<float>(padding.vertical())};
}

float GuiStyle::calcHeight(const GuiContent& content, float width) const {
    float h = content.image ? static_cast<float>(content.image->height()) : 0.0f;
    if (!content.text.empty()) {
        // A width of 100 with 6 of padding on each side leaves 88 for the text. At zero or less
        // the text is measured unwrapped.
        const float inner = width - static_cast<float>(padding.horizontal());
        h = std::max(h, TextLayout::measure(content.text, textSettings(), inner).y);
    }
    return h + static_cast<float>(padding.vertical());
}

const GuiStyle* GuiSkin::findStyle(std::string_view name) const {
    if (name == "box") return &box;
    if (name == "button") return &button;
    if (name == "label") return &label;
    // Standard names win over custom ones, and the first of duplicate custom names is returned.
    // Adding to customStyles can leave an earlier result dangling.
    for (const GuiStyle& s : customStyles) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const std::shared_ptr<const GuiSkin>& GuiSkin::builtin() {
    // Built on the first call and shared by every later one, hence const.
    static const std::shared_ptr<const GuiSkin> skin = [] {
        using gui::detail::makePanel;
        auto s = std::make_shared<GuiSkin>();
        const Color edge{0.75f, 0.8f, 0.85f, 0.7f};
        const RectOffset border{6, 6, 6, 6};
        const RectOffset padding{6, 6, 4, 4};

        s->box.name = "box";
        s->box.normal.background = makePanel(16, 4, {0.05f, 0.07f, 0.09f, 0.7f}, edge, 1);
        s->box.border = border;
        s->box.padding = padding;
        s->box.alignment = TextAnchor::UpperCenter;

        s->button.name = "button";
        s->button.normal.background = makePanel(16, 4, {0.28f, 0.31f, 0.34f, 0.95f}, edge, 1);
        s->button.hover.background = makePanel(16, 4, {0.38f, 0.42f, 0.46f, 0.95f}, edge, 1);
        s->button.active.background = makePanel(16, 4, {0.16f, 0.18f, 0.2f, 0.95f}, edge, 1);
        s->button.border = border;
        s->button.padding = padding;
        s->button.alignment = TextAnchor::MiddleCenter;
        s->button.hover.textColor = Color{1, 1, 0.85f};

        s->label.name = "label";
        s->label.padding = RectOffset{2, 2, 2, 2};
        s->label.wordWrap = true;
        return std::shared_ptr<const GuiSkin>(std::move(s));
    }();
    return skin;
}

namespace GuiAssets {
namespace {
std::map<std::string, std::shared_ptr<GuiSkin>>& skins() {
    static std::map<std::string, std::shared_ptr<GuiSkin>> m;
    return m;
}
std::map<std::string, std::shared_ptr<GuiStyle>>& styles() {
    static std::map<std::string, std::shared_ptr<GuiStyle>> m;
    return m;
}
}  // namespace

void addSkin(std::string name, std::shared_ptr<GuiSkin> skin) {
    // A repeated name replaces the earlier entry, though holders of the old skin keep it. A stored
    // null looks like an unknown name to findSkin.
    skins()[std::move(name)] = std::move(skin);
}
std::shared_ptr<GuiSkin> findSkin(const std::string& name) {
    auto it = skins().find(name);
    return it == skins().end() ? nullptr : it->second;
}
void addStyle(std::string name, std::shared_ptr<GuiStyle> style) {
    styles()[std::move(name)] = std::move(style);
}
std::shared_ptr<GuiStyle> findStyle(const std::string& name) {
    auto it = styles().find(name);
    return it == styles().end() ? nullptr : it->second;
}
void clear() {
    skins().clear();
    styles().clear();
}
}  // namespace GuiAssets

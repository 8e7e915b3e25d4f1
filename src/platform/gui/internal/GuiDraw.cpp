/*
 * Draws the parts of a control on the current renderer and paints a few small textures in memory.
 * drawStyled handles a whole control: the background goes through drawSliced, the picture is
 * placed by fitPicture, and the text is laid out last, so each layer covers the one before.
 * makePanel and makeDisc compute each pixel's distance to a shape's outline, turn it into alpha
 * for a smooth edge, and hand the finished image to Texture::fromImage. recordText only appends to
 * the shared pass state.
 */
#include "platform/gui/internal/GuiDraw.h"

#include "platform/gui/internal/GuiPass.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace gui::detail {

void drawSliced(const Rect& rect, const Texture* texture, const RectOffset& border, Color color,
                const Matrix4x4* transform, const Rect& uv) {
    Renderer* r = Renderer::current();
    if (!r || color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    // A null texture ends up in the single-quad branch too, so the code below can read its size.
    const bool sliced = texture && (border.horizontal() > 0 || border.vertical() > 0);
    if (!sliced) {
        r->drawQuad(rect, texture, uv, color, transform);
        return;
    }
    // Edges never take more than half the rect, so small controls still show both sides.
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    // On a rect 10 wide, left and right borders of 8 shrink to 5 each. The middle column is then 0
    // wide and gets skipped, while the texture coordinates still span the full border, squeezed
    // into those 5 pixels.
    const float l = std::min<float>(border.left, rect.width * 0.5f);
    const float rr = std::min<float>(border.right, rect.width * 0.5f);
    const float t = std::min<float>(border.top, rect.height * 0.5f);
    const float b = std::min<float>(border.bottom, rect.height * 0.5f);
    const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - rr, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + t, rect.yMax() - b, rect.yMax()};
    // The cuts use the unshrunk border: 8 pixels of a 32 pixel texture put the first cut at a
    // quarter of the uv width.
    const float us[4] = {uv.xMin(), uv.xMin() + border.left / tw * uv.width,
                         uv.xMax() - border.right / tw * uv.width, uv.xMax()};
    // v runs upwards while y runs down: the top row of the rect is the top of the texture.
    const float vs[4] = {uv.yMax(), uv.yMax() - border.top / th * uv.height,
                         uv.yMin() + border.bottom / th * uv.height, uv.yMin()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect cell = Rect::minMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]);
            if (cell.width <= 0 || cell.height <= 0) continue;
            // vs falls from row to row, so the next row's value is the minimum here.
            const Rect cellUv = Rect::minMaxRect(us[col], vs[row + 1], us[col + 1], vs[row]);
            r->drawQuad(cell, texture, cellUv, color, transform);
        }
    }
}

Rect fitPicture(const Rect& rect, float aspect, TextAnchor alignment) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    // Fits the width first and falls back to the height if that is too tall: a square picture in
    // 200 x 100 would be 200 high, so it becomes 100 x 100.
    float w = rect.width, h = rect.width / aspect;
    if (h > rect.height) {
        h = rect.height;
        w = h * aspect;
    }
    // Relies on TextAnchor listing its values row by row, three to a row. MiddleRight is 5, so
    // column 2 and row 1: all the spare width goes to the left, half the spare height above.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    return {rect.x + (rect.width - w) * 0.5f * static_cast<float>(column),
            rect.y + (rect.height - h) * 0.5f * static_cast<float>(row), w, h};
}

void drawStyled(const Rect& position, const GuiContent& content, const GuiStyle& style,
                GuiControlState state, Color background, Color contentColor,
                const Matrix4x4* transform, const std::shared_ptr<Font>& skinFont) {
    // Laying text out is the dear part; a run nobody watches draws nothing.
    if (const Renderer* r = Renderer::current(); r && !r->viewsWanted()) return;
    const GuiStyleState& s = style.state(state);
    // A state without its own background borrows the normal one; the text colour has no such
    // fallback.
    const Texture* bg = s.background ? s.background.get() : style.normal.background.get();
    if (bg) drawSliced(position, bg, style.border, background, transform);

    Rect inner = style.padding.shrink(position);
    inner.x += style.contentOffset.x;
    inner.y += style.contentOffset.y;
    // The height check keeps the aspect from dividing by zero.
    if (content.image && content.image->height() > 0) {
        const float aspect = static_cast<float>(content.image->width()) / content.image->height();
        if (Renderer* r = Renderer::current()) {
            r->drawQuad(fitPicture(inner, aspect, style.alignment), content.image, {0, 0, 1, 1},
                        contentColor, transform);
        }
    }
    if (content.text.empty()) return;
    const TextLayout layout = TextLayout::build(content.text, inner, style.textSettings(skinFont));
    const bool clip = style.clipping == TextClipping::Clip;
    layout.draw(s.textColor * contentColor, transform, clip ? &inner : nullptr);
}

std::shared_ptr<Texture> makePanel(int size, int radius, Color fill, Color edge, int edgeWidth) {
    Image img(size, size, Color::clear());
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside a rounded rectangle inset by radius, sampled at the pixel centre.
            const float px = std::fabs(x + 0.5f - half) - (half - radius);
            const float py = std::fabs(y + 0.5f - half) - (half - radius);
            // Negative inside the shape, positive outside. With size 16 and radius 4, the middle
            // of the left edge gives 3.5 - 4 = -0.5, fully covered; the corner pixel gives
            // hypot(3.5, 3.5) - 4 = 0.95, which is left clear.
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) +
                                  std::min(std::max(px, py), 0.0f) - radius;
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // Reaches 1 within edgeWidth of the outline: for a width of 2, the pixels at -0.5 and
            // -1.5 take the edge colour and the one at -2.5 the fill.
            const float edgeMix = std::clamp(outside + edgeWidth + 0.5f, 0.0f, 1.0f);
            Color c = Color::lerp(fill, edge, edgeMix);
            c.a *= coverage;
            img.setPixel(x, y, c);
        }
    }
    return Texture::fromImage(std::move(img), TextureFilter::Bilinear, TextureWrap::Clamp);
}

std::shared_ptr<Texture> makeDisc(int size) {
    Image img(size, size, Color::clear());
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            // Alpha falls from 1 to 0 over the last pixel inside the rim. The colour stays white
            // even at alpha 0, so bilinear filtering does not darken the rim.
            img.setPixel(x, y, Color{1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)});
        }
    }
    return Texture::fromImage(std::move(img), TextureFilter::Bilinear, TextureWrap::Clamp);
}

void recordText(const std::string& text) {
    pass().texts.push_back(text);
}

}  // namespace gui::detail

/*
 * Turns UTF-8 text into lines and placed glyphs, then draws them. Measuring and building both run
 * the same LineBreaker, so equal text, settings and width give equal line breaks. Building aligns
 * those lines in the box and stores glyph rectangles with their font page; drawing only clips and
 * submits them, so one layout can be drawn repeatedly. A layout holds a bare font pointer and must
 * not outlive the font.
 */
#include "platform/gui/TextLayout.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t';
}

// Byte offsets into the text, end exclusive; the newline and trailing spaces lie outside.
struct Span {
    std::size_t begin, end;
    float width;
};

// Breaks text into lines; widths leave trailing spaces out.
class LineBreaker {
public:
    LineBreaker(std::string_view text, Font& font, int size, float wrapWidth)
        : text_(text), font_(font), size_(size), wrap_(wrapWidth) {}

    // Single pass that remembers the last place a line could be cut. With glyphs 10 wide and a
    // wrap width of 45, "aa bb" overflows at the second b (50): the line closes as "aa", 20 wide,
    // and the first b is replayed onto the next line. Empty text still yields one line, and a
    // final newline adds an empty one. The lines are moved out, so run once per instance.
    std::vector<Span> run() {
        std::size_t i = 0;
        start(0);
        while (i < text_.size()) {
            const std::size_t at = i;
            const char32_t c = decodeUtf8(text_, i);
            if (c == '\n') {
                finish();
                start(i);
                continue;
            }
            if (c == '\r') continue;
            float advance = advanceOf(c);
            if (isSpace(c)) {
                // Only the first space of a run, and only after some content, marks a cut. Later
                // spaces just push the resume point on, so the whole run vanishes at a wrap.
                if (!isSpace(prev_) && contentEnd_ > lineBegin_) {
                    breakEnd_ = contentEnd_;
                    breakWidth_ = contentWidth_;
                }
                pen_ += advance;
                prev_ = c;
                breakResume_ = i;
                continue;
            }
            // The content test keeps at least one glyph on a line, even one wider than the wrap
            // width; without it the line would close empty.
            if (wrap_ > 0 && pen_ + advance > wrap_ && contentEnd_ > lineBegin_) {
                if (breakResume_ > lineBegin_ && breakEnd_ > lineBegin_) {
                    // Copied first because start() overwrites breakResume_.
                    const std::size_t resume = breakResume_;
                    contentEnd_ = breakEnd_;
                    contentWidth_ = breakWidth_;
                    finish();
                    start(resume);
                    replay(resume, at);
                } else {
                    finish();
                    start(at);
                }
                // The glyph before this one may now be on the previous line, so its kerning must
                // not carry over.
                advance = advanceOf(c);
            }
            pen_ += advance;
            prev_ = c;
            contentEnd_ = i;
            contentWidth_ = pen_;
        }
        finish();
        return std::move(lines_);
    }

private:
    float advanceOf(char32_t c) {
        float a = font_.glyph(c, size_).advance;
        if (prev_) a += font_.kerning(prev_, c, size_);
        return a;
    }
    void start(std::size_t at) {
        // Break positions equal to the line's beginning mean that no cut has been found yet, which
        // run() tests for.
        lineBegin_ = contentEnd_ = breakEnd_ = breakResume_ = at;
        pen_ = contentWidth_ = breakWidth_ = 0;
        prev_ = 0;
    }
    void finish() { lines_.push_back({lineBegin_, contentEnd_, contentWidth_}); }
    // Re-measures the word carried over to a new line.
    void replay(std::size_t from, std::size_t to) {
        std::size_t i = from;
        while (i < to) {
            const char32_t c = decodeUtf8(text_, i);
            pen_ += advanceOf(c);
            prev_ = c;
            contentEnd_ = i;
            contentWidth_ = pen_;
        }
    }

    std::string_view text_;
    Font& font_;
    int size_;
    float wrap_;
    std::vector<Span> lines_;
    std::size_t lineBegin_ = 0, contentEnd_ = 0, breakEnd_ = 0, breakResume_ = 0;
    float pen_ = 0, contentWidth_ = 0, breakWidth_ = 0;
    char32_t prev_ = 0;
};

// Relies on the anchors being numbered row by row, three to a row: value 5 is column 2 (right),
// row 1 (middle).
int column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}
int row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}
}  // namespace

// Needs i below the size and moves it on by at least one byte, so decoding loops end even on
// malformed input.
char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed; it starts the next character.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, surrogates and values past the Unicode range: C0 80 would give 0,
    // below the two-byte minimum of 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

// The caller gets no ownership and must check for null. fontStyle matters here only when no font
// is set.
Font* TextSettings::resolveFont() const {
    if (font) return font.get();
    return Font::builtin(fontStyle).get();  // the cache keeps it alive
}

int TextSettings::pixelSize() const {
    return Font::clampSize(fontSize > 0 ? fontSize : kDefaultFontSize);
}

Vector2 TextLayout::measure(std::string_view text, const TextSettings& settings, float wrapWidth) {
    Font* font = settings.resolveFont();
    if (!font) return {};
    const int size = settings.pixelSize();
    const auto spans = LineBreaker(text, *font, size, settings.wordWrap ? wrapWidth : 0).run();
    float width = 0;
    for (const Span& s : spans)
        width = std::max(width, s.width);
    const float lineHeight = font->metrics(size).lineHeight * settings.lineSpacing;
    return {width, lineHeight * static_cast<float>(spans.size())};
}

TextLayout TextLayout::build(std::string_view text, const Rect& box, const TextSettings& settings) {
    TextLayout out;
    out.font = settings.resolveFont();
    if (!out.font) return out;
    Font& font = *out.font;
    const int size = out.pixelSize = settings.pixelSize();
    const FontMetrics m = font.metrics(size);
    out.lineHeight = m.lineHeight * settings.lineSpacing;

    const auto spans = LineBreaker(text, font, size, settings.wordWrap ? box.width : 0).run();
    const float height = out.lineHeight * static_cast<float>(spans.size());
    float top = box.y;
    // Text taller than the box gives a negative offset and spills out equally above and below.
    if (row(settings.alignment) == 1) top += (box.height - height) * 0.5f;
    if (row(settings.alignment) == 2) top += box.height - height;
    top = std::round(top);  // whole pixels keep glyphs on texel centres

    for (std::size_t k = 0; k < spans.size(); ++k) {
        const Span& s = spans[k];
        TextLine line{s.begin, s.end, box.x, top + out.lineHeight * static_cast<float>(k), s.width};
        if (column(settings.alignment) == 1) line.x += (box.width - s.width) * 0.5f;
        if (column(settings.alignment) == 2) line.x += box.width - s.width;
        line.x = std::round(line.x);
        out.size.x = std::max(out.size.x, s.width);

        const float baseline = std::round(line.top) + m.ascent;
        float pen = line.x;
        char32_t prev = 0;
        std::size_t i = s.begin;
        while (i < s.end) {
            const char32_t c = decodeUtf8(text, i);
            // Carriage returns can sit inside a span; the breaker gave them no width either.
            if (c == '\r') continue;
            if (prev) pen += font.kerning(prev, c, size);
            const Glyph& g = font.glyph(c, size);
            // A glyph without a page draws nothing but still advances the pen.
            if (g.page >= 0) {
                // Only the drawn position is rounded, so errors don't add up: advances of 7.4
                // place glyphs at 0, 7 and 15, where rounding the pen itself would give 14.
                out.glyphs.push_back(
                    {Rect(std::round(pen) + static_cast<float>(g.offsetX),
                          baseline + static_cast<float>(g.offsetY), static_cast<float>(g.width),
                          static_cast<float>(g.height)),
                     g.uv, g.page});
            }
            pen += g.advance;
            prev = c;
        }
        out.lines.push_back(line);
    }
    out.size.y = height;
    font.flush();
    return out;
}

void TextLayout::draw(Color color, const Matrix4x4* transform, const Rect* clip) const {
    Renderer* r = Renderer::current();
    if (!r || !font || color.a <= 0) return;
    for (const PlacedGlyph& g : glyphs) {
        Rect rect = g.rect, uv = g.uv;
        if (clip) {
            const float x0 = std::max(rect.xMin(), clip->xMin());
            const float x1 = std::min(rect.xMax(), clip->xMax());
            const float y0 = std::max(rect.yMin(), clip->yMin());
            const float y1 = std::min(rect.yMax(), clip->yMax());
            // Also drops glyphs of zero width or height, which the divisions below could not take.
            if (x0 >= x1 || y0 >= y1) continue;
            // Cut the texture rectangle in the same proportion (its v runs upwards).
            const float du = uv.width / rect.width, dv = uv.height / rect.height;
            // A glyph spanning y 0 to 10, clipped at 6, loses its bottom 4 rows, so the texture
            // rectangle starts 4 rows higher and keeps 6.
            uv = Rect(uv.x + (x0 - rect.x) * du, uv.y + (rect.yMax() - y1) * dv, (x1 - x0) * du,
                      (y1 - y0) * dv);
            rect = Rect::minMaxRect(x0, y0, x1, y1);
        }
        r->drawQuad(rect, font->page(pixelSize, g.page), uv, color, transform);
    }
}

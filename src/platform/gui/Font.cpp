/*
 * Loads TrueType files through stb_truetype and packs their glyphs into atlas textures as text
 * asks for them. Named lookups go through a shared cache keyed by file path, while each font keeps
 * its own metrics, glyphs and pages per pixel size. A glyph() call that misses rasterises into the
 * last page and marks it dirty. flush() then reports the changed pages to their textures, so it
 * has to run after layout and before the text is drawn.
 */
#include "platform/gui/Font.h"

#include "platform/core/Log.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>

namespace {
constexpr int kPadding = 1;  // transparent texels around each glyph so bilinear reads stay clean

// Glyphs fill a page in rows: the pen is the top-left corner of the next glyph, and rowHeight is
// the tallest glyph in the current row, which decides how far down the next row starts.
struct Page {
    std::shared_ptr<Texture> texture;
    int penX = kPadding, penY = kPadding, rowHeight = 0;
    bool dirty = true;
};

// Doubles from 128 until the side reaches 16 times the pixel size, stopping at 2048. Size 20 needs
// 320 and gets 512; size 200 would need 3200 and gets 2048.
int pageSide(int pixelSize) {
    // About 200 glyphs of the size fit; whatever does not opens another page.
    int side = 128;
    while (side < pixelSize * 16 && side < 2048)
        side *= 2;
    return side;
}

std::string& fontDirectory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

// Keyed by full path. A null entry means that the load was tried and failed.
std::map<std::string, std::shared_ptr<Font>>& namedFonts() {
    static std::map<std::string, std::shared_ptr<Font>> fonts;
    return fonts;
}

const char* builtinFile(FontStyle style) {
    return style == FontStyle::Bold ? "DejaVuSans-Bold" : "DejaVuSans";
}

std::string pathOf(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    return fontDirectory() + "/" + name + ".ttf";
}
}  // namespace

struct Font::Impl {
    struct Size {
        float scale = 0;
        FontMetrics metrics;
        std::unordered_map<char32_t, Glyph> glyphs;
        std::vector<Page> pages;
    };

    // The font info keeps a pointer into these bytes, so they must stay unchanged and live as long
    // as it does.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::map<int, Size> sizes;

    // Fills in scale and metrics on the first request for a size. The returned reference stays
    // valid as more sizes are added, since map nodes do not move.
    Size& size(int pixelSize) {
        auto [it, fresh] = sizes.try_emplace(pixelSize);
        Size& s = it->second;
        if (fresh) {
            s.scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            s.metrics.ascent = std::round(ascent * s.scale);
            // The library gives descent as a negative number below the baseline. With ascent 1900,
            // descent -500, gap 0 and scale 0.01, the results are 19, 5 and a line height of 24.
            s.metrics.descent = std::round(-descent * s.scale);
            s.metrics.lineHeight = std::round((ascent - descent + gap) * s.scale);
        }
        return s;
    }

    Glyph rasterise(Size& s, int pixelSize, char32_t cp) {
        Glyph g;
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = advance * s.scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, s.scale, s.scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // A blank glyph such as a space still carries its advance, while its page stays -1 so
        // nothing is drawn.
        if (w <= 0 || h <= 0) return g;

        const int side = pageSide(pixelSize);
        if (w + 2 * kPadding > side || h + 2 * kPadding > side) return g;  // beyond any page
        Page* page = s.pages.empty() ? nullptr : &s.pages.back();
        // When the glyph and its padding would pass the right edge, the pen drops below the
        // tallest glyph of the row and starts again at the left.
        if (page && page->penX + w + kPadding > side) {
            page->penX = kPadding;
            page->penY += page->rowHeight + kPadding;
            page->rowHeight = 0;
        }
        // Only the last page is ever filled. Once a glyph does not fit in its remaining height, a
        // new page opens and earlier ones are left as they are.
        if (!page || page->penY + h + kPadding > side) {
            Page fresh;
            // The texture's own pixels are the page: one copy on the CPU side, not two.
            fresh.texture = std::make_shared<Texture>(Image(side, side, Color{1, 1, 1, 0}),
                                                      TextureFilter::Bilinear, TextureWrap::Clamp);
            s.pages.push_back(std::move(fresh));
            page = &s.pages.back();
        }

        std::vector<unsigned char> coverage(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, s.scale, s.scale, index);
        Image& pixels = page->texture->editImage();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Four bytes per texel, with coverage going into the fourth, alpha. The colour
                // stays the white the page was made with.
                const std::size_t at =
                    (static_cast<std::size_t>(page->penY + y) * side + page->penX + x) * 4;
                pixels.rgba[at + 3] = coverage[static_cast<std::size_t>(y) * w + x];
            }
        }
        const float fs = static_cast<float>(side);
        g.offsetX = x0;
        g.offsetY = y0;
        g.width = w;
        g.height = h;
        g.page = static_cast<int>(s.pages.size()) - 1;
        // Texture coordinates run up from the bottom row; the image's rows run down.
        g.uv = Rect(page->penX / fs, 1.0f - (page->penY + h) / fs, w / fs, h / fs);
        page->penX += w + kPadding;
        page->rowHeight = std::max(page->rowHeight, h);
        page->dirty = true;
        return g;
    }
};

Font::Font(std::string name, std::unique_ptr<Impl> impl)
    : name_(std::move(name)), impl_(std::move(impl)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::fromData(std::string name, std::vector<unsigned char> data,
                                     std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(data);
    // The bytes are moved into place before the library sees them, because the info will point at
    // them. Empty data takes the -1 path and is never read.
    const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    // The constructor is private, so make_shared cannot reach it.
    return std::shared_ptr<Font>(new Font(std::move(name), std::move(impl)));
}

std::shared_ptr<Font> Font::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    auto slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The longer-than-4 test keeps a file called just ".ttf" from ending up with an empty name.
    if (name.size() > 4 && name.ends_with(".ttf")) name.resize(name.size() - 4);
    return fromData(std::move(name), std::move(bytes), error);
}

// Trailing slashes go, but a lone "/" stays. Clearing the cache also drops remembered failures, so
// those names are tried again.
void Font::setDirectory(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    fontDirectory() = std::move(dir);
    namedFonts().clear();  // fonts already handed out keep working; new lookups read the folder
}

const std::string& Font::directory() {
    return fontDirectory();
}

std::shared_ptr<Font> Font::named(const std::string& name) {
    const std::string path = pathOf(name);
    auto& fonts = namedFonts();
    if (auto it = fonts.find(path); it != fonts.end()) return it->second;
    std::string error;
    auto font = load(path, &error);
    if (!font) {
        Log::error(
            "font '{}': {}: {} (the engine's fonts come from the fonts-dejavu-core "
            "package; the font folder is a setting)",
            name, path, error);
    }
    fonts[path] = font;  // a failure is remembered too: one error line, not one per frame
    return font;
}

std::shared_ptr<Font> Font::builtin(FontStyle style) {
    return named(builtinFile(style));
}

bool Font::checkBuiltin(std::string* error) {
    for (FontStyle style : {FontStyle::Normal, FontStyle::Bold}) {
        const std::string path = pathOf(builtinFile(style));
        std::string why;
        // Calls load() directly, so the check neither fills the cache nor logs; the caller gets
        // the message instead.
        if (!load(path, &why)) {
            if (error) *error = fmt::format("{}: {}; install fonts-dejavu-core", path, why);
            return false;
        }
    }
    return true;
}

int Font::clampSize(int pixelSize) {
    return std::clamp(pixelSize, 1, kMaxPixelSize);
}

FontMetrics Font::metrics(int pixelSize) {
    return impl_->size(clampSize(pixelSize)).metrics;
}

// The reference stays valid as more glyphs are added, because unordered_map does not move its
// elements when it rehashes. Sizes above the maximum share the entry of the clamped size.
const Glyph& Font::glyph(char32_t codepoint, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    Impl::Size& s = impl_->size(pixelSize);
    auto it = s.glyphs.find(codepoint);
    if (it == s.glyphs.end())
        it = s.glyphs.emplace(codepoint, impl_->rasterise(s, pixelSize, codepoint)).first;
    return it->second;
}

// The library answers in font units, so the size's scale turns the result into pixels, which may
// be fractional.
float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    Impl::Size& s = impl_->size(clampSize(pixelSize));
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           s.scale;
}

const Texture* Font::page(int pixelSize, int index) {
    Impl::Size& s = impl_->size(clampSize(pixelSize));
    // A blank glyph's page of -1 ends here and gives null.
    if (index < 0 || index >= static_cast<int>(s.pages.size())) return nullptr;
    return s.pages[static_cast<std::size_t>(index)].texture.get();
}

// Clearing the flag means a page is reported again only after another glyph lands on it, so
// repeated calls cost little.
void Font::flush() {
    for (auto& [size, s] : impl_->sizes) {
        for (Page& p : s.pages) {
            if (!p.dirty) continue;
            p.texture->markChanged();
            p.dirty = false;
        }
    }
}

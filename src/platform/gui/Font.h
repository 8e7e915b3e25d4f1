#pragma once
// TrueType fonts for both GUIs. Glyphs are rasterised on first use into atlas pages, one set of
// pages per pixel size, so text stays sharp at every size the screens ask for. Pages never move
// a glyph once placed: quads already queued for the frame stay valid when later text adds more.
//
// The engine's own fonts are DejaVu Sans and DejaVu Sans Bold from the system's fonts package
// (fonts-dejavu-core). Their folder is a setting; a missing file is one clear error line and
// text that draws nothing, never a crash.
#include "platform/core/Fields.h"
#include "platform/math/Rect.h"

#include <memory>
#include <string>
#include <vector>

class Texture;

enum class FontStyle { Normal, Bold };
TORMEVIK_ENUM_NAMES(FontStyle, Normal, Bold)

// One rasterised glyph at one pixel size. Offsets are from the pen on the baseline, y down.
struct Glyph {
    float advance = 0;
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;
    int page = -1;  // -1: nothing to draw (a space)
    Rect uv;
};

struct FontMetrics {
    float ascent = 0;   // baseline below the line's top, whole pixels
    float descent = 0;  // below the baseline, positive
    float lineHeight = 0;
};

class Font {
public:
    static constexpr int kMaxPixelSize = 512;

    // Null, with the reason in error, when the file cannot be read or is not a TrueType font.
    static std::shared_ptr<Font> load(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Font> fromData(std::string name, std::vector<unsigned char> data,
                                          std::string* error = nullptr);

    // The folder the engine's fonts and named fonts are read from.
    static void setDirectory(std::string dir);
    static const std::string& directory();
    // DejaVu Sans (Normal) or DejaVu Sans Bold from directory(); null after one error line
    // naming the missing file.
    static std::shared_ptr<Font> builtin(FontStyle style = FontStyle::Normal);
    // For a start-up check: false, with the message, when either engine font is missing.
    static bool checkBuiltin(std::string* error = nullptr);
    // A font as content names it: "DejaVuSans-Bold" is directory()/DejaVuSans-Bold.ttf; a name
    // holding a '/' is a path. Loaded once; null when it cannot be read.
    static std::shared_ptr<Font> named(const std::string& name);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    FontMetrics metrics(int pixelSize);
    // Rasterises on first use. A code point the font lacks draws its missing-glyph box.
    const Glyph& glyph(char32_t codepoint, int pixelSize);
    float kerning(char32_t left, char32_t right, int pixelSize);
    const Texture* page(int pixelSize, int index);
    // Hands pages that gained glyphs to their textures; the text drawers call it after layout.
    void flush();

    static int clampSize(int pixelSize);

private:
    struct Impl;
    Font(std::string name, std::unique_ptr<Impl> impl);

    std::string name_;
    std::unique_ptr<Impl> impl_;
};

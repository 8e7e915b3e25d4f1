// Text: UTF-8, line breaks, word wrap, alignment, measuring, fonts per size and a missing font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/gui/Font.h"
#include "platform/gui/TextLayout.h"

namespace {
// Follows text from raw bytes to placed lines: decoding, breaking and wrapping, alignment,
// measured size, and the cached glyphs underneath. Expected positions are worked out from measured
// widths and line heights rather than written as pixel numbers, so the layout tests don't depend
// on one font's exact metrics. Layout lines carry offsets into the source text, and a small helper
// cuts them back into strings for comparison. The last test points the shared font folder at a
// path that doesn't exist and has to put it back for whatever runs next.
TextSettings settings(int size = 20, TextAnchor align = TextAnchor::UpperLeft, bool wrap = false) {
    TextSettings s;
    s.fontSize = size;
    s.alignment = align;
    s.wordWrap = wrap;
    return s;
}

// Wrapping is off here, so this is the natural width of the text, or of its widest line if it
// holds newlines.
float widthOf(const std::string& s, int size = 20) {
    return TextLayout::measure(s, settings(size)).x;
}

// The offsets count bytes and end is exclusive, so text must be the same string the layout was
// built from.
std::vector<std::string> lineTexts(const std::string& text, const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& l : layout.lines)
        out.push_back(text.substr(l.begin, l.end - l.begin));
    return out;
}
}  // namespace

TEST(Utf8, DecodesEachLengthAndReplacesBrokenBytes) {
    struct Case {
        std::string bytes;
        std::vector<char32_t> codepoints;
    };
    const Case cases[] = {
        {"Ab", {U'A', U'b'}},
        {"\xC3\xA9", {0xE9}},             // é
        {"\xE2\x82\xAC", {0x20AC}},       // €
        {"\xF0\x9F\x98\x80", {0x1F600}},  // four bytes
        {"\xFFx", {0xFFFD, U'x'}},        // not a lead byte
        {"\xE2\x82", {0xFFFD}},           // cut short
        {"\xC0\xAFz", {0xFFFD, U'z'}},    // overlong '/'
        {"\xED\xA0\x80", {0xFFFD}},       // a lone surrogate
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // The loop has no increment of its own: decodeUtf8 takes i by reference and must move it
        // on, even over a broken byte, or the loop never ends. For the euro sign i goes from 0 to
        // 3 in one call. The broken rows also fix how much one replacement swallows: a lone 0xFF
        // costs one byte and leaves the 'x', while the three surrogate bytes together give a
        // single U+FFFD.
        for (std::size_t i = 0; i < c.bytes.size();)
            got.push_back(decodeUtf8(c.bytes, i));
        EXPECT_EQ(got, c.codepoints) << "bytes of case with " << c.bytes.size() << " bytes";
    }
}

TEST(TextLayout, ObjectiveTextBreaksIntoTwoLinesAlignedWithoutTrailingSpace) {
    // The space after "Island" must not count: it would widen the second line and shift it when
    // centred or right-aligned.
    const std::string text = "Kill 7 Enemy\nto Clear Island ";
    const float w1 = widthOf("Kill 7 Enemy"), w2 = widthOf("to Clear Island");
    ASSERT_GT(w1, 0);
    ASSERT_GT(w2, 0);
    // The box starts away from the origin, so leaving out box.x or box.y shows up. It has to be
    // wider than both lines, or wrapping would add breaks beyond the newline.
    const Rect box{100, 50, 400, 200};
    const float lineHeight = TextLayout::build("x", box, settings()).lineHeight;

    struct Case {
        TextAnchor align;
        int column, row;  // 0, 1, 2: left/upper, centre/middle, right/lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},
                          {TextAnchor::UpperRight, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << static_cast<int>(c.align));
        const TextLayout layout = TextLayout::build(text, box, settings(20, c.align, true));
        ASSERT_EQ(layout.lineCount(), 2);
        EXPECT_EQ(lineTexts(text, layout),
                  (std::vector<std::string>{"Kill 7 Enemy", "to Clear Island"}));
        EXPECT_FLOAT_EQ(layout.lines[0].width, w1);
        EXPECT_FLOAT_EQ(layout.lines[1].width, w2);
        const float widths[] = {w1, w2};
        // The block of two lines is placed as a whole. With a line height of 24, 152 of the 200
        // are free: row 0 starts at 50, row 1 at 50 + 76 = 126 and row 2 at 50 + 152 = 202.
        const float top = std::round(box.y + (box.height - 2 * lineHeight) * 0.5f * c.row);
        for (int k = 0; k < 2; ++k) {
            const float x = std::round(box.x + (box.width - widths[k]) * 0.5f * c.column);
            EXPECT_FLOAT_EQ(layout.lines[k].x, x) << "line " << k;
            EXPECT_FLOAT_EQ(layout.lines[k].top, top + lineHeight * k) << "line " << k;
        }
        // The size is the extent of the text, not of the box.
        EXPECT_EQ(layout.size, (Vector2{std::max(w1, w2), 2 * lineHeight}));
    }
}

TEST(TextLayout, WordWrapBreaksAtTheLastSpaceThatFits) {
    const std::string text = "Kill 7 Enemy to Clear Island";
    // One unit of slack keeps rounding from deciding whether a line fits.
    const float fitsTwoWords = widthOf("Kill 7") + 1;
    ASSERT_GT(widthOf("Kill 7 Enemy"), fitsTwoWords);
    // Wide enough for each of the three expected lines. The two asserts below make sure neither of
    // the first two lines has room for the next word, so no other split is right.
    const float threeLines =
        std::max({widthOf("Kill 7 Enemy"), widthOf("to Clear"), widthOf("Island")}) + 1;
    ASSERT_GT(widthOf("Kill 7 Enemy to"), threeLines);
    ASSERT_GT(widthOf("to Clear Island"), threeLines);
    struct Case {
        float width;
        bool wrap;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {widthOf(text) + 1, true, {text}},
        {widthOf("Kill 7 Enemy to") + 1, true, {"Kill 7 Enemy to", "Clear Island"}},
        {threeLines, true, {"Kill 7 Enemy", "to Clear", "Island"}},
        {fitsTwoWords, false, {text}},  // wrap off: one long line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        const TextLayout layout = TextLayout::build(text, Rect(0, 0, c.width, 500),
                                                    settings(20, TextAnchor::UpperLeft, c.wrap));
        // The space at a break belongs to neither line, so it appears in no expected string.
        EXPECT_EQ(lineTexts(text, layout), c.lines);
        // With wrap off the line is meant to run past the box, so the width limit holds for
        // wrapped rows only.
        if (c.wrap) {
            for (const TextLine& l : layout.lines)
                EXPECT_LE(l.width, c.width);
        }
    }
}

TEST(TextLayout, AWordWiderThanTheBoxBreaksBetweenLetters) {
    const std::string word = "Helicopter";
    const float width = widthOf("Heli") + 1;
    const TextLayout layout =
        TextLayout::build(word, Rect(0, 0, width, 500), settings(20, TextAnchor::UpperLeft, true));
    ASSERT_GT(layout.lineCount(), 1);
    // Joining the pieces shows that no letter is dropped or repeated at a break.
    std::string joined;
    for (const std::string& l : lineTexts(word, layout))
        joined += l;
    EXPECT_EQ(joined, word);
    for (const TextLine& l : layout.lines)
        EXPECT_LE(l.width, width);
}

TEST(TextLayout, MeasuringCountsLinesAndTheWidestOne) {
    const TextSettings s = settings(20);
    const float lineHeight = TextLayout::build("x", {}, s).lineHeight;
    // The newline at the end opens a third, empty line, which counts towards the height. Empty
    // text is still one line high.
    EXPECT_EQ(TextLayout::measure("Kill\nto Clear Island\n", s),
              (Vector2{widthOf("to Clear Island"), 3 * lineHeight}));
    EXPECT_EQ(TextLayout::measure("", s), (Vector2{0, lineHeight}));
    // Twice the size is twice as wide, give or take rounding of each glyph.
    EXPECT_NEAR(widthOf("Time Left", 40), 2 * widthOf("Time Left", 20), 2);
}

TEST(Font, GlyphsAreCachedPerSizeOnTheirOwnPages) {
    std::shared_ptr<Font> font = Font::builtin();
    ASSERT_TRUE(font);
    const Glyph& a20 = font->glyph(U'A', 20);
    // Addresses are compared, not values: the second lookup must return the stored glyph itself.
    EXPECT_EQ(&font->glyph(U'A', 20), &a20);
    const Glyph& a40 = font->glyph(U'A', 40);
    // a20 is read again after another size was requested, so glyph references have to survive the
    // cache growing.
    EXPECT_NEAR(a40.width, 2 * a20.width, 2);
    // A page of -1 means nothing to draw, so check the index before asking for the page.
    ASSERT_GE(a20.page, 0);
    EXPECT_NE(font->page(20, a20.page), font->page(40, a40.page));
    EXPECT_EQ(font->glyph(U' ', 20).page, -1);  // a space has nothing to draw
    EXPECT_NE(Font::builtin(FontStyle::Bold), font);
}

TEST(Font, AMissingFontFolderIsOneClearErrorAndTextDrawsNothing) {
    const std::string dir = Font::directory();
    Log::setConsoleLevel(LogLevel::Off);
    Log::startCapture();
    Font::setDirectory("/nonexistent/fonts");
    EXPECT_FALSE(Font::builtin());
    EXPECT_FALSE(Font::builtin());  // asked twice, told once
    std::string why;
    EXPECT_FALSE(Font::checkBuiltin(&why));
    EXPECT_NE(why.find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << why;
    // Without a font the layout has no lines at all, unlike empty text, which measures one line
    // high.
    EXPECT_EQ(TextLayout::build("Hello", {0, 0, 100, 100}, settings()).lineCount(), 0);
    // Put the folder back before the ASSERT below, which would leave the test early on failure.
    Font::setDirectory(dir);
    const auto lines = Log::lines();
    Log::stopCapture();
    // Two builtin calls, checkBuiltin and a layout all ran into the missing font, yet only one
    // line may be logged.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("/nonexistent/fonts/DejaVuSans.ttf"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("fonts-dejavu-core"), std::string::npos) << lines[0];
    // A failed load must not stick once the folder is valid again.
    EXPECT_TRUE(Font::builtin());
}

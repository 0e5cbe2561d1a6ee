// The text layout engine: advances against FreeType's, wrapping, tabs, line breaks, alignment,
// overflow, kerning, rich text, materials and quads, as tables of line starts, cursors and
// bounds.
#include "TextTestSupport.h"

#include "Testing/LogCapture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cfloat>
#include <cmath>

namespace {

class TextLayoutTest : public TextWorldTest {};

TextLayoutSettings Settings(float width = 0.0f, float height = 1e9f, int alignment = 0) {
    TextLayoutSettings s;
    s.extent = Vector2f(width, height);
    s.alignment = alignment;
    return s;
}

std::vector<float> CursorXs(const LayoutRun& run) {
    std::vector<float> xs;
    for (const Vector2f& c : run.cursors)
        xs.push_back(c.x);
    return xs;
}

} // namespace

TEST_F(TextLayoutTest, LineAdvanceIsTheSumOfRoundedFreeTypeAdvances) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, DejaVu("DejaVuSans.ttf").c_str(), 0, &face);
    for (int size : {11, 16, 27}) {
        const std::u16string text = u"Hamburgefonstiv, 123!";
        TextLayoutSettings s = Settings();
        s.fontSize = size;
        const LayoutRun run = RunLayout(*font, text, s);
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        float pen = 0.0f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_FLOAT_EQ(run.cursors[i].x, pen) << size << " at " << i;
            FT_Load_Glyph(face, FT_Get_Char_Index(face, text[i]), FT_LOAD_NO_HINTING);
            pen += std::floor(float(face->glyph->metrics.horiAdvance) / 64.0f + 0.5f);
        }
        EXPECT_FLOAT_EQ(run.cursors[text.size()].x, pen) << size;
        EXPECT_FLOAT_EQ(run.bounds.width, pen) << size;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(TextLayoutTest, EmptyTextIsOneLine) {
    Font* font = NewGridFont();
    const LayoutRun run = RunLayout(*font, u"", Settings());
    EXPECT_TRUE(run.fits);
    EXPECT_EQ(run.lineStarts, std::vector<int32_t>{0});
    EXPECT_EQ(run.lineHeights, std::vector<float>{12});
    EXPECT_EQ(run.written, 4);
    EXPECT_EQ(run.bounds.width, 0);
    EXPECT_EQ(run.bounds.height, 12);
}

TEST_F(TextLayoutTest, LineStartsAndCursors) {
    Font* font = NewGridFont();
    struct Case {
        const char16_t* text;
        float width;
        std::vector<int32_t> lineStarts;
        std::vector<float> cursorXs;
    } cases[] = {
        // A text ending in a line break has an empty last line.
        {u"ab\n", 0, {0, 3}, {0, 10, 20, 0}},
        // Five characters wide: breaks after the space; bbb starts at x 0.
        {u"aaa bbb", 50, {0, 4}, {0, 10, 20, 30, 0, 10, 20, 30}},
        // A word wider than the line is cut before each character that passes the width.
        {u"aaaaaaa", 30, {0, 3, 6}, {0, 10, 20, 0, 10, 20, 0, 10}},
        // A line narrower than the first character: an empty line before it.
        {u"a", 5, {0, 0}, {0, 10}},
        // Tabs advance to multiples of the tab width (4 spaces of 5).
        {u"a\tb\tc", 0, {0}, {0, 10, 20, 30, 40, 50}},
        {u"aaaaa\tb", 0, {0}, {0, 10, 20, 30, 40, 50, 60, 70}},
    };
    for (const Case& c : cases) {
        const LayoutRun run = RunLayout(*font, c.text, Settings(c.width));
        EXPECT_EQ(run.lineStarts, c.lineStarts) << std::string(c.text, c.text + 1);
        EXPECT_EQ(CursorXs(run), c.cursorXs)
            << "text of length " << std::char_traits<char16_t>::length(c.text);
    }
}

TEST_F(TextLayoutTest, TabPastTheExtentEndsTheLine) {
    Font* font = NewGridFont();
    const LayoutRun run = RunLayout(*font, u"aaa\tb", Settings(35));
    EXPECT_EQ(run.lineStarts, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(run.widths[3], 0.0f);
    EXPECT_EQ(run.cursors[4].x, 0.0f);
    EXPECT_EQ(run.cursors[4].y, 12.0f);
}

TEST_F(TextLayoutTest, Alignment) {
    Font* font = NewGridFont();
    // Centre with pixel correct moves a line of width 15 by floor(-7.5 + 0.5) = -7; the bounds
    // start at -floor(7.5 + 0.5) = -8.
    LayoutRun centre = RunLayout(*font, u"W", Settings(0, 1e9f, 1));
    EXPECT_EQ(centre.cursors[0].x, -7.0f);
    EXPECT_EQ(centre.bounds.x, -8.0f);
    EXPECT_EQ(centre.bounds.width, 15.0f);
    LayoutRun right = RunLayout(*font, u"ab\nW", Settings(0, 1e9f, 2));
    EXPECT_EQ(right.cursors[0].x, -20.0f);
    EXPECT_EQ(right.cursors[3].x, -15.0f);
    EXPECT_EQ(right.bounds.x, -20.0f);
    // Trailing spaces are left out of a wrapped line's alignment width.
    LayoutRun trailing = RunLayout(*font, u"aa  bb", Settings(40, 1e9f, 2));
    EXPECT_EQ(trailing.lineStarts, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(trailing.cursors[0].x, -20.0f);
}

TEST_F(TextLayoutTest, VerticalOverflow) {
    Font* font = NewGridFont();
    struct Case {
        float height;
        bool overflow;
        bool fits;
        std::size_t lines;
    } cases[] = {{24, false, true, 2}, {30, false, false, 2}, {23, false, false, 1},
                 {30, true, false, 4}, {48, false, true, 4},  {11, false, false, 0}};
    for (const Case& c : cases) {
        TextLayoutSettings s = Settings(0, c.height);
        s.allowVerticalOverflow = c.overflow;
        const std::u16string text = c.height == 24 ? u"a\na" : u"a\na\na\na";
        LayoutRun run;
        run.vertices.resize(text.size() * 4 + 4);
        TextLayout layout(U16(text), *font, ColorRGBA32(1, 1, 1, 1), s, run.vertices);
        const bool prepared = layout.Prepare();
        EXPECT_EQ(prepared, c.height >= 12) << c.height;
        if (!prepared)
            continue;
        EXPECT_EQ(layout.Run(), c.fits) << c.height << " " << c.overflow;
        EXPECT_EQ(layout.GetLineStarts().size(), c.lines) << c.height << " " << c.overflow;
    }
}

TEST_F(TextLayoutTest, WrappingStopsAtTheHeight) {
    Font* font = NewGridFont();
    const LayoutRun run = RunLayout(*font, u"aaa bbb ccc", Settings(40, 24));
    EXPECT_FALSE(run.fits);
    EXPECT_EQ(run.lineStarts, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(run.written, 4 * 8); // the character that passed is dropped
}

TEST_F(TextLayoutTest, KerningSurvivesSpacesAndScalesWithTheSize) {
    Font* font = NewGridFont();
    font->GetKerningValues() = {{'A', 'V', -2.0f}, {'a', 'b', -3.0f}};
    const LayoutRun run = RunLayout(*font, u"AV a b", Settings());
    // A cursor is the pen before its character's kerning; the pair (a, b) spans the space.
    EXPECT_EQ(CursorXs(run), (std::vector<float>{0, 10, 18, 23, 33, 38, 45}));
    EXPECT_EQ(run.vertices[4].position.x, 9.0f); // V's quad moved by -2
    TextLayoutSettings big = Settings();
    big.fontSize = 20; // static fonts answer at their own size; kerning scales by 20 / 10
    const LayoutRun scaled = RunLayout(*font, u"AV", big);
    EXPECT_EQ(scaled.cursors[2].x, 16.0f); // 10 - 4 + 10
}

TEST_F(TextLayoutTest, VerticesIndicesAndColours) {
    Font* font = NewGridFont();
    const LayoutRun run = RunLayout(*font, u"ab", Settings());
    const TextVertex* v = &run.vertices[4];
    EXPECT_EQ(v[0].position.x, 11.0f);
    EXPECT_EQ(v[0].position.y, -8.0f);
    EXPECT_EQ(v[2].position.x, 19.0f);
    EXPECT_EQ(v[2].position.y, 2.0f);
    EXPECT_FLOAT_EQ(v[0].uv0.y, 0.26f);
    EXPECT_FLOAT_EQ(v[2].uv0.x, 0.15f);
    EXPECT_EQ(v[1].color, ColorRGBA32(10, 20, 30, 40));
    EXPECT_EQ(run.indices[0], (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));
}

TEST_F(TextLayoutTest, RichTextSkipsTagsAndSetsFormats) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    TextLayoutSettings s = Settings();
    s.richText = true;
    const LayoutRun plain = RunLayout(*font, u"x", s);
    const LayoutRun run =
        RunLayout(*font, u"<color=#ff0000>x</color><material=2>y</material><b>z</b>", s);
    // Tag characters share the pen: x starts at 0 after its tag.
    EXPECT_EQ(run.cursors[15].x, 0.0f);
    EXPECT_EQ(run.vertices[4 * 15].color, ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(run.materials, 3);
    EXPECT_EQ(run.indices[2].size(), 6u);
    EXPECT_EQ(run.indices[0].size(), 12u);
    EXPECT_TRUE(font->HasCharacterInTexture('z', 16, 1));
    EXPECT_EQ(plain.widths[0], run.widths[15]);
    // Size tags scale by the size scale and saturate.
    TextLayoutSettings scaled = s;
    scaled.sizeScale = 2.0f;
    const LayoutRun big = RunLayout(*font, u"<size=20>x</size>", scaled);
    EXPECT_TRUE(font->HasCharacterInTexture('x', 40, 0));
    const LayoutRun huge = RunLayout(*font, u"<size=2147483647>x</size>", scaled);
    EXPECT_EQ(huge.lineStarts.size(), 1u);
    (void)big;
}

TEST_F(TextLayoutTest, MaterialsBeyondEightAreResetWithAWarning) {
    EngineLogCapture log;
    Font* font = NewGridFont();
    TextLayoutSettings s = Settings();
    s.richText = true;
    const LayoutRun run = RunLayout(*font, u"<material=9>a</material><material=-3>b</material>", s);
    EXPECT_EQ(log.CountExact("Only 8 materials are allowed per TextMesh."), 1);
    EXPECT_EQ(run.materials, 1);
    EXPECT_EQ(run.indices[0].size(), 12u);
}

TEST_F(TextLayoutTest, QuadsDrawTheirRectangle) {
    Font* font = NewGridFont();
    font->SetAscent(8.0f);
    TextLayoutSettings s = Settings();
    s.richText = true;
    const std::u16string text = u"a<quad size=20 x=0.5 y=0 width=0.5 height=0.25>b";
    const LayoutRun run = RunLayout(*font, text, s);
    const int j = int(text.find(u'>'));
    const TextVertex* v = &run.vertices[4 * j];
    // g = 8 * 20 / 10 = 16; w = 16 * 2 = 32; pen at 10.
    EXPECT_EQ(v[0].position.x, 10.0f);
    EXPECT_EQ(v[1].position.x, 42.0f);
    // The quad makes the line 32 high: the finished line moves down by 32 - 12.
    EXPECT_EQ(v[0].position.y, 8.0f - 16.0f + 20.0f);
    EXPECT_EQ(v[2].position.y, 8.0f + 20.0f);
    EXPECT_EQ(run.lineHeights, std::vector<float>{32.0f});
    EXPECT_FLOAT_EQ(v[1].uv0.x, 1.0f);
    EXPECT_FLOAT_EQ(v[0].uv0.y, 0.25f);
    EXPECT_EQ(run.cursors[j + 1].x, 42.0f); // b follows the quad
    EXPECT_EQ(run.indices[0].size(), 18u);
}

TEST_F(TextLayoutTest, LongTextsAreCutAtTheOutputArrayAndTheIndexLimit) {
    Font* font = NewGridFont();
    std::u16string text(20000, u'a');
    std::vector<TextVertex> vertices(text.size() * 4 + 4);
    TextLayout layout(U16(text), *font, ColorRGBA32(1, 1, 1, 1), Settings(), vertices);
    layout.Prepare();
    layout.Run();
    EXPECT_EQ(layout.GetCharacterCount(), 16382);
    for (uint16_t index : layout.GetIndices(0))
        ASSERT_LT(index, 4 * 16383);
    std::vector<TextVertex> small(4 * 3 + 4);
    TextLayout cut(U16(u"abcdef"), *font, ColorRGBA32(1, 1, 1, 1), Settings(), small);
    cut.Prepare();
    cut.Run();
    EXPECT_EQ(cut.GetCharacterCount(), 3);
}

// An output array too small for the closing line break's four vertices grows to hold them:
// the layout never writes past the caller's array.
TEST_F(TextLayoutTest, AnOutputArrayBelowFourVerticesGrowsToTheClosingLineBreak) {
    Font* font = NewGridFont();
    for (std::size_t size : {std::size_t(0), std::size_t(3)}) {
        std::vector<TextVertex> vertices(size);
        TextLayout layout(U16(u"abc"), *font, ColorRGBA32(1, 1, 1, 1), Settings(), vertices);
        layout.Prepare();
        layout.Run();
        EXPECT_EQ(vertices.size(), 4u);
        EXPECT_EQ(layout.GetCharacterCount(), 0);
        EXPECT_EQ(layout.GetVerticesWritten(), 4);
        EXPECT_EQ(layout.GetLineStarts(), std::vector<int32_t>{0});
    }
}

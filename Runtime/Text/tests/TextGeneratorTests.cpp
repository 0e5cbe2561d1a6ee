// The canvas UI's text generator: validity, best fit against a search over every size,
// placement by anchor and pivot with y up, overflow and bounds.
#include "TextTestSupport.h"

#include "Text/TextGenerator.h"

#include <cfloat>
#include <cstring>
#include <string>

namespace {

class TextGeneratorTest : public TextWorldTest {};

// Pivot (0, 1) puts the origin at the rectangle's upper left corner. With y up, text further down
// has negative y.
TextGenerationSettings Base() {
    TextGenerationSettings s;
    s.fontSize = 10;
    s.generationExtents = Vector2f(200, 100);
    s.textAnchor = kUpperLeft;
    s.pivot = Vector2f(0, 1);
    return s;
}

// Whether the text fits at a size, laid out as the generator does.
bool FitsAt(Font& font, const char* text, const TextGenerationSettings& g, int size, int base) {
    TextLayoutSettings s;
    s.fontSize = base;
    // Sizes are tried by scaling a layout made at the base size: size 20 on base 10 gives 2.0.
    s.fitScale = float(size) / float(base);
    // The margin matches the generator's own, which shows as 200.0001 in the rectangle widths
    // expected below. Without it a text of exactly the box's size could be judged differently
    // here.
    s.extent = Vector2f(g.generationExtents.x + 0.0001f, g.generationExtents.y + 0.0001f);
    s.tabSize = 4;
    s.allowVerticalOverflow = g.generateOutOfBounds;
    std::vector<TextVertex> vertices(std::strlen(text) * 4 + 4);
    TextLayout layout(UTF16String::FromUTF8(text), font, g.color, s, vertices);
    // Run is skipped when Prepare finds that not even one line fits the height.
    return layout.Prepare() && layout.Run();
}

} // namespace

TEST_F(TextGeneratorTest, NoFontClearsValidAndKeepsTheOldRect) {
    Font* font = NewGridFont();
    TextGenerator generator;
    generator.Populate("ab", font, Base());
    ASSERT_TRUE(generator.Valid());
    // Two letters and the closing line break make three characters of four vertices each.
    EXPECT_EQ(generator.VertexCount(), 12);
    EXPECT_EQ(generator.CharacterCount(), 3);
    EXPECT_EQ(generator.LineCount(), 1);
    generator.Populate("ab", nullptr, Base());
    EXPECT_FALSE(generator.Valid());
    EXPECT_EQ(generator.VertexCount(), 0);
    EXPECT_EQ(generator.CharacterCount(), 0);
    // A failed Populate empties the arrays but leaves the rectangle of the previous call.
    EXPECT_FLOAT_EQ(generator.RectWidth(), 200.0001f);
}

TEST_F(TextGeneratorTest, EmptyTextGivesOneLineAtTheOrigin) {
    Font* font = NewGridFont();
    TextGenerator generator;
    TextGenerationSettings s = Base();
    s.pivot = Vector2f(0.5f, 0.5f);
    generator.Populate("", font, s);
    ASSERT_TRUE(generator.Valid());
    EXPECT_EQ(generator.VertexCount(), 4);
    EXPECT_EQ(generator.CharacterCount(), 1);
    EXPECT_EQ(generator.LineCount(), 1);
    const Vector3f p = generator.Vertices()[0].position;
    // With the pivot in the middle, the upper left corner lies half the padded extents away:
    // 200.0001 / 2 to the left and 100.0001 / 2 up.
    EXPECT_FLOAT_EQ(p.x, -100.00005f);
    EXPECT_FLOAT_EQ(p.y, 50.00005f);
}

TEST_F(TextGeneratorTest, PlacementByAnchorWithYUp) {
    Font* font = NewGridFont();
    struct Case {
        int anchor;
        // The grid font makes "ab" 20 wide and 12 high. Right alignment therefore starts at 200 -
        // 20 = 180, the middle row at -(100 - 12) / 2 = -44 and the lower row at -(100 - 12) =
        // -88.
        float x, y; // the cursor of the first character
    } cases[] = {{kUpperLeft, 0, 0},    {kUpperCenter, 90, 0},    {kUpperRight, 180, 0},
                 {kMiddleLeft, 0, -44}, {kMiddleCenter, 90, -44}, {kLowerRight, 180, -88}};
    for (const Case& c : cases) {
        TextGenerator generator;
        TextGenerationSettings s = Base();
        s.textAnchor = c.anchor;
        s.pivot = Vector2f(0, 1);
        generator.Populate("ab", font, s);
        ASSERT_TRUE(generator.Valid());
        const UICharInfo& first = generator.Characters()[0];
        // Centre: the 20-wide line moves by -10 and the block by round(200.0001 / 2).
        EXPECT_FLOAT_EQ(first.cursorPos.x, c.x) << c.anchor;
        EXPECT_FLOAT_EQ(first.cursorPos.y, c.y) << c.anchor;
        EXPECT_EQ(first.charWidth, 10.0f);
        EXPECT_EQ(generator.Lines()[0].height, 12);
    }
}

TEST_F(TextGeneratorTest, TallTextSwitchesToTheUpperAnchor) {
    Font* font = NewGridFont();
    TextGenerator generator;
    TextGenerationSettings s = Base();
    // The 12-high line doesn't fit a height of 10. Centring it would move it up to about y = 1;
    // the expected 0 shows that it hangs from the top edge instead.
    s.generationExtents = Vector2f(200, 10);
    s.textAnchor = kMiddleCenter;
    // Lets the layout go on past the extent's height, so there is a line to place.
    s.generateOutOfBounds = true;
    generator.Populate("ab", font, s);
    ASSERT_TRUE(generator.Valid());
    EXPECT_FLOAT_EQ(generator.Characters()[0].cursorPos.y, 0.0f);
}

TEST_F(TextGeneratorTest, ScaleFactorAndOverflowBounds) {
    Font* font = NewGridFont();
    // Factors of zero and below must act like 1 and leave the width at the padded 200.
    for (float scale : {0.0f, -2.0f, 1.0f}) {
        TextGenerator generator;
        TextGenerationSettings s = Base();
        s.scaleFactor = scale;
        generator.Populate("ab", font, s);
        EXPECT_FLOAT_EQ(generator.RectWidth(), 200.0001f) << scale;
    }
    TextGenerator generator;
    TextGenerationSettings s = Base();
    s.verticalOverflow = kVerticalOverflow;
    s.horizontalOverflow = kHorizontalOverflow;
    // With this set, the rectangle shrinks from the extents to the text: two lines of 12 make 24,
    // and the wider line has two characters of 10.
    s.updateBounds = true;
    generator.Populate("ab\ncd", font, s);
    EXPECT_FLOAT_EQ(generator.RectHeight(), 24.0f);
    EXPECT_FLOAT_EQ(generator.RectWidth(), 20.0f);
}

TEST_F(TextGeneratorTest, BestFitMatchesASearchOverEverySize) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // The cases cover a text with room to spare, one that has to wrap, one too big at every size,
    // and a range of a single size that leaves out the requested one.
    struct Case {
        const char* text;
        float width, height;
        int minSize, maxSize, fontSize;
    } cases[] = {
        {"Fits easily", 400, 200, 10, 40, 20},
        {"A somewhat longer text that has to wrap over several lines", 150, 60, 6, 60, 30},
        {"Never fits at all in this tiny box", 5, 5, 10, 20, 14},
        {"Exactly", 120, 40, 8, 8, 30},
    };
    for (const Case& c : cases) {
        TextGenerationSettings s = Base();
        s.generationExtents = Vector2f(c.width, c.height);
        s.fontSize = c.fontSize;
        s.resizeTextForBestFit = true;
        s.resizeTextMinSize = c.minSize;
        s.resizeTextMaxSize = c.maxSize;
        TextGenerator generator;
        generator.Populate(c.text, font, s);
        ASSERT_TRUE(generator.Valid());
        // The starting size is the requested one brought into the range: 30 in the range 8 to 8
        // becomes 8. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        const int start = std::clamp(c.fontSize, c.minSize, std::max(c.minSize, c.maxSize));
        int expected = -1;
        // Tries every size and keeps the largest that fits, without stopping at the first failure,
        // so the expected value doesn't assume that all smaller sizes fit too.
        for (int size = c.minSize; size <= c.maxSize; ++size)
            if (FitsAt(*font, c.text, s, size, start))
                expected = size;
        if (expected == -1)
            expected = start; // fits at no size: the starting size
        EXPECT_EQ(generator.FontSizeUsedForBestFit(), expected) << c.text;
    }
}

TEST_F(TextGeneratorTest, ExtremeBestFitRangesStayDefined) {
    Font* font = NewGridFont();
    TextGenerationSettings s = Base();
    s.resizeTextForBestFit = true;
    // The smallest int, written as a subtraction because 2147483648 alone doesn't fit an int. With
    // the largest int as maximum, plain int arithmetic on the range, such as max - min, would
    // overflow.
    s.resizeTextMinSize = -2147483647 - 1;
    s.resizeTextMaxSize = 2147483647;
    // A size multiplied by this is far outside the range of int, and converting such a float
    // directly is undefined in C++.
    s.scaleFactor = 1e30f;
    TextGenerator generator;
    generator.Populate("ab", font, s);
    EXPECT_TRUE(generator.Valid());
    // However wide the range, the chosen size has to stay at 1000 or below.
    EXPECT_LE(generator.FontSizeUsedForBestFit(), 1000);
}

// Text handed over in UTF-16 with its UTF-8 length lays out exactly as the same text in UTF-8:
// vertices, characters, lines, rectangle and best-fit size, over multi-byte characters, a pair
// of surrogates, rich text, best fit and a text past the character limit, each generator also
// having laid out a longer text before (the arrays are reused).
TEST_F(TextGeneratorTest, UTF16TextLaysOutAsItsUTF8Form) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // 40 characters past the limit, so both forms have to cut the text at the same place.
    const std::string longText(TextLayout::kMaxCharacters + 40, 'w');
    // The literal with the four-byte character is split before its "b", because a hex escape takes
    // in every hex digit that follows and would swallow the letter.
    struct Case {
        std::string text;
        bool bestFit;
    } cases[] = {
        {"Plain words that wrap over a line or two of the box", false},
        {"caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me", false},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e and \xe2\x82\xac", false},
        {"a\xf0\x9f\x98\x80"
         "b",
         false},
        {"<b>bold</b> and <color=#ff0000>red</color> <size=30>big</size>", false},
        {"Best fit over several sizes of this text", true},
        {"", false},
        {longText, false},
    };
    for (const Case& c : cases) {
        // Only the first 40 bytes go into failure messages, which keeps the very long case
        // readable.
        SCOPED_TRACE(c.text.substr(0, 40));
        TextGenerationSettings s = Base();
        s.fontSize = 16;
        s.richText = true;
        s.generationExtents = Vector2f(150, 60);
        s.horizontalOverflow = kHorizontalOverflow;
        s.verticalOverflow = kVerticalOverflow;
        s.updateBounds = true;
        s.resizeTextForBestFit = c.bestFit;
        s.resizeTextMinSize = 6;
        s.resizeTextMaxSize = 40;
        TextGenerator fromUtf8, fromUtf16;
        // Leaves both generators with longer arrays from earlier, so stale vertices or characters
        // would show up as a difference.
        for (TextGenerator* g : {&fromUtf8, &fromUtf16})
            g->Populate("an earlier, longer text that leaves its vertices behind", font, s);
        fromUtf8.Populate(c.text.c_str(), font, s);
        // The length passed is in UTF-8 bytes, not UTF-16 units. The accented case has 15 units
        // but 18 bytes, as three of its letters take two bytes each.
        fromUtf16.Populate(UTF16String::FromUTF8(c.text.c_str()), c.text.size(), font, s);
        ASSERT_EQ(fromUtf16.Valid(), fromUtf8.Valid());
        // The counts are asserted first, because the comparison below reads as many elements from
        // both arrays and must not run past a shorter one.
        ASSERT_EQ(fromUtf16.VertexCount(), fromUtf8.VertexCount());
        // Comparing bytes demands bit-identical floats, and it is meaningful because TextVertex
        // has no padding.
        EXPECT_EQ(std::memcmp(fromUtf16.Vertices().data(), fromUtf8.Vertices().data(),
                              sizeof(TextVertex) * std::size_t(fromUtf8.VertexCount())),
                  0);
        ASSERT_EQ(fromUtf16.CharacterCount(), fromUtf8.CharacterCount());
        EXPECT_EQ(std::memcmp(fromUtf16.Characters().data(), fromUtf8.Characters().data(),
                              sizeof(UICharInfo) * std::size_t(fromUtf8.CharacterCount())),
                  0);
        ASSERT_EQ(fromUtf16.LineCount(), fromUtf8.LineCount());
        EXPECT_EQ(std::memcmp(fromUtf16.Lines().data(), fromUtf8.Lines().data(),
                              sizeof(UILineInfo) * std::size_t(fromUtf8.LineCount())),
                  0);
        EXPECT_EQ(fromUtf16.RectWidth(), fromUtf8.RectWidth());
        EXPECT_EQ(fromUtf16.RectHeight(), fromUtf8.RectHeight());
        EXPECT_EQ(fromUtf16.FontSizeUsedForBestFit(), fromUtf8.FontSizeUsedForBestFit());
        // Two generators that both produced nothing would also compare equal, so texts with
        // content must have given vertices.
        if (!c.text.empty())
            EXPECT_GT(fromUtf8.VertexCount(), 0);
    }
}

// The font asset: character index rule, lookups, queries, awake and the serialized form.
#include "FontTestSupport.h"

#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Checks the font asset without drawing a glyph. AddRecord puts character records straight into
// the font, and RebuildCharacterLookup or AwakeFromLoad must run before the advance and presence
// queries can find them. Write and Read pass a font through an in-memory binary stream, and some
// tests patch the bytes at known offsets between the two to present values that a font would not
// write itself. Fonts are static after NewFont, and a test sets kDynamicFont where it needs the
// dynamic rules.
class FontTest : public FontWorldTest {};

std::vector<uint8_t> Write(Font& font) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    font.TransferWrite(write);
    // The writer is cached, so the byte vector is complete only after this call.
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Fills the serialized fields and does not awaken the font. A caller that wants to query
// characters afterwards has to call AwakeFromLoad itself.
void Read(Font& font, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    font.TransferRead(read);
    read.GetCachedReader().End();
}

// Size 0 with style 0 is the default key. The rectangles are fixed values that the tests compare
// against, with the height negative as for rendered glyphs. The record is only appended; the
// lookups do not know it yet.
void AddRecord(Font& font, uint32_t index, float width, int size = 0, int style = 0) {
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    info.uv = Rectf(0.1f, 0.2f, 0.3f, 0.4f);
    info.vert = Rectf(1, 2, 3, -4);
    font.GetCharacterRects().push_back(info);
}

} // namespace

TEST_F(FontTest, CharacterIndexRule) {
    Font* font = NewFont();
    // Mode 2 lowers and mode 1 raises ASCII letters, while 0 and -2 leave them. Conversion works
    // on the low byte as a signed char: 321 is 0x141, whose low byte 65 becomes 97, and 200 turns
    // into -56, which is 0xFFFFFFC8. The offset is subtracted without a clamp, so 31 - 32 wraps to
    // 0xFFFFFFFF.
    struct Case {
        int convertCase;
        int offset;
        uint32_t character;
        uint32_t index;
    } cases[] = {
        {2, 0, 65, 97}, {2, 0, 97, 97},           {1, 0, 97, 65},  {1, 0, 65, 65},
        {0, 0, 65, 65}, {-2, 0, 65, 65},          {2, 0, 321, 97}, {2, 0, 200, 0xFFFFFFC8u},
        {0, 32, 32, 0}, {0, 32, 31, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        font->SetConvertCase(c.convertCase);
        font->SetAsciiStartOffset(c.offset);
        EXPECT_EQ(font->GetCharacterIndex(c.character), c.index)
            << c.convertCase << " " << c.character;
    }
}

TEST_F(FontTest, LookupsKeepFirstNonDefaultAndLastDefault) {
    EngineLogCapture log;
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(16);
    AddRecord(*font, 'a', 10);
    AddRecord(*font, 'a', 11);        // default key again: the last wins
    AddRecord(*font, 'a', 20, 30, 1); // non-default
    AddRecord(*font, 'a', 21, 30, 1); // same key: the first stays
    AddRecord(*font, 0x4E00, 30);     // index above 255: lookup list
    font->RebuildCharacterLookup();
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 0, 0), 11);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 16, 0), 11); // own size counts as 0
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 30, 1), 20);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance(0x4E00, 0, 0), 30);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('b', 0, 0), 0);
    // The kerning value multiplies the advance: 11 * 1.5 is 16.5.
    font->SetKerning(1.5f);
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 0, 0), 16.5f);
    EXPECT_TRUE(font->HasCharacterInTexture('a', 30, 1));
    // Size and style must both match a record. There is one for size 30 with style 1, and it does
    // not stand in for style 2.
    EXPECT_FALSE(font->HasCharacterInTexture('a', 30, 2));
    Rectf vert, uv;
    // Starts as true so that the query for the absent 'z' must clear it.
    bool flipped = true;
    font->GetCharacterInfo('z', 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert.width, 0);
    EXPECT_FALSE(flipped);
    font->GetCharacterInfo('a', 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(uv.width, 0.3f);
    EXPECT_FLOAT_EQ(vert.height, -4);
    // The queries above pass sizes and styles freely, which a dynamic font accepts without the
    // error that a static one logs.
    EXPECT_EQ(log.Count("overrides"), 0);
}

TEST_F(FontTest, StaticFontAnswersAtItsOwnSizeWithAnError) {
    EngineLogCapture log;
    Font* font = NewFont();
    font->SetFontSize(16);
    AddRecord(*font, 'a', 10);
    font->RebuildCharacterLookup();
    // Asking for the font's own size is no override, so nothing is logged.
    EXPECT_TRUE(font->HasCharacterInTexture('a', 16, 0));
    EXPECT_EQ(log.Count("overrides"), 0);
    // A static font answers with its one record unscaled: the width stays 10 and is not reduced to
    // 7.5 for size 12.
    EXPECT_FLOAT_EQ(font->GetCharacterAdvance('a', 12, 0), 10);
    EXPECT_EQ(log.CountExact("Font size and style overrides are only supported for dynamic "
                             "fonts."),
              1);
    // A static font has just the characters in its records, unlike a dynamic one, which needs no
    // record to say yes.
    EXPECT_TRUE(font->HasCharacter('a'));
    EXPECT_FALSE(font->HasCharacter('b'));
}

TEST_F(FontTest, PresenceMarksTheMasterRecordUsed) {
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicFont);
    AddRecord(*font, 'a', 10);
    AddRecord(*font, 'a', 10, 20, 0);
    font->RebuildCharacterLookup();
    // Moves the counter on after the records are made, so a matching frame number can come only
    // from the queries below.
    AdvanceFontFrameCounter();
    const uint32_t frame = GetFontFrameCounter();
    EXPECT_TRUE(font->HasCharacterInTexture('a', 0, 0));
    EXPECT_TRUE(font->HasCharacterInTexture('a', 20, 0));
    // The stamp has to arrive in the font's own record array, for the default key and for the
    // sized one. A mark left on a copy inside a lookup would not show here.
    EXPECT_EQ(font->GetCharacterRects()[0].lastUsedFrame, frame);
    EXPECT_EQ(font->GetCharacterRects()[1].lastUsedFrame, frame);
}

TEST_F(FontTest, DynamicFontHasEveryPrintableCharacter) {
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicFont);
    // The font holds no records and no font data, so the answer comes from the character code
    // alone: 0x4E00 and the space count as printable, the line feed does not.
    EXPECT_TRUE(font->HasCharacter(0x4E00));
    EXPECT_TRUE(font->HasCharacter(32));
    EXPECT_FALSE(font->HasCharacter(10));
}

TEST_F(FontTest, LineSpacing) {
    Font* font = NewFont();
    font->SetLineSpacingValue(20);
    EXPECT_FLOAT_EQ(font->GetLineSpacing(0), 20);
    // With a font size of 0 there is nothing to divide by, so the stored spacing is returned
    // unscaled.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(32), 20); // m_FontSize 0
    font->SetFontSize(16);
    // Spacing grows in proportion to the size: 20 * 32 / 16 is 40. The next check is the inverse,
    // 40 * 16 / 20 = 32.
    EXPECT_FLOAT_EQ(font->GetLineSpacing(32), 40);
    EXPECT_FLOAT_EQ(font->GetSizeForLineHeight(40), 32);
}

TEST_F(FontTest, StaticFontRoundTripsByteExact) {
    Font* font = NewFont();
    font->SetName("Static");
    font->SetFontSize(13);
    AddRecord(*font, 'a', 10);
    font->GetKerningValues() = {{'A', 'V', -1.5f}, {'T', 'o', -2.0f}};
    font->GetFontNames() = {"abc", "de"};
    // The strings have lengths that need padding to 4 bytes, and a kerning pair takes 8 bytes: two
    // 2-byte characters and a float. The whole stream comes to 168 bytes, so an added, dropped or
    // resized field shows up in the sum.
    const std::vector<uint8_t> bytes = Write(*font);
    // m_Name (4 + 6 + 2), 6 ints, PPtr (8), 1 record (4 + 44), m_Texture (8), 2 pairs (4 + 16),
    // m_PixelScale, m_FontData (4), m_FontSize, m_Ascent, m_DefaultStyle, 2 names
    // (4 + 4+3+1 + 4+2+2), fallbacks (4), rendering mode.
    EXPECT_EQ(bytes.size(), 12u + 24 + 8 + 48 + 8 + 20 + 4 + 4 + 4 + 4 + 4 + 20 + 4 + 4);
    Font* copy = NewFont();
    Read(*copy, bytes);
    // Awakening builds the lookups that the advance query below relies on; reading alone fills
    // just the record array.
    copy->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(copy->GetFontSize(), 13);
    EXPECT_EQ(copy->GetCharacterRects().size(), 1u);
    EXPECT_FLOAT_EQ(copy->GetCharacterAdvance('a', 0, 0), 10);
    ASSERT_EQ(copy->GetKerningValues().size(), 2u);
    EXPECT_EQ(copy->GetKerningValues()[1].second, 'o');
    EXPECT_EQ(copy->GetFontNames(), (std::vector<std::string>{"abc", "de"}));
    // Written after the awake, so this also shows that awakening changes no stored field of such a
    // font.
    EXPECT_EQ(Write(*copy), bytes);
}

TEST_F(FontTest, DynamicFontStoresNoCharactersAndSizesSaturate) {
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicFont);
    AddRecord(*font, 'a', 10);
    const std::vector<uint8_t> bytes = Write(*font);
    // The character array is written empty: its count sits after 6 ints and the material.
    const std::size_t countAt = 4 + 24 + 8;
    // Starts at -1, so the zero must come from the stream. The font does hold a record, which the
    // writer left out because the font is dynamic.
    int32_t count = -1;
    std::memcpy(&count, &bytes[countAt], 4);
    EXPECT_EQ(count, 0);

    // The float m_FontSize sits 24 bytes before the end (size, ascent, style, no names, no
    // fallbacks, rendering mode).
    struct Case {
        // The stored float is cut toward zero, so 12.7 gives 12 and -3.9 gives -3. NaN becomes 0,
        // and values outside the int32 range stop at its limits. A bare cast would be undefined
        // behaviour for those last three.
        float stored;
        int32_t expected;
    } cases[] = {{12.7f, 12},
                 {-3.9f, -3},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1e30f, std::numeric_limits<int32_t>::max()},
                 {-1e30f, std::numeric_limits<int32_t>::min()}};
    for (const Case& c : cases) {
        std::vector<uint8_t> patched = bytes;
        // The conversion happens while reading, so the copy needs no awake before its size is
        // checked.
        std::memcpy(&patched[patched.size() - 24], &c.stored, 4);
        Font* copy = NewFont();
        Read(*copy, patched);
        EXPECT_EQ(copy->GetFontSize(), c.expected) << c.stored;
    }

    // A stream that holds records for a dynamic font: they are dropped on reading.
    Font* staticFont = NewFont();
    AddRecord(*staticFont, 'a', 10);
    // Written while the font is still static, because a dynamic font would store an empty array.
    // The mark is patched in afterwards.
    std::vector<uint8_t> withRecords = Write(*staticFont);
    const int32_t dynamicMark = Font::kDynamicFont;
    // The offset skips 4 bytes of name length and five 4-byte fields. This field precedes the
    // character array in the stream, so the reader knows the font is dynamic before it reaches the
    // records.
    std::memcpy(&withRecords[4 + 20], &dynamicMark, 4); // m_ConvertCase
    Font* dynamicCopy = NewFont();
    Read(*dynamicCopy, withRecords);
    EXPECT_TRUE(dynamicCopy->IsDynamic());
    EXPECT_TRUE(dynamicCopy->GetCharacterRects().empty());
}

TEST_F(FontTest, TypeTreeNamesTypesAndFlags) {
    Font* font = NewFont();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, font, sizeof(Font));
    font->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 4);
    std::vector<std::string> names, types;
    std::vector<uint32_t> flags;
    for (const TypeTree& child : tree.m_Children) {
        names.push_back(child.m_Name);
        types.push_back(child.m_Type);
        // Keeps only the lowest flag bit; the other bits are not compared.
        flags.push_back(child.m_MetaFlag & 1u);
    }
    // The order matters as much as the names, since the children follow the order in which the
    // fields are stored.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "m_Name", "m_AsciiStartOffset", "m_Kerning", "m_LineSpacing",
                         "m_CharacterSpacing", "m_CharacterPadding", "m_ConvertCase",
                         "m_DefaultMaterial", "m_CharacterRects", "m_Texture", "m_KerningValues",
                         "m_PixelScale", "m_FontData", "m_FontSize", "m_Ascent", "m_DefaultStyle",
                         "m_FontNames", "m_FallbackFonts", "m_FontRenderingMode"}));
    // m_FontSize is a float in the stream although GetFontSize returns an integer, which is why
    // reading has to convert it. The kerning pairs appear as a map.
    EXPECT_EQ(types, (std::vector<std::string>{"string", "int", "float", "float", "int", "int",
                                               "int", "PPtr<Material>", "vector", "PPtr<Texture>",
                                               "map", "float", "vector", "float", "float",
                                               "unsigned int", "vector", "vector", "int"}));
    // The bit is set on nine fields in a row, from m_Texture to m_FallbackFonts, and clear on
    // those before and on the rendering mode after.
    EXPECT_EQ(flags,
              (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(FontTest, NegativePixelScaleIsConverted) {
    Font* font = NewFont();
    font->SetPixelScale(-2.0f); // no texture: scale 1
    AddRecord(*font, 'a', 10);
    font->SetLineSpacingValue(8);
    // The negative scale is dealt with on awake: it becomes 1, and the record's 3 by -4 rectangle
    // is replaced by one of 1 by -1, still with a negative height.
    font->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_FLOAT_EQ(font->GetPixelScale(), 1.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterRects()[0].vert.width, 1.0f);
    EXPECT_FLOAT_EQ(font->GetCharacterRects()[0].vert.height, -1.0f);
}

TEST_F(FontTest, DynamicFontWithoutNamesGetsArial) {
    EngineLogCapture log;
    Font* font = NewFont();
    font->SetConvertCase(Font::kDynamicFont);
    // Faces are looked up by family name, so an empty list would leave nothing to search for.
    // Awake logs the problem once and puts in a single default name.
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(log.CountExact("Font does not contain font names!"), 1);
    EXPECT_EQ(font->GetFontNames(), (std::vector<std::string>{"Arial"}));
}

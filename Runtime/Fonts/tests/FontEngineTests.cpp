// The font engine against FreeType's own output: bitmaps, placement and advances of DejaVu
// glyphs, synthetic styles with the same matrix, monochrome rendering, face registration and
// lookups, and shutdown with fonts still alive.
#include "FontTestSupport.h"

#include "Fonts/FontEngine.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuiltinResourceManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

namespace {

// Draws glyphs through Font::RenderGlyph and holds them byte for byte against a reference that
// plain FreeType draws from the same DejaVu file. RenderReference opens its own library for each
// call, so nothing the engine caches can leak into the expected result, and Packed brings the
// engine's bitmap to the same row layout before the comparison. The remaining tests follow how a
// face is found: first the font's own cache, then its fallback fonts, then the built-in font. The
// last one shuts the font class down and starts it again, because the fixture expects a running
// library.
class FontEngineTest : public FontWorldTest {};

// FreeType alone, on its own library.
struct ReferenceGlyph {
    std::vector<uint8_t> pixels; // packed rows
    int width = 0, rows = 0, left = 0, top = 0;
    float advance = 0;
};

// The transform is set before the load because FT_Load_Glyph is what applies it to the outline.
// The advance is read from the glyph metrics, which the transform leaves alone. Return codes are
// not checked, so the path must name an existing scalable font.
ReferenceGlyph RenderReference(const std::string& path, uint32_t character, int size, FT_Fixed xx,
                               FT_Fixed xy, FT_Int32 loadFlags) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, path.c_str(), 0, &face);
    // Entries are 16.16 fixed point, where 0x10000 is 1.0. The new x is xx * x + xy * y, and y
    // stays as it is, so a caller can stretch or slant a glyph but not change its height.
    FT_Matrix matrix{xx, xy, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    // Sizes are in 1/64 point, and at 72 dpi a point is a pixel: size 16 passes 1024 and gives 16
    // pixels per em. The width of 0 means the same as the height.
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, character), loadFlags);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    ReferenceGlyph out;
    const FT_Bitmap& b = face->glyph->bitmap;
    out.width = int(b.width);
    out.rows = int(b.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    // Rounds 26.6 units to whole pixels, halves upward: 700 / 64 is 10.94 and becomes 11.
    out.advance = float(std::floor(double(face->glyph->metrics.horiAdvance) / 64.0 + 0.5));
    // The pitch may be larger than the width, so rows are copied one at a time without their
    // padding.
    for (int r = 0; r < out.rows; ++r)
        out.pixels.insert(out.pixels.end(), b.buffer + r * b.pitch,
                          b.buffer + r * b.pitch + out.width);
    // The bitmap belongs to the face's glyph slot, so the face can be closed only once the pixels
    // are copied, and the library goes after the face.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// Drops row padding so that two bitmaps with different pitches compare equal when their pixels do:
// 2 rows of width 5 at pitch 8 give 10 bytes.
std::vector<uint8_t> Packed(const uint8_t* bitmap, int width, int rows, int pitch) {
    std::vector<uint8_t> out;
    for (int r = 0; r < rows; ++r)
        out.insert(out.end(), bitmap + r * pitch, bitmap + r * pitch + width);
    return out;
}

} // namespace

TEST_F(FontEngineTest, MemoryRecordIsFourWordsAndLibraryRuns) {
    // FreeType's memory record holds a user pointer and three callbacks, which makes 4 * 8 bytes
    // on a 64-bit platform.
    EXPECT_EQ(sizeof(FT_MemoryRec_), 32u);
    EXPECT_TRUE(IsFontEngineInitialized());
    EXPECT_NE(GetFontEngineLibrary(), nullptr);
    // A second library can run on the engine's memory record next to the fixture's. It has its own
    // handle, and the shutdown is given that handle.
    FontLibrary second = nullptr;
    ASSERT_EQ(InitializeFontEngine(&second, GetFontEngineMemoryRecord()), 0);
    ShutdownFontEngine(second);
}

TEST_F(FontEngineTest, GlyphsMatchFreeType) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // A non-zero ascent makes its part in the placement visible: a glyph whose top is 12 must
    // report vert.y as 9.
    font->SetAscent(3.0f);
    for (int size : {9, 16, 33}) {
        // 'g' reaches below the baseline, 0xE9 lies outside ASCII and carries an accent, and 'W'
        // is wide, so placement is checked on differing shapes.
        for (uint32_t c : {uint32_t('A'), uint32_t('g'), uint32_t(0xE9), uint32_t('W')}) {
            int w = 0, rows = 0, pitch = 0;
            Rectf vert;
            float advance = 0;
            const uint8_t* bitmap = font->RenderGlyph(c, size, 0, w, rows, pitch, vert, advance);
            ASSERT_NE(bitmap, nullptr) << size << " " << c;
            const ReferenceGlyph ref =
                RenderReference(DejaVu("DejaVuSans.ttf"), c, size, 0x10000, 0, FT_LOAD_NO_HINTING);
            EXPECT_EQ(w, ref.width);
            EXPECT_EQ(rows, ref.rows);
            EXPECT_EQ(Packed(bitmap, w, rows, pitch), ref.pixels) << size << " " << c;
            EXPECT_EQ(vert.x, float(ref.left));
            EXPECT_EQ(vert.y, float(ref.top) - 3.0f);
            EXPECT_EQ(vert.width, float(w));
            // The rectangle starts at the glyph's top edge and runs downward, hence the negative
            // height: 12 rows give -12.
            EXPECT_EQ(vert.height, -float(rows));
            EXPECT_EQ(advance, ref.advance);
        }
    }
}

TEST_F(FontEngineTest, SyntheticStylesUseTheMatrixAndKeepTheAdvance) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 20);
    struct Case {
        // Style 1 stretches x by 0x14000, which is 1.25. Style 2 slants by 0x4000, which is 0.25,
        // so a point 16 pixels above the baseline moves 4 to the right. Style 3 does both in one
        // matrix.
        int style;
        FT_Fixed xx, xy;
    } cases[] = {{1, 0x14000, 0}, {2, 0x10000, 0x4000}, {3, 0x14000, 0x4000}};
    for (const Case& c : cases) {
        int w = 0, rows = 0, pitch = 0;
        Rectf vert;
        float advance = 0;
        const uint8_t* bitmap = font->RenderGlyph('H', 20, c.style, w, rows, pitch, vert, advance);
        ASSERT_NE(bitmap, nullptr);
        const ReferenceGlyph ref =
            RenderReference(DejaVu("DejaVuSans.ttf"), 'H', 20, c.xx, c.xy, FT_LOAD_NO_HINTING);
        // The untransformed glyph supplies the expected advance: a styled glyph covers more
        // pixels, yet the pen moves as far as for the plain one.
        const ReferenceGlyph plain =
            RenderReference(DejaVu("DejaVuSans.ttf"), 'H', 20, 0x10000, 0, FT_LOAD_NO_HINTING);
        EXPECT_EQ(Packed(bitmap, w, rows, pitch), ref.pixels) << c.style;
        EXPECT_EQ(advance, plain.advance) << c.style;
        EXPECT_GT(w, plain.width) << c.style;
    }
}

TEST_F(FontEngineTest, BoldFaceRegistersTwoFacesAndIsNotEmboldenedAgain) {
    Font* font = NewDynamicFont("DejaVuSans-Bold.ttf", 20);
    EXPECT_EQ(font->GetFontNames().front(), "DejaVu Sans");
    // One bold file is entered under the bold key and the normal key, so a request for the normal
    // style still finds a face in this font.
    EXPECT_EQ(font->GetFaceCache().count(FontFaceKey{"DejaVu Sans", kStyleBold}), 1u);
    EXPECT_EQ(font->GetFaceCache().count(FontFaceKey{"DejaVu Sans", kStyleNormal}), 1u);
    // The reference uses the identity matrix for both styles. If style 1 stretched this already
    // bold face by 1.25 again, its pixels would differ.
    const ReferenceGlyph ref =
        RenderReference(DejaVu("DejaVuSans-Bold.ttf"), 'H', 20, 0x10000, 0, FT_LOAD_NO_HINTING);
    for (int style : {0, 1}) {
        int w = 0, rows = 0, pitch = 0;
        Rectf vert;
        float advance = 0;
        const uint8_t* bitmap = font->RenderGlyph('H', 20, style, w, rows, pitch, vert, advance);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(Packed(bitmap, w, rows, pitch), ref.pixels) << style;
    }
}

TEST_F(FontEngineTest, MonochromeModeGivesOnlyZeroAnd255) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    font->SetFontRenderingMode(2);
    int w = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    const uint8_t* bitmap = font->RenderGlyph('R', 16, 0, w, rows, pitch, vert, advance);
    ASSERT_NE(bitmap, nullptr);
    // Both counts must end above zero, otherwise an empty or a completely filled bitmap would pass
    // the test in the loop.
    int zeros = 0, full = 0;
    // Packed takes w bytes per row, so the engine has to hand out one byte per pixel here too, not
    // FreeType's packed bits.
    for (uint8_t b : Packed(bitmap, w, rows, pitch)) {
        EXPECT_TRUE(b == 0 || b == 255) << int(b);
        zeros += b == 0;
        full += b == 255;
    }
    EXPECT_GT(zeros, 0);
    EXPECT_GT(full, 0);
}

TEST_F(FontEngineTest, LoadFlagsPerRenderingMode) {
    EngineLogCapture log;
    // The values are FreeType's own flags: 0x2 is FT_LOAD_NO_HINTING, 0x0 is the default load and
    // 0x20000 is the monochrome target.
    EXPECT_EQ(GetFreeTypeLoadFlags(0), 0x2);
    EXPECT_EQ(GetFreeTypeLoadFlags(1), 0x0);
    EXPECT_EQ(GetFreeTypeLoadFlags(2), 0x20000);
    EXPECT_EQ(GetFreeTypeLoadFlags(3), 0x2);
    EXPECT_EQ(log.Count("Unknown font rendering mode."), 0);
    // An unknown mode falls back to the unhinted flag and logs once. The zero count just before
    // shows that modes 0 to 3 log nothing.
    EXPECT_EQ(GetFreeTypeLoadFlags(9), 0x2);
    EXPECT_EQ(log.CountExact("Unknown font rendering mode."), 1);
}

TEST_F(FontEngineTest, MissingGlyphsAndSpaces) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // Starting at -1 shows that the calls write their outputs even when they return null.
    int w = -1, rows = -1, pitch = 0;
    Rectf vert;
    float advance = -1;
    EXPECT_EQ(font->RenderGlyph(0, 16, 0, w, rows, pitch, vert, advance), nullptr);
    // DejaVu Sans has no glyph for 0x4E00, and the fixture has switched device fonts off, so the
    // search ends without a face and the advance becomes 0.
    EXPECT_EQ(font->RenderGlyph(0x4E00, 16, 0, w, rows, pitch, vert, advance), nullptr);
    EXPECT_EQ(advance, 0);
    // Null does not by itself mean a missing glyph: a space has no pixels but still moves the pen,
    // so callers have to look at the advance as well.
    EXPECT_EQ(font->RenderGlyph(' ', 16, 0, w, rows, pitch, vert, advance), nullptr);
    EXPECT_EQ(w * rows, 0);
    EXPECT_EQ(
        advance,
        RenderReference(DejaVu("DejaVuSans.ttf"), ' ', 16, 0x10000, 0, FT_LOAD_NO_HINTING).advance);
}

TEST_F(FontEngineTest, NamesWithStyleWordsFallBackToTheBareFamily) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // The names as a bundle may carry them; the data's family comes first after awake.
    std::vector<std::string> names = {"DejaVu Sans Bold Italic"};
    FontFace face =
        Font::FindFaceForCharacter(font->GetFaceCache(), names, font->GetFallbackFonts(), 0, 'A');
    const FontFace expected = font->GetFaceCache()[FontFaceKey{"DejaVu Sans", 0}];
    EXPECT_EQ(face, expected);
    // The cache does hold a face with an 'A', but under another family. The name has to match; a
    // face that merely has the character is not enough.
    EXPECT_EQ(Font::FindFaceForCharacter(font->GetFaceCache(), {"Nothing"}, {}, 0, 'A'), nullptr);
}

TEST_F(FontEngineTest, FallbackFontsAreSearchedInTheirCachesOnly) {
    Font* own = NewDynamicFont("DejaVuSans.ttf", 16);
    Font* fallback = NewDynamicFont("DejaVuSerif.ttf", 16);
    std::vector<PPtr<Font>> fallbacks = {PPtr<Font>(fallback)};
    FontFaceCache empty;
    FontFace face = Font::GetFace(empty, FontFaceKey{"DejaVu Serif", 0}, fallbacks);
    const FontFace expected = fallback->GetFaceCache()[FontFaceKey{"DejaVu Serif", 0}];
    EXPECT_EQ(face, expected);
    // The face found belongs to the fallback's cache, and the search adds no entry for it to the
    // asking font's cache.
    EXPECT_TRUE(empty.empty());
    (void)own;
}

// A character that no face of the font, its fallback fonts or the device has comes from the
// built-in "Arial.ttf", searched with the asking font's names and style.
TEST_F(FontEngineTest, TheBuiltinFontAnswersLast) {
    // The manager is created, and later destroyed, only when none exists, so the test leaves the
    // global state as it found it.
    const bool ownsManager = GetPersistentManager() == nullptr;
    if (ownsManager)
        CreatePersistentManager();
    const int builtinID = GetPersistentManager()->InstanceIDFromPathAndLocalID(
        BuiltinResourceManager::kResourcePath, 10102);
    ASSERT_NE(builtinID, 0);
    // The font is created under the instance ID derived from the resource path and local ID, which
    // is how the registered name "Arial.ttf" can lead to this object.
    auto* builtin = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, builtinID, kMemBaseObject, kCreateObjectDefault));
    builtin->Reset();
    builtin->SetConvertCase(Font::kDynamicFont);
    builtin->SetFontSize(16);
    builtin->GetFontData() = ReadFileBytes(DejaVu("DejaVuSans.ttf"));
    builtin->GetFontNames() = {"Builtin"};
    builtin->AwakeFromLoad(kDefaultAwakeFromLoad);
    GetBuiltinResourceManager().RegisterBuiltinResources();
    ASSERT_EQ(GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf"), builtin);

    Font* asking = NewFont(); // no data of its own, no fallback fonts, no device fonts
    asking->SetConvertCase(Font::kDynamicFont);
    asking->SetFontSize(16);
    asking->GetFontNames() = {"DejaVu Sans"};
    int w = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    const uint8_t* bitmap = asking->RenderGlyph('A', 16, 0, w, rows, pitch, vert, advance);
    ASSERT_NE(bitmap, nullptr);
    const ReferenceGlyph ref =
        RenderReference(DejaVu("DejaVuSans.ttf"), 'A', 16, 0x10000, 0, FT_LOAD_NO_HINTING);
    EXPECT_EQ(Packed(bitmap, w, rows, pitch), ref.pixels);
    EXPECT_TRUE(asking->GetFaceCache().empty()); // the built-in font's face, not a new one
    // A name the built-in font does not carry finds nothing there either.
    asking->GetFontNames() = {"No Such Family"};
    EXPECT_EQ(asking->RenderGlyph('A', 16, 0, w, rows, pitch, vert, advance), nullptr);

    // The registry is emptied before the font it hands out is destroyed, and a manager made by
    // this test goes last.
    GetBuiltinResourceManager().Clear();
    DestroySingleObject(asking);
    DestroySingleObject(builtin);
    if (ownsManager)
        DestroyPersistentManager();
}

TEST_F(FontEngineTest, FontsAliveAtShutdownDropTheirFaces) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    ASSERT_FALSE(font->GetFaceCache().empty());
    Font::CleanupClass(); // the library closes every face
    // The font outlives the library, so its cache must be empty by now: the handles in it would
    // point to closed faces.
    EXPECT_TRUE(font->GetFaceCache().empty());
    DestroySingleObject(font); // closes nothing twice
    // Starts the library again so that the fixture's own shutdown finds the state it set up.
    Font::InitializeClass();
    EXPECT_NE(GetFontEngineLibrary(), nullptr);
}

// The dynamic font texture: packing cases, contents against FreeType's coverage (in the
// texture's pixels and through the device's sub-image uploads), rebuilds, growth, the limit
// and the notification after a rebuild.
#include "FontTestSupport.h"

#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

namespace {

// Keeps what sub-image uploads write, per texture, in one Alpha8 image.
class ShadowGfxDevice : public NullGfxDevice {
public:
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                int x, int y, int width, int height, int format,
                                int colorSpace) override {
        ++subUploads;
        Image& image = images[texture];
        if (x == 0 && y == 0) {
            image.width = std::max(image.width, width);
            image.height = std::max(image.height, height);
            image.pixels.resize(std::size_t(image.width) * image.height);
        }
        ASSERT_EQ(dataSize, width * height);
        ASSERT_EQ(format, 1);
        ASSERT_LE(x + width, image.width);
        ASSERT_LE(y + height, image.height);
        for (int r = 0; r < height; ++r)
            std::copy(data + r * width, data + (r + 1) * width,
                      image.pixels.begin() + std::ptrdiff_t(y + r) * image.width + x);
    }
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };
    std::map<int, Image> images;
    int subUploads = 0;
};

ShadowGfxDevice* g_Device = nullptr;

struct CountingHooks : NullFontTextureRebuildHooks {
    void FlushTextMeshes() override { ++flushes; }
    int flushes = 0;
};

class DynamicFontTextureTest : public FontWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options = FontWorldTest::WorldOptions();
        options.installServices = [] {
            g_Device = new ShadowGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }

    static bool Request(Font& font, const std::u16string& text, int size = 0, int style = 0) {
        return font.RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(text.data()),
                                               int(text.size()), size, style, {});
    }

    static const CharacterInfo* Record(Font& font, uint32_t c, int size = 0, int style = 0) {
        for (const CharacterInfo& info : font.GetCharacterRects())
            if (info.index == c && info.size == size && info.style == style)
                return &info;
        return nullptr;
    }
};

// FreeType's coverage of a glyph at a size, rows packed.
std::vector<uint8_t> Coverage(const char* file, uint32_t c, int size, int& w, int& h) {
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    FT_Face face = nullptr;
    FT_New_Face(library, DejaVu(file).c_str(), 0, &face);
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_HINTING);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& b = face->glyph->bitmap;
    w = int(b.width);
    h = int(b.rows);
    std::vector<uint8_t> out;
    for (int r = 0; r < h; ++r)
        out.insert(out.end(), b.buffer + r * b.pitch, b.buffer + r * b.pitch + w);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return out;
}

// The texels of a record's texture rectangle (without padding), in the record's orientation.
std::vector<uint8_t> Texels(const std::vector<uint8_t>& image, int W, int H,
                            const CharacterInfo& info, int pad) {
    const int x = int(std::lround(info.uv.x * W)) + pad;
    const int bottom = int(std::lround(info.uv.y * H));
    const int w = int(std::lround(info.uv.width * W)) - 2 * pad;
    const int h = int(std::lround(-info.uv.height * H)) - 2 * pad;
    const int y = bottom - h - pad;
    std::vector<uint8_t> out;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            out.push_back(image[std::size_t(y + r) * W + x + c]);
    return out;
}

} // namespace

TEST_F(DynamicFontTextureTest, FirstGlyphAndAreaSize) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    EXPECT_EQ(font->GetPackingState().areaSize, 128u);
    EXPECT_EQ(font->GetPackingState().textureWidth, 256u);
    ASSERT_TRUE(Request(*font, u"A"));
    const CharacterInfo* a = Record(*font, 'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->uv.x, 0.0f);
    EXPECT_FALSE(a->flipped);
    EXPECT_TRUE(font->HasCharacterInTexture('A', 16, 0)); // own size counts as 0
}

TEST_F(DynamicFontTextureTest, ContentsMatchCoverageInBothUpdateModes) {
    for (bool pixelCopy : {false, true}) {
        SetFontTexturePixelCopy(pixelCopy);
        Font* font = NewDynamicFont("DejaVuSans.ttf", 24);
        font->SetCharacterPadding(pixelCopy ? 2 : 0);
        const std::u16string text = u"Hg\u00e9W_-";
        ASSERT_TRUE(Request(*font, text));
        auto* texture = dynamic_cast<Texture2D*>(font->GetTexture());
        ASSERT_NE(texture, nullptr);
        const int W = texture->GetDataWidth(), H = texture->GetDataHeight();
        std::vector<uint8_t> image;
        if (pixelCopy) {
            EXPECT_TRUE(texture->IsReadable());
            image.assign(texture->GetRawImageData(), texture->GetRawImageData() + W * H);
        } else {
            EXPECT_TRUE(texture->IsUnreloadable());
            image = g_Device->images[texture->GetTextureID()].pixels;
            ASSERT_EQ(image.size(), std::size_t(W) * H);
        }
        for (char16_t c : text) {
            const CharacterInfo* info = Record(*font, c);
            ASSERT_NE(info, nullptr);
            int w = 0, h = 0;
            std::vector<uint8_t> expected = Coverage("DejaVuSans.ttf", c, 24, w, h);
            if (w > h) { // stored turned
                ASSERT_TRUE(info->flipped) << int(c);
                std::vector<uint8_t> turned(expected.size());
                for (int r = 0; r < w; ++r)
                    for (int col = 0; col < h; ++col)
                        turned[r * h + col] = expected[(h - 1 - col) * w + (w - 1 - r)];
                expected = turned;
            } else {
                EXPECT_FALSE(info->flipped);
            }
            EXPECT_EQ(Texels(image, W, H, *info, font->GetCharacterPadding()), expected)
                << int(c) << " pixel copy " << pixelCopy;
        }
    }
}

TEST_F(DynamicFontTextureTest, PaddingAndSpacingShapeTheCell) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    font->SetCharacterPadding(2);
    font->SetCharacterSpacing(1);
    int w = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    ASSERT_NE(font->RenderGlyph('B', 16, 0, w, rows, pitch, vert, advance), nullptr);
    ASSERT_LE(w, rows);
    ASSERT_TRUE(Request(*font, u"B"));
    ASSERT_EQ(font->GetPackingState().placed.size(), 1u);
    const GlyphCell cell = font->GetPackingState().placed[0];
    EXPECT_EQ(cell.width, w + 1 + 4);
    EXPECT_EQ(cell.height, rows + 1 + 4);
    const CharacterInfo* info = Record(*font, 'B');
    EXPECT_FLOAT_EQ(info->uv.width * 256, float(w + 4));
    EXPECT_FLOAT_EQ(-info->uv.height * 256, float(rows + 4));
    EXPECT_FLOAT_EQ(info->vert.x, vert.x - 2);
    EXPECT_FLOAT_EQ(info->vert.y, vert.y + 2);
    EXPECT_FLOAT_EQ(info->vert.width, vert.width + 4);
    EXPECT_FLOAT_EQ(info->vert.height, vert.height - 4);
}

// Stored settings no font texture can hold (a padding or spacing of a damaged font) place no
// glyph: the request fails and nothing is packed (the cell's size once overflowed).
TEST_F(DynamicFontTextureTest, PaddingOrSpacingNoTextureHoldsPlacesNoGlyph) {
    const std::pair<int, int> cases[] = {{1634955264, 0}, {0, 5000}, {-3000, 0}, {0, INT32_MIN}};
    for (const auto& [padding, spacing] : cases) {
        SCOPED_TRACE(std::to_string(padding) + " " + std::to_string(spacing));
        Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
        font->SetCharacterPadding(padding);
        font->SetCharacterSpacing(spacing);
        EXPECT_FALSE(Request(*font, u"B"));
        EXPECT_TRUE(font->GetPackingState().placed.empty());
    }
}

// A glyph that fits in no area gives up at once instead of trying every area of the texture
// (a stored size of 0 with a padding of 1 made the 1-pixel areas of a 256 x 256 texture 65,536
// tries per glyph); one that fits no more in a used area moves on to the next area only.
TEST_F(DynamicFontTextureTest, AGlyphThatFitsNoAreaGivesUpAtOnce) {
    struct Case {
        int fontSize, padding;
        uint32_t areaSize;
        std::vector<GlyphCell> placed;
        bool added;
        uint32_t areaIndex;
    };
    const Case cases[] = {
        {0, 1, 1, {}, false, 0},                   // larger than every area
        {16, 0, 4, {}, false, 0},                  // an empty area of 4 cannot hold it
        {16, 0, 128, {{0, 0, 128, 128}}, true, 1}, // the first area is full: the next one
        {16, 60, 128, {}, false, 0},               // padding makes it larger than the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " " + std::to_string(c.padding) + " " +
                     std::to_string(c.areaSize));
        Font* font = NewDynamicFont("DejaVuSans.ttf", c.fontSize);
        font->SetCharacterPadding(c.padding);
        FontPackingState& p = font->GetPackingState();
        p.areaSize = c.areaSize;
        p.areaIndex = 0;
        font->ResetGlyphPacking();
        p.placed = c.placed;
        EXPECT_EQ(font->AddCharacterToTexture('B', 0, 0), c.added);
        EXPECT_EQ(p.areaIndex, c.areaIndex);
        // The request as a whole ends too: grown to the limit, then refused.
        if (!c.added)
            Request(*font, u"B");
    }
}

TEST_F(DynamicFontTextureTest, CandidateCornersAndSliding) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // Cells placed by hand: free tests and the candidate order.
    FontPackingState& p = font->GetPackingState();
    p.areaSize = 32;
    p.placed = {{0, 0, 10, 10}};
    struct Case {
        GlyphCell cell;
        bool free;
    } cases[] = {{{10, 0, 5, 5}, true},   {{9, 0, 5, 5}, false},  {{0, 10, 5, 5}, true},
                 {{-1, 12, 5, 5}, false}, {{28, 0, 5, 5}, false}, {{27, 27, 5, 5}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(font->IsCellFree(c.cell), c.free) << c.cell.x << "," << c.cell.y;
    std::set<CandidatePoint> points = {{5, 0}, {0, 5}, {3, 3}, {2, 1}};
    std::vector<std::pair<int, int>> order;
    for (const CandidatePoint& point : points)
        order.emplace_back(point.x, point.y);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 1}, {0, 5}, {5, 0}, {3, 3}}));
}

TEST_F(DynamicFontTextureTest, OverflowRebuildsThenGrows) {
    CountingHooks hooks;
    ScopedServiceInstall<FontTextureRebuildHooks> installed(FontTextureRebuildHooksSlot(), hooks);
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    std::u16string text;
    for (char16_t c = 0x21; c < 0x17F; ++c)
        text.push_back(c);
    ASSERT_TRUE(Request(*font, text, 40));
    EXPECT_EQ(hooks.flushes, 1); // once per request, however many rebuilds
    const FontPackingState& p = font->GetPackingState();
    EXPECT_GE(p.textureWidth * p.textureHeight, 256u * 512u);
    EXPECT_TRUE(p.textureHeight == p.textureWidth || p.textureHeight == 2 * p.textureWidth);
    for (char16_t c : text)
        EXPECT_TRUE(font->HasCharacterInTexture(c, 40, 0)) << int(c);
    auto* texture = dynamic_cast<Texture2D*>(font->GetTexture());
    EXPECT_EQ(texture->GetDataWidth(), int(p.textureWidth));
    EXPECT_EQ(texture->GetDataHeight(), int(p.textureHeight));

    // Asking again adds nothing: no upload, no flush.
    const int uploads = g_Device->subUploads;
    ASSERT_TRUE(Request(*font, text, 40));
    EXPECT_EQ(g_Device->subUploads, uploads);
    EXPECT_EQ(hooks.flushes, 1);
}

TEST_F(DynamicFontTextureTest, GlyphsPlacedAgainAfterGrowingKeepPixelsAndMeasures) {
    // Growing rebuilds the texture; glyphs it held go back from their kept pixels, not from a
    // new rendering. What lands in the texture and the records must be as rendered.
    for (bool pixelCopy : {false, true}) {
        SetFontTexturePixelCopy(pixelCopy);
        CountingHooks hooks;
        ScopedServiceInstall<FontTextureRebuildHooks> installed(FontTextureRebuildHooksSlot(),
                                                                hooks);
        Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
        const int pad = pixelCopy ? 2 : 0;
        font->SetCharacterPadding(pad);
        std::u16string text;
        for (char16_t c = 0x21; c < 0x17F; ++c)
            text.push_back(c);
        ASSERT_TRUE(Request(*font, text, 20));
        const int flushes = hooks.flushes;
        ASSERT_TRUE(Request(*font, text, 34));
        EXPECT_EQ(hooks.flushes, flushes + 1) << "the second request grows the texture";
        auto* texture = dynamic_cast<Texture2D*>(font->GetTexture());
        ASSERT_NE(texture, nullptr);
        const int W = texture->GetDataWidth(), H = texture->GetDataHeight();
        EXPECT_GT(W * H, 256 * 256);
        std::vector<uint8_t> image;
        if (pixelCopy)
            image.assign(texture->GetRawImageData(), texture->GetRawImageData() + W * H);
        else
            image = g_Device->images[texture->GetTextureID()].pixels;
        ASSERT_EQ(image.size(), std::size_t(W) * H);
        int checked = 0;
        for (int size : {20, 34}) {
            for (char16_t c : {u'A', u'g', u'W', u'_', u'-', u'\u00e9', u'\u0141', u'~'}) {
                const CharacterInfo* info = Record(*font, c, size);
                ASSERT_NE(info, nullptr) << int(c) << " size " << size;
                int w = 0, h = 0, pitch = 0;
                Rectf vert;
                float advance = 0;
                ASSERT_NE(font->RenderGlyph(c, size, 0, w, h, pitch, vert, advance), nullptr);
                EXPECT_FLOAT_EQ(info->width, advance);
                EXPECT_FLOAT_EQ(info->vert.x, vert.x - float(pad));
                EXPECT_FLOAT_EQ(info->vert.y, vert.y + float(pad));
                EXPECT_FLOAT_EQ(info->vert.width, vert.width + float(2 * pad));
                EXPECT_FLOAT_EQ(info->vert.height, vert.height - float(2 * pad));
                std::vector<uint8_t> expected = Coverage("DejaVuSans.ttf", c, size, w, h);
                EXPECT_EQ(info->flipped, w > h) << int(c);
                if (w > h) {
                    std::vector<uint8_t> turned(expected.size());
                    for (int r = 0; r < w; ++r)
                        for (int col = 0; col < h; ++col)
                            turned[r * h + col] = expected[(h - 1 - col) * w + (w - 1 - r)];
                    expected = turned;
                }
                EXPECT_EQ(Texels(image, W, H, *info, pad), expected)
                    << int(c) << " size " << size << " pixel copy " << pixelCopy;
                ++checked;
            }
        }
        EXPECT_EQ(checked, 16);
        SetFontTexturePixelCopy(false);
    }
}

TEST_F(DynamicFontTextureTest, FreeCellCheckAgreesWithEveryPlacedCell) {
    // The free-cell check looks only at placed cells near the candidate; packing follows from
    // its answers, so they must be those of a comparison with every placed cell.
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    std::u16string text;
    for (char16_t c = 0x21; c < 0x17F; ++c)
        text.push_back(c);
    ASSERT_TRUE(Request(*font, text, 14));
    ASSERT_TRUE(Request(*font, text, 30));
    const FontPackingState& p = font->GetPackingState();
    ASSERT_GT(p.placed.size(), 50u);
    const auto overlaps = [](const GlyphCell& a, const GlyphCell& b) {
        return a.x < b.x + b.width && a.y < b.y + b.height && b.x < a.x + a.width &&
               b.y < a.y + a.height;
    };
    for (std::size_t i = 0; i < p.placed.size(); ++i)
        for (std::size_t j = i + 1; j < p.placed.size(); ++j)
            ASSERT_FALSE(overlaps(p.placed[i], p.placed[j])) << i << " " << j;
    const int S = int(p.areaSize);
    int checked = 0, free = 0;
    for (const int side : {1, 3, 17, 40, 90})
        for (int y = -2; y < S + 2; y += 5)
            for (int x = -2; x < S + 2; x += 3) {
                const GlyphCell cell{x, y, side, side + 2};
                bool expected = x >= 0 && y >= 0 && x + side <= S && y + side + 2 <= S;
                for (const GlyphCell& c : p.placed)
                    expected = expected && !overlaps(cell, c);
                ASSERT_EQ(font->IsCellFree(cell), expected) << x << "," << y << " side " << side;
                ++checked;
                free += expected;
                if (expected && free % 5 == 0) {
                    // The slide towards the corner, one pixel at a time.
                    GlyphCell slid = cell;
                    while (slid.x - 1 >= 1 &&
                           font->IsCellFree({slid.x - 1, slid.y, side, side + 2}))
                        --slid.x;
                    while (slid.y - 1 >= 1 &&
                           font->IsCellFree({slid.x, slid.y - 1, side, side + 2}))
                        --slid.y;
                    const GlyphCell got = font->SlideFreeCell(cell);
                    ASSERT_EQ(std::make_pair(got.x, got.y), std::make_pair(slid.x, slid.y))
                        << x << "," << y << " side " << side;
                }
            }
    EXPECT_GT(free, 0);
    EXPECT_LT(free, checked);
    // Cells placed by hand after the packing are seen as well.
    font->GetPackingState().placed.push_back({0, 0, 2, 2});
    EXPECT_FALSE(font->IsCellFree({1, 1, 1, 1}));
}

TEST_F(DynamicFontTextureTest, GrowthSequence) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    std::vector<std::pair<uint32_t, uint32_t>> sizes;
    for (int k = 0; k < 4; ++k) {
        font->GrowDynamicTexture(16);
        sizes.emplace_back(font->GetPackingState().textureWidth,
                           font->GetPackingState().textureHeight);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<uint32_t, uint32_t>>{
                         {256, 512}, {512, 512}, {512, 1024}, {1024, 1024}}));
}

TEST_F(DynamicFontTextureTest, LimitKeepsTextureAndPackingAndClampsTheSize) {
    gGraphicsCaps.maxTextureSize = 256;
    EngineLogCapture log;
    CountingHooks hooks;
    ScopedServiceInstall<FontTextureRebuildHooks> installed(FontTextureRebuildHooksSlot(), hooks);
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    std::u16string text;
    for (char16_t c = 0x21; c < 0x17F; ++c)
        text.push_back(c);
    auto* texture = dynamic_cast<Texture2D*>(font->GetTexture());
    ASSERT_TRUE(Request(*font, u"Z", 12)); // laid out before the failing request
    EXPECT_EQ(hooks.flushes, 0);
    EXPECT_FALSE(Request(*font, text, 48));
    EXPECT_EQ(log.Count("Failed to generate dynamic font texture"), 1);
    // The first overflow rebuilt the texture at its size before growing failed: what was laid
    // out earlier is stale and is dropped, once.
    EXPECT_EQ(hooks.flushes, 1);
    const FontPackingState& p = font->GetPackingState();
    EXPECT_EQ(p.textureWidth, 256u);
    EXPECT_EQ(p.textureHeight, 256u);
    EXPECT_TRUE(font->GetCharacterRects().empty());
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_FALSE(p.placed.empty()); // the packing stays
    // The next request places its characters in the space still free.
    const std::size_t placed = p.placed.size();
    EXPECT_TRUE(Request(*font, u"a", 12));
    EXPECT_EQ(p.placed.size(), placed + 1);
    EXPECT_TRUE(font->HasCharacterInTexture('a', 12, 0));
    EXPECT_EQ(hooks.flushes, 1);
}

TEST_F(DynamicFontTextureTest, ALimitRefusedAtTheFirstRebuildDropsNothing) {
    // The first rebuild of the request is the one refused: the texture keeps its contents, so
    // what was laid out before still shows its glyphs and nothing is dropped.
    EngineLogCapture log;
    CountingHooks hooks;
    ScopedServiceInstall<FontTextureRebuildHooks> installed(FontTextureRebuildHooksSlot(), hooks);
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    ASSERT_TRUE(Request(*font, u"Z", 12));
    gGraphicsCaps.maxTextureSize = 128; // smaller than the texture as it stands
    std::u16string text;
    for (char16_t c = 0x21; c < 0x17F; ++c)
        text.push_back(c);
    EXPECT_FALSE(Request(*font, text, 48));
    EXPECT_EQ(log.Count("Failed to generate dynamic font texture"), 1);
    EXPECT_EQ(hooks.flushes, 0);
}

TEST_F(DynamicFontTextureTest, HugeSizesAreRecordedEmptyWithoutRendering) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    ASSERT_TRUE(Request(*font, u"W", 100000));
    const CharacterInfo* info = Record(*font, 'W', 100000);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->width, 0.0f);
    EXPECT_EQ(info->vert.width, 0.0f);
}

TEST_F(DynamicFontTextureTest, ControlCharactersAndFormatRecords) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    // "<b>x</b>" with its records: the tags are skipped, x is requested bold.
    const std::u16string text = u"\n<b>x</b>";
    TextFormatChanges formats;
    ParseRichText(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), formats);
    ASSERT_EQ(formats.size(), 2u);
    ASSERT_TRUE(font->RequestCharactersInTexture(reinterpret_cast<const uint16_t*>(text.data()),
                                                 int(text.size()), 0, 0, formats));
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);
    EXPECT_TRUE(font->HasCharacterInTexture('x', 0, 1));
    EXPECT_FALSE(font->HasCharacterInTexture('<', 0, 0));
}

TEST_F(DynamicFontTextureTest, MissingTextureFailsTheRequest) {
    Font* font = NewDynamicFont("DejaVuSans.ttf", 16);
    font->SetTexture(nullptr);
    EXPECT_FALSE(Request(*font, u"a"));
    EXPECT_FALSE(font->RebuildDynamicFontTexture());
    Font* plain = NewFont(); // a static font needs nothing
    EXPECT_TRUE(Request(*plain, u"a"));
}

// Atlas packing of 2D textures.
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/TextureAtlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Packs textures filled with a single byte value into an atlas and checks the atlas's size and
// format, and the rectangle returned for each source. Rectangles are fractions of the atlas, so
// tests multiply them by its size to get back to pixels. The fixture supplies a device that draws
// nothing and a known texture size limit, which PackTextures applies along with the maximum it is
// passed. The placement tree is also tested on its own, without the fixture.
NullGfxDevice* g_Device = nullptr;

class TextureAtlasTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Texture2D::RegisterClass(); };
        options.installServices = [] {
            g_Device = new NullGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    // The limit is global, so it is saved before being set to 4096. A test may lower it further
    // without cleaning up, since TearDown puts the saved value back.
    void SetUp() override {
        EngineWorldTest::SetUp();
        m_SavedMax = gGraphicsCaps.maxTextureSize;
        gGraphicsCaps.maxTextureSize = 4096;
    }
    void TearDown() override {
        gGraphicsCaps.maxTextureSize = m_SavedMax;
        EngineWorldTest::TearDown();
    }
    // The fill covers the complete size, mip maps included, so any byte found in the atlas tells
    // which source it came from. EXPECT is used because ASSERT macros need a function returning
    // void.
    Texture2D* Make(int w, int h, TextureFormat f, bool mips, uint8_t fill) {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(t->InitTexture(w, h, f, mips ? 1 : 0, 1));
        std::memset(t->GetRawImageData(), fill, static_cast<size_t>(t->GetCompleteImageSize()));
        return t;
    }
    int m_SavedMax = 0;
};

void ExpectRect(const AtlasRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// A null source gets an empty rectangle, and a source listed twice shares one place: only two
// 256-wide images are laid out, which makes the atlas 512x256 and each width 256 / 512 = 0.5.
TEST_F(TextureAtlasTest, TwoSourcesSideBySide) {
    Texture2D* a = Make(256, 256, kTexFormatARGB32, false, 0x11);
    Texture2D* b = Make(256, 256, kTexFormatARGB32, false, 0x22);
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    Texture2D* sources[4] = {a, nullptr, b, a};
    AtlasRect rects[4];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 4, sources, rects, 0, true, false));
    EXPECT_EQ(atlas->GetDataWidth(), 512);
    EXPECT_EQ(atlas->GetDataHeight(), 256);
    ExpectRect(rects[0], 0, 0, 0.5f, 1);
    ExpectRect(rects[1], 0, 0, 0, 0);
    ExpectRect(rects[2], 0.5f, 0, 0.5f, 1);
    ExpectRect(rects[3], 0, 0, 0.5f, 1);
    ImageReference image;
    ASSERT_TRUE(atlas->GetImageReference(&image));
    // Pixel 100 of the row lies in the first image, which spans 0 to 255, and pixel 300 in the
    // second; each pixel takes four bytes.
    EXPECT_EQ(image.GetRowPtr(10)[100 * 4], 0x11);
    EXPECT_EQ(image.GetRowPtr(10)[300 * 4], 0x22);
    EXPECT_TRUE(atlas->IsUploaded());
}

// Three 1024-wide images cannot fit a 1024 atlas, so all are reduced to 432. Two stand side by
// side, using 864 of the 1024 pixels, and the third starts the next row at 432.
TEST_F(TextureAtlasTest, ShrinksToFit) {
    Texture2D* sources[3] = {Make(1024, 1024, kTexFormatRGBA32, false, 1),
                             Make(1024, 1024, kTexFormatRGBA32, false, 2),
                             Make(1024, 1024, kTexFormatRGBA32, false, 3)};
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    AtlasRect rects[3];
    ASSERT_TRUE(PackTextures(*atlas, 1024, 3, sources, rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 1024);
    EXPECT_FLOAT_EQ(rects[0].width, 432.0f / 1024.0f);
    EXPECT_FLOAT_EQ(rects[1].x, 432.0f / 1024.0f);
    EXPECT_FLOAT_EQ(rects[2].y, 432.0f / 1024.0f);
}

// A maximum that is not a power of two (a device limit of 1000) still bounds the atlas: a side
// that grows stops at the maximum instead of doubling past it.
TEST_F(TextureAtlasTest, GrowingStopsAtAMaximumThatIsNoPowerOfTwo) {
    gGraphicsCaps.maxTextureSize = 1000;
    Texture2D* sources[2] = {Make(600, 300, kTexFormatRGBA32, false, 1),
                             Make(600, 300, kTexFormatRGBA32, false, 2)};
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    AtlasRect rects[2];
    // The device limit of 1000 wins over the 2048 passed here. Two widths of 600 would need 1200,
    // so the images are stacked: 600 / 1000 = 0.6 wide, with the second starting at 300 / 1000 =
    // 0.3.
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, sources, rects, 0, false, false));
    EXPECT_EQ(atlas->GetDataWidth(), 1000);
    EXPECT_EQ(atlas->GetDataHeight(), 1000);
    ExpectRect(rects[0], 0, 0, 0.6f, 0.3f);
    ExpectRect(rects[1], 0, 0.3f, 0.6f, 0.3f);
}

// Sources of different DXT formats are packed without decoding. The atlas takes DXT5, the one with
// room for alpha, and each image has to start on a multiple of four pixels, since blocks cannot be
// split.
TEST_F(TextureAtlasTest, CompressedSourcesKeepBlocks) {
    Texture2D* a = Make(8, 8, kTexFormatDXT5, true, 0x5A);
    Texture2D* b = Make(4, 4, kTexFormatDXT1, true, 0x3C);
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    Texture2D* sources[2] = {a, b};
    AtlasRect rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 2048, 2, sources, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatDXT5);
    for (const AtlasRect& r : rects) {
        EXPECT_EQ(static_cast<int>(r.x * atlas->GetDataWidth()) % 4, 0);
        EXPECT_EQ(static_cast<int>(r.y * atlas->GetDataHeight()) % 4, 0);
    }
    // The DXT1 source arrives with an opaque explicit alpha block.
    const int bx = static_cast<int>(rects[1].x * atlas->GetDataWidth()) / 4;
    const int by = static_cast<int>(rects[1].y * atlas->GetDataHeight()) / 4;
    // A DXT5 block is 16 bytes, eight of alpha followed by eight of colour, and a row holds a
    // quarter of the width in blocks. Byte 0 is thus the first alpha endpoint, and byte 8 the
    // first byte copied from the DXT1 block.
    const uint8_t* block = atlas->GetRawImageData() + (by * (atlas->GetDataWidth() / 4) + bx) * 16;
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(block[8], 0x3C);
}

// One halving brings 64 down to the maximum of 32. Scaling works on pixels, not blocks, so the
// atlas cannot keep the DXT1 format of its source.
TEST_F(TextureAtlasTest, OversizedSourceIsHalvedAndUncompressed) {
    Texture2D* big = Make(64, 64, kTexFormatDXT1, false, 0);
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    Texture2D* sources[1] = {big};
    AtlasRect rects[1];
    ASSERT_TRUE(PackTextures(*atlas, 32, 1, sources, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(atlas->GetDataWidth(), 32);
}

TEST_F(TextureAtlasTest, SixteenBitAtlas) {
    const bool argb = gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444];
    const bool rgba = gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444];
    // With only one of the two 16-bit layouts marked as supported, the atlas has to settle on
    // RGBA4444.
    gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = false;
    gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444] = true;
    Texture2D* sources[2] = {Make(8, 8, kTexFormatRGBA4444, false, 1),
                             Make(8, 8, kTexFormatRGBA4444, false, 2)};
    Texture2D* atlas = Make(4, 4, kTexFormatARGB32, false, 0);
    AtlasRect rects[2];
    ASSERT_TRUE(PackTextures(*atlas, 64, 2, sources, rects, 0, false, false));
    EXPECT_EQ(atlas->GetTextureFormat(), kTexFormatRGBA4444);
    // TearDown restores only the size limit, so these two global flags are put back here.
    gGraphicsCaps.supportsTextureFormat[kTexFormatARGB4444] = argb;
    gGraphicsCaps.supportsTextureFormat[kTexFormatRGBA4444] = rgba;
}

// The first insert takes columns 0 to 5 at full height, which leaves free space from column 6. The
// aligned second insert moves up to the next multiple of four, 8. A width of 20 exceeds the
// 16-wide root and gives a null pointer.
TEST(PackingNode, SplitsAndAligns) {
    PackingNode root;
    root.width = 16;
    root.height = 16;
    PackingNode* a = root.Insert(6, 16, 0, true);
    ASSERT_NE(a, nullptr);
    PackingNode* b = root.Insert(4, 4, 0, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(static_cast<int>(b->x) % 4, 0);
    EXPECT_EQ(b->x, 8.0f);
    EXPECT_EQ(root.Insert(20, 1, 0, false), nullptr);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT

// Pixel reads and writes of 2D textures and raw images.
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturePixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// File scope lets the install and uninstall lambdas, which capture nothing, share the device.
NullGfxDevice* g_Device = nullptr;

class TexturePixelsTest : public EngineWorldTest {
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
        // The device pointers are cleared before the delete, so neither accessor is left holding a
        // freed device.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    // Creates a texture named "px", the name NoDataMessages looks for in the log. The pixel memory
    // is zeroed across all images, so a test can rely on untouched pixels being 0; the null check
    // covers textures that keep no CPU copy.
    Texture2D* Make(int w, int h, TextureFormat f, int flags = 0, int images = 1) {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        t->SetName("px");
        EXPECT_TRUE(t->InitTexture(w, h, f, flags, images));
        if (t->GetRawImageData() != nullptr)
            std::memset(t->GetRawImageData(), 0,
                        static_cast<size_t>(t->GetCompleteImageSize() * images));
        return t;
    }
};

void ExpectColor(const ColorRGBAf& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST_F(TexturePixelsTest, AddressingWrapsOrClamps) {
    Texture2D* t = Make(8, 2, kTexFormatRGBA32);
    // The default mode repeats, so x = -1 in a width of 8 lands on pixel 7, whose red byte is at 7
    // * 4 = 28.
    t->SetPixel(0, -1, 0, ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(t->GetRawImageData()[7 * 4], 255);
    t->SetWrapMode(kTexWrapClamp);
    // With clamping the same x = -1 lands on pixel 0, and byte 1 is its green. Reading x = 100
    // then clamps to pixel 7, which still holds the red written earlier.
    t->SetPixel(0, -1, 0, ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(t->GetRawImageData()[1], 255);
    ExpectColor(t->GetPixel(0, 100, 0), 1, 0, 0, 1);
    EngineLogCapture log;
    // The first argument is the image index. This texture has one image, so a write to image 1 is
    // logged, and a read from image 3 yields white.
    t->SetPixel(1, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count("SetPixel called on an undefined image (valid values are 0 - 0"), 1);
    ExpectColor(t->GetPixel(3, 0, 0), 1, 1, 1, 1);
}

TEST_F(TexturePixelsTest, FormatReads) {
    // The 4444 rows fix an uneven expansion: the high nibble of each byte is multiplied by 16, the
    // low nibble by 17. Bytes 5A F0 form 0xF05A, so red is 15 x 16 = 240, green 0, blue 5 x 16 =
    // 80 and alpha 10 x 17 = 170. The 32-bit rows name their channels in memory order, and formats
    // without alpha read as opaque.
    struct Case {
        TextureFormat format;
        std::vector<uint8_t> bytes;
        float r, g, b, a;
    } cases[] = {
        {kTexFormatARGB4444, {0xFF, 0xFF}, 1, 240 / 255.0f, 1, 240 / 255.0f},
        {kTexFormatRGBA4444, {0x5A, 0xF0}, 240 / 255.0f, 0, 80 / 255.0f, 10 * 17 / 255.0f},
        {kTexFormatRGB565, {0x1F, 0xF8}, 1, 0, 1, 1},
        {kTexFormatAlpha8, {51}, 1, 1, 1, 0.2f},
        {kTexFormatARGB32, {255, 0, 51, 102}, 0, 0.2f, 0.4f, 1},
        {kTexFormatBGRA32, {0, 51, 102, 255}, 0.4f, 0.2f, 0, 1},
        {kTexFormatRGB24, {255, 0, 51}, 1, 0, 0.2f, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels = c.bytes;
        // Padding to 16 bytes keeps a load wider than the pixel inside the vector.
        pixels.resize(16);
        const ColorRGBAf got =
            PixelColor32ToFloat(GetImagePixel(pixels.data(), 1, 1, c.format, true, 0, 0));
        SCOPED_TRACE(c.format);
        ExpectColor(got, c.r, c.g, c.b, c.a);
    }
    EngineLogCapture log;
    const uint8_t etc[8] = {};
    // A format the reader refuses gives opaque white plus one log line, so callers cannot detect
    // the refusal from the colour.
    EXPECT_EQ(GetImagePixel(etc, 4, 4, kTexFormatETC2_RGB, true, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(log.Count("needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"), 1);
    // DXT reads decode the block: c0 white, all indices 0.
    const uint8_t dxt1[8] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(GetImagePixel(dxt1, 4, 4, kTexFormatDXT1, true, 3, 3), 0xFFFFFFFFu);
    // Despite the name this block reads white: 0x55 holds four 2-bit indices of 1, and index 1
    // selects the second endpoint, 0xFFFF.
    const uint8_t dxt1Black[8] = {0, 0, 0xFF, 0xFF, 0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(GetImagePixel(dxt1Black, 4, 4, kTexFormatDXT1, true, 2, 1), 0xFFFFFFFFu);
}

TEST_F(TexturePixelsTest, Bilinear) {
    Texture2D* t = Make(2, 2, kTexFormatRGBA32);
    t->SetPixel(0, 1, 1, ColorRGBAf(1, 0, 0, 1));
    // x0 = y0 = 1; the +1 neighbours wrap; weights 0 and 1.
    ExpectColor(t->GetPixelBilinear(0, 0.5f, 0.5f), 1, 0, 0, 1);
    // Coordinates are scaled by the size with no half-texel shift: 0.25 x 2 = 0.5, so x lies
    // halfway between pixel 0 (black) and pixel 1 (red), while y = 1 exactly. Red is therefore
    // 0.5.
    ColorRGBAf mid = t->GetPixelBilinear(0, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
}

TEST_F(TexturePixelsTest, Blocks) {
    Texture2D* t = Make(8, 8, kTexFormatRGB565, Texture2D::kMipmapMask);
    std::vector<ColorRGBAf> colors(16, ColorRGBAf(1, 0.5f, 0, 1));
    EngineLogCapture log;
    // The count of 15 is one short of 4 x 4, so the write is refused with a message.
    t->SetPixels(0, 0, 4, 4, 15, colors.data());
    EXPECT_EQ(log.CountExact("Array size must be at least width*height"), 1);
    // An empty rectangle is ignored silently: the log still holds just the line from the previous
    // call.
    t->SetPixels(0, 0, 0, 4, 0, colors.data());
    EXPECT_EQ(log.Logs().size(), 1u);
    t->SetPixels(2, 2, 4, 4, 16, colors.data());
    std::vector<ColorRGBAf> out(16);
    EXPECT_FALSE(t->GetPixels(6, 0, 4, 1, 0, 0, out.data()));
    EXPECT_EQ(log.CountExact("Texture rectangle is out of bounds (6 + 4 > 8)"), 1);
    ASSERT_TRUE(t->GetPixels(2, 2, 4, 4, 0, 0, out.data()));
    EXPECT_FLOAT_EQ(out[15].r, 1.0f);
    // Green 0.5 is stored in 6 bits as 32. Reading repeats the top bits at the bottom, 128 | 2 =
    // 130, so the value comes back as 130/255 and not as 0.5.
    EXPECT_FLOAT_EQ(out[15].g, static_cast<float>((32 << 2) | (32 >> 4)) / 255.0f);
    // An 8 x 8 texture has levels 0 to 3, so level 9 is refused.
    EXPECT_FALSE(t->GetPixels(0, 0, 1, 1, 9, 0, out.data()));
    EXPECT_EQ(log.CountExact("Invalid mip level"), 1);
    // Level 1 of 8 x 8 is 4 x 4.
    t->SetPixels(0, 0, 4, 4, 16, colors.data(), 1);
    ASSERT_TRUE(t->GetPixels(3, 3, 1, 1, 1, 0, out.data()));
    EXPECT_FLOAT_EQ(out[0].b, 0.0f);
}

// Single writes by format: bytes below 0 saturate to 0, above 1 to the field's maximum, else
// round; formats the table does not write are refused and keep their bytes.
TEST_F(TexturePixelsTest, SingleWritesByFormat) {
    // Each component exercises one rule: -0.5 saturates to 0, 0.5 rounds from 127.5 up to 128, 2.0
    // saturates to 255 and 0.2 becomes 51.
    const ColorRGBAf color(-0.5f, 0.5f, 2.0f, 0.2f);
    struct Case {
        TextureFormat format;
        std::vector<uint8_t> bytes; // of the pixel, from 0xAA
        bool refused;
    } cases[] = {
        {kTexFormatAlpha8, {51}, false},
        {kTexFormatRGB24, {0, 128, 255}, false},
        {kTexFormatRGBA32, {0, 128, 255, 51}, false},
        {kTexFormatARGB32, {51, 0, 128, 255}, false},
        // r 0, g (int)(0.5 x 63 + 0.5) = 32, b 0x1F: 0x041F.
        {kTexFormatRGB565, {0x1F, 0x04}, false},
        {kTexFormatBGRA32, {0xAA, 0xAA, 0xAA, 0xAA}, true},
        {kTexFormatARGB4444, {0xAA, 0xAA}, true},
        {kTexFormatRGBA4444, {0xAA, 0xAA}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The 0xAA fill makes a refused write visible as unchanged bytes.
        std::vector<uint8_t> pixels(16, 0xAA);
        ImageReference image(1, 1, GetBytesFromTextureFormat(c.format), c.format, pixels.data());
        EngineLogCapture log;
        // In a 1 x 1 image both wrapping and clamping bring (5, -3) to the single pixel, so the
        // coordinates do not affect the expected bytes.
        SetImagePixel(image, 5, -3, true, color);
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + long(c.bytes.size())),
                  c.bytes);
        EXPECT_EQ(
            log.CountExact("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or "
                           "Alpha8"),
            c.refused ? 1 : 0);
    }
}

// Block reads check the size first, then write one message per failing bound in the order
// x, y, right, bottom: the last one written is logged.
TEST_F(TexturePixelsTest, BlockReadRefusalsLogTheLastFailingBound) {
    const std::vector<uint8_t> pixels(8 * 4 * 4, 0);
    // The row at (-1, -2) with width 10 fails on x, y and right, since -1 + 10 = 9 exceeds 8, so
    // the right bound is reported. At (7, 3) with size 2 x 2 both right and bottom fail, and
    // bottom wins. The row at (-9, -9) with zero width shows that the size check returns before
    // the bounds are looked at.
    struct Case {
        TextureFormat format;
        int x, y, w, h;
        const char* message;
    } cases[] = {
        {kTexFormatRGBA32, 0, 0, 0, 1, "Width and height must be positive"},
        {kTexFormatRGBA32, -9, -9, 0, 1, "Width and height must be positive"},
        {kTexFormatRGBA32, -1, 0, 1, 1, "Texture rectangle is out of bounds (-1 < 0)"},
        {kTexFormatRGBA32, -1, -2, 1, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {kTexFormatRGBA32, -1, -2, 10, 1, "Texture rectangle is out of bounds (-1 + 10 > 8)"},
        {kTexFormatRGBA32, 7, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {kTexFormatARGB4444, 0, 0, 1, 1,
         "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"},
        {kTexFormatPVRTC_RGBA4, 0, 0, 1, 1,
         "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The source pixels are zero, so 0.5 can remain in the output only if nothing was written
        // to it.
        std::vector<ColorRGBAf> out(4, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
        EngineLogCapture log;
        EXPECT_FALSE(
            GetImagePixelBlock(pixels.data(), 8, 4, c.format, c.x, c.y, c.w, c.h, out.data()));
        EXPECT_EQ(log.Logs().size(), 1u);
        EXPECT_EQ(log.CountExact(c.message), 1);
        EXPECT_FLOAT_EQ(out[0].r, 0.5f); // output untouched
    }
}

// Block writes refuse a compressed format before anything else, then the size, the colour
// count and the bounds, and change nothing when they refuse.
TEST_F(TexturePixelsTest, BlockWriteRefusalsComeInOrder) {
    const char* unsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or "
                              "Alpha8";
    // The first four rows all start at x = -1 and remove one earlier fault at a time: format, then
    // size, then colour count, which leaves the bounds. The last two rows have a valid rectangle
    // and count, so the format alone causes the refusal, although neither format is compressed.
    struct Case {
        TextureFormat format;
        int x, y, w, h, count;
        const char* message;
    } cases[] = {
        {kTexFormatDXT1, -1, 0, 0, 1, 0, unsupported},
        {kTexFormatRGBA32, -1, 0, 0, 1, 0, "Width and height must be positive"},
        {kTexFormatRGBA32, -1, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, -1, 0, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 7, 0, 2, 1, 2, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 0, 3, 1, 2, 2, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 1, 1, 1, unsupported},
        {kTexFormatARGB4444, 0, 0, 1, 1, 1, unsupported},
    };
    const std::vector<ColorRGBAf> colors(4, ColorRGBAf(1, 1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<uint8_t> pixels(8 * 4 * 4, 0);
        EngineLogCapture log;
        EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 8, 4, c.format, c.x, c.y, c.w, c.h, c.count,
                                        colors.data()));
        EXPECT_EQ(log.Logs().size(), 1u);
        EXPECT_EQ(log.CountExact(c.message), 1);
        // The colours are white and the buffer starts at zero, so a single stored pixel would
        // lower this count.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0), std::ptrdiff_t(pixels.size()));
    }
}

TEST_F(TexturePixelsTest, Pixels32) {
    Texture2D* t = Make(2, 1, kTexFormatARGB32);
    t->SetPixel(0, 1, 0, ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    uint32_t out[2] = {};
    ASSERT_TRUE(t->GetPixels32(0, out));
    // The packed result has red in the lowest byte whatever the texture's own layout: 0.2, 0.4 and
    // 0.6 become 0x33, 0x66 and 0x99 below alpha 0xFF.
    EXPECT_EQ(out[1], 0xFF996633u);
    // A 64 x 64 PVRTC level 3 gives 8 x 8 colours.
    Texture2D* pvr = Make(64, 64, kTexFormatPVRTC_RGBA4, Texture2D::kMipmapMask);
    // The marker value shows which entries were written: 64 >> 3 = 8 per side, so exactly these 64
    // must be replaced.
    std::vector<uint32_t> colors(64, 0x12345678u);
    ASSERT_TRUE(pvr->GetPixels32(3, colors.data()));
    for (uint32_t c : colors)
        EXPECT_NE(c, 0x12345678u);
    // A refused compressed format reads white.
    Texture2D* eac = Make(4, 4, kTexFormatEAC_R);
    uint32_t white[16] = {};
    // The call still returns true for this format; only the white fill shows that no pixels were
    // decoded.
    ASSERT_TRUE(eac->GetPixels32(0, white));
    EXPECT_EQ(white[5], 0xFFFFFFFFu);
}

TEST_F(TexturePixelsTest, NoDataMessages) {
    Texture2D* t = Make(2, 2, kTexFormatRGBA32);
    // The second argument gives up the CPU copy after the upload, so later reads have no pixels to
    // use and return white with a log line.
    t->Apply(false, true);
    EngineLogCapture log;
    ExpectColor(t->GetPixel(0, 0, 0), 1, 1, 1, 1);
    EXPECT_EQ(log.Count("Texture 'px' is not readable"), 1);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT

// The blitter, the integer converters and the image operations, against hand-computed values.
#include "Textures/Image.h"
#include "Textures/ImageBlitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Test pixels with tightly packed rows, zeroed at construction. The vector has 16 spare bytes
// after the last pixel, and tests that compare or fill the whole vector cover those too.
struct Buffer {
    int width, height;
    TextureFormat format;
    std::vector<uint8_t> bytes;
    Buffer(int w, int h, TextureFormat f)
        : width(w), height(h), format(f),
          bytes(static_cast<size_t>(w * h * GetBytesFromTextureFormat(f)) + 16, 0) {}
    // The view points into the vector and does not own it, so take a new one after assigning to
    // bytes and do not keep it beyond the Buffer's lifetime.
    ImageReference Ref() {
        return ImageReference(width, height, width * GetBytesFromTextureFormat(format), format,
                              bytes.data());
    }
    // Coordinates are not checked; the caller must stay inside width and height.
    uint8_t* Pixel(int x, int y) {
        return bytes.data() + (y * width + x) * GetBytesFromTextureFormat(format);
    }
    // Reads a 16-bit pixel in the machine's byte order: on little-endian the bytes 0x00, 0xF8 read
    // as 0xF800.
    uint16_t Word(int x, int y) {
        uint16_t v;
        std::memcpy(&v, Pixel(x, y), 2);
        return v;
    }
    void SetWord(int x, int y, uint16_t v) { std::memcpy(Pixel(x, y), &v, 2); }
};

// One pixel converted from one format into another (optionally through nearest scaling).
std::vector<uint8_t> ConvertOne(TextureFormat from, std::vector<uint8_t> pixel, TextureFormat to,
                                bool scaled = false) {
    Buffer src(1, 1, from);
    std::memcpy(src.bytes.data(), pixel.data(), pixel.size());
    // A destination of two pixels makes BLIT_SCALE really scale. Both of its pixels come from the
    // single source pixel, so the first one is enough for the result.
    Buffer dst(scaled ? 2 : 1, 1, to);
    dst.Ref().BlitImage(src.Ref(), scaled ? ImageReference::BLIT_SCALE : ImageReference::BLIT_COPY);
    return std::vector<uint8_t>(dst.bytes.begin(),
                                dst.bytes.begin() + GetBytesFromTextureFormat(to));
}

// Both byte lists are in memory order, so 16-bit formats are written low byte first.
struct ConversionCase {
    TextureFormat from;
    std::vector<uint8_t> in;
    TextureFormat to;
    std::vector<uint8_t> out;
};

TEST(PixelBlitter, Conversions) {
    // For BGRA32 to ARGB4444, the top nibbles are A 9, R B, G 7, B 3, giving 0x9B73, stored as
    // 0x73, 0x9B. For RGB24 to RGB565, 0xFF, 0x80, 0x0F become 31, 32 and 1: 0xF800 | 0x0400 |
    // 0x0001 = 0xFC01.
    const ConversionCase cases[] = {
        // RGB24 to RGBA32 sets alpha; RGBA32 to RGB24 drops it.
        {kTexFormatRGB24, {1, 2, 3}, kTexFormatRGBA32, {1, 2, 3, 255}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatRGB24, {1, 2, 3}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatARGB32, {4, 1, 2, 3}},
        {kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatBGRA32, {3, 2, 1, 4}},
        {kTexFormatBGR24, {1, 2, 3}, kTexFormatRGB24, {3, 2, 1}},
        // RGB565 full red: 0xF8, no replication.
        {kTexFormatRGB565, {0x00, 0xF8}, kTexFormatRGBA32, {0xF8, 0, 0, 255}},
        {kTexFormatRGB565, {0xFF, 0xFF}, kTexFormatBGRA32, {0xF8, 0xFC, 0xF8, 255}},
        // Alpha8 carries alpha only.
        {kTexFormatAlpha8, {0x7F}, kTexFormatRGBA32, {0, 0, 0, 0x7F}},
        {kTexFormatRGBA32, {9, 9, 9, 0x42}, kTexFormatAlpha8, {0x42}},
        // ARGB4444 (dedicated) to BGRA32 (ARGB8888): alpha replicated, colour low nibble 0.
        {kTexFormatARGB4444, {0x00, 0x5A}, kTexFormatBGRA32, {0, 0, 0xA0, 0x55}},
        // RGBA4444 is not a known layout: alpha widened by the general rule.
        {kTexFormatRGBA4444, {0x0F, 0x00}, kTexFormatRGBA32, {0, 0, 0, 0xF0}},
        // BGRA32 to ARGB4444 keeps the top nibbles.
        {kTexFormatBGRA32, {0x3C, 0x7D, 0xBE, 0x9F}, kTexFormatARGB4444, {0x73, 0x9B}},
        // RGB565 to ARGB4444 gives full alpha.
        {kTexFormatRGB565, {0x1F, 0x00}, kTexFormatARGB4444, {0x0F, 0xF0}},
        // RGB24 to RGB565.
        {kTexFormatRGB24, {0xFF, 0x80, 0x0F}, kTexFormatRGB565, {0x01, 0xFC}},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(ConvertOne(c.from, c.in, c.to), c.out) << c.from << " -> " << c.to;
        // The scaled path must apply the same conversion as the plain copy, so both are held to
        // one expected value.
        EXPECT_EQ(ConvertOne(c.from, c.in, c.to, true), c.out)
            << c.from << " -> " << c.to << " scaled";
    }
}

// Layouts of the blitter's dedicated pairs reached through raw views.
PixelFormatDesc Layout1555() {
    // The masks are given as red, green, blue, alpha over the pixel's integer value; here alpha is
    // the single bit 15.
    return MakePixelFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000, PixelFormatDesc::kInteger);
}
PixelFormatDesc Layout332() {
    // An alpha mask of 0 means the layout has no alpha.
    return MakePixelFormat(8, 0xE0, 0x1C, 0x03, 0, PixelFormatDesc::kInteger);
}
PixelFormatDesc Layout8888() {
    // BGRA32 bytes read as a little-endian integer are 0xAARRGGBB, which is how the values in the
    // cases below are written.
    return GetPixelFormatDescriptor(kTexFormatBGRA32);
}
PixelFormatDesc Layout4444() {
    return GetPixelFormatDescriptor(kTexFormatARGB4444);
}
PixelFormatDesc Layout565() {
    return GetPixelFormatDescriptor(kTexFormatRGB565);
}
PixelFormatDesc LayoutL8() {
    return MakeLuminancePixelFormat(8, 0xFF, 0, PixelFormatDesc::kInteger);
}

uint32_t ConvertRaw(const PixelFormatDesc& from, uint32_t value, const PixelFormatDesc& to,
                    int mode) {
    uint8_t src[8] = {}, dst[16] = {};
    std::memcpy(src, &value, 4);
    // Builds a row of two equal pixels. The order matters for narrow pixels: with the one-byte
    // value 0x80, the first copy writes 80 00 00 00 and the second puts 80 at byte 1. The other
    // way round, the zeros would wipe out the second pixel. At most 4 + 4 bytes are written, which
    // fills src exactly.
    std::memcpy(src + from.BytesPerPixel(), &value, 4);
    PixelBlitDesc s, d;
    // Mode 0 converts one pixel to one. Other modes stretch two equal pixels to three, so the
    // colour is the same whichever source pixel is sampled.
    s.Init(mode == 0 ? 1 : 2, 1, from.BytesPerPixel() * 2, from, src);
    d.Init(mode == 0 ? 1 : 3, 1, to.BytesPerPixel() * 3, to, dst);
    ConvertImagePixels(d, s, mode);
    uint32_t out = 0;
    // Copying just the destination pixel's bytes into a zeroed integer leaves the upper bits 0 for
    // 8- and 16-bit layouts.
    std::memcpy(&out, dst, static_cast<size_t>(to.BytesPerPixel()));
    return out;
}

TEST(PixelBlitter, DedicatedPairs) {
    struct Case {
        PixelFormatDesc from;
        uint32_t in;
        PixelFormatDesc to;
        uint32_t out;
    };
    // Luminance truncates each weighted channel before adding: for white, 29 + 149 + 76 = 254, not
    // 255. For 0x0821, red, green and blue are all 1; green loses its low bit and becomes 0, so
    // the result is 0x8000 | 0x0400 | 0x0001 = 0x8401.
    const Case cases[] = {
        {Layout332(), 0xFF, Layout565(), 0xE718},    // red 7-5 -> 15-13, green -> 10-8, blue -> 4-3
        {Layout565(), 0xFFFF, Layout1555(), 0xFFFF}, // keeps red, drops green's low bit, sets 15
        {Layout565(), 0x0821, Layout1555(), 0x8401},
        {Layout8888(), 0x80FFFFFF, Layout1555(), 0xFFFF}, // top alpha bit
        {Layout8888(), 0x7FFFFFFF, Layout1555(), 0x7FFF},
        {Layout8888(), 0x9A345678, Layout4444(), 0x9357},
        {Layout1555(), 0x8000 | (1 << 10) | (2 << 5) | 3, Layout565(), (1 << 11) | (4 << 5) | 3},
        {Layout1555(), 0x8000, Layout8888(), 0xFF000000},
        {Layout1555(), 0x7FFF, Layout8888(), 0x00F8F8F8},
        {Layout1555(), 0x8000, Layout4444(), 0xF000},
        {Layout4444(), 0x5A00, Layout8888(), 0x55A00000},
        {Layout565(), 0xFFFF, Layout8888(), 0xFFF8FCF8},
        {Layout8888(), 0xFFFFFFFF, LayoutL8(), 254}, // white gives 254
        {Layout565(), 0xFFFF, LayoutL8(),
         0xF8 * 114 / 1000 + 0xFC * 587 / 1000 + 0xF8 * 299 / 1000},
        {LayoutL8(), 0x80, Layout8888(), 0xFF808080},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertRaw(c.from, c.in, c.to, 0), c.out) << std::hex << c.in;
        EXPECT_EQ(ConvertRaw(c.from, c.in, c.to, 1), c.out) << std::hex << c.in << " scaled";
    }
}

// A 4x4 source over a 2x8 destination overlaps in 2x4 pixels. The source bytes all differ, so a
// pixel taken from the wrong place shows up, and rows 4 to 7 must keep the 0xEE fill.
TEST(PixelBlitter, ClipModeCopiesOverlapOnly) {
    Buffer src(4, 4, kTexFormatRGBA32);
    for (size_t i = 0; i < 64; ++i)
        src.bytes[i] = static_cast<uint8_t>(i);
    Buffer dst(2, 8, kTexFormatARGB32);
    std::fill(dst.bytes.begin(), dst.bytes.end(), 0xEE);
    dst.Ref().BlitImage(src.Ref(), ImageReference::BLIT_COPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x) {
            const uint8_t* p = dst.Pixel(x, y);
            if (y < 4) {
                const uint8_t* s = src.Pixel(x, y);
                EXPECT_EQ(p[0], s[3]);
                EXPECT_EQ(p[1], s[0]);
                EXPECT_EQ(p[3], s[2]);
            } else {
                EXPECT_EQ(p[0], 0xEE);
            }
        }
}

TEST(PixelBlitter, BilinearRGB565) {
    // 2x2 to 3x3 keeps the corners; the middle of red 0 and 31 truncates to 15.
    Buffer src(2, 2, kTexFormatRGB565);
    src.SetWord(0, 0, 0x0000);
    src.SetWord(1, 0, 0xF800);
    src.SetWord(0, 1, 0x07E0);
    src.SetWord(1, 1, 0x001F);
    Buffer dst(3, 3, kTexFormatRGB565);
    dst.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
    EXPECT_EQ(dst.Word(0, 0), 0x0000);
    EXPECT_EQ(dst.Word(2, 0), 0xF800);
    EXPECT_EQ(dst.Word(0, 2), 0x07E0);
    EXPECT_EQ(dst.Word(2, 2), 0x001F);
    // The top five bits are red; (0 + 31) / 2 = 15.5 is cut to 15.
    EXPECT_EQ(dst.Word(1, 0) >> 11, 15);
}

TEST(PixelBlitter, BilinearGeometry) {
    // Minifying a row of 4 to 1 samples its centre: between columns 1 and 2.
    Buffer src(4, 1, kTexFormatRGBA32);
    const uint8_t values[4] = {0, 100, 200, 250};
    for (int x = 0; x < 4; ++x)
        src.Pixel(x, 0)[0] = values[x];
    Buffer one(1, 1, kTexFormatRGBA32);
    one.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
    // The sample position is 4 / 2 - 0.5 = 1.5, so the result is (100 + 200) / 2 = 150.
    EXPECT_EQ(one.Pixel(0, 0)[0], 150);
    // Magnifying 4 to 7: the last pixel is exactly the last source pixel.
    Buffer wide(7, 1, kTexFormatRGBA32);
    wide.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
    EXPECT_EQ(wide.Pixel(0, 0)[0], 0);
    // The step is (4 - 1) / 6 = 0.5 columns, so pixel 6 lands on column 3 with no fraction left.
    EXPECT_EQ(wide.Pixel(6, 0)[0], 250);
    // Different layouts scale with nearest sampling even when filtering is asked for.
    Buffer wideBGRA(7, 1, kTexFormatBGRA32);
    wideBGRA.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
    for (int x = 0; x < 7; ++x) {
        const uint8_t red = wideBGRA.Pixel(x, 0)[2];
        // Byte 2 is red in BGRA32. A blended value such as 50, midway between the first two
        // columns, would show that filtering took place.
        EXPECT_TRUE(red == 0 || red == 100 || red == 200 || red == 250) << x;
    }
    // Nearest 4 to 2 samples columns 1 and 3.
    Buffer half(2, 1, kTexFormatRGBA32);
    half.Ref().BlitImage(src.Ref(), ImageReference::BLIT_SCALE);
    EXPECT_EQ(half.Pixel(0, 0)[0], 100);
    EXPECT_EQ(half.Pixel(1, 0)[0], 250);
}

TEST(PixelBlitter, GeneralBilinearKernel) {
    // RGBA4444 has no dedicated kernel: the 8-bit window interpolates each nibble.
    Buffer src(2, 1, kTexFormatRGBA4444);
    src.SetWord(0, 0, 0x0000);
    src.SetWord(1, 0, 0xF0F0);
    Buffer dst(3, 1, kTexFormatRGBA4444);
    dst.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
    EXPECT_EQ(dst.Word(0, 0), 0x0000);
    EXPECT_EQ(dst.Word(2, 0), 0xF0F0);
    // Halfway between nibbles 0 and 15 is 7.5, cut to 7 in both channels that differ.
    EXPECT_EQ(dst.Word(1, 0), 0x7070);
}

// Four-byte layouts whose channels are whole bytes (RGBA32, ARGB32) go through the general
// kernel's byte path: every channel equals the kernel's formula (16-bit weights, rows and
// columns from the scale set-up) computed here one channel at a time.
TEST(PixelBlitter, ByteChannelBilinearMatchesTheGeneralFormula) {
    // Positions are 16.16 fixed point. Shrinking samples the centre of each covered span: 64 to 32
    // gives step 0x20000 and start 0x8000, which is column 0.5. Otherwise the first pixels line up
    // and the step is rounded down, so the last position cannot pass the last source pixel. The
    // max avoids dividing by zero for a target of one pixel.
    auto axis = [](int from, int to, int& start, int& step) {
        if (to < from) {
            step = (from << 16) / to;
            start = step / 2 - 0x8000;
        } else {
            step = ((from << 16) - 0x10000) / std::max(to - 1, 1);
            start = 0;
        }
    };
    // The weight runs from 0 to 0xFFFF, and a weight of 0 returns a exactly. Byte inputs keep the
    // sum at or below 255 * 0x10000, well inside 32 bits. The shift truncates.
    auto lerp = [](uint32_t a, uint32_t b, uint32_t w) {
        return (a * (0x10000u - w) + b * w) >> 16;
    };
    // A fixed seed gives the same bytes on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    struct Case {
        int sw, sh, dw, dh;
        TextureFormat format;
    };
    // The sizes cover shrinking and enlarging, whole and fractional steps, and a single row, where
    // both source rows are row 0.
    const Case cases[] = {{64, 32, 32, 16, kTexFormatRGBA32},
                          {37, 29, 13, 11, kTexFormatRGBA32},
                          {64, 7, 32, 5, kTexFormatRGBA32},
                          {5, 4, 50, 41, kTexFormatARGB32},
                          {7, 1, 3, 1, kTexFormatARGB32}};
    for (const Case& c : cases) {
        Buffer src(c.sw, c.sh, c.format);
        for (uint8_t& b : src.bytes)
            b = static_cast<uint8_t>(random());
        Buffer dst(c.dw, c.dh, c.format);
        dst.Ref().BlitImage(src.Ref(), ImageReference::BLIT_BILINEAR_SCALE);
        int sx0, sxStep, sy0, syStep;
        axis(c.sw, c.dw, sx0, sxStep);
        axis(c.sh, c.dh, sy0, syStep);
        for (int y = 0; y < c.dh; ++y) {
            const int32_t sy = sy0 + y * syStep;
            const int row = std::min(std::max(sy >> 16, 0), c.sh - 1);
            // On the last row the lower neighbour is the row itself, so no row beyond the image is
            // read.
            const int next = std::min(row + 1, c.sh - 1);
            const uint32_t wy = static_cast<uint32_t>(sy) & 0xFFFFu;
            for (int x = 0; x < c.dw; ++x) {
                const uint32_t sx = static_cast<uint32_t>(sx0 + x * sxStep);
                const int col = static_cast<int>(sx >> 16);
                const uint32_t fx = sx & 0xFFFFu;
                // With no fraction the right neighbour has no weight, and at the last column it
                // would lie outside the row.
                const int col1 = fx != 0 ? col + 1 : col;
                for (int k = 0; k < 4; ++k) {
                    // Columns are blended first, then rows. Each step truncates, so blending in
                    // the other order could differ by one from the kernel.
                    const uint32_t top = lerp(src.Pixel(col, row)[k], src.Pixel(col1, row)[k], fx);
                    const uint32_t bottom =
                        lerp(src.Pixel(col, next)[k], src.Pixel(col1, next)[k], fx);
                    ASSERT_EQ(dst.Pixel(x, y)[k], lerp(top, bottom, wy))
                        << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " at " << x
                        << "," << y << " byte " << k;
                }
            }
        }
    }
}

// Rows of 4-byte pixels go through the general rule several pixels at a time: every pixel
// equals the same pixel converted alone.
TEST(PixelBlitter, WholeRowsConvertLikeSinglePixels) {
    const TextureFormat formats[] = {kTexFormatRGBA32, kTexFormatARGB32, kTexFormatBGRA32};
    std::mt19937 random(5);
    for (const TextureFormat from : formats)
        for (const TextureFormat to : formats) {
            if (from == to)
                continue;
            // A width of 13 is odd, so groups of 2, 4 or 8 pixels leave a remainder and the end of
            // the row is tested along with the groups.
            Buffer src(13, 3, from);
            for (uint8_t& b : src.bytes)
                b = static_cast<uint8_t>(random());
            Buffer dst(13, 3, to);
            dst.Ref().BlitImage(src.Ref(), ImageReference::BLIT_COPY);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 13; ++x) {
                    // The reference is a 1x1 blit of the same four bytes, which has no neighbours
                    // to be grouped with.
                    const std::vector<uint8_t> one = ConvertOne(
                        from, std::vector<uint8_t>(src.Pixel(x, y), src.Pixel(x, y) + 4), to);
                    ASSERT_EQ(std::vector<uint8_t>(dst.Pixel(x, y), dst.Pixel(x, y) + 4), one)
                        << from << " to " << to << " at " << x << "," << y;
                }
        }
}

TEST(PixelBlitter, BlitPixelsAtAndFlip) {
    Buffer src(3, 3, kTexFormatAlpha8);
    for (int i = 0; i < 9; ++i)
        src.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
    Buffer dst(3, 3, kTexFormatAlpha8);
    // The source rows are 1 2 3, 4 5 6, 7 8 9. An offset of -1, -1 cuts off the first row and
    // column, so 5 6 and 8 9 land in the top left corner and the third column stays 0.
    dst.Ref().BlitIntoImage(-1, -1, src.Ref());
    EXPECT_EQ(dst.bytes[0], 5);
    EXPECT_EQ(dst.bytes[1], 6);
    EXPECT_EQ(dst.bytes[3], 8);
    EXPECT_EQ(dst.bytes[4], 9);
    EXPECT_EQ(dst.bytes[2], 0);
    Buffer untouched(3, 3, kTexFormatAlpha8);
    // An offset equal to the width leaves no overlap, so nothing may be written.
    untouched.Ref().BlitIntoImage(3, 0, src.Ref());
    EXPECT_EQ(untouched.bytes, std::vector<uint8_t>(untouched.bytes.size(), 0));

    // The flip works in place through the view: the outer rows swap and the middle row stays.
    src.Ref().FlipImageY();
    EXPECT_EQ(src.bytes[0], 7);
    EXPECT_EQ(src.bytes[3], 4);
    EXPECT_EQ(src.bytes[6], 1);

    BlitRect out;
    // Rectangles are x, y, width, height. The second spans x 2 to 7 and y -1 to 1, so the common
    // part is x 2 to 4 and y 0 to 1.
    EXPECT_TRUE(IntersectBlitRects(out, {0, 0, 4, 4}, {2, -1, 5, 2}));
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 1);
    // Sharing just an edge counts as no intersection.
    EXPECT_FALSE(IntersectBlitRects(out, {0, 0, 4, 4}, {4, 0, 1, 1}));
}

TEST(ImageReference, EmptyViews) {
    uint8_t pixels[64] = {};
    const TextureFormat formats[] = {kTexFormatAlpha16, kTexFormatDXT1, kTexFormatETC2_RGB, 0};
    for (TextureFormat f : formats) {
        ImageReference view(4, 4, 8, f, pixels);
        // A view of an unsupported format is invalid, yet it still reports the format and size it
        // was given, so callers must test IsValid() and not the dimensions.
        EXPECT_FALSE(view.IsValid()) << f;
        EXPECT_EQ(view.GetFormat(), f);
        EXPECT_EQ(view.GetWidth(), 4);
    }
    EXPECT_FALSE(ImageReference(0, 4, 16, kTexFormatRGBA32, pixels).IsValid());
    Buffer target(2, 2, kTexFormatRGBA32);
    target.Ref().BlitImage(ImageReference(2, 2, 4, kTexFormatAlpha16, pixels));
    EXPECT_EQ(target.bytes, std::vector<uint8_t>(target.bytes.size(), 0));
}

TEST(ImageReference, ClipImage) {
    Buffer b(8, 8, kTexFormatRGBA32);
    const ImageReference clipped = b.Ref().ClipImage(-5, 2, 10, 10);
    // A negative x is moved to 0 without shortening the width: 10 is then limited to the image's
    // 8, where a true intersection would give -5 + 10 = 5. The height is 8 - 2 = 6.
    EXPECT_EQ(clipped.GetWidth(), 8);
    EXPECT_EQ(clipped.GetHeight(), 6);
    EXPECT_EQ(clipped.GetImageData(), b.Pixel(0, 2));
    // A start past the right edge gives width 0, not a negative one.
    const ImageReference beyond = b.Ref().ClipImage(9, 0, 4, 4);
    EXPECT_EQ(beyond.GetWidth(), 0);
    EXPECT_FALSE(beyond.IsValid());
    const ImageReference inner = b.Ref().ClipImage(6, 6, 4, 4);
    EXPECT_EQ(inner.GetWidth(), 2);
    // Clipping copies no pixels; the result points into the parent's memory.
    EXPECT_EQ(inner.GetImageData(), b.Pixel(6, 6));
}

TEST(ImageReference, PadImageBorder) {
    Buffer b(4, 4, kTexFormatAlpha8);
    // This assignment shrinks the vector to the 16 pixels, so the view has to be taken afterwards.
    b.bytes = {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Three columns and two rows hold real pixels. Their last column is repeated to the right,
    // then the last row, padding included, is repeated downwards: 4 5 6 6.
    b.Ref().PadImageBorder(3, 2);
    const std::vector<uint8_t> expected = {1, 2, 3, 3, 4, 5, 6, 6, 4, 5, 6, 6, 4, 5, 6, 6};
    EXPECT_EQ(std::vector<uint8_t>(b.bytes.begin(), b.bytes.begin() + 16), expected);
}

TEST(Image, AllocationAndReformat) {
    Image image(3, 2, kTexFormatRGB24);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetRowBytes(), 9);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);
    for (int i = 0; i < 18; ++i)
        image.GetImageData()[i] = static_cast<uint8_t>(10 + i);
    image.ReformatImage(3, 2, kTexFormatRGBA32);
    EXPECT_EQ(image.GetFormat(), kTexFormatRGBA32);
    // The bytes count up from 10, so the second RGB24 pixel starts at byte 3 with 13. In RGBA32 it
    // starts at byte 4, and byte 7 is its filled-in alpha.
    EXPECT_EQ(image.GetImageData()[4], 13);
    EXPECT_EQ(image.GetImageData()[7], 255);
    uint8_t* before = image.GetImageData();
    image.ReformatIfNeeded(3, 2, kTexFormatRGBA32);
    // An unchanged size and format must keep the storage, so pointers to the pixels stay valid.
    EXPECT_EQ(image.GetImageData(), before);
    image.ResizeStorage(2, 2, kTexFormatRGBA32, false);
    // A smaller image reuses the existing block, while the row size shrinks to 2 * 4 bytes.
    EXPECT_EQ(image.GetImageData(), before);
    EXPECT_EQ(image.GetRowBytes(), 8);
    image.ResizeStorage(8, 8, kTexFormatRGBA32, false);
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 8);
    Image compressed(4, 4, kTexFormatDXT5);
    EXPECT_FALSE(compressed.IsValid());
}

TEST(Image, CreateMipMap) {
    std::vector<uint8_t> chain(
        static_cast<size_t>(CalculateFullMipMapChainSize(4, 1, kTexFormatRGBA32)));
    for (int x = 0; x < 4; ++x)
        chain[static_cast<size_t>(x * 4)] = static_cast<uint8_t>(x * 40);
    // The smaller levels are written straight after the first in the same array: 16 bytes for 4x1,
    // then 2x1 at offset 16 and 1x1 at offset 24. The array must therefore have room for the full
    // chain.
    CreateMipMap(chain.data(), 4, 1, 1, kTexFormatRGBA32);
    EXPECT_EQ(chain[16], 20); // 2x1: centres between 0/40 and 80/120
    EXPECT_EQ(chain[20], 100);
    EXPECT_EQ(chain[24], 60); // 1x1
    // 3D: 2x2x2 to 1x1x1 averages the two slices.
    std::vector<uint8_t> volume(2 * 2 * 2 + 1 + 16, 0);
    for (int i = 0; i < 4; ++i) {
        volume[static_cast<size_t>(i)] = 10;
        volume[static_cast<size_t>(4 + i)] = 30;
    }
    CreateMipMap(volume.data(), 2, 2, 2, kTexFormatAlpha8);
    // The base level takes 8 bytes, so the next one starts at index 8: (4 * 10 + 4 * 30) / 8 = 20.
    EXPECT_EQ(volume[8], 20);
}

// Every compressed format copied from a size that is not a multiple of its blocks into a larger
// grid: the copy reads and writes only inside the images as CalculateImageSize counts them (the
// guard bytes after each stay as they were), and with zero fill leaves no byte of the
// destination unset. The ATF formats' images hold no bytes, so nothing is read or written.
TEST(Image, CompressedBlockRowsStayInsideTheImageSizes) {
    constexpr size_t kGuard = 64;
    for (TextureFormat format = 1; format < kTexFormatCount; ++format) {
        if (!IsCompressedTextureFormat(format))
            continue;
        SCOPED_TRACE(format);
        const int pvrtc = format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
        // PVRTC formats get power-of-two sizes; the others start from 100x75, where 75 is not a
        // multiple of a 4-pixel block.
        const int sw = pvrtc ? 64 : 100, sh = pvrtc ? 32 : 75, dw = 128, dh = pvrtc ? 64 : 128;
        const size_t srcBytes = static_cast<size_t>(CalculateImageSize(sw, sh, format));
        const size_t dstBytes = static_cast<size_t>(CalculateImageSize(dw, dh, format));
        std::vector<uint8_t> src(srcBytes + kGuard, 0xAB);
        // Source data and source guard have different values, so a read past the end carries 0x5A
        // into the destination, where it is searched for below.
        std::fill(src.begin() + static_cast<ptrdiff_t>(srcBytes), src.end(), 0x5A);
        std::vector<uint8_t> dst(dstBytes + kGuard, 0xCD);
        CopyCompressedBlockRows(format, src.data(), sw, sh, dst.data(), dw, dh, true);
        // Copied bytes are 0xAB and filled bytes 0, so any 0xCD left inside the image is a byte
        // that was not written.
        EXPECT_EQ(std::count(dst.begin(), dst.begin() + static_cast<ptrdiff_t>(dstBytes), 0xCD), 0);
        EXPECT_EQ(std::count(dst.begin() + static_cast<ptrdiff_t>(dstBytes), dst.end(), 0xCD),
                  static_cast<ptrdiff_t>(kGuard));
        EXPECT_EQ(std::count(dst.begin(), dst.end(), 0x5A), 0); // no byte past the source read
        // For an image of no bytes, dst[0] is already a guard byte and holds 0xCD.
        if (srcBytes > 0) {
            EXPECT_EQ(dst[0], 0xAB);
        }
    }
}

TEST(Image, CompressedBlockRows) {
    const int srcBytes = CalculateImageSize(100, 100, kTexFormatDXT1);
    std::vector<uint8_t> src(static_cast<size_t>(srcBytes), 0xAB);
    std::vector<uint8_t> dst(static_cast<size_t>(CalculateImageSize(128, 128, kTexFormatDXT1)),
                             0xCD);
    CopyCompressedBlockRows(kTexFormatDXT1, src.data(), 100, 100, dst.data(), 128, 128, true);
    for (int row = 0; row < 32; ++row) {
        // DXT1 uses 8 bytes per 4x4 block, so a 128-pixel row of blocks takes 32 * 8 = 256 bytes.
        // The 100-pixel source supplies 25 * 8 = 200 of them in 25 rows; the rest must be zero.
        const uint8_t* r = dst.data() + row * 256;
        if (row < 25) {
            EXPECT_EQ(r[0], 0xAB);
            EXPECT_EQ(r[199], 0xAB);
            EXPECT_EQ(r[200], 0);
            EXPECT_EQ(r[255], 0);
        } else {
            EXPECT_EQ(r[0], 0);
        }
    }
    uint8_t dxt1[16];
    for (int i = 0; i < 16; ++i)
        dxt1[i] = static_cast<uint8_t>(i);
    uint8_t dxt3[64] = {};
    // An 8x4 image is two DXT1 blocks of 8 bytes. Each becomes 16 bytes: 8 of opaque alpha, then
    // the colour block unchanged. The second colour block therefore starts at 16 + 8 and begins
    // with source byte 8.
    ConvertDXT1ToDXT3(dxt1, 8, 4, dxt3, 8);
    EXPECT_EQ(dxt3[0], 0xFF);
    EXPECT_EQ(dxt3[7], 0xFF);
    EXPECT_EQ(dxt3[8], 0);
    EXPECT_EQ(dxt3[16 + 8], 8);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT

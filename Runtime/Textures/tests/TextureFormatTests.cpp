/*
 * Pins down the arithmetic of texture formats: byte sizes of images, mip chains and upload
 * buffers, the traits of each format value, mip selection and the depth sets of render textures.
 * The tests call free functions and share no state, so their order does not matter. Expected
 * results are written as plain numbers and index ranges, so a change to the format numbering or to
 * a size rule fails here.
 */
#include "Textures/TextureFormat.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

struct SizeCase {
    int width, height;
    TextureFormat format;
    int bytes;
};

TEST(TextureFormat, ImageSizes) {
    // Block formats round each side up to whole blocks: 5x5 ASTC 4x4 is 2 x 2 blocks of 16 bytes,
    // 64 in all. PVRTC has a minimum size instead, so 1x1 at 2 bits per pixel is charged as 16x8,
    // which is 32 bytes. Uncompressed rows carry no padding: 3x2 RGB24 is 18. Formats without a
    // computable size, such as the ATF row and the unassigned value 15, give 0.
    const SizeCase cases[] = {
        {256, 256, kTexFormatARGB32, 262144},
        {256, 256, kTexFormatDXT1, 32768},
        {256, 256, kTexFormatDXT5, 65536},
        {1, 1, kTexFormatDXT1, 8},
        {1, 1, kTexFormatDXT5, 16},
        {4, 4, kTexFormatPVRTC_RGBA4, 32},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {32, 32, kTexFormatPVRTC_RGB2, 256},
        {16, 16, kTexFormatPVRTC_RGB4, 128},
        // ETC, EAC and ETC2 levels are whole 4x4 blocks.
        {5, 5, kTexFormatETC_RGB4, 32},
        {1, 1, kTexFormatETC2_RGB, 8},
        {6, 2, kTexFormatEAC_R, 16},
        {5, 5, kTexFormatETC2_RGBA8, 64},
        {3, 3, kTexFormatEAC_RG_SIGNED, 16},
        {8, 8, kTexFormatATC_RGB4, 32},
        {8, 8, kTexFormatATC_RGBA8, 64},
        {64, 64, kTexFormatATF_RGB_JPG, 0},
        {5, 5, kTexFormatASTC_RGB_4x4, 64},
        {12, 12, kTexFormatASTC_RGBA_12x12, 16},
        {11, 11, kTexFormatASTC_RGB_10x10, 64},
        {3, 2, kTexFormatRGB24, 18},
        {3, 2, kTexFormatARGBFloat, 96},
        {3, 2, kTexFormatRGBAHalf, 48},
        {3, 2, 15, 0},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " format " << c.format;
    // Uploads count 24-bit formats at 4 bytes per pixel, 4 x 4 x 4 = 64, while 16-bit RGB565 stays
    // at 2.
    EXPECT_EQ(CalculateUploadImageSize(4, 4, kTexFormatRGB24), 64);
    EXPECT_EQ(CalculateUploadImageSize(4, 4, kTexFormatBGR24), 64);
    EXPECT_EQ(CalculateUploadImageSize(4, 4, kTexFormatRGB565), 32);
}

TEST(TextureFormat, FormatSets) {
    // The range runs past both ends of the valid values and across the gaps at 15, 16, 18 to 29
    // and 37.
    for (int f = -1; f < 70; ++f) {
        const bool valid =
            (f >= 1 && f <= 14) || f == 17 || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
        const bool compressed =
            (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
        EXPECT_EQ(IsValidTextureFormat(f), valid) << f;
        EXPECT_EQ(IsCompressedTextureFormat(f), compressed) << f;
        if (compressed) {
            EXPECT_EQ(GetBytesFromTextureFormat(f), 0) << f;
            EXPECT_EQ(GetRowBytesFromWidthAndFormat(100, f), 0) << f;
        }
        // Some compressed formats, 30 to 33, 38 to 40 and 48 to 59, report a block size of 1, so
        // this value alone cannot tell compressed from uncompressed.
        const bool block4 = (f >= 10 && f <= 12) || (f >= 34 && f <= 36) || (f >= 41 && f <= 47);
        EXPECT_EQ(GetTextureFormatBlockSize(f), block4 ? 4 : 1) << f;
    }
    EXPECT_EQ(GetMaxBytesPerPixel(), 16);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatARGBFloat), 16);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatRGBAHalf), 8);
    EXPECT_EQ(GetBytesFromTextureFormat(kTexFormatAlpha16), 2);
    EXPECT_EQ(GetMinimumTextureSizeForFormat(kTexFormatPVRTC_RGBA2), 16);
    EXPECT_EQ(GetMinimumTextureSizeForFormat(kTexFormatPVRTC_RGB4), 8);
    EXPECT_EQ(GetMinimumTextureSizeForFormat(kTexFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetMinimumTextureSizeForFormat(kTexFormatASTC_RGB_8x8), 1);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatDXT1), 8);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatETC2_RGBA1), 8);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatEAC_RG), 16);
    EXPECT_EQ(GetCompressedBlockBytes(kTexFormatDXT5), 16);
    EXPECT_STREQ(GetTextureFormatString(kTexFormatETC2_RGBA8), "ETC2_RGBA8");
    EXPECT_STREQ(GetTextureFormatString(37), "");
}

TEST(TextureFormat, MipChains) {
    EXPECT_EQ(CalculateMipMapCount3D(256, 256, 1), 9);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount3D(1, 8, 1), 4);
    // The largest of the three sides decides the count: depth 17 gives 17, 8, 4, 2, 1.
    EXPECT_EQ(CalculateMipMapCount3D(3, 2, 17), 5);
    EXPECT_EQ(CalculateFullMipMapChainSize(256, 256, kTexFormatARGB32), 349524);
    // 1 x 8: levels of 1x8, 1x4, 1x2, 1x1.
    EXPECT_EQ(CalculateFullMipMapChainSize(1, 8, kTexFormatAlpha8), 8 + 4 + 2 + 1);
    EXPECT_EQ(CalculateMipMapChainSize(256, 256, kTexFormatARGB32, 1), 262144);
    EXPECT_EQ(CalculateMipMapChainSize(256, 256, kTexFormatARGB32, 2), 262144 + 65536);
    // A zero side or a zero level count gives an empty chain, not an error.
    EXPECT_EQ(CalculateMipMapChainSize(0, 256, kTexFormatARGB32, 3), 0);
    EXPECT_EQ(CalculateMipMapChainSize(4, 4, kTexFormatARGB32, 0), 0);
    // DXT levels below a block still take a whole block.
    EXPECT_EQ(CalculateFullMipMapChainSize(8, 8, kTexFormatDXT1), 32 + 8 + 8 + 8);
    // 64-bit arithmetic for sizes a file may claim.
    EXPECT_EQ(CalculateMipMapChainSize64(10000, 10000, kTexFormatARGBFloat, 14),
              CalculateMipMapChainSize64(10000, 10000, kTexFormatARGBFloat, 13) +
                  CalculateImageSize64(1, 1, kTexFormatARGBFloat));
    EXPECT_GT(CalculateMipMapChainSize64(12000, 12000, kTexFormatARGBFloat, 14), 2147483647LL);
    // The top level alone is 12000 x 12000 x 16 = 2304000000 bytes, so the 32-bit variant
    // saturates at the largest int instead of wrapping to a negative size.
    EXPECT_EQ(CalculateMipMapChainSize(12000, 12000, kTexFormatARGBFloat, 14), 2147483647);
}

TEST(TextureFormat, MipLevelForSize) {
    // The expected level is the first whose two sides both fit the target: 512x256 becomes
    // 256x128, then 128x64, so level 2. A 100x100 image needs level 1 (50x50) for 64x64, and an
    // image already smaller than the target stays at level 0.
    EXPECT_EQ(CalculateMipLevelForSize(512, 256, 128, 128), 2);
    EXPECT_EQ(CalculateMipLevelForSize(100, 100, 64, 64), 1);
    EXPECT_EQ(CalculateMipLevelForSize(64, 64, 128, 128), 0);
    EXPECT_EQ(CalculateMipLevelForSize(256, 1024, 256, 256), 2);
}

TEST(TextureFormat, RenderTextureFormats) {
    for (int f = 0; f < 20; ++f) {
        EXPECT_EQ(IsDepthRTFormat(f), f == 1 || f == 3) << f;
        EXPECT_EQ(IsDepthOrHalfRTFormat(f), f == 1 || f == 2 || f == 3 || f == 13 || f == 15) << f;
    }
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT

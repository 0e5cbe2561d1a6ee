/*
 * Turns a format number and a size into bytes per pixel, block layout, image size and mip count.
 * CalculateImageSize64 does the sizing in 64 bits and the chain sum calls it once per level; the
 * int versions wrap these two and cap the result at the int maximum. The format tests rely on runs
 * of consecutive numbers and two tables are indexed by the number itself, so adding or moving a
 * format means updating the tables, the ranges and the switches together.
 */
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// Indexed by format number, so the entries must stay in enum order; a 0 marks compressed formats
// and unused numbers alike.
const int kBytesPerPixel[kTexFormatCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, // 0-9
    0, 0, 0, 2, 4, 0, 0,  8, 0, 0, // 10-19
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 20-29
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 30-39
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 40-49
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 50-59
};

const char* const kFormatNames[kTexFormatCount] = {
    "",
    "Alpha8",
    "ARGB4444",
    "RGB24",
    "RGBA32",
    "ARGB32",
    "ARGBFloat",
    "RGB565",
    "BGR24",
    "Alpha16",
    "DXT1",
    "DXT3",
    "DXT5",
    "RGBA4444",
    "BGRA32",
    "",
    "",
    "RGBAHalf",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "PVRTC_RGB2",
    "PVRTC_RGBA2",
    "PVRTC_RGB4",
    "PVRTC_RGBA4",
    "ETC_RGB4",
    "ATC_RGB4",
    "ATC_RGBA8",
    "",
    "ATF_RGB_DXT1",
    "ATF_RGBA_JPG",
    "ATF_RGB_JPG",
    "EAC_R",
    "EAC_R_SIGNED",
    "EAC_RG",
    "EAC_RG_SIGNED",
    "ETC2_RGB",
    "ETC2_RGBA1",
    "ETC2_RGBA8",
    "ASTC_RGB_4x4",
    "ASTC_RGB_5x5",
    "ASTC_RGB_6x6",
    "ASTC_RGB_8x8",
    "ASTC_RGB_10x10",
    "ASTC_RGB_12x12",
    "ASTC_RGBA_4x4",
    "ASTC_RGBA_5x5",
    "ASTC_RGBA_6x6",
    "ASTC_RGBA_8x8",
    "ASTC_RGBA_10x10",
    "ASTC_RGBA_12x12",
};

// The three ranges rely on the enum keeping the DXT, ETC/ATC and EAC/ETC2 numbers consecutive.
// PVRTC and ASTC fall outside them and are sized separately.
bool IsFourByFourBlockFormat(TextureFormat f) {
    return (f >= kTexFormatDXT1 && f <= kTexFormatDXT5) ||
           (f >= kTexFormatETC_RGB4 && f <= kTexFormatATC_RGBA8) ||
           (f >= kTexFormatEAC_R && f <= kTexFormatETC2_RGBA8);
}

// The RGB and RGBA runs list their block sizes in the same order, so one table serves both: format
// 57 gives index 57 - 54 = 3, an edge of 8. The 0 for other formats doubles as the "not ASTC"
// answer.
int AstcBlockEdge(TextureFormat f) {
    static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
    if (f >= kTexFormatASTC_RGB_4x4 && f <= kTexFormatASTC_RGB_12x12)
        return kEdges[f - kTexFormatASTC_RGB_4x4];
    if (f >= kTexFormatASTC_RGBA_4x4 && f <= kTexFormatASTC_RGBA_12x12)
        return kEdges[f - kTexFormatASTC_RGBA_4x4];
    return 0;
}

// Caps the upper end alone, as negative widths and heights have already been counted as 0.
int32_t SaturateToInt(int64_t value) {
    return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(value);
}

} // namespace

int GetBytesFromTextureFormat(TextureFormat format) {
    return format >= 0 && format < kTexFormatCount ? kBytesPerPixel[format] : 0;
}

int GetMaxBytesPerPixel() {
    return 16;
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format) {
    return width * GetBytesFromTextureFormat(format);
}

bool IsValidTextureFormat(TextureFormat f) {
    return (f >= 1 && f <= 14) || f == kTexFormatRGBAHalf || (f >= 30 && f <= 36) ||
           (f >= 38 && f <= 59);
}

bool IsCompressedTextureFormat(TextureFormat f) {
    return (f >= 10 && f <= 12) || (f >= 30 && f <= 36) || (f >= 38 && f <= 59);
}

int GetTextureFormatBlockSize(TextureFormat format) {
    return IsFourByFourBlockFormat(format) ? 4 : 1;
}

int GetMinimumTextureSizeForFormat(TextureFormat format) {
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return IsFourByFourBlockFormat(format) ? 4 : 1;
}

// The default also answers 16 for uncompressed formats and non-formats, so the result has a
// meaning only once the format is known to be compressed.
int GetCompressedBlockBytes(TextureFormat f) {
    switch (f) {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

int GetCompressedBlockEdge(TextureFormat f) {
    if (IsFourByFourBlockFormat(f))
        return 4;
    return AstcBlockEdge(f);
}

int64_t CalculateImageSize64(int width, int height, TextureFormat f) {
    const int64_t w = width < 0 ? 0 : width;
    const int64_t h = height < 0 ? 0 : height;
    // Partial blocks count as whole ones: 5x5 pixels give 2 * 2 = 4 blocks, which is 32 bytes in
    // DXT1.
    const int64_t blocks4 = ((w + 3) / 4) * ((h + 3) / 4);
    switch (f) {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return blocks4 * 16;
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
    case kTexFormatETC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return blocks4 * 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // Small images are sized as at least 16x8 pixels at 2 bits each: 4x4 gives (16 * 2 * 8 +
        // 7) / 8 = 32 bytes.
        return (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8;
    case kTexFormatATF_RGB_DXT1:
    case kTexFormatATF_RGBA_JPG:
    case kTexFormatATF_RGB_JPG:
        return 0;
    default:
        break;
    }
    // A zero edge skips this branch, so the division never sees it. For ASTC, 12x12 pixels in 5x5
    // blocks take 3 * 3 * 16 = 144 bytes.
    if (const int n = AstcBlockEdge(f))
        return ((w + n - 1) / n) * ((h + n - 1) / n) * 16;
    return h * w * GetBytesFromTextureFormat(f);
}

int CalculateImageSize(int width, int height, TextureFormat format) {
    return SaturateToInt(CalculateImageSize64(width, height, format));
}

int CalculateUploadImageSize(int width, int height, TextureFormat format) {
    if (format == kTexFormatRGB24 || format == kTexFormatBGR24)
        format = kTexFormatARGB32;
    return CalculateImageSize(width, height, format);
}

int64_t CalculateMipMapChainSize64(int width, int height, TextureFormat format, int levelCount) {
    if (width <= 0 || height <= 0 || levelCount < 1)
        return 0;
    int64_t total = 0;
    for (int i = 0; i < levelCount; ++i) {
        // Shifting an int by its full width or more is undefined, so from level 31 on the edge is
        // simply 1. A level count beyond the full chain keeps adding 1x1 levels.
        const int w = i < 31 ? std::max(1, width >> i) : 1;
        const int h = i < 31 ? std::max(1, height >> i) : 1;
        total += CalculateImageSize64(w, h, format);
    }
    return total;
}

int CalculateMipMapChainSize(int width, int height, TextureFormat format, int levelCount) {
    return SaturateToInt(CalculateMipMapChainSize64(width, height, format, levelCount));
}

int CalculateFullMipMapChainSize(int width, int height, TextureFormat format) {
    return CalculateMipMapChainSize(width, height, format,
                                    CalculateMipMapCount3D(width, height, 1));
}

// Halves the largest edge until it reaches 1: 5 goes to 2 and then 1, which gives 3 levels.
int CalculateMipMapCount3D(int width, int height, int depth) {
    int largest = std::max(width, std::max(height, depth));
    int count = 1;
    while (largest > 1) {
        largest >>= 1;
        ++count;
    }
    return count;
}

namespace {
// Rounds up to a power of two: 5 gives 3, and values up to 1 give 0. The bound on p keeps the
// shifted 1 out of the sign bit.
int CeilLog2(int x) {
    int p = 0;
    while (p < 31 && (1 << p) < x)
        ++p;
    return p;
}
} // namespace

int CalculateMipLevelForSize(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    // From 300x100 to 64x64 the width needs 9 - 6 = 3 halvings and the height 7 - 6 = 1. The
    // larger count wins so that both edges fit, and enlarging gives level 0.
    const int byWidth = CeilLog2(srcWidth) - CeilLog2(dstWidth);
    const int byHeight = CeilLog2(srcHeight) - CeilLog2(dstHeight);
    return std::max(std::max(byWidth, byHeight), 0);
}

bool IsDepthRTFormat(int rtFormat) {
    return rtFormat == kRTFormatDepth || rtFormat == kRTFormatShadowMap;
}

bool IsDepthOrHalfRTFormat(int rtFormat) {
    return IsDepthRTFormat(rtFormat) || rtFormat == kRTFormatARGBHalf ||
           rtFormat == kRTFormatRGHalf || rtFormat == kRTFormatRHalf;
}

const char* GetTextureFormatString(TextureFormat format) {
    return format >= 0 && format < kTexFormatCount ? kFormatNames[format] : "";
}

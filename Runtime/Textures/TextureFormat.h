#pragma once
// Texture format numbers, their byte sizes and the image, mip-chain and row sizes that
// follow from a format and a size. Pure functions: nothing here allocates or keeps state.

#include <cstdint>

// A texture format is a plain 32-bit number; 0, 15, 16, 18-29, 37 and above 59 are not
// formats.
using TextureFormat = int32_t;

enum : TextureFormat {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6, // four floats A, R, G, B (engine-internal)
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,   // engine-internal
    kTexFormatAlpha16 = 9, // engine-internal
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11, // engine-internal
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRGBAHalf = 17, // four halves R, G, B, A (engine-internal)
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatATF_RGB_DXT1 = 38,
    kTexFormatATF_RGBA_JPG = 39,
    kTexFormatATF_RGB_JPG = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatCount = 60, // size of the per-format tables
};

// Texture dimensions as textures and devices number them: 2 = 2D, 3 = 3D, 4 = cube (the
// device's kTexDim2D, kTexDim3D, kTexDimCube of GfxDevice/ShaderProperties.h).
using TextureDimension = int32_t;

// Sampler enumerations, stored as 32-bit integers.
enum TextureFilterMode : int32_t {
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};
enum TextureWrapMode : int32_t {
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

// Render-target formats.
enum RenderTextureFormat : int32_t {
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3, // the second, engine-internal depth format
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
};

// Bytes per pixel of an uncompressed format; 0 for compressed formats and non-formats.
int GetBytesFromTextureFormat(TextureFormat format);
// 16: the largest bytes per pixel, also the slack image allocations add after the pixels.
int GetMaxBytesPerPixel();
// width x bytes per pixel (0 for compressed formats).
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
// 4 for the 4x4 block formats (DXT, ETC, ATC, EAC), else 1.
int GetTextureFormatBlockSize(TextureFormat format);
// The smallest edge a level of the format is stored at (PVRTC 16 or 8, 4x4 blocks 4, else 1).
int GetMinimumTextureSizeForFormat(TextureFormat format);
// Bytes of one compressed block: 8 for the 64-bit block formats, 16 for every other
// compressed format.
int GetCompressedBlockBytes(TextureFormat format);
// Pixels along each edge of a compressed block as CalculateImageSize counts the blocks: 4 for
// the 4x4 block formats, N for ASTC NxN; 0 for the compressed formats whose images are no rows
// of blocks (PVRTC's interleaved blocks, the ATF formats' images of no bytes) and for the
// uncompressed formats.
int GetCompressedBlockEdge(TextureFormat format);

// Bytes of one image. ETC, EAC and ETC2 images are whole 4x4 blocks, as the devices
// upload them.
int CalculateImageSize(int width, int height, TextureFormat format);
// As CalculateImageSize, with 24-bit formats sized as 32-bit ones.
int CalculateUploadImageSize(int width, int height, TextureFormat format);
// Sum of the image sizes of levels 0 .. levelCount-1; 0 for an empty size or no level. The
// offset of level L inside a chain is CalculateMipMapChainSize(width, height, format, L).
int CalculateMipMapChainSize(int width, int height, TextureFormat format, int levelCount);
int CalculateFullMipMapChainSize(int width, int height, TextureFormat format);
// The same sizes in 64-bit arithmetic, for checking sizes read from files before use.
int64_t CalculateImageSize64(int width, int height, TextureFormat format);
int64_t CalculateMipMapChainSize64(int width, int height, TextureFormat format, int levelCount);
// floor(log2(max(width, height, depth))) + 1; 1 for sizes below 2.
int CalculateMipMapCount3D(int width, int height, int depth);
// The mip level whose size first fits dstWidth x dstHeight (sizes counted as powers of two).
int CalculateMipLevelForSize(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

bool IsDepthRTFormat(int rtFormat);
bool IsDepthOrHalfRTFormat(int rtFormat);

// Engine names of the formats ("RGBA32", ...); "" for a number that is not a format.
const char* GetTextureFormatString(TextureFormat format);

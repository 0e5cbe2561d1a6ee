/*
 * Maps texture format numbers to OpenGL ES upload values, picks a substitute where the driver
 * lacks a format, and sizes, decodes and converts pixels on the CPU. Entry holds the table behind
 * these choices, and CheckCompressedFormatSupportGLES combines it with the support flags in
 * gGraphicsCaps, which must be filled before. The methods of TexturesFormatServices can then
 * produce the pixels that a substitute format needs.
 */
#include "GfxDevice/GLES/GLESTextureFormats.h"

#include "Textures/ImageBlitting.h"
#include "Textures/ImageDecompression.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>

namespace {

// A named object, because Entry returns a reference and a temporary would be gone before the
// caller read it.
const GLESTextureFormat kNone;

const GLESTextureFormat& Entry(int format) {
    // The position of a row is its format number, so inserting or moving one renumbers those after
    // it. Rows that begin with zeros and end in a positive number have no GL form and name their
    // substitute: 5 goes up as 4, 8 as 3 and 9 as 1. A last value of -1 names none.
    static const GLESTextureFormat table[] = {
        {},                                                  // 0
        {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, -1},          // 1 Alpha8
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, -1},   // 2 ARGB4444
        {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, -1},         // 3 RGB24
        {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, -1},  // 4 RGBA32
        {0, 0, 0, 4},                                        // 5 ARGB32
        {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, 4},  // 6 half-float RGBA
        {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, -1},       // 7 RGB565
        {0, 0, 0, 3},                                        // 8
        {0, 0, 0, 1},                                        // 9
        {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0x8C4C, 0, -1},    // 10 DXT1
        {GL_COMPRESSED_RGBA_S3TC_DXT3_ANGLE, 0x8C4E, 0, -1}, // 11 DXT3
        {GL_COMPRESSED_RGBA_S3TC_DXT5_ANGLE, 0x8C4F, 0, -1}, // 12 DXT5
        {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, -1},   // 13 RGBA4444
        {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, -1},    // 14 BGRA32
    };
    // Row 0 stands for format 30, so 34 reads row 4, the ETC1 one.
    static const GLESTextureFormat compressed[] = {
        {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, -1},  // 30
        {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, -1}, // 31
        {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, -1},  // 32
        {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, -1}, // 33
        {GL_ETC1_RGB8_OES, 0, 0, -1},                    // 34
        {GL_ATC_RGB_AMD, 0, 0, -1},                      // 35
        {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, -1},  // 36
    };
    if (format >= 0 && format <= 14)
        return table[format];
    if (format >= 30 && format <= 36)
        return compressed[format - 30];
    return kNone;
}

// Counts 4 x 4 blocks with each side rounded up: 5 x 3 pixels take 2 * 1 = 2 blocks.
int Blocks(int width, int height) {
    return ((width + 3) / 4) * ((height + 3) / 4);
}

} // namespace

const GLESTextureFormat& GetGLESTextureFormat(int format) {
    return Entry(format);
}

CompressedFormatSupport CheckCompressedFormatSupportGLES(int format) {
    CompressedFormatSupport result;
    result.compressed = IsCompressedTextureFormat(format);
    // The range test must come first, as it guards the array index.
    const bool supported =
        format >= 0 && format < kTexFormatTableSize && gGraphicsCaps.supportsTextureFormat[format];
    // Both conditions are needed: format 5 has no GL form, so it takes its substitute even if its
    // support flag is set.
    if (Entry(format).format != 0 && supported) {
        result.uploadFormat = format;
        return result;
    }
    if (result.compressed) {
        // The result describes the upload, not the source: after decoding, the pixels are no
        // longer in blocks.
        result.compressed = false;
        result.decompress = true;
        if (format >= 30 && format <= 33)
            PrintConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= 10 && format <= 12)
            PrintConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
        else if (format == 34)
            PrintConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
        else if (format == 35 || format == 36)
            PrintConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    }
    // Zero and -1 both lead to RGBA32. An unsupported DXT5 has -1 and so goes up as RGBA32, while
    // an unsupported half-float format 6 names 4 itself.
    const int fallback = Entry(format).fallback;
    result.uploadFormat = fallback > 0 ? fallback : kTexFormatRGBA32;
    return result;
}

// Gives the bytes of one mip level, or 0 for a format not listed. With 8 bytes a block, DXT1 needs
// 16 for 5 x 3 pixels and still 8 for 1 x 1.
int CompressedLevelSizeGLES(int format, int width, int height) {
    switch (format) {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
        return Blocks(width, height) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return Blocks(width, height) * 16;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        // PVRTC levels have a smallest stored size, 16 x 8 pixels at 2 bits and 8 x 8 at 4 bits. A
        // 4 x 4 level at 2 bits therefore takes (16 * 8 * 2 + 7) / 8 = 32 bytes.
        return (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
    default:
        return 0;
    }
}

// Zero means that no whole-byte pixel size is known, as for block formats; ConvertImage relies on
// it to refuse them.
int BytesPerPixelOfTextureFormat(int format) {
    switch (format) {
    case kTexFormatAlpha8:
        return 1;
    case kTexFormatARGB4444:
    case kTexFormatRGB565:
    case kTexFormatRGBA4444:
    case 9:
        return 2;
    case kTexFormatRGB24:
    case 8:
        return 3;
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGRA32:
        return 4;
    // Four half-float channels of 2 bytes each.
    case 6:
        return 8;
    default:
        return 0;
    }
}

// The leading :: in the body selects the library function; without it the name would find this
// method again.
int TexturesFormatServices::CalculateImageSize(int width, int height, int format) {
    // Compressed levels are sized by the textures library, which knows every block format
    // (ETC2, EAC and ASTC have no GL entry here but are still stored and decoded).
    if (IsCompressedTextureFormat(TextureFormat(format)))
        return ::CalculateImageSize(width, height, TextureFormat(format));
    // Rows are packed without padding: 16 x 16 in RGB565 gives 512 bytes. An unknown format
    // multiplies by 0 and so gives 0.
    return width * height * BytesPerPixelOfTextureFormat(format);
}

bool TexturesFormatServices::DecompressNativeTextureFormat(int format, int width, int height,
                                                           const uint8_t* source, int destWidth,
                                                           int destHeight, uint8_t* destination) {
    const int sourceBytes = CalculateImageSize(width, height, format);
    // Without a source size the decoder would have no bound for its input, so this stops before
    // the destination is touched.
    if (sourceBytes <= 0)
        return false;
    // The output is written as 32-bit pixels, so the destination must be aligned for uint32_t.
    return ::DecompressNativeTextureFormat(format, width, height, source, size_t(sourceBytes),
                                           destWidth, destHeight,
                                           reinterpret_cast<uint32_t*>(destination));
}

bool TexturesFormatServices::ConvertImage(int width, int height, int sourceFormat,
                                          const uint8_t* source, int destFormat,
                                          uint8_t* destination) {
    const int sourcePixel = BytesPerPixelOfTextureFormat(sourceFormat);
    const int destPixel = BytesPerPixelOfTextureFormat(destFormat);
    const PixelFormatDesc sourceLayout = GetPixelFormatDescriptor(sourceFormat);
    const PixelFormatDesc destLayout = GetPixelFormatDescriptor(destFormat);
    // Both sides need a pixel size for the row length and a channel layout; if either is missing,
    // the destination stays as it was.
    if (sourcePixel == 0 || destPixel == 0 || sourceLayout.flags == 0 || destLayout.flags == 0)
        return false;
    PixelBlitDesc from;
    // The same kind of description serves reading and writing, so the source has to give up its
    // const here although it is only read.
    from.Init(width, height, width * sourcePixel, sourceLayout, const_cast<uint8_t*>(source));
    PixelBlitDesc to;
    to.Init(width, height, width * destPixel, destLayout, destination);
    // Destination first, then source: both have the same type, so the compiler would not notice a
    // swap.
    ConvertImagePixels(to, from, kImageBlitCopy);
    return true;
}

ONDRA_DEFINE_SERVICE_SLOT(TextureFormatServicesSlot, TextureFormatServices, TexturesFormatServices)

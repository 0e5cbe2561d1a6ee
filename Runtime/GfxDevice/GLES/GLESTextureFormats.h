#pragma once
// The texture-format table of the OpenGL ES devices (engine texture format -> GL format or
// compressed internal format, its sRGB form, GL type, fallback), the support decision, the
// compressed level sizes, and the seam to the textures subsystem's size, conversion and
// decompression routines.

#include "Core/Seams/ServiceSlot.h"

#include <cstdint>

struct GLESTextureFormat {
    unsigned format = 0;     // GL format, or the compressed internal format
    unsigned srgbFormat = 0; // the sRGB column
    unsigned type = 0;       // GL type (0 for compressed formats)
    int fallback = -1;       // format to convert to when the GL has no entry
};

enum : int {
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGB565 = 7,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
};

// The table entry of a format (an entry of zeros when it has none).
const GLESTextureFormat& GetGLESTextureFormat(int format);
bool IsCompressedTextureFormat(int format);

// The format to upload in, and whether the upload is compressed / decompressed first.
struct CompressedFormatSupport {
    int uploadFormat = kTexFormatRGBA32;
    bool compressed = false;
    bool decompress = false;
};
CompressedFormatSupport CheckCompressedFormatSupportGLES(int format);

// Bytes of one level as GL expects them for compressed formats (whole blocks; PVRTC minimum
// sizes); 0 for other formats.
int CompressedLevelSizeGLES(int format, int width, int height);

// What the textures subsystem provides (its image routines). The default stands in until it
// lands: sizes by the whole-block and bytes-per-pixel rules, and no conversion or
// decompression (both answer false, so such levels are reported and not uploaded).
class TextureFormatServices {
public:
    virtual ~TextureFormatServices() = default;
    // Bytes of one image level in the format.
    virtual int CalculateImageSize(int width, int height, int format) = 0;
    // Decompresses one level into four-byte RGBA pixels whose rows are `destWidth` long
    // (destination: the level size rounded up to multiples of 4). False when it can not.
    virtual bool DecompressNativeTextureFormat(int format, int width, int height,
                                               const uint8_t* source, int destWidth, int destHeight,
                                               uint8_t* destination) = 0;
    // Converts one level between two uncompressed formats (tight rows). False when it can
    // not.
    virtual bool ConvertImage(int width, int height, int sourceFormat, const uint8_t* source,
                              int destFormat, uint8_t* destination) = 0;
};
class NullTextureFormatServices : public TextureFormatServices {
public:
    int CalculateImageSize(int width, int height, int format) override;
    bool DecompressNativeTextureFormat(int, int, int, const uint8_t*, int, int, uint8_t*) override {
        return false;
    }
    bool ConvertImage(int, int, int, const uint8_t*, int, uint8_t*) override { return false; }
};
ServiceSlot<TextureFormatServices>& TextureFormatServicesSlot();

// Bytes per pixel of an uncompressed format (0 for compressed and unknown formats).
int BytesPerPixelOfTextureFormat(int format);

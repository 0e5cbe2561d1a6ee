#pragma once
// The texture-format table of the OpenGL ES devices (engine texture format -> GL format or
// compressed internal format, its sRGB form, GL type, fallback), the support decision, the
// compressed level sizes, and the seam to the textures subsystem's size, conversion and
// decompression routines.

#include "Textures/TextureFormat.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

struct GLESTextureFormat {
    unsigned format = 0;     // GL format, or the compressed internal format
    unsigned srgbFormat = 0; // the sRGB column
    unsigned type = 0;       // GL type (0 for compressed formats)
    int fallback = -1;       // format to convert to when the GL has no entry
};

// The table entry of a format (an entry of zeros when it has none).
const GLESTextureFormat& GetGLESTextureFormat(int format);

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

// The image routines the devices use, from the textures library: level sizes as GL expects
// them, software decompression and pixel conversion. A slot so that tests can put a decoder
// of their own in.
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
class TexturesFormatServices : public TextureFormatServices {
public:
    int CalculateImageSize(int width, int height, int format) override;
    bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source,
                                       int destWidth, int destHeight,
                                       uint8_t* destination) override;
    bool ConvertImage(int width, int height, int sourceFormat, const uint8_t* source,
                      int destFormat, uint8_t* destination) override;
};
ServiceSlot<TextureFormatServices>& TextureFormatServicesSlot();

// Bytes per pixel of an uncompressed format (0 for compressed and unknown formats).
int BytesPerPixelOfTextureFormat(int format);

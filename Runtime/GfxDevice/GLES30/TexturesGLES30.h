#pragma once
// Texture upload of the OpenGL ES 3.0 device: sized and sRGB internal formats, ETC2/EAC,
// cube and 3D textures. Native compressed formats pass through, unsupported ones are
// decompressed to RGBA, two byte orders are converted, the rest uploads unchanged.

#include <cstdint>

// The format table: kind 0 none, 1 uncompressed, 2 converted, 3 compressed.
struct TextureFormatGLES30 {
    int kind = 0;
    uint32_t internalFormat = 0;
    uint32_t srgbFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    int convertTo = 0;
};
const TextureFormatGLES30& GetTextureFormatGLES30(int format);
// Whether the driver takes a compressed format as it is.
bool IsCompressedFormatNativeGLES30(int format);

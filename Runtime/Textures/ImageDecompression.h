#pragma once
// Software decoding of one mip level of a block-compressed texture into 32-bit RGBA
// pixels (bytes R, G, B, A; rows top to bottom, destinationWidth pixels apart).
//
// Decoded formats: PVRTC 2 and 4 bpp (30-33), ETC2 RGB, RGBA1 and RGBA8 (45-47), ETC1
// (ETC_RGB4, 34, through the ETC2 decoder), DXT1, DXT3 and DXT5 (10-12) and ATC RGB and
// RGBA (35, 36). Every other format returns false and writes nothing. All output is RGBA,
// for every family.

#include "Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// Decodes the width x height level at source (sourceBytes long) into destination,
// destinationWidth pixels per row, writing no more than destinationWidth x
// destinationHeight pixels. Returns false for a format it does not decode, for sizes that
// do not fit the destination, for PVRTC sizes that are not powers of two and for a source
// shorter than the level's image size; nothing is read past sourceBytes.
bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const void* source,
                                   size_t sourceBytes, int destinationWidth, int destinationHeight,
                                   uint32_t* destination);

// The same with one more argument, which it ignores.
bool DecompressNativeTextureFormatAdapter(TextureFormat format, int width, int height,
                                          const void* source, size_t sourceBytes,
                                          int destinationWidth, int destinationHeight,
                                          uint32_t* destination, int unused);

// True for the formats DecompressNativeTextureFormat decodes.
bool CanDecompressNativeTextureFormat(TextureFormat format);

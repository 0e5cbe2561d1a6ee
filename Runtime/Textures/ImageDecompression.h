#pragma once
// Software decoding of one mip level of a block-compressed texture into 32-bit RGBA
// pixels (bytes R, G, B, A; rows top to bottom, destinationWidth pixels apart).
//
// Two entries share the block decoders:
// - DecompressNativeTextureFormat, the devices' fallback for a format they cannot sample,
//   decodes PVRTC 2 and 4 bpp (30-33) and ETC2 RGB, RGBA1 and RGBA8 (45-47) only: every
//   other format (DXT1, DXT3, DXT5, ETC_RGB4, the ATC, EAC and ASTC formats among them)
//   returns false and writes nothing, so a device without DXT, ETC1 or ATC reports those
//   levels as failed.
// - DecodeCompressedTextureLevel, the textures' own pixel reads (GetPixels, single texels,
//   extraction), also decodes DXT1, DXT3 and DXT5 (10-12), ETC1 (ETC_RGB4, 34, through the
//   ETC2 decoder) and ATC RGB and RGBA (35, 36), so that reading a compressed texture's
//   pixels gives its colours rather than white.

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

// True for the formats DecompressNativeTextureFormat decodes (30-33, 45-47).
bool CanDecompressNativeTextureFormat(TextureFormat format);

// As DecompressNativeTextureFormat, over the formats the pixel reads decode as well.
bool DecodeCompressedTextureLevel(TextureFormat format, int width, int height, const void* source,
                                  size_t sourceBytes, int destinationWidth, int destinationHeight,
                                  uint32_t* destination);

// True for the formats DecodeCompressedTextureLevel decodes.
bool CanDecodeCompressedTextureLevel(TextureFormat format);

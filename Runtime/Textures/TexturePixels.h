#pragma once
// Pixel reads and writes on raw image memory of one texture format: single pixels (with
// clamp or repeat addressing), bilinear reads and rectangles of float colours. DXT1/3/5
// reads decode the covering blocks. Rows are row 0 first in memory.

#include "Core/Math/Color.h"
#include "Textures/Image.h"
#include "Textures/TextureFormat.h"

#include <cstdint>

// A 32-bit colour: bytes r, g, b, a in memory (RGBA32), read as one little-endian word.
using PixelColor32 = uint32_t;

void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color);
// White (0xFFFFFFFF) for formats it cannot read.
PixelColor32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format,
                           bool clamp, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format,
                                 bool clamp, float u, float v);
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x,
                        int y, int blockWidth, int blockHeight, ColorRGBAf* colors);
bool SetImagePixelBlock(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y,
                        int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors);

inline ColorRGBAf PixelColor32ToFloat(PixelColor32 c) {
    return ColorRGBAf(
        static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
        static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f);
}

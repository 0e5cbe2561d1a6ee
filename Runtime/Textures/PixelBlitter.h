#pragma once
// The set-up of one integer blit and the row converters it chooses (private to the blitter).

#include "Textures/ImageBlitting.h"

#include <cstdint>

// The work of one destination row: x and xStep are unsigned 16.16 source columns.
struct BlitSpan {
    uint8_t* dst = nullptr;
    const uint8_t* src = nullptr;
    const uint8_t* srcNext = nullptr; // the source row below src (bilinear converters)
    int32_t count = 0;
    uint32_t x = 0;
    uint32_t xStep = 0;
    uint32_t yFraction = 0; // 0-0xFFFF
};

struct BlitChannel {
    int32_t leftShift = 0;
    int32_t rightShift = 0;
    int32_t mask = 0;
};

struct PixelBlitter;
using PixelRowConverter = void (*)(const PixelBlitter& blitter, const BlitSpan& span);

struct PixelBlitter {
    enum : uint32_t { kOpScale = 1, kOpConvert = 2, kOpBilinear = 4 };

    BlitChannel red, green, blue, alpha;
    BlitChannel luminance;
    uint32_t alphaFill = 0;
    PixelFormatDesc dstFormat;
    PixelFormatDesc srcFormat;
    uint32_t operation = 0;
    PixelRowConverter convert = nullptr;

    void Setup(const PixelFormatDesc& dst, const PixelFormatDesc& src, uint32_t op);
};

// Slots of the known integer layouts.
enum KnownPixelLayout : int {
    kLayoutL8 = 0,
    kLayoutRGB332,
    kLayoutRGB565,
    kLayoutRGB888,
    kLayoutARGB1555,
    kLayoutARGB4444,
    kLayoutARGB8888,
    kKnownLayoutCount,
    kLayoutUnknown = -1,
};
const PixelFormatDesc& GetKnownPixelLayout(int slot);
int FindKnownPixelLayout(const PixelFormatDesc& format);

// Grey weights: luminance of 8-bit r, g, b = w[b][0] + w[g][1] + w[r][2] (white gives 254).
const uint8_t (*GetGreyWeightTable())[4];

inline uint32_t ShiftLeft(uint32_t v, int32_t s) {
    return s >= 32 ? 0u : v << s;
}
inline uint32_t ShiftRight(uint32_t v, int32_t s) {
    return s >= 32 ? 0u : v >> s;
}

// Row converters of the integer path (chosen by PixelBlitter::Setup).
PixelRowConverter GetCopyScaleConverter(int bytesPerPixel);
PixelRowConverter GetDedicatedConverter(int srcSlot, int dstSlot, bool scale);
PixelRowConverter GetGeneralConverter(int srcBytes, int dstBytes, bool luminanceDst, bool scale);
PixelRowConverter GetDedicatedBilinearConverter(int slot);
PixelRowConverter GetGeneralBilinearConverter(int bytesPerPixel, bool luminance);

// The float and half path of the blit.
void BlitFloatImage(PixelBlitDesc& dst, const PixelBlitDesc& src, int mode);

/*
 * Converts and scales pixels between two image views. ConvertImagePixels picks a plain row copy,
 * the float path or a PixelBlitter row converter from the two layouts and the mode. BlitPixelsAt
 * clips first and hands it two views of equal size, so that path never scales. Layouts are
 * described by channel masks, from which bit counts and top bits are derived once, when the
 * descriptor is made. Scaling steps through the source in 16.16 fixed point, which is why image
 * sides must stay below 32768 there.
 */
#include "Textures/ImageBlitting.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Textures/PixelBlitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Measures the span from the lowest to the highest set bit, so a mask has to be one unbroken run.
// 0x07E0 has low 5 and high 10, which gives bitCount 6 and topBit 10.
void ComputeChannelBits(uint32_t mask, uint8_t& bitCount, uint8_t& topBit) {
    // An absent channel has to leave here: with no bit set, the searches below would never find
    // one. The result equals the defaults in PixelFormatDesc.
    if (mask == 0) {
        bitCount = 0;
        topBit = 255;
        return;
    }
    int low = 0;
    while (((mask >> low) & 1u) == 0)
        ++low;
    int high = 31;
    while (((mask >> high) & 1u) == 0)
        --high;
    bitCount = static_cast<uint8_t>(high - low + 1);
    topBit = static_cast<uint8_t>(high);
}

void ComputeAllChannelBits(PixelFormatDesc& f) {
    ComputeChannelBits(f.blueMask, f.bitCount[PixelFormatDesc::kBlue],
                       f.topBit[PixelFormatDesc::kBlue]);
    ComputeChannelBits(f.greenMask, f.bitCount[PixelFormatDesc::kGreen],
                       f.topBit[PixelFormatDesc::kGreen]);
    ComputeChannelBits(f.redMask, f.bitCount[PixelFormatDesc::kRed],
                       f.topBit[PixelFormatDesc::kRed]);
    ComputeChannelBits(f.alphaMask, f.bitCount[PixelFormatDesc::kAlpha],
                       f.topBit[PixelFormatDesc::kAlpha]);
}

// Per-channel shares of a grey value, in the slot order blue, green, red. Products are truncated,
// so the row for 255 holds 29, 149 and 76, which add up to 254.
struct GreyWeights {
    uint8_t table[256][4];
    GreyWeights() {
        for (int v = 0; v < 256; ++v) {
            const float value = static_cast<float>(v);
            table[v][0] = static_cast<uint8_t>(value * 0.114f);
            table[v][1] = static_cast<uint8_t>(value * 0.587f);
            table[v][2] = static_cast<uint8_t>(value * 0.299f);
            table[v][3] = 0;
        }
    }
};

// Fixed-point scaling needs sizes that fit 16.16.
constexpr int kMaxScaledSize = 32768;

void ScaleAxis(int srcSize, int dstSize, bool bilinear, int32_t& start, int32_t& step) {
    if (bilinear) {
        if (dstSize < srcSize) {
            // Shrinking centres each sample in the source span it stands for, less half a pixel.
            // From 4 to 2 the step is 2.0 and the start 0.5, so the first sample mixes pixels 0
            // and 1 equally.
            step = (srcSize << 16) / dstSize;
            start = step / 2 - 0x8000;
        } else {
            // Enlarging pins the first and last samples to the edge pixels. From 2 to 4 the step
            // is 0x5555, so the last sample lands at 0xFFFF, just short of pixel 1. The max avoids
            // dividing by zero for a single destination pixel.
            step = ((srcSize << 16) - 0x10000) / std::max(dstSize - 1, 1);
            start = 0;
        }
    } else {
        // Nearest sampling takes the middle of each span. From 2 to 4 the positions are 0.25,
        // 0.75, 1.25 and 1.75, which pick pixels 0, 0, 1 and 1.
        step = (srcSize << 16) / dstSize;
        start = step / 2;
    }
}

// Rows may start at any byte, so they are swapped bytewise; the result is the same as
// swapping whole pixels or channel units.
void SwapRowBytes(uint8_t* top, uint8_t* bottom, int bytes) {
    std::swap_ranges(top, top + bytes, bottom);
}

} // namespace

PixelFormatDesc MakePixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                uint32_t blueMask, uint32_t alphaMask, uint32_t typeFlag) {
    PixelFormatDesc f;
    // The low 16 bits hold the pixel size and the high bits the kind, so BytesPerPixel can be read
    // straight from flags: 24 bits give 3.
    f.flags = static_cast<uint32_t>(bitsPerPixel) | typeFlag | PixelFormatDesc::kColor;
    f.redMask = redMask;
    f.greenMask = greenMask;
    f.blueMask = blueMask;
    f.alphaMask = alphaMask;
    ComputeAllChannelBits(f);
    return f;
}

PixelFormatDesc MakeLuminancePixelFormat(int bitsPerPixel, uint32_t luminanceMask,
                                         uint32_t alphaMask, uint32_t typeFlag) {
    PixelFormatDesc f;
    f.flags = static_cast<uint32_t>(bitsPerPixel) | typeFlag | PixelFormatDesc::kLuminance;
    // Slot 0 serves both blue and luminance, so the luminance mask travels in blueMask. Red and
    // green keep zero masks and come out as absent channels.
    f.blueMask = luminanceMask;
    f.alphaMask = alphaMask;
    ComputeAllChannelBits(f);
    return f;
}

// Integer masks treat the pixel as a number whose lowest byte comes first in memory, so red
// 0x0000FF in RGB24 is byte 0. For the float and half formats a mask is instead one bit, at the
// channel's index within the pixel.
PixelFormatDesc GetPixelFormatDescriptor(TextureFormat format) {
    constexpr uint32_t kInt = PixelFormatDesc::kInteger;
    switch (format) {
    case kTexFormatAlpha8:
        return MakeLuminancePixelFormat(8, 0, 0xFF, kInt);
    case kTexFormatARGB4444:
        return MakePixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000, kInt);
    case kTexFormatRGB24:
        return MakePixelFormat(24, 0x0000FF, 0x00FF00, 0xFF0000, 0, kInt);
    case kTexFormatRGBA32:
        return MakePixelFormat(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kInt);
    case kTexFormatARGB32:
        return MakePixelFormat(32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, kInt);
    case kTexFormatARGBFloat:
        return MakePixelFormat(128, 1u << 1, 1u << 2, 1u << 3, 1u << 0, PixelFormatDesc::kFloat);
    case kTexFormatRGB565:
        return MakePixelFormat(16, 0xF800, 0x07E0, 0x001F, 0, kInt);
    case kTexFormatBGR24:
        return MakePixelFormat(24, 0xFF0000, 0x00FF00, 0x0000FF, 0, kInt);
    case kTexFormatRGBA4444:
        return MakePixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F, kInt);
    case kTexFormatBGRA32:
        return MakePixelFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kInt);
    case kTexFormatRGBAHalf:
        return MakePixelFormat(64, 1u << 0, 1u << 1, 1u << 2, 1u << 3, PixelFormatDesc::kHalf);
    default:
        // With flags zero the layout is of no kind and has 0 bytes per pixel, so IsNone is true
        // and IsInteger false.
        return PixelFormatDesc();
    }
}

ScratchImage::ScratchImage(int32_t w, int32_t h, const PixelFormatDesc& f) {
    const int bpp = f.BytesPerPixel();
    const int32_t p = w * bpp;
    // The extra bpp is the spare pixel at the end. The product is taken in size_t so that large
    // images do not overflow 32 bits.
    const size_t bytes = static_cast<size_t>(bpp) + static_cast<size_t>(p) * static_cast<size_t>(h);
    auto* buffer = static_cast<uint8_t*>(ONDRA_MALLOC(kMemTexture, bytes));
    std::memset(buffer, 0, bytes);
    Init(w, h, p, f, buffer);
}

ScratchImage::~ScratchImage() {
    // Frees through the inherited public field, so data must still point at the block the
    // constructor allocated.
    ONDRA_FREE(kMemTexture, data);
}

const uint8_t (*GetGreyWeightTable())[4] {
    static const GreyWeights weights;
    return weights.table;
}

// For a = (0, 0, 10, 10) and b = (7, -2, 5, 5) the overlap is (7, 0, 3, 3). On false, out may
// already have a new x and y and must not be used.
bool IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b) {
    if (!(a.x + a.width > b.x && a.y + a.height > b.y && a.x <= b.x + b.width - 1 &&
          a.y <= b.y + b.height - 1))
        return false;
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width) - 1;
    const int32_t bottom = std::min(a.y + a.height, b.y + b.height) - 1;
    // Catches empty rectangles that pass the first test, such as a zero-width one lying inside the
    // other.
    if (right < out.x || bottom < out.y)
        return false;
    out.width = right - out.x + 1;
    out.height = bottom - out.y + 1;
    return true;
}

void ConvertImagePixels(PixelBlitDesc& dst, const PixelBlitDesc& src, int mode) {
    GetGreyWeightTable();
    if (dst.width <= 0 || dst.height <= 0 || dst.data == nullptr || src.width <= 0 ||
        src.height <= 0 || src.data == nullptr)
        return;
    const bool sameLayout = dst.format == src.format;
    // Scaling is requested only when the sizes differ, so a scale mode between equal sizes takes
    // the cheaper unscaled path.
    const bool sizeDiffers = dst.width != src.width || dst.height != src.height;
    uint32_t operation = sameLayout ? 0u : PixelBlitter::kOpConvert;
    if (mode == kImageBlitBilinearScale && sizeDiffers)
        operation |= PixelBlitter::kOpScale | PixelBlitter::kOpBilinear;
    if (mode == kImageBlitScale && sizeDiffers)
        operation |= PixelBlitter::kOpScale;

    // Same layout and no scaling: bytes are moved as they are, float layouts included. Only the
    // overlapping width is written, so padding between rows stays untouched.
    if (operation == 0) {
        const int rows = std::min(dst.height, src.height);
        const size_t rowBytes = static_cast<size_t>(std::min(dst.width, src.width)) *
                                static_cast<size_t>(src.format.BytesPerPixel());
        for (int y = 0; y < rows; ++y)
            std::memmove(dst.data + static_cast<ptrdiff_t>(y) * dst.pitch,
                         src.data + static_cast<ptrdiff_t>(y) * src.pitch, rowBytes);
        return;
    }
    if (!dst.format.IsInteger() || !src.format.IsInteger()) {
        BlitFloatImage(dst, src, mode);
        return;
    }
    // Filtering is offered only within one layout. The scale bit survives, so such a blit becomes
    // nearest sampling; this must happen before Setup and before bilinear is read below.
    if (!sameLayout)
        operation &= ~static_cast<uint32_t>(PixelBlitter::kOpBilinear);

    PixelBlitter blitter;
    blitter.Setup(dst.format, src.format, operation);
    // Without a converter for this pair of layouts, the destination is left unchanged.
    if (blitter.convert == nullptr)
        return;

    BlitSpan span;
    if ((operation & PixelBlitter::kOpScale) == 0) {
        span.count = std::min(dst.width, src.width);
        const int rows = std::min(dst.height, src.height);
        for (int y = 0; y < rows; ++y) {
            span.dst = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
            span.src = src.data + static_cast<ptrdiff_t>(y) * src.pitch;
            span.srcNext = span.src;
            blitter.convert(blitter, span);
        }
        return;
    }

    if (dst.width >= kMaxScaledSize || dst.height >= kMaxScaledSize ||
        src.width >= kMaxScaledSize || src.height >= kMaxScaledSize) {
        ONDRA_ASSERT(false && "scaled blits need sizes below 32768");
        return;
    }
    const bool bilinear = (operation & PixelBlitter::kOpBilinear) != 0;
    int32_t startX, stepX, startY, stepY;
    ScaleAxis(src.width, dst.width, bilinear, startX, stepX);
    ScaleAxis(src.height, dst.height, bilinear, startY, stepY);
    span.count = dst.width;
    span.x = static_cast<uint32_t>(startX);
    span.xStep = static_cast<uint32_t>(stepX);
    for (int i = 0; i < dst.height; ++i) {
        const int32_t sy = startY + i * stepY;
        int row = sy >> 16;
        // The clamps keep both row pointers inside the source; on the last row srcNext repeats
        // that row instead of reading beyond it.
        row = std::min(std::max(row, 0), src.height - 1);
        const int nextRow = std::min(row + 1, src.height - 1);
        span.dst = dst.data + static_cast<ptrdiff_t>(i) * dst.pitch;
        span.src = src.data + static_cast<ptrdiff_t>(row) * src.pitch;
        span.srcNext = src.data + static_cast<ptrdiff_t>(nextRow) * src.pitch;
        // The position between the two rows in 1/65536 steps. Shrinking 4 rows to 2 bilinearly
        // gives 0x8000 for both output rows, halfway between rows 0 and 1 and then 2 and 3.
        span.yFraction = static_cast<uint32_t>(sy) & 0xFFFFu;
        blitter.convert(blitter, span);
    }
}

void BlitPixelsAt(PixelBlitDesc& dst, int x, int y, const PixelBlitDesc& src) {
    BlitRect overlap;
    const BlitRect dstRect{0, 0, dst.width, dst.height};
    const BlitRect srcRect{x, y, src.width, src.height};
    if (dst.data == nullptr || src.data == nullptr ||
        !IntersectBlitRects(overlap, dstRect, srcRect))
        return;
    PixelBlitDesc dstView;
    dstView.Init(overlap.width, overlap.height, dst.pitch, dst.format,
                 dst.data + static_cast<ptrdiff_t>(overlap.x) * dst.format.BytesPerPixel() +
                     static_cast<ptrdiff_t>(overlap.y) * dst.pitch);
    // The source view skips what was clipped off its left and top: with x = -3 the overlap starts
    // at 0, so reading starts at source pixel 3.
    PixelBlitDesc srcView;
    srcView.Init(overlap.width, overlap.height, src.pitch, src.format,
                 src.data + static_cast<ptrdiff_t>(overlap.x - x) * src.format.BytesPerPixel() +
                     static_cast<ptrdiff_t>(overlap.y - y) * src.pitch);
    ConvertImagePixels(dstView, srcView, kImageBlitCopy);
}

void FlipImageRows(PixelBlitDesc& image) {
    if (image.width <= 0 || image.height <= 0 || image.data == nullptr)
        return;
    const int bpp = image.format.BytesPerPixel();
    const int rowBytes = image.width * bpp;
    // Half, float and integer layouts of 1-4 bytes per pixel flip; others are left alone.
    if (!image.format.IsHalf() && !image.format.IsFloat() &&
        !(image.format.IsInteger() && bpp >= 1 && bpp <= 4))
        return;
    uint8_t* top = image.data;
    uint8_t* bottom = image.data + static_cast<ptrdiff_t>(image.height - 1) * image.pitch;
    // Stops when the pointers meet or cross, so with 5 rows the pairs 0-4 and 1-3 are swapped and
    // row 2 stays. This relies on a positive pitch.
    while (top < bottom) {
        SwapRowBytes(top, bottom, rowBytes);
        top += image.pitch;
        bottom -= image.pitch;
    }
}

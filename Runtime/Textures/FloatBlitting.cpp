// Blits in which either layout has float or half-float channels: conversion to and from the
// byte-channel layouts, float/half copies, bilinear scaling of RGBA float images, and the
// half-float tables.
#include "Core/Log/LogMessage.h"
#include "Textures/HalfFloat.h"
#include "Textures/PixelBlitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Static storage starts zeroed, so ready is false before any initialiser has run.
// GetHalfConversionTables depends on that to notice an early call.
HalfConversionTables g_HalfTables;

struct HalfTablesInitializer {
    HalfTablesInitializer() { InitHalfConversionTables(); }
};
// Constructing this object fills the tables during static initialisation. If an earlier conversion
// already built them, they are simply written again with the same values.
const HalfTablesInitializer g_HalfTablesInitializer;

const char kOnlyRGBAFloat[] =
    "Bilinear floating-point blitter is only supported for RGBA float formats";
const char kDifferentFormats[] =
    "Bilinear floating-point blitter is not supported for different pixel formats";

bool IsFloatOrHalf(const PixelFormatDesc& f) {
    return f.IsFloat() || f.IsHalf();
}

// Tells whether the conversion loops can address each channel as one whole byte. Images in other
// integer layouts take a detour through a BGRA32 scratch image.
bool IsByteLayout(const PixelFormatDesc& f) {
    static const PixelFormatDesc kLayouts[4] = {
        GetPixelFormatDescriptor(kTexFormatBGRA32), GetPixelFormatDescriptor(kTexFormatARGB32),
        GetPixelFormatDescriptor(kTexFormatBGR24), GetPixelFormatDescriptor(kTexFormatRGB24)};
    for (const PixelFormatDesc& layout : kLayouts)
        if (layout == f)
            return true;
    return f == GetKnownPixelLayout(kLayoutL8);
}

// Element index of a float/half channel (its mask's single bit).
int ElementIndex(uint32_t mask) {
    // Mask 4 gives element 2. An empty mask would end at 31, so callers test for 0 before they ask
    // for an index.
    int i = 0;
    while (i < 31 && ((mask >> i) & 1u) == 0)
        ++i;
    return i;
}

// Reads and writes channel values of float and half layouts.
struct FloatPixelAccess {
    const PixelFormatDesc& format;
    int elements; // elements per pixel

    // An RGBA half pixel has 8 bytes and thus 8 / 2 = 4 elements; a single float channel has 4 / 4
    // = 1.
    explicit FloatPixelAccess(const PixelFormatDesc& f)
        : format(f), elements(f.BytesPerPixel() / (f.IsHalf() ? 2 : 4)) {}

    float Read(const uint8_t* row, int x, uint32_t mask, float absent) const {
        if (mask == 0)
            return absent;
        // With four elements per pixel, x = 3 and mask 2 give element 3 * 4 + 1 = 13. The value is
        // then moved with memcpy, so the row needs no particular alignment.
        const size_t index = static_cast<size_t>(x) * elements + ElementIndex(mask);
        if (format.IsHalf()) {
            uint16_t h;
            std::memcpy(&h, row + index * 2, 2);
            return HalfToFloat(h);
        }
        float v;
        std::memcpy(&v, row + index * 4, 4);
        return v;
    }
    void Write(uint8_t* row, int x, uint32_t mask, float value) const {
        if (mask == 0)
            return;
        const size_t index = static_cast<size_t>(x) * elements + ElementIndex(mask);
        if (format.IsHalf()) {
            const uint16_t h = FloatToHalf(value);
            std::memcpy(row + index * 2, &h, 2);
        } else {
            std::memcpy(row + index * 4, &value, 4);
        }
    }
    // Raw element copy (float to float, half to half unchanged).
    bool CopyRaw(uint8_t* dstRow, int x, uint32_t dstMask, const FloatPixelAccess& src,
                 const uint8_t* srcRow, uint32_t srcMask) const {
        // Returns false without writing when a channel is absent or one side is half and the other
        // float. The caller then has to go through Read and Write.
        if (dstMask == 0 || srcMask == 0 || format.IsHalf() != src.format.IsHalf())
            return false;
        const size_t size = format.IsHalf() ? 2 : 4;
        const size_t di = static_cast<size_t>(x) * elements + ElementIndex(dstMask);
        const size_t si = static_cast<size_t>(x) * src.elements + ElementIndex(srcMask);
        std::memcpy(dstRow + di * size, srcRow + si * size, size);
        return true;
    }
};

// The mask only tells whether the channel exists; the position comes from topBit, so a channel
// whose top bit is 23 is read from byte 2. An absent channel counts as 255, which becomes 1.0 in
// the float image.
uint8_t ReadByteChannel(const uint8_t* pixel, const PixelFormatDesc& f, int slot, uint32_t mask) {
    return mask == 0 ? 255 : pixel[f.topBit[slot] / 8];
}

// Converts the area both images share, without scaling. Destination pixels outside that area are
// left as they were.
void ConvertIntegerToFloatImage(PixelBlitDesc& dst, const PixelBlitDesc& srcIn) {
    const PixelBlitDesc* src = &srcIn;
    ScratchImage* scratch = nullptr;
    if (!IsByteLayout(srcIn.format)) {
        scratch =
            new ScratchImage(srcIn.width, srcIn.height, GetPixelFormatDescriptor(kTexFormatBGRA32));
        ConvertImagePixels(*scratch, srcIn, kImageBlitCopy);
        src = scratch;
    }
    const PixelFormatDesc& sf = src->format;
    const int sbpp = sf.BytesPerPixel();
    const FloatPixelAccess out(dst.format);
    const int width = std::min(dst.width, src->width);
    const int height = std::min(dst.height, src->height);
    const float inv = 1.0f / 255.0f;
    for (int y = 0; y < height; ++y) {
        const uint8_t* srow = src->data + static_cast<ptrdiff_t>(y) * src->pitch;
        uint8_t* drow = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = srow + static_cast<ptrdiff_t>(x) * sbpp;
            uint8_t r, g, b;
            if (sf.IsLuminance()) {
                // Luminance layouts keep their value under blueMask, here and in the float layouts
                // below. Copying it to r, g and b lets the rest of the loop treat grey and colour
                // sources alike.
                r = g = b = ReadByteChannel(p, sf, PixelFormatDesc::kLum, sf.blueMask);
            } else {
                r = ReadByteChannel(p, sf, PixelFormatDesc::kRed, sf.redMask);
                g = ReadByteChannel(p, sf, PixelFormatDesc::kGreen, sf.greenMask);
                b = ReadByteChannel(p, sf, PixelFormatDesc::kBlue, sf.blueMask);
            }
            const uint8_t a = ReadByteChannel(p, sf, PixelFormatDesc::kAlpha, sf.alphaMask);
            if (dst.format.IsLuminance()) {
                // The weights add up to 1, so white stays at about 1.0. The grouping of the sum
                // matters for the last bits, since float addition is not associative.
                const float lum = r / 255.0f * 0.299f + (b / 255.0f * 0.114f + g / 255.0f * 0.587f);
                out.Write(drow, x, dst.format.blueMask, lum);
                out.Write(drow, x, dst.format.alphaMask, a / 255.0f);
            } else {
                out.Write(drow, x, dst.format.redMask, r * inv);
                out.Write(drow, x, dst.format.greenMask, g * inv);
                out.Write(drow, x, dst.format.blueMask, b * inv);
                out.Write(drow, x, dst.format.alphaMask, a * inv);
            }
        }
    }
    delete scratch;
}

// truncate(v x 255 + 0.5) kept to its low byte. A value that is not a number or lies outside
// the 32-bit range gives 0, as the processor's truncation does: the cast itself would be
// undefined there.
uint8_t TruncateToByte(float v) {
    const float scaled = v * 255.0f + 0.5f;
    // Written as a negated range test because every comparison with NaN is false, so NaN ends up
    // here together with the values that are too large or too small.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f))
        return 0;
    // 0.5 scales to 127.5 + 0.5 = 128 and is stored as 128; 1.0 becomes 255.5 and is cut to 255.
    return static_cast<uint8_t>(static_cast<int32_t>(scaled));
}

// Clamped to [0, 1] first; a value that is not a number gives 0.
uint8_t ClampToByte(float v) {
    // The negated comparison catches negative numbers and NaN in one test.
    if (!(v >= 0.0f))
        return 0;
    if (v > 1.0f)
        return 255;
    return TruncateToByte(v);
}

// Converts the shared area to bytes. If the destination is not a byte layout, the loop writes to a
// BGRA32 scratch image of the destination's size, and ConvertImagePixels packs that into the real
// layout afterwards.
void ConvertFloatToIntegerImage(PixelBlitDesc& dstIn, const PixelBlitDesc& src) {
    PixelBlitDesc* dst = &dstIn;
    ScratchImage* scratch = nullptr;
    if (!IsByteLayout(dstIn.format)) {
        scratch =
            new ScratchImage(dstIn.width, dstIn.height, GetPixelFormatDescriptor(kTexFormatBGRA32));
        dst = scratch;
    }
    const PixelFormatDesc& df = dst->format;
    const int dbpp = df.BytesPerPixel();
    const FloatPixelAccess in(src.format);
    const int width = std::min(dst->width, src.width);
    const int height = std::min(dst->height, src.height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* srow = src.data + static_cast<ptrdiff_t>(y) * src.pitch;
        uint8_t* drow = dst->data + static_cast<ptrdiff_t>(y) * dst->pitch;
        for (int x = 0; x < width; ++x) {
            uint8_t r, g, b, a;
            if (src.format.IsLuminance()) {
                // Luminance and alpha are rounded without clamping.
                r = g = b = TruncateToByte(in.Read(srow, x, src.format.blueMask, 255.0f));
                a = TruncateToByte(in.Read(srow, x, src.format.alphaMask, 255.0f));
            } else {
                // An absent channel reads as 255.0, which ClampToByte turns into 255, so missing
                // colour is full and missing alpha is opaque.
                r = ClampToByte(in.Read(srow, x, src.format.redMask, 255.0f));
                g = ClampToByte(in.Read(srow, x, src.format.greenMask, 255.0f));
                b = ClampToByte(in.Read(srow, x, src.format.blueMask, 255.0f));
                a = ClampToByte(in.Read(srow, x, src.format.alphaMask, 255.0f));
            }
            uint8_t* p = drow + static_cast<ptrdiff_t>(x) * dbpp;
            if (df.IsLuminance()) {
                if (df.blueMask != 0)
                    p[df.topBit[PixelFormatDesc::kLum] / 8] = r;
            } else {
                if (df.redMask != 0)
                    p[df.topBit[PixelFormatDesc::kRed] / 8] = r;
                if (df.greenMask != 0)
                    p[df.topBit[PixelFormatDesc::kGreen] / 8] = g;
                if (df.blueMask != 0)
                    p[df.topBit[PixelFormatDesc::kBlue] / 8] = b;
            }
            if (df.alphaMask != 0)
                p[df.topBit[PixelFormatDesc::kAlpha] / 8] = a;
        }
    }
    if (scratch != nullptr) {
        // Must come after the whole loop: until this copy the caller's image has received nothing.
        ConvertImagePixels(dstIn, *scratch, kImageBlitCopy);
        delete scratch;
    }
}

// Copies between float and half layouts over the shared area, matching channels by mask and not by
// position, so the two layouts may order their channels differently.
void CopyFloatHalf(PixelBlitDesc& dst, const PixelBlitDesc& src) {
    const FloatPixelAccess in(src.format);
    const FloatPixelAccess out(dst.format);
    const PixelFormatDesc& sf = src.format;
    const PixelFormatDesc& df = dst.format;
    const int width = std::min(dst.width, src.width);
    const int height = std::min(dst.height, src.height);
    const auto move = [&](uint8_t* drow, const uint8_t* srow, int x, uint32_t dmask,
                          uint32_t smask) {
        if (dmask == 0)
            return;
        // Equal element types are copied bit for bit, which avoids any rounding. Otherwise the
        // value passes through a float, and a channel the source lacks is written as 1.0.
        if (!out.CopyRaw(drow, x, dmask, in, srow, smask))
            out.Write(drow, x, dmask, in.Read(srow, x, smask, 1.0f));
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* srow = src.data + static_cast<ptrdiff_t>(y) * src.pitch;
        uint8_t* drow = dst.data + static_cast<ptrdiff_t>(y) * dst.pitch;
        for (int x = 0; x < width; ++x) {
            if (sf.IsColor() && df.IsColor()) {
                move(drow, srow, x, df.redMask, sf.redMask);
                move(drow, srow, x, df.greenMask, sf.greenMask);
                move(drow, srow, x, df.blueMask, sf.blueMask);
            } else if (sf.IsLuminance() && df.IsLuminance()) {
                move(drow, srow, x, df.blueMask, sf.blueMask);
            } else if (sf.IsColor()) {
                const float r = in.Read(srow, x, sf.redMask, 1.0f);
                const float g = in.Read(srow, x, sf.greenMask, 1.0f);
                const float b = in.Read(srow, x, sf.blueMask, 1.0f);
                // Colour to luminance: one weighted sum goes to the channel under blueMask. Pure
                // green, for example, gives 0.587.
                out.Write(drow, x, df.blueMask, r * 0.299f + (g * 0.587f + b * 0.114f));
            } else {
                // Luminance to colour: the single source value is repeated in all three colour
                // channels.
                move(drow, srow, x, df.redMask, sf.blueMask);
                move(drow, srow, x, df.greenMask, sf.blueMask);
                move(drow, srow, x, df.blueMask, sf.blueMask);
            }
            move(drow, srow, x, df.alphaMask, sf.alphaMask);
        }
    }
}

// Only logs and writes no pixels, so the destination keeps its contents. Equal formats select the
// message about RGBA float; unequal ones select the message about differing formats.
void ReportHalfBilinearUnsupported(const PixelBlitDesc& dst, const PixelBlitDesc& src) {
    ONDRA_ERROR(dst.format == src.format ? kOnlyRGBAFloat : kDifferentFormats);
}

// Computes the first sample position and the distance between samples in 16.16 fixed point. Sizes
// must be positive and below 32768 so that the shift by 16 fits in 32 bits.
void ScaleAxisBilinear(int srcSize, int dstSize, int32_t& start, int32_t& step) {
    if (dstSize < srcSize) {
        // Shrinking samples at the centre of the source span each pixel covers. From 4 to 2 the
        // step is 2.0 and the start 0.5, so the samples at 0.5 and 2.5 blend pixels 0 and 1, then
        // 2 and 3.
        step = (srcSize << 16) / dstSize;
        start = step / 2 - 0x8000;
    } else {
        // Enlarging maps the first and last pixels onto each other: from 2 to 3 the step is 0.5,
        // giving positions 0, 0.5 and 1. The max keeps a destination of one pixel from dividing by
        // zero.
        step = ((srcSize << 16) - 0x10000) / std::max(dstSize - 1, 1);
        start = 0;
    }
}

void BilinearBlitFloat(PixelBlitDesc& dst, const PixelBlitDesc& src) {
    // The blend works on elements by position and ignores the masks, so both sides must order
    // their channels the same way.
    if (dst.format != src.format) {
        ONDRA_ERROR(kDifferentFormats);
        return;
    }
    // 128 bits means four 32-bit floats, which the inner loop over k takes for granted. Half
    // images and float images with fewer channels stop here.
    if (src.format.BitsPerPixel() != 128) {
        ONDRA_ERROR(kOnlyRGBAFloat);
        return;
    }
    // Larger sizes would overflow the fixed-point positions; such a blit is dropped without a
    // message.
    if (dst.width >= 32768 || dst.height >= 32768 || src.width >= 32768 || src.height >= 32768)
        return;
    int32_t startX, stepX, startY, stepY;
    ScaleAxisBilinear(src.width, dst.width, startX, stepX);
    ScaleAxisBilinear(src.height, dst.height, startY, stepY);
    for (int i = 0; i < dst.height; ++i) {
        const int32_t sy = startY + i * stepY;
        // The high 16 bits select the source row and the low 16 bits say how far to lean towards
        // the next one. At the bottom edge r1 repeats the last row, so nothing past the image is
        // read.
        const int r = std::min(std::max(sy >> 16, 0), src.height - 1);
        const int r1 = std::min(r + 1, src.height - 1);
        const float fy = static_cast<float>(sy & 0xFFFF) / 65536.0f;
        const float* row0 =
            reinterpret_cast<const float*>(src.data + static_cast<ptrdiff_t>(r) * src.pitch);
        const float* row1 =
            reinterpret_cast<const float*>(src.data + static_cast<ptrdiff_t>(r1) * src.pitch);
        float* out = reinterpret_cast<float*>(dst.data + static_cast<ptrdiff_t>(i) * dst.pitch);
        for (int j = 0; j < dst.width; ++j) {
            const uint32_t sx = static_cast<uint32_t>(startX) +
                                static_cast<uint32_t>(j) * static_cast<uint32_t>(stepX);
            // Columns are held inside the image in the same way as rows, with c1 repeating the
            // last column at the right edge.
            const int c = std::min(static_cast<int>(sx >> 16), src.width - 1);
            const int c1 = std::min(c + 1, src.width - 1);
            const float fx = static_cast<float>(sx & 0xFFFF) / 65536.0f;
            for (int k = 0; k < 4; ++k) {
                const float left0 = row0[c * 4 + k], right0 = row0[c1 * 4 + k];
                const float left1 = row1[c * 4 + k], right1 = row1[c1 * 4 + k];
                // Blends left and right within each row first, then the two results by fy. With fx
                // and fy both 0.5 this is the mean of the four neighbours.
                out[j * 4 + k] = fy * (right1 * fx + left1 * (1.0f - fx)) +
                                 (1.0f - fy) * (right0 * fx + left0 * (1.0f - fx));
            }
        }
    }
}

} // namespace

// Reached for every half that is read and every nonzero float that is turned into a half, so once
// the tables exist the cost is one flag test.
const HalfConversionTables& GetHalfConversionTables() {
    // Another unit's static initialisation may convert before this one's has run.
    if (!g_HalfTables.ready)
        InitHalfConversionTables();
    return g_HalfTables;
}

void InitHalfConversionTables() {
    // Expands all 65536 bit patterns, so HalfToFloat needs no arithmetic at run time.
    for (uint32_t h = 0; h < 65536; ++h) {
        const uint32_t s = (h >> 15) & 1u;
        const uint32_t e = (h >> 10) & 0x1Fu;
        uint32_t m = h & 0x3FFu;
        uint32_t bits;
        // Exponent 31 marks infinity or NaN; the mantissa bits move along, so a NaN stays a NaN.
        if (e == 31) {
            bits = s << 31 | 0x7F800000u | m << 13;
        } else if (e != 0) {
            // Changes the exponent bias from 15 to 127, a difference of 112. 0x3C00 has exponent
            // 15, which becomes 127 and gives 0x3F800000, or 1.0.
            bits = s << 31 | (e + 112) << 23 | m << 13;
        } else if (m == 0) {
            bits = s << 31;
        } else {
            // Subnormal halves have no implied leading bit, but as floats they are normal numbers.
            // The mantissa is shifted until bit 10 is set and the exponent drops by one per shift:
            // pattern 1 takes 10 shifts and gets exponent 103, which is 2^-24.
            int k = 0;
            while ((m & 0x400u) == 0) {
                m <<= 1;
                ++k;
            }
            bits = s << 31 | static_cast<uint32_t>(113 - k) << 23 | (m & 0x3FFu) << 13;
        }
        g_HalfTables.halfToFloat[h] = bits;
    }
    // The index is the top nine bits of a float: the sign in bit 8 and the exponent below it.
    for (uint32_t i = 0; i < 512; ++i) {
        const uint32_t exponent = i & 0xFFu;
        uint16_t entry = 0;
        // These exponents become 1 to 29 in the half, so a mantissa that rounds up and carries in
        // FloatToHalf reaches at most 30 and stays finite. Entries here are always nonzero, which
        // lets 0 mean that FloatToHalfSlow must be used.
        if (exponent >= 113 && exponent <= 141)
            entry = static_cast<uint16_t>(((exponent - 112) << 10) | ((i & 0x100u) ? 0x8000u : 0u));
        g_HalfTables.exponentToHalf[i] = entry;
    }
    // Set last, so the flag stands for two complete tables.
    g_HalfTables.ready = true;
}

// Takes the raw float bits and handles what the table leaves out: results that are subnormal, near
// or above the largest half, infinite or NaN.
uint16_t FloatToHalfSlow(uint32_t f) {
    const uint32_t s = (f >> 16) & 0x8000u;
    const int x = static_cast<int>((f >> 23) & 0xFFu);
    uint32_t m = f & 0x7FFFFFu;
    int e = x - 112;
    if (e <= 0) {
        // Below 2^-25 the result is plain 0 with the sign dropped, just as FloatToHalf does for
        // both zeros.
        if (e < -10)
            return 0;
        // Restores the implied leading bit and shifts the value to the fixed scale of subnormal
        // halves. 2^-25 has e = -10 and gives t = 0x1000; bit 12 rounds that up to 0x3000, so the
        // result is 1, the smallest half.
        uint32_t t = (m | 0x800000u) >> (1 - e);
        if (t & 0x1000u)
            t += 0x2000u;
        return static_cast<uint16_t>(s | (t >> 13));
    }
    // Has to be tested before the rounding below, which would alter the mantissa that separates
    // infinity from NaN.
    if (x == 255)
        return static_cast<uint16_t>(s | 0x7C00u | (m >> 13));
    // Bit 12 is the highest bit dropped, so adding 0x2000 rounds half up. 65520 has mantissa
    // 0x7FF000 and e = 30: the addition carries out of the mantissa, e becomes 31 and the result
    // is infinity, while 65504 stays 0x7BFF.
    if (m & 0x1000u) {
        m += 0x2000u;
        if (m & 0x800000u) {
            m = 0;
            e += 1;
        }
    }
    if (e >= 31)
        return static_cast<uint16_t>(s | 0x7C00u);
    return static_cast<uint16_t>(s | static_cast<uint32_t>(e) << 10 | m >> 13);
}

// At least one side must be float or half: when the source is neither, the destination is taken to
// be so without a check. Sizes that differ lead to scaling only in the two scale modes; in other
// modes just the shared area is converted.
void BlitFloatImage(PixelBlitDesc& dst, const PixelBlitDesc& src, int mode) {
    const bool scale = (dst.width != src.width || dst.height != src.height) &&
                       (mode == kImageBlitScale || mode == kImageBlitBilinearScale);
    const bool srcFloat = IsFloatOrHalf(src.format);
    const bool dstFloat = IsFloatOrHalf(dst.format);
    if (!srcFloat) {
        if (scale) {
            // Converts at source size into the destination's format first, because
            // BilinearBlitFloat needs equal formats on both sides.
            ScratchImage scratch(src.width, src.height, dst.format);
            ConvertIntegerToFloatImage(scratch, src);
            if (dst.format.IsFloat())
                BilinearBlitFloat(dst, scratch);
            else
                ReportHalfBilinearUnsupported(dst, scratch);
        } else {
            ConvertIntegerToFloatImage(dst, src);
        }
        return;
    }
    if (!dstFloat) {
        if (scale) {
            if (src.format.IsHalf()) {
                PixelBlitDesc view = src;
                // The source stands in for both sides so that the formats compare equal and the
                // message about RGBA float is logged.
                ReportHalfBilinearUnsupported(view, src);
                return;
            }
            // Scaling comes before the conversion here, so the blend works on the unrounded floats
            // and rounding to bytes happens once, at the end.
            ScratchImage scratch(dst.width, dst.height, src.format);
            BilinearBlitFloat(scratch, src);
            ConvertFloatToIntegerImage(dst, scratch);
        } else {
            ConvertFloatToIntegerImage(dst, src);
        }
        return;
    }
    if (scale) {
        if (dst.format.IsFloat() && src.format.IsFloat())
            BilinearBlitFloat(dst, src);
        else
            ReportHalfBilinearUnsupported(dst, src);
        return;
    }
    CopyFloatHalf(dst, src);
}

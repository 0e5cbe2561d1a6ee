// The integer row converters of the blitter and their set-up: copies with nearest scaling,
// dedicated converters between the common layouts, the general per-channel converters and
// the bilinear kernels.
#include "Textures/PixelBlitter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// ---- pixel access: little-endian unsigned integers of 1 to 4 bytes -------------------------

template <int N> inline uint32_t ReadPixel(const uint8_t* p) {
    // Bytes are copied with memcpy rather than read through a cast pointer, since p may have any
    // alignment. In the 3-byte form the top byte of the result stays 0, so a mask over bits 24 to
    // 31 finds nothing.
    if constexpr (N == 1) {
        return p[0];
    } else if constexpr (N == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else if constexpr (N == 3) {
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16;
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

// Bits above the N bytes are dropped without a check, so callers must have masked their channels
// into the pixel's width. The 3-byte form leaves p[3] untouched, which keeps the last pixel of a
// tightly packed row from writing past its end.
template <int N> inline void WritePixel(uint8_t* p, uint32_t v) {
    if constexpr (N == 1) {
        p[0] = static_cast<uint8_t>(v);
    } else if constexpr (N == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (N == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

template <bool Scale> inline uint32_t SourceIndex(const BlitSpan& span, int i) {
    if constexpr (Scale)
        return (span.x + static_cast<uint32_t>(i) * span.xStep) >> 16;
    else
        return static_cast<uint32_t>(i);
}

// The result is the position just above the highest set bit: 0xF800 gives 16, 0x07E0 gives 11 and
// 0 gives 0. The n < 32 test comes first because shifting a 32-bit value by 32 is undefined, which
// a mask with bit 31 set would otherwise reach.
int BitLength(uint32_t mask) {
    int n = 0;
    while (n < 32 && (mask >> n) != 0)
        ++n;
    return n;
}

// The same count usable in constant expressions, so that PairMasks can be evaluated while the
// templates are instantiated. It must stay in step with BitLength, or the dedicated and general
// converters would align channels differently.
constexpr int ConstBitLength(uint32_t mask) {
    int n = 0;
    while (n < 32 && (mask >> n) != 0)
        ++n;
    return n;
}

// ---- known layouts -----------------------------------------------------------------------

// Masks red, green, blue (luminance for L8), alpha and bytes per pixel.
constexpr uint32_t kKnownMasks[kKnownLayoutCount][4] = {
    {0, 0, 0xFF, 0},                            // L8
    {0xE0, 0x1C, 0x03, 0},                      // RGB332
    {0xF800, 0x07E0, 0x001F, 0},                // RGB565
    {0xFF0000, 0x00FF00, 0x0000FF, 0},          // RGB888
    {0x7C00, 0x03E0, 0x001F, 0x8000},           // ARGB1555
    {0x0F00, 0x00F0, 0x000F, 0xF000},           // ARGB4444
    {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}, // ARGB8888
};
// Indexed by the same layout slots as kKnownMasks; the two tables and the slot constants must keep
// one order, because DedicatedConvert takes its masks and its pixel sizes from them by slot.
constexpr int kKnownBytes[kKnownLayoutCount] = {1, 1, 2, 3, 2, 2, 4};

// Run-time descriptions of the same layouts, built from the tables so that a format matched by
// FindKnownPixelLayout has exactly the masks the dedicated converters were compiled with.
struct KnownLayouts {
    PixelFormatDesc layouts[kKnownLayoutCount];
    KnownLayouts() {
        // L8 is made separately because its single mask describes luminance; the loop below then
        // starts at RGB332 and relies on the remaining slots being consecutive.
        layouts[kLayoutL8] = MakeLuminancePixelFormat(8, 0xFF, 0, PixelFormatDesc::kInteger);
        for (int i = kLayoutRGB332; i < kKnownLayoutCount; ++i)
            layouts[i] =
                MakePixelFormat(kKnownBytes[i] * 8, kKnownMasks[i][0], kKnownMasks[i][1],
                                kKnownMasks[i][2], kKnownMasks[i][3], PixelFormatDesc::kInteger);
    }
};

// A function-local static is built on the first call, and the language makes that first
// construction safe across threads. The references handed out stay valid until program exit.
const KnownLayouts& GetKnownLayouts() {
    static const KnownLayouts layouts;
    return layouts;
}

// ---- copy with nearest scaling -------------------------------------------------------------

template <int N> void CopyScale(const PixelBlitter&, const BlitSpan& span) {
    // Pixels move as opaque groups of N bytes, so no masks are needed and the blitter argument
    // goes unused. Source and destination must therefore share one layout.
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += N)
        std::memcpy(dst, span.src + static_cast<size_t>(SourceIndex<true>(span, i)) * N, N);
}

// ---- dedicated conversions -------------------------------------------------------------------

struct ConstChannel {
    // At most one of the two shifts is non-zero. The mask is in destination position and is
    // applied after shifting.
    int ls = 0;
    int rs = 0;
    uint32_t mask = 0;
};

// Aligns the top bits of two channel masks. Red from 565 to 888 has lengths 16 and 24, so ls = 8
// and the mask is 0xFF0000 & 0xF80000 = 0xF80000: a full 31 becomes 0xF8, with the low bits left
// 0. In the other direction rs = 8 and the surplus low bits are cut off, not rounded.
constexpr ConstChannel PairMasks(uint32_t s, uint32_t d) {
    ConstChannel c;
    // A channel absent on either side keeps the zero mask, so ApplyChannel yields 0 for it.
    if (s == 0 || d == 0)
        return c;
    const int shift = ConstBitLength(d) - ConstBitLength(s);
    c.ls = shift > 0 ? shift : 0;
    c.rs = shift < 0 ? -shift : 0;
    c.mask = d & ((s >> c.rs) << c.ls);
    return c;
}

constexpr uint32_t ApplyChannel(const ConstChannel& c, uint32_t p) {
    return c.mask & ((p >> c.rs) << c.ls);
}

// Layouts are template arguments, so every shift and mask below is a compile-time constant and the
// loop carries no per-format decisions. The blitter's own channels are not consulted, which is why
// Setup leaves them unset on this path.
template <int S, int D, bool Scale>
void DedicatedConvert(const PixelBlitter&, const BlitSpan& span) {
    constexpr int kSrcBytes = kKnownBytes[S];
    constexpr int kDstBytes = kKnownBytes[D];
    constexpr ConstChannel r = PairMasks(kKnownMasks[S][0], kKnownMasks[D][0]);
    constexpr ConstChannel g = PairMasks(kKnownMasks[S][1], kKnownMasks[D][1]);
    constexpr ConstChannel b = PairMasks(kKnownMasks[S][2], kKnownMasks[D][2]);
    constexpr ConstChannel a = PairMasks(kKnownMasks[S][3], kKnownMasks[D][3]);
    // A source without alpha becomes opaque: 565 to 4444 sets 0xF000 in each pixel. The fill is 0
    // when the source has alpha, because ORing it in would hide the converted value, and also when
    // the destination has none.
    constexpr uint32_t fill = kKnownMasks[S][3] == 0 ? kKnownMasks[D][3] : 0u;
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += kDstBytes) {
        const uint32_t p = ReadPixel<kSrcBytes>(
            span.src + static_cast<size_t>(SourceIndex<Scale>(span, i)) * kSrcBytes);
        // The channel masks of a layout do not overlap, so the converted parts can be merged with
        // OR. Alpha is added afterwards because three layout pairs widen it differently from the
        // colours: a 4444 alpha of 0xA becomes 0xAA in 8888, while a red of 0xA becomes 0xA0.
        uint32_t out = fill | ApplyChannel(r, p) | ApplyChannel(g, p) | ApplyChannel(b, p);
        // Alpha widens by bit replication from 1555 and 4444; otherwise the general rule.
        if constexpr (S == kLayoutARGB1555 && D == kLayoutARGB4444)
            out |= (p & 0x8000u) ? 0xF000u : 0u;
        else if constexpr (S == kLayoutARGB1555 && D == kLayoutARGB8888)
            out |= (p & 0x8000u) ? 0xFF000000u : 0u;
        else if constexpr (S == kLayoutARGB4444 && D == kLayoutARGB8888)
            out |= ((p >> 12) & 0xFu) * 0x11u << 24;
        else
            out |= ApplyChannel(a, p);
        WritePixel<kDstBytes>(dst, out);
    }
}

// One row of the table, for source S, indexed by destination slot. Entries are null where the
// layouts are equal, since nothing needs converting, and where either side is L8, which needs the
// general converters' grey weighting or replication.
template <bool Scale, int S, int... D>
constexpr std::array<PixelRowConverter, kKnownLayoutCount>
DedicatedRow(std::integer_sequence<int, D...>) {
    return {{(S == D || S == kLayoutL8 || D == kLayoutL8) ? nullptr
                                                          : &DedicatedConvert<S, D, Scale>...}};
}

// Expands to a table indexed [source][destination], filled at compile time; GetDedicatedConverter
// must index it in that order.
template <bool Scale, int... S>
constexpr std::array<std::array<PixelRowConverter, kKnownLayoutCount>, kKnownLayoutCount>
DedicatedTable(std::integer_sequence<int, S...>) {
    return {{DedicatedRow<Scale, S>(std::make_integer_sequence<int, kKnownLayoutCount>())...}};
}

// ---- general conversions ---------------------------------------------------------------------

#if defined(__SSE2__)
// Four 4-byte pixels at a time through the general rule: each channel shifted right, then
// left (shifts of 32 or more give 0, as in the scalar rule) and masked. Returns the pixels done.
int GeneralConvert4x4(const PixelBlitter& bl, const BlitSpan& span) {
    // The channel order is irrelevant here, as the four results are ORed together. The shift
    // counts sit in vector registers because they are known only at run time.
    const BlitChannel* channels[4] = {&bl.red, &bl.green, &bl.blue, &bl.alpha};
    __m128i right[4], left[4], mask[4];
    for (int k = 0; k < 4; ++k) {
        right[k] = _mm_cvtsi32_si128(channels[k]->rightShift);
        left[k] = _mm_cvtsi32_si128(channels[k]->leftShift);
        mask[k] = _mm_set1_epi32(channels[k]->mask);
    }
    const __m128i fill = _mm_set1_epi32(static_cast<int>(bl.alphaFill));
    int i = 0;
    // Stops before a partial group, so up to three pixels remain for the scalar loop. The
    // unaligned load and store are needed because a span may start at any pixel address.
    for (; i + 4 <= span.count; i += 4) {
        const __m128i p = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(span.src + static_cast<size_t>(i) * 4));
        __m128i out = fill;
        for (int k = 0; k < 4; ++k)
            out = _mm_or_si128(
                out, _mm_and_si128(mask[k], _mm_sll_epi32(_mm_srl_epi32(p, right[k]), left[k])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(span.dst + static_cast<size_t>(i) * 4), out);
    }
    return i;
}
#endif

// Converts between arbitrary masks using the channels Setup prepared. For a colour destination
// red, green and blue go straight from source to destination position; for a luminance destination
// they are first brought to 8 bits, weighted into one grey value and then placed by bl.luminance.
template <int SB, int DB, bool LuminanceDst, bool Scale>
void GeneralConvert(const PixelBlitter& bl, const BlitSpan& span) {
    const uint8_t(*grey)[4] = GetGreyWeightTable();
    uint8_t* dst = span.dst;
    int i = 0;
#if defined(__SSE2__)
    // The vector path needs consecutive 4-byte pixels and plain shift-and-mask channels, so
    // scaling and grey weighting exclude it. It advances i and dst together, and the loop below
    // finishes the tail from there.
    if constexpr (SB == 4 && DB == 4 && !LuminanceDst && !Scale) {
        i = GeneralConvert4x4(bl, span);
        dst += static_cast<size_t>(i) * DB;
    }
#endif
    for (; i < span.count; ++i, dst += DB) {
        const uint32_t p =
            ReadPixel<SB>(span.src + static_cast<size_t>(SourceIndex<Scale>(span, i)) * SB);
        const auto channel = [p](const BlitChannel& c) {
            return static_cast<uint32_t>(c.mask) &
                   ShiftLeft(ShiftRight(p, c.rightShift), c.leftShift);
        };
        // Setup makes alphaFill non-zero only when the source has no alpha mask, so the fill and a
        // converted alpha do not mix.
        uint32_t out = bl.alphaFill | channel(bl.alpha);
        if constexpr (LuminanceDst) {
            const uint32_t r8 = channel(bl.red);
            const uint32_t g8 = channel(bl.green);
            const uint32_t b8 = channel(bl.blue);
            // The three values index a table with per-channel grey contributions, columns being
            // blue, green, red. ToEightBits confines its masks to 0xFF, which keeps the indices
            // within 0 to 255.
            const uint32_t value = static_cast<uint32_t>(grey[b8][0]) + grey[g8][1] + grey[r8][2];
            out |= static_cast<uint32_t>(bl.luminance.mask) &
                   ShiftLeft(ShiftRight(value, bl.luminance.rightShift), bl.luminance.leftShift);
        } else {
            out |= channel(bl.red) | channel(bl.green) | channel(bl.blue);
        }
        WritePixel<DB>(dst, out);
    }
}

// Flattens the source and destination sizes into one index: I = 6 gives 6 / 4 + 1 = 2 source bytes
// and 6 % 4 + 1 = 3 destination bytes. GetGeneralConverter computes the inverse, so both must
// change together.
template <bool LuminanceDst, bool Scale, int... I>
constexpr std::array<PixelRowConverter, 16> GeneralTable(std::integer_sequence<int, I...>) {
    return {{&GeneralConvert<I / 4 + 1, I % 4 + 1, LuminanceDst, Scale>...}};
}

// ---- bilinear kernels ------------------------------------------------------------------------

struct BilinearKernel {
    // Field positions and weight precision for one packed layout. An entry of zeros marks a slot
    // without a dedicated kernel, and GetDedicatedBilinearConverter must not instantiate one for
    // it.
    int bytes;
    int logW;       // W = 1 << logW; weights are the top logW bits of the 16-bit fractions
    int fieldCount; // interpolated fields
    int shift[4];
    int bits[4];
    uint32_t carriedMask; // bits taken from sample (c, current row) unchanged
};

constexpr BilinearKernel kBilinearKernels[kKnownLayoutCount] = {
    {0, 0, 0, {}, {}, 0},                           // L8: general kernel
    {0, 0, 0, {}, {}, 0},                           // RGB332: general kernel
    {2, 5, 3, {11, 5, 0, 0}, {5, 6, 5, 0}, 0},      // RGB565
    {3, 8, 3, {16, 8, 0, 0}, {8, 8, 8, 0}, 0},      // RGB888
    {2, 5, 3, {10, 5, 0, 0}, {5, 5, 5, 0}, 0x8000}, // ARGB1555
    {2, 4, 4, {12, 8, 4, 0}, {4, 4, 4, 4}, 0},      // ARGB4444
    {4, 8, 4, {24, 16, 8, 0}, {8, 8, 8, 8}, 0},     // ARGB8888
};

// Weighted mean rounded down: a = 10, b = 20, w = 16, logW = 5 gives (160 + 320) >> 5 = 15. The
// weight w must not exceed 1 << logW, or the subtraction wraps. With 8-bit values and logW = 16
// the sum stays below 2^24, so 32 bits suffice.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w, int logW) {
    return (a * ((1u << logW) - w) + b * w) >> logW;
}

// Blends four neighbours: horizontally in the current and the next row, then vertically between
// the two results. span.srcNext is read even when yFraction is 0, so it must point at a readable
// row; on the last row that means a row that exists, not the one after it.
template <int Slot> void DedicatedBilinear(const PixelBlitter&, const BlitSpan& span) {
    constexpr BilinearKernel k = kBilinearKernels[Slot];
    constexpr int N = k.bytes;
    const uint32_t wy = span.yFraction >> (16 - k.logW);
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += N) {
        const uint32_t sx = span.x + static_cast<uint32_t>(i) * span.xStep;
        const uint32_t c = sx >> 16;
        const uint32_t fx = sx & 0xFFFFu;
        // On an exact column the right neighbour has no weight, so the same pixel is read twice
        // instead of touching c + 1, which may lie past the row. Any non-zero fraction does read c
        // + 1, even one so small that wx becomes 0.
        const uint32_t c1 = fx != 0 ? c + 1 : c;
        // Reduces the fraction to the layout's precision: fx = 0x8000 with logW = 5 gives 16 of
        // 32.
        const uint32_t wx = fx >> (16 - k.logW);
        const uint32_t p00 = ReadPixel<N>(span.src + static_cast<size_t>(c) * N);
        const uint32_t p01 = ReadPixel<N>(span.src + static_cast<size_t>(c1) * N);
        const uint32_t p10 = ReadPixel<N>(span.srcNext + static_cast<size_t>(c) * N);
        const uint32_t p11 = ReadPixel<N>(span.srcNext + static_cast<size_t>(c1) * N);
        // A one-bit alpha cannot be blended meaningfully, so for ARGB1555 it comes from the upper
        // left sample whatever the weights are.
        uint32_t out = p00 & k.carriedMask;
        for (int f = 0; f < k.fieldCount; ++f) {
            const uint32_t m = (1u << k.bits[f]) - 1u;
            const int s = k.shift[f];
            const uint32_t top = Lerp((p00 >> s) & m, (p01 >> s) & m, wx, k.logW);
            const uint32_t bottom = Lerp((p10 >> s) & m, (p11 >> s) & m, wx, k.logW);
            out |= Lerp(top, bottom, wy, k.logW) << s;
        }
        WritePixel<N>(dst, out);
    }
}

// Whether every channel of a 4-byte layout is one whole byte and the four cover the pixel:
// the general kernel then interpolates the bytes independently.
bool AllByteChannels(const PixelBlitter& bl) {
    // Tracks the bytes already claimed, so two channels sharing a byte are refused, and so is a
    // layout with an unused byte. The order of the channels does not matter, since bytes are
    // blended in place.
    uint32_t covered = 0;
    for (const BlitChannel* ch : {&bl.red, &bl.green, &bl.blue, &bl.alpha}) {
        // An absent channel arrives from WindowChannel with rightShift 32. It passes the
        // multiple-of-8 test and must be caught by the limit of 24, before the next line would
        // shift by 32.
        if (ch->leftShift != 0 || ch->rightShift % 8 != 0 || ch->rightShift > 24)
            return false;
        const uint32_t m = 0xFFu << ch->rightShift;
        if (static_cast<uint32_t>(ch->mask) != m || (covered & m) != 0)
            return false;
        covered |= m;
    }
    return covered == 0xFFFFFFFFu;
}

// Bytes 0 and 2 (even) or 1 and 3 (odd) of a pixel in two 32-bit lanes.
inline uint64_t EvenBytes(uint32_t p) {
    // Spreading the bytes leaves 24 spare bits above each for the weight product. For p =
    // 0x44332211 the lanes are 0x11 (low) and 0x33 (high); OddBytes gives 0x22 and 0x44.
    return (p & 0xFFu) | (static_cast<uint64_t>(p & 0xFF0000u) << 16);
}
inline uint64_t OddBytes(uint32_t p) {
    return ((p >> 8) & 0xFFu) | (static_cast<uint64_t>(p >> 24) << 32);
}
// The general kernel's 16-bit-weight interpolation in both lanes at once (each lane's
// products stay below 2^24).
inline uint64_t LerpLanes(uint64_t a, uint64_t b, uint32_t w) {
    // No product carries into the upper lane, so one 64-bit multiplication serves two channels.
    // After the shift, the upper lane's fraction bits lie in bits 16 to 31 of the lower lane, and
    // the mask removes them.
    return ((a * (0x10000u - w) + b * w) >> 16) & 0x000000FF000000FFull;
}

// floor((a + b) / 2) of each byte: the kernel's interpolation at a weight of exactly one half.
inline uint32_t HalfBytes(uint32_t a, uint32_t b) {
    // Uses a + b = 2 * (a & b) + (a ^ b), which avoids a ninth bit per byte. For 3 and 6 it gives
    // 2 + (5 >> 1) = 4. The 0x7F mask discards the bit that the shift moves down from the
    // neighbouring byte.
    return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}

// Halving columns (every column weight one half, the pair c, c + 1): the horizontal step is
// a byte average, the vertical one a byte average too when its weight is one half.
void ByteBilinear4Halving(const BlitSpan& span) {
    // Requires the step and starting fraction tested by ByteBilinear4. The fraction then stays at
    // one half, and successive output pixels use separate source pairs, so both row pointers
    // simply advance 8 bytes per pixel.
    const uint32_t wy = span.yFraction;
    const uint8_t* top = span.src + static_cast<size_t>(span.x >> 16) * 4;
    const uint8_t* bottom = span.srcNext + static_cast<size_t>(span.x >> 16) * 4;
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += 4, top += 8, bottom += 8) {
        const uint32_t t = HalfBytes(ReadPixel<4>(top), ReadPixel<4>(top + 4));
        const uint32_t b = HalfBytes(ReadPixel<4>(bottom), ReadPixel<4>(bottom + 4));
        uint32_t out;
        if (wy == 0x8000u) {
            out = HalfBytes(t, b);
        } else {
            // Rows that do not meet at one half need real weights. The four blended bytes are then
            // put back: the upper even lane moves from bit 32 to bit 16, and the upper odd lane to
            // bit 24.
            const uint64_t even = LerpLanes(EvenBytes(t), EvenBytes(b), wy);
            const uint64_t odd = LerpLanes(OddBytes(t), OddBytes(b), wy);
            out = static_cast<uint32_t>(even & 0xFFu) |
                  static_cast<uint32_t>((even >> 16) & 0xFF0000u) |
                  (static_cast<uint32_t>(odd & 0xFFu) << 8) |
                  (static_cast<uint32_t>(odd >> 32) << 24);
        }
        WritePixel<4>(dst, out);
    }
}

// The general kernel for four byte channels, two channels per step: the same results.
void ByteBilinear4(const BlitSpan& span) {
    // A step of two columns starting at fraction one half is an exact 2:1 reduction. For example,
    // x = 0x8000 averages columns 0 and 1, then 2 and 3.
    if (span.xStep == 0x20000u && (span.x & 0xFFFFu) == 0x8000u) {
        ByteBilinear4Halving(span);
        return;
    }
    const uint32_t wy = span.yFraction;
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += 4) {
        const uint32_t sx = span.x + static_cast<uint32_t>(i) * span.xStep;
        const uint32_t c = sx >> 16;
        const uint32_t fx = sx & 0xFFFFu;
        const uint32_t c1 = fx != 0 ? c + 1 : c;
        const uint32_t p00 = ReadPixel<4>(span.src + static_cast<size_t>(c) * 4);
        const uint32_t p01 = ReadPixel<4>(span.src + static_cast<size_t>(c1) * 4);
        const uint32_t p10 = ReadPixel<4>(span.srcNext + static_cast<size_t>(c) * 4);
        const uint32_t p11 = ReadPixel<4>(span.srcNext + static_cast<size_t>(c1) * 4);
        // Rounds down after the horizontal step and again after the vertical one, just as
        // GeneralBilinear does. Merging the steps into one weighted sum would change low bits and
        // make the results depend on which path is taken.
        const uint64_t even = LerpLanes(LerpLanes(EvenBytes(p00), EvenBytes(p01), fx),
                                        LerpLanes(EvenBytes(p10), EvenBytes(p11), fx), wy);
        const uint64_t odd = LerpLanes(LerpLanes(OddBytes(p00), OddBytes(p01), fx),
                                       LerpLanes(OddBytes(p10), OddBytes(p11), fx), wy);
        const uint32_t out =
            static_cast<uint32_t>(even & 0xFFu) | static_cast<uint32_t>((even >> 16) & 0xFF0000u) |
            (static_cast<uint32_t>(odd & 0xFFu) << 8) | (static_cast<uint32_t>(odd >> 32) << 24);
        WritePixel<4>(dst, out);
    }
}

// Reads and writes the same layout, described by the channels from WindowChannel. Each channel is
// moved into an 8-bit window, blended with full 16-bit weights and shifted back to its place.
template <int N, bool Luminance>
void GeneralBilinear(const PixelBlitter& bl, const BlitSpan& span) {
    if constexpr (N == 4 && !Luminance) {
        // Tested once per span rather than per pixel. Luminance layouts are left out because they
        // fill bl.luminance instead of the three colour channels.
        if (AllByteChannels(bl)) {
            ByteBilinear4(span);
            return;
        }
    }
    const BlitChannel* channels[4];
    int count = 0;
    if constexpr (Luminance) {
        channels[count++] = &bl.luminance;
    } else {
        channels[count++] = &bl.red;
        channels[count++] = &bl.green;
        channels[count++] = &bl.blue;
    }
    channels[count++] = &bl.alpha;
    const uint32_t wy = span.yFraction;
    uint8_t* dst = span.dst;
    for (int i = 0; i < span.count; ++i, dst += N) {
        const uint32_t sx = span.x + static_cast<uint32_t>(i) * span.xStep;
        const uint32_t c = sx >> 16;
        const uint32_t fx = sx & 0xFFFFu;
        const uint32_t c1 = fx != 0 ? c + 1 : c;
        const uint32_t p00 = ReadPixel<N>(span.src + static_cast<size_t>(c) * N);
        const uint32_t p01 = ReadPixel<N>(span.src + static_cast<size_t>(c1) * N);
        const uint32_t p10 = ReadPixel<N>(span.srcNext + static_cast<size_t>(c) * N);
        const uint32_t p11 = ReadPixel<N>(span.srcNext + static_cast<size_t>(c1) * N);
        uint32_t out = 0;
        for (int k = 0; k < count; ++k) {
            const BlitChannel& ch = *channels[k];
            // The window is the eight bits ending at the channel's top bit. A narrower channel
            // therefore brings along the bits below it: for green of 332 (0x1C) the pixel moves
            // left by 3, and the two blue bits follow in the window and take part in the blend.
            const auto window = [&ch](uint32_t p) {
                return ShiftLeft(ShiftRight(p, ch.rightShift), ch.leftShift) & 0xFFu;
            };
            const uint32_t top = Lerp(window(p00), window(p01), fx, 16);
            const uint32_t bottom = Lerp(window(p10), window(p11), fx, 16);
            const uint32_t r = Lerp(top, bottom, wy, 16);
            // Undoes the window's shifts by swapping their roles, then keeps just the channel's
            // own bits. An absent channel has rightShift 32, which makes this term 0.
            out |= static_cast<uint32_t>(ch.mask) &
                   ShiftLeft(ShiftRight(r, ch.leftShift), ch.rightShift);
        }
        WritePixel<N>(dst, out);
    }
}

// ---- set-up helpers ------------------------------------------------------------------------

BlitChannel PairChannel(uint32_t s, uint32_t d) {
    // The run-time counterpart of PairMasks, used for layouts outside the known table. A channel
    // missing on either side returns the default BlitChannel.
    BlitChannel c;
    if (s == 0 || d == 0)
        return c;
    const int shift = BitLength(d) - BitLength(s);
    c.leftShift = std::max(shift, 0);
    c.rightShift = std::max(-shift, 0);
    c.mask = static_cast<int32_t>(d & ShiftLeft(ShiftRight(s, c.rightShift), c.leftShift));
    return c;
}

// Aligns a channel's top bit with bit 7 so it can index the grey table. The 5-bit blue 0x1F moves
// left by 3 with mask 0xF8, so its maximum is 248; channels that end above bit 8 move right and
// lose low bits.
BlitChannel ToEightBits(uint32_t s) {
    BlitChannel c;
    if (s == 0)
        return c;
    const int shift = 8 - BitLength(s);
    c.leftShift = std::max(shift, 0);
    c.rightShift = std::max(-shift, 0);
    c.mask = static_cast<int32_t>(0xFFu & ShiftLeft(ShiftRight(s, c.rightShift), c.leftShift));
    return c;
}

// Shifts describe the way from pixel to window, but the mask is in pixel position, for use after
// shifting back. A 10-bit channel 0x3FF00000 gets rightShift 22 and mask 0x3FC00000, so its lowest
// two bits come out as 0.
BlitChannel WindowChannel(uint32_t m) {
    BlitChannel c;
    if (m == 0) {
        // Shifting by 32 gives 0 in both directions under the shift helpers' rule, so a missing
        // channel adds nothing to the blend. AllByteChannels also recognises it by this value.
        c.rightShift = 32;
        return c;
    }
    const int shift = 8 - BitLength(m);
    c.leftShift = std::max(shift, 0);
    c.rightShift = std::max(-shift, 0);
    c.mask = static_cast<int32_t>(m & ShiftLeft(ShiftRight(0xFFu, c.leftShift), c.rightShift));
    return c;
}

} // namespace

// The slot is not checked: it must lie between 0 and kKnownLayoutCount - 1, so a kLayoutUnknown
// result has to be handled before calling.
const PixelFormatDesc& GetKnownPixelLayout(int slot) {
    return GetKnownLayouts().layouts[slot];
}

// Needs full equality of the descriptions. A format that differs in any compared property counts
// as unknown and goes to the general converters.
int FindKnownPixelLayout(const PixelFormatDesc& format) {
    const KnownLayouts& known = GetKnownLayouts();
    for (int i = 0; i < kKnownLayoutCount; ++i)
        if (known.layouts[i] == format)
            return i;
    return kLayoutUnknown;
}

PixelRowConverter GetCopyScaleConverter(int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1:
        return &CopyScale<1>;
    case 2:
        return &CopyScale<2>;
    case 3:
        return &CopyScale<3>;
    case 4:
        return &CopyScale<4>;
    default:
        return nullptr;
    }
}

// Selects between two compile-time tables. Null comes back for a negative slot as well as for the
// pairs DedicatedRow leaves empty; slots past the end are not checked.
PixelRowConverter GetDedicatedConverter(int srcSlot, int dstSlot, bool scale) {
    static constexpr auto kPlain =
        DedicatedTable<false>(std::make_integer_sequence<int, kKnownLayoutCount>());
    static constexpr auto kScaled =
        DedicatedTable<true>(std::make_integer_sequence<int, kKnownLayoutCount>());
    if (srcSlot < 0 || dstSlot < 0)
        return nullptr;
    return scale ? kScaled[srcSlot][dstSlot] : kPlain[srcSlot][dstSlot];
}

PixelRowConverter GetGeneralConverter(int srcBytes, int dstBytes, bool luminanceDst, bool scale) {
    static constexpr auto kColor =
        GeneralTable<false, false>(std::make_integer_sequence<int, 16>());
    static constexpr auto kColorScaled =
        GeneralTable<false, true>(std::make_integer_sequence<int, 16>());
    static constexpr auto kLum = GeneralTable<true, false>(std::make_integer_sequence<int, 16>());
    static constexpr auto kLumScaled =
        GeneralTable<true, true>(std::make_integer_sequence<int, 16>());
    if (srcBytes < 1 || srcBytes > 4 || dstBytes < 1 || dstBytes > 4)
        return nullptr;
    // Inverse of the numbering in GeneralTable: 3 source bytes and 2 destination bytes give 2 * 4
    // + 1 = 9.
    const int index = (srcBytes - 1) * 4 + (dstBytes - 1);
    if (luminanceDst)
        return scale ? kLumScaled[index] : kLum[index];
    return scale ? kColorScaled[index] : kColor[index];
}

// L8 and RGB332 fall to the default, since their kernel entries are empty; Setup sends them to the
// general kernel.
PixelRowConverter GetDedicatedBilinearConverter(int slot) {
    switch (slot) {
    case kLayoutRGB565:
        return &DedicatedBilinear<kLayoutRGB565>;
    case kLayoutRGB888:
        return &DedicatedBilinear<kLayoutRGB888>;
    case kLayoutARGB1555:
        return &DedicatedBilinear<kLayoutARGB1555>;
    case kLayoutARGB4444:
        return &DedicatedBilinear<kLayoutARGB4444>;
    case kLayoutARGB8888:
        return &DedicatedBilinear<kLayoutARGB8888>;
    default:
        return nullptr;
    }
}

PixelRowConverter GetGeneralBilinearConverter(int bytesPerPixel, bool luminance) {
    static constexpr PixelRowConverter kColor[4] = {
        &GeneralBilinear<1, false>, &GeneralBilinear<2, false>, &GeneralBilinear<3, false>,
        &GeneralBilinear<4, false>};
    static constexpr PixelRowConverter kLum[4] = {
        &GeneralBilinear<1, true>, &GeneralBilinear<2, true>, &GeneralBilinear<3, true>,
        &GeneralBilinear<4, true>};
    if (bytesPerPixel < 1 || bytesPerPixel > 4)
        return nullptr;
    return luminance ? kLum[bytesPerPixel - 1] : kColor[bytesPerPixel - 1];
}

// Chooses the row converter and prepares just the channels that converter reads. The operation is
// compared as a whole value, not flag by flag, so a combination not listed below gets no converter
// here. Formats over 32 bits leave the blitter in its freshly reset state.
void PixelBlitter::Setup(const PixelFormatDesc& dst, const PixelFormatDesc& src, uint32_t op) {
    *this = PixelBlitter();
    if (dst.BitsPerPixel() > 32 || src.BitsPerPixel() > 32)
        return;
    dstFormat = dst;
    srcFormat = src;
    operation = op;
    const int srcSlot = FindKnownPixelLayout(src);
    const int dstSlot = FindKnownPixelLayout(dst);

    // Nearest scaling copies whole pixels, so the source's size is enough to choose. The
    // destination format is not compared; the caller must pass matching ones.
    if (op == kOpScale) {
        convert = GetCopyScaleConverter(src.BytesPerPixel());
        return;
    }
    if (op == kOpConvert || op == (kOpConvert | kOpScale)) {
        const bool scale = (op & kOpScale) != 0;
        if (srcSlot != kLayoutUnknown && dstSlot != kLayoutUnknown && srcSlot != kLayoutL8 &&
            dstSlot != kLayoutL8) {
            convert = GetDedicatedConverter(srcSlot, dstSlot, scale);
            return;
        }
        // A luminance format keeps its mask in blueMask. Feeding that one mask to all three
        // colours copies the grey value into red, green and blue of the destination.
        const bool srcLum = src.IsLuminance();
        const uint32_t sr = srcLum ? src.blueMask : src.redMask;
        const uint32_t sg = srcLum ? src.blueMask : src.greenMask;
        const uint32_t sb = src.blueMask;
        if (dst.IsLuminance()) {
            red = ToEightBits(sr);
            green = ToEightBits(sg);
            blue = ToEightBits(sb);
            const uint32_t l = dst.blueMask;
            if (l != 0) {
                // The grey sum is an 8-bit value, so it is aligned with the destination's top bit:
                // for a 4-bit luminance 0x0F the shift is -4, giving rightShift 4 and mask 0x0F.
                const int shift = BitLength(l) - 8;
                luminance.leftShift = std::max(shift, 0);
                luminance.rightShift = std::max(-shift, 0);
                luminance.mask = static_cast<int32_t>(
                    l & ShiftLeft(ShiftRight(0xFFu, luminance.rightShift), luminance.leftShift));
            }
        } else {
            red = PairChannel(sr, dst.redMask);
            green = PairChannel(sg, dst.greenMask);
            blue = PairChannel(sb, dst.blueMask);
        }
        alpha = PairChannel(src.alphaMask, dst.alphaMask);
        // Gives the general path the same opaque result for sources without alpha as the dedicated
        // converters' fill.
        alphaFill = src.alphaMask == 0 ? dst.alphaMask : 0u;
        convert =
            GetGeneralConverter(src.BytesPerPixel(), dst.BytesPerPixel(), dst.IsLuminance(), scale);
        return;
    }
    // Filtering works within the source layout: the kernels write pixels in the format they read,
    // and the destination format plays no part in the choice.
    if (op == (kOpScale | kOpBilinear)) {
        if (srcSlot == kLayoutRGB565 || srcSlot == kLayoutRGB888 || srcSlot == kLayoutARGB1555 ||
            srcSlot == kLayoutARGB4444 || srcSlot == kLayoutARGB8888) {
            convert = GetDedicatedBilinearConverter(srcSlot);
            return;
        }
        if (src.IsLuminance()) {
            luminance = WindowChannel(src.blueMask);
            // The luminance kernel reads just the luminance and alpha channels; the colours are
            // set to empty windows so that none is left describing real bits.
            red = green = blue = WindowChannel(0);
        } else {
            red = WindowChannel(src.redMask);
            green = WindowChannel(src.greenMask);
            blue = WindowChannel(src.blueMask);
            luminance = WindowChannel(0);
        }
        alpha = WindowChannel(src.alphaMask);
        convert = GetGeneralBilinearConverter(src.BytesPerPixel(), src.IsLuminance());
    }
}

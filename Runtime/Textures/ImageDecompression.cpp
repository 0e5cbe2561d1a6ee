// Software decoders of compressed texture levels: PVRTC, ETC1/ETC2 with EAC alpha, DXT1/3/5
// and ATC. Output is RGBA32 (bytes R, G, B, A). Working storage is on the stack.
#include "Textures/ImageDecompression.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// ETC modifiers and planar extrapolation can leave the byte range, so sums are saturated here
// rather than wrapped: 255 + 183 gives 255, and -40 gives 0.
inline uint8_t Clamp255(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// The bytes are copied in memory order, so R comes first in memory on any byte order, while the
// numeric value of the word differs. Code that works on the word as a number must allow for that,
// as AlphaWord does.
inline uint32_t PackRGBA(int r, int g, int b, int a) {
    const uint8_t bytes[4] = {Clamp255(r), Clamp255(g), Clamp255(b), Clamp255(a)};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

// Byte 0 ends up in bits 56 to 63. The bit positions used throughout the ETC and EAC code count
// from this layout, so reading the block in the other order would scramble every field.
inline uint64_t ReadBigEndian64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

inline uint32_t ReadLittle32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline uint16_t ReadLittle16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The v > 0 test matters because 0 & -1 is also 0; without it, zero would pass as a power of two.
bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// ---- 4x4 block formats: shared walk -----------------------------------------------------

// Decodes each 4x4 block with decode(blockBytes, pixels[16] in row-major order y * 4 + x) and
// writes the pixels that fall inside the destination.
template <typename DecodeBlock>
void DecodeBlocks(const uint8_t* source, int width, int height, int blockBytes,
                  int destinationWidth, int destinationHeight, uint32_t* destination,
                  DecodeBlock decode) {
    // Rounds up, so a width of 5 takes two blocks. The source must hold every partial edge block
    // in full.
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    uint32_t pixels[16];
    for (int by = 0; by < blocksY; ++by) {
        // The source pointer moves on for each block, including those that lie outside the
        // destination, so the next block row still starts at the right byte.
        for (int bx = 0; bx < blocksX; ++bx, source += blockBytes) {
            decode(source, pixels);
            // Clips to the destination, not to width. With a destination 6 wide, block 1 writes 2
            // columns; block 2 gives -2, so its loops write nothing. If the destination is wider
            // than the image, the padding pixels of an edge block are written too.
            const int columns = std::min(4, destinationWidth - 4 * bx);
            const int rows = std::min(4, destinationHeight - 4 * by);
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < columns; ++i)
                    destination[static_cast<size_t>(4 * by + j) * destinationWidth + 4 * bx + i] =
                        pixels[j * 4 + i];
        }
    }
}

// ---- ETC1 / ETC2 / EAC ------------------------------------------------------------------

const int kEtcModifiers[8][2] = {{2, 8},   {5, 17},  {9, 29},   {13, 42},
                                 {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Distances for T and H modes, picked by a 3-bit index that each mode assembles from different
// bits.
const int kEtcDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row is the block's 4-bit table number and the column a pixel's 3-bit index. Columns 0 to 3
// lower the alpha; columns 4 to 7 raise it or, in one row, leave it unchanged.
const int kEacModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8},
};

// The Extend functions widen a value to 8 bits by repeating its top bits in the freed low bits, so
// zero stays 0 and the maximum becomes exactly 255. Here 8 becomes 0x88 = 136; a plain shift would
// stop at 240 for 15.
inline int Extend4(int v) {
    return v << 4 | v;
}
inline int Extend5(int v) {
    return v << 3 | v >> 2;
}
inline int Extend6(int v) {
    return v << 2 | v >> 4;
}
inline int Extend7(int v) {
    return v << 1 | v >> 6;
}
// Returns count bits, with bit low of the block as the lowest bit of the result. The mask is built
// in 64 bits, and count must stay small enough for the result to fit an int.
inline int Bits(uint64_t block, int low, int count) {
    return static_cast<int>((block >> low) & ((uint64_t{1} << count) - 1));
}
// Reads three bits as two's complement, range -4 to 3: 5 becomes -3.
inline int SignExtend3(int v) {
    return v >= 4 ? v - 8 : v;
}

// Pixel index p = x * 4 + y (down the columns): its 2-bit selector.
inline int EtcSelector(uint64_t block, int p) {
    // The two selector bits of a pixel lie in separate 16-bit planes: the high bit at 16 + p, the
    // low bit at p. For x = 1, y = 2, p is 6, so bits 22 and 6 are read.
    return (Bits(block, 16 + p, 1) << 1) | Bits(block, p, 1);
}

// Decodes one ETC1/ETC2 colour block into rgb[16] / alpha[16] (row-major, y * 4 + x).
// punchThrough: the ETC2 RGBA1 interpretation (diff bit = opaque bit). Valid ETC1 blocks
// never overflow their differential sums, so they decode here unchanged.
void DecodeETC2Block(uint64_t block, int rgb[16][3], uint8_t alpha[16], bool punchThrough) {
    // Bit 33 has two meanings. Normally it selects differential over individual colours; with
    // punchThrough the block is taken as differential regardless, and the bit says whether it is
    // opaque.
    const bool diffBit = Bits(block, 33, 1) != 0;
    const bool opaque = punchThrough ? diffBit : true;
    const bool differential = punchThrough ? true : diffBit;
    // Set before any mode is chosen, because the T, H and planar branches return early and write
    // alpha only for transparent pixels.
    for (int i = 0; i < 16; ++i)
        alpha[i] = 255;

    int base[2][3];
    if (!differential) {
        // Individual mode: each half of the block has its own 4-bit colour, with the two halves'
        // values for a channel in neighbouring nibbles.
        base[0][0] = Extend4(Bits(block, 60, 4));
        base[1][0] = Extend4(Bits(block, 56, 4));
        base[0][1] = Extend4(Bits(block, 52, 4));
        base[1][1] = Extend4(Bits(block, 48, 4));
        base[0][2] = Extend4(Bits(block, 44, 4));
        base[1][2] = Extend4(Bits(block, 40, 4));
    } else {
        // Differential mode: a 5-bit colour for the first half and a signed 3-bit offset for the
        // second. A sum outside 0 to 31 is not a colour but the signal for one of the extra modes.
        const int r = Bits(block, 59, 5), dr = SignExtend3(Bits(block, 56, 3));
        const int g = Bits(block, 51, 5), dg = SignExtend3(Bits(block, 48, 3));
        const int b = Bits(block, 43, 5), db = SignExtend3(Bits(block, 40, 3));
        // Red is tested first, then green, then blue, and the order must stay. Once red overflows,
        // as with 30 + 3 = 33, the green and blue bits hold other data and their sums mean
        // nothing.
        if ((r + dr < 0 || r + dr > 31)) {
            // T mode.
            int c[2][3];
            // The 4-bit red value is split around bit 58, because that bit and bits 61 to 63 only
            // serve to make the red sum overflow.
            c[0][0] = Extend4(Bits(block, 59, 2) << 2 | Bits(block, 56, 2));
            c[0][1] = Extend4(Bits(block, 52, 4));
            c[0][2] = Extend4(Bits(block, 48, 4));
            c[1][0] = Extend4(Bits(block, 44, 4));
            c[1][1] = Extend4(Bits(block, 40, 4));
            c[1][2] = Extend4(Bits(block, 36, 4));
            // The index skips bit 33, which still carries the differential or opaque flag.
            const int d = kEtcDistances[Bits(block, 34, 2) << 1 | Bits(block, 32, 1)];
            int paint[4][3];
            for (int k = 0; k < 3; ++k) {
                // The first colour is used as it is; the second gives three paints: itself,
                // lighter by d and darker by d. The order matters, as selectors index this array
                // directly.
                paint[0][k] = c[0][k];
                paint[1][k] = std::clamp(c[1][k] + d, 0, 255);
                paint[2][k] = c[1][k];
                paint[3][k] = std::clamp(c[1][k] - d, 0, 255);
            }
            for (int p = 0; p < 16; ++p) {
                const int index = EtcSelector(block, p);
                // Turns the column-wise index into the row-major one: p = 6 is x = 1, y = 2, so
                // pixel 9.
                const int pixel = (p & 3) * 4 + (p >> 2);
                for (int k = 0; k < 3; ++k)
                    rgb[pixel][k] = paint[index][k];
                // In a non-opaque RGBA1 block selector 2 means transparent black, replacing the
                // paint just written. Without punchThrough, opaque is true and this does not run.
                if (!opaque && index == 2) {
                    rgb[pixel][0] = rgb[pixel][1] = rgb[pixel][2] = 0;
                    alpha[pixel] = 0;
                }
            }
            return;
        }
        // Reached only when the red sum is in range, so a green overflow is meaningful here.
        if ((g + dg < 0 || g + dg > 31)) {
            // H mode.
            const int r1 = Bits(block, 59, 4);
            // Green and blue of the first colour are pieced together around the bits that force
            // the green overflow and keep red in range.
            const int g1 = Bits(block, 56, 3) << 1 | Bits(block, 52, 1);
            const int b1 = Bits(block, 51, 1) << 3 | Bits(block, 47, 3);
            const int r2 = Bits(block, 43, 4), g2 = Bits(block, 39, 4), b2 = Bits(block, 35, 4);
            // The lowest bit of the distance index is not stored but follows from which colour is
            // larger as a 12-bit number. Sorting or swapping the two colours before this point
            // would change the decoded distance.
            const int order = (r1 << 8 | g1 << 4 | b1) >= (r2 << 8 | g2 << 4 | b2) ? 1 : 0;
            // With bit 34 set, bit 32 clear and order 1, the index is 4 + 0 + 1 = 5 and the
            // distance 32.
            const int d = kEtcDistances[Bits(block, 34, 1) << 2 | Bits(block, 32, 1) << 1 | order];
            const int c[2][3] = {{Extend4(r1), Extend4(g1), Extend4(b1)},
                                 {Extend4(r2), Extend4(g2), Extend4(b2)}};
            int paint[4][3];
            for (int k = 0; k < 3; ++k) {
                paint[0][k] = std::clamp(c[0][k] + d, 0, 255);
                paint[1][k] = std::clamp(c[0][k] - d, 0, 255);
                paint[2][k] = std::clamp(c[1][k] + d, 0, 255);
                paint[3][k] = std::clamp(c[1][k] - d, 0, 255);
            }
            for (int p = 0; p < 16; ++p) {
                const int index = EtcSelector(block, p);
                const int pixel = (p & 3) * 4 + (p >> 2);
                for (int k = 0; k < 3; ++k)
                    rgb[pixel][k] = paint[index][k];
                if (!opaque && index == 2) {
                    rgb[pixel][0] = rgb[pixel][1] = rgb[pixel][2] = 0;
                    alpha[pixel] = 0;
                }
            }
            return;
        }
        if ((b + db < 0 || b + db > 31)) {
            // Planar mode (always opaque).
            const int ro = Extend6(Bits(block, 57, 6));
            // Green has 7 bits here while red and blue have 6, hence the different Extend
            // function. The low 32 bits hold parts of the other two corner colours, so this mode
            // has no per-pixel selectors.
            const int go = Extend7(Bits(block, 56, 1) << 6 | Bits(block, 49, 6));
            const int bo =
                Extend6(Bits(block, 48, 1) << 5 | Bits(block, 43, 2) << 3 | Bits(block, 39, 3));
            const int rh = Extend6(Bits(block, 34, 5) << 1 | Bits(block, 32, 1));
            const int gh = Extend7(Bits(block, 25, 7));
            const int bh = Extend6(Bits(block, 19, 6));
            const int rv = Extend6(Bits(block, 13, 6));
            const int gv = Extend7(Bits(block, 6, 7));
            const int bv = Extend6(Bits(block, 0, 6));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const int pixel = y * 4 + x;
                    // The three colours belong to x = 0, x = 4 and y = 4, and each pixel lies on
                    // the plane through them, with + 2 for rounding. With ro = 0, rh = 255 and y =
                    // 0, x = 3 gives (765 + 2) >> 2 = 191. Far corners can fall outside the byte
                    // range, hence the clamp.
                    rgb[pixel][0] = Clamp255((x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2);
                    rgb[pixel][1] = Clamp255((x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2);
                    rgb[pixel][2] = Clamp255((x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
                }
            return;
        }
        // All three sums are known to lie in 0 to 31 by now, so the second colour can be widened
        // like the first.
        base[0][0] = Extend5(r);
        base[1][0] = Extend5(r + dr);
        base[0][1] = Extend5(g);
        base[1][1] = Extend5(g + dg);
        base[0][2] = Extend5(b);
        base[1][2] = Extend5(b + db);
    }
    const int table[2] = {Bits(block, 37, 3), Bits(block, 34, 3)};
    // Set, the halves are stacked as two 4 x 2 areas; clear, they stand side by side as two 2 x 4
    // areas.
    const bool flip = Bits(block, 32, 1) != 0;
    for (int p = 0; p < 16; ++p) {
        const int x = p >> 2, y = p & 3;
        const int sub = flip ? (y >= 2) : (x >= 2);
        const int index = EtcSelector(block, p);
        // The selector's low bit picks the smaller or larger modifier and its high bit the sign:
        // table 0 with selector 3 gives -8. The same amount is added to all three channels, so
        // only brightness changes within a half.
        int modifier = kEtcModifiers[table[sub]][index & 1];
        if (index & 2)
            modifier = -modifier;
        const int pixel = y * 4 + x;
        // A non-opaque block gives up two of its four shades: selector 0 becomes the plain base
        // colour and selector 2 transparent black. Selectors 1 and 3 keep the larger modifier, up
        // and down.
        if (punchThrough && !opaque) {
            if (index == 0)
                modifier = 0;
            if (index == 2) {
                rgb[pixel][0] = rgb[pixel][1] = rgb[pixel][2] = 0;
                alpha[pixel] = 0;
                continue;
            }
        }
        for (int k = 0; k < 3; ++k)
            rgb[pixel][k] = Clamp255(base[sub][k] + modifier);
    }
}

// Each alpha is base plus multiplier times a table entry, clamped. Base 100, multiplier 2, table 0
// and index 7 give 100 + 2 * 14 = 128. A multiplier of 0 makes the whole block equal to base.
void DecodeEACAlpha(uint64_t block, uint8_t alpha[16]) {
    const int base = Bits(block, 56, 8);
    const int multiplier = Bits(block, 52, 4);
    const int* modifiers = kEacModifiers[Bits(block, 48, 4)];
    for (int p = 0; p < 16; ++p) {
        // Indices run down from bit 47: pixel 0 uses bits 45 to 47 and pixel 15 bits 0 to 2.
        // Pixels go down the columns, as in the colour block.
        const int index = Bits(block, 45 - 3 * p, 3);
        alpha[(p & 3) * 4 + (p >> 2)] = Clamp255(base + multiplier * modifiers[index]);
    }
}

// A non-null alphaOverride supplies 16 row-major alphas that replace those of the colour block;
// null keeps the block's own, which is how RGBA1 transparency gets through.
void DecodeEtcColorBlock(const uint8_t* bytes, uint32_t out[16], bool punchThrough,
                         const uint8_t* alphaOverride) {
    int rgb[16][3];
    uint8_t alpha[16];
    DecodeETC2Block(ReadBigEndian64(bytes), rgb, alpha, punchThrough);
    for (int i = 0; i < 16; ++i)
        out[i] =
            PackRGBA(rgb[i][0], rgb[i][1], rgb[i][2], alphaOverride ? alphaOverride[i] : alpha[i]);
}

// The ETC2 level decoders: 8-byte colour blocks (RGB, RGBA1) or 16-byte blocks of an EAC alpha
// block and a colour block (RGBA8), written no further than the destination's size.
void DecodeETC2RGBImage(const uint8_t* source, uint32_t* destination, int width, int height,
                        int destinationWidth, int destinationHeight) {
    DecodeBlocks(
        source, width, height, 8, destinationWidth, destinationHeight, destination,
        [](const uint8_t* b, uint32_t* out) { DecodeEtcColorBlock(b, out, false, nullptr); });
}

void DecodeETC2RGBA1Image(const uint8_t* source, uint32_t* destination, int width, int height,
                          int destinationWidth, int destinationHeight) {
    DecodeBlocks(
        source, width, height, 8, destinationWidth, destinationHeight, destination,
        [](const uint8_t* b, uint32_t* out) { DecodeEtcColorBlock(b, out, true, nullptr); });
}

void DecodeETC2RGBA8Image(const uint8_t* source, uint32_t* destination, int width, int height,
                          int destinationWidth, int destinationHeight) {
    DecodeBlocks(source, width, height, 16, destinationWidth, destinationHeight, destination,
                 [](const uint8_t* b, uint32_t* out) {
                     uint8_t alpha[16];
                     // The alpha block comes first in the 16 bytes, and the colour block, decoded
                     // without punch-through, starts at byte 8.
                     DecodeEACAlpha(ReadBigEndian64(b), alpha);
                     DecodeEtcColorBlock(b + 8, out, false, alpha);
                 });
}

// ---- DXT ------------------------------------------------------------------------------------

void Color565(uint16_t c, int rgb[3]) {
    rgb[0] = Extend5(c >> 11);
    rgb[1] = Extend6((c >> 5) & 0x3F);
    rgb[2] = Extend5(c & 0x1F);
}

// A pixel word's alpha byte (the fourth byte of the RGBA word).
inline uint32_t AlphaWord(uint32_t a) {
    // The shift must match the byte order PackRGBA produces: the fourth byte is the highest one on
    // a little-endian machine and the lowest on a big-endian one.
    return std::endian::native == std::endian::little ? a << 24 : a;
}

// Expands one 8-byte colour block. DXT1 allows punch-through; DXT3 and DXT5 pass false and their
// own alpha, so they get four colours whichever way the endpoints are ordered.
void DecodeDXTColor(const uint8_t* bytes, uint32_t out[16], bool allowPunchThrough,
                    const uint8_t* alpha) {
    const uint16_t c0 = ReadLittle16(bytes), c1 = ReadLittle16(bytes + 2);
    int palette[4][4];
    Color565(c0, palette[0]);
    Color565(c1, palette[1]);
    palette[0][3] = palette[1][3] = palette[2][3] = palette[3][3] = 255;
    // The raw 16-bit endpoints are compared, so their order in the file is part of the data. Equal
    // endpoints take the other branch when punch-through is allowed.
    if (c0 > c1 || !allowPunchThrough) {
        for (int k = 0; k < 3; ++k) {
            // Integer thirds between the endpoints: 255 and 0 give 170 and 85.
            palette[2][k] = (2 * palette[0][k] + palette[1][k]) / 3;
            palette[3][k] = (palette[0][k] + 2 * palette[1][k]) / 3;
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            // Three-colour case: index 2 is the midpoint and index 3 transparent black.
            palette[2][k] = (palette[0][k] + palette[1][k]) / 2;
            palette[3][k] = 0;
        }
        palette[3][3] = 0;
    }
    // The four colours as pixel words; with an alpha block their alpha byte is replaced.
    uint32_t words[4];
    // With an alpha block the words are packed with alpha 0, because the alpha is ORed in below; a
    // 255 left here would make every pixel opaque.
    for (int c = 0; c < 4; ++c)
        words[c] = PackRGBA(palette[c][0], palette[c][1], palette[c][2], alpha ? 0 : palette[c][3]);
    const uint32_t indices = ReadLittle32(bytes + 4);
    if (alpha != nullptr) {
        // Two bits per pixel, row by row from the lowest bit: pixel 5 uses bits 10 and 11.
        for (int i = 0; i < 16; ++i)
            out[i] = words[(indices >> (2 * i)) & 3] | AlphaWord(alpha[i]);
    } else {
        for (int i = 0; i < 16; ++i)
            out[i] = words[(indices >> (2 * i)) & 3];
    }
}

// Shared by DXT5 and the ATC format with alpha. The order of the two end values selects the
// palette: a0 > a1 gives six steps between them, otherwise four steps plus fixed 0 and 255.
void DecodeInterpolatedAlpha(const uint8_t* bytes, uint8_t alpha[16]) {
    const int a0 = bytes[0], a1 = bytes[1];
    int values[8] = {a0, a1};
    if (a0 > a1) {
        // With a0 = 210 and a1 = 0, values[2] is 6 * 210 / 7 = 180 and values[7] is 30.
        for (int i = 1; i < 7; ++i)
            values[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (int i = 1; i < 5; ++i)
            values[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        values[6] = 0;
        values[7] = 255;
    }
    // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes are first
    // joined into one 48-bit number.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(bytes[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = static_cast<uint8_t>(values[(bits >> (3 * i)) & 7]);
}

// ---- ATC ------------------------------------------------------------------------------------

void DecodeATCColor(const uint8_t* bytes, uint32_t out[16], const uint8_t* alpha) {
    const uint16_t c0 = ReadLittle16(bytes), c1 = ReadLittle16(bytes + 2);
    // The first colour has 5 bits per channel, leaving its top bit free as the mode flag tested
    // below; the second is a full 5-6-5 colour.
    int a[3] = {Extend5((c0 >> 10) & 0x1F), Extend5((c0 >> 5) & 0x1F), Extend5(c0 & 0x1F)};
    int b[3];
    Color565(c1, b);
    int palette[4][3];
    for (int k = 0; k < 3; ++k) {
        // Flag clear: the palette runs evenly from the first colour to the second, so index 3, not
        // index 1, is the second endpoint, unlike DXT.
        if ((c0 & 0x8000) == 0) {
            palette[0][k] = a[k];
            palette[1][k] = (2 * a[k] + b[k]) / 3;
            palette[2][k] = (a[k] + 2 * b[k]) / 3;
            palette[3][k] = b[k];
        } else {
            palette[0][k] = 0;
            // Flag set: index 0 is black and index 1 the first colour darkened by a quarter of the
            // second, held at 0. With both channels at 132 it is 132 - 33 = 99.
            palette[1][k] = std::max(a[k] - b[k] / 4, 0);
            palette[2][k] = a[k];
            palette[3][k] = b[k];
        }
    }
    const uint32_t indices = ReadLittle32(bytes + 4);
    for (int i = 0; i < 16; ++i) {
        const int* c = palette[(indices >> (2 * i)) & 3];
        out[i] = PackRGBA(c[0], c[1], c[2], alpha ? alpha[i] : 255);
    }
}

// ---- PVRTC ---------------------------------------------------------------------------------

struct PvrtcImage {
    // Borrowed from the caller and read for as long as the image is decoded. Each 8-byte word
    // holds 4 bytes of modulation followed by 4 bytes of colours.
    const uint8_t* data;
    // Both word counts must be powers of two and at least 2. logMin is the base-2 logarithm of the
    // smaller one and tells WordOffset how many bits to interleave.
    int wordsX, wordsY, blockWidth, logMin;
    bool wordsYAtLeastX;

    // Words are stored in interleaved order: row bits go to even positions and column bits to odd
    // ones, and what remains of the longer side goes above them. With logMin = 2, row 1 and column
    // 2 give word 1 + 8 = 9, byte 72.
    size_t WordOffset(int row, int column) const {
        size_t offset = 0;
        for (int i = 0; i < logMin; ++i) {
            offset |= static_cast<size_t>((row >> i) & 1) << (2 * i);
            offset |= static_cast<size_t>((column >> i) & 1) << (2 * i + 1);
        }
        offset |= static_cast<size_t>(wordsYAtLeastX ? (row >> logMin) : (column >> logMin))
                  << (2 * logMin);
        return offset * 8;
    }
    uint32_t Modulation(int row, int column) const {
        return ReadLittle32(data + WordOffset(row, column));
    }
    uint32_t Colors(int row, int column) const {
        return ReadLittle32(data + WordOffset(row, column) + 4);
    }
};

// ARGB of colour A (low half) and colour B (high half): red, green, blue in 5 bits, alpha in 4.
void UnpackColorA(uint32_t word, int out[4]) {
    // Bit 0 is not colour but the mode flag PvrtcModulation reads, which is why colour A has one
    // bit less blue than colour B.
    const uint32_t a = word & 0xFFFEu;
    if (a & 0x8000u) {
        out[0] = (a >> 10) & 0x1F;
        out[1] = (a >> 5) & 0x1F;
        const int b4 = (a >> 1) & 0xF;
        out[2] = b4 << 1 | b4 >> 3;
        out[3] = 15;
    } else {
        // The top bit is clear, so the colour is translucent: 3 bits of alpha are doubled to 0 to
        // 14, and the colour channels have fewer bits, widened to 5 by repeating their top bits.
        out[3] = ((a >> 12) & 7) << 1;
        const int r4 = (a >> 8) & 0xF, g4 = (a >> 4) & 0xF, b3 = (a >> 1) & 7;
        out[0] = r4 << 1 | r4 >> 3;
        out[1] = g4 << 1 | g4 >> 3;
        out[2] = b3 << 2 | b3 >> 1;
    }
}

void UnpackColorB(uint32_t word, int out[4]) {
    const uint32_t b = word >> 16;
    if (b & 0x8000u) {
        out[0] = (b >> 10) & 0x1F;
        out[1] = (b >> 5) & 0x1F;
        // Colour B has all 5 blue bits, as no flag shares its half of the word.
        out[2] = b & 0x1F;
        out[3] = 15;
    } else {
        out[3] = ((b >> 12) & 7) << 1;
        const int r4 = (b >> 8) & 0xF, g4 = (b >> 4) & 0xF, b4 = b & 0xF;
        out[0] = r4 << 1 | r4 >> 3;
        out[1] = g4 << 1 | g4 >> 3;
        out[2] = b4 << 1 | b4 >> 3;
    }
}

// Weights are the share of colour B in eighths: 0 is pure A, 8 pure B, and 3 and 5 lie between.
const int kStandardWeights[4] = {0, 3, 5, 8};
// In this mode both middle values mean an even mix, and value 2 also makes the pixel transparent.
const int kPunchThroughWeights[4] = {0, 4, 4, 8};

// 2 bpp, interpolated modulation: the stored value at (i, j) of a word ((i + j) even) after
// the word's mode bits are taken out, and the word's interpolation mode (1 both directions,
// 2 horizontal, 3 vertical).
int Stored2bppValue(uint32_t modulation, int i, int j) {
    uint32_t bits = modulation;
    // Bits 0 and 20 carry the mode, so the values they belong to are rebuilt by copying the
    // neighbouring high bit, leaving 0 or 3. Bit 20 is mode data only when bit 0 is set, so this
    // test must come before bit 0 is overwritten.
    if (bits & 1u)
        bits = (bits & (1u << 21)) ? (bits | (1u << 20)) : (bits & ~(1u << 20));
    bits = (bits & 2u) ? (bits | 1u) : (bits & ~1u);
    int index = 0;
    // Counts the stored pixels of the checkerboard, four per row: i = 4, j = 2 is number 10, at
    // bits 20 and 21. A position with i + j odd is not stored and would return 0, so callers must
    // ask for even ones.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            if (((x ^ y) & 1) != 0)
                continue;
            if (x == i && y == j)
                return static_cast<int>((bits >> (2 * index)) & 3u);
            ++index;
        }
    return 0;
}

int Interpolation2bppMode(uint32_t modulation) {
    if ((modulation & 1u) == 0)
        return 1;
    return (modulation & (1u << 20)) ? 3 : 2;
}

struct PvrtcPixelWeight {
    int weight;
    bool transparent;
};

PvrtcPixelWeight PvrtcModulation(const PvrtcImage& image, bool twoBpp, int x, int y) {
    // Size of the whole word grid in pixels, used to wrap neighbour lookups; it can exceed the
    // image when a small level is raised to two words per side.
    const int gridWidth = image.wordsX * image.blockWidth, gridHeight = image.wordsY * 4;
    const int column = x / image.blockWidth, row = y / 4;
    const int i = x % image.blockWidth, j = y % 4;
    const uint32_t modulation = image.Modulation(row, column);
    const bool modeFlag = (image.Colors(row, column) & 1u) != 0;
    if (!twoBpp) {
        // At 4 bits per pixel each word covers 4 x 4 pixels with 2 bits each, row by row from the
        // lowest bit.
        const int value = static_cast<int>((modulation >> (2 * (4 * j + i))) & 3u);
        if (!modeFlag)
            return {kStandardWeights[value], false};
        return {kPunchThroughWeights[value], value == 2};
    }
    // Without the flag the 32 modulation bits are one per pixel of the 8 x 4 word, choosing pure A
    // or pure B.
    if (!modeFlag)
        return {((modulation >> (8 * j + i)) & 1u) ? 8 : 0, false};
    // With the flag only every other pixel is stored; the rest are averaged from direct
    // neighbours, which all have even positions. Wrapping keeps that parity because the grid sides
    // are even.
    if (((i ^ j) & 1) == 0)
        return {kStandardWeights[Stored2bppValue(modulation, i, j)], false};
    const auto storedAt = [&](int px, int py) {
        // The grid size is added first because % of a negative number is negative in C++: on a
        // 16-wide grid, -1 becomes 15.
        px = (px + gridWidth) % gridWidth;
        py = (py + gridHeight) % gridHeight;
        const uint32_t m = image.Modulation(py / 4, px / image.blockWidth);
        return kStandardWeights[Stored2bppValue(m, px % image.blockWidth, py % 4)];
    };
    switch (Interpolation2bppMode(modulation)) {
    case 1:
        // The average of the four neighbours, rounded by the + 2: weights 8, 8, 5 and 3 give 26 /
        // 4 = 6.
        return {(storedAt(x, y - 1) + storedAt(x, y + 1) + storedAt(x - 1, y) + storedAt(x + 1, y) +
                 2) /
                    4,
                false};
    case 2:
        return {(storedAt(x - 1, y) + storedAt(x + 1, y) + 1) / 2, false};
    default:
        return {(storedAt(x, y - 1) + storedAt(x, y + 1) + 1) / 2, false};
    }
}

// Each pixel blends two low-resolution images, A and B, by its modulation weight. Both are
// interpolated from four neighbouring words, so words cannot be decoded alone. Width and height
// must be powers of two, and the destination at least as large, since nothing is clipped here.
void DecodePVRTC(const uint8_t* source, int width, int height, bool twoBpp, int destinationWidth,
                 uint32_t* destination) {
    PvrtcImage image;
    image.data = source;
    image.blockWidth = twoBpp ? 8 : 4;
    // At least two words per side are assumed, so even the smallest level reads a 2 x 2 grid of 32
    // bytes.
    image.wordsX = std::max(2, width / image.blockWidth);
    image.wordsY = std::max(2, height / 4);
    const int smaller = std::min(image.wordsX, image.wordsY);
    image.logMin = 0;
    // Finds the whole base-2 logarithm: a smaller side of 4 ends with logMin = 2.
    while ((1 << (image.logMin + 1)) <= smaller)
        ++image.logMin;
    image.wordsYAtLeastX = image.wordsY >= image.wordsX;
    const int bw = image.blockWidth;

    // The four words around a pixel stay the same for a run of pixels, so their unpacked colours
    // are kept until the position changes. -1 matches no word, which forces the first load.
    int cachedR0 = -1, cachedC0 = -1;
    int colorA[4][4], colorB[4][4]; // P, Q, R, S
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A word's colours belong to its centre, so the position is shifted back by half a
            // word, and the mask wraps it at the edge. At width 16 with 4-pixel words, x = 0 gives
            // 14 / 4 = 3, the last word, and x = 2 gives word 0.
            const int c0 = ((x - bw / 2) & (width - 1)) / bw % image.wordsX;
            const int r0 = ((y - 2) & (height - 1)) / 4 % image.wordsY;
            if (c0 != cachedC0 || r0 != cachedR0) {
                // The right and lower neighbours also wrap, so opposite image edges blend into
                // each other. The mask works only because the word counts are powers of two.
                const int c1 = (c0 + 1) & (image.wordsX - 1);
                const int r1 = (r0 + 1) & (image.wordsY - 1);
                // Order is top left, top right, bottom left, bottom right; the interpolation below
                // relies on it.
                const int rows[4] = {r0, r0, r1, r1};
                const int columns[4] = {c0, c1, c0, c1};
                for (int k = 0; k < 4; ++k) {
                    const uint32_t colors = image.Colors(rows[k], columns[k]);
                    UnpackColorA(colors, colorA[k]);
                    UnpackColorB(colors, colorB[k]);
                }
                cachedC0 = c0;
                cachedR0 = r0;
            }
            // Distance from the centre of the left word: with 4-pixel words x = 2 gives 0, the
            // left colour alone, and x = 0 gives 2, halfway between.
            const int u = (x + bw / 2) % bw;
            const int v = (y + 2) % 4;
            int ca[4], cb[4];
            for (int pass = 0; pass < 2; ++pass) {
                int(*c)[4] = pass == 0 ? colorA : colorB;
                int* out = pass == 0 ? ca : cb;
                for (int ch = 0; ch < 4; ++ch) {
                    const int scale = twoBpp ? 8 : 4;
                    // The scale equals the word width, so both rows are weighted sums without
                    // division. After the vertical step the result is 16 times the 5-bit value, or
                    // 32 times at 2 bits per pixel.
                    const int top = scale * c[0][ch] + u * (c[1][ch] - c[0][ch]);
                    const int bottom = scale * c[2][ch] + u * (c[3][ch] - c[2][ch]);
                    const int s = 4 * top + v * (bottom - top);
                    int t;
                    if (ch < 3) {
                        // Drops the surplus scale and repeats the top bits to reach 8 bits: 31
                        // gives 31 * 16 >> 1 = 248, then 248 + 7 = 255.
                        t = twoBpp ? s >> 2 : s >> 1;
                        out[ch] = t + (t >> 5);
                    } else {
                        // Alpha starts from 4 bits and so needs one bit less of shift: 15 gives
                        // 240, then 240 + 15 = 255.
                        t = twoBpp ? s >> 1 : s;
                        out[ch] = t + (t >> 4);
                    }
                }
            }
            const PvrtcPixelWeight m = PvrtcModulation(image, twoBpp, x, y);
            int rgba[4];
            // Blends in eighths: from 0 to 255 with weight 3 gives 765 >> 3 = 95.
            for (int ch = 0; ch < 4; ++ch)
                rgba[ch] = (8 * ca[ch] + m.weight * (cb[ch] - ca[ch])) >> 3;
            // Done after the blend, so the colour is kept and only the alpha is cleared.
            if (m.transparent)
                rgba[3] = 0;
            destination[static_cast<size_t>(y) * destinationWidth + x] =
                PackRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
        }
    }
}

// Relies on the four PVRTC formats being consecutive in the enum; inserting another format between
// them would send it to the PVRTC decoder.
bool IsPvrtc(TextureFormat f) {
    return f >= kTexFormatPVRTC_RGB2 && f <= kTexFormatPVRTC_RGBA4;
}

} // namespace

// Keep this list in step with DecodeCompressedTextureLevel, which asks it first: a format handled
// there but absent here is refused.
bool CanDecodeCompressedTextureLevel(TextureFormat format) {
    switch (format) {
    case kTexFormatDXT1:
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatATC_RGBA8:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
    case kTexFormatETC2_RGBA8:
        return true;
    default:
        return false;
    }
}

// All checks come before the first write, so a false result leaves the destination untouched. The
// destination must hold destinationWidth * destinationHeight pixels, and its rows are
// destinationWidth apart.
bool DecodeCompressedTextureLevel(TextureFormat format, int width, int height, const void* source,
                                  size_t sourceBytes, int destinationWidth, int destinationHeight,
                                  uint32_t* destination) {
    if (!CanDecodeCompressedTextureLevel(format) || source == nullptr || destination == nullptr)
        return false;
    if (width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return false;
    const int64_t needed = CalculateImageSize64(width, height, format);
    // As an unsigned number a negative size becomes huge, so it is refused along with a source
    // that is too short.
    if (static_cast<uint64_t>(needed) > sourceBytes)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    if (IsPvrtc(format)) {
        // DecodePVRTC wraps with bit masks and writes every pixel unclipped, hence the
        // power-of-two and size limits. The block formats need neither, as DecodeBlocks clips.
        if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width > destinationWidth ||
            height > destinationHeight)
            return false;
        // The comparison picks 2 bits per pixel and depends on both 2-bit formats coming before
        // the 4-bit ones in the enum.
        DecodePVRTC(bytes, width, height, format <= kTexFormatPVRTC_RGBA2, destinationWidth,
                    destination);
        return true;
    }
    const int blockBytes = GetCompressedBlockBytes(format);
    switch (format) {
    case kTexFormatETC2_RGB:
    case kTexFormatETC_RGB4: // ETC1 blocks are ETC2 RGB blocks
        DecodeETC2RGBImage(bytes, destination, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGBA1:
        DecodeETC2RGBA1Image(bytes, destination, width, height, destinationWidth,
                             destinationHeight);
        return true;
    case kTexFormatETC2_RGBA8:
        DecodeETC2RGBA8Image(bytes, destination, width, height, destinationWidth,
                             destinationHeight);
        return true;
    case kTexFormatDXT1:
        DecodeBlocks(
            bytes, width, height, blockBytes, destinationWidth, destinationHeight, destination,
            [](const uint8_t* b, uint32_t* out) { DecodeDXTColor(b, out, true, nullptr); });
        return true;
    case kTexFormatDXT3:
        DecodeBlocks(bytes, width, height, blockBytes, destinationWidth, destinationHeight,
                     destination, [](const uint8_t* b, uint32_t* out) {
                         // DXT3 stores 4 bits of alpha per pixel, low nibble first. Multiplying by
                         // 17 spreads them over the full range: 8 becomes 136 and 15 becomes 255.
                         uint8_t alpha[16];
                         for (int i = 0; i < 16; ++i)
                             alpha[i] =
                                 static_cast<uint8_t>(((b[i / 2] >> (4 * (i & 1))) & 0xF) * 17);
                         DecodeDXTColor(b + 8, out, false, alpha);
                     });
        return true;
    case kTexFormatDXT5:
        DecodeBlocks(bytes, width, height, blockBytes, destinationWidth, destinationHeight,
                     destination, [](const uint8_t* b, uint32_t* out) {
                         uint8_t alpha[16];
                         DecodeInterpolatedAlpha(b, alpha);
                         DecodeDXTColor(b + 8, out, false, alpha);
                     });
        return true;
    case kTexFormatATC_RGB4:
        DecodeBlocks(bytes, width, height, blockBytes, destinationWidth, destinationHeight,
                     destination,
                     [](const uint8_t* b, uint32_t* out) { DecodeATCColor(b, out, nullptr); });
        return true;
    case kTexFormatATC_RGBA8:
        DecodeBlocks(bytes, width, height, blockBytes, destinationWidth, destinationHeight,
                     destination, [](const uint8_t* b, uint32_t* out) {
                         // The first 8 bytes are read as in DXT5; only the colour half that
                         // follows uses the ATC palette.
                         uint8_t alpha[16];
                         DecodeInterpolatedAlpha(b, alpha);
                         DecodeATCColor(b + 8, out, alpha);
                     });
        return true;
    default:
        return false;
    }
}

// Narrower than CanDecodeCompressedTextureLevel: DXT, ATC and ETC1 are decodable but answer false
// here.
bool CanDecompressNativeTextureFormat(TextureFormat format) {
    return IsPvrtc(format) || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
           format == kTexFormatETC2_RGBA8;
}

bool DecompressNativeTextureFormat(TextureFormat format, int width, int height, const void* source,
                                   size_t sourceBytes, int destinationWidth, int destinationHeight,
                                   uint32_t* destination) {
    // The narrower format test runs first, so a DXT level, for example, fails here although the
    // general decoder would accept it.
    return CanDecompressNativeTextureFormat(format) &&
           DecodeCompressedTextureLevel(format, width, height, source, sourceBytes,
                                        destinationWidth, destinationHeight, destination);
}

// Gives the same result as DecompressNativeTextureFormat; the last, unnamed int has no effect.
bool DecompressNativeTextureFormatAdapter(TextureFormat format, int width, int height,
                                          const void* source, size_t sourceBytes,
                                          int destinationWidth, int destinationHeight,
                                          uint32_t* destination, int) {
    return DecompressNativeTextureFormat(format, width, height, source, sourceBytes,
                                         destinationWidth, destinationHeight, destination);
}

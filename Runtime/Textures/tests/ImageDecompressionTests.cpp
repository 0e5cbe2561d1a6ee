// Software decoding of compressed levels, on hand-built blocks with hand-computed pixels.
#include "Textures/ImageDecompression.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

using Pixels = std::vector<uint32_t>;

uint32_t RGBA(int r, int g, int b, int a) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                              static_cast<uint8_t>(b), static_cast<uint8_t>(a)};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

std::array<uint8_t, 8> BigEndian(uint64_t v) {
    std::array<uint8_t, 8> b{};
    for (int i = 0; i < 8; ++i)
        b[static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (56 - 8 * i));
    return b;
}

// Through the pixel reads' entry, which decodes every family below.
Pixels Decode(TextureFormat format, int w, int h, const std::vector<uint8_t>& data, int dw, int dh,
              bool* ok = nullptr) {
    Pixels out(static_cast<size_t>(dw * dh), 0xDEADBEEF);
    const bool decoded =
        DecodeCompressedTextureLevel(format, w, h, data.data(), data.size(), dw, dh, out.data());
    if (ok)
        *ok = decoded;
    else
        EXPECT_TRUE(decoded);
    return out;
}

TEST(Decompression, UnsupportedFormatsWriteNothing) {
    const TextureFormat formats[] = {kTexFormatEAC_R,        kTexFormatEAC_R_SIGNED,
                                     kTexFormatEAC_RG,       kTexFormatEAC_RG_SIGNED,
                                     kTexFormatASTC_RGB_4x4, kTexFormatRGBA32,
                                     kTexFormatATF_RGB_DXT1};
    std::vector<uint8_t> data(64, 0);
    for (TextureFormat f : formats) {
        bool ok = true;
        const Pixels out = Decode(f, 4, 4, data, 4, 4, &ok);
        EXPECT_FALSE(ok) << f;
        EXPECT_EQ(out, Pixels(16, 0xDEADBEEF)) << f;
    }
}

// The devices' entry decodes PVRTC and ETC2 only: the other block formats are refused
// untouched, while the pixel reads still decode DXT, ETC1 and ATC.
TEST(Decompression, TheDevicesEntryDecodesOnlyPvrtcAndEtc2) {
    struct Case {
        TextureFormat format;
        bool devices; // DecompressNativeTextureFormat decodes it
        bool reads;   // DecodeCompressedTextureLevel decodes it
    };
    const Case cases[] = {
        {kTexFormatDXT1, false, true},          {kTexFormatDXT3, false, true},
        {kTexFormatDXT5, false, true},          {kTexFormatETC_RGB4, false, true},
        {kTexFormatATC_RGB4, false, true},      {kTexFormatATC_RGBA8, false, true},
        {kTexFormatEAC_R, false, false},        {kTexFormatEAC_R_SIGNED, false, false},
        {kTexFormatEAC_RG, false, false},       {kTexFormatEAC_RG_SIGNED, false, false},
        {kTexFormatASTC_RGB_4x4, false, false}, {kTexFormatASTC_RGBA_12x12, false, false},
        {kTexFormatATF_RGB_DXT1, false, false}, {kTexFormatRGBA32, false, false},
        {kTexFormatPVRTC_RGB2, true, true},     {kTexFormatPVRTC_RGBA2, true, true},
        {kTexFormatPVRTC_RGB4, true, true},     {kTexFormatPVRTC_RGBA4, true, true},
        {kTexFormatETC2_RGB, true, true},       {kTexFormatETC2_RGBA1, true, true},
        {kTexFormatETC2_RGBA8, true, true},
    };
    // 8 x 8 of bytes that vary, enough for every format's level (a PVRTC level of 2 x 2 words).
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    for (const Case& c : cases) {
        EXPECT_EQ(CanDecompressNativeTextureFormat(c.format), c.devices) << c.format;
        EXPECT_EQ(CanDecodeCompressedTextureLevel(c.format), c.reads) << c.format;
        Pixels devices(64, 0xDEADBEEF), adapted(64, 0xDEADBEEF), reads(64, 0xDEADBEEF);
        EXPECT_EQ(DecompressNativeTextureFormat(c.format, 8, 8, data.data(), data.size(), 8, 8,
                                                devices.data()),
                  c.devices)
            << c.format;
        EXPECT_EQ(DecompressNativeTextureFormatAdapter(c.format, 8, 8, data.data(), data.size(), 8,
                                                       8, adapted.data(), 7),
                  c.devices)
            << c.format;
        EXPECT_EQ(DecodeCompressedTextureLevel(c.format, 8, 8, data.data(), data.size(), 8, 8,
                                               reads.data()),
                  c.reads)
            << c.format;
        if (c.devices) {
            EXPECT_EQ(devices, reads) << c.format; // one decoder behind both entries
        } else {
            EXPECT_EQ(devices, Pixels(64, 0xDEADBEEF)) << c.format;
            EXPECT_EQ(reads != Pixels(64, 0xDEADBEEF), c.reads) << c.format;
        }
        EXPECT_EQ(adapted, devices) << c.format;
    }
}

TEST(Decompression, RefusesShortSourcesAndBadSizes) {
    std::vector<uint8_t> data(15, 0);
    bool ok = true;
    Decode(kTexFormatDXT5, 4, 4, data, 4, 4, &ok);
    EXPECT_FALSE(ok);
    std::vector<uint8_t> pvr(32, 0);
    Decode(kTexFormatPVRTC_RGB4, 6, 4, pvr, 8, 8, &ok); // not a power of two
    EXPECT_FALSE(ok);
    Decode(kTexFormatPVRTC_RGB4, 8, 8, pvr, 4, 4, &ok); // larger than the destination
    EXPECT_FALSE(ok);
    Decode(kTexFormatPVRTC_RGB4, 16, 16, pvr, 16, 16, &ok); // 128 bytes needed
    EXPECT_FALSE(ok);
    Decode(kTexFormatETC2_RGB, 0, 4, pvr, 4, 4, &ok);
    EXPECT_FALSE(ok);
}

TEST(Decompression, DXT) {
    // DXT1: c0 = white, c1 = black, c0 > c1: indices 0, 1, 2, 3 per row.
    std::vector<uint8_t> dxt1 = {0xFF, 0xFF, 0x00, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    Pixels out = Decode(kTexFormatDXT1, 4, 4, dxt1, 4, 4);
    EXPECT_EQ(out[0], RGBA(255, 255, 255, 255));
    EXPECT_EQ(out[1], RGBA(0, 0, 0, 255));
    EXPECT_EQ(out[2], RGBA(170, 170, 170, 255));
    EXPECT_EQ(out[3], RGBA(85, 85, 85, 255));
    // c0 <= c1: index 3 is transparent black, index 2 the mean.
    std::vector<uint8_t> punch = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4};
    out = Decode(kTexFormatDXT1, 4, 4, punch, 4, 4);
    EXPECT_EQ(out[2], RGBA(127, 127, 127, 255));
    EXPECT_EQ(out[3], RGBA(0, 0, 0, 0));
    // DXT3: explicit nibbles.
    std::vector<uint8_t> dxt3 = {0x10, 0x32, 0, 0, 0, 0, 0, 0xF0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
    out = Decode(kTexFormatDXT3, 4, 4, dxt3, 4, 4);
    EXPECT_EQ(out[0], RGBA(255, 0, 0, 0));
    EXPECT_EQ(out[1], RGBA(255, 0, 0, 17));
    EXPECT_EQ(out[3], RGBA(255, 0, 0, 51));
    EXPECT_EQ(out[15], RGBA(255, 0, 0, 255));
    // DXT5: a0 = 255, a1 = 0, index 2 is (6 * 255) / 7.
    std::vector<uint8_t> dxt5 = {255, 0, 0x02, 0, 0, 0, 0, 0, 0x1F, 0x00, 0, 0, 0, 0, 0, 0};
    out = Decode(kTexFormatDXT5, 4, 4, dxt5, 4, 4);
    EXPECT_EQ(out[0], RGBA(0, 0, 255, 218));
    EXPECT_EQ(out[1], RGBA(0, 0, 255, 255));
    // Partial blocks write only inside the destination.
    out = Decode(kTexFormatDXT1, 2, 2, dxt1, 2, 2);
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(out[2], RGBA(255, 255, 255, 255));
}

TEST(Decompression, ETC2ColourModes) {
    // Individual mode: base colours 0x8 and 0x4 extended (0x88, 0x44), table 0, no flip; all
    // selectors 0 (+2).
    uint64_t block = uint64_t{0x84} << 56 | uint64_t{0x84} << 48 | uint64_t{0x84} << 40;
    std::vector<uint8_t> bytes(8);
    auto set = [&](uint64_t v) {
        const auto b = BigEndian(v);
        std::memcpy(bytes.data(), b.data(), 8);
    };
    set(block);
    Pixels out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0], RGBA(0x8A, 0x8A, 0x8A, 255)); // x = 0: first sub-block
    EXPECT_EQ(out[3], RGBA(0x46, 0x46, 0x46, 255)); // x = 3: second sub-block
    // Selector 3 (msb and lsb set) of pixel x = 0, y = 1 (index 1): -8.
    set(block | (uint64_t{1} << 17) | (uint64_t{1} << 1));
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[4], RGBA(0x80, 0x80, 0x80, 255));
    EXPECT_EQ(out[0], RGBA(0x8A, 0x8A, 0x8A, 255));
    // The same block through ETC_RGB4.
    out = Decode(kTexFormatETC_RGB4, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[4], RGBA(0x80, 0x80, 0x80, 255));

    // Differential mode: R = 16 (+dR 1), flip: top rows from base 1, bottom from base 2.
    const uint64_t diff = uint64_t{16 << 3 | 1} << 56 | uint64_t{16 << 3} << 48 |
                          uint64_t{16 << 3} << 40 | uint64_t{1} << 33 | uint64_t{1} << 32;
    set(diff);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0], RGBA(0x84 + 2, 0x84 + 2, 0x84 + 2, 255));
    EXPECT_EQ(out[12], RGBA(0x8C + 2, 0x84 + 2, 0x84 + 2, 255));

    // T mode: R = 31 (bits 63-59) with dR = +3 (bits 58-56) overflows. Colour 1 = (R1a:R1b =
    // bits 60-59 : 57-56, G1, B1), colour 2 = (R2, G2, B2), distance index 0 (3).
    const uint64_t tMode = uint64_t{0xFB} << 56 | uint64_t{0xA} << 52 | uint64_t{0x5} << 48 |
                           uint64_t{0x3} << 44 | uint64_t{0x6} << 40 | uint64_t{0x9} << 36 |
                           uint64_t{1} << 33;
    set(tMode);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    // R1 = bits 60-59 (0b11) : bits 57-56 (0b11) = 0xF.
    EXPECT_EQ(out[0], RGBA(0xFF, 0xAA, 0x55, 255));
    // Selector 1 for pixel index 4 (x = 1, y = 0): colour 2 + 3.
    set(tMode | uint64_t{1} << 4);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[1], RGBA(0x33 + 3, 0x66 + 3, 0x99 + 3, 255));
    // The same T block under punch-through with the opaque bit clear: selector 2 is transparent.
    set((tMode & ~(uint64_t{1} << 33)) | uint64_t{1} << 20);
    out = Decode(kTexFormatETC2_RGBA1, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[1], RGBA(0, 0, 0, 0));
    EXPECT_EQ(out[0], RGBA(0xFF, 0xAA, 0x55, 255));

    // H mode: R fine (8 + 0), G overflows (0 - 4). Colour 1 = (R1 = 8, G1 = 0, B1 = 0),
    // colour 2 = (0, 0xF, 0); colour 1 >= colour 2 makes the distance index 1 (6).
    set(uint64_t{1} << 62 | uint64_t{1} << 50 | uint64_t{0xF} << 39 | uint64_t{1} << 33);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0], RGBA(0x8E, 6, 6, 255));
    // Selector 3 (both bits) of pixel index 0: colour 2 - 6.
    set(uint64_t{1} << 62 | uint64_t{1} << 50 | uint64_t{0xF} << 39 | uint64_t{1} << 33 |
        uint64_t{1} << 16 | 1);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0], RGBA(0, 0xF9, 0, 255));

    // Punch-through differential block with the opaque bit clear: selector 0 has no modifier,
    // selector 2 is transparent black.
    const uint64_t clear =
        uint64_t{16 << 3} << 56 | uint64_t{16 << 3} << 48 | uint64_t{16 << 3} << 40;
    set(clear | uint64_t{1} << 17);
    out = Decode(kTexFormatETC2_RGBA1, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0], RGBA(0x84, 0x84, 0x84, 255));
    EXPECT_EQ(out[4], RGBA(0, 0, 0, 0));

    // Planar mode: R and G fine, B overflows (B = 31, dB = +1); all origin values 0 and the
    // horizontal red slope 0x3F (255 at x = 4): red at x = 1 is (1 * 255 + 2) >> 2 = 64.
    const uint64_t planar = uint64_t{0x1F} << 43 | uint64_t{0x1} << 40 | uint64_t{1} << 33 |
                            uint64_t{0x1F} << 34 | uint64_t{1} << 32;
    set(planar);
    out = Decode(kTexFormatETC2_RGB, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[1] & 0xFF, 64u);
    EXPECT_EQ(out[0] & 0xFF, 0u);
    EXPECT_EQ(out[1] >> 24, 255u);
}

TEST(Decompression, ETC2AlphaAndPartialBlocks) {
    // EAC alpha base 255, multiplier 0: alpha 255 everywhere.
    std::vector<uint8_t> bytes(16, 0);
    bytes[0] = 255;
    Pixels out = Decode(kTexFormatETC2_RGBA8, 4, 4, bytes, 4, 4);
    for (uint32_t p : out)
        EXPECT_EQ(p >> 24, 255u);
    // Base 100, multiplier 2, table 13 ({-1,-2,-3,-10,0,1,2,9}); pixel 0 index 7: 100 + 18.
    bytes[0] = 100;
    bytes[1] = 0x2D;
    bytes[2] = 0xE0; // pixel 0 index 7 in bits 47-45
    out = Decode(kTexFormatETC2_RGBA8, 4, 4, bytes, 4, 4);
    EXPECT_EQ(out[0] >> 24, 118u);
    EXPECT_EQ(out[1] >> 24, 98u); // index 0 elsewhere: -1 x 2
    // A 5 x 3 level: two blocks across, writes stay inside 5 x 3.
    std::vector<uint8_t> two(16, 0);
    out = Decode(kTexFormatETC2_RGB, 5, 3, two, 5, 3);
    EXPECT_EQ(out.size(), 15u);
    for (uint32_t p : out)
        EXPECT_NE(p, 0xDEADBEEFu);
}

// One PVRTC 4 bpp word: modulation word then colour word.
void PutWord(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t colors) {
    std::memcpy(data.data() + index * 8, &modulation, 4);
    std::memcpy(data.data() + index * 8 + 4, &colors, 4);
}

TEST(Decompression, PVRTC) {
    // 8 x 8, 4 bpp: 2 x 2 words, every word the same. Colour A opaque black, colour B opaque
    // white; punch-through with every modulation value 2: alpha 0, colour the mean.
    const uint32_t colors = 0x8000u | 1u | (0xFFFFu << 16); // A: opaque 0 (mode flag 1); B: white
    std::vector<uint8_t> data(32);
    for (size_t i = 0; i < 4; ++i)
        PutWord(data, i, 0xAAAAAAAAu, colors);
    Pixels out = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data, 8, 8);
    for (uint32_t p : out) {
        EXPECT_EQ(p >> 24, 0u);
        EXPECT_EQ(p & 0xFF, 127u);
    }
    // Standard modulation, value 3 (weight 8): colour B (white, opaque) everywhere.
    for (size_t i = 0; i < 4; ++i)
        PutWord(data, i, 0xFFFFFFFFu, 0x8000u | (0xFFFFu << 16));
    out = Decode(kTexFormatPVRTC_RGB4, 8, 8, data, 8, 8);
    for (uint32_t p : out)
        EXPECT_EQ(p, RGBA(255, 255, 255, 255));
    // A 4 x 4 level still reads 2 x 2 words.
    out = Decode(kTexFormatPVRTC_RGB4, 4, 4, data, 4, 4);
    EXPECT_EQ(out[15], RGBA(255, 255, 255, 255));
    // 2 bpp, mode flag 0, every bit set: colour B everywhere (16 x 8: 2 x 2 words).
    std::vector<uint8_t> two(32);
    for (size_t i = 0; i < 4; ++i)
        PutWord(two, i, 0xFFFFFFFFu, 0x8000u | (0x83E0u << 16)); // B: opaque green
    out = Decode(kTexFormatPVRTC_RGB2, 16, 8, two, 16, 8);
    for (uint32_t p : out)
        EXPECT_EQ(p, RGBA(0, 255, 0, 255));
    // 2 bpp interpolated mode: all stored values 3 (weight 8) interpolate to 8 as well.
    for (size_t i = 0; i < 4; ++i)
        PutWord(two, i, 0xFFFFFFFFu, 0x8000u | 1u | (0x83E0u << 16));
    out = Decode(kTexFormatPVRTC_RGBA2, 16, 8, two, 16, 8);
    for (uint32_t p : out)
        EXPECT_EQ(p, RGBA(0, 255, 0, 255));
}

// Words are stored in twiddled order: row and column bits interleaved up to the smaller side,
// the longer side's higher bits above them. Each word's colour B is read back at the pixel
// where only that word counts (u = v = 0, full modulation).
TEST(Decompression, PVRTCWordOrder) {
    struct Case {
        int width, height;
        int offsets[4][4]; // byte offset / 8 of the word at [row][column]
    };
    const Case cases[] = {
        {16, 8, {{0, 2, 4, 6}, {1, 3, 5, 7}}},     // more columns: their high bit at bit 2
        {8, 16, {{0, 2}, {1, 3}, {4, 6}, {5, 7}}}, // more rows: their high bit at bit 2
    };
    const auto widen = [](int v) { return 8 * v + (8 * v >> 5); };
    for (const Case& c : cases) {
        const int columns = c.width / 4, rows = c.height / 4;
        std::vector<uint8_t> data(64);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col) {
                const uint32_t k = uint32_t(r * columns + col);
                const uint32_t b = 0x8000u | (k << 10) | ((31 - k) << 5) | ((k * 3) & 31);
                PutWord(data, size_t(c.offsets[r][col]), 0xFFFFFFFFu, 0x8000u | (b << 16));
            }
        const Pixels out = Decode(kTexFormatPVRTC_RGB4, c.width, c.height, data, c.width, c.height);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col) {
                const int k = r * columns + col;
                EXPECT_EQ(out[size_t((4 * r + 2) * c.width + 4 * col + 2)],
                          RGBA(widen(k), widen(31 - k), widen(k * 3 & 31), 255))
                    << c.width << " x " << c.height << " word " << r << ", " << col;
            }
    }
}

TEST(Decompression, ATC) {
    // Method 0: colour 0 (555) red, colour 1 (565) blue; indices 0..3 per row.
    std::vector<uint8_t> atc = {0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4};
    Pixels out = Decode(kTexFormatATC_RGB4, 4, 4, atc, 4, 4);
    EXPECT_EQ(out[0], RGBA(255, 0, 0, 255));
    EXPECT_EQ(out[1], RGBA(170, 0, 85, 255));
    EXPECT_EQ(out[3], RGBA(0, 0, 255, 255));
    // Method 1: index 0 black, 2 colour 0.
    atc[1] = 0xFC;
    out = Decode(kTexFormatATC_RGB4, 4, 4, atc, 4, 4);
    EXPECT_EQ(out[0], RGBA(0, 0, 0, 255));
    EXPECT_EQ(out[2], RGBA(255, 0, 0, 255));
    std::vector<uint8_t> rgba(16, 0);
    rgba[0] = 200;
    rgba[1] = 10;
    std::memcpy(rgba.data() + 8, atc.data(), 8);
    out = Decode(kTexFormatATC_RGBA8, 4, 4, rgba, 4, 4);
    EXPECT_EQ(out[0] >> 24, 200u);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT

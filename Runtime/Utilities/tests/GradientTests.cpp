// Gradient: the baked table, the stream form, the repair on reading and the type tree.
#include "Utilities/Gradient.h"

#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Packs through ColorRGBA32 itself, so the expected entries follow its own byte layout. Arguments
// are narrowed to eight bits and must lie in 0 to 255.
std::uint32_t Rgba(int r, int g, int b, int a) {
    return ColorRGBA32(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                       static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a))
        .AsUInt32();
}

// The writer is cached, so the bytes are complete only after CompleteWriting.
std::vector<std::uint8_t> Write(GradientNEW& g) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    g.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

GradientNEW Read(const std::vector<std::uint8_t>& bytes) {
    GradientNEW g;
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    g.TransferRead(read);
    read.GetCachedReader().End();
    return g;
}

struct BakeRow {
    std::uint32_t time;
    std::uint32_t colour;
};

// The expected result of one bake. Entry 0 ends no segment, so the inverse lengths start at entry
// 1; each is 16777216 / length + 1 in integer arithmetic, which for the full range 0 to 65535 is
// 256 + 1 = 257.
struct BakeCase {
    const char* label;
    GradientNEW gradient;
    std::vector<BakeRow> rows;
    std::vector<std::uint32_t> inverseLengths; // from entry 1
};

// Colour and alpha keys share m_Keys: the colour list fills r, g and b, the alpha list fills a.
// The alpha given inside a colour is therefore ignored. Pass at most eight of each, the number of
// key slots.
GradientNEW MakeGradient(std::vector<std::pair<std::uint16_t, ColorRGBA32>> colours,
                         std::vector<std::pair<std::uint16_t, std::uint8_t>> alphas) {
    GradientNEW g;
    g.m_NumColorKeys = static_cast<std::uint8_t>(colours.size());
    g.m_NumAlphaKeys = static_cast<std::uint8_t>(alphas.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        g.m_ColorTimes[i] = colours[i].first;
        g.m_Keys[i].r = colours[i].second.r;
        g.m_Keys[i].g = colours[i].second.g;
        g.m_Keys[i].b = colours[i].second.b;
    }
    for (std::size_t i = 0; i < alphas.size(); ++i) {
        g.m_AlphaTimes[i] = alphas[i].first;
        g.m_Keys[i].a = alphas[i].second;
    }
    return g;
}

// The baked table has one entry for each distinct key time, with the other channels interpolated
// there. In the second case the alpha key at 32768 adds an entry whose red is 200 - 100 * 128 /
// 256 = 150 and whose green is 127.5 floored to 127. After the last alpha key the alpha holds its
// value, so it is still 255 at 65535.
std::vector<BakeCase> BakeCases() {
    std::vector<BakeCase> cases;
    cases.push_back(
        {"new gradient", GradientNEW(), {{0, 0xFFFFFFFFu}, {65535, 0xFFFFFFFFu}}, {257}});
    // Colour keys 0 and 65535, alpha keys 0 and 32768: f at 32768 is 128.
    cases.push_back(
        {"alpha key in the middle",
         MakeGradient({{0, ColorRGBA32(200, 0, 100, 0)}, {65535, ColorRGBA32(100, 255, 101, 0)}},
                      {{0, 0}, {32768, 255}}),
         {{0, Rgba(200, 0, 100, 0)},
          {32768, Rgba(150, 127, 100, 255)},
          {65535, Rgba(100, 255, 101, 255)}},
         {16777216u / 32768 + 1, 16777216u / 32767 + 1}});
    // Colour and alpha keys at the same times collapse.
    cases.push_back(
        {"shared times",
         MakeGradient({{0, ColorRGBA32(0, 0, 0, 0)},
                       {16384, ColorRGBA32(255, 0, 0, 0)},
                       {65535, ColorRGBA32(0, 0, 255, 0)}},
                      {{0, 10}, {16384, 20}, {65535, 250}}),
         {{0, Rgba(0, 0, 0, 10)}, {16384, Rgba(255, 0, 0, 20)}, {65535, Rgba(0, 0, 255, 250)}},
         {16777216u / 16384 + 1, 16777216u / 49151 + 1}});
    // Fewer than two colour keys (never after reading): white, the alpha keys still apply.
    cases.push_back({"one colour key",
                     MakeGradient({{0, ColorRGBA32(1, 2, 3, 0)}}, {{0, 0}, {65535, 100}}),
                     {{0, Rgba(255, 255, 255, 0)}, {65535, Rgba(255, 255, 255, 100)}},
                     {257}});
    return cases;
}

class GradientBake : public ::testing::TestWithParam<BakeCase> {};

TEST_P(GradientBake, GivesTheTable) {
    const BakeCase& c = GetParam();
    BakedGradient baked;
    // Filled with a non-zero pattern so that a checked field BakeKeys forgot to write does not
    // pass by happening to be zero.
    std::memset(&baked, 0xAB, sizeof(baked));
    GradientNEW::BakeKeys(c.gradient, baked);
    // Stops here on a wrong count, since the loops below index the table by the expected rows.
    ASSERT_EQ(baked.count, c.rows.size()) << c.label;
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
        EXPECT_EQ(baked.times[k], c.rows[k].time) << c.label << " entry " << k;
        EXPECT_EQ(baked.colours[k], c.rows[k].colour) << c.label << " entry " << k;
    }
    for (std::size_t k = 0; k < c.inverseLengths.size(); ++k)
        EXPECT_EQ(baked.inverseLengths[k + 1], c.inverseLengths[k]) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, GradientBake, ::testing::ValuesIn(BakeCases()));

TEST(GradientTest, ChannelInterpolationFloors) {
    // 200 -> 100 and 200 -> 101 at f = 128 both give 150.
    GradientNEW g =
        MakeGradient({{0, ColorRGBA32(200, 200, 0, 0)}, {65535, ColorRGBA32(100, 101, 0, 0)}},
                     {{0, 0}, {32768, 0}});
    BakedGradient baked;
    GradientNEW::BakeKeys(g, baked);
    // The alpha key at 32768 is there only to force a middle entry, where both colour channels
    // must be interpolated.
    ASSERT_EQ(baked.count, 3u);
    const ColorRGBA32 middle = ColorRGBA32::FromUInt32(baked.colours[1]);
    EXPECT_EQ(middle.r, 150);
    // Green changes by -99 * 128 / 256 = -49.5, which floors to -50 and gives 150. Rounding toward
    // zero would give 151.
    EXPECT_EQ(middle.g, 150);
}

TEST(GradientTest, BakedTableEvaluates) {
    GradientNEW g =
        MakeGradient({{0, ColorRGBA32(0, 0, 0, 0)}, {65535, ColorRGBA32(255, 255, 255, 0)}},
                     {{0, 255}, {65535, 255}});
    BakedGradient baked;
    GradientNEW::BakeKeys(g, baked);
    EXPECT_EQ(EvaluateBakedGradient(baked, 0), Rgba(0, 0, 0, 255));
    EXPECT_EQ(EvaluateBakedGradient(baked, 65535), Rgba(255, 255, 255, 255));
    const ColorRGBA32 half = ColorRGBA32::FromUInt32(EvaluateBakedGradient(baked, 32768));
    EXPECT_EQ(half.r, 127); // f = (32768 * 257) >> 16 = 128, 255 * 128 / 256 floors to 127
    // The table is zeroed, so the white result cannot come from a stored colour: with a single
    // entry there is no segment to interpolate.
    BakedGradient single{};
    single.count = 1;
    EXPECT_EQ(EvaluateBakedGradient(single, 10), 0xFFFFFFFFu);
}

// Eight keys of 4 bytes take 0 to 31, eight colour times of 2 bytes 32 to 47, eight alpha times 48
// to 63, and the two counts sit at 64 and 65. Padding to a multiple of four brings 66 bytes to 68.
TEST(GradientTest, StreamFormIs68Bytes) {
    GradientNEW g;
    g.m_Keys[0] = ColorRGBA32(1, 2, 3, 4);
    g.m_ColorTimes[1] = 0x1234;
    g.m_AlphaTimes[7] = 0xBEEF;
    g.m_NumColorKeys = 3;
    const std::vector<std::uint8_t> bytes = Write(g);
    ASSERT_EQ(bytes.size(), 68u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    // Red of key 1, which was not set above and so shows the default white.
    EXPECT_EQ(bytes[4], 255);
    // Times are stored low byte first; colour time 1 starts at 32 + 1 * 2.
    EXPECT_EQ(bytes[32 + 2], 0x34);
    EXPECT_EQ(bytes[32 + 3], 0x12);
    EXPECT_EQ(bytes[48 + 14], 0xEF);
    EXPECT_EQ(bytes[64], 3);
    EXPECT_EQ(bytes[65], 2);
    const GradientNEW back = Read(bytes);
    EXPECT_EQ(back.m_Keys[0], ColorRGBA32(1, 2, 3, 4));
    EXPECT_EQ(back.m_ColorTimes[1], 0x1234);
    EXPECT_EQ(back.m_AlphaTimes[7], 0xBEEF);
    EXPECT_EQ(back.m_NumColorKeys, 3);
}

// A gradient with fewer than two keys of a kind is widened on reading to a constant one: key 0 is
// copied to key 1 and the times become 0 and 65535. The odd times 500 and 700 show that the stored
// ones are replaced.
TEST(GradientTest, ReadingRepairsKeyCounts) {
    GradientNEW g;
    g.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
    g.m_Keys[1] = ColorRGBA32(50, 60, 70, 80);
    g.m_ColorTimes[0] = 500;
    g.m_AlphaTimes[0] = 700;
    g.m_NumColorKeys = 1;
    g.m_NumAlphaKeys = 0;
    std::vector<std::uint8_t> bytes = Write(g);
    GradientNEW back = Read(bytes);
    EXPECT_EQ(back.m_NumColorKeys, 2);
    EXPECT_EQ(back.m_NumAlphaKeys, 2);
    EXPECT_EQ(back.m_Keys[1], ColorRGBA32(10, 20, 30, 40)); // colour and alpha of key 0
    EXPECT_EQ(back.m_ColorTimes[0], 0);
    EXPECT_EQ(back.m_ColorTimes[1], 65535);
    EXPECT_EQ(back.m_AlphaTimes[0], 0);
    EXPECT_EQ(back.m_AlphaTimes[1], 65535);

    // One colour key only: the alpha byte of key 1 stays.
    g.m_NumAlphaKeys = 2;
    // The alpha count is now valid, so only the colour part of key 1 may be overwritten.
    back = Read(Write(g));
    EXPECT_EQ(back.m_Keys[1], ColorRGBA32(10, 20, 30, 80));

    // Counts above eight are clamped on reading.
    bytes[64] = 200;
    bytes[65] = 9;
    back = Read(bytes);
    EXPECT_EQ(back.m_NumColorKeys, 8);
    EXPECT_EQ(back.m_NumAlphaKeys, 8);
    BakedGradient baked;
    GradientNEW::BakeKeys(back, baked);
    // Eight colour times and eight alpha times, all distinct, give at most 16 entries.
    EXPECT_LE(baked.count, 16u);
}

// The counts are set directly, without the clamping that reading does, so BakeKeys has to limit
// them itself. What is checked is the size of the resulting table.
TEST(GradientTest, BakeNeverReadsPastTheKeysForBadCounts) {
    GradientNEW g;
    g.m_NumColorKeys = 255;
    g.m_NumAlphaKeys = 255;
    BakedGradient baked;
    GradientNEW::BakeKeys(g, baked);
    EXPECT_LE(baked.count, 16u);
}

TEST(GradientTest, TypeTreeNamesAndTypes) {
    GradientNEW g;
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, nullptr, 0);
    builder.BeginTransfer("gradient", GradientNEW::GetTypeString(), &g, 0);
    g.TransferTypeTree(builder);
    builder.EndTransfer();
    // Eight keys, eight colour times, eight alpha times and two counts make 26 children, in the
    // order of the stream.
    ASSERT_EQ(tree.m_Children.size(), 26u);
    auto it = tree.m_Children.begin();
    EXPECT_EQ(it->m_Name, "key0");
    EXPECT_EQ(it->m_Type, "ColorRGBA");
    EXPECT_EQ(it->m_Version, 2);
    EXPECT_EQ(it->m_MetaFlag & 1u, 1u);
    ASSERT_EQ(it->m_Children.size(), 1u);
    EXPECT_EQ(it->m_Children.front().m_Name, "rgba");
    EXPECT_EQ(it->m_Children.front().m_Type, "unsigned int");
    std::advance(it, 8);
    EXPECT_EQ(it->m_Name, "ctime0");
    EXPECT_EQ(it->m_Type, "UInt16");
    // Sixteen steps from ctime0 pass the remaining colour times and all the alpha times, landing
    // on the first count.
    std::advance(it, 16);
    EXPECT_EQ(it->m_Name, "m_NumColorKeys");
    EXPECT_EQ(it->m_Type, "UInt8");
    ++it;
    EXPECT_EQ(it->m_Name, "m_NumAlphaKeys");
}

} // namespace

// UTF-8 <-> UTF-16: the documented vectors, invalid UTF-8 forms, the lenient surrogate form
// (expected bytes from Python's "surrogatepass" codec) and agreement with ICU on valid text.
#include "Player/UTF8.h"

#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// No UTF-8 sequence yields more units than it has bytes, so the buffer always suffices; the extra
// unit gives empty input real storage. A converter that left count at -1 would make the resize
// throw instead of passing for an empty result.
std::vector<uint16_t> ToUTF16(const std::string& bytes, bool* ok = nullptr) {
    std::vector<uint16_t> out(bytes.size() + 1);
    int count = -1;
    const bool result =
        ConvertUTF8toUTF16(bytes.data(), static_cast<int>(bytes.size()), out.data(), &count);
    if (ok != nullptr)
        *ok = result;
    out.resize(static_cast<size_t>(count));
    return out;
}

// A lone unit needs at most three bytes and a surrogate pair four, so four per unit is ample. The
// check in here makes success part of every caller's test.
std::string ToUTF8(const std::vector<uint16_t>& units) {
    std::string out(units.size() * 4 + 1, '\0');
    int length = -1;
    EXPECT_TRUE(
        ConvertUTF16toUTF8(units.data(), static_cast<int>(units.size()), out.data(), &length));
    out.resize(static_cast<size_t>(length));
    return out;
}

// The loop variable must be unsigned: a negative char would index before the digits. Byte 0xED
// gives "ed".
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(UTF8, DocumentedVectors) {
    EXPECT_EQ(ToUTF16("\xEF\xBB\xBF"), std::vector<uint16_t>{0xFEFF});
    bool ok = true;
    EXPECT_TRUE(ToUTF16("\xC0\x80", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(Hex(ToUTF8({0xD83D, 0xDE00})), "f09f9880");
    EXPECT_EQ(Hex(ToUTF8({0xD83D})), "eda0bd");
    // Empty input also yields no units, so only the flag tells it from a refused one.
    EXPECT_TRUE(ToUTF16("", &ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_EQ(ToUTF16("\xF0\x9F\x98\x80"), (std::vector<uint16_t>{0xD83D, 0xDE00}));
}

TEST(UTF8, InvalidFormsAreRefused) {
    const char* const invalid[] = {
        "\xC1\xBF",         // lead C1
        "\xF5\x80\x80\x80", // lead above F4
        "\x80",             // lone continuation byte
        "\xC3\x28",         // continuation outside 80-BF
        "\xE0\x9F\x80",     // over-long three-byte form
        "\xF0\x8F\x80\x80", // over-long four-byte form
        "\xED\xA0\x80",     // encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "a\xFF",
    };
    for (const char* text : invalid) {
        bool ok = true;
        // The last case begins with a valid letter, so an empty result also shows that an error
        // discards the units already converted.
        EXPECT_TRUE(ToUTF16(text, &ok).empty()) << Hex(text);
        EXPECT_FALSE(ok) << Hex(text);
    }
}

TEST(UTF8, CutOffSequenceEndsTheConversion) {
    bool ok = false;
    // E2 announces three bytes but only two are there. Unlike an invalid form, this counts as
    // success and keeps the units before it.
    EXPECT_EQ(ToUTF16("ab\xE2\x82", &ok), (std::vector<uint16_t>{'a', 'b'}));
    EXPECT_TRUE(ok);
}

TEST(UTF8, UnpairedSurrogatesAsPythonSurrogatePass) {
    struct Case {
        std::vector<uint16_t> units;
        const char* hex;
    };
    // Order decides pairing: DE00 before D83D gives two three-byte forms, while in D800 D800 DC00
    // the first unit stands alone and the other two join into U+10000, f0908080.
    const Case cases[] = {
        {{0xD83D}, "eda0bd"},
        {{0xDE00}, "edb880"},
        {{0xDE00, 0xD83D}, "edb880eda0bd"},
        {{0x41, 0xDBFF, 0x42}, "41edafbf42"},
        {{0xD800, 0xD800, 0xDC00}, "eda080f0908080"},
        {{0xDFFF}, "edbfbf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(ToUTF8(c.units)), c.hex);
}

TEST(UTF8, StringFormSizesTheArray) {
    DynamicArray<uint16_t> units;
    EXPECT_TRUE(UTF8ToUTF16String("h\xC3\xA9llo \xF0\x9F\x98\x80", units));
    const std::vector<uint16_t> expected = {'h', 0xE9, 'l', 'l', 'o', ' ', 0xD83D, 0xDE00};
    EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.end()), expected);
    // The array still holds eight units from the call above, so this shows that failure empties
    // it.
    EXPECT_FALSE(UTF8ToUTF16String("\xC0\x80", units));
    EXPECT_EQ(units.size(), 0u);
}

// Random valid text: both directions agree with ICU.
TEST(UTF8, AgreesWithICUOnValidText) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<uint32_t> plane(0, 3);
    for (int round = 0; round < 200; ++round) {
        std::vector<UChar32> codePoints;
        for (int i = 0; i < 64; ++i) {
            // Picking a limit first keeps short forms frequent; drawn evenly below 0x110000, about
            // 94 percent would need four bytes.
            uint32_t limits[] = {0x80, 0x800, 0x10000, 0x110000};
            uint32_t cp =
                std::uniform_int_distribution<uint32_t>(0, limits[plane(random)] - 1)(random);
            // ICU reports surrogate code points as errors, which would end the test at the first
            // assertion.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 0xFFFD;
            codePoints.push_back(static_cast<UChar32>(cp));
        }
        std::vector<UChar> icu16(codePoints.size() * 2 + 1);
        int32_t icuLength = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF32(icu16.data(), static_cast<int32_t>(icu16.size()), &icuLength,
                       codePoints.data(), static_cast<int32_t>(codePoints.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        std::string icu8(codePoints.size() * 4 + 1, '\0');
        int32_t icu8Length = 0;
        u_strToUTF8(icu8.data(), static_cast<int32_t>(icu8.size()), &icu8Length, icu16.data(),
                    icuLength, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        icu8.resize(static_cast<size_t>(icu8Length));
        const std::vector<uint16_t> expected16(icu16.begin(), icu16.begin() + icuLength);
        EXPECT_EQ(ToUTF16(icu8), expected16);
        EXPECT_EQ(ToUTF8(expected16), icu8);
    }
}

} // namespace

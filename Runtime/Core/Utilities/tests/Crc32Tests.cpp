// The engine's CRC-32 against zlib's crc32, whole and in pieces, and the 28-bit property-name
// hash over it.
#include "Core/Utilities/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The inner call with Z_NULL returns zlib's starting value, which the outer call then carries over
// the bytes.
uLong ZlibCrc(const void* bytes, std::size_t length) {
    return crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(bytes), uInt(length));
}

TEST(Crc32, MatchesZlibOverRandomBuffers) {
    std::mt19937 random(41);
    // Length 0 covers empty input, and for lengths below 3 the split further down is 0, so the
    // first piece is empty.
    for (std::size_t length : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 63u, 256u, 4099u}) {
        std::vector<std::uint8_t> bytes(length);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random());
        EXPECT_EQ(ComputeCrc32(bytes.data(), length), std::uint32_t(ZlibCrc(bytes.data(), length)))
            << length;
        // In two pieces, split anywhere, the running form gives the same result.
        const std::size_t split = length / 3;
        // The running form works on the uncomplemented register: it starts at all ones, each call
        // takes the previous result, and the caller inverts once at the end. A length of 4099
        // splits into 1366 and 2733 bytes.
        std::uint32_t crc = UpdateCrc32(0xFFFFFFFFu, bytes.data(), split);
        crc = UpdateCrc32(crc, bytes.data() + split, length - split);
        EXPECT_EQ(~crc, ComputeCrc32(bytes.data(), length)) << length;
    }
}

TEST(Crc32, KnownValuesAndTable) {
    EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ComputeCrc32("", 0), 0u);
    const std::uint32_t* table = GetCrc32Table();
    EXPECT_EQ(table[0], 0u);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
    EXPECT_EQ(GetCrc32Table(), table); // one table
}

TEST(Crc32, PropertyNameHashIsTheCrcMaskedTo28Bits) {
    struct Case {
        const char* name;
        std::uint32_t hash;
    };
    // The full CRC of "abc" is 0x352441C2; the mask clears its top four bits and leaves
    // 0x052441C2.
    const Case cases[] = {{"abc", 0x052441C2u}, {"", 0u}};
    for (const Case& c : cases)
        EXPECT_EQ(HashPropertyName(c.name, std::strlen(c.name)), c.hash) << c.name;
    // A null name hashes to 0 whatever length is passed with it.
    EXPECT_EQ(HashPropertyName(nullptr, 3), 0u);
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        std::string name = "_";
        const int length = 1 + int(random() % 24);
        // 58 characters from 'A' reach 'z', taking in the six signs between the two alphabets.
        for (int k = 0; k < length; ++k)
            name.push_back(char('A' + random() % 58));
        EXPECT_EQ(HashPropertyName(name.data(), name.size()),
                  std::uint32_t(ZlibCrc(name.data(), name.size())) & 0x0FFFFFFFu)
            << name;
    }
}

} // namespace

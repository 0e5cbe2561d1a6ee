#include "WebStreams/Crc32.h"

#include <array>

namespace {

uint32_t ReverseBits(uint32_t value) {
    uint32_t reversed = 0;
    for (int bit = 0; bit < 32; ++bit)
        if (value & (1u << bit))
            reversed |= 1u << (31 - bit);
    return reversed;
}

// Eight tables for eight bytes a step: table k advances a byte by k further bytes of zeros.
struct Crc32Table {
    Crc32Table() {
        Crc32BuildTable(entries[0].data());
        for (size_t k = 1; k < entries.size(); ++k)
            for (uint32_t i = 0; i < 256; ++i)
                entries[k][i] = (entries[k - 1][i] >> 8) ^ entries[0][entries[k - 1][i] & 0xFFu];
    }
    std::array<std::array<uint32_t, 256>, 8> entries{};
};

const Crc32Table& Tables() {
    static const Crc32Table table; // built once, before its first reader sees it
    return table;
}

} // namespace

// Entry i: the bit-reversed MSB-first CRC (polynomial 0x04C11DB7) of the bit-reversed byte i.
void Crc32BuildTable(uint32_t* table) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = ReverseBits(i); // the reversed byte in the top 8 bits
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        table[i] = ReverseBits(crc);
    }
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t length) {
    const auto& t = Tables().entries;
    // Eight bytes a step (read as two little-endian words, whatever the host order).
    while (length >= 8) {
        const uint32_t low = (uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) |
                              (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24)) ^
                             crc;
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
              t[4][low >> 24] ^ t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
        bytes += 8;
        length -= 8;
    }
    for (size_t i = 0; i < length; ++i)
        crc = t[0][(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

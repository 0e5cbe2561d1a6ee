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

struct Crc32Table {
    Crc32Table() { Crc32BuildTable(entries.data()); }
    std::array<uint32_t, 256> entries{};
};

const uint32_t* Table() {
    static const Crc32Table table; // built once, before its first reader sees it
    return table.entries.data();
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
    const uint32_t* table = Table();
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

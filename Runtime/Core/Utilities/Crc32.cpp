#include "Core/Utilities/Crc32.h"

namespace {

// Eight tables for the update eight bytes at a time: table k gives a byte's effect after k
// more zero bytes, table 0 being the byte-at-a-time table.
struct Crc32Tables {
    std::uint32_t t[8][256];
};

constexpr Crc32Tables MakeCrc32Tables() {
    Crc32Tables tables{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables.t[0][i] = c;
    }
    for (int k = 1; k < 8; ++k)
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t c = tables.t[k - 1][i];
            tables.t[k][i] = tables.t[0][c & 0xFFu] ^ (c >> 8);
        }
    return tables;
}

constexpr Crc32Tables kTables = MakeCrc32Tables();

} // namespace

const std::uint32_t* GetCrc32Table() {
    return kTables.t[0];
}

std::uint32_t UpdateCrc32(std::uint32_t crc, const void* bytes, std::size_t length) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    const auto& t = kTables.t;
    // Eight bytes a step (the bytes read one by one: no alignment or byte order assumed).
    for (; length >= 8; length -= 8, p += 8) {
        const std::uint32_t low = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
              t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; length > 0; --length, ++p)
        crc = t[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    return crc;
}

std::uint32_t ComputeCrc32(const void* bytes, std::size_t length) {
    return ~UpdateCrc32(0xFFFFFFFFu, bytes, length);
}

std::uint32_t HashPropertyName(const char* name, std::size_t length) {
    if (name == nullptr)
        return 0;
    return ComputeCrc32(name, length) & 0x0FFFFFFFu;
}

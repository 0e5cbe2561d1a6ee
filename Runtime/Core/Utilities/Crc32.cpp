#include "Core/Utilities/Crc32.h"

#include <array>

namespace {

std::array<std::uint32_t, 256> MakeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

} // namespace

const std::uint32_t* GetCrc32Table() {
    static const std::array<std::uint32_t, 256> kTable = MakeCrc32Table(); // built once
    return kTable.data();
}

std::uint32_t UpdateCrc32(std::uint32_t crc, const void* bytes, std::size_t length) {
    const std::uint32_t* table = GetCrc32Table();
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < length; ++i)
        crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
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

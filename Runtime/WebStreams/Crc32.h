#pragma once
// The standard CRC-32 (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF, final
// complement): Crc32Finish(Crc32Update(Crc32Begin(), bytes, n)).

#include <cstddef>
#include <cstdint>

constexpr uint32_t Crc32Begin() {
    return 0xFFFFFFFFu;
}
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t length);
constexpr uint32_t Crc32Finish(uint32_t crc) {
    return ~crc;
}
// Fills the 256-entry table of the byte-at-a-time update.
void Crc32BuildTable(uint32_t* table);

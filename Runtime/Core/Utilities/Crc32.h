#pragma once
// The engine's CRC-32: the standard reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF
// and final complement, eight bytes a step over tables built at compile time. The shader
// property names hash with it (HashPropertyName).

#include <cstddef>
#include <cstdint>

// The 256-entry table of the byte-at-a-time update (the first of the eight).
const std::uint32_t* GetCrc32Table();
// Continues a running CRC (start with 0xFFFFFFFF, complement the result when done).
std::uint32_t UpdateCrc32(std::uint32_t crc, const void* bytes, std::size_t length);
// The finished CRC-32 of `length` bytes.
std::uint32_t ComputeCrc32(const void* bytes, std::size_t length);

// A shader property name's hash: its CRC-32 masked to 28 bits (the top four bits of an
// animated material attribute carry the kind and component).
std::uint32_t HashPropertyName(const char* name, std::size_t length);

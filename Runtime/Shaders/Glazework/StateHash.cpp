/*
 * Hashes a byte range to 32 bits: whole 4-byte words first, then the tail, the length and a final
 * scramble.
 */
#include "Shaders/Glazework/StateHash.h"

#include <cstring>

namespace Glazework {

namespace {
constexpr uint32_t kM = 0x5bd1e995u;
constexpr int kR = 24;
inline void Mix(uint32_t& h, uint32_t& k) {
    k *= kM;
    k ^= k >> kR;
    k *= kM;
    h *= kM;
    h ^= k;
}
} // namespace

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed) {
    const auto* data = static_cast<const unsigned char*>(key);
    uint32_t l = uint32_t(length);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4) {
        uint32_t k = 0;
        // The copy allows unaligned input; words are taken in the machine's byte order.
        std::memcpy(&k, data, 4);
        Mix(h, k);
        data += 4;
        remaining -= 4;
    }
    uint32_t t = 0;
    switch (remaining) {
    case 3:
        t ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        t ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        t ^= uint32_t(data[0]);
        break;
    default:
        break;
    }
    Mix(h, t);
    // Mixing in the length separates inputs whose tails look alike, such as the bytes 61 and 61
    // 00.
    Mix(h, l);
    h ^= h >> 13;
    h *= kM;
    h ^= h >> 15;
    return h;
}

} // namespace Glazework

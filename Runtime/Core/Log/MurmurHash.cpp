/*
 * Three independent hashes over raw bytes, with no state kept between calls. Each mixes whole
 * blocks first, then the leftover bytes, then scrambles the result so that the last input bits
 * spread through it. Blocks are read in the machine's byte order, so the results are tied to it.
 */
#include "Core/Log/MurmurHash.h"

#include <cstring>

uint32_t MurmurHash2(const void* key, size_t length, uint32_t seed) {
    const uint32_t m = 0x5bd1e995;
    const int r = 24;
    uint32_t len = uint32_t(length);
    uint32_t h = seed ^ len;
    const unsigned char* data = static_cast<const unsigned char*>(key);
    while (len >= 4) {
        uint32_t k;
        // Copied instead of cast, because key may have any alignment.
        std::memcpy(&k, data, 4);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        data += 4;
        len -= 4;
    }
    // The cases fall through on purpose to gather the tail: bytes 01 02 03 are XORed in as
    // 0x030201, then multiplied once. With no tail even the multiplication is skipped.
    switch (len) {
    case 3:
        h ^= uint32_t(data[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint32_t(data[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= data[0];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint64_t MurmurHash64A(const void* key, size_t length, uint32_t seedLow, uint32_t seedHigh) {
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    // The two halves form one 64-bit seed: low 1 and high 2 give 0x0000000200000001.
    uint64_t seed = (uint64_t(seedHigh) << 32) | seedLow;
    uint64_t h = seed ^ (uint64_t(length) * m);
    const unsigned char* data = static_cast<const unsigned char*>(key);
    size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i) {
        uint64_t k;
        std::memcpy(&k, data + i * 8, 8);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }
    const unsigned char* tail = data + blocks * 8;
    // For a length of 13, one block is consumed and 5 bytes remain, so control enters at case 5
    // and falls to case 1.
    switch (length & 7) {
    case 7:
        h ^= uint64_t(tail[6]) << 48;
        [[fallthrough]];
    case 6:
        h ^= uint64_t(tail[5]) << 40;
        [[fallthrough]];
    case 5:
        h ^= uint64_t(tail[4]) << 32;
        [[fallthrough]];
    case 4:
        h ^= uint64_t(tail[3]) << 24;
        [[fallthrough]];
    case 3:
        h ^= uint64_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= uint64_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= uint64_t(tail[0]);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

namespace {
// The block step of MurmurHash2A, also used there for the tail and the length.
inline void MixMurmur2A(uint32_t& h, uint32_t k) {
    constexpr uint32_t kM = 0x5bd1e995u;
    k *= kM;
    k ^= k >> 24;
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
        std::memcpy(&k, data, 4);
        MixMurmur2A(h, k);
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
    // Unlike in MurmurHash2, the tail is mixed even when it is empty, and the length enters last
    // instead of through the seed. Both steps are part of the hash value, so neither can be
    // dropped.
    MixMurmur2A(h, t);
    MixMurmur2A(h, l);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

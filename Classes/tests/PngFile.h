// A PNG file read back as 8-bit RGB, top row first: what the player's and the capture
// backend's screenshots are checked against.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct RgbPng {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // top row first, three bytes a pixel
    std::array<int, 3> At(int x, int yFromTop) const {
        const uint8_t* p = &rgb[(size_t(yFromTop) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
};

// `ok` is false when the file is missing or not a PNG libpng can read.
RgbPng ReadRgbPng(const std::string& path);

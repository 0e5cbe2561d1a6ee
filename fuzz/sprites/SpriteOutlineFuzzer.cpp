// Outlines of fuzzed RGBA blocks: width and height bytes (0..63), an alpha-tolerance byte, a
// settings byte (bit 0 hole detection, bits 1-2 extrusion 0..3, bit 3 simplification mode 2,
// bit 4 automatic detail), a detail byte, then pixels (missing bytes read as 0). The block is
// traced, simplified and tessellated; every contour stays inside the grown region, every
// index inside the vertices, and every trace ends.
#include "Sprites/SpriteOutline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    const int width = data[0] % 64, height = data[1] % 64;
    const int tolerance = data[2];
    const uint8_t settings = data[3];
    const float detail = (settings & 16) != 0 ? -1.0f : static_cast<float>(data[4]) / 255.0f;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 0; i < rgba.size() && i + 5 < size; ++i)
        rgba[i] = data[i + 5];
    const int extrude = (settings >> 1) & 3;
    OutlineGenerator generator;
    generator.Generate(rgba.data(), width, height, detail, tolerance, (settings & 1) != 0, extrude,
                       1.0f, (settings & 8) != 0 ? 2 : 1);
    const float limit = static_cast<float>(std::max(width, height) + extrude + 2);
    for (const OutlineContour& contour : generator.Contours())
        for (const OutlinePoint& p : contour.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 2 * limit ||
                std::fabs(p.y) > 2 * limit)
                std::abort();
    std::vector<Vector2f> vertices;
    std::vector<int32_t> indices;
    generator.Tessellate(vertices, indices);
    if (indices.size() % 3 != 0)
        std::abort();
    for (int32_t index : indices)
        if (index < 0 || static_cast<size_t>(index) >= vertices.size())
            std::abort();
    Rectf bounds;
    generator.GetBoundingRect(bounds);
    return 0;
}

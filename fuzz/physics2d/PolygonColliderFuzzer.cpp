// Polygon collider outlines to physics shapes. The first byte picks the source: even, paths of
// raw floats (a path-count byte, then per path a point-count byte and that many x, y floats;
// missing bytes read as 0, so NaN, infinities and huge values all arrive); odd, the outline of
// a fuzzed RGBA block as the sprite outliner traces it (width, height, tolerance, settings,
// then pixels). Every convex piece must be valid, of 3 to 8 points, and the physics library
// must take it as it is: a polygon of positive, finite area whose points are the piece's.
#include "Physics2D/PolygonCollider2D.h"
#include "Sprites/SpriteOutline.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    float Float() {
        uint8_t b[4] = {Byte(), Byte(), Byte(), Byte()};
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
};

void RawPaths(Bytes& in, std::vector<std::vector<Vector2f>>& paths) {
    const int pathCount = in.Byte() % 6;
    for (int p = 0; p < pathCount; ++p) {
        std::vector<Vector2f> path;
        const int points = in.Byte() % 48;
        for (int i = 0; i < points; ++i) {
            const float x = in.Float();
            const float y = in.Float();
            // Finite, in reach points only, as the collider's mapping keeps.
            if (std::isfinite(x) && std::isfinite(y) && double(x) * x + double(y) * y <= 1e12)
                path.push_back(Vector2f(x, y));
        }
        paths.push_back(std::move(path));
    }
}

void OutlinePaths(Bytes& in, std::vector<std::vector<Vector2f>>& paths) {
    const int width = in.Byte() % 48, height = in.Byte() % 48;
    const int tolerance = in.Byte();
    const uint8_t settings = in.Byte();
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint8_t& b : rgba)
        b = in.Byte();
    OutlineGenerator generator;
    generator.Generate(rgba.data(), width, height, 0.25f, tolerance, (settings & 1) != 0, 0, 0.0f,
                       1);
    for (const OutlineContour& contour : generator.Contours()) {
        std::vector<Vector2f> path;
        for (const OutlinePoint& p : contour.points)
            path.push_back(Vector2f(p.x, p.y));
        paths.push_back(std::move(path));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    Bytes in{data, size, 1};
    std::vector<std::vector<Vector2f>> paths;
    if ((data[0] & 1) == 0)
        RawPaths(in, paths);
    else
        OutlinePaths(in, paths);
    std::vector<std::vector<Vector2f>> pieces;
    if (!DecomposePolygonPaths(paths, pieces))
        return 0;
    for (const auto& piece : pieces) {
        if (piece.size() < 3 || piece.size() > 8 ||
            !IsValidPolygon(piece.data(), int(piece.size())))
            std::abort();
        b2Vec2 points[8];
        for (size_t i = 0; i < piece.size(); ++i)
            points[i] = b2Vec2(piece[i].x, piece[i].y);
        b2PolygonShape shape;
        shape.Set(points, int32(piece.size()));
        b2MassData mass;
        shape.ComputeMass(&mass, 1.0f);
        if (shape.m_count < 3 || !(mass.mass > 0.0f) || !std::isfinite(mass.mass))
            std::abort();
        // No stand-in box: every kept point is one of the piece's.
        for (int32 i = 0; i < shape.m_count; ++i) {
            bool found = false;
            for (const Vector2f& p : piece)
                found = found || (shape.m_vertices[i].x == p.x && shape.m_vertices[i].y == p.y);
            if (!found)
                std::abort();
        }
    }
    return 0;
}

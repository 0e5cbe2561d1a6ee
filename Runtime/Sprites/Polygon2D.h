#pragma once
// The shape of a 2D polygon collider: a list of closed paths, each a list of 2D points. It
// can be edited path by path or generated from a sprite's outline.

#include "Core/Math/Vector2.h"

#include <cstddef>
#include <vector>

class Sprite;

class Polygon2D {
public:
    using Path = std::vector<Vector2f>;

    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();

    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[static_cast<std::size_t>(index)]; }
    const std::vector<Path>& GetPaths() const { return m_Paths; }
    int GetTotalPointCount() const;

    // New paths are empty; removed paths are freed.
    void SetPathCount(int count);
    // Index < 0 or >= the path count logs "Failed setting path. Index is out of bounds.";
    // index 0 on a polygon without paths first creates one empty path.
    void SetPath(int index, const Path& points);
    // The sprite's outline (extrusion 0) into the path list, every point moved by offset.
    void GenerateFromSprite(Sprite& sprite, const Vector2f& offset, float detail,
                            unsigned char alphaTolerance, bool holeDetection);
    void Clear() { ErasePathsFrom(0); }

private:
    // Frees the paths from index on.
    void ErasePathsFrom(int index);
    // New paths are empty; paths past count are freed.
    void ResizePaths(int count);

    std::vector<Path> m_Paths;
};

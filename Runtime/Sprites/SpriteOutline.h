#pragma once
// Outlines of the opaque texels of an RGBA32 block: the alpha mask on the lattice of pixel
// corners (grown by an extrusion), the boundary tracing with the erasure of traced areas,
// straightening and offsetting, simplification (one vertex at a time by least added area, or
// farthest-point refinement), clipping to the traced bounds, tessellation, and the sprite's
// outline in world units built from them.

#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Texture2D;
struct SpriteVertex;

// A bit per lattice point, row by row; outside the lattice reads false and edits nothing.
class LatticeMask {
public:
    LatticeMask() = default;
    LatticeMask(int width, int height);
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    bool Get(int x, int y) const;
    void Set(int x, int y, bool on);
    void Toggle(int x, int y);
    // The first set bit in index order (bottom row first, left to right); false when none.
    bool FindFirstSet(int& x, int& y) const;
    int CountSet() const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint32_t> m_Bits;
};

// City-block distance of every pixel to the nearest solid pixel.
void ComputeDistanceTransform(const std::vector<uint8_t>& solid, int width, int height,
                              std::vector<int32_t>& distances);
// Every pixel within `distance` of a solid pixel becomes solid.
void DilateMask(std::vector<uint8_t>& solid, int width, int height, int distance);
// The (width + 1) x (height + 1) corner lattice of the pixels whose alpha exceeds tolerance.
LatticeMask BuildLatticeMask(const uint8_t* rgba, int width, int height, int alphaTolerance,
                             int extrude);
// 0..7 by the signs of a - b (see the table of codes), -1 when a equals b.
int GetDirectionCode(const Vector2f& a, const Vector2f& b);

struct OutlinePoint {
    float x = 0.0f, y = 0.0f;
    float nx = 0.0f, ny = 0.0f;
    int32_t convexity = 0;
    float accumulatedCost = 0.0f;
    float removalCost = 0.0f;
    float pushDistance = 0.0f;
};

class OutlineContour {
public:
    static constexpr int32_t kOuter = '+';
    static constexpr int32_t kHole = '-';

    OutlineContour(const std::vector<OutlinePoint>& points, int width, int height, int32_t sign,
                   float area, float offset);

    std::vector<OutlinePoint> points;
    int width = 0, height = 0;
    int32_t sign = kOuter;
    float area = 0.0f;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<OutlinePoint> savedPoints;
    std::vector<int32_t> dirtyIndices;

    void ComputeNormal(int index);
    void UpdateBounds();
    void Simplify(float detail, int mode);

    void ComputeConvexity(int index);
    void ComputeConvexRemovalCost(int index);
    void ComputeConcaveRemovalCost(int index);
    int FindCheapestVertex() const;
    bool RemoveCheapestVertex();
    bool SegmentIntersects(const Vector2f& a, const Vector2f& b) const;
    int FarthestPointFrom(int index) const;
    // The farthest point walking from start (inclusive) to end (exclusive), -1 when start is
    // end; span receives the number of points walked.
    int FarthestFromSegment(int start, int end, int& span) const;
    void ClipToBounds();
    // side: 0 keep x >= minX, 1 keep x <= maxX, 2 keep y >= minY, 3 keep y <= maxY.
    void ClipAgainstBoundary(int side);

private:
    int Wrap(int index) const;
    OutlinePoint& At(int index) { return points[static_cast<std::size_t>(Wrap(index))]; }
    const OutlinePoint& At(int index) const {
        return points[static_cast<std::size_t>(Wrap(index))];
    }
};

// The vertex normal of point `index` of a closed contour (wrapping indices).
void ComputeOutlineNormal(std::vector<OutlinePoint>& points, int index);
// Straightens the closed contour into line segments, then moves every point by offset along
// its normal.
void StraightenAndOffset(std::vector<OutlinePoint>& points, float offset);
// Removes points within 1e-4 of the segment joining their neighbours.
void RemoveCollinearPoints(std::vector<OutlinePoint>& points);
// The indices of the points RemoveCollinearPoints keeps, in order (the points stay as they are).
void CollinearKeptPoints(const std::vector<OutlinePoint>& points, std::vector<uint32_t>& kept);

class OutlineGenerator {
public:
    void Generate(const uint8_t* rgba, int width, int height, float detail, int alphaTolerance,
                  bool holeDetection, int extrude, float offset, int simplifyMode);
    const std::vector<OutlineContour>& Contours() const { return m_Contours; }
    std::vector<OutlineContour>& Contours() { return m_Contours; }
    // The reference and work masks of a block (the first step of Generate).
    void BuildMasks(const uint8_t* rgba, int width, int height, int alphaTolerance, int extrude);

    bool TraceNextContour(std::vector<OutlinePoint>& points, int32_t& sign, float& area);
    bool NextBoundaryPoint(const Vector2f& previous, const Vector2f& current, Vector2f& next) const;
    void EraseTracedContour(const std::vector<OutlinePoint>& points);
    float ComputeAutoDetail(float factor, float netArea) const;

    // Contour `index` with nearly collinear points removed.
    void GetContourPoints(int index, std::vector<OutlinePoint>& out) const;
    // Triangles of all contours (non-zero winding, holes left empty), corners welded within
    // 1e-5 and rounded to whole units. Outputs untouched when there are no contours.
    void Tessellate(std::vector<Vector2f>& vertices, std::vector<int32_t>& indices) const;
    bool GetBoundingRect(Rectf& out) const;

private:
    std::vector<OutlineContour> m_Contours;
    LatticeMask m_Reference;
    LatticeMask m_Work;
};

// Triangles of closed contours under the odd winding rule (a region enclosed an odd number of
// times is solid, so inner contours are holes): `vertices` gets every contour point in order,
// then the points the tessellator made where contours cross; `triangles` three indices each.
// False when the tessellator fails (outputs then empty).
bool TessellateContoursOdd(const std::vector<std::vector<Vector2f>>& contours,
                           std::vector<Vector2f>& vertices, std::vector<int32_t>& triangles);

// The sprite outline: every output may be null; vertices and indices go together.
void GenerateSpriteOutline(Texture2D* texture, float ppu, const Rectf& rect,
                           const Vector2f& pivotOffset, float detail, uint8_t alphaTolerance,
                           bool holeDetection, unsigned extrude, int simplifyMode,
                           std::vector<std::vector<Vector2f>>* outPaths,
                           std::vector<SpriteVertex>* outVertices,
                           std::vector<uint16_t>* outIndices, Rectf* outRect,
                           Vector4f* outUVTransform);

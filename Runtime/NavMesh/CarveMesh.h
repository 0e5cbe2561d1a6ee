#pragma once
// The carving mesh: a tile's ground polygons with vertices welded on a grid, cut by convex
// hulls (what lies outside a hull is covered by triangles merged back into convex polygons of
// at most six vertices), then compacted with neighbours linked. Coordinates are relative to
// the tile centre.

#include <cstdint>
#include <vector>

struct CarveVec {
    float x, y, z;
};

struct CarvePlane {
    float nx, ny, nz, d; // inside when n.X + d <= 0
};

struct CarveHull {
    std::vector<CarvePlane> planes;
};

struct CarvePoly {
    uint16_t neighbours[6];
    uint16_t verts[6];
    uint8_t vertCount;
    uint8_t mark; // 0 copied from the tile, 1 created by carving
};

class CarveMesh {
public:
    static constexpr int kMaxVertices = 65535;

    CarveMesh();
    void Init(float x);
    void Reserve(int vertexCount, int polygonCount);
    // False when the mesh already holds 65,535 vertices (the carve then stops).
    bool AddVertex(const CarveVec& p);
    void AddPolygon(const uint16_t* indices, int source, int count);
    // True when any polygon was cut. A mesh that ran out of vertex indices stops and reports
    // IsFull(); its polygons are then not to be used.
    bool Carve(const std::vector<CarveHull>& hulls);
    void Finish();

    bool IsFull() const { return m_Full; }
    float GetQuantum() const { return m_Quantum; }
    const std::vector<CarvePoly>& GetPolygons() const { return m_Polygons; }
    const std::vector<int32_t>& GetSources() const { return m_Sources; }
    const std::vector<CarveVec>& GetVertices() const { return m_Vertices; }

    // Exposed for tests.
    int WeldVertex(const CarveVec& p);
    static bool TryMergeConvexPolygons(const std::vector<CarveVec>& a,
                                       const std::vector<CarveVec>& b,
                                       std::vector<CarveVec>& merged);
    static void MergeConvexPieces(std::vector<std::vector<CarveVec>>& pieces);

private:
    CarveVec Snap(const CarveVec& p) const;
    int AddPolygonFromPoints(const std::vector<CarveVec>& points, int source, uint8_t mark);
    int ClipByPlane(const std::vector<CarveVec>& in, const std::vector<int>& inCodes,
                    const CarvePlane& plane, int planeIndex, std::vector<CarveVec>& out,
                    std::vector<int>& outCodes) const;
    bool IntersectHull(const std::vector<CarveVec>& poly, const CarveHull& hull,
                       std::vector<CarveVec>& out, std::vector<int>& codes) const;
    void SubtractHullFromPolygon(const std::vector<CarveVec>& p, const std::vector<CarveVec>& in,
                                 const std::vector<int>& codes, const CarveHull& hull,
                                 std::vector<std::vector<CarveVec>>& pieces) const;
    void CompactVertices();
    void BuildNeighbours();

    std::vector<CarvePoly> m_Polygons;
    std::vector<CarveVec> m_Vertices;
    std::vector<int32_t> m_Sources;
    std::vector<uint16_t> m_Buckets;
    std::vector<uint16_t> m_Chain;
    float m_Quantum = 1.0f;
    bool m_Full = false;
};

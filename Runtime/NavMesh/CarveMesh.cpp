/*
 * Cuts convex hulls out of a mesh of convex polygons with at most six vertices each, keeping the
 * vertices on a fixed grid. Init comes first, then AddVertex and AddPolygon fill the mesh, Carve
 * cuts it and Finish renumbers the vertices and links neighbours. For each hull, Carve clips a
 * polygon to find the overlap, splits the remainder into triangles, merges these where they stay
 * convex and adds them back under the source number of their parent. Polygons and sources are
 * parallel arrays and must change together. Finish leaves the vertex hash with old indices, so
 * Init has to run before vertices are added again.
 */
#include "NavMesh/CarveMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// Twice the signed area of the triangle in the xz plane; height is ignored. It is zero for points
// in a line and positive for the winding the merge code expects: (0, 0), (0, 1), (1, 1) as x, z
// pairs gives 1.
float turn(const CarveVec& prev, const CarveVec& cur, const CarveVec& next) {
    return (next.x - prev.x) * (cur.z - prev.z) - (next.z - prev.z) * (cur.x - prev.x);
}
// Exact comparison is enough because the points compared have been snapped to the same grid.
bool equal(const CarveVec& a, const CarveVec& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
CarveVec sub(const CarveVec& a, const CarveVec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Squared length of the cross product, which is four times the squared area. It is zero when the
// three points lie on a line or coincide.
float crossLenSqr(const CarveVec& a, const CarveVec& b, const CarveVec& c) {
    const CarveVec u = sub(b, a), v = sub(c, a);
    const float cx = u.y * v.z - u.z * v.y, cy = u.z * v.x - u.x * v.z, cz = u.x * v.y - u.y * v.x;
    return cx * cx + cy * cy + cz * cz;
}
// Positive means outside the hull. The value is a true distance only if the plane's normal has
// unit length, which matters where ClipByPlane compares it with the grid step.
float planeDistance(const CarvePlane& p, const CarveVec& v) {
    return p.nx * v.x + p.ny * v.y + p.nz * v.z + p.d;
}
// The remainder in C++ keeps the sign of i, so a second step is needed to bring it into 0 to n -
// 1: wrap(-1, 6) is 5. n must not be zero.
int wrap(int i, int n) {
    return ((i % n) + n) % n;
}
} // namespace

// One bucket for each value of the 12-bit hash and one chain link for each 16-bit vertex index.
// 0xffff ends a chain, so it cannot serve as a vertex index.
CarveMesh::CarveMesh() : m_Buckets(4096, 0xffff), m_Chain(65536, 0xffff) {}

void CarveMesh::Init(float x) {
    m_Polygons.clear();
    m_Vertices.clear();
    m_Sources.clear();
    std::fill(m_Buckets.begin(), m_Buckets.end(), 0xffff);
    std::fill(m_Chain.begin(), m_Chain.end(), 0xffff);
    // A step that is zero, negative, not a number or above 1 has no grid of its own (unit
    // quantum); a tiny one keeps the finest grid an int counts, never a cast out of range.
    const float r = 1.0f / x;
    constexpr float kFinest = 1073741824.0f; // 2^30
    const int inv =
        r >= 1.0f && std::isfinite(r) ? (r < kFinest ? static_cast<int>(r) : int(kFinest)) : 0;
    m_Quantum = inv > 0 ? 1.0f / static_cast<float>(inv) : 1.0f;
    m_Full = false;
}

void CarveMesh::Reserve(int vertexCount, int polygonCount) {
    m_Vertices.reserve(size_t(vertexCount));
    m_Polygons.reserve(size_t(polygonCount));
    m_Sources.reserve(size_t(polygonCount));
}

// Rounds to the nearest grid point, with halves going up: at a step of 0.25, 0.3 becomes 0.25 and
// -0.375 becomes -0.25.
CarveVec CarveMesh::Snap(const CarveVec& p) const {
    return {m_Quantum * std::floor(p.x / m_Quantum + 0.5f),
            m_Quantum * std::floor(p.y / m_Quantum + 0.5f),
            m_Quantum * std::floor(p.z / m_Quantum + 0.5f)};
}

namespace {
// Grid cell index of a coordinate; far-off and non-finite values stay within int range.
int gridIndex(float v, float quantum) {
    // Same rounding as in Snap, so points that snap to the same place also land in the same
    // bucket.
    const float f = std::floor(v / quantum + 0.5f);
    // Written as a negated comparison so that NaN, which fails every ordered comparison, ends up
    // here too and never reaches the cast.
    if (!(f > -2.0e9f))
        return -2000000000;
    if (f > 2.0e9f)
        return 2000000000;
    return static_cast<int>(f);
}
// Unsigned arithmetic lets negative cells wrap without overflow: cell (-1, 0, 0) lands in bucket
// 4096 - 835 = 3261. Different cells can share a bucket, so a lookup still has to compare
// positions.
uint32_t bucketOf(int ix, int iy, int iz) {
    return (835u * static_cast<uint32_t>(ix) + 2113u * static_cast<uint32_t>(iy) +
            799u * static_cast<uint32_t>(iz)) &
           0xfffu;
}
} // namespace

// Does not look for an existing vertex, so indices follow the order of the calls and AddPolygon
// can use the caller's own numbering. The vertex still enters the hash, where WeldVertex can find
// it. At the limit the mesh is flagged as full, which makes Carve refuse to start.
bool CarveMesh::AddVertex(const CarveVec& p) {
    if (static_cast<int>(m_Vertices.size()) >= kMaxVertices) {
        m_Full = true;
        return false;
    }
    const CarveVec s = Snap(p);
    const uint32_t b =
        bucketOf(gridIndex(p.x, m_Quantum), gridIndex(p.y, m_Quantum), gridIndex(p.z, m_Quantum));
    const uint16_t index = static_cast<uint16_t>(m_Vertices.size());
    m_Vertices.push_back(s);
    // The link to the old head is stored before the head is replaced; in the other order the
    // vertex would point to itself and a search would never end.
    m_Chain[index] = m_Buckets[b];
    m_Buckets[b] = index;
    return true;
}

// Returns the index of a vertex at the same snapped position, or adds one. This is what makes
// neighbouring pieces share indices, on which BuildNeighbours depends.
int CarveMesh::WeldVertex(const CarveVec& p) {
    const CarveVec s = Snap(p);
    const uint32_t b =
        bucketOf(gridIndex(p.x, m_Quantum), gridIndex(p.y, m_Quantum), gridIndex(p.z, m_Quantum));
    for (uint16_t i = m_Buckets[b]; i != 0xffff; i = m_Chain[i])
        if (equal(m_Vertices[i], s))
            return i;
    // The limit is tested only after the search, so a position that already exists is still found
    // when no more vertices fit.
    if (static_cast<int>(m_Vertices.size()) >= kMaxVertices) {
        m_Full = true;
        return -1;
    }
    const uint16_t index = static_cast<uint16_t>(m_Vertices.size());
    m_Vertices.push_back(s);
    m_Chain[index] = m_Buckets[b];
    m_Buckets[b] = index;
    return index;
}

// Takes the indices as they are, so they must refer to vertices already added. Anything beyond six
// is dropped.
void CarveMesh::AddPolygon(const uint16_t* indices, int source, int count) {
    CarvePoly poly{};
    poly.vertCount = static_cast<uint8_t>(count > 6 ? 6 : count);
    for (int i = 0; i < poly.vertCount; ++i)
        poly.verts[i] = indices[i];
    m_Polygons.push_back(poly);
    m_Sources.push_back(source);
}

int CarveMesh::AddPolygonFromPoints(const std::vector<CarveVec>& points, int source, uint8_t mark) {
    CarvePoly poly{};
    // Pieces from Carve never reach this cut, since merging stops at six vertices.
    const int n = static_cast<int>(points.size()) > 6 ? 6 : static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const int v = WeldVertex(points[size_t(i)]);
        // No polygon is added on failure, but vertices welded for earlier points stay in the mesh.
        if (v < 0)
            return -1;
        poly.verts[i] = static_cast<uint16_t>(v);
    }
    poly.vertCount = static_cast<uint8_t>(n);
    poly.mark = mark;
    m_Polygons.push_back(poly);
    m_Sources.push_back(source);
    return static_cast<int>(m_Polygons.size()) - 1;
}

// Keeps the part of a polygon on the inner side of one plane. Returns 1 if all of it is outside
// and -1 if nothing has to be cut; in both cases out is left alone. On 0 the result is in out. A
// code describes the edge arriving at its point: below 0x80 it is an edge of the starting polygon,
// from 0x80 on it is a hull plane.
int CarveMesh::ClipByPlane(const std::vector<CarveVec>& in, const std::vector<int>& inCodes,
                           const CarvePlane& plane, int planeIndex, std::vector<CarveVec>& out,
                           std::vector<int>& outCodes) const {
    const int n = static_cast<int>(in.size());
    std::vector<float> dist(static_cast<size_t>(n));
    float dmin = 0, dmax = 0;
    for (int i = 0; i < n; ++i) {
        float d = planeDistance(plane, in[size_t(i)]);
        // Anything closer than one grid step counts as lying on the plane, which avoids cuts that
        // would leave slivers thinner than the grid.
        if (std::fabs(d) < m_Quantum)
            d = 0;
        dist[size_t(i)] = d;
        if (i == 0 || d < dmin)
            dmin = d;
        if (i == 0 || d > dmax)
            dmax = d;
    }
    if (dmax < 0)
        return -1;
    if (dmin > 0)
        return 1;
    if (n == 1)
        return -1;
    out.clear();
    outCodes.clear();
    const int planeCode = 0x80 + planeIndex;
    for (int i = 0; i < n; ++i) {
        const int pi = wrap(i - 1, n);
        const CarveVec& P = in[size_t(pi)];
        const CarveVec& C = in[size_t(i)];
        const float dp = dist[size_t(pi)], dc = dist[size_t(i)];
        // Coming in from outside: the new point is reached along the plane, so it gets the plane's
        // code, while C keeps the code of the original edge it still ends.
        if (dc < 0 && dp > 0) {
            // t is the weight of the outer point. With distances 3 and -1 it is 1/4, and 3/4 goes
            // to the inner point. The other branch weights the outer point in the same way, so the
            // same two distances give the same crossing whichever way the edge runs.
            const float t = -dc / (dp - dc);
            out.push_back(
                {P.x * t + C.x * (1 - t), P.y * t + C.y * (1 - t), P.z * t + C.z * (1 - t)});
            outCodes.push_back(planeCode);
        } else if (dc > 0 && dp < 0) {
            const float t = -dp / (dc - dp);
            out.push_back(
                {C.x * t + P.x * (1 - t), C.y * t + P.y * (1 - t), C.z * t + P.z * (1 - t)});
            outCodes.push_back(inCodes[size_t(i)]);
        }
        // Points on the plane are kept. A polygon that only touches the plane thus shrinks to an
        // edge or a single point instead of vanishing. If such a point was reached from outside,
        // the edge before it now runs along the plane.
        if (dc <= 0) {
            out.push_back(C);
            outCodes.push_back(dp > 0 && dc == 0 ? planeCode : inCodes[size_t(i)]);
        }
    }
    return 0;
}

bool CarveMesh::IntersectHull(const std::vector<CarveVec>& poly, const CarveHull& hull,
                              std::vector<CarveVec>& out, std::vector<int>& codes) const {
    out = poly;
    codes.resize(poly.size());
    // At the start, code i stands for the edge from vertex i - 1 to vertex i.
    for (size_t i = 0; i < poly.size(); ++i)
        codes[i] = static_cast<int>(i);
    std::vector<CarveVec> clipped;
    std::vector<int> clippedCodes;
    for (size_t k = 0; k < hull.planes.size(); ++k) {
        const int r =
            ClipByPlane(out, codes, hull.planes[k], static_cast<int>(k), clipped, clippedCodes);
        if (r == 1) {
            out.clear();
            codes.clear();
            return false;
        }
        if (r == 0) {
            // Clipping needs separate input and output, because it clears the output while the
            // input is still being read. The swap makes this result the input for the next plane
            // without a copy.
            out.swap(clipped);
            codes.swap(clippedCodes);
        }
    }
    return !out.empty();
}

void CarveMesh::SubtractHullFromPolygon(const std::vector<CarveVec>& P,
                                        const std::vector<CarveVec>& I,
                                        const std::vector<int>& codes, const CarveHull& hull,
                                        std::vector<std::vector<CarveVec>>& pieces) const {
    const int n = static_cast<int>(P.size()), m = static_cast<int>(I.size());
    std::vector<uint8_t> marked(size_t(n), 0);
    // Marks the polygon edges that still bound the overlap; marked[c] is the edge ending at vertex
    // c. The walks below stop at them.
    for (int c : codes)
        if (c < 0x80 && c >= 0 && c < n)
            marked[size_t(c)] = 1;
    auto addTriangle = [&](const CarveVec& a, const CarveVec& b, const CarveVec& c, bool aFromI,
                           bool bFromI) {
        if (crossLenSqr(a, b, c) == 0.0f)
            return false;
        const CarveVec sa = aFromI ? Snap(a) : a, sb = bFromI ? Snap(b) : b;
        // Snapping can flatten a thin triangle, so the area is tested again afterwards. The third
        // corner comes from the polygon and is on the grid already.
        if (crossLenSqr(sa, sb, c) == 0.0f)
            return false;
        pieces.push_back({sa, sb, c});
        return true;
    };
    // The hull touches the polygon in one point, so the polygon is fanned out around it. Edges
    // through that point give triangles without area, which addTriangle drops.
    if (m == 1) {
        for (int t = 0; t < n; ++t)
            if (!marked[size_t(t)])
                addTriangle(I[0], P[size_t(t)], P[size_t(wrap(t + 1, n))], true, false);
        return;
    }
    // For each overlap point, A is the polygon vertex joined to the edge arriving there and B the
    // one joined to the edge leaving. -1 means that edge does not lie on a hull plane.
    std::vector<int> A(size_t(m), -1), B(size_t(m), -1);
    for (int e = 0; e < m; ++e) {
        if (codes[size_t(e)] < 0x80)
            continue;
        const int k = codes[size_t(e)] - 0x80;
        if (k < 0 || k >= static_cast<int>(hull.planes.size()))
            continue;
        int best = -1;
        float bestDist = 0;
        for (int v = 0; v < n; ++v) {
            const float d = planeDistance(hull.planes[size_t(k)], P[size_t(v)]);
            // Only a vertex strictly outside the plane qualifies, and the first of equals wins. If
            // there is none, nothing is left to cover beyond this edge.
            if (d > bestDist) {
                bestDist = d;
                best = v;
            }
        }
        if (best < 0)
            continue;
        const int prev = wrap(e - 1, m);
        A[size_t(e)] = best;
        B[size_t(prev)] = best;
        // The overlap's edge is taken backwards, from e to its predecessor, so the triangle on its
        // other side has the same winding as the polygon.
        addTriangle(I[size_t(e)], I[size_t(prev)], P[size_t(best)], true, true);
    }
    for (int e = 0; e < m; ++e) {
        const int a = A[size_t(e)], b = B[size_t(e)];
        // Walks forward from A towards B, fanning around the overlap point to fill the gap between
        // the two triangles. Each edge is marked as it is covered, so no later walk covers it
        // twice. The guard limits the walk to one round.
        if (a != -1 && a != b) {
            int v = a;
            for (int guard = 0; guard < n; ++guard) {
                const int w = wrap(v + 1, n);
                if (marked[size_t(w)])
                    break;
                if (!addTriangle(I[size_t(e)], P[size_t(v)], P[size_t(w)], true, false))
                    break;
                marked[size_t(w)] = 1;
                v = w;
                if (w == b)
                    break;
            }
        }
        // The same walk backwards from B. Here the edge ends at v, so v's own mark is tested, and
        // w goes before v to keep the winding.
        if (b != -1 && b != a) {
            int v = b;
            for (int guard = 0; guard < n; ++guard) {
                if (marked[size_t(v)])
                    break;
                const int w = wrap(v - 1, n);
                if (!addTriangle(I[size_t(e)], P[size_t(w)], P[size_t(v)], true, false))
                    break;
                marked[size_t(v)] = 1;
                v = w;
                if (w == a)
                    break;
            }
        }
    }
}

// Joins two polygons along an edge that they run through in opposite directions. Two vertices are
// shared, so the result has na + nb - 2: two triangles make four, while five and four would make
// seven and are refused. merged is written only on success.
bool CarveMesh::TryMergeConvexPolygons(const std::vector<CarveVec>& a,
                                       const std::vector<CarveVec>& b,
                                       std::vector<CarveVec>& merged) {
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    if (na < 3 || nb < 3 || na + nb - 2 > 6)
        return false;
    for (int i = 0; i < na; ++i)
        for (int c = 0; c < nb; ++c) {
            if (!equal(a[size_t(i)], b[size_t(c)]) ||
                !equal(a[size_t(wrap(i + 1, na))], b[size_t(wrap(c - 1, nb))]))
                continue;
            // The corners at both ends of the shared edge are the ones the join changes, so they
            // are tested first. A failure ends the search; no other shared edge is tried.
            if (!(turn(a[size_t(wrap(i - 1, na))], a[size_t(i)], b[size_t(wrap(c + 1, nb))]) > 0))
                return false;
            if (!(turn(b[size_t(wrap(c - 2, nb))], a[size_t(wrap(i + 1, na))],
                       a[size_t(wrap(i + 2, na))]) > 0))
                return false;
            // Takes a from the far end of the shared edge round to the vertex before it, then b
            // from the near end on. Each shared vertex is added once.
            std::vector<CarveVec> out;
            for (int k = 0; k < na - 1; ++k)
                out.push_back(a[size_t(wrap(i + 1 + k, na))]);
            for (int k = 0; k < nb - 1; ++k)
                out.push_back(b[size_t(wrap(c + k, nb))]);
            const int no = static_cast<int>(out.size());
            // Checks each corner of the outline and asks for more than zero, so that almost
            // straight corners are refused as well.
            for (int k = 0; k < no; ++k)
                if (!(turn(out[size_t(wrap(k - 1, no))], out[size_t(k)],
                           out[size_t(wrap(k + 1, no))]) > 0.01f))
                    return false;
            merged.swap(out);
            return true;
        }
    return false;
}

void CarveMesh::MergeConvexPieces(std::vector<std::vector<CarveVec>>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = pieces.size() - 1; j > i; --j) {
            std::vector<CarveVec> merged;
            if (TryMergeConvexPolygons(pieces[i], pieces[j], merged)) {
                pieces[i].swap(merged);
                pieces.erase(pieces.begin() + long(j));
            }
        }
}

// False means either that nothing was cut or that the vertices ran out; only the second sets
// m_Full.
bool CarveMesh::Carve(const std::vector<CarveHull>& hulls) {
    bool cut = false;
    if (m_Full)
        return false;
    std::vector<CarveVec> points, inside;
    std::vector<int> codes;
    std::vector<std::vector<CarveVec>> pieces;
    for (const CarveHull& hull : hulls) {
        // The count is fixed before the loop, so pieces appended for this hull are not tested
        // against it again. The next hull does see them.
        const int count = static_cast<int>(m_Polygons.size());
        int retired = 0;
        for (int k = 0; k < count; ++k) {
            // A copy and not a reference, because adding pieces can move the polygon array.
            const CarvePoly poly = m_Polygons[size_t(k)];
            points.clear();
            for (int i = 0; i < poly.vertCount; ++i)
                points.push_back(m_Vertices[poly.verts[i]]);
            if (!IntersectHull(points, hull, inside, codes))
                continue;
            pieces.clear();
            SubtractHullFromPolygon(points, inside, codes, hull, pieces);
            MergeConvexPieces(pieces);
            const int source = m_Sources[size_t(k)];
            // A polygon wholly inside the hull leaves no pieces and simply disappears.
            for (const std::vector<CarveVec>& piece : pieces)
                if (AddPolygonFromPoints(piece, source, 1) < 0)
                    return false; // out of vertex indices: the caller keeps the pristine tile
            // Fills the cut polygon's slot with the one at the front, so the slots to drop form
            // one run. With polygons 0, 1 and 2 and only 1 cut, slot 1 receives polygon 0 and the
            // first slot is erased, leaving 0 and 2 ahead of the pieces.
            m_Polygons[size_t(k)] = m_Polygons[size_t(retired)];
            m_Sources[size_t(k)] = m_Sources[size_t(retired)];
            ++retired;
            cut = true;
        }
        m_Polygons.erase(m_Polygons.begin(), m_Polygons.begin() + retired);
        m_Sources.erase(m_Sources.begin(), m_Sources.begin() + retired);
    }
    return cut;
}

// Renumbers vertices in the order the polygons first use them and drops the unused ones. Vertices
// at the same position but with different indices stay apart.
void CarveMesh::CompactVertices() {
    std::vector<int> map(m_Vertices.size(), -1);
    std::vector<CarveVec> compact;
    for (CarvePoly& p : m_Polygons)
        for (int i = 0; i < p.vertCount; ++i) {
            int& m = map[p.verts[i]];
            if (m < 0) {
                m = static_cast<int>(compact.size());
                compact.push_back(m_Vertices[p.verts[i]]);
            }
            p.verts[i] = static_cast<uint16_t>(m);
        }
    m_Vertices.swap(compact);
}

// Links polygons that share an edge by vertex index, not by position. The first pass stores edges
// running from a lower to a higher index, the second looks up those running the other way, so both
// polygons need the same winding. Links hold the polygon number plus one, and zero means no
// neighbour: if polygon 0 has edge 2 to 5 and polygon 1 has 5 to 2, they store 2 and 1.
void CarveMesh::BuildNeighbours() {
    struct Edge {
        int poly, slot, w, next;
    };
    std::vector<int> heads(m_Vertices.size(), -1);
    std::vector<Edge> edges;
    for (size_t p = 0; p < m_Polygons.size(); ++p) {
        CarvePoly& poly = m_Polygons[p];
        // Cleared in the first pass because the second writes to both polygons of a pair; clearing
        // there would wipe links already set.
        std::memset(poly.neighbours, 0, sizeof(poly.neighbours));
        for (int i = 0; i < poly.vertCount; ++i) {
            const int u = poly.verts[i], w = poly.verts[(i + 1) % poly.vertCount];
            if (u < w) {
                edges.push_back({static_cast<int>(p), i, w, heads[size_t(u)]});
                heads[size_t(u)] = static_cast<int>(edges.size()) - 1;
            }
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p) {
        CarvePoly& poly = m_Polygons[p];
        for (int i = 0; i < poly.vertCount; ++i) {
            const int u = poly.verts[i], w = poly.verts[(i + 1) % poly.vertCount];
            if (u <= w)
                continue;
            for (int e = heads[size_t(w)]; e != -1; e = edges[size_t(e)].next)
                if (edges[size_t(e)].w == u) {
                    m_Polygons[size_t(edges[size_t(e)].poly)].neighbours[edges[size_t(e)].slot] =
                        static_cast<uint16_t>(p + 1);
                    poly.neighbours[i] = static_cast<uint16_t>(edges[size_t(e)].poly + 1);
                    break;
                }
        }
    }
}

void CarveMesh::Finish() {
    // Compacting first keeps the edge table down to vertices in use. It does not change the
    // polygon numbers that the links store.
    CompactVertices();
    BuildNeighbours();
}

/*
 * Builds strips greedily from a triangle list and turns strips back into lists. Shared edges are
 * found by sorting, then triangles with the fewest neighbours are taken first; from each unused
 * one three trial walks run and the longest is kept. The strips are finally joined through
 * degenerate triangles. Winding depends on position, since triangles at odd positions are flipped,
 * so every step that reverses, extends or joins a strip has to account for parity. The adjacency
 * search relies on the sorter carrying its order from one sort into the next.
 */
#include "GfxDevice/Stripifier.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Counts all four byte histograms in one read, then moves ranks, not keys, once per byte from the
// lowest up. The returned pointer leads into the sorter's own buffer, so the next Sort may reorder
// or reallocate what it points to.
const uint32_t* RadixSort::Sort(const uint32_t* keys, uint32_t count, bool signedKeys) {
    // A different count starts from the identity: ranks of another count would index past
    // the keys.
    if (count != m_Count || m_Ranks.size() < count) {
        // The two buffers grow together because each pass swaps them, so both must hold `count`
        // entries.
        if (m_Ranks.size() < count) {
            m_Ranks.resize(count);
            m_Ranks2.resize(count);
        }
        for (uint32_t i = 0; i < count; ++i)
            m_Ranks[i] = i;
        m_Count = count;
    }
    // The order check below reads the first key, so an empty input has to leave here.
    if (count == 0)
        return m_Ranks.data();
    uint32_t histogram[4][256];
    std::memset(histogram, 0, sizeof(histogram));
    bool sorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t key = keys[i];
        ++histogram[0][key & 0xFF];
        ++histogram[1][(key >> 8) & 0xFF];
        ++histogram[2][(key >> 16) & 0xFF];
        ++histogram[3][key >> 24];
        // The keys are checked in the carried-over order, not in array order. If they already
        // ascend that way, the passes would change nothing and are skipped.
        const uint32_t ranked = keys[m_Ranks[i]];
        if (sorted && i > 0)
            sorted = signedKeys ? int32_t(previous) <= int32_t(ranked) : previous <= ranked;
        previous = ranked;
    }
    if (sorted)
        return m_Ranks.data();
    for (int pass = 0; pass < 4; ++pass) {
        const uint32_t* counts = histogram[pass];
        // When the first key's byte accounts for all keys, scattering would only reproduce the
        // current order. Vertex indices below 65536 thus skip the two upper passes.
        const uint32_t firstByte = (keys[0] >> (pass * 8)) & 0xFF;
        if (counts[firstByte] == count)
            continue; // every key has the same byte here
        uint32_t offsets[256];
        // In the top byte, values 128 to 255 mark negative keys, which must come first. For keys
        // 5, -1, 3 there is one negative: offsets[0] becomes 1 and offsets[255] stays 0, so -1
        // takes slot 0 and the others follow.
        if (pass == 3 && signedKeys) {
            uint32_t negatives = 0;
            for (int b = 128; b < 256; ++b)
                negatives += counts[b];
            offsets[0] = negatives;
            for (int b = 1; b < 128; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
            offsets[128] = 0;
            for (int b = 129; b < 256; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
        } else {
            offsets[0] = 0;
            for (int b = 1; b < 256; ++b)
                offsets[b] = offsets[b - 1] + counts[b - 1];
        }
        // Walking in the current order and filling each bucket upwards keeps keys with equal bytes
        // in their earlier order. Without that, a later pass would undo the work of the lower
        // bytes.
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t rank = m_Ranks[i];
            m_Ranks2[offsets[(keys[rank] >> (pass * 8)) & 0xFF]++] = rank;
        }
        m_Ranks.swap(m_Ranks2);
    }
    return m_Ranks.data();
}

namespace {

struct AdjTriangle {
    uint32_t v[3];
    // Edge numbers stop at 2, so the top two bits are never both set and a real link can't equal
    // -1. A link through edge 2 is still negative, so test for -1 exactly, not for a value below
    // 0.
    int32_t link[3]; // -1 or neighbour (bits 0-29) with its edge number (bits 30-31)
};

// The callers' size guards cap the triangle count at 119,304,647, far below 2^30, so a triangle
// number can't spill into the edge bits.
constexpr uint32_t kLinkTriangleMask = 0x3FFFFFFFu;

// Edge number of the pair of vertex positions: (0,1) 0, (0,2) 1, (1,2) 2.
int EdgeOfPositions(int i, int j) {
    // The order of the pair does not matter: (2, 0) becomes (0, 2) and gives edge 1. The positions
    // must differ.
    if (i > j)
        std::swap(i, j);
    return i == 0 ? (j == 1 ? 0 : 1) : 2;
}

// Matches the edge in either direction. The pair order must agree with EdgeOfPositions and with
// `pairs` in BuildAdjacency, because all three number the entries of `link`.
int FindEdge(const AdjTriangle& t, uint32_t a, uint32_t b) {
    static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int e = 0; e < 3; ++e) {
        const uint32_t x = t.v[kPairs[e][0]], y = t.v[kPairs[e][1]];
        if ((x == a && y == b) || (x == b && y == a))
            return e;
    }
    return -1;
}

bool BuildAdjacency(const std::vector<uint32_t>& indices, uint32_t n,
                    std::vector<AdjTriangle>& triangles) {
    triangles.resize(n);
    std::vector<uint32_t> small(size_t(n) * 3), large(size_t(n) * 3), tri(size_t(n) * 3);
    for (uint32_t t = 0; t < n; ++t) {
        AdjTriangle& at = triangles[t];
        for (int k = 0; k < 3; ++k) {
            at.v[k] = indices[size_t(t) * 3 + size_t(k)];
            at.link[k] = -1;
        }
        // Neighbours usually run along a shared edge in opposite directions. Storing the smaller
        // vertex first makes 7 to 3 and 3 to 7 the same key, (3, 7).
        const uint32_t pairs[3][2] = {{at.v[0], at.v[1]}, {at.v[0], at.v[2]}, {at.v[1], at.v[2]}};
        for (int e = 0; e < 3; ++e) {
            small[size_t(t) * 3 + size_t(e)] = std::min(pairs[e][0], pairs[e][1]);
            large[size_t(t) * 3 + size_t(e)] = std::max(pairs[e][0], pairs[e][1]);
            tri[size_t(t) * 3 + size_t(e)] = t;
        }
    }
    RadixSort sorter;
    const uint32_t edgeCount = n * 3;
    // One sorter handles the three key arrays in turn, and each sort keeps the previous order
    // among ties. The result is ordered by large, then small, then triangle, so records of the
    // same edge end up side by side. Separate sorters would lose that grouping.
    sorter.Sort(tri.data(), edgeCount, false);
    sorter.Sort(small.data(), edgeCount, false);
    const uint32_t* order = sorter.Sort(large.data(), edgeCount, false);
    for (uint32_t i = 0; i < edgeCount;) {
        const uint32_t first = order[i];
        uint32_t j = i + 1;
        while (j < edgeCount && small[order[j]] == small[first] && large[order[j]] == large[first])
            ++j;
        const uint32_t run = j - i;
        if (run > 2)
            return false; // non-manifold edge
        if (run == 2) {
            // Each side stores the other's triangle and edge number. A run of one is a border
            // edge, whose link stays -1.
            const uint32_t ta = tri[order[i]], tb = tri[order[i + 1]];
            const int ea = FindEdge(triangles[ta], small[first], large[first]);
            const int eb = FindEdge(triangles[tb], small[first], large[first]);
            if (ea < 0 || eb < 0)
                return false;
            triangles[ta].link[ea] = int32_t(tb | (uint32_t(eb) << 30));
            triangles[tb].link[eb] = int32_t(ta | (uint32_t(ea) << 30));
        }
        i = j;
    }
    return true;
}

// True when the triangle's own winding, 0 to 1 to 2 to 0, runs from `from` to `to`.
bool HasDirectedEdge(const AdjTriangle& t, uint32_t from, uint32_t to) {
    return (t.v[0] == from && t.v[1] == to) || (t.v[2] == from && t.v[0] == to) ||
           (t.v[1] == from && t.v[2] == to);
}

// Walks from `tri` over its edge a-b, adding one vertex per triangle, and returns the vertex
// count, two more than the triangles. The flag of the starting triangle is not tested, which lets
// Stripify walk from it a second time in the other direction.
int TrackStrip(const std::vector<AdjTriangle>& triangles, uint32_t tri, uint32_t a, uint32_t b,
               int parity, std::vector<uint8_t>& flags, int32_t* vertexOut, int32_t* triOut) {
    int nv = 0, nt = 0;
    vertexOut[nv++] = int32_t(a);
    vertexOut[nv++] = int32_t(b);
    for (;;) {
        const AdjTriangle& t = triangles[tri];
        int ia = -1, ib = -1;
        for (int k = 0; k < 3; ++k)
            if (ia < 0 && t.v[k] == a)
                ia = k;
        // Skipping ia keeps the two positions apart when a triangle repeats a vertex: for (5, 5,
        // 7) entered at 5, 5 they are 0 and 1, leaving 2 for the new vertex.
        for (int k = 0; k < 3; ++k)
            if (ib < 0 && k != ia && t.v[k] == b)
                ib = k;
        if (ia < 0 || ib < 0)
            break;
        const int ic = 3 - ia - ib;
        const uint32_t c = t.v[ic];
        vertexOut[nv++] = int32_t(c);
        triOut[nt++] = int32_t(tri);
        flags[tri] = 1;
        // The next triangle of a strip shares its two newest vertices, so the walk leaves through
        // edge b-c.
        const int32_t link = t.link[EdgeOfPositions(ib, ic)];
        parity ^= 1;
        if (link == -1)
            break;
        const uint32_t neighbour = uint32_t(link) & kLinkTriangleMask;
        // The neighbour must be wound the way its strip position will draw it. From (0, 1, 2)
        // entered at 0, 1 the parity turns 1 and the neighbour must run 2 to 1, as (2, 1, 3) does,
        // giving the strip 0 1 2 3.
        const bool directed = parity ? HasDirectedEdge(triangles[neighbour], c, b)
                                     : HasDirectedEdge(triangles[neighbour], b, c);
        // The flag test also ends the walk on a closed ring, which would otherwise go round for
        // ever.
        if (!directed || flags[neighbour])
            break;
        tri = neighbour;
        a = b;
        b = c;
    }
    return nv;
}

bool Stripify(const std::vector<uint32_t>& indices, uint32_t n, std::vector<uint32_t>& lengths,
              std::vector<uint32_t>& vertices) {
    std::vector<AdjTriangle> triangles;
    if (!BuildAdjacency(indices, n, triangles))
        return false;
    // Triangles with few neighbours are easily left isolated, so they are sorted to the front and
    // start strips first. Ties keep the list order.
    std::vector<int32_t> degrees(n);
    for (uint32_t t = 0; t < n; ++t) {
        int degree = 0;
        for (int k = 0; k < 3; ++k)
            degree += triangles[t].link[k] != -1 ? 1 : 0;
        degrees[t] = degree;
    }
    RadixSort sorter;
    const uint32_t* order = sorter.Sort(degrees.data(), n);
    std::vector<uint8_t> processed(n, 0);
    std::vector<uint8_t> scratchFlags(n);
    std::vector<int32_t> candidateVertices[3], candidateTriangles[3];
    for (auto& v : candidateVertices)
        v.resize(size_t(n) + 5);
    for (auto& t : candidateTriangles)
        t.resize(size_t(n) + 2);
    uint32_t done = 0;
    for (uint32_t next = 0; done < n && next < n; ++next) {
        const uint32_t t = order[next];
        if (processed[t])
            continue;
        const AdjTriangle& tri = triangles[t];
        // The three edges are given in the triangle's own winding, which the forward walk's
        // starting parity of 0 relies on.
        const uint32_t starts[3][2] = {
            {tri.v[0], tri.v[1]}, {tri.v[2], tri.v[0]}, {tri.v[1], tri.v[2]}};
        int lengthsOf[3], forwardOf[3];
        for (int s = 0; s < 3; ++s) {
            // Each trial starts from the committed state, so losing candidates claim nothing. Its
            // two walks share the flags and can't use a triangle twice.
            scratchFlags = processed;
            std::vector<int32_t>& verts = candidateVertices[s];
            std::vector<int32_t>& tris = candidateTriangles[s];
            std::fill(verts.begin(), verts.end(), -1);
            std::fill(tris.begin(), tris.end(), -1);
            const int forward = TrackStrip(triangles, t, starts[s][0], starts[s][1], 0,
                                           scratchFlags, verts.data(), tris.data());
            // Reversing puts the starting triangle last, so the second walk can extend the strip
            // from its other side. That walk begins at index forward - 3 and rewrites the same
            // three vertices before adding new ones.
            std::reverse(verts.begin(), verts.begin() + forward);
            std::reverse(tris.begin(), tris.begin() + (forward - 2));
            const int extra = TrackStrip(triangles, t, uint32_t(verts[size_t(forward - 3)]),
                                         uint32_t(verts[size_t(forward - 2)]), 1, scratchFlags,
                                         verts.data() + (forward - 3), tris.data() + (forward - 3));
            // The three vertices of the starting triangle were counted by both walks. With forward
            // 5 and extra 4 the strip has 6 vertices and 4 triangles.
            lengthsOf[s] = forward + extra - 3;
            forwardOf[s] = forward;
        }
        int best = 0;
        for (int s = 1; s < 3; ++s)
            if (lengthsOf[s] > lengthsOf[best])
                best = s;
        int length = lengthsOf[best];
        const int forward = forwardOf[best];
        for (int k = 0; k < length - 2; ++k) {
            const int32_t triangle = candidateTriangles[best][size_t(k)];
            if (triangle >= 0 && !processed[size_t(triangle)]) {
                processed[size_t(triangle)] = 1;
                ++done;
            }
        }
        std::vector<uint32_t> strip(candidateVertices[best].begin(),
                                    candidateVertices[best].begin() + length);
        // The starting triangle now sits at index forward - 3 with its vertices reversed. An odd
        // position flips them back, but an odd `forward` puts it at an even one, so the whole
        // strip needs its winding turned.
        if (forward & 1) {
            if (length == 3 || length == 4) {
                // For one or two triangles a swap is enough: 0 1 2 3 becomes 0 2 1 3, which draws
                // both the other way round without an extra vertex.
                std::swap(strip[1], strip[2]);
            } else {
                std::reverse(strip.begin(), strip.end());
                // Reversing turns the winding only when the length is odd. With an even length the
                // positions change parity too, which cancels the effect, so a repeated first
                // vertex shifts everything by one: 6 vertices become 7.
                if ((length - forward) & 1) {
                    strip.insert(strip.begin(), strip.front());
                    ++length;
                }
            }
        }
        lengths.push_back(uint32_t(length));
        vertices.insert(vertices.end(), strip.begin(), strip.end());
    }
    return true;
}

template <class Index>
bool StripifyAny(const Index* indices, uint32_t indexCount, std::vector<uint32_t>& out) {
    out.clear();
    // One or two indices left over after the last whole triangle are ignored.
    const uint32_t n = indexCount / 3;
    if (indices == nullptr || n == 0)
        return false;
    // Size guards: the triangle and edge records must stay addressable in 32 bits.
    if (uint64_t(n) * 36u > std::numeric_limits<uint32_t>::max())
        return false;
    std::vector<uint32_t> list(indices, indices + size_t(n) * 3);
    std::vector<uint32_t> lengths, vertices;
    if (!Stripify(list, n, lengths, vertices))
        return false;
    std::vector<uint32_t> joined;
    JoinStrips(lengths, vertices, joined);
    // A fresh vector, so the capacity is the strip's length whatever `out` held before.
    std::vector<uint32_t> exact;
    exact.reserve(joined.size());
    exact.assign(joined.begin(), joined.end());
    out.swap(exact);
    return true;
}

template <class Output> void DestripifyInto(const uint16_t* strip, int indexCount, Output&& emit) {
    for (int j = 0; j + 2 < indexCount; ++j) {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a == b || a == c || b == c)
            continue;
        // Parity counts positions, degenerate triangles included, which is what lets joined strips
        // keep their winding. The strip 0 1 2 3 gives (0, 1, 2) and (2, 1, 3).
        if (j & 1)
            emit(b, a, c);
        else
            emit(a, b, c);
    }
}

} // namespace

void JoinStrips(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& vertices,
                std::vector<uint32_t>& out) {
    out.clear();
    size_t at = 0;
    for (size_t s = 0; s < lengths.size(); ++s) {
        uint32_t length = lengths[s];
        const uint32_t* strip = vertices.data() + at;
        at += length;
        if (s > 0 && length > 0) {
            const size_t totalBefore = out.size();
            // Reading the last vertex relies on earlier output being there; Stripify's strips have
            // at least 3 vertices.
            const uint32_t last = out.back();
            out.push_back(last);
            out.push_back(strip[0]);
            // A strip must start at an even position or its winding flips. After an odd total, the
            // two link vertices are not enough: 0 1 2 and 5 6 7 join as 0 1 2 2 5 5 5 6 7, with
            // the second strip at position 6. If that strip already begins with a repeated vertex,
            // dropping one fixes the parity and saves two indices.
            if (totalBefore & 1) {
                if (length > 1 && strip[0] == strip[1]) {
                    ++strip;
                    --length;
                } else {
                    out.push_back(strip[0]);
                }
            }
        }
        out.insert(out.end(), strip, strip + length);
    }
}

bool StripifyToStrips(const uint32_t* indices, uint32_t indexCount,
                      std::vector<uint32_t>& outLengths, std::vector<uint32_t>& outVertices) {
    // Stripify can fail only before its first strip is stored, so both outputs are empty whenever
    // this returns false.
    outLengths.clear();
    outVertices.clear();
    const uint32_t n = indexCount / 3;
    if (indices == nullptr || n == 0 || uint64_t(n) * 36u > std::numeric_limits<uint32_t>::max())
        return false;
    std::vector<uint32_t> list(indices, indices + size_t(n) * 3);
    return Stripify(list, n, outLengths, outVertices);
}

bool StripifyIndices(const uint32_t* indices, uint32_t indexCount, std::vector<uint32_t>& out) {
    return StripifyAny(indices, indexCount, out);
}

bool StripifyIndices(const uint16_t* indices, uint32_t indexCount, std::vector<uint32_t>& out) {
    return StripifyAny(indices, indexCount, out);
}

int CountTrianglesInStrip(const uint16_t* strip, int indexCount) {
    int count = 0;
    DestripifyInto(strip, indexCount, [&](uint16_t, uint16_t, uint16_t) { ++count; });
    return count;
}

int Destripify(const uint16_t* strip, int indexCount, uint16_t* out, int capacity) {
    int written = 0;
    DestripifyInto(strip, indexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
        // Only whole triangles are written: a capacity of 7 takes two and returns 6. To size the
        // buffer beforehand, multiply CountTrianglesInStrip by 3.
        if (written + 3 > capacity)
            return;
        out[written++] = a;
        out[written++] = b;
        out[written++] = c;
    });
    return written;
}

void AppendDestripifiedIndices(const uint16_t* strip, int indexCount, std::vector<uint32_t>& out) {
    // The count comes from the same walk as the output, so the reserved room fits the appended
    // indices exactly.
    out.reserve(out.size() + size_t(CountTrianglesInStrip(strip, indexCount)) * 3);
    DestripifyInto(strip, indexCount, [&](uint16_t a, uint16_t b, uint16_t c) {
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    });
}

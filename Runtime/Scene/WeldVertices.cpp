/*
 * Merges duplicate vertices in one pass, using a chained hash table keyed on position. Each vertex
 * either maps to an earlier kept one or is moved down to the next free slot, and remap records the
 * old to new index. Validation comes before any write, so a refusal leaves all four arrays as they
 * were.
 */
#include "Scene/WeldVertices.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kMaxWeldVertices = 65536; // every index must fit 16 bits

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

std::uint32_t HashPosition(const Vector3f& p) {
    std::uint32_t h = Bits(p.x) + 11u * Bits(p.y) - 17u * Bits(p.z);
    h &= 0x7FFFFFFFu;
    // Folds high bits into the low ones, since the bucket mask keeps only the low bits.
    return h ^ (h >> 12) ^ (h >> 22);
}

float FirstFloat(const WeldAttributes& a) {
    float f;
    std::memcpy(&f, &a.words[0], 4);
    return f;
}

// Words 1 to 3 may differ between merged vertices; the kept vertex's values survive. A NaN first
// float fails the negated comparison, so it matches nothing.
bool AttributesMatch(const WeldAttributes& a, const WeldAttributes& b) {
    // Only the first float (with a tolerance) and the last four words take part.
    if (!(std::fabs(FirstFloat(a) - FirstFloat(b)) < 1e-6f))
        return false;
    return std::memcmp(&a.words[4], &b.words[4], 16) == 0;
}

} // namespace

WeldResult WeldVerticesChecked(DynamicArray<Vector3f>& vertices,
                               DynamicArray<WeldAttributes>& attributes,
                               DynamicArray<std::uint16_t>& indices,
                               DynamicArray<std::uint16_t>& remap) {
    const std::uint32_t n = vertices.size();
    const bool withAttributes = !attributes.empty();
    if (n > kMaxWeldVertices || (withAttributes && attributes.size() != n))
        return WeldResult::kRefused;
    for (std::uint16_t index : indices)
        if (index >= n)
            return WeldResult::kRefused;

    // Rounds up to a power of two so that a mask can pick the bucket: 5 vertices give 8 buckets
    // and mask 7, none give 1 and 0.
    std::uint32_t tableSize = 1;
    while (tableSize < n)
        tableSize <<= 1;
    const std::uint32_t mask = tableSize - 1;
    std::vector<std::int32_t> heads(tableSize, -1);
    std::vector<std::int32_t> links(n, -1);

    remap.ResizeUninitialized(n);
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Vector3f p = vertices[i];
        const std::uint32_t bucket = HashPosition(p) & mask;
        std::int32_t match = -1;
        // Chains hold indices into the compacted front of the array, newest first.
        for (std::int32_t d = heads[bucket]; d != -1; d = links[static_cast<std::uint32_t>(d)]) {
            const Vector3f& q = vertices[static_cast<std::uint32_t>(d)];
            if (q.x == p.x && q.y == p.y && q.z == p.z &&
                (!withAttributes ||
                 AttributesMatch(attributes[static_cast<std::uint32_t>(d)], attributes[i]))) {
                match = d;
                break;
            }
        }
        if (match != -1) {
            remap[i] = static_cast<std::uint16_t>(match);
            continue;
        }
        remap[i] = static_cast<std::uint16_t>(kept);
        // Writing in place is sound because kept never exceeds i. Positions A, B, A, C become A,
        // B, C with remap 0, 1, 0, 2.
        vertices[kept] = p;
        if (withAttributes)
            attributes[kept] = attributes[i];
        links[kept] = heads[bucket];
        heads[bucket] = static_cast<std::int32_t>(kept);
        ++kept;
    }
    // Nothing merged, so remap is the identity and the indices already hold.
    if (kept == n)
        return WeldResult::kUnchanged;
    vertices.Resize(kept);
    if (withAttributes)
        attributes.Resize(kept);
    // The range check above guarantees that each old index has a remap entry.
    for (std::uint16_t& index : indices)
        index = remap[index];
    return WeldResult::kWelded;
}

bool WeldVertices(DynamicArray<Vector3f>& vertices, DynamicArray<WeldAttributes>& attributes,
                  DynamicArray<std::uint16_t>& indices, DynamicArray<std::uint16_t>& remap) {
    return WeldVerticesChecked(vertices, attributes, indices, remap) == WeldResult::kWelded;
}

bool WeldVertices(DynamicArray<Vector3f>& vertices, DynamicArray<std::uint16_t>& indices,
                  DynamicArray<std::uint16_t>& remap) {
    // An empty attribute array turns attribute comparison off.
    DynamicArray<WeldAttributes> none;
    return WeldVertices(vertices, none, indices, remap);
}

/*
 * Finds the ids whose boxes may touch a query box by splitting x/z into cells and hashing each
 * cell to a chain of pool entries. Adding a box stores one entry for each cell it covers; a query
 * walks its own cells, follows their chains and keeps the entries whose cell really matches.
 * Chains, pool and the rectangle of used cells are reset together by clear, which also sets the
 * cell size that the following adds and queries share.
 */
#include "NavMesh/NavRuntime/NavNeighbourGrid.h"

#include <cmath>
#include <cstring>
#include <new>

#include "NavMesh/NavRuntime/NavCommon.h"

namespace {
// A NaN passes both comparisons and reaches the cast, so cellRange has to refuse it first.
int cellOf(float f) {
    // Cells are 16-bit; far-off coordinates pile up at the edge instead of overflowing.
    if (f < -32768.0f)
        return -32768;
    if (f > 32767.0f)
        return 32767;
    return static_cast<int>(f);
}

// The cells of a box; false when a corner is not a number (a member of no finite position or
// velocity): such a box covers no cell, where piled up at the edge it would widen the grid to
// billions of cells that every query then walks.
bool cellRange(float minx, float minz, float maxx, float maxz, float invX, float invZ, int& x0,
               int& z0, int& x1, int& z1) {
    // floor keeps cells equally wide around zero: at cell size 2, x = -0.5 lands in cell -1, where
    // a plain cast would merge it into cell 0.
    const float c[4] = {std::floor(minx * invX), std::floor(minz * invZ), std::floor(maxx * invX),
                        std::floor(maxz * invZ)};
    for (float f : c)
        if (std::isnan(f))
            return false;
    x0 = cellOf(c[0]);
    z0 = cellOf(c[1]);
    x1 = cellOf(c[2]);
    z1 = cellOf(c[3]);
    return true;
}
} // namespace

dtNeighbourGrid* dtNeighbourGrid::create() {
    void* mem = navAlloc(sizeof(dtNeighbourGrid));
    return mem ? new (mem) dtNeighbourGrid() : nullptr;
}

void dtNeighbourGrid::destroy(dtNeighbourGrid* grid) {
    if (!grid)
        return;
    // The grid was built by placement new in navAlloc memory, so the destructor is called by hand
    // to release both arrays before the block itself goes.
    grid->~dtNeighbourGrid();
    navFree(grid);
}

dtNeighbourGrid::~dtNeighbourGrid() {
    navFree(m_pool);
    navFree(m_buckets);
}

// Leaves the rectangle inside out and beyond any 16-bit cell, so the first add replaces all four
// values and a query before it comes out empty.
void dtNeighbourGrid::resetBounds() {
    m_bounds[0] = m_bounds[1] = 65535;
    m_bounds[2] = m_bounds[3] = -65535;
}

bool dtNeighbourGrid::init(int maxItems) {
    navFree(m_pool);
    navFree(m_buckets);
    m_pool = nullptr;
    m_buckets = nullptr;
    // Entry indices are 16-bit and 0xffff ends a chain, so with 65535 entries the highest index in
    // use is 65534.
    m_poolSize = maxItems < 0 ? 0 : (maxItems > 65535 ? 65535 : maxItems);
    // bucketOf masks with the bucket count minus one, which needs a power of two.
    m_bucketCount = static_cast<int>(navNextPow2(static_cast<uint32_t>(m_poolSize)));
    m_pool = static_cast<Item*>(navAlloc(sizeof(Item) * size_t(m_poolSize)));
    m_buckets = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(m_bucketCount)));
    if (!m_pool || !m_buckets) {
        // A grid whose arrays failed holds nothing: adds are dropped and queries find nothing.
        navFree(m_pool);
        navFree(m_buckets);
        m_pool = nullptr;
        m_buckets = nullptr;
        m_poolSize = m_bucketCount = m_poolHead = 0;
        resetBounds();
        return false;
    }
    std::memset(m_buckets, 0xff, sizeof(uint16_t) * size_t(m_bucketCount));
    m_poolHead = 0;
    resetBounds();
    m_invCellX = m_invCellZ = 1.0f;
    return true;
}

// Frees nothing: once the heads are empty, old entries are unreachable and get overwritten. Both
// cell sizes are inverted here, so they must not be zero.
void dtNeighbourGrid::clear(float cellSizeX, float cellSizeZ) {
    if (m_buckets)
        std::memset(m_buckets, 0xff, sizeof(uint16_t) * size_t(m_bucketCount));
    m_poolHead = 0;
    resetBounds();
    m_invCellX = 1.0f / cellSizeX;
    m_invCellZ = 1.0f / cellSizeZ;
}

// Different cells can share a bucket, so callers compare x and z of each entry. Unsigned products
// wrap in a defined way for negative cells.
int dtNeighbourGrid::bucketOf(int x, int z) const {
    const uint32_t h =
        (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    return static_cast<int>(h & static_cast<uint32_t>(m_bucketCount - 1));
}

void dtNeighbourGrid::addItem(uint16_t id, float minx, float minz, float maxx, float maxz) {
    int x0, z0, x1, z1;
    if (!cellRange(minx, minz, maxx, maxz, m_invCellX, m_invCellZ, x0, z0, x1, z1))
        return;
    m_bounds[0] = x0 < m_bounds[0] ? x0 : m_bounds[0];
    m_bounds[1] = z0 < m_bounds[1] ? z0 : m_bounds[1];
    m_bounds[2] = x1 > m_bounds[2] ? x1 : m_bounds[2];
    m_bounds[3] = z1 > m_bounds[3] ? z1 : m_bounds[3];
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // A full pool drops the remaining cells of this box; the item is then found only
            // through the cells stored so far.
            if (m_poolHead >= m_poolSize)
                return;
            const int idx = m_poolHead++;
            Item& item = m_pool[idx];
            item.id = id;
            item.x = static_cast<int16_t>(x);
            item.z = static_cast<int16_t>(z);
            const int b = bucketOf(x, z);
            item.next = m_buckets[b];
            m_buckets[b] = static_cast<uint16_t>(idx);
        }
}

int dtNeighbourGrid::queryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids,
                                int maxIds, int directionFlags) const {
    int x0, z0, x1, z1;
    if (maxIds <= 0 || !cellRange(minx, minz, maxx, maxz, m_invCellX, m_invCellZ, x0, z0, x1, z1))
        return 0;
    x0 = x0 > m_bounds[0] ? x0 : m_bounds[0];
    z0 = z0 > m_bounds[1] ? z0 : m_bounds[1];
    x1 = x1 < m_bounds[2] ? x1 : m_bounds[2];
    z1 = z1 < m_bounds[3] ? z1 : m_bounds[3];
    // The pool check also covers a failed init: adds still widen the rectangle there, but no
    // buckets exist to be read.
    if (x0 > x1 || z0 > z1 || m_poolHead == 0)
        return 0;
    int n = 0;
    // A single cell has no earlier cell to repeat ids from, so the duplicate search is left out.
    if (x0 == x1 && z0 == z1) {
        for (uint16_t i = m_buckets[bucketOf(x0, z0)]; i != 0xffff && n < maxIds;
             i = m_pool[i].next)
            if (m_pool[i].x == x0 && m_pool[i].z == z0)
                ids[n++] = m_pool[i].id;
        return n;
    }
    // The walking order decides which ids make it into the result when maxIds cuts it short.
    const bool downX = directionFlags & 1, downZ = directionFlags & 2;
    for (int zi = 0; zi <= z1 - z0; ++zi) {
        const int z = downZ ? z1 - zi : z0 + zi;
        for (int xi = 0; xi <= x1 - x0; ++xi) {
            const int x = downX ? x1 - xi : x0 + xi;
            // Only ids from earlier cells are compared: a box over cells 3 and 4 is reported in 3
            // and skipped in 4.
            const int reportedBefore = n;
            for (uint16_t i = m_buckets[bucketOf(x, z)]; i != 0xffff; i = m_pool[i].next) {
                if (m_pool[i].x != x || m_pool[i].z != z)
                    continue;
                bool seen = false;
                for (int k = 0; k < reportedBefore && !seen; ++k)
                    seen = ids[k] == m_pool[i].id;
                if (seen)
                    continue;
                ids[n++] = m_pool[i].id;
                if (n >= maxIds)
                    return n;
            }
        }
    }
    return n;
}

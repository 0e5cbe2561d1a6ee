/*
 * Declares the grid as bucket heads, one pool of chained entries and the rectangle of cells in
 * use; create and destroy are the only way to make and release one.
 */
#pragma once
// A hashed uniform grid over x/z holding 16-bit item ids by box; refilled every frame.

#include <cstdint>

class dtNeighbourGrid {
public:
    static dtNeighbourGrid* create();
    static void destroy(dtNeighbourGrid* grid);

    bool init(int maxItems);
    void clear(float cellSizeX, float cellSizeZ);
    void addItem(uint16_t id, float minx, float minz, float maxx, float maxz);
    int queryItems(float minx, float minz, float maxx, float maxz, uint16_t* ids, int maxIds,
                   int directionFlags) const;
    // Counts cell entries, not distinct items: a box over 2 by 3 cells adds 6.
    int itemCount() const { return m_poolHead; }
    int poolSize() const { return m_poolSize; }

private:
    struct Item {
        uint16_t id;
        // Pool index of the next entry in the same bucket; 0xffff ends the chain.
        uint16_t next;
        int16_t x, z;
    };
    dtNeighbourGrid() = default;
    ~dtNeighbourGrid();
    void resetBounds();
    int bucketOf(int x, int z) const;

    float m_invCellX = 1.0f;
    float m_invCellZ = 1.0f;
    Item* m_pool = nullptr;
    int m_poolHead = 0;
    int m_poolSize = 0;
    uint16_t* m_buckets = nullptr;
    int m_bucketCount = 0;
    // Minimum x, minimum z, maximum x and maximum z of the cells in use.
    int m_bounds[4] = {65535, 65535, -65535, -65535};
};

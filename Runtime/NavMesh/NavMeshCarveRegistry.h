#pragma once
// The carving obstacles: decides when one has moved far enough and rebuilds every tile it
// touches (or left) from the baked tile set, carved again with every obstacle over it.

#include <cstddef>
#include <vector>

class NavMeshObstacle;

struct CarveObstacleRecord {
    float matrix[16]; // local to world, column-major
    float extents[3];
    float boundsMin[3];
    float boundsMax[3];
    bool hasBounds;
    NavMeshObstacle* obstacle;
};

struct CarveBox {
    float min[3];
    float max[3];
};

class NavMeshCarveRegistry {
public:
    void Add(NavMeshObstacle& obstacle, int& index);
    void Remove(int& index);
    // True when at least one tile was rebuilt.
    bool Update();

    const std::vector<CarveObstacleRecord>& GetRecords() const { return m_Records; }
    size_t GetDirtyBoxCount() const { return m_Dirty.size(); }

private:
    std::vector<CarveObstacleRecord> m_Records;
    std::vector<CarveBox> m_Dirty;
};

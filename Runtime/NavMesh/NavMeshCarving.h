#pragma once
// Carving: obstacle volumes cut out of one tile's baked polygons; the rebuilt tile goes back
// into the mesh under its old identifier.

#include <vector>

#include "NavMesh/CarveMesh.h"

class dtNavMesh;
struct dtMeshTile;

struct NavCarveObstacle {
    float axes[3][3];  // local x, y and z axes including scale
    float position[3]; // world position
    float halfExtents[3];
    float boundsMin[3];
    float boundsMax[3];
};

namespace NavMeshCarving {
constexpr int kMaxPolygons = 4096;

// The hull of an obstacle relative to the tile centre, grown by an agent of radius r and height
// h; false for an obstacle with a degenerate axis (it carves nothing).
bool BuildHull(const NavCarveObstacle& obstacle, const float* center, float r, float h,
               CarveHull& hull);
// Carves the tile (already restored from the baked set) in place in the mesh.
void Carve(const dtMeshTile* tile, dtNavMesh& mesh, const std::vector<NavCarveObstacle>& obstacles);
int TileToCarveMesh(const dtMeshTile* tile, CarveMesh& carveMesh, const float* center);
// A new tile data block (navAlloc) for the carved mesh, or null (too many polygons, or no memory).
unsigned char* BuildTileData(int& outSize, const CarveMesh& carved, const dtMeshTile* source,
                             const float* center);
} // namespace NavMeshCarving

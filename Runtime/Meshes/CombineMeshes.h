#pragma once
// Merging placed meshes into one: vertices concatenated (transformed on request), missing
// channels filled with defaults, lightmap UVs re-tiled, skins merged with re-based bone
// indices, and each source's chosen sub-mesh kept apart or merged into one.

#include "Core/Math/Matrix4x4.h"

#include <cstdint>
#include <vector>

class Mesh;

struct CombineInstance {
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform;
    float lightmapTilingOffset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    int vertexOffset = 0;
};

// False (logged) when nothing was combined: an unreadable target or source, the target among
// the sources, or more vertices than 16-bit indices address (checked before the target changes).
bool CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices);

// The steps of CombineMeshes, in its order. The vertices (and skins) of the valid instances
// into the cleared target; false (logged) before the target changes when 16-bit indices cannot
// address them all.
bool CombineMeshVertices(const std::vector<CombineInstance>& instances, Mesh& target,
                         bool useMatrices);
// One shared sub-mesh, or one sub-mesh per instance (empty for an instance without a mesh).
// useOwnOffsets bases each instance at its vertexOffset instead of the running offset.
void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target,
                        bool mergeSubMeshes, bool useOwnOffsets);
// Appends the instance's chosen sub-mesh as triangles based at the running offset (or its own
// vertexOffset), reversed under a mirroring matrix; the running offset advances by the mesh's
// vertex count. An invalid instance writes nothing and leaves the offset. Returns the number of
// indices written.
int AppendInstanceTriangles(std::vector<uint32_t>& scratch, const CombineInstance& instance,
                            bool useOwnOffsets, uint32_t& runningOffset,
                            std::vector<uint16_t>& output);

#pragma once
// Merging placed meshes into one: vertices concatenated (transformed on request), missing
// channels filled with defaults, lightmap UVs re-tiled, skins merged with re-based bone
// indices, and each source's chosen sub-mesh kept apart or merged into one.

#include "Core/Math/Matrix4x4.h"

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

#pragma once
// The combined meshes of a canvas: per mesh index, the mesh ("BatchedMesh") and, per sub-mesh,
// its material, an optional texture property block and whether it stands for a nested canvas.

#include "Scene/Renderer/PropertyBlock.h"

#include <cstdint>
#include <memory>
#include <vector>

class Mesh;

struct CanvasBatchSet {
    std::vector<std::int32_t> materials; // instance IDs
    std::vector<std::unique_ptr<PropertyBlock>> propertyBlocks;
    Mesh* mesh = nullptr; // owned: destroyed with the set's contents
    std::vector<std::uint8_t> nestedMarkers;

    int GetSubMeshCount() const { return static_cast<int>(nestedMarkers.size()); }
};

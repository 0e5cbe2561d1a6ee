/*
 * Defines plain value records that do no checking of their own. MeshTransfer.cpp rebuilds them on
 * load and then validates the mesh as a whole, so code that fills them by hand must keep ranges
 * and counts consistent itself.
 */
#pragma once
// The records a mesh keeps beside its vertex data: sub-meshes over the 16-bit index buffer,
// per-vertex bone influences and blend shapes.

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"
#include "Core/Math/VertexKernels.h"    // BoneInfluence, BoneInfluence2
#include "GfxDevice/BoundsAndFrustum.h" // MinMaxAABB

#include <cstdint>
#include <string>
#include <vector>

// The numbers are stored in serialized sub-meshes, so existing values must not change.
enum MeshTopology : int32_t {
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// The start is in bytes, the length in indices: a sub-mesh starting at index 6 has firstByte 12.
struct SubMesh {
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = kMeshTopologyTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB{};
};

struct BlendShapeVertex {
    Vector3f vertex{0.0f, 0.0f, 0.0f};
    Vector3f normal{0.0f, 0.0f, 0.0f};
    Vector3f tangent{0.0f, 0.0f, 0.0f};
    uint32_t index = 0;
};

struct MeshBlendShape {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

struct MeshBlendShapeChannel {
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

struct BlendShapeData {
    std::vector<BlendShapeVertex> vertices;
    std::vector<MeshBlendShape> shapes;
    std::vector<MeshBlendShapeChannel> channels;
    std::vector<float> fullWeights;

    // Empties the four arrays together, since records left in one would not match the others.
    void Clear() {
        vertices.clear();
        shapes.clear();
        channels.clear();
        fullWeights.clear();
    }
};

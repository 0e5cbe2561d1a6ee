#pragma once
// CPU skinning and vertex transform kernels used by the device's skinning and batching.
//
// FROZEN INTERFACE. The mesh system owns `SkinMeshInfo` and `DeformSkinnedMeshJob` and
// completes them (its skinned-mesh renderer fills the record). `TransformVertices` and
// `SkinVertices` run on the vector kernels of Core/Math/VertexKernels.h (one interleaved
// stream; other layouts take the scalar loops) and keep their contract: unit normals and
// tangents. Keep the signatures and the record's fields.

#include "Core/Math/VertexKernels.h" // BoneInfluence2, BoneInfluence and the kernels

#include <cstdint>

// Four bone influences of one vertex (weights sum to 1); two are BoneInfluence2.
using BoneInfluence4 = BoneInfluence;

// One CPU skinning job: skins `vertexCount` source vertices into `outVertices`.
// Source and destination share one layout: position (3 floats) at offset 0, then the normal
// (3 floats) at `normalOffset` and the tangent (4 floats, w kept) at `tangentOffset` when
// those are >= 0; other bytes of each vertex are copied unchanged.
struct SkinMeshInfo {
    const uint8_t* inVertices = nullptr;
    void* outVertices = nullptr; // receives the mapped stream 0 of the target buffer
    int32_t inStride = 0;
    int32_t outStride = 0;
    int32_t vertexCount = 0;
    int32_t bonesPerVertex = 0; // 1, 2 or 4
    // Per vertex: int32 bone index (1 bone), BoneInfluence2 (2) or BoneInfluence4 (4).
    const void* influences = nullptr;
    const float* poses = nullptr; // boneCount column-major 4x4 matrices
    int32_t boneCount = 0;
    int32_t normalOffset = -1;
    int32_t tangentOffset = -1;
    // An output buffer the record owns (labelled allocation), freed by Release.
    void* allocatedBuffer = nullptr;

    // Frees the record's own output buffer when it has one.
    static void Release(SkinMeshInfo& info);
};

// Job function: skins one record into its output; returns 0. Bone indices outside the
// pose array are treated as bone 0 (never read past the poses).
int32_t DeformSkinnedMeshJob(void* skinMeshInfo);

// Writes `vertexCount` interleaved vertices: for each channel (position, normal, colour,
// uv0, uv1, tangent) whose source pointer is not null, in that order: positions transformed
// as points, normals and tangent xyz by the 3x3 part and renormalised (tangent w kept),
// colours and texture coordinates copied.
void TransformVertices(const uint8_t* const sources[6], const int strides[6], uint8_t* destination,
                       const float matrix[16], uint32_t vertexCount, bool channelsInSeveralStreams);

// Sprite vertices: 20 bytes each (position 3 floats, uv 2 floats). Writes position
// (transformed), then the normal (0, 0, -1) transformed when hasNormal, the colour, the uv
// and the tangent (1, 0, 0, -1) transformed when hasTangent.
void SkinVertices(uint8_t* destination, const float matrix[16], const uint8_t* spriteVertices,
                  const uint8_t* spriteVerticesEnd, uint32_t color, bool hasNormal,
                  bool hasTangent);

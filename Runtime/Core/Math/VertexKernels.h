#pragma once
// Vertex kernels of the rendering hot loops: transforming runs of interleaved vertices by one
// matrix (mesh and sprite batching) and skinning runs of vertices by weighted bone matrices.
// Plain functions without state, safe on any thread. Every kernel processes at least one
// vertex (its end test follows the first vertex): callers never pass an empty run.
// Normals and tangents are transformed by the upper 3x3 block and are not renormalised.

#include "Core/Math/Matrix4x4.h"

#include <cstdint>

// --- mesh vertex transform table ---
// Kernel (position input, position input end, extra input, matrix, output, input stride,
// tangent input). Per vertex: the position (3 floats) is transformed as a point; with a
// normal, the 3 floats 12 bytes after the position as a direction; `extra` 4-byte words are
// copied from the extra input; with a tangent, its xyz as a direction and its w unchanged.
// The output is packed: position, normal, copied words, tangent. All input pointers advance
// by the one input stride; the loop runs while the position pointer is below the end.
using TransformVerticesKernel = void (*)(const std::uint8_t* positionIn,
                                         const std::uint8_t* positionInEnd,
                                         const std::uint8_t* extraIn, const Matrix4x4f& matrix,
                                         std::uint8_t* output, int inputStride,
                                         const std::uint8_t* tangentIn);
constexpr int kTransformVerticesKernelCount = 18;
extern const TransformVerticesKernel TransformVerticesKernels[kTransformVerticesKernelCount];
// Table index: extra words (0 to 5) + 6 with a normal + 6 more with a tangent (a tangent is
// only handled together with a normal).
constexpr int TransformVerticesKernelIndex(int extraWords, bool normal, bool tangent) {
    return extraWords + (normal ? 6 : 0) + (normal && tangent ? 6 : 0);
}
// Output bytes per vertex of a table entry.
constexpr int TransformVerticesOutputStride(int index) {
    return 12 + (index % 6) * 4 + (index >= 6 ? 12 : 0) + (index >= 12 ? 16 : 0);
}

// --- sprite vertices ---
// Input: packed 20-byte sprite vertices (position xyz, uv). `color` is the four bytes r, g, b,
// a in memory order, written to every vertex. Outputs per vertex:
//   TransformSpriteVertices:                  position, colour, uv                 (24 bytes)
//   TransformSpriteVerticesWithNormal:        position, normal, colour, uv         (36 bytes)
//   TransformSpriteVerticesWithNormalTangent: position, normal, colour, uv, tangent (52 bytes)
// The normal is the image of (0, 0, -1), the tangent that of (1, 0, 0) with w = -1.
constexpr int kSpriteVertexSize = 20;
void TransformSpriteVertices(const std::uint8_t* input, const std::uint8_t* inputEnd,
                             const Matrix4x4f& matrix, std::uint8_t* output, std::uint32_t color);
void TransformSpriteVerticesWithNormal(const std::uint8_t* input, const std::uint8_t* inputEnd,
                                       const Matrix4x4f& matrix, std::uint8_t* output,
                                       std::uint32_t color);
void TransformSpriteVerticesWithNormalTangent(const std::uint8_t* input,
                                              const std::uint8_t* inputEnd,
                                              const Matrix4x4f& matrix, std::uint8_t* output,
                                              std::uint32_t color);

// --- skinning ---
// Influence records, one per vertex: one bone is a bare int32 index.
struct alignas(8) BoneInfluence2 {
    float weight[2];
    std::int32_t boneIndex[2];
};
struct alignas(16) BoneInfluence {
    float weight[4];
    std::int32_t boneIndex[4];
};
static_assert(sizeof(BoneInfluence2) == 16, "two-bone influence record is 16 bytes");
static_assert(sizeof(BoneInfluence) == 32, "four-bone influence record is 32 bytes");

// Vertex layouts (input and output alike): P = position (12 bytes), PN = position and normal
// (24 bytes, 8-byte aligned), PNT = position, normal, tangent (40 bytes, 8-byte aligned).
// The blend matrix is the weighted sum of the bone matrices (weights as stored, not
// normalised); positions are transformed as points, normals and tangent xyz as directions,
// tangent w copied. Bone indices must lie within the bone array (the caller's contract).
// The end is input begin + count x layout size; nothing is written past count x size bytes.
constexpr int kSkinStrideP = 12;
constexpr int kSkinStridePN = 24;
constexpr int kSkinStridePNT = 40;
void SkinVertices1Bone(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                       const std::uint8_t* inEnd, const std::int32_t* influences,
                       std::uint8_t* output);
void SkinVertices1BoneNormal(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                             const std::uint8_t* inEnd, const std::int32_t* influences,
                             std::uint8_t* output);
void SkinVertices1BoneNormalTangent(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                                    const std::uint8_t* inEnd, const std::int32_t* influences,
                                    std::uint8_t* output);
void SkinVertices2Bones(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                        const std::uint8_t* inEnd, const BoneInfluence2* influences,
                        std::uint8_t* output);
void SkinVertices2BonesNormal(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                              const std::uint8_t* inEnd, const BoneInfluence2* influences,
                              std::uint8_t* output);
void SkinVertices2BonesNormalTangent(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                                     const std::uint8_t* inEnd, const BoneInfluence2* influences,
                                     std::uint8_t* output);
void SkinVertices4Bones(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                        const std::uint8_t* inEnd, const BoneInfluence* influences,
                        std::uint8_t* output);
void SkinVertices4BonesNormal(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                              const std::uint8_t* inEnd, const BoneInfluence* influences,
                              std::uint8_t* output);
void SkinVertices4BonesNormalTangent(const Matrix4x4f* bones, const std::uint8_t* inBegin,
                                     const std::uint8_t* inEnd, const BoneInfluence* influences,
                                     std::uint8_t* output);

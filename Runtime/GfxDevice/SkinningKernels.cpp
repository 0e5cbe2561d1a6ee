/*
 * Transforms vertices on the CPU along two routes: a job that blends bone matrices for each
 * vertex, and batch functions that push many vertices through one matrix. The job copies a vertex
 * across, then overwrites its position and directions. The batch functions hand layouts the vector
 * kernels can take to those kernels and run scalar loops for the rest. Both ways must produce the
 * same interleaved bytes, so offsets and strides are worked out again after a kernel has run, to
 * rewrite the directions at unit length. No state is kept between calls.
 */
#include "GfxDevice/SkinningKernels.h"

#include "Core/Memory/MemoryManager.h"

#include <cmath>
#include <cstring>

namespace {

struct Float3 {
    float x, y, z;
};

// The vertex data is a byte stream with a caller-chosen stride, so p may not be aligned for float.
// memcpy is valid at such an address and avoids the aliasing trouble of a pointer cast.
[[gnu::always_inline]] inline Float3 Load3(const uint8_t* p) {
    Float3 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

[[gnu::always_inline]] inline void Store3(uint8_t* p, const Float3& v) {
    std::memcpy(p, &v, sizeof(v));
}

// The matrix is column-major, so m[12] to m[14] hold the translation. The bottom row is ignored
// and there is no divide by w, which suits affine matrices only. An identity with m[12] = 5 moves
// (1, 2, 3) to (6, 2, 3).
[[gnu::always_inline]] inline Float3 MulPoint(const float* m, const Float3& v) {
    return Float3{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
                  m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                  m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
}

// The translation is left out because a direction must not change when the object merely moves.
[[gnu::always_inline]] inline Float3 MulVector(const float* m, const Float3& v) {
    return Float3{m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                  m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

[[gnu::always_inline]] inline Float3 Normalize(const Float3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector of almost no length, such as (0, 0, 0), comes back unchanged. Dividing by its
    // length would put infinities or NaNs into the vertex.
    if (length <= 1e-20f)
        return v;
    const float inverse = 1.0f / length;
    return Float3{v.x * inverse, v.y * inverse, v.z * inverse};
}

// The fallback to 0 needs at least one bone, which DeformSkinnedMeshJob checks before its loop.
// With 40 bones, -1 and 40 both become 0 while 39 is kept.
int SafeBone(int32_t index, int32_t boneCount) {
    return index >= 0 && index < boneCount ? index : 0;
}

// The blended matrix of one vertex.
void BlendPose(const SkinMeshInfo& info, int vertex, float out[16]) {
    const float* poses = info.poses;
    switch (info.bonesPerVertex) {
    // With one bone the influences are plain int32 indices without weights, so the pose is copied
    // whole.
    case 1: {
        const int32_t* indices = static_cast<const int32_t*>(info.influences);
        std::memcpy(out, poses + 16 * SafeBone(indices[vertex], info.boneCount),
                    sizeof(float) * 16);
        return;
    }
    case 2: {
        const BoneInfluence2& b = static_cast<const BoneInfluence2*>(info.influences)[vertex];
        const float* m0 = poses + 16 * SafeBone(b.boneIndex[0], info.boneCount);
        const float* m1 = poses + 16 * SafeBone(b.boneIndex[1], info.boneCount);
        for (int i = 0; i < 16; ++i)
            out[i] = m0[i] * b.weight[0] + m1[i] * b.weight[1];
        return;
    }
    // Any count other than 1 or 2 is read as four-influence records. Slots a vertex does not use
    // need weight 0, since all four are summed.
    default: {
        const BoneInfluence4& b = static_cast<const BoneInfluence4*>(info.influences)[vertex];
        const float* m[4];
        for (int k = 0; k < 4; ++k)
            m[k] = poses + 16 * SafeBone(b.boneIndex[k], info.boneCount);
        for (int i = 0; i < 16; ++i)
            out[i] = m[0][i] * b.weight[0] + m[1][i] * b.weight[1] + m[2][i] * b.weight[2] +
                     m[3][i] * b.weight[3];
        return;
    }
    }
}

} // namespace

void SkinMeshInfo::Release(SkinMeshInfo& info) {
    // Clearing the pointer after the free makes a second Release of the same record do nothing.
    if (info.allocatedBuffer != nullptr) {
        ONDRA_FREE(kMemSkinning, info.allocatedBuffer);
        info.allocatedBuffer = nullptr;
    }
}

int32_t DeformSkinnedMeshJob(void* data) {
    const SkinMeshInfo& info = *static_cast<const SkinMeshInfo*>(data);
    // An incomplete or empty record leaves the output untouched and still returns 0, so the result
    // does not tell a skipped job from a finished one.
    if (info.inVertices == nullptr || info.outVertices == nullptr || info.poses == nullptr ||
        info.influences == nullptr || info.boneCount <= 0 || info.vertexCount <= 0)
        return 0;
    // The smaller stride keeps the copy inside both vertices: 48 bytes in and 40 out copies 40.
    const int copyBytes = info.inStride < info.outStride ? info.inStride : info.outStride;
    uint8_t* out = static_cast<uint8_t*>(info.outVertices);
    for (int v = 0; v < info.vertexCount; ++v) {
        // Widening before the multiplication matters for big meshes: 50 million vertices of 48
        // bytes reach 2.4 billion, past the int range.
        const uint8_t* src = info.inVertices + size_t(v) * size_t(info.inStride);
        uint8_t* dst = out + size_t(v) * size_t(info.outStride);
        // The whole vertex goes over first, so bytes that no store below touches arrive as they
        // were. Skinning in place needs no copy.
        if (dst != src)
            std::memmove(dst, src, size_t(copyBytes));
        float m[16];
        BlendPose(info, v, m);
        Store3(dst, MulPoint(m, Load3(src)));
        if (info.normalOffset >= 0)
            Store3(dst + info.normalOffset,
                   Normalize(MulVector(m, Load3(src + info.normalOffset))));
        // Three floats are stored, so the tangent's fourth keeps its source value.
        if (info.tangentOffset >= 0)
            Store3(dst + info.tangentOffset,
                   Normalize(MulVector(m, Load3(src + info.tangentOffset))));
    }
    return 0;
}

namespace {

// Renormalises `count` directions of 3 floats spaced `stride` bytes apart.
void RenormaliseDirections(uint8_t* p, uint32_t count, size_t stride) {
    // This works in place and reads back what the kernel wrote, so the destination must be
    // readable as well as writable.
    for (uint32_t v = 0; v < count; ++v, p += stride)
        Store3(p, Normalize(Load3(p)));
}

// One interleaved stream whose attributes sit where the vertex-transform table reads them:
// the normal 12 bytes after the position, colour and texture coordinates adjacent in that
// order. Then the table kernel does the work and only the renormalisation is left.
bool TransformWithTable(const uint8_t* const sources[6], const int strides[6], uint8_t* destination,
                        const float matrix[16], uint32_t vertexCount) {
    // Byte sizes by channel, in output order. Each refusal below comes before the first write, so
    // the caller can start over with the scalar loops.
    static const int kSizes[6] = {12, 12, 4, 8, 8, 16};
    const uint8_t* position = sources[0];
    if (position == nullptr || vertexCount == 0)
        return false;
    const int stride = strides[0];
    // Strides are compared for present channels only; the entry of a null source does not matter.
    for (int c = 1; c < 6; ++c)
        if (sources[c] != nullptr && strides[c] != stride)
            return false;
    const bool normal = sources[1] != nullptr;
    const bool tangent = sources[5] != nullptr;
    if (normal && sources[1] != position + 12)
        return false;
    if (tangent && !normal)
        return false;
    int extraWords = 0;
    const uint8_t* extra = nullptr;
    const uint8_t* expected = nullptr;
    // `expected` is where the next present channel must begin. Colour at byte 24 needs uv0 at 28
    // and uv1 at 36, and all three give 1 + 2 + 2 = 5 extra words. An absent channel is stepped
    // over.
    for (int c = 2; c <= 4; ++c) {
        if (sources[c] == nullptr)
            continue;
        if (extra == nullptr)
            extra = sources[c];
        else if (sources[c] != expected)
            return false;
        expected = sources[c] + kSizes[c];
        extraWords += kSizes[c] / 4;
    }
    Matrix4x4f m;
    std::memcpy(m.m_Data, matrix, sizeof(m.m_Data));
    const int index = TransformVerticesKernelIndex(extraWords, normal, tangent);
    // No normal pointer is passed, only the position, which is why a normal elsewhere than 12
    // bytes on was refused above.
    TransformVerticesKernels[index](position, position + size_t(vertexCount) * size_t(stride),
                                    extra, m, destination, stride, sources[5]);
    const size_t outStride = size_t(TransformVerticesOutputStride(index));
    if (normal)
        RenormaliseDirections(destination + 12, vertexCount, outStride);
    // The tangent follows position, normal and the extra words: with 5 of them it starts at 24 +
    // 20 = 44.
    if (tangent)
        RenormaliseDirections(destination + 24 + extraWords * 4, vertexCount, outStride);
    return true;
}

} // namespace

void TransformVertices(const uint8_t* const sources[6], const int strides[6], uint8_t* destination,
                       const float matrixIn[16], uint32_t vertexCount, bool severalStreams) {
    if (!severalStreams && TransformWithTable(sources, strides, destination, matrixIn, vertexCount))
        return;
    static const int kSizes[6] = {12, 12, 4, 8, 8, 16};
    // A local copy: the byte stores below could alias the caller's matrix otherwise, which
    // would reload it for every vertex.
    float matrix[16];
    std::memcpy(matrix, matrixIn, sizeof(matrix));
    // The output is packed, with no room left for absent channels: position, colour and uv0 take
    // 12 + 4 + 8 = 24 bytes, all six channels 60.
    int outStride = 0;
    for (int c = 0; c < 6; ++c)
        outStride += sources[c] != nullptr ? kSizes[c] : 0;
    // One pass per channel keeps the inner loops free of channel tests.
    int offset = 0;
    for (int c = 0; c < 6; ++c) {
        if (sources[c] == nullptr)
            continue;
        // Each pass starts at its channel's offset and steps by the full output stride, which
        // interleaves the channels. Position, colour and uv0 start at 0, 12 and 16.
        const uint8_t* src = sources[c];
        const size_t srcStride = size_t(strides[c]);
        uint8_t* out = destination + offset;
        if (c == 0) {
            for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, out += outStride)
                Store3(out, MulPoint(matrix, Load3(src)));
        } else if (c == 1 || c == 5) {
            for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, out += outStride) {
                Store3(out, Normalize(MulVector(matrix, Load3(src))));
                if (c == 5)
                    std::memcpy(out + 12, src + 12, 4);
            }
        } else {
            // Constant sizes let the copies compile to plain moves.
            if (kSizes[c] == 4) {
                for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, out += outStride)
                    std::memcpy(out, src, 4);
            } else {
                for (uint32_t v = 0; v < vertexCount; ++v, src += srcStride, out += outStride)
                    std::memcpy(out, src, 8);
            }
        }
        offset += kSizes[c];
    }
}

namespace {

// The reference loop, for the layout the kernels lack (a tangent without a normal).
void SkinVerticesScalar(uint8_t* destination, const float matrix[16], const uint8_t* spriteVertices,
                        const uint8_t* spriteVerticesEnd, uint32_t color, bool hasNormal,
                        bool hasTangent) {
    // One matrix serves the whole batch and the sprite's directions are constants, so both results
    // are computed once, outside the loop.
    const Float3 normal = Normalize(MulVector(matrix, Float3{0.0f, 0.0f, -1.0f}));
    const Float3 tangent = Normalize(MulVector(matrix, Float3{1.0f, 0.0f, 0.0f}));
    const float tangentW = -1.0f;
    uint8_t* out = destination;
    // The bound also drops a trailing partial vertex.
    for (const uint8_t* src = spriteVertices; src + 20 <= spriteVerticesEnd; src += 20) {
        Store3(out, MulPoint(matrix, Load3(src)));
        out += 12;
        if (hasNormal) {
            Store3(out, normal);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        out += 4;
        std::memcpy(out, src + 12, 8);
        out += 8;
        if (hasTangent) {
            Store3(out, tangent);
            std::memcpy(out + 12, &tangentW, 4);
            out += 16;
        }
    }
}

} // namespace

void SkinVertices(uint8_t* destination, const float matrixIn[16], const uint8_t* spriteVertices,
                  const uint8_t* spriteVerticesEnd, uint32_t color, bool hasNormal,
                  bool hasTangent) {
    if (spriteVertices + 20 > spriteVerticesEnd)
        return;
    // This has to come before the kernels are chosen: the code below places the tangent at byte
    // 36, which holds only when a normal precedes it.
    if (hasTangent && !hasNormal) {
        SkinVerticesScalar(destination, matrixIn, spriteVertices, spriteVerticesEnd, color,
                           hasNormal, hasTangent);
        return;
    }
    // Whole vertices only: the sprite kernels run while the input is below the end.
    const size_t count = size_t(spriteVerticesEnd - spriteVertices) / 20;
    // 50 bytes of input give count 2 and an end at byte 40.
    const uint8_t* end = spriteVertices + count * 20;
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, matrixIn, sizeof(matrix.m_Data));
    const Float3 normal = Normalize(MulVector(matrixIn, Float3{0.0f, 0.0f, -1.0f}));
    const Float3 tangent = Normalize(MulVector(matrixIn, Float3{1.0f, 0.0f, 0.0f}));
    // Position, colour and uv take 12 + 4 + 8 = 24 bytes; a normal adds 12 and a tangent 16 more.
    size_t stride = 24;
    if (hasNormal && hasTangent) {
        TransformSpriteVerticesWithNormalTangent(spriteVertices, end, matrix, destination, color);
        stride = 52;
    } else if (hasNormal) {
        TransformSpriteVerticesWithNormal(spriteVertices, end, matrix, destination, color);
        stride = 36;
    } else {
        TransformSpriteVertices(spriteVertices, end, matrix, destination, color);
    }
    if (!hasNormal && !hasTangent)
        return;
    // The device's sprites carry unit normals and tangents: the kernels wrote the matrix's
    // columns as they are.
    uint8_t* out = destination;
    // The tangent offset is 12 + 12 + 4 + 8 = 36. Its w at byte 48 stays as the kernel wrote it.
    for (size_t v = 0; v < count; ++v, out += stride) {
        if (hasNormal)
            Store3(out + 12, normal);
        if (hasTangent)
            Store3(out + 36, tangent);
    }
}

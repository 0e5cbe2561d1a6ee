#include "Meshes/VertexTransform.h"

#include "GfxDevice/SkinningKernels.h"

#include <cstddef>

namespace {

constexpr int kChannelBytes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};

} // namespace

// Both routines are the device's batch writers, so a batch written here matches the one the
// device draws: normals and tangents come out unit length on every path.
uint8_t* TransformVertices(const TransformVertexSource& source, uint8_t* output,
                           const Matrix4x4f& matrix, int count, bool forceGeneral) {
    if (count <= 0 || source.channel[kShaderChannelVertex] == nullptr)
        return output;
    int stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        stride += source.channel[c] != nullptr ? kChannelBytes[c] : 0;
    ::TransformVertices(source.channel, source.stride, output, matrix.m_Data, uint32_t(count),
                        forceGeneral);
    return output + size_t(stride) * size_t(count);
}

uint8_t* TransformSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes,
                                 const uint8_t* source, uint32_t color, bool withNormal,
                                 bool withTangent) {
    const int count = sourceBytes / kSpriteVertexSize;
    if (count <= 0 || source == nullptr)
        return output;
    SkinVertices(output, matrix.m_Data, source, source + size_t(count) * kSpriteVertexSize, color,
                 withNormal, withTangent);
    const size_t stride = 24 + (withNormal ? 12 : 0) + (withTangent ? 16 : 0);
    return output + stride * size_t(count);
}

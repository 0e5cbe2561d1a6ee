#pragma once
// Transformed copies of vertices: packed interleaved vertices for the device's dynamic batches
// (mesh vertices and 20-byte sprite vertices).

#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

// One pointer and stride per source channel (position, normal, colour, uv0, uv1, tangent); a
// null pointer means the channel is absent. Channels are float, colours 4 bytes.
struct TransformVertexSource {
    const uint8_t* channel[kShaderChannelCount] = {};
    int stride[kShaderChannelCount] = {};
};

// Writes `count` packed vertices (position, normal, colour, uv0, uv1, tangent, each when
// present) and returns the end of the output. The general path (forced, a tangent without a
// normal, or colour and uv1 without uv0) scales normals and tangents by 1 / |first column|;
// otherwise the interleaved vector routines transform them by the plain upper 3x3.
uint8_t* TransformVertices(const TransformVertexSource& source, uint8_t* output,
                           const Matrix4x4f& matrix, int count, bool forceGeneral);

// Sprite vertices (position, uv; 20 bytes each): 24-, 36- or 52-byte output vertices (a
// tangent needs a normal). Returns the end of the output.
uint8_t* TransformSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes,
                                 const uint8_t* source, uint32_t color, bool withNormal,
                                 bool withTangent);

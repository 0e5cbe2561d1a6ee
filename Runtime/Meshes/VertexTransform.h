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
// present) and returns the end of the output. The interleaved vector routines run unless the
// general path is forced (channels in several streams) or the layout is not theirs; on both
// paths normals and the tangent's x, y, z come out unit length (the tangent's w is copied).
uint8_t* TransformVertices(const TransformVertexSource& source, uint8_t* output,
                           const Matrix4x4f& matrix, int count, bool forceGeneral);

// Sprite vertices (position, uv; 20 bytes each) as position, [normal], colour, uv, [tangent]:
// 24 bytes, 12 more with the normal and 16 more with the tangent, the unit normal and tangent
// of the matrix (a tangent without a normal still fills its 16 bytes, which the batch's vertex
// layout holds). Returns the end of the output.
uint8_t* TransformSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes,
                                 const uint8_t* source, uint32_t color, bool withNormal,
                                 bool withTangent);

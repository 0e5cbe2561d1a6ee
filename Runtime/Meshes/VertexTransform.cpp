#include "Meshes/VertexTransform.h"

#include "Core/Math/VertexKernels.h"

#include <cmath>
#include <cstring>

namespace {

Vector3f Load3(const uint8_t* p) {
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

uint8_t* Store(uint8_t* out, const void* value, size_t bytes) {
    std::memcpy(out, value, bytes);
    return out + bytes;
}

} // namespace

uint8_t* TransformVertices(const TransformVertexSource& source, uint8_t* output,
                           const Matrix4x4f& matrix, int count, bool forceGeneral) {
    const uint8_t* const* ch = source.channel;
    if (count <= 0 || ch[kShaderChannelVertex] == nullptr)
        return output;
    const bool normal = ch[kShaderChannelNormal] != nullptr;
    const bool colour = ch[kShaderChannelColor] != nullptr;
    const bool uv0 = ch[kShaderChannelTexCoord0] != nullptr;
    const bool uv1 = ch[kShaderChannelTexCoord1] != nullptr;
    const bool tangent = ch[kShaderChannelTangent] != nullptr;
    const bool general = forceGeneral || (tangent && !normal) || (colour && uv1 && !uv0);
    if (!general) {
        const int extraWords = (colour ? 1 : 0) + (uv0 ? 2 : 0) + (uv1 ? 2 : 0);
        const uint8_t* extra = colour ? ch[kShaderChannelColor]
                               : uv0  ? ch[kShaderChannelTexCoord0]
                                      : ch[kShaderChannelTexCoord1];
        const int index = TransformVerticesKernelIndex(extraWords, normal, tangent);
        const int stride = source.stride[kShaderChannelVertex];
        const uint8_t* begin = ch[kShaderChannelVertex];
        TransformVerticesKernels[index](begin, begin + size_t(stride) * size_t(count), extra,
                                        matrix, output, stride, ch[kShaderChannelTangent]);
        return output + size_t(TransformVerticesOutputStride(index)) * size_t(count);
    }
    const float columnLength =
        std::sqrt(matrix.Get(0, 0) * matrix.Get(0, 0) + matrix.Get(1, 0) * matrix.Get(1, 0) +
                  matrix.Get(2, 0) * matrix.Get(2, 0));
    const float scale = columnLength > 0.000001f ? 1.0f / columnLength : 1.0f;
    auto direction = [&](const Vector3f& v) {
        const Vector3f d = matrix.MultiplyVector3(v);
        return Vector3f(d.x * scale, d.y * scale, d.z * scale);
    };
    uint8_t* out = output;
    for (int i = 0; i < count; ++i) {
        auto at = [&](int c) { return ch[c] + size_t(source.stride[c]) * size_t(i); };
        const Vector3f p = matrix.MultiplyPoint3(Load3(at(kShaderChannelVertex)));
        out = Store(out, &p, 12);
        if (normal) {
            const Vector3f n = direction(Load3(at(kShaderChannelNormal)));
            out = Store(out, &n, 12);
        }
        if (colour)
            out = Store(out, at(kShaderChannelColor), 4);
        if (uv0)
            out = Store(out, at(kShaderChannelTexCoord0), 8);
        if (uv1)
            out = Store(out, at(kShaderChannelTexCoord1), 8);
        if (tangent) {
            const Vector3f t = direction(Load3(at(kShaderChannelTangent)));
            out = Store(out, &t, 12);
            out = Store(out, at(kShaderChannelTangent) + 12, 4);
        }
    }
    return out;
}

uint8_t* TransformSpriteVertices(uint8_t* output, const Matrix4x4f& matrix, int sourceBytes,
                                 const uint8_t* source, uint32_t color, bool withNormal,
                                 bool withTangent) {
    const int count = sourceBytes / kSpriteVertexSize;
    if (count <= 0)
        return output;
    const uint8_t* end = source + size_t(count) * kSpriteVertexSize;
    if (withNormal && withTangent) {
        TransformSpriteVerticesWithNormalTangent(source, end, matrix, output, color);
        return output + size_t(count) * 52;
    }
    if (withNormal) {
        TransformSpriteVerticesWithNormal(source, end, matrix, output, color);
        return output + size_t(count) * 36;
    }
    TransformSpriteVertices(source, end, matrix, output, color);
    return output + size_t(count) * 24;
}

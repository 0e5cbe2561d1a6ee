/*
 * Runs matrix transforms over byte streams of packed vertices, for meshes, sprites and skinned
 * geometry. Three loop templates take the vertex layout as compile-time flags, so `if constexpr`
 * removes the branches a layout does not need from its loop. The public side is a table of mesh
 * instantiations and thin named functions for the sprite and skinning ones. Skinning first picks a
 * Blend overload by influence type to build one matrix per vertex, then uses it like the other
 * loops use their single matrix.
 */
#include "Core/Math/VertexKernels.h"

#include "Core/Math/SimdLanes.h"

#include <cstring>

namespace VertexKernelsImpl {
using namespace SimdLanes;

// Only a cache hint: the address is not dereferenced, so the loops may pass one beyond the end of
// their buffers. On compilers without the builtin it does nothing.
inline void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Extra counts 4-byte words, not bytes. The order of the blocks in the loop body defines the
// packed output layout, so a change here must be matched in TransformVerticesOutputStride.
template <int Extra, bool Normal, bool Tangent>
void TransformVerticesT(const std::uint8_t* positionIn, const std::uint8_t* positionInEnd,
                        const std::uint8_t* extraIn, const Matrix4x4f& matrix, std::uint8_t* output,
                        int inputStride, const std::uint8_t* tangentIn) {
    // The matrix is loaded once, ahead of the loop, because every vertex of the run shares it.
    const Columns m = LoadColumns(matrix.m_Data);
    const std::size_t stride = static_cast<std::size_t>(inputStride);
    do {
        Prefetch(positionIn + 512);
        Store3(output, TransformPoint(m, LoadFloat(positionIn), LoadFloat(positionIn + 4),
                                      LoadFloat(positionIn + 8)));
        output += 12;
        // The normal is read at a fixed 12 bytes after the position, so it must directly follow it
        // in the same stream; extra words and tangents have pointers of their own.
        if constexpr (Normal) {
            Store3(output,
                   TransformDirection(m, LoadFloat(positionIn + 12), LoadFloat(positionIn + 16),
                                      LoadFloat(positionIn + 20)));
            output += 12;
        }
        // With Extra at 0 the whole block disappears, so extraIn is neither read nor advanced for
        // those table entries.
        if constexpr (Extra > 0) {
            std::memcpy(output, extraIn, Extra * 4);
            output += Extra * 4;
            extraIn += stride;
        }
        if constexpr (Tangent) {
            // w bypasses the matrix: it is loaded on its own and written behind the transformed
            // xyz, which makes the tangent 16 bytes.
            const float w = LoadFloat(tangentIn + 12);
            Store3(output, TransformDirection(m, LoadFloat(tangentIn), LoadFloat(tangentIn + 4),
                                              LoadFloat(tangentIn + 8)));
            std::memcpy(output + 12, &w, 4);
            output += 16;
            tangentIn += stride;
        }
        // Input moves by the caller's stride while output moves by the packed size. With a stride
        // of 32, an end at begin + 64 gives two vertices; an end at begin + 65 would give a third.
        positionIn += stride;
    } while (positionIn < positionInEnd);
}

template <bool Normal, bool Tangent>
void TransformSpriteT(const std::uint8_t* input, const std::uint8_t* inputEnd,
                      const Matrix4x4f& matrix, std::uint8_t* output, std::uint32_t color) {
    const Columns m = LoadColumns(matrix.m_Data);
    // Image of (0, 0, -1): the negated third column; image of (1, 0, 0): the first column.
    const float normal[3] = {-matrix.m_Data[8], -matrix.m_Data[9], -matrix.m_Data[10]};
    // Constant for the whole run, since a sprite is flat: normal and tangent are computed once
    // here and copied into each vertex.
    const float tangent[4] = {matrix.m_Data[0], matrix.m_Data[1], matrix.m_Data[2], -1.0f};
    do {
        Store3(output,
               TransformPoint(m, LoadFloat(input), LoadFloat(input + 4), LoadFloat(input + 8)));
        output += 12;
        if constexpr (Normal) {
            std::memcpy(output, normal, 12);
            output += 12;
        }
        // Colour goes between position and uv, although the input has uv straight after position
        // at offset 12. These 4 + 8 bytes bring the vertex to 24, or 36 with a normal; the tangent
        // makes it 52.
        std::memcpy(output, &color, 4);
        std::memcpy(output + 4, input + 12, 8);
        output += 12;
        if constexpr (Tangent) {
            std::memcpy(output, tangent, 16);
            output += 16;
        }
        input += kSpriteVertexSize;
    } while (input < inputEnd);
}

// Blend matrices of one vertex.
inline Columns Bone(const Matrix4x4f* bones, std::int32_t index) {
    return LoadColumns(bones[index].m_Data);
}
// One bone carries no weight, so its matrix is used as it is. The parameter is a reference to
// match the record overloads, which lets SkinT call Blend the same way for each influence type.
inline Columns Blend(const Matrix4x4f* bones, const std::int32_t& index) {
    return Bone(bones, index);
}
// Blends column by column as m0 * w0 + m1 * w1. Weights 0.75 and 0.25 mix the matrices; weights
// that add up to 0.5 would also halve the result, as nothing rescales them.
inline Columns Blend(const Matrix4x4f* bones, const BoneInfluence2& b) {
    const Columns m0 = Bone(bones, b.boneIndex[0]), m1 = Bone(bones, b.boneIndex[1]);
    const Lanes w0 = Splat(b.weight[0]), w1 = Splat(b.weight[1]);
    return {MulAdd(m0.c0, w0, Mul(m1.c0, w1)), MulAdd(m0.c1, w0, Mul(m1.c1, w1)),
            MulAdd(m0.c2, w0, Mul(m1.c2, w1)), MulAdd(m0.c3, w0, Mul(m1.c3, w1))};
}
// All four matrices are loaded whatever their weights, so a slot with weight 0 still needs a valid
// bone index.
inline Columns Blend(const Matrix4x4f* bones, const BoneInfluence& b) {
    const Columns m0 = Bone(bones, b.boneIndex[0]), m1 = Bone(bones, b.boneIndex[1]);
    const Columns m2 = Bone(bones, b.boneIndex[2]), m3 = Bone(bones, b.boneIndex[3]);
    const Lanes w0 = Splat(b.weight[0]), w1 = Splat(b.weight[1]);
    const Lanes w2 = Splat(b.weight[2]), w3 = Splat(b.weight[3]);
    // Evaluated from the inside out: d * w3 first, then c, bb and a are added with their own
    // weights.
    auto column = [&](Lanes a, Lanes bb, Lanes c, Lanes d) {
        return MulAdd(a, w0, MulAdd(bb, w1, MulAdd(c, w2, Mul(d, w3))));
    };
    return {column(m0.c0, m1.c0, m2.c0, m3.c0), column(m0.c1, m1.c1, m2.c1, m3.c1),
            column(m0.c2, m1.c2, m2.c2, m3.c2), column(m0.c3, m1.c3, m2.c3, m3.c3)};
}

template <typename Influence, bool Normal, bool Tangent>
void SkinT(const Matrix4x4f* bones, const std::uint8_t* in, const std::uint8_t* inEnd,
           const Influence* influences, std::uint8_t* out) {
    // Tangent is tested first because a layout with tangents is the longest: 40 bytes, against 24
    // with a normal and 12 for position alone. The one stride serves both input and output.
    constexpr int kStride = Tangent ? kSkinStridePNT : (Normal ? kSkinStridePN : kSkinStrideP);
    do {
        Prefetch(in + 256);
        // Four-bone records take 32 bytes, so 256 bytes ahead is the record eight vertices on. The
        // smaller influence types skip this hint.
        if constexpr (sizeof(Influence) == sizeof(BoneInfluence))
            Prefetch(reinterpret_cast<const std::uint8_t*>(influences) + 256);
        // One bone: the next vertex's matrix is known already; its index is read only when
        // there is a next vertex.
        if constexpr (sizeof(Influence) == sizeof(std::int32_t))
            if (in + kStride < inEnd)
                Prefetch(bones + influences[1]);
        // Overload resolution on Influence picks the one-, two- or four-bone blend at compile
        // time.
        const Columns m = Blend(bones, *influences);
        Store3(out, TransformPoint(m, LoadFloat(in), LoadFloat(in + 4), LoadFloat(in + 8)));
        if constexpr (Normal)
            Store3(out + 12, TransformDirection(m, LoadFloat(in + 12), LoadFloat(in + 16),
                                                LoadFloat(in + 20)));
        if constexpr (Tangent) {
            // The tangent's w sits at offset 36, after position (0), normal (12) and tangent xyz
            // (24), and is copied unblended.
            const float w = LoadFloat(in + 36);
            Store3(out + 24, TransformDirection(m, LoadFloat(in + 24), LoadFloat(in + 28),
                                                LoadFloat(in + 32)));
            std::memcpy(out + 36, &w, 4);
        }
        in += kStride;
        out += kStride;
        // One record per vertex: the influence array must be as long as the vertex run, because
        // the loop tests only the vertex pointer.
        ++influences;
    } while (in < inEnd);
}

} // namespace VertexKernelsImpl

// Order must agree with TransformVerticesKernelIndex. Two extra words with a normal give 2 + 6 =
// 8, which is <2, true, false> here, and its output stride is 12 + 8 + 12 = 32 bytes.
const TransformVerticesKernel TransformVerticesKernels[kTransformVerticesKernelCount] = {
    VertexKernelsImpl::TransformVerticesT<0, false, false>,
    VertexKernelsImpl::TransformVerticesT<1, false, false>,
    VertexKernelsImpl::TransformVerticesT<2, false, false>,
    VertexKernelsImpl::TransformVerticesT<3, false, false>,
    VertexKernelsImpl::TransformVerticesT<4, false, false>,
    VertexKernelsImpl::TransformVerticesT<5, false, false>,
    VertexKernelsImpl::TransformVerticesT<0, true, false>,
    VertexKernelsImpl::TransformVerticesT<1, true, false>,
    VertexKernelsImpl::TransformVerticesT<2, true, false>,
    VertexKernelsImpl::TransformVerticesT<3, true, false>,
    VertexKernelsImpl::TransformVerticesT<4, true, false>,
    VertexKernelsImpl::TransformVerticesT<5, true, false>,
    VertexKernelsImpl::TransformVerticesT<0, true, true>,
    VertexKernelsImpl::TransformVerticesT<1, true, true>,
    VertexKernelsImpl::TransformVerticesT<2, true, true>,
    VertexKernelsImpl::TransformVerticesT<3, true, true>,
    VertexKernelsImpl::TransformVerticesT<4, true, true>,
    VertexKernelsImpl::TransformVerticesT<5, true, true>,
};

void TransformSpriteVertices(const std::uint8_t* input, const std::uint8_t* inputEnd,
                             const Matrix4x4f& matrix, std::uint8_t* output, std::uint32_t color) {
    VertexKernelsImpl::TransformSpriteT<false, false>(input, inputEnd, matrix, output, color);
}
void TransformSpriteVerticesWithNormal(const std::uint8_t* input, const std::uint8_t* inputEnd,
                                       const Matrix4x4f& matrix, std::uint8_t* output,
                                       std::uint32_t color) {
    VertexKernelsImpl::TransformSpriteT<true, false>(input, inputEnd, matrix, output, color);
}
// Normal and tangent come together; there is no sprite entry point with a tangent alone.
void TransformSpriteVerticesWithNormalTangent(const std::uint8_t* input,
                                              const std::uint8_t* inputEnd,
                                              const Matrix4x4f& matrix, std::uint8_t* output,
                                              std::uint32_t color) {
    VertexKernelsImpl::TransformSpriteT<true, true>(input, inputEnd, matrix, output, color);
}

// Expands to one public function per bone count and layout. The influence type given here must
// match the declaration in the header, since a different pointer type would define another
// overload and leave the declared one without a body.
#define ONDRA_SKIN_KERNEL(name, Influence, normal, tangent)                                        \
    void name(const Matrix4x4f* bones, const std::uint8_t* inBegin, const std::uint8_t* inEnd,     \
              const Influence* influences, std::uint8_t* output) {                                 \
        VertexKernelsImpl::SkinT<Influence, normal, tangent>(bones, inBegin, inEnd, influences,    \
                                                             output);                              \
    }
ONDRA_SKIN_KERNEL(SkinVertices1Bone, std::int32_t, false, false)
ONDRA_SKIN_KERNEL(SkinVertices1BoneNormal, std::int32_t, true, false)
ONDRA_SKIN_KERNEL(SkinVertices1BoneNormalTangent, std::int32_t, true, true)
ONDRA_SKIN_KERNEL(SkinVertices2Bones, BoneInfluence2, false, false)
ONDRA_SKIN_KERNEL(SkinVertices2BonesNormal, BoneInfluence2, true, false)
ONDRA_SKIN_KERNEL(SkinVertices2BonesNormalTangent, BoneInfluence2, true, true)
ONDRA_SKIN_KERNEL(SkinVertices4Bones, BoneInfluence, false, false)
ONDRA_SKIN_KERNEL(SkinVertices4BonesNormal, BoneInfluence, true, false)
ONDRA_SKIN_KERNEL(SkinVertices4BonesNormalTangent, BoneInfluence, true, true)
#undef ONDRA_SKIN_KERNEL

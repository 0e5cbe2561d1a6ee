/*
 * Builds one mesh out of many instances in two passes that must agree with each other. The inputs
 * are checked first, then the vertex pass sizes the target, copies and optionally transforms each
 * instance's vertices and joins the skinning data, and the index pass appends triangles shifted to
 * where those vertices landed. Both passes walk the instances in the same order and skip the same
 * invalid ones, which keeps the running vertex offsets in step. An instance contributes all
 * vertices of its mesh but only the triangles of its chosen sub-mesh.
 */
#include "Meshes/CombineMeshes.h"

#include "Core/Log/LogMessage.h"
#include "Meshes/Mesh.h"

#include <cmath>
#include <cstring>

namespace {

// The shared filter of the channel count, the vertex copy and the index pass. If one of them used
// a different test, the vertex bases and the index offsets would drift apart.
bool IsValidInstance(const CombineInstance& instance) {
    return instance.mesh != nullptr && instance.mesh->GetVertexData().GetDataPtr() != nullptr &&
           instance.subMeshIndex >= 0 && instance.subMeshIndex < instance.mesh->GetSubMeshCount();
}

bool HasTiling(const CombineInstance& instance) {
    // Scale is in the first two values and offset in the last two, so 1, 1, 0, 0 is the identity.
    // The comparison is exact: any other value counts as tiling.
    const float* t = instance.lightmapTilingOffset;
    return t[0] != 1.0f || t[1] != 1.0f || t[2] != 0.0f || t[3] != 0.0f;
}

template <class T> T ReadElement(const VertexData& data, int channel, uint32_t vertex) {
    const ChannelInfo& info = data.GetChannel(channel);
    const StreamInfo& stream = data.GetStream(info.stream);
    T value;
    // The byte position is stream start, plus channel offset, plus stride times vertex. With
    // stream offset 0, channel offset 12 and stride 24, vertex 2 is read at byte 60. Copying bytes
    // avoids any alignment demand on the interleaved data, and widening the stride to size_t keeps
    // the product out of 32-bit arithmetic.
    std::memcpy(&value,
                data.GetDataPtr() + stream.offset + info.offset + size_t{stream.stride} * vertex,
                sizeof(T));
    return value;
}

template <class T>
void WriteElement(VertexData& data, int channel, uint32_t vertex, const T& value) {
    const ChannelInfo& info = data.GetChannel(channel);
    const StreamInfo& stream = data.GetStream(info.stream);
    std::memcpy(data.GetDataPtr() + stream.offset + info.offset + size_t{stream.stride} * vertex,
                &value, sizeof(T));
}

bool HasFloatChannel(const VertexData& data, int channel, int dimension) {
    const ChannelInfo& info = data.GetChannel(channel);
    // A wider channel also passes, in which case the readers take just its leading components.
    // Other formats are treated as absent, because the readers copy raw floats.
    return info.dimension >= dimension && info.format == kChannelFormatFloat;
}

// Only the linear part decides mirroring: a projective bottom row must not flip the winding.
float UpperDeterminant(const Matrix4x4f& m) {
    // Scaling by (-1, 1, 1) gives -1, a mirror. Negating two axes gives +1, which is a rotation
    // and keeps the winding.
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

struct Vec4 {
    float x, y, z, w;
};
struct Vec2 {
    float u, v;
};

} // namespace

bool CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                   bool useMatrices) {
    if (!target.IsReadable()) {
        ONDRA_ERROR_FORMAT("Cannot combine into mesh that does not allow access: %s",
                           target.GetName());
        return false;
    }
    // Every instance is checked before the target is touched, so a refusal here leaves the target
    // as it was. Null meshes and bad sub-mesh indices only warn, since the later passes skip them;
    // an unreadable mesh stops the whole combine.
    for (size_t i = 0; i < instances.size(); ++i) {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr) {
            ONDRA_WARNING_FORMAT("Combine mesh instance %zu is null.", i);
            continue;
        }
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            ONDRA_WARNING_FORMAT("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                 instance.mesh->GetName());
        if (!instance.mesh->IsReadable()) {
            ONDRA_ERROR_FORMAT("Cannot combine mesh that does not allow access: %s",
                               instance.mesh->GetName());
            return false;
        }
        // The vertex pass clears the target before it reads the sources, so a source that is also
        // the target would lose its data.
        if (instance.mesh == &target) {
            ONDRA_ERROR_FORMAT("Cannot combine into a mesh that is also in the CombineInstances "
                               "input: %s",
                               target.GetName());
            return false;
        }
    }

    // Vertices go first: this call clears and resizes the target, and its limit on the total is
    // what lets the index pass store 16-bit values.
    if (!CombineMeshVertices(instances, target, useMatrices))
        return false;
    CombineMeshIndices(instances, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.SetChannelsDirty(target.GetAvailableChannels(), true);
    return true;
}

bool CombineMeshVertices(const std::vector<CombineInstance>& instances, Mesh& target,
                         bool useMatrices) {
    // Result channels, counts.
    uint64_t total = 0;
    // Position is always present. The other channels are the union over the valid instances, so a
    // channel that one mesh has is also written, with defaults where needed, for those that lack
    // it.
    uint32_t channels = kVertexChannelMaskPosition;
    bool skin = false;
    size_t totalBindPoses = 0;
    for (const CombineInstance& instance : instances) {
        if (!IsValidInstance(instance))
            continue;
        Mesh& mesh = *instance.mesh;
        total += uint64_t(mesh.GetVertexCount());
        channels |=
            mesh.GetAvailableChannels() & (kVertexChannelMaskNormal | kVertexChannelMaskTangent |
                                           kVertexChannelMaskTexCoord0 | kVertexChannelMaskColor);
        // Tiling needs somewhere to be stored, so it forces a second UV set even when no source
        // mesh has one.
        if ((mesh.GetAvailableChannels() & kVertexChannelMaskTexCoord1) != 0 || HasTiling(instance))
            channels |= kVertexChannelMaskTexCoord1;
        // One mesh with both bind poses and weights makes the whole result skinned.
        if (!mesh.GetBindPose().empty() && !mesh.GetSkin().empty())
            skin = true;
        totalBindPoses += mesh.GetBindPose().size();
    }
    // 16-bit indices address at most 65,536 vertices (0..65,535).
    if (total > 65536) {
        ONDRA_ERROR_FORMAT("Cannot combine meshes: %llu vertices are more than 16-bit indices can "
                           "address",
                           static_cast<unsigned long long>(total));
        // Nothing has been written yet, so the target keeps its old contents on this failure.
        return false;
    }

    target.Clear(true);
    target.ReformatVertices(uint32_t(total), channels);
    VertexData& out = target.GetVertexData();
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> boneHashes;
    if (skin) {
        // Every vertex starts with a default influence, which stays in place for instances that
        // have no matching skin data.
        influences.assign(size_t(total), BoneInfluence{});
        bindPoses.reserve(totalBindPoses);
        boneHashes.reserve(totalBindPoses);
    }
    uint32_t base = 0;
    bool rootTaken = false;
    for (const CombineInstance& instance : instances) {
        // The root bone hash comes from the first non-null mesh, even if that instance is then
        // skipped as invalid.
        if (!rootTaken && instance.mesh != nullptr) {
            target.SetRootBoneNameHash(instance.mesh->GetRootBoneNameHash());
            rootTaken = true;
        }
        if (!IsValidInstance(instance))
            continue;
        Mesh& mesh = *instance.mesh;
        const VertexData& in = mesh.GetVertexData();
        const uint32_t n = uint32_t(mesh.GetVertexCount());
        const Matrix4x4f& m = instance.transform;
        float uniformScale = 1.0f;
        const TransformType type = ComputeTransformType(m, uniformScale, 1e-5f);
        Matrix4x4f normalMatrix = m;
        const bool renormalise = type == kNonUniformScaleTransform;
        if (renormalise) {
            Matrix4x4f inverse;
            m.Invert_General3D(inverse);
            // Under non-uniform scale a normal stays perpendicular to its surface only through the
            // inverse transpose. A scale of (2, 1, 1) thus acts on normals as (0.5, 1, 1), and the
            // result has to be brought back to unit length.
            normalMatrix = inverse.Transpose();
        } else {
            // Dividing by a uniform scale leaves the rotation, so unit vectors stay unit length
            // without a square root per vertex: a scale of 2 gives a factor of 0.5. The zero test
            // avoids a division by zero.
            const float factor =
                type == kUniformScaleTransform && uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
            for (int k = 0; k < 16; ++k)
                normalMatrix.m_Data[k] *= factor;
        }
        auto direction = [&](Vector3f v) {
            if (!useMatrices)
                return v;
            v = normalMatrix.MultiplyVector3(v);
            if (renormalise) {
                const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
                // A zero-length vector is passed through as it is, since dividing by its length
                // would produce NaN.
                if (length > 0.0f)
                    v = Vector3f(v.x / length, v.y / length, v.z / length);
            }
            return v;
        };
        const bool hasNormals = HasFloatChannel(in, kShaderChannelNormal, 3);
        const bool hasTangents = HasFloatChannel(in, kShaderChannelTangent, 4);
        const bool hasUV0 = HasFloatChannel(in, kShaderChannelTexCoord0, 2);
        const bool hasUV1 = HasFloatChannel(in, kShaderChannelTexCoord1, 2);
        const bool hasColours = in.HasChannel(kShaderChannelColor);
        const float* tiling = instance.lightmapTilingOffset;
        for (uint32_t v = 0; v < n; ++v) {
            const uint32_t o = base + v;
            Vector3f p = ReadElement<Vector3f>(in, kShaderChannelVertex, v);
            WriteElement(out, kShaderChannelVertex, o, useMatrices ? m.MultiplyPoint3(p) : p);
            if (out.HasChannel(kShaderChannelNormal))
                WriteElement(out, kShaderChannelNormal, o,
                             hasNormals
                                 ? direction(ReadElement<Vector3f>(in, kShaderChannelNormal, v))
                                 : Vector3f(0.0f, 1.0f, 0.0f));
            if (out.HasChannel(kShaderChannelTangent)) {
                // The default tangent points along +x with w = 1. For a real tangent only x, y and
                // z go through the matrix, and w is carried over.
                Vec4 t{1.0f, 0.0f, 0.0f, 1.0f};
                if (hasTangents) {
                    t = ReadElement<Vec4>(in, kShaderChannelTangent, v);
                    const Vector3f d = direction(Vector3f(t.x, t.y, t.z));
                    t = Vec4{d.x, d.y, d.z, t.w};
                }
                WriteElement(out, kShaderChannelTangent, o, t);
            }
            if (out.HasChannel(kShaderChannelTexCoord0))
                WriteElement(out, kShaderChannelTexCoord0, o,
                             hasUV0 ? ReadElement<Vec2>(in, kShaderChannelTexCoord0, v)
                                    : Vec2{0, 0});
            if (out.HasChannel(kShaderChannelTexCoord1)) {
                // The second UV set falls back to the first and then to zero, so tiling also works
                // on meshes with a single UV set.
                Vec2 uv = hasUV1   ? ReadElement<Vec2>(in, kShaderChannelTexCoord1, v)
                          : hasUV0 ? ReadElement<Vec2>(in, kShaderChannelTexCoord0, v)
                                   : Vec2{0, 0};
                // Scale comes before offset: UV (0.5, 0.5) with tiling (0.5, 0.5, 0.25, 0) becomes
                // (0.5, 0.25).
                if (HasTiling(instance))
                    uv = Vec2{uv.u * tiling[0] + tiling[2], uv.v * tiling[1] + tiling[3]};
                WriteElement(out, kShaderChannelTexCoord1, o, uv);
            }
            if (out.HasChannel(kShaderChannelColor))
                WriteElement(out, kShaderChannelColor, o,
                             hasColours ? ReadElement<uint32_t>(in, kShaderChannelColor, v)
                                        : 0xFFFFFFFFu);
        }
        if (skin) {
            const std::vector<BoneInfluence>& source = mesh.GetSkin();
            // Taken before this mesh's poses are appended, so it is the index its first bone will
            // have. If 3 poses are already stored, bone 1 of this mesh becomes bone 4.
            const int32_t boneBase = int32_t(bindPoses.size());
            // Weights are copied only when there is exactly one per vertex; otherwise the default
            // influences remain.
            if (source.size() == n)
                for (uint32_t v = 0; v < n; ++v) {
                    influences[base + v] = source[v];
                    for (int k = 0; k < 4; ++k)
                        influences[base + v].boneIndex[k] += boneBase;
                }
            const std::vector<Matrix4x4f>& poses = mesh.GetBindPose();
            bindPoses.insert(bindPoses.end(), poses.begin(), poses.end());
            const std::vector<uint32_t>& hashes = mesh.GetBoneNameHashes();
            // Hashes must stay parallel to the bind poses. A mesh whose counts differ gets one
            // zero per pose, so the entries of later meshes keep their places.
            if (hashes.size() == poses.size())
                boneHashes.insert(boneHashes.end(), hashes.begin(), hashes.end());
            else
                boneHashes.insert(boneHashes.end(), poses.size(), 0u);
        }
        // Advances by the full vertex count, matching the step AppendInstanceTriangles makes in
        // its running offset.
        base += n;
    }
    if (skin) {
        target.GetBindPose() = bindPoses;
        target.GetBoneNameHashes() = boneHashes;
        target.SetBoneWeights(influences.data(), int(influences.size()));
    }

    return true;
}

// Appends one instance's triangles to output, which is not cleared here, and returns the number of
// indices added, 0 for a skipped instance. The scratch list is passed in so that its storage can
// be reused between calls.
int AppendInstanceTriangles(std::vector<uint32_t>& scratch, const CombineInstance& instance,
                            bool useOwnOffsets, uint32_t& runningOffset,
                            std::vector<uint16_t>& output) {
    if (!IsValidInstance(instance))
        return 0;
    const uint32_t first = useOwnOffsets ? uint32_t(instance.vertexOffset) : runningOffset;
    // Advanced even when the instance supplies its own offset. The old value is taken first: after
    // a mesh of 4 vertices the next one starts at 4, and its index 2 becomes 6.
    runningOffset += uint32_t(instance.mesh->GetVertexCount());
    scratch.clear();
    instance.mesh->GetTrianglesOfSubmesh(scratch, instance.subMeshIndex);
    // A mirroring matrix flips the winding; writing the list backwards flips it back.
    const bool mirrored = UpperDeterminant(instance.transform) < 0.0f;
    const size_t count = scratch.size();
    for (size_t i = 0; i < count; ++i)
        output.push_back(uint16_t(first + scratch[mirrored ? count - 1 - i : i]));
    return int(count);
}

void CombineMeshIndices(const std::vector<CombineInstance>& instances, Mesh& target,
                        bool mergeSubMeshes, bool useOwnOffsets) {
    std::vector<uint32_t> scratch;
    uint32_t running = 0;
    std::vector<uint16_t> indices;
    if (mergeSubMeshes) {
        target.SetSubMeshCount(1, false);
        // The index list is not cleared between instances, so all triangles gather in instance
        // order and become sub-mesh 0.
        for (const CombineInstance& instance : instances)
            AppendInstanceTriangles(scratch, instance, useOwnOffsets, running, indices);
        target.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles,
                          kIndices16Bit);
        return;
    }
    // One sub-mesh per instance, skipped ones included, so sub-mesh j always corresponds to
    // instance j.
    target.SetSubMeshCount(int(instances.size()), false);
    for (size_t j = 0; j < instances.size(); ++j) {
        indices.clear();
        AppendInstanceTriangles(scratch, instances[j], useOwnOffsets, running, indices);
        // A null mesh leaves its sub-mesh as SetSubMeshCount made it. A non-null but invalid
        // instance appended nothing, so an empty list is set for it.
        if (instances[j].mesh != nullptr)
            target.SetIndices(indices.data(), uint32_t(indices.size()), int(j),
                              kMeshTopologyTriangles, kIndices16Bit);
    }
}

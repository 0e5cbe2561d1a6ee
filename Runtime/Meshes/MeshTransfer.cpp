// The serialized form of Mesh (class version 8): the plain vertex form, or (with a compression
// level and outside in-memory copies) the quantised form of CompressedMesh.
#include "Meshes/CompressedMesh.h"
#include "Meshes/Mesh.h"

#include "Core/Log/LogMessage.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// True for transfer types that have an EndArrayTransfer() member. It is decided at compile time,
// so under if constexpr the SetVersion calls are not even instantiated for the other types.
template <class T> inline constexpr bool kIsTypeTreeTransfer = requires(T& transfer) {
    transfer.EndArrayTransfer();
};

// The structs from here on mirror the runtime types field by field. Their names, type strings and
// order of Transfer calls are the stored layout, so the runtime types can change without touching
// the data as long as From and To still match.
struct SerializedVector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
    static SerializedVector3 From(const Vector3f& v) { return {v.x, v.y, v.z}; }
    Vector3f To() const { return Vector3f(x, y, z); }
};

struct SerializedAABB {
    SerializedVector3 center, extent;
    static const char* GetTypeString() { return "AABB"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(extent, "m_Extent");
    }
    static SerializedAABB From(const AABB& b) {
        return {SerializedVector3::From(b.center), SerializedVector3::From(b.extent)};
    }
    AABB To() const { return AABB{center.To(), extent.To()}; }
};

// Mirrors SubMesh and has its own version, apart from the version of the mesh. The order here is
// also the order of the brace initialisers in MeshTransferAccess::Run, so a new field must be
// added in both places.
struct SerializedSubMesh {
    uint32_t firstByte = 0, indexCount = 0;
    int32_t topology = 0;
    uint32_t firstVertex = 0, vertexCount = 0;
    SerializedAABB localAABB;
    static const char* GetTypeString() { return "SubMesh"; }
    template <class T> void Transfer(T& transfer) {
        if constexpr (kIsTypeTreeTransfer<T>)
            transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

struct SerializedMatrix {
    float e[16] = {}; // memory order: column-major
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class T> void Transfer(T& transfer) {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11",
                                               "e12", "e13", "e20", "e21", "e22", "e23",
                                               "e30", "e31", "e32", "e33"};
        // Fields go out row by row while memory is column by column. Row 1, column 2 has the name
        // at 1 * 4 + 2 = 6, "e12", and its value at 2 * 4 + 1 = 9. A translation in e[12] to e[14]
        // is therefore stored as e03, e13 and e23.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(e[c * 4 + r], kNames[r * 4 + c]);
    }
};

struct SerializedBoneInfluence {
    float weight[4] = {};
    int32_t boneIndex[4] = {};
    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class T> void Transfer(T& transfer) {
        static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]",
                                              "boneIndex[3]"};
        // The four weights come first and then the four bone indices, not in pairs; entry k of one
        // array belongs to entry k of the other.
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(weight[k], kWeights[k]);
        for (int k = 0; k < 4; ++k)
            transfer.Transfer(boneIndex[k], kBones[k]);
    }
};

struct SerializedBlendShapeVertex {
    SerializedVector3 vertex, normal, tangent;
    uint32_t index = 0;
    static const char* GetTypeString() { return "BlendShapeVertex"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(vertex, "vertex");
        transfer.Transfer(normal, "normal");
        transfer.Transfer(tangent, "tangent");
        transfer.Transfer(index, "index");
    }
};

struct SerializedBlendShape {
    uint32_t firstVertex = 0, vertexCount = 0;
    bool hasNormals = false, hasTangents = false;
    static const char* GetTypeString() { return "MeshBlendShape"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(hasNormals, "hasNormals");
        transfer.Transfer(hasTangents, "hasTangents");
        // The two flags are shorter than the integers that begin the next record, so padding
        // follows them. It is part of the layout and applies to reading and writing alike.
        transfer.Align();
    }
};

struct SerializedBlendShapeChannel {
    std::string name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0, frameCount = 0;
    static const char* GetTypeString() { return "MeshBlendShapeChannel"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(name, "name");
        // The name has a variable length, so the hash after it needs the padding to start aligned.
        transfer.Align();
        transfer.Transfer(nameHash, "nameHash");
        transfer.Transfer(frameIndex, "frameIndex");
        transfer.Transfer(frameCount, "frameCount");
    }
};

struct SerializedBlendShapeData {
    std::vector<SerializedBlendShapeVertex> vertices;
    std::vector<SerializedBlendShape> shapes;
    std::vector<SerializedBlendShapeChannel> channels;
    std::vector<float> fullWeights;
    static const char* GetTypeString() { return "BlendShapeData"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(vertices, "vertices");
        transfer.Transfer(shapes, "shapes");
        transfer.Transfer(channels, "channels");
        transfer.Transfer(fullWeights, "fullWeights");
    }
};

} // namespace

// Holds the one body shared by the transfer functions. Mesh::Transfer only forwards to it, and the
// transfer type decides at compile time which branches exist.
template <class TransferFunction> struct MeshTransferAccess {
    static void Run(Mesh& mesh, TransferFunction& transfer);
};

// Works in three steps: copy the mesh's records into the serialized structs unless reading, pass
// the fields through one fixed sequence of Transfer calls, then, when reading, copy back and
// validate. The sequence is the format, so a field added, moved or skipped on one side only would
// shift what follows in a plain binary stream.
template <class TransferFunction>
void MeshTransferAccess<TransferFunction>::Run(Mesh& mesh, TransferFunction& transfer) {
    constexpr bool reading = TransferFunction::IsReading();
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.SetVersion(8);
    mesh.NamedObject::Transfer(transfer);

    std::vector<SerializedSubMesh> subMeshes;
    SerializedBlendShapeData shapes;
    std::vector<SerializedMatrix> bindPose;
    // Taken by transfers that do not read, not just by real writing. Passes that only visit the
    // fields therefore see the mesh's actual records too.
    if constexpr (!reading) {
        for (const SubMesh& s : mesh.m_SubMeshes)
            subMeshes.push_back({s.firstByte, s.indexCount, s.topology, s.firstVertex,
                                 s.vertexCount, SerializedAABB::From(s.localAABB)});
        for (const BlendShapeVertex& v : mesh.m_Shapes.vertices)
            shapes.vertices.push_back({SerializedVector3::From(v.vertex),
                                       SerializedVector3::From(v.normal),
                                       SerializedVector3::From(v.tangent), v.index});
        for (const MeshBlendShape& s : mesh.m_Shapes.shapes)
            shapes.shapes.push_back({s.firstVertex, s.vertexCount, s.hasNormals, s.hasTangents});
        for (const MeshBlendShapeChannel& c : mesh.m_Shapes.channels)
            shapes.channels.push_back({c.name, c.nameHash, c.frameIndex, c.frameCount});
        shapes.fullWeights = mesh.m_Shapes.fullWeights;
        for (const Matrix4x4f& m : mesh.m_BindPose) {
            SerializedMatrix out;
            // Both sides keep the same memory order, so the 16 floats are copied as they are; the
            // swap to row order happens in SerializedMatrix::Transfer.
            std::memcpy(out.e, m.m_Data, sizeof(out.e));
            bindPose.push_back(out);
        }
    }
    transfer.Transfer(subMeshes, "m_SubMeshes");
    transfer.Transfer(shapes, "m_Shapes");
    transfer.Transfer(bindPose, "m_BindPose");
    transfer.Transfer(mesh.m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(mesh.m_RootBoneNameHash, "m_RootBoneNameHash");

    // Kept in a local because the value just transferred, not the mesh's previous one, decides how
    // the rest is read. The member is set with the other results below.
    uint8_t compression = mesh.m_MeshCompression;
    transfer.Transfer(compression, "m_MeshCompression");
    transfer.Transfer(mesh.m_StreamCompression, "m_StreamCompression");
    transfer.Transfer(mesh.m_IsReadable, "m_IsReadable");
    transfer.Transfer(mesh.m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(mesh.m_KeepIndices, "m_KeepIndices");
    transfer.Align();

    // Chooses the form for both directions. Level 0 is plain; level 2 is compressed, unless the
    // flag is set, which makes it plain again. Reader and writer must agree on level and flag, or
    // one would fill m_CompressedMesh while the other looks in the plain fields.
    const bool plain =
        compression == 0 || (transfer.GetFlags() & kTransferPerformUnloadDependencyTracking) != 0;
    std::vector<SerializedBoneInfluence> skin;
    if constexpr (!reading) {
        if (plain)
            for (const BoneInfluence& in : mesh.m_Skin) {
                SerializedBoneInfluence out{};
                std::memcpy(out.weight, in.weight, sizeof(out.weight));
                std::memcpy(out.boneIndex, in.boneIndex, sizeof(out.boneIndex));
                skin.push_back(out);
            }
    }
    bool vertexDataValid = true;
    if constexpr (reading) {
        // Must come before the index and vertex buffers are swapped, as the render thread may
        // still be using the old ones.
        mesh.WaitOnRenderThreadUse();
        std::vector<uint8_t> indexBuffer;
        transfer.Transfer(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        // Indices, skin and vertices are read into locals in both forms, because their fields are
        // present in both and must be consumed. Only the plain form swaps them in; otherwise the
        // mesh keeps its old buffers until Decompress runs.
        VertexData vertexData;
        vertexDataValid = vertexData.ReadFrom(transfer);
        if (plain) {
            mesh.m_IndexBuffer.swap(indexBuffer);
            mesh.m_VertexData.Swap(vertexData);
        }
    } else if (plain) {
        transfer.Transfer(mesh.m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(mesh.m_VertexData, "m_VertexData");
    } else {
        // The compressed form still transfers these fields, but empty, so the sequence of fields
        // does not depend on the level. The skin array is empty here as well, since it was filled
        // for the plain form alone.
        std::vector<uint8_t> noIndices;
        VertexData noVertices;
        transfer.Transfer(noIndices, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(skin, "m_Skin");
        transfer.Transfer(noVertices, "m_VertexData");
    }
    transfer.Align();
    CompressedMesh compressed;
    // Only a real write pays for compressing. Other passes transfer an empty CompressedMesh, which
    // still shows them its fields.
    if constexpr (TransferFunction::IsWriting())
        if (!plain)
            compressed.Compress(mesh, compression);
    transfer.Transfer(compressed, "m_CompressedMesh");
    SerializedAABB bounds = SerializedAABB::From(mesh.m_LocalAABB);
    transfer.Transfer(bounds, "m_LocalAABB");
    transfer.Transfer(mesh.m_MeshUsageFlags, "m_MeshUsageFlags");

    if constexpr (reading) {
        mesh.m_MeshCompression = compression;
        mesh.m_LocalAABB = bounds.To();
        // The old records are cleared first, so loading into a mesh that already had content
        // replaces it instead of adding to it.
        mesh.m_SubMeshes.clear();
        for (const SerializedSubMesh& s : subMeshes)
            mesh.m_SubMeshes.push_back({s.firstByte, s.indexCount, s.topology, s.firstVertex,
                                        s.vertexCount, s.localAABB.To()});
        mesh.m_Shapes.Clear();
        for (const SerializedBlendShapeVertex& v : shapes.vertices)
            mesh.m_Shapes.vertices.push_back(
                {v.vertex.To(), v.normal.To(), v.tangent.To(), v.index});
        for (const SerializedBlendShape& s : shapes.shapes)
            mesh.m_Shapes.shapes.push_back(
                {s.firstVertex, s.vertexCount, s.hasNormals, s.hasTangents});
        for (const SerializedBlendShapeChannel& c : shapes.channels)
            mesh.m_Shapes.channels.push_back({c.name, c.nameHash, c.frameIndex, c.frameCount});
        mesh.m_Shapes.fullWeights = shapes.fullWeights;
        mesh.m_BindPose.resize(bindPose.size());
        for (size_t i = 0; i < bindPose.size(); ++i)
            std::memcpy(mesh.m_BindPose[i].m_Data, bindPose[i].e, sizeof(bindPose[i].e));
        // Cleared in both forms. For the compressed form it stays empty up to the Decompress call.
        mesh.m_Skin.clear();
        if (plain)
            for (const SerializedBoneInfluence& in : skin) {
                BoneInfluence out{};
                std::memcpy(out.weight, in.weight, sizeof(out.weight));
                std::memcpy(out.boneIndex, in.boneIndex, sizeof(out.boneIndex));
                mesh.m_Skin.push_back(out);
            }
        // Caches made from the previous skin would no longer match m_Skin, so they go as soon as
        // it is replaced.
        mesh.DropSkinCaches();
        // Runs after the sub-meshes, shapes and bind poses are in place. ValidateLoadedData comes
        // last because it judges the finished mesh, and it is not called when reading or
        // decompressing has already failed.
        bool valid = plain ? vertexDataValid : compressed.Decompress(mesh);
        if (valid)
            valid = mesh.ValidateLoadedData();
        // One default sub-mesh with no indices remains, so no range points into the emptied
        // buffers while the sub-mesh list is still not empty.
        if (!valid) {
            // Refused: the mesh is left empty rather than half-read.
            mesh.m_SubMeshes.assign(1, SubMesh());
            mesh.m_IndexBuffer.clear();
            mesh.m_Skin.clear();
            mesh.m_BindPose.clear();
            mesh.m_Shapes.Clear();
            // The swap hands the old vertex data to the local, which is destroyed at the end of
            // this block.
            VertexData empty;
            mesh.m_VertexData.Swap(empty);
            mesh.m_LocalAABB = AABB{};
        }
        // Set for a refused mesh too, so that device buffers built from the earlier content are
        // not taken as current.
        mesh.m_VerticesDirty = true;
        mesh.m_IndicesDirty = true;
    }
}

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer) {
    MeshTransferAccess<TransferFunction>::Run(*this, transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)

// The mesh edits behind the script interface: vertex channels, colours, texture coordinates
// and triangles with their checks and messages, and the private copy of a shared mesh.
#include "Meshes/MeshScripting.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Meshes/Mesh.h"
#include "Persistence/SerializeUtility.h"

#include <cstring>
#include <string>

namespace {

// The first count that is refused, so 65535 vertices still pass; 16-bit indices can name each of
// them.
constexpr int kMaxScriptVertices = 65536;

void LogOutOfBounds(const char* channel) {
    ONDRA_ERROR_FORMAT("Mesh.%s is out of bounds. The supplied array needs to be the same size "
                       "as the Mesh.vertices array.",
                       channel);
}

// Copies `bytes` per vertex into a channel whose components are `componentFormat`.
void WriteChannel(VertexData& data, int channel, const void* source, size_t bytes) {
    // A mesh without the channel or without data stays as it is, with no message, so callers must
    // add the channel first.
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr)
        return;
    const ChannelInfo& info = data.GetChannel(channel);
    const StreamInfo& stream = data.GetStream(info.stream);
    // Stored bytes per vertex: a 4-byte format with dimension 3 gives 12, which matches a Vector3f
    // source.
    const size_t have = size_t(GetChannelFormatSize(info.format)) * info.dimension;
    uint8_t* out = data.GetDataPtr() + stream.offset + info.offset;
    const auto* in = static_cast<const uint8_t*>(source);
    // The input is tightly packed, while the output steps by the stream's stride, since other
    // channels may lie between two values.
    for (uint32_t v = 0; v < data.GetVertexCount(); ++v, out += stream.stride, in += bytes) {
        // Nothing is converted: a channel stored in another size gets zeros, because copying the
        // source size could run into the neighbouring channel.
        if (have == bytes)
            std::memcpy(out, in, bytes);
        else
            std::memset(out, 0, have);
    }
}

// The reverse of WriteChannel. The caller's array needs room for GetVertexCount() values. A
// missing channel, missing data or a different stored size gives zeros, so the array is filled in
// either case.
void ReadChannel(const VertexData& data, int channel, void* destination, size_t bytes) {
    auto* out = static_cast<uint8_t*>(destination);
    const uint32_t count = data.GetVertexCount();
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr) {
        std::memset(out, 0, bytes * count);
        return;
    }
    const ChannelInfo& info = data.GetChannel(channel);
    const StreamInfo& stream = data.GetStream(info.stream);
    const size_t have = size_t(GetChannelFormatSize(info.format)) * info.dimension;
    const uint8_t* in = data.GetDataPtr() + stream.offset + info.offset;
    for (uint32_t v = 0; v < count; ++v, in += stream.stride, out += bytes) {
        if (have == bytes)
            std::memcpy(out, in, bytes);
        else
            std::memset(out, 0, bytes);
    }
}

} // namespace

// Replaces the positions and, when the count changes, resizes the other channels too. The checks
// come before the first change, so a refused call leaves the mesh untouched. An equal count keeps
// the old bounds even if the positions moved.
bool Mesh::SetVertices(const Vector3f* positions, int count) {
    if (m_StreamCompression != 0)
        return false;
    // A null array counts as empty. On a mesh with vertices it then passes only if the index
    // buffer is empty, since even index 0 needs a vertex.
    if (count < 0 || (count > 0 && positions == nullptr))
        count = 0;
    if (count >= kMaxScriptVertices) {
        ONDRA_ERROR("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return false;
    }
    const int oldCount = GetVertexCount();
    if (count < oldCount) {
        // Two bytes per index. With count 3, an index of 3 is refused, because the last remaining
        // vertex is 2.
        const auto* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
            if (indices[i] >= count) {
                ONDRA_ERROR("Mesh.vertices is too small. The supplied vertex array has less "
                            "vertices than are referenced by the triangles array.");
                return false;
            }
    }
    WaitOnRenderThreadUse();
    if (count != oldCount) {
        // Position is added to the mask for a mesh that lacked it, or WriteChannel would drop the
        // data.
        const uint32_t channels = m_VertexData.GetChannelMask() | kVertexChannelMaskPosition;
        ReformatVertices(uint32_t(count), channels);
        // Added vertices need values in the channels the caller did not supply. Growing from 4 to
        // 6 fills vertices 4 and 5; positions are left out because they are written next.
        const uint32_t others = channels & ~uint32_t(kVertexChannelMaskPosition);
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannelsToDefault(uint32_t(oldCount), uint32_t(count - oldCount), others);
    }
    WriteChannel(m_VertexData, kShaderChannelVertex, positions, sizeof(Vector3f));
    SetChannelsDirty(kVertexChannelMaskPosition, false);
    if (count != oldCount)
        RecalculateBounds();
    return true;
}

namespace {

// The shared shape of the normal, tangent and colour setters.
template <class T>
bool SetOptionalChannel(Mesh& mesh, int channel, const char* name, const T* values, int count) {
    if (mesh.GetStreamCompression() != 0)
        return false;
    const uint32_t bit = 1u << channel;
    // Without values the channel is removed, not zeroed, and the vertex count stays. This counts
    // as success.
    if (count <= 0 || values == nullptr) {
        mesh.WaitOnRenderThreadUse();
        mesh.ReformatVertices(uint32_t(mesh.GetVertexCount()), mesh.GetAvailableChannels() & ~bit);
        mesh.SetChannelsDirty(bit, false);
        return true;
    }
    if (count != mesh.GetVertexCount()) {
        LogOutOfBounds(name);
        return false;
    }
    mesh.WaitOnRenderThreadUse();
    if ((mesh.GetAvailableChannels() & bit) == 0)
        mesh.ReformatVertices(uint32_t(count), mesh.GetAvailableChannels() | bit);
    WriteChannel(mesh.GetVertexData(), channel, values, sizeof(T));
    mesh.SetChannelsDirty(bit, false);
    return true;
}

} // namespace

bool Mesh::SetNormals(const Vector3f* normals, int count) {
    return SetOptionalChannel(*this, kShaderChannelNormal, "normals", normals, count);
}

bool Mesh::SetTangents(const Vector4f* tangents, int count) {
    return SetOptionalChannel(*this, kShaderChannelTangent, "tangents", tangents, count);
}

bool Mesh::SetColors32(const uint32_t* colors, int count) {
    return SetOptionalChannel(*this, kShaderChannelColor, "colors", colors, count);
}

bool Mesh::SetUV(int setIndex, const Vector2f* uvs, int count) {
    if (setIndex < 0 || setIndex > 1)
        return false;
    return SetOptionalChannel(*this, kShaderChannelTexCoord0 + setIndex,
                              setIndex == 0 ? "uv" : "uv2", uvs, count);
}

bool Mesh::SetTriangles(const uint32_t* indices, int count, int subMesh, int topology) {
    if (m_StreamCompression != 0)
        return false;
    // A negative count stands for a missing array. Zero is no error here and goes on to
    // SetIndices.
    if (count < 0) {
        ONDRA_ERROR("failed setting triangles. triangles is NULL");
        return false;
    }
    return SetIndices(indices, uint32_t(count), subMesh, topology, 0);
}

void Mesh::GetVertexPositions(Vector3f* out) const {
    ReadChannel(m_VertexData, kShaderChannelVertex, out, sizeof(Vector3f));
}

void Mesh::GetNormals(Vector3f* out) const {
    ReadChannel(m_VertexData, kShaderChannelNormal, out, sizeof(Vector3f));
}

void Mesh::GetTangents(Vector4f* out) const {
    ReadChannel(m_VertexData, kShaderChannelTangent, out, sizeof(Vector4f));
}

// SetUV refuses a set outside 0 and 1, while this reads the first set for an index other than 1.
void Mesh::GetUV(int setIndex, Vector2f* out) const {
    ReadChannel(m_VertexData, kShaderChannelTexCoord0 + (setIndex == 1 ? 1 : 0), out,
                sizeof(Vector2f));
}

void Mesh::GetColors32(uint32_t* out) const {
    ReadChannel(m_VertexData, kShaderChannelColor, out, sizeof(uint32_t));
}

Mesh* GetInstantiatedMesh(Mesh* mesh, Object& owner) {
    // Ownership is compared by instance ID, so a call with the mesh returned earlier makes no
    // second copy.
    if (mesh != nullptr && mesh->GetOwnerInstanceID() == owner.GetInstanceID())
        return mesh;
    if (!GetPlayStateFlag())
        ONDRA_ERROR_OBJECT("Instantiating mesh due to calling MeshFilter.mesh during edit mode. "
                           "This will leak meshes. Please use MeshFilter.sharedMesh instead.",
                           owner.GetInstanceID());
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr) {
        Mesh* copy = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        if (copy == nullptr)
            return mesh;
        CopySerialized(*mesh, *copy);
        // The name must follow CopySerialized, whose transfer includes the NamedObject part and
        // would overwrite it. "Rock" becomes "Rock Instance".
        copy->SetName((std::string(mesh->GetName()) + " Instance").c_str());
        copy->SetOwnerInstanceID(owner.GetInstanceID());
        return copy;
    }
    if (mesh == nullptr) {
        mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
        if (mesh == nullptr)
            return nullptr;
    }
    // A given mesh without vertex data is not copied: the same object is emptied, renamed and
    // taken over by the owner.
    mesh->Reset();
    mesh->SetName(owner.GetName());
    mesh->SetOwnerInstanceID(owner.GetInstanceID());
    mesh->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    return mesh;
}

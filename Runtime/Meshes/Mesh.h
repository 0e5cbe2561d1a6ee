#pragma once
// Mesh (class 43): vertex data, a 16-bit index buffer cut into sub-meshes, local bounds,
// bone influences, bind poses and blend shapes, and the device buffer it draws from. Every
// change of vertex or index data first waits for the render-thread fence and then tells the
// mesh's users.

#include "Camera/IntermediateRenderer.h"
#include "Camera/MeshSupport.h"
#include "Core/BaseObject/NamedObject.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector4.h"
#include "Meshes/MeshTypes.h"
#include "Meshes/VertexData.h"
#include "Scene/UserList.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class VBO;
struct MessageIdentifier;

enum : int { ClassID_Mesh = 43 };

// Flags of Mesh::SetIndices.
enum MeshSetIndicesFlags : uint32_t {
    kIndices16Bit = 0x01,
    kDontAssignIndices = 0x08,
    kUseMeshBounds = 0x10,
    kDontRecalculateSubMeshBounds = 0x20,
};

// Index buffer description handed to the device buffer (with the topology mask).
struct MeshIndexBufferData {
    const uint16_t* indices = nullptr;
    int count = 0;
    uint32_t topologyMask = 0;
};

class Mesh : public NamedObject {
public:
    Mesh(MemLabelId label, ObjectCreationMode mode);
    ~Mesh() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Mesh"; }
    int GetClassID() const override { return ClassID_Mesh; }

    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;

    DECLARE_OBJECT_SERIALIZE();

    // Vertices.
    int GetVertexCount() const { return static_cast<int>(m_VertexData.GetVertexCount()); }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    const VertexStreamsLayout& GetStreamsLayout() const;
    const VertexChannelsLayout& GetChannelsLayout() const;
    VertexData& GetVertexData() { return m_VertexData; }
    const VertexData& GetVertexData() const { return m_VertexData; }
    // Returns the channels added; 0 when nothing changes (no fence wait then).
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask,
                            const VertexStreamsLayout& streams,
                            const VertexChannelsLayout& channels);
    uint32_t ReformatVertices(uint32_t vertexCount, uint32_t channelMask);
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    void AddColorChannelIfNeeded(uint32_t requiredChannels);
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);
    void Clear(bool keepVertexLayout);
    void WaitOnRenderThreadUse();
    // Stores a fence the render thread must pass before the data changes.
    void SetRenderFence(uint32_t fence);
    void MessageUsers(const MessageIdentifier& message);
    UserList& GetUserList() { return m_Users; }
    MeshUserList& GetIntermediateUsers() { return m_IntermediateUsers; }

    // Makes this mesh a copy of the source with positions moved by the matrix and normals and
    // tangent directions by its inverse transpose (renormalised); bounds copied unchanged.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // Indices, sub-meshes and bounds.
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[index]; }
    int GetIndexCount() const { return static_cast<int>(m_IndexBuffer.size() / 2); }
    uint16_t* GetSubMeshIndices(int subMesh);
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    int GetPrimitiveCount() const;
    void GetTriangles(std::vector<uint32_t>& out) const;
    void GetTrianglesOfSubmesh(std::vector<uint32_t>& out, int subMesh) const;
    void SetSubMeshCount(int count, bool recalculateBounds = true);
    // Takes the source's index buffer and sub-meshes.
    void CopyIndicesFrom(const Mesh& source);
    bool SetIndices(const void* indices, uint32_t count, int subMesh, int topology, uint32_t flags);
    void UpdateSubMeshVertexRange(int subMesh);
    // Replaces every sub-mesh's triangles in one pass: `counts[i]` 16-bit indices for sub-mesh
    // i, laid one after another in `indices`; vertex ranges follow, and the bounds: the given
    // ones (one per sub-mesh) or, without them, those of the vertices the indices name. Builders
    // of many sub-meshes use it instead of SetIndices per sub-mesh, which moves every later one.
    bool SetTriangleIndices16(const uint16_t* indices, const uint32_t* counts, int subMeshCount,
                              const AABB* subMeshBounds = nullptr);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    const AABB& GetBounds() const { return m_LocalAABB; }

    // Skinning data and blend shapes.
    bool SetBoneWeights(const BoneInfluence* influences, int count);
    // 4: the influences as stored; 2 and 1: the reduced tables; null otherwise.
    const void* GetBoneWeights(int bonesPerVertex);
    const std::vector<BoneInfluence>& GetSkin() const { return m_Skin; }
    int GetMaxBoneIndex();
    const std::vector<MinMaxAABB>& GetCachedBoneBounds();
    std::vector<Matrix4x4f>& GetBindPose() { return m_BindPose; }
    int GetBoneCount() const { return static_cast<int>(m_BindPose.size()); }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    std::vector<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }

    // Device buffers.
    VertexBufferData BuildVertexBufferData(uint32_t channelMask);
    MeshIndexBufferData BuildIndexBufferData() const;
    VBO* GetSharedVBO(uint32_t requiredChannels);
    void UpdateSharedVBO(uint32_t channelMask);
    bool UploadToVBO(uint32_t channelMask, VBO& vbo);
    void UploadAfterLoad();
    void RefreshVertexLayout();
    void MarkDynamic() { m_Dynamic = true; }
    bool IsDynamic() const { return m_Dynamic; }
    uint32_t GetDeviceBufferChannels() const { return m_DeviceBufferChannels; }
    std::uintptr_t GetPhysicsTriangleMesh() { return m_PhysicsShapes.GetTriangleMesh(*this); }
    std::uintptr_t GetPhysicsConvexMesh() { return m_PhysicsShapes.GetConvexMesh(*this); }

    // Script-facing edits (MeshScripting.cpp). Setters do nothing on a stream-compressed
    // mesh, wait for the render fence otherwise, and log their errors; the mesh keeps its data
    // on every failure.
    bool SetVertices(const Vector3f* positions, int count);
    bool SetNormals(const Vector3f* normals, int count);
    bool SetTangents(const Vector4f* tangents, int count);
    bool SetUV(int setIndex, const Vector2f* uvs, int count);
    // Colours are 32-bit RGBA, one byte per component in that order in memory.
    bool SetColors32(const uint32_t* colors, int count);
    bool SetTriangles(const uint32_t* indices, int count, int subMesh, int topology);
    void GetVertexPositions(Vector3f* out) const;
    void GetNormals(Vector3f* out) const;
    void GetTangents(Vector4f* out) const;
    void GetUV(int setIndex, Vector2f* out) const;
    void GetColors32(uint32_t* out) const;

    // Settings.
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    void SetStreamCompression(uint8_t value) { m_StreamCompression = value; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }
    int GetMeshNumber() const { return m_MeshNumber; }
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int id) { m_OwnerInstanceID = id; }
    // Handed to the device buffer when it is made; set by the engine's own meshes (text meshes).
    void SetDeviceBufferHint(bool hint) { m_DeviceBufferHint = hint; }
    bool GetDeviceBufferHint() const { return m_DeviceBufferHint; }
    bool GetVerticesDirty() const { return m_VerticesDirty; }
    bool GetIndicesDirty() const { return m_IndicesDirty; }

    // Checks the data of a read mesh (sizes, sub-mesh ranges, indices, bone indices, blend
    // shapes); logs the first problem and returns false.
    bool ValidateLoadedData() const;

private:
    template <class T> friend struct MeshTransferAccess;
    friend struct CompressedMesh;
    void DropSkinCaches();
    void CalculateSubMeshBounds(SubMesh& subMesh) const;
    void NotifyBoundsChanged();
    void DeleteDeviceBuffer();
    void ReleaseMeshNumber();
    void AppendTriangles(std::vector<uint32_t>& out, int subMesh) const;

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    int m_MeshNumber = 0;
    int m_MeshUsageFlags = 0;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    std::vector<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    std::vector<MinMaxAABB> m_CachedBoneBounds;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_CachedBones2;
    std::vector<int32_t> m_CachedBones1;
    int m_MaxBoneIndex = -1;
    AABB m_LocalAABB{};
    MeshPhysicsShapeCache m_PhysicsShapes;
    UserList m_Users;
    MeshUserList m_IntermediateUsers;
    uint32_t m_RenderFence = 0;
    bool m_RenderFencePending = false;
    int m_OwnerInstanceID = 0;
    VBO* m_DeviceBuffer = nullptr;
    uint32_t m_DeviceBufferChannels = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_Dynamic = false;
    bool m_DeviceBufferHint = false;
};

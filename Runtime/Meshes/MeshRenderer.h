#pragma once
// The two components that put a static mesh on screen. MeshFilter (class 33) holds the game
// object's mesh reference and pushes it to the mesh renderer of the same game object;
// MeshRenderer (class 23) keeps the resolved mesh, follows its change messages, reports its
// bounds, bakes a non-uniform scale into a private copy of the mesh and draws one sub-mesh
// per material. Runs of mesh-renderer draws that share state are batched by
// MeshRenderer::Render (MeshRenderBatching.cpp). Main thread only.

#include "Core/BaseObject/Component.h"
#include "GfxDevice/GfxDeviceBatching.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/UserList.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <memory>

class Mesh;
class VBO;
struct SubMesh;

class MeshFilter : public Component {
public:
    static constexpr int kClassID = 33;

    MeshFilter(MemLabelId label, ObjectCreationMode mode);
    ~MeshFilter() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    void SetSharedMesh(int meshInstanceID);
    int GetSharedMesh() const { return m_Mesh; }
    // The resolved shared mesh or null.
    Mesh* GetSharedMeshPointer() const;
    // The filter's own copy of its mesh (made on first use, see GetInstantiatedMesh).
    Mesh* GetMesh();
    void SetMesh(Mesh* mesh);
    void AssignMeshToRenderer();

    static void RegisterClass();
    static void InitializeClass();

private:
    std::int32_t m_Mesh = 0;
};

// The mesh renderer: a BatchableRenderer too, so that the device's batch renderer can hand
// runs of them to MeshRenderer::Render.
class MeshRenderer : public Renderer, public BatchableRenderer {
public:
    static constexpr int kClassID = 23;
    static constexpr std::uint8_t kRendererType = 1;

    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void UpdateLocalAABB() override;
    void SetSubsetIndex(int slot, int subMesh) override;
    // Draws one sub-mesh of the draw mesh through its shared device buffer.
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;
    int GetStaticBatchIndex() const override;
    std::uint32_t GetGeometryIdentifier() const override;

    // BatchableRenderer.
    std::uint8_t GetBatchRendererType() const override { return kBatchRendererMesh; }
    void RenderSubset(int subsetIndex, const ChannelAssigns& channels) override {
        Render(subsetIndex, channels);
    }

    void SetSharedMesh(int meshInstanceID);
    int GetSharedMesh() const { return m_MeshReference; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    // The mesh to draw: the scaled copy when the transform needs one, else the cached mesh.
    Mesh* GetDrawMesh();
    void FreeScaledMesh();
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }
    bool IsStaticallyBatched() const { return !GetSubsetIndices().empty(); }

    // Draws `count` consecutive batch items of mesh renderers (static batches, dynamic
    // batches, the rest one by one). Called by the batch renderer's flush.
    static void Render(const BatchItem* items, int count, const ChannelAssigns& channels);

    // Message handlers.
    void OnTransformChanged(int mask);
    void OnMeshBoundsChanged();
    void OnMeshDeleted();
    void OnMeshChanged();

    static void RegisterClass();
    static void InitializeClass();

private:
    struct ScaledMeshData;

    UserListNode m_MeshNode;
    Mesh* m_CachedMesh = nullptr;
    std::int32_t m_MeshReference = 0;
    std::unique_ptr<ScaledMeshData> m_ScaledMesh;
    std::uint8_t m_ScaleCheck = 1;
    std::uint8_t m_MeshChanged = 0;
};

// Whether a sub-mesh of `vertexCount` vertices may go into a dynamic batch with the required
// channels: not for stream-compressed meshes, meshes without indices or more than 300
// vertices; otherwise when vertices x channels stays at most 900.
bool CanDynamicBatchSubMesh(const Mesh& mesh, std::uint32_t requiredChannels, int vertexCount);
// The sub-mesh at `index`, the last one past the end; null for a mesh without sub-meshes.
const SubMesh* GetClampedSubMesh(const Mesh& mesh, int index);
// Gives a renderer's custom property block to the device (nothing without one).
void ApplyRendererCustomProperties(const BaseRenderer& renderer);
// The batch drawing of the mesh renderers as the device's batch renderer service.
BatchRenderServices& GetMeshBatchRenderServices();

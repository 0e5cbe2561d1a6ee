#pragma once
// One-frame (intermediate) renderers: a mesh drawn for one frame without a scene object
// (terrain patches, the UI canvas, script draw calls). Each is a BaseRenderer with a mesh,
// a sub-mesh, a material, a layer and a matrix, placed in a one-frame list: the renderer
// scene's (seen by every camera) or one camera's. Renderers come from fixed-size pools and
// go back to them when their list is cleared. Main thread only.

#include "Core/Containers/DynamicArray.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Renderer/RendererScene.h"
#include "seams/ServiceSlot.h"

#include <cstdint>

class Mesh;
class IntermediateRenderer;

// --- the mesh's user list ---
// A circular list of links; the mesh holds one head (a link whose owner is null) and tells
// its users when its data goes away (kind 0) or changes (kind 1).
struct MeshUserLink {
    MeshUserLink* prev = nullptr;
    MeshUserLink* next = nullptr;
    IntermediateRenderer* owner = nullptr;
    bool IsLinked() const { return prev != nullptr; }
    void Unlink();
};
struct MeshUserList {
    MeshUserLink head;
    MeshUserList();
    ~MeshUserList();
    MeshUserList(const MeshUserList&) = delete;
    MeshUserList& operator=(const MeshUserList&) = delete;
    bool IsEmpty() const { return head.next == &head; }
};
enum MeshUserNotification { kMeshDataGone = 0, kMeshDataChanged = 1 };
// Unlinks the link from any list and appends it.
void LinkMeshUser(MeshUserList& list, MeshUserLink& link);
// Kind 0 calls every user's mesh-deleted operation, kind 1 its mesh-changed operation, in
// list order; other kinds call nothing.
void NotifyMeshUsers(MeshUserList& list, int kind);

// What the one-frame renderers ask of meshes (built by the mesh system). A service slot.
class IntermediateMeshServices {
public:
    virtual ~IntermediateMeshServices() = default;
    virtual int GetSubMeshCount(Mesh& mesh) = 0;
    virtual AABB GetLocalBounds(Mesh& mesh) = 0;
    // The mesh's user list, or null when the mesh keeps none.
    virtual MeshUserList* GetUserList(Mesh& mesh) = 0;
};
class NullIntermediateMeshServices : public IntermediateMeshServices {
public:
    int GetSubMeshCount(Mesh&) override { return 0; }
    AABB GetLocalBounds(Mesh&) override { return AABB{}; }
    MeshUserList* GetUserList(Mesh&) override { return nullptr; }
};
ServiceSlot<IntermediateMeshServices>& IntermediateMeshServicesSlot();

class IntermediateRenderer : public BaseRenderer {
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Base initialisation: material, layer (32 or more becomes 0), shadow flags, matrix,
    // transform type and inverse scale, local and world bounds; marked visible, not dirty.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int materialID, int layer,
                    bool castShadows, bool receiveShadows);

    void Render(int subMeshIndex, const ChannelAssigns& channels) override;
    void UpdateTransformInfo() override {}
    int GetLayer() override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterial(int) const override { return m_Material; }
    // 1 << layer (0 for a layer of 32 or more).
    virtual std::uint32_t GetLayerMask() const;
    virtual void OnMeshDeleted() {}
    virtual void OnMeshChanged() {}
    virtual void OnAssetDeleted() {}
    // Returns the renderer to its pool (or heap): the list's clear calls it.
    virtual void Destroy() = 0;

    // Fills the renderer's own property overrides and points the custom block at them.
    PropertyBlock& GetOverrides();
    // Clears both blocks and exchanges their storage (the pools keep a returned renderer's
    // storage for the next one made).
    void SwapOverrideStorage(PropertyBlock& spare);

protected:
    MeshUserLink m_MeshUser;
    int m_Material = 0;
    PropertyBlock m_Overrides;
    std::int32_t m_Layer = 0;
};

class MeshIntermediateRenderer : public IntermediateRenderer {
public:
    // Stores the mesh (joining its user list) and the sub-mesh index (0 when negative or not
    // below the mesh's sub-mesh count), then the base initialisation.
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, int materialID,
                    int layer, bool castShadows, bool receiveShadows, int subMeshIndex);
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;
    int GetSubsetIndex(int) const override { return m_SubMeshIndex; }
    void OnMeshDeleted() override { m_Mesh = nullptr; }
    void Destroy() override;
    Mesh* GetMesh() const { return m_Mesh; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }

    static MeshIntermediateRenderer* Create();

protected:
    Mesh* m_Mesh = nullptr;
    std::int32_t m_SubMeshIndex = 0;
};

class MeshIntermediateRendererWithDistanceSortingOrder : public MeshIntermediateRenderer {
public:
    int GetDistanceSortingOrder() const override { return m_DistanceSortingOrder; }
    void Destroy() override;
    void SetDistanceSortingOrder(int order) { m_DistanceSortingOrder = order; }
    static MeshIntermediateRendererWithDistanceSortingOrder* Create();

private:
    std::int32_t m_DistanceSortingOrder = 0;
};

// One node of a renderer list: the renderer scene's node layout (bounds included).
using RendererNodeInfo = RendererSceneNode;

// A one-frame renderer list: node infos with their world bounds.
class IntermediateRendererList {
public:
    IntermediateRendererList();
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    // Appends the renderer's node info with its world bounds.
    void Add(IntermediateRenderer& renderer, int layer);
    // Destroys every renderer from `first` on and shortens the list to `first`.
    void ClearFrom(std::uint32_t first);
    std::uint32_t Size() const { return m_Nodes.size(); }
    const RendererNodeInfo* GetNodes() const { return m_Nodes.data(); }

private:
    DynamicArray<RendererNodeInfo> m_Nodes;
};

// The renderer scene's one-frame list (seen by every camera); the player loop clears it
// once a frame.
IntermediateRendererList& GetSceneIntermediateRenderers();
void ClearSceneIntermediateRenderers();

// Draws a mesh for one frame: into `cameraList` when given, else the scene's list.
MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, int materialID,
                                               int layer, bool castShadows, bool receiveShadows,
                                               int subMeshIndex,
                                               IntermediateRendererList* cameraList);
MeshIntermediateRenderer* DrawMeshWithDistanceSorting(const Matrix4x4f& matrix, Mesh* mesh,
                                                      int distanceSortingOrder,
                                                      const AABB& localBounds, int materialID,
                                                      int layer, bool castShadows,
                                                      bool receiveShadows, int subMeshIndex,
                                                      IntermediateRendererList* cameraList);

// The pools ("MeshIntermediateRenderer", "MeshIntermediateRendererWithDistanceSortingOrder",
// "SpriteIntermediateRenderer"), made by the camera module's start-up and destroyed at its
// shutdown (the scene's list is cleared first). Renderers made while no pool exists come
// from the heap. A pooled renderer's property storage outlives it: the next one made takes it,
// so a frame drawing what the last one drew allocates no overrides.
void CreateIntermediateRendererPools();
void DestroyIntermediateRendererPools();
// Blocks of a pool in use (for tests and statistics); -1 without pools.
int GetIntermediateRendererPoolBubbleCount(int pool);

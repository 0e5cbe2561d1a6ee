#pragma once
// Renderer (class 25, abstract): the component base of everything that draws. It joins the
// component side (game object, enabled flag, serialized fields, messages) with the data the
// culling and drawing code reads (world matrix and bounds, lightmap data, shadow flags,
// visibility, sort key, property block). Every renderer is either in the renderer scene (it
// has a scene handle) or not; joining always goes through the per-frame update list, so
// membership changes are batched. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector4.h"
#include "Scene/Renderer/BaseRenderer.h"

#include <cstdint>

class Transform;
class PropertyBlock;
class LODGroup;

class Renderer : public Component, public BaseRenderer {
public:
    static constexpr int kClassID = 25;

    Renderer(MemLabelId label, ObjectCreationMode mode, std::uint8_t rendererType = 0);
    ~Renderer() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // The reset that follows Reset: one material slot.
    void Reset() override;
    void SupportedMessagesDidChange(unsigned flags) override;
    void Deactivate(DeactivateOperation mode) override;
    DECLARE_OBJECT_SERIALIZE();

    // --- visibility events (from the renderer scene) ---
    void BecameVisible() override;
    void BecameInvisible() override;
    int GetLayer() override;
    // Concrete renderers draw their geometry; the component base draws nothing.
    void Render(int subMeshIndex, const ChannelAssigns& channels) override;

    // --- transform data ---
    void UpdateTransformInfo() override;
    // Subclasses compute their local bounds here.
    virtual void UpdateLocalAABB() {}
    void SetDirty();
    void SetTransformDirty();

    // --- materials and sub-meshes ---
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    int GetMaterial(int slot) const override {
        return m_Materials[static_cast<std::uint32_t>(slot)];
    }
    int GetSubsetIndex(int slot) const override;
    virtual void SetSubsetIndex(int slot, int subMesh);
    void SetMaterialCount(int count);
    void SetMaterial(int materialID, int slot);
    int GetMaterialInstance(int slot);
    void ClearSubsetIndices();
    void ValidateSubsetIndices();
    const DynamicArray<std::uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }

    // --- scene membership ---
    bool ShouldBeInScene();
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled != 0; }
    bool GetVisibleFlag() const { return m_VisibleFlag != 0; }
    void SetInUpdateList(bool in);
    bool IsInUpdateList() const { return m_UpdateNode.prev != nullptr; }
    virtual void UpdateSceneRegistration();
    void RemoveFromScene();
    int GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int handle) { m_SceneHandle = handle; }
    // Registers or removes every renderer of the update list; once per frame.
    static void ProcessUpdateList();

    // --- other ---
    Transform& GetStaticBatchRootOrTransform();
    Vector3f GetLightProbeInterpolationPosition(const Vector3f& fallback);
    bool GetUseLightProbes() const { return m_UseLightProbes != 0; }
    void SetUseLightProbes(bool on) { m_UseLightProbes = on ? 1 : 0; }
    // The light-probe cell that last held the renderer (-1: none yet), where the next probe
    // walk starts: renderers move little between frames.
    std::int32_t& GetLastLightProbeTetIndex() { return m_LastLightProbeTetIndex; }
    std::uint32_t GetSortingLayerID() const;
    void SetSortingOrder(int order);
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayerIndex(int index);
    void SetLightmapTilingOffset(const Vector4f& v);
    void SetLightmapIndexScripting(int index) { SetLightmapIndex(index); }
    PropertyBlock* GetPropertyBlock();
    PropertyBlock* GetPropertyBlockIfExists() const { return m_PropertyBlock; }
    void SetStaticBatchRoot(int transformID) { m_StaticBatchRoot = transformID; }
    void SetLightProbeAnchor(int transformID) { m_LightProbeAnchor = transformID; }
    int GetLightProbeAnchor() const { return m_LightProbeAnchor; }

    // The body of the script property Renderer.bounds: the game object's world box (the zero
    // box and 0 when it has none).
    static int GetBoundsForScripting(AABB& out, GameObject& gameObject);

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static void CreateDefaultStaticBatchRoot();
    static Transform* GetDefaultStaticBatchRoot();

protected:
    int GetLogContextID() const override { return GetInstanceID(); }

private:
    struct UpdateListNode {
        UpdateListNode* prev = nullptr;
        UpdateListNode* next = nullptr;
        Renderer* owner = nullptr;
    };
    void RefreshSceneNode();
    void RecomputeSortKey();

    std::int32_t m_SceneHandle = -1;
    UpdateListNode m_UpdateNode;
    DynamicArray<std::int32_t> m_Materials;
    DynamicArray<std::uint32_t> m_SubsetIndices;
    std::int32_t m_StaticBatchRoot = 0;
    LODGroup* m_LODGroup = nullptr;
    PropertyBlock* m_PropertyBlock = nullptr;
    std::uint8_t m_Enabled = 1;
    std::uint8_t m_VisibleFlag = 1;
    std::uint8_t m_UseLightProbes = 0;
    std::int32_t m_LightProbeAnchor = 0;
    std::int32_t m_LastLightProbeTetIndex = -1;
    std::uint32_t m_SortingLayerID = 0;
    std::int16_t m_SortingOrder = 0;
    std::int16_t m_SortingLayer = 0;
    std::int32_t m_RendererDataIndex = -1; // used by the renderer classes of the render side

    friend struct RendererUpdateList;
};

// Enters Renderer's class callbacks (register, init with the animation bindings,
// post-init with the default static-batch root, clean-up).
void RegisterRendererClasses();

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

#include <cstdint>

class Transform;
class PropertyBlock;
class LODGroup;

// The render-side data every renderer carries (lightmap, shadows, visibility, transform
// cache, bounds, property block, sort key).
struct BaseRendererData {
    Vector4f lightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    std::uint8_t lightmapIndex = 255;
    std::uint8_t castShadows = 1;
    std::uint8_t receiveShadows = 1;
    std::uint8_t visible = 0; // a camera sees the renderer
    std::uint8_t transformDirty = 1;
    std::uint8_t boundsDirty = 1;
    Matrix4x4f worldMatrix{};
    AABB worldAABB{};
    AABB localAABB{};
    float inverseUniformScale = 1.0f;
    std::int32_t worldTransformType = 0;
    PropertyBlock* customProperties = nullptr;
    std::int32_t sortKey = 0;
};

class Renderer : public Component {
public:
    static constexpr int kClassID = 25;

    Renderer(MemLabelId label, ObjectCreationMode mode);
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
    virtual void BecameVisible();
    virtual void BecameInvisible();
    bool IsVisibleInScene() const { return m_Base.visible != 0; }
    virtual int GetLayer();

    // --- transform data ---
    virtual void UpdateTransformInfo();
    // Subclasses compute their local bounds here.
    virtual void UpdateLocalAABB() {}
    // World bounds, refreshing the transform data first when dirty.
    const AABB& GetWorldAABB();
    void SetDirty();
    void SetTransformDirty();

    // --- materials and sub-meshes ---
    virtual int GetMaterialCount() const { return static_cast<int>(m_Materials.size()); }
    virtual int GetMaterial(int slot) const {
        return m_Materials[static_cast<std::uint32_t>(slot)];
    }
    virtual int GetSubsetIndex(int slot) const;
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
    std::uint32_t GetSortingLayerID() const;
    void SetSortingOrder(int order);
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayerIndex(int index);
    void SetLightmapTilingOffset(const Vector4f& v);
    void SetLightmapIndex(int index);
    void SetLightmapIndexScripting(int index) { SetLightmapIndex(index); }
    PropertyBlock* GetPropertyBlock();
    PropertyBlock* GetPropertyBlockIfExists() const { return m_PropertyBlock; }
    void SetStaticBatchRoot(int transformID) { m_StaticBatchRoot = transformID; }
    void SetLightProbeAnchor(int transformID) { m_LightProbeAnchor = transformID; }
    int GetLightProbeAnchor() const { return m_LightProbeAnchor; }

    BaseRendererData& GetBaseData() { return m_Base; }
    const BaseRendererData& GetBaseData() const { return m_Base; }

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    static void CreateDefaultStaticBatchRoot();
    static Transform* GetDefaultStaticBatchRoot();

private:
    struct UpdateListNode {
        UpdateListNode* prev = nullptr;
        UpdateListNode* next = nullptr;
        Renderer* owner = nullptr;
    };
    void RefreshSceneNode();
    void RecomputeSortKey();

    BaseRendererData m_Base;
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
    std::uint32_t m_SortingLayerID = 0;
    std::int16_t m_SortingOrder = 0;
    std::int16_t m_SortingLayer = 0;
    std::int32_t m_RendererDataIndex = -1; // used by the renderer classes of the render side

    friend struct RendererUpdateListAccess;
};

// Enters Renderer's class callbacks (register, init with the animation bindings,
// post-init with the default static-batch root, clean-up).
void RegisterRendererClasses();

#pragma once
// One terrain's trees as one camera draws them: near trees as their meshes (bent and
// fluttering in the wind, squashed towards the camera in the cross-fade band), far ones as
// billboards of the imposter images, whole distant leaves of the split tree as one batch each.
// Main thread only.

#include "Core/Math/AABB.h"
#include "Core/Math/Vector3.h"
#include "Terrain/TreeNodes.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class ImposterRenderTexture;
class IntermediateRendererList;
class Light;
struct TreeDatabase;

class TreeRenderer {
public:
    static constexpr int kLeafLimit = 500;

    // Per tree: its mesh renderers' local bounds and how many there are (0: none).
    struct PerTreeRenderers {
        AABB localBounds{};
        int count = 0;
    };

    TreeRenderer(TreeDatabase& trees, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    // Queues this frame's billboards and mesh trees into the camera's list.
    void Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance,
                float treeDistance, float crossFadeLength, int layer,
                IntermediateRendererList* list);
    void ReloadTrees();
    void RemoveTrees() { ReloadTrees(); }
    // The newest tree of the database joins.
    void InjectTree();
    void ReleaseBillboardMeshes();
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    bool IsEmpty() const { return m_Trees == nullptr; }
    const std::vector<int>& GetMeshTrees() const { return m_Pass.meshTrees; }
    const std::vector<TreeNode*>& GetVisibleLeaves() const { return m_Pass.visibleLeaves; }
    const std::vector<PerTreeRenderers>& GetPerTree() const { return m_PerTree; }
    const TreeNode* GetRoot() const { return m_Root.get(); }
    ImposterRenderTexture* GetImposter() const { return m_Imposter.get(); }
    int32_t GetBillboardMaterial() const { return m_BillboardMaterial; }
    const std::vector<int32_t>& GetNearBillboardMeshes() const { return m_NearBillboardMeshes; }
    float GetCrossFadeLength() const { return m_CrossFade; }
    float GetSqrBillboardLimit() const { return m_Pass.sqrBillboardDistance; }
    float GetSqrTreeDistance() const { return m_Pass.sqrTreeDistance; }

private:
    void CreateTreeRenderers(int index);
    void DrawBillboardMesh(int32_t mesh, int layer, IntermediateRendererList* list);
    void SetBillboardCameraProperties(Camera& camera);
    void SetImposterTexture();

    TreeDatabase* m_Trees = nullptr;
    int32_t m_BillboardMaterial = 0; // owned
    // The billboard camera values (five vectors), shared by every billboard batch.
    float m_BillboardValues[5][4] = {};
    bool m_HasBillboardValues = false;
    Vector3f m_TerrainSize{0, 0, 0};
    Vector3f m_TerrainPosition{0, 0, 0};
    std::unique_ptr<TreeNode> m_Root;
    float m_CrossFade = 0.0f;
    int m_LightmapIndex;
    // Owned dynamic meshes of the near billboards, kBillboardsPerMesh trees each, farthest first.
    std::vector<int32_t> m_NearBillboardMeshes;
    TreeCullPass m_Pass;
    // Last frame's visible leaves while this frame's are found (kept to reuse its storage).
    std::vector<TreeNode*> m_PreviousLeaves;
    std::unique_ptr<ImposterRenderTexture> m_Imposter;
    int m_ColorSpace;
    std::vector<PerTreeRenderers> m_PerTree;
};

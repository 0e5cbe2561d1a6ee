#pragma once
// TerrainCollider (class 154): the collider of a terrain. Its shape is a height field over the
// terrain data's heightmap, at the game object's position with no turn and no scale (the
// heightmap's own scale sizes it); in play it also stands one static capsule at every tree
// whose prototype prefab has a capsule collider. It links itself to the heightmap, which
// makes it build its shape again when the heights are reloaded. Main thread only.

#include "Physics/Collider.h"

#include <cstdint>
#include <vector>

class Heightmap;

class TerrainCollider : public Collider {
public:
    static constexpr int kClassID = 154;
    TerrainCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}
    ~TerrainCollider() override;
    int GetClassID() const override { return kClassID; }
    // Serialized: the component's fields, m_IsTrigger, m_Enabled, alignment (no m_Material),
    // alignment, m_TerrainData, m_CreateTreeColliders.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();
    // The surface takes the heightmap's material: the collider's own is neither stored nor
    // pushed onto the shape by the base.
    bool SupportsMaterial() const override { return false; }

    std::int32_t GetTerrainData() const { return m_TerrainData; }
    // A different terrain data builds the shape again at once.
    void SetTerrainData(std::int32_t terrainData);
    bool GetCreateTreeColliders() const { return m_CreateTreeColliders; }
    void SetCreateTreeColliders(bool create) { m_CreateTreeColliders = create; }
    // The capsules standing at the trees, one static actor each.
    const std::vector<physkit::Shape*>& GetTreeShapes() const { return m_TreeShapes; }
    // The heightmap this collider is linked to, null when none.
    Heightmap* GetLinkedHeightmap() const { return m_Linked; }
    // The heightmap goes: forget it (the shape holds its field and stays).
    void HeightmapGone() { m_Linked = nullptr; }

protected:
    void FillShape(physkit::ShapeDesc& desc) override;
    Vector3f GetCenter() const override { return Vector3f(0, 0, 0); }
    // Undoes the transform's turn: the field lies level whatever the game object's rotation.
    Quaternionf GetTurn() const override;
    bool PrepareShape() override;
    void ShapeCreated() override;
    void ShapeReleased() override;

private:
    void CreateTreeColliders();
    void ReleaseTreeColliders();

    std::int32_t m_TerrainData = 0;
    bool m_CreateTreeColliders = true;
    Heightmap* m_Linked = nullptr;
    Heightmap* m_Pending = nullptr; // between PrepareShape and ShapeCreated
    std::vector<physkit::Shape*> m_TreeShapes;
};

void RegisterTerrainColliderClass();

#pragma once
// MeshCollider (class 64): a collider shaped by a mesh, as its convex hull or as its triangles.
// Unscaled colliders share the mesh's own cooked kit mesh; scaled ones (or mirrored ones)
// cook a private one with the scale baked in and let it go with their shape. The collider
// joins the mesh's user list, so deleting the mesh drops its shape. Main thread only.

#include "Physics/Collider.h"
#include "Scene/UserList.h"

namespace physkit {
class CookedMesh;
}

class MeshCollider : public Collider {
public:
    static constexpr int kClassID = 64;
    MeshCollider(MemLabelId label, ObjectCreationMode mode);
    ~MeshCollider() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized after the Collider fields (version 2): m_SmoothSphereCollisions, m_Convex,
    // alignment, m_Mesh.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    // The mesh reference (an instance ID); setting it builds the shape again when active.
    std::int32_t GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::int32_t mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // The kit mesh of the current shape: the mesh's shared one or this collider's own.
    physkit::CookedMesh* GetKitMesh() const { return m_KitMesh; }
    bool IsSharedCookedMesh() const { return m_SharedCookedMesh; }
    std::int32_t GetCachedMesh() const { return m_CachedMesh; }
    // Builds the shape again from the same kit mesh (no cooking).
    void ReCreate() override;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;
    Vector3f GetCenter() const override { return Vector3f(0, 0, 0); }
    bool PrepareShape() override;
    void ShapeReleased() override;
    bool CreatesOnTransformChange() const override { return true; }

private:
    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_SharedCookedMesh = false;
    bool m_Reusing = false;
    std::int32_t m_Mesh = 0;
    std::int32_t m_CachedMesh = 0;
    physkit::CookedMesh* m_KitMesh = nullptr; // held once by this collider
    UserListNode m_MeshNode;
};

void RegisterMeshColliderClass();

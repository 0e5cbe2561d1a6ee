// The meshes module: the mesh class is registered, the one-frame renderers reach meshes
// through the installed services, and the collector of unused assets keeps a mesh filter's mesh.
#include "Camera/IntermediateRenderer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

namespace {

// Builds an EngineWorld with the meshes module for each test and drives it through engine-wide
// entry points: creation by class ID, the services slot and the collector. One test changes a mesh
// and expects the service to answer with the new values; the other holds one mesh through a
// filter, leaves another loose, and tells them apart by instance ID after collecting.
TEST(MeshesModuleTest, OneFrameRenderersSeeMeshes) {
    EngineWorldOptions options;
    options.modules = {&MeshesModule()};
    EngineWorld world(options);
    auto* mesh = static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(mesh, nullptr);
    IntermediateMeshServices& services = IntermediateMeshServicesSlot().Get();
    EXPECT_EQ(services.GetSubMeshCount(*mesh), 1);
    mesh->SetSubMeshCount(3, false);
    EXPECT_EQ(services.GetSubMeshCount(*mesh), 3);
    AABB bounds{Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.5f, 0.5f, 0.5f)};
    mesh->SetBounds(bounds);
    EXPECT_EQ(services.GetLocalBounds(*mesh).center.y, 2.0f);
    // The pointers themselves are compared: the service has to hand out the mesh's own list, since
    // users added to a copy would be lost to the mesh.
    EXPECT_EQ(services.GetUserList(*mesh), &mesh->GetIntermediateUsers());
}

TEST(MeshesModuleTest, TheCollectorKeepsTheMeshOfASceneMeshFilter) {
    EngineWorldOptions options;
    options.modules = {&MeshesModule()};
    EngineWorld world(options);
    auto* held = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // IDs are kept for the checks after collection, because a pointer to a collected mesh could no
    // longer be used.
    const int heldID = held->GetInstanceID();
    const int strayID = CreateObjectOfClass<Mesh>(ClassID_Mesh)->GetInstanceID();
    GameObject* go = CreateGameObject("filtered", "Transform", "MeshFilter", nullptr);
    auto* filter = static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID));
    filter->SetSharedMesh(heldID);

    CollectUnusedAssets(false);
    EXPECT_NE(FindObjectByInstanceIDNoLock(heldID), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(strayID), nullptr);

    // Without the filter nothing holds the mesh any more.
    DestroyObjectHighLevel(go);
    CollectUnusedAssets(false);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(heldID), nullptr);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT

/*
 * Checks the renderers made for a single frame by mesh draw calls: how their input is stored,
 * which list they join, how they follow their mesh, and how their memory is reused. A draw with a
 * null list goes to the scene's list, otherwise to the list given. Clearing a list destroys its
 * renderers, which then leave their mesh's user list and return their storage for the next ones.
 * The fixture supplies mesh data through a fake service and a matrix that moves everything by 10
 * along x.
 */
#include "Camera/IntermediateRenderer.h"
#include "Player/PlayerSeams.h"
#include "Scene/BoundsMath.h"

#include "CameraTestWorld.h"
#include "TestMesh.h"

namespace {

// Answers from the plain fields of the test mesh, so a test controls the submesh count, the bounds
// and the user list directly.
class TestMeshes final : public NullIntermediateMeshServices {
public:
    int GetSubMeshCount(Mesh& mesh) override { return mesh.subMeshCount; }
    AABB GetLocalBounds(Mesh& mesh) override { return mesh.bounds; }
    MeshUserList* GetUserList(Mesh& mesh) override { return &mesh.users; }
};

class IntermediateRendererTest : public CameraWorldTest {
protected:
    void SetUp() override {
        CameraWorldTest::SetUp();
        IntermediateMeshServicesSlot().Install(&m_Meshes);
        m_Matrix.SetTranslate(Vector3f(10, 0, 0));
    }
    void TearDown() override {
        // The renderers go first, while the mesh services and the world are still in place. The
        // steps run in the reverse order of SetUp.
        ClearSceneIntermediateRenderers();
        IntermediateMeshServicesSlot().Reset();
        CameraWorldTest::TearDown();
    }
    TestMeshes m_Meshes;
    Matrix4x4f m_Matrix;
};

TEST_F(IntermediateRendererTest, InitialisationStoresLayerSubMeshBoundsAndFlags) {
    Mesh mesh;
    struct Case {
        int layer, subMesh, storedLayer, storedSubMesh;
    };
    // Layers outside 0..31 are stored as 0 (40 and -1), while 31 is the highest one kept. Submesh
    // 5 is past the end of the mesh and -1 is before its start, and both are stored as 0.
    for (const Case c :
         {Case{40, 5, 0, 0}, Case{31, 1, 31, 1}, Case{3, -1, 3, 0}, Case{-1, 0, 0, 0}}) {
        MeshIntermediateRenderer* r =
            DrawMeshIntermediate(m_Matrix, &mesh, 77, c.layer, false, true, c.subMesh, nullptr);
        EXPECT_EQ(r->GetLayer(), c.storedLayer);
        EXPECT_EQ(r->GetSubMeshIndex(), c.storedSubMesh);
        EXPECT_EQ(r->GetSubsetIndex(0), c.storedSubMesh);
        // The shift uses an unsigned one, so layer 31 gives the top bit without signed overflow.
        EXPECT_EQ(r->GetLayerMask(), 1u << c.storedLayer);
        EXPECT_EQ(r->GetRendererType(), kRendererTypeIntermediate);
        EXPECT_EQ(r->GetMaterialCount(), 1);
        EXPECT_EQ(r->GetMaterial(0), 77);
        EXPECT_FALSE(r->GetCastShadows());
        EXPECT_TRUE(r->GetReceiveShadows());
        EXPECT_TRUE(r->IsVisibleInScene());
        EXPECT_EQ(r->GetBaseData().transformDirty, 0);
        const AABB& world = r->GetWorldAABB();
        // The local centre x of 1 plus the translation of 10. Extents do not change under a
        // translation.
        EXPECT_FLOAT_EQ(world.center.x, 11.0f);
        EXPECT_FLOAT_EQ(world.extent.z, 3.0f);
    }
    EXPECT_EQ(GetSceneIntermediateRenderers().Size(), 4u);
    // The node array keeps its own copy of the bounds beside the renderers, so it is checked
    // separately.
    EXPECT_EQ(GetSceneIntermediateRenderers().GetNodes()[0].bounds.center.x, 11.0f);
}

TEST_F(IntermediateRendererTest, ClearingDestroysEveryRendererAndEmptiesBothArrays) {
    Mesh mesh;
    for (int i = 0; i < 3; ++i)
        DrawMeshIntermediate(m_Matrix, &mesh, 1, 0, true, true, 0, nullptr);
    EXPECT_FALSE(mesh.users.IsEmpty());
    IntermediateRendererList& list = GetSceneIntermediateRenderers();
    ASSERT_EQ(list.Size(), 3u);
    // Clearing from index 0 removes everything. A higher index keeps the entries before it.
    list.ClearFrom(0);
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_TRUE(mesh.users.IsEmpty()); // the destructors left the mesh's user list
    // The player's per-frame step clears the scene's list.
    DrawMeshIntermediate(m_Matrix, &mesh, 1, 0, true, true, 0, nullptr);
    PlayerRenderModuleSlot().Get().ClearIntermediateRenderers();
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(IntermediateRendererTest, CameraListsAreSeparateAndPartialClearKeepsTheFront) {
    IntermediateRendererList cameraA;
    IntermediateRendererList cameraB;
    DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, &cameraA);
    // The explicit sorting order of 42 is stored as given, next to the caller's own bounds.
    MeshIntermediateRenderer* sorted =
        DrawMeshWithDistanceSorting(m_Matrix, nullptr, 42, AABB{}, 1, 2, true, true, 0, &cameraA);
    EXPECT_EQ(sorted->GetDistanceSortingOrder(), 42);
    EXPECT_EQ(cameraA.Size(), 2u);
    EXPECT_EQ(cameraB.Size(), 0u);
    EXPECT_EQ(GetSceneIntermediateRenderers().Size(), 0u);
    EXPECT_EQ(cameraA.GetNodes()[1].layer, 2u);
    EXPECT_EQ(cameraA.GetNodes()[1].occlusionIndex, -1);
    // Index 1 is the first one removed, so the renderer at index 0 survives.
    cameraA.ClearFrom(1);
    EXPECT_EQ(cameraA.Size(), 1u);
}

TEST_F(IntermediateRendererTest, DeletedMeshClearsTheRenderersMeshPointer) {
    auto mesh = std::make_unique<Mesh>();
    MeshIntermediateRenderer* a =
        DrawMeshIntermediate(m_Matrix, mesh.get(), 1, 0, true, true, 0, nullptr);
    MeshIntermediateRenderer* b =
        DrawMeshIntermediate(m_Matrix, mesh.get(), 1, 0, true, true, 1, nullptr);
    // A data change keeps the link to the mesh, and only the notice that the data is gone clears
    // it. The mesh object itself is still alive at this point, so the notice alone causes the
    // change.
    NotifyMeshUsers(mesh->users, kMeshDataChanged);
    EXPECT_EQ(a->GetMesh(), mesh.get());
    NotifyMeshUsers(mesh->users, kMeshDataGone);
    EXPECT_EQ(a->GetMesh(), nullptr);
    EXPECT_EQ(b->GetMesh(), nullptr);
    // A null mesh gives zero bounds.
    MeshIntermediateRenderer* c =
        DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, nullptr);
    EXPECT_EQ(c->GetBaseData().localAABB.extent.x, 0.0f);
}

TEST_F(IntermediateRendererTest, SteadyStateReusesPoolBlocks) {
    // Three frames of 500 renderers bring the pool to its working size before it is measured.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 500; ++i)
            DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, nullptr);
        ClearSceneIntermediateRenderers();
    }
    const int bubbles = GetIntermediateRendererPoolBubbleCount(0);
    // Without this check the comparison at the end could pass with zero on both sides.
    EXPECT_GT(bubbles, 0);
    for (int i = 0; i < 500; ++i)
        DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, nullptr);
    EXPECT_EQ(GetIntermediateRendererPoolBubbleCount(0), bubbles);
}

// A pooled renderer's overrides go to the next one made cleared, their storage kept.
TEST_F(IntermediateRendererTest, TheNextRendererStartsWithNoOverridesOnTheLastOnesStorage) {
    const float value[4] = {1, 2, 3, 4};
    MeshIntermediateRenderer* first =
        DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, nullptr);
    PropertyBlock& block = first->GetOverrides();
    for (int i = 0; i < 8; ++i)
        block.AddVector(100 + i, value);
    // Read after the last add, because storage that grows may move.
    const float* storage = block.GetValues();
    ClearSceneIntermediateRenderers();

    MeshIntermediateRenderer* next =
        DrawMeshIntermediate(m_Matrix, nullptr, 1, 0, true, true, 0, nullptr);
    // Checked before GetOverrides is called, so it shows what a new renderer has before anyone
    // asks for overrides.
    EXPECT_EQ(next->GetBaseData().customProperties, nullptr);
    PropertyBlock& again = next->GetOverrides();
    EXPECT_TRUE(again.IsEmpty());
    EXPECT_EQ(again.GetValueCount(), 0u);
    EXPECT_EQ(again.FindVector(100), nullptr);
    // Again eight vectors, so the kept storage is large enough and must not move. The names differ
    // from the first set, so finding 100 would reveal a leftover entry.
    for (int i = 0; i < 8; ++i)
        again.AddVector(200 + i, value);
    EXPECT_EQ(again.GetValues(), storage);
    EXPECT_EQ(again.GetRecordCount(), 8);
    EXPECT_EQ(again.FindVector(100), nullptr);
    ASSERT_NE(again.FindVector(207), nullptr);
    // Element 3 is the last of the four floats, so the whole vector was stored.
    EXPECT_EQ(again.FindVector(207)[3], 4.0f);
}

} // namespace

// The renderer component base: scene membership through the update list, visibility
// events, materials and sub-meshes, transform data, sorting and the serialized form.
#include "RendererTestWorld.h"

#include "Core/BaseObject/EngineMessages.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

class RendererBaseTest : public RendererTest {
protected:
    // Hands back the game object through go and the renderer as the result. AwakeFromLoad is left
    // to the test, so that it can first set the layer, transform or active state.
    TestMeshRenderer* MakeRenderer(GameObject*& go, bool active = true) {
        go = MakeGameObject("drawn", active);
        Add(*go, kTestMeshFilter); // records OnBecameVisible / OnBecameInvisible
        return static_cast<TestMeshRenderer*>(Add(*go, kTestMeshRenderer));
    }
};

// The user pointer is the vector given to AddEvent. In these tests code 0 arrives on becoming
// visible and 1 on becoming invisible.
void RecordEvent(void* user, Object*, int code) {
    static_cast<std::vector<std::string>*>(user)->push_back("event " + std::to_string(code));
}

TEST_F(RendererBaseTest, JoinsTheSceneAtTheNextUpdatePass) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Waking up only queues the renderer. The handle stays -1 until ProcessUpdateList asks the
    // scene for a node.
    EXPECT_EQ(r->GetSceneHandle(), -1);
    EXPECT_TRUE(r->IsInUpdateList());
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(r->IsInUpdateList());
    ASSERT_NE(r->GetSceneHandle(), -1);
    const RendererSceneNode& node = Scene().GetNode(r->GetSceneHandle());
    // The default localBounds of the test renderer, unchanged because the transform has no scale.
    EXPECT_EQ(node.bounds.extent, Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(node.dirty);

    // A locked scene refuses the node; the renderer stays out until the next registration.
    GameObject* other = nullptr;
    TestMeshRenderer* refused = MakeRenderer(other);
    refused->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Locking after AwakeFromLoad is early enough, since the scene is asked for a node only during
    // the update pass. SetUp unlocks it again for the next test.
    Scene().locked = true;
    Renderer::ProcessUpdateList();
    EXPECT_EQ(refused->GetSceneHandle(), -1);
}

TEST_F(RendererBaseTest, DisablingAVisibleRendererFiresInvisibleThenTheHookTwice) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    Renderer::ProcessUpdateList();
    std::vector<std::string> events;
    r->AddEvent(&RecordEvent, &events);
    // Called by hand, since nothing in this test culls or draws. It reaches both observers: the
    // event callback and, through the message, the mesh filter.
    r->BecameVisible();
    EXPECT_TRUE(r->IsVisibleInScene());
    EXPECT_EQ(events, (std::vector<std::string>{"event 0"}));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"drawn OnBecameVisible"}));
    events.clear();
    Messages().clear();
    // Disabling takes the renderer out of the scene at once, with no update pass in between. The
    // message is sent once, whereas the event callback runs twice with code 1, and the
    // expectations below pin down both counts.
    r->SetEnabled(false);
    EXPECT_EQ(r->GetSceneHandle(), -1);
    // The removed node is still stored in the test scene, so the live count is checked and not the
    // number of nodes.
    EXPECT_EQ(Scene().LiveCount(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"drawn OnBecameInvisible"}));
    EXPECT_EQ(events, (std::vector<std::string>{"event 1", "event 1"}));
    // The renderer lives until TearDown but the vector ends with this body, so the callback has to
    // go now. It is identified by the same function and user pointer that were added.
    r->RemoveEvent(&RecordEvent, &events);
}

TEST_F(RendererBaseTest, InactiveObjectsAndHiddenRenderersStayOut) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go, false);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    // On an inactive game object the wake-up does not even queue the renderer.
    EXPECT_FALSE(r->IsInUpdateList());
    go->Activate();
    // Hidden while its object is active: the update pass runs, yet the renderer gets no node.
    r->SetVisible(false);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    Renderer::ProcessUpdateList();
    EXPECT_EQ(r->GetSceneHandle(), -1);
    // Showing it again is enough to queue it, without another AwakeFromLoad.
    r->SetVisible(true);
    Renderer::ProcessUpdateList();
    EXPECT_NE(r->GetSceneHandle(), -1);
    // Deactivation removes the node immediately, like disabling does.
    go->Deactivate(kNormalDeactivate);
    EXPECT_EQ(r->GetSceneHandle(), -1);
}

TEST_F(RendererBaseTest, TransformChangesQueueTheNodeOnce) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    Renderer::ProcessUpdateList();
    TransformOf(*go)->SetLocalPosition(Vector3f(1, 2, 3));
    TransformOf(*go)->SetLocalPosition(Vector3f(2, 2, 3));
    // The second move finds the node already marked dirty and adds no entry. The test scene never
    // empties this list itself, so the entries count the markings.
    EXPECT_EQ(Scene().dirty, (std::vector<int>{r->GetSceneHandle()}));
    // The bounds are worked out from the latest position, x = 2, not from the one that first
    // marked the node.
    EXPECT_EQ(r->GetWorldAABB().center, Vector3f(2, 2, 3));
    // A sub-mesh change marks it again only after the node was refreshed.
    r->UpdateSceneRegistration();
    r->SetSubsetIndex(0, 0);
    // Refreshing the node cleared its mark, so the sub-mesh change appends the same handle a
    // second time.
    EXPECT_EQ(Scene().dirty.size(), 2u);
}

TEST_F(RendererBaseTest, LayerChangesReachTheSceneNode) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    // Set before the renderer joins, so this layer has to be picked up when the node is created.
    // The later change to 7 must reach the existing node without an update pass.
    go->SetLayer(4);
    r->AwakeFromLoad(kDefaultAwakeFromLoad);
    Renderer::ProcessUpdateList();
    ASSERT_NE(r->GetSceneHandle(), -1);
    EXPECT_EQ(Scene().GetNode(r->GetSceneHandle()).layer, 4u);
    go->SetLayer(7);
    EXPECT_EQ(Scene().GetNode(r->GetSceneHandle()).layer, 7u);
    // Bit 0x10 of the supported message mask switches the cull callback on, and a mask without it
    // switches the callback off again.
    r->SupportedMessagesDidChange(0x10);
    EXPECT_TRUE(Scene().GetNode(r->GetSceneHandle()).needsCullCallback);
    r->SupportedMessagesDidChange(0);
    EXPECT_FALSE(Scene().GetNode(r->GetSceneHandle()).needsCullCallback);
}

TEST_F(RendererBaseTest, SubsetIndicesAndMaterialSlots) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    EXPECT_EQ(r->GetMaterialCount(), 1);
    r->SetMaterialCount(3);
    // Slots that were given no index map to the sub-mesh of the same number.
    EXPECT_EQ(r->GetSubsetIndex(2), 2);
    // The dirty flag is cleared by hand so that the next check sees only the effect of the call in
    // between.
    r->GetBaseData().boundsDirty = 0;
    r->SetSubsetIndex(7, 9); // outside: ignored, but still marked dirty
    EXPECT_EQ(
        std::vector<std::uint32_t>(r->GetSubsetIndices().begin(), r->GetSubsetIndices().end()),
        (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(r->GetBaseData().boundsDirty, 1);
    r->SetSubsetIndex(1, 5);
    EXPECT_EQ(r->GetSubsetIndex(1), 5);
    r->GetBaseData().boundsDirty = 0;
    r->SetMaterialCount(3); // same count: nothing, not even dirty
    EXPECT_EQ(r->GetBaseData().boundsDirty, 0);
    // The added slot 3 starts with index 3, although slot 1 was changed to 5 before.
    r->SetMaterialCount(4);
    EXPECT_EQ(r->GetSubsetIndex(3), 3);
    r->ClearSubsetIndices();
    EXPECT_TRUE(r->GetSubsetIndices().empty());
}

TEST_F(RendererBaseTest, MaterialInstancePastTheEndGrowsTheSlots) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    TestAsset* shared = MakeAsset(kTestMaterial, "Stone");
    r->SetMaterial(shared->GetInstanceID(), 0);
    // Were the slots to grow here, the count of 3 expected further down would be 6.
    r->SetMaterial(shared->GetInstanceID(), 5); // past the count: ignored
    const int copy = r->GetMaterialInstance(0);
    EXPECT_NE(copy, shared->GetInstanceID());
    EXPECT_STREQ(static_cast<TestAsset*>(FindObjectByInstanceIDNoLock(copy))->GetName(),
                 "Stone (Instance)");
    // CreateInstance recognizes its copy by the owner ID stored in it and returns the same
    // material.
    EXPECT_EQ(r->GetMaterialInstance(0), copy); // already the renderer's own
    // Only slot 0 exists at this point, so asking for slot 2 grows the count to 3. Slot 1 stays 0,
    // and slot 2 has no source material, which is why its copy gets the default name.
    const int fresh = r->GetMaterialInstance(2);
    EXPECT_EQ(r->GetMaterialCount(), 3);
    EXPECT_EQ(r->GetMaterial(2), fresh);
    EXPECT_EQ(r->GetMaterial(1), 0);
    EXPECT_STREQ(static_cast<TestAsset*>(FindObjectByInstanceIDNoLock(fresh))->GetName(),
                 "Default-Diffuse (Instance)");
}

TEST_F(RendererBaseTest, StaticBatchRootFallsBackToTheDefaultRoot) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    TransformOf(*go)->SetLocalPosition(Vector3f(5, 0, 0));
    // Without sub-mesh indices the renderer is not batched and uses its own transform.
    EXPECT_EQ(&r->GetStaticBatchRootOrTransform(), TransformOf(*go));
    r->SetSubsetIndex(0, 0); // statically batched now
    // This ID belongs to no object, so the lookup falls back to the default root.
    r->SetStaticBatchRoot(123456);
    Transform& root = r->GetStaticBatchRootOrTransform();
    EXPECT_EQ(&root, Renderer::GetDefaultStaticBatchRoot());
    ASSERT_NE(Renderer::GetDefaultStaticBatchRoot(), nullptr);
    // The default root sits at the origin, so the renderer's own offset of 5 no longer counts.
    EXPECT_EQ(r->GetWorldAABB().center, Vector3f(0, 0, 0));
    GameObject* other = MakeGameObject("root");
    TransformOf(*other)->SetLocalPosition(Vector3f(0, 7, 0));
    r->SetStaticBatchRoot(TransformOf(*other)->GetInstanceID());
    // The bounds were already computed with the former root, so the transform is marked dirty to
    // have them computed again.
    r->SetTransformDirty();
    EXPECT_EQ(r->GetWorldAABB().center, Vector3f(0, 7, 0));
    // The default root is shared by later tests as well, since TearDown leaves it alive.
    EXPECT_EQ(Renderer::GetDefaultStaticBatchRoot()->GetGameObjectPtr()->GetHideFlags(), 13u);
}

TEST_F(RendererBaseTest, LightProbeAnchor) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    // With no anchor the position passed in comes back unchanged; once an anchor is set, its
    // position replaces it.
    EXPECT_EQ(r->GetLightProbeInterpolationPosition(Vector3f(1, 1, 1)), Vector3f(1, 1, 1));
    GameObject* anchor = MakeGameObject("anchor");
    TransformOf(*anchor)->SetLocalPosition(Vector3f(3, 4, 5));
    r->SetLightProbeAnchor(TransformOf(*anchor)->GetInstanceID());
    EXPECT_EQ(r->GetLightProbeInterpolationPosition(Vector3f(1, 1, 1)), Vector3f(3, 4, 5));
}

TEST_F(RendererBaseTest, SortKeyAndLightmapSettings) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    r->SetSortingOrder(-1);
    r->SetSortingLayerIndex(3);
    // The sorting order fills the upper 16 bits and the layer index the lower 16: -1 gives 0xFFFF
    // and 3 gives 0x0003.
    EXPECT_EQ(static_cast<std::uint32_t>(r->GetBaseData().sortKey), 0xFFFF0003u);
    r->SetLightmapIndex(-1);
    // The index is kept in one byte, so -1 reads back as 255.
    EXPECT_EQ(r->GetBaseData().lightmapIndex, 255);
    r->SetLightmapIndex(7);
    EXPECT_EQ(r->GetBaseData().lightmapIndex, 7);
    // 300 does not fit in the byte. The scripting setter logs an error and stores 255, where plain
    // truncation would have left 300 - 256 = 44.
    r->SetLightmapIndexScripting(300);
    EXPECT_EQ(r->GetBaseData().lightmapIndex, 255);
    EXPECT_NE(std::find(Logs().begin(), Logs().end(), "Lightmap index must be less than 256"),
              Logs().end());
    r->SetLightmapTilingOffset(Vector4f(2, 3, 4, 5));
    EXPECT_EQ(r->GetBaseData().lightmapTilingOffset.z, 4.0f);
}

TEST_F(RendererBaseTest, NonUniformScaleMovesIntoTheLocalBounds) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    TransformOf(*go)->SetLocalScale(Vector3f(2, 3, 4));
    TransformOf(*go)->SetLocalPosition(Vector3f(1, 0, 0));
    const AABB world = r->GetWorldAABB();
    EXPECT_EQ(world.center, Vector3f(1, 0, 0));
    // Half extents of 0.5 times the scale (2, 3, 4) give (1, 1.5, 2).
    EXPECT_EQ(world.extent, Vector3f(1, 1.5f, 2));
    // The world matrix is rotation and translation only; the local bounds carry the scale.
    EXPECT_EQ(r->GetBaseData().localAABB.extent, Vector3f(1, 1.5f, 2));
    EXPECT_EQ(r->GetBaseData().worldMatrix[0], 1.0f);
    // With the scale already in the local bounds, nothing is left for the uniform scale to undo,
    // so its inverse is 1.
    EXPECT_EQ(r->GetBaseData().inverseUniformScale, 1.0f);

    TransformOf(*go)->SetLocalScale(Vector3f(2, 2, 2));
    const AABB uniform = r->GetWorldAABB();
    EXPECT_EQ(uniform.extent, Vector3f(1, 1, 1));
    // A uniform scale is kept apart from the bounds: the factor 2 is stored as its inverse, 1 / 2.
    EXPECT_FLOAT_EQ(r->GetBaseData().inverseUniformScale, 0.5f);
}

TEST_F(RendererBaseTest, NewLocalBoundsKeepTheTransformsScale) {
    const struct {
        Vector3f scale;
        Vector3f worldExtent; // of local bounds with extents (1, 1, 1)
    } cases[] = {
        {Vector3f(2, 3, 4), Vector3f(2, 3, 4)}, // non-uniform: the scale moved into the bounds
        {Vector3f(2, 2, 2), Vector3f(2, 2, 2)}, // uniform
        {Vector3f(1, 1, 1), Vector3f(1, 1, 1)},
    };
    for (const auto& c : cases) {
        GameObject* go = nullptr;
        TestMeshRenderer* r = MakeRenderer(go);
        TransformOf(*go)->SetLocalScale(c.scale);
        TransformOf(*go)->SetLocalPosition(Vector3f(5, 0, 0));
        // Settles the transform data using the default bounds, so that the second call starts with
        // a clean transform. The result itself is not needed.
        r->GetWorldAABB();
        // Only the bounds change (a new mesh): the transform is not dirty.
        r->localBounds = AABB{Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
        // Changing localBounds alone goes unnoticed; this flag is what requests the new bounds.
        r->GetBaseData().boundsDirty = 1;
        const AABB world = r->GetWorldAABB();
        EXPECT_EQ(world.center, Vector3f(5, 0, 0)) << c.scale.x << "," << c.scale.y;
        // In the first case the extents would stay (1, 1, 1) if the scale were applied only when
        // the transform changes.
        EXPECT_EQ(world.extent, c.worldExtent) << c.scale.x << "," << c.scale.y;
    }
}

TEST_F(RendererBaseTest, PropertyBlockIsCreatedOnce) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    // This getter never creates the block, while GetPropertyBlock creates it on first use and
    // returns the same one afterwards.
    EXPECT_EQ(r->GetPropertyBlockIfExists(), nullptr);
    PropertyBlock* block = r->GetPropertyBlock();
    EXPECT_EQ(r->GetPropertyBlock(), block);
    EXPECT_EQ(r->GetBaseData().customProperties, block);
    EXPECT_TRUE(block->IsEmpty());
}

TEST_F(RendererBaseTest, StreamFormRoundTrips) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    r->SetMaterialCount(2);
    // The negative IDs need no matching objects, because only the numbers have to survive the
    // round trip.
    r->SetMaterial(-40, 0);
    r->SetMaterial(-42, 1);
    r->SetSubsetIndex(1, 3);
    r->SetStaticBatchRoot(-50);
    r->SetLightProbeAnchor(-52);
    r->SetSortingOrder(-2);
    r->SetEnabled(false);
    r->SetLightmapIndex(9);
    std::vector<std::uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        r->TransferWrite(write);
        // Finishes the cached writer, so the size of the byte vector is checked only after this.
        write.GetCachedWriter().CompleteWriting();
    }
    // m_GameObject (8), 4 flag bytes, tiling (16), materials (4 + 2 * 8), subsets (4 + 2 * 4),
    // batch root (8), light probes (1 + 3), anchor (8), layer (4), order (2 + 2).
    ASSERT_EQ(bytes.size(), 8u + 4 + 16 + 20 + 12 + 8 + 4 + 8 + 4 + 4);
    // The game object reference takes bytes 0 to 7, so the four one-byte fields are at 8 to 11,
    // with m_Enabled first and m_LightmapIndex last.
    EXPECT_EQ(bytes[8], 0);  // m_Enabled
    EXPECT_EQ(bytes[11], 9); // m_LightmapIndex
    GameObject* other = nullptr;
    TestMeshRenderer* back = MakeRenderer(other);
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        back->TransferRead(read);
        read.GetCachedReader().End();
    }
    // Reading replaced the owner as well, so the second renderer now names the first one's game
    // object.
    EXPECT_EQ(back->GetGameObjectInstanceID(), go->GetInstanceID());
    // The component list of the second game object still holds this renderer. TearDown looks for
    // it through the owner, so the two must agree again.
    back->SetGameObjectInternal(other); // it stays attached where it is
    EXPECT_FALSE(back->GetEnabled());
    EXPECT_EQ(back->GetMaterialCount(), 2);
    EXPECT_EQ(back->GetMaterial(1), -42);
    EXPECT_EQ(back->GetSubsetIndex(1), 3);
    EXPECT_EQ(back->GetLightProbeAnchor(), -52);
    EXPECT_EQ(back->GetSortingOrder(), -2);
    EXPECT_EQ(back->GetBaseData().lightmapIndex, 9);
}

TEST_F(RendererBaseTest, TypeTreeFieldsInOrder) {
    GameObject* go = nullptr;
    TestMeshRenderer* r = MakeRenderer(go);
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, r, sizeof(TestMeshRenderer));
    r->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "MeshRenderer");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    const std::vector<std::string> expected = {"m_GameObject:PPtr<GameObject>",
                                               "m_Enabled:bool",
                                               "m_CastShadows:bool",
                                               "m_ReceiveShadows:bool",
                                               "m_LightmapIndex:UInt8",
                                               "m_LightmapTilingOffset:Vector4f",
                                               "m_Materials:vector",
                                               "m_SubsetIndices:vector",
                                               "m_StaticBatchRoot:PPtr<Transform>",
                                               "m_UseLightProbes:bool",
                                               "m_LightProbeAnchor:PPtr<Transform>",
                                               "m_SortingLayerID:unsigned int",
                                               "m_SortingOrder:SInt16"};
    // The component's owner reference may be described without a wrapper node.
    std::vector<std::string> tail(names.end() - static_cast<long>(expected.size() - 1),
                                  names.end());
    // Compares the last 12 of the 13 expected entries, counted from the end, so the form of the
    // owner reference does not matter.
    EXPECT_EQ(tail, std::vector<std::string>(expected.begin() + 1, expected.end()));
    const TypeTree* tiling = FindTypeTreeNodeByPath(tree, "m_LightmapTilingOffset");
    ASSERT_NE(tiling, nullptr);
    EXPECT_EQ(tiling->m_MetaFlag & 0x200000u, 0x200000u);
    // This mask has two bits, and comparing with the whole mask requires both to be set.
    EXPECT_EQ(tiling->m_MetaFlag & 0x800001u, 0x800001u);
    // The elements of a vector are described below its Array node, under the name data.
    const TypeTree* material = FindTypeTreeNodeByPath(tree, "m_Materials.Array.data");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_Type, "PPtr<Material>");
}

} // namespace

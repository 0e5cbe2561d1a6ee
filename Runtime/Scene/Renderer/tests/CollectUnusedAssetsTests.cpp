// The collector over small graphs of assets with roots: exactly the unreferenced objects
// are deleted, and the report says how many.
#include "RendererTestWorld.h"

#include "Core/BaseObject/GameManager.h"
#include "Scene/DestroyObject.h"

#include <algorithm>

namespace {

class CollectorTest : public RendererTest {
protected:
    // A persistent asset, as if read from a serialized file.
    TestAsset* Persistent(int classID, const std::string& name, int instanceID = 0) {
        TestAsset* asset = MakeAsset(classID, name, instanceID);
        asset->SetIsPersistent(true);
        return asset;
    }
    std::string Report() const {
        for (const std::string& line : Console())
            if (line.find("Unloading") != std::string::npos)
                return line;
        return "";
    }
};

TEST_F(CollectorTest, ReportsExactlyTheUnreferencedAssets) {
    // Scene: a mesh renderer using material A (which uses texture T) and a mesh filter
    // using mesh M. Unreferenced: material B with its texture U, a run-time material R.
    GameObject* go = MakeGameObject("scene object");
    auto* renderer = static_cast<TestMeshRenderer*>(Add(*go, kTestMeshRenderer));
    auto* filter = static_cast<TestReferenceComponent*>(Add(*go, kTestMeshFilter));
    TestAsset* texture = Persistent(kTestTexture2D, "T");
    TestAsset* material = Persistent(kTestMaterial, "A");
    material->references = {texture->GetInstanceID()};
    TestAsset* mesh = Persistent(kTestMesh, "M");
    TestAsset* otherTexture = Persistent(kTestTexture2D, "U");
    TestAsset* otherMaterial = Persistent(kTestMaterial, "B");
    otherMaterial->references = {otherTexture->GetInstanceID()};
    TestAsset* runtimeMaterial = MakeAsset(kTestMaterial, "R");
    TestAsset* keptMaterial = MakeAsset(kTestMaterial, "kept");
    keptMaterial->SetHideFlags(kDontSave);
    renderer->SetMaterial(material->GetInstanceID(), 0);
    filter->reference = mesh->GetInstanceID();
    const int doomed[] = {otherTexture->GetInstanceID(), otherMaterial->GetInstanceID(),
                          runtimeMaterial->GetInstanceID()};
    const int survivors[] = {texture->GetInstanceID(), material->GetInstanceID(),
                             mesh->GetInstanceID(),    keptMaterial->GetInstanceID(),
                             go->GetInstanceID(),      renderer->GetInstanceID()};

    CollectUnusedAssets(true);
    for (int id : doomed)
        EXPECT_FALSE(Alive(id)) << id;
    for (int id : survivors)
        EXPECT_TRUE(Alive(id)) << id;
    EXPECT_NE(Report().find("Unloading 3 unused Assets to reduce memory usage."), std::string::npos)
        << Report();
    EXPECT_EQ(CollectorHooks().streamsUnloaded, 1);
    const auto timing = std::find_if(Console().begin(), Console().end(), [](const std::string& l) {
        return l.rfind("Total: ", 0) == 0;
    });
    ASSERT_NE(timing, Console().end());
    EXPECT_NE(timing->find(" ms  DeleteObjects: "), std::string::npos);

    // Once the renderer is gone, its material and texture go with the next collection.
    const int materialID = material->GetInstanceID();
    const int textureID = texture->GetInstanceID();
    const int meshID = mesh->GetInstanceID();
    go->RemoveComponentAtIndex(go->GetComponentIndex(renderer));
    DestroySingleObject(renderer);
    CollectUnusedAssets(true);
    EXPECT_FALSE(Alive(materialID));
    EXPECT_FALSE(Alive(textureID));
    EXPECT_TRUE(Alive(meshID));
}

TEST_F(CollectorTest, AssetBundlesAreKeptButNotTraced) {
    TestAsset* bundle = Persistent(kTestAssetBundle, "bundle");
    TestAsset* inside = Persistent(kTestTexture2D, "inside");
    const int insideID = inside->GetInstanceID();
    bundle->references = {insideID};
    CollectUnusedAssets(false);
    EXPECT_TRUE(Alive(bundle->GetInstanceID()));
    EXPECT_FALSE(Alive(insideID));
}

TEST_F(CollectorTest, ScriptReachableObjectsAreRoots) {
    // An object a script still reaches keeps what it references (traced by its remap).
    TestAsset* fromScript = MakeAsset(kTestMaterial, "held by a script");
    TestAsset* chained = Persistent(kTestTexture2D, "held through it");
    fromScript->references = {chained->GetInstanceID()};
    const int unreachableID = MakeAsset(kTestMaterial, "unreachable")->GetInstanceID();
    const int fromScriptID = fromScript->GetInstanceID();
    const int chainedID = chained->GetInstanceID();
    CollectorHooks().liveWrapperIDs = {fromScriptID};
    CollectUnusedAssets(true);
    EXPECT_TRUE(Alive(fromScriptID));
    EXPECT_TRUE(Alive(chainedID));
    EXPECT_FALSE(Alive(unreachableID));
    // Without the script pass scripts keep nothing.
    CollectUnusedAssets(false);
    EXPECT_FALSE(Alive(fromScriptID));
}

TEST_F(CollectorTest, DetachedScriptBehaviourUnloadsFirst) {
    auto* orphan = static_cast<TestFerroxBehaviour*>(
        CreateObjectFromClassID(kTestFerroxBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    GameObject* go = MakeGameObject("scripted");
    auto* attached = static_cast<TestFerroxBehaviour*>(Add(*go, kTestFerroxBehaviour));
    TestAsset* script = Persistent(kTestMaterial, "script asset");
    attached->script = script->GetInstanceID();
    const int orphanID = orphan->GetInstanceID();
    CollectUnusedAssets(true);
    EXPECT_FALSE(Alive(orphanID));
    EXPECT_EQ(CollectorHooks().unloaded, (std::vector<int>{orphanID}));
    EXPECT_TRUE(Alive(attached->GetInstanceID()));
    EXPECT_TRUE(Alive(script->GetInstanceID()));
}

TEST_F(CollectorTest, DirectTableAndHashMapAgree) {
    // Positive IDs up to 63998 use the direct table, 64000 and above the hash map.
    for (int base : {63990, 64000}) {
        GameObject* go = MakeGameObject("holder");
        auto* collider = static_cast<TestReferenceComponent*>(Add(*go, kTestBoxCollider));
        TestAsset* used = Persistent(kTestMaterial, "used", base + 2);
        TestAsset* unused = Persistent(kTestMaterial, "unused", base + 4);
        TestAsset* low = Persistent(kTestMaterial, "low", 2000);
        collider->reference = used->GetInstanceID();
        CollectUnusedAssets(false);
        EXPECT_TRUE(Alive(base + 2)) << base;
        EXPECT_FALSE(Alive(base + 4)) << base;
        EXPECT_FALSE(Alive(2000)) << base;
        (void)unused;
        (void)low;
    }
}

TEST_F(CollectorTest, TheLargestInstanceIDIsFoundOnBothSidesOfTheDirectTableLimit) {
    // The referenced asset holds the largest positive ID: 63999 is the last slot of a 64000-slot
    // direct table, 64000 goes through the hash map. Either way it must be found and kept.
    for (int largest : {63999, 64000, 64001}) {
        SCOPED_TRACE(largest);
        GameObject* go = MakeGameObject("holder");
        auto* collider = static_cast<TestReferenceComponent*>(Add(*go, kTestBoxCollider));
        Persistent(kTestMaterial, "unused", largest - 1);
        collider->reference = Persistent(kTestMaterial, "used", largest)->GetInstanceID();
        CollectUnusedAssets(false);
        EXPECT_TRUE(Alive(largest));
        EXPECT_FALSE(Alive(largest - 1));
        DestroyObjectHighLevel(go);
        CollectUnusedAssets(false);
        EXPECT_FALSE(Alive(largest));
    }
}

TEST_F(CollectorTest, AnObjectLoadedWhileMarkingIsReportedAndSurvives) {
    // Visiting a held asset's references reads another object in (as resolving a reference
    // from its file does): the collection reports it and goes on; the newcomer is no candidate.
    GameObject* go = MakeGameObject("holder");
    auto* collider = static_cast<TestReferenceComponent*>(Add(*go, kTestBoxCollider));
    TestAsset* held = Persistent(kTestMaterial, "held");
    collider->reference = held->GetInstanceID();
    int loadedID = 0;
    held->onRemap = [&loadedID] {
        if (loadedID == 0)
            loadedID = MakeAsset(kTestTexture2D, "read while marking")->GetInstanceID();
    };
    const int unusedID = Persistent(kTestMaterial, "unused")->GetInstanceID();
    CollectUnusedAssets(false);
    ASSERT_NE(loadedID, 0);
    EXPECT_TRUE(Alive(loadedID));
    EXPECT_TRUE(Alive(held->GetInstanceID()));
    EXPECT_FALSE(Alive(unusedID));
    EXPECT_NE(std::find(Logs().begin(), Logs().end(),
                        "UnloadUnusedAssets incorrect caused some assets to load. This can easily "
                        "cause deadlocks or crashes."),
              Logs().end());
    // A collection that loads nothing reports nothing.
    Logs().clear();
    held->onRemap = nullptr;
    CollectUnusedAssets(false);
    EXPECT_TRUE(Logs().empty());
}

TEST_F(CollectorTest, GameObjectsAndTransformsOfTheSceneAreNeverCandidates) {
    GameObject* lonely = MakeGameObject("no components but a transform", false);
    CollectUnusedAssets(false);
    EXPECT_TRUE(Alive(lonely->GetInstanceID()));
    EXPECT_TRUE(Alive(TransformOf(*lonely)->GetInstanceID()));
    EXPECT_NE(Renderer::GetDefaultStaticBatchRoot(), nullptr);
}

TEST_F(CollectorTest, DeleteObjectsByInstanceIDSkipsAbsentIDs) {
    const int ids[] = {MakeAsset(kTestMaterial, "a")->GetInstanceID(), 999998, 0};
    DeleteObjectsByInstanceID(ids, 3);
    EXPECT_FALSE(Alive(ids[0]));
}

} // namespace

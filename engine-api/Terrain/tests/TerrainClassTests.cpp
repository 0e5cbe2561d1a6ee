// The script terrain classes end to end: the real "OndraEngine" image over the registered
// terrain bodies. A Terrain keeps its settings in its own fields and pushes all sixteen into
// the native instance it makes on first use; enabling and disabling drive the terrain
// manager's active list; handles outlive nothing; ReconnectTerrainData puts terrains back in
// step with their data; the terrain collider takes its data from scripts.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Shaders/Material.h"
#include "Terrain/ScriptBindings/TerrainBindings.h"
#include "Terrain/TerrainCollider.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainInstance.h"
#include "Terrain/TerrainManager.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Terrain/Terrain.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace S = OndraEngine;
using ferrox::Ref;

// The casts down to Script are unchecked, so the caller must name the script class that matches
// the native object's real class.
template <class Script> Ref<Script> Wrap(::Object* native) {
    return Ref<Script>(
        static_cast<Script*>(static_cast<System::Object*>(GetScriptingWrapperForObject(native))));
}

// The script runtime is started once for the suite, while each test boots and tears down its own
// engine world. Handle counts are therefore compared with a value taken inside the test rather
// than with fixed numbers.
class TerrainClassTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterInternalCallsAndModules();
        // Static, so the table stays valid after this function returns.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &TerrainModule(),
                           &TerrainBindingsModule()};
        // The lambda captures this and hands out the address of m_Device, so the fixture must
        // outlive the world. The uninstall step clears both device pointers again, leaving none to
        // a device that dies with the fixture.
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Runs again for each test, now with a booted world; the suite's call came before any
        // world existed.
        RegisterInternalCallsAndModules();
        {
            // The capture lives only to the end of this block, so it takes the manager's start-up
            // messages and is gone before a test opens a capture of its own.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            // The names must be in place before AwakeFromLoad runs on the manager.
            manager->m_AssemblyNames = {"OndraEngine.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed, and then the manager may never
        // have been made. It is destroyed before the world, while the engine it belongs to still
        // exists.
        if (manager != nullptr)
            DestroySingleObject(manager);
        world.reset();
    }
    // A game object with a script Terrain (enabled on adding).
    Ref<S::Terrain> MakeTerrain(const char* name, ::TerrainData* data = nullptr) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        Ref<S::GameObject> script = Wrap<S::GameObject>(go);
        Ref<S::Terrain> terrain = script->AddComponent<S::Terrain>();
        EXPECT_NE(terrain.Get(), nullptr);
        if (data != nullptr)
            terrain->set_terrainData(Wrap<S::TerrainData>(data).Get());
        return terrain;
    }
    // Looks up the stored handle without creating anything, and gives null when no instance holds
    // it. After OnDestroy, call an accessor first if an instance is wanted.
    static TerrainInstance* Native(S::Terrain& terrain) {
        return FindTerrainInstance(terrain.m_TerrainInstance);
    }
    // The smallest consistent heightmap the tests need. The array lengths must follow the sizes:
    // 17 x 17 samples make the 289 heights, so changing one means changing the other.
    static ::TerrainData* MakeData() {
        auto* data = CreateObjectOfClass<::TerrainData>(::TerrainData::kClassID);
        Heightmap& map = data->GetHeightmap();
        map.SetSizes(17, 17, 0);
        map.SetScale(Vector3f(1, 10, 1));
        map.GetHeights().assign(289, 0);
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
        return data;
    }

    // Declared before world, so that even without TearDown's explicit reset the world would be
    // destroyed first and the device after it.
    NullGfxDevice m_Device;
    std::unique_ptr<EngineWorld> world;
    FerroxManager* manager = nullptr;
};

// Also checks that relative and aliased setters end in the same stored values as the plain ones.
TEST_F(TerrainClassTest, ANewTerrainReadsTheDefaults) {
    Ref<S::Terrain> t = MakeTerrain("Terrain");
    EXPECT_FLOAT_EQ(t->get_treeDistance(), 5000.0f);
    EXPECT_EQ(t->get_lightmapIndex(), -1);
    EXPECT_EQ(t->get_lightmapSize(), 1024);
    EXPECT_EQ(t->get_heightmapMaximumLOD(), 0);
    EXPECT_TRUE(t->get_drawTreesAndFoliage());
    EXPECT_FLOAT_EQ(t->get_basemapDistance(), 1000.0f);
    EXPECT_EQ(t->get_editorRenderFlags(), S::TerrainRenderFlags::all);
    t->set_splatmapDistance(250.0f);
    EXPECT_FLOAT_EQ(t->get_basemapDistance(), 250.0f) << "one setting under two names";
    t->ShiftLightmapIndex(3);
    EXPECT_EQ(t->get_lightmapIndex(), 2);
    EXPECT_EQ(Native(*t)->m_LightmapIndex, 2);
}

// The numeric settings get values that differ from each other, so two settings swapped on the way
// to the native side would show up as a mismatch.
TEST_F(TerrainClassTest, TheFirstUsePushesEverySetting) {
    ::TerrainData* data = MakeData();
    auto* material = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    Ref<S::Terrain> t = MakeTerrain("Terrain");
    // Enabling the terrain in MakeTerrain has already made an instance with the defaults, so it
    // has to go before creation can be observed.
    t->OnDestroy(); // no instance now: the next use makes one
    ASSERT_EQ(t->m_TerrainInstance, nullptr);
    // The fields are written directly from here on, because a setter could create the instance
    // before the remaining fields have their values.
    t->m_TerrainData = Wrap<S::TerrainData>(data);
    t->m_TreeDistance = 1;
    t->m_TreeBillboardDistance = 2;
    t->m_TreeCrossFadeLength = 3;
    t->m_TreeMaximumFullLODCount = 4;
    t->m_DetailObjectDistance = 5;
    t->m_DetailObjectDensity = 0.5f;
    t->m_HeightmapPixelError = 7;
    t->m_SplatMapDistance = 8;
    t->m_HeightmapMaximumLOD = 9;
    t->m_CastShadows = false;
    t->m_LightmapIndex = 11;
    t->m_LightmapSize = 12;
    t->m_DrawTreesAndFoliage = false;
    t->m_CollectDetailPatches = false;
    t->m_MaterialTemplate = Wrap<S::Material>(material);
    // This read is the first use: it creates the instance that the lookup below then finds.
    EXPECT_FLOAT_EQ(t->get_treeDistance(), 1.0f);
    TerrainInstance* n = Native(*t);
    ASSERT_NE(n, nullptr);
    // The native instance refers to data and material by instance ID, hence the comparison of IDs
    // and not of pointers.
    EXPECT_EQ(n->m_TerrainData, data->GetInstanceID());
    EXPECT_EQ(n->m_TreeDistance, 1.0f);
    EXPECT_EQ(n->m_TreeBillboardDistance, 2.0f);
    EXPECT_EQ(n->m_TreeCrossFadeLength, 3.0f);
    EXPECT_EQ(n->m_TreeMaximumFullLODCount, 4);
    EXPECT_EQ(n->m_DetailObjectDistance, 5.0f);
    EXPECT_EQ(n->m_DetailObjectDensity, 0.5f);
    EXPECT_EQ(n->m_HeightmapPixelError, 7.0f);
    EXPECT_EQ(n->m_BasemapDistance, 8.0f);
    EXPECT_EQ(n->m_HeightmapMaximumLOD, 9);
    EXPECT_FALSE(n->m_CastShadows);
    EXPECT_EQ(n->m_LightmapIndex, 11);
    EXPECT_EQ(n->m_LightmapSize, 12);
    EXPECT_FALSE(n->m_DrawTreesAndFoliage);
    EXPECT_FALSE(n->m_CollectDetailPatches);
    EXPECT_EQ(n->m_MaterialTemplate, material->GetInstanceID());
    // The script field stays the truth: a native value changed behind its back is put right.
    n->m_TreeDistance = 99;
    // The order matters: the getter does the repair, so the native member can be checked only
    // after it has run.
    EXPECT_FLOAT_EQ(t->get_treeDistance(), 1.0f);
    EXPECT_EQ(n->m_TreeDistance, 1.0f);
}

// Both terrains are enabled as they are added, so the list holds them in the order A, B and the
// later one is the active terrain.
TEST_F(TerrainClassTest, EnablingMakesTheTerrainActiveAndDisablingLeavesNone) {
    Ref<S::Terrain> a = MakeTerrain("A");
    Ref<S::Terrain> b = MakeTerrain("B");
    EXPECT_EQ(S::Terrain::get_activeTerrain().Get(), b.Get());
    ferrox::ArrayRef<Ref<S::Terrain>> all = S::Terrain::get_activeTerrains();
    ASSERT_EQ(all.Length(), 2);
    EXPECT_EQ(all[0].Get(), a.Get());
    EXPECT_EQ(all[1].Get(), b.Get());
    // Calls the message directly, as a disabled behaviour would receive it.
    b->OnDisable();
    EXPECT_EQ(S::Terrain::get_activeTerrain().Get(), nullptr) << "no fall back to A";
    EXPECT_EQ(S::Terrain::get_activeTerrains().Length(), 1);
    a->OnDisable();
    ferrox::ArrayRef<Ref<S::Terrain>> none = S::Terrain::get_activeTerrains();
    ASSERT_TRUE(bool(none)) << "an empty array, not null";
    EXPECT_EQ(none.Length(), 0);
}

TEST_F(TerrainClassTest, ADestroyedTerrainsHandleReachesNothing) {
    Ref<S::Terrain> t = MakeTerrain("Terrain");
    void* handle = t->m_TerrainInstance;
    ASSERT_NE(FindTerrainInstance(handle), nullptr);
    // Taken while the terrain still has its instance, so the expected count afterwards is one
    // less.
    const int live = GetLiveTerrainHandleCount();
    t->OnDestroy();
    EXPECT_EQ(t->m_TerrainInstance, nullptr);
    EXPECT_EQ(FindTerrainInstance(handle), nullptr);
    EXPECT_EQ(GetLiveTerrainHandleCount(), live - 1);
    EXPECT_TRUE(GetTerrainManager()->GetActiveTerrains().empty());
    // The old handle, a second clean-up and a forged handle do nothing; getters answer the
    // defaults and the misuse is logged once.
    EngineLogCapture log;
    t->m_TerrainInstance = handle;
    EXPECT_FLOAT_EQ(t->get_treeDistance(), 5000.0f);
    // The field is not null, so no replacement instance is made for this write; the unchanged live
    // count below confirms it.
    t->set_treeDistance(3.0f);
    t->OnDestroy();
    t->m_TerrainInstance = reinterpret_cast<void*>(std::uintptr_t(0x1234567));
    t->Flush();
    EXPECT_EQ(GetLiveTerrainHandleCount(), live - 1);
    EXPECT_EQ(log.Count("a handle that no terrain instance holds"), 1);
    // Drops the forged handle so that the teardown of the world does not meet it.
    t->m_TerrainInstance = nullptr;
}

TEST_F(TerrainClassTest, NeighboursAndTheirAbsence) {
    Ref<S::Terrain> a = MakeTerrain("A");
    Ref<S::Terrain> b = MakeTerrain("B");
    // The arguments run left, top, right, bottom, so the second one must land in m_Top.
    a->SetNeighbors(nullptr, b.Get(), nullptr, nullptr);
    EXPECT_EQ(Native(*a)->m_Top, Native(*b));
    a->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Native(*a)->m_Left, nullptr);
    EXPECT_EQ(Native(*a)->m_Top, nullptr);
    EXPECT_EQ(Native(*a)->m_Right, nullptr);
    EXPECT_EQ(Native(*a)->m_Bottom, nullptr);
    // A neighbour destroyed leaves no pointer behind.
    a->SetNeighbors(b.Get(), nullptr, nullptr, nullptr);
    // Confirms the link first; otherwise the null after b's destruction would prove nothing.
    EXPECT_EQ(Native(*a)->m_Left, Native(*b));
    b->OnDestroy();
    EXPECT_EQ(Native(*a)->m_Left, nullptr);
}

// Starts with two active terrains, one with data and one without, and expects different outcomes
// for them from the same call.
TEST_F(TerrainClassTest, ReconnectTerrainDataPutsTerrainsInStepWithTheirData) {
    ::TerrainData* data = MakeData();
    Ref<S::Terrain> without = MakeTerrain("Without");
    Ref<S::Terrain> with = MakeTerrain("With", data);
    // Takes the native game object from the terrain instance, as the native HasUser needs it, once
    // the script side has shown that it has one.
    GameObject* withObject = with->get_gameObject().Get() != nullptr
                                 ? static_cast<GameObject*>(Native(*with)->GetGameObject())
                                 : nullptr;
    ASSERT_NE(withObject, nullptr);
    // Its data was set after enabling: the game object is not yet a user.
    EXPECT_FALSE(data->HasUser(withObject));
    // Asks the same question through the script binding, so both routes are covered.
    EXPECT_FALSE(Wrap<S::TerrainData>(data)->HasUser(with->get_gameObject().Get()));
    S::Terrain::ReconnectTerrainData();
    EXPECT_TRUE(data->HasUser(withObject)) << "disabled and enabled again";
    const std::vector<TerrainInstance*>& active = GetTerrainManager()->GetActiveTerrains();
    // The count falls from two to one: both terrains were disabled, but only the one with data was
    // enabled again.
    ASSERT_EQ(active.size(), 1u) << "the terrain without data is only disabled";
    EXPECT_EQ(active[0], Native(*with));
    EXPECT_FALSE(Wrap<S::TerrainData>(data)->HasUser(nullptr));
}

TEST_F(TerrainClassTest, TheColliderTakesItsDataFromScripts) {
    ::TerrainData* data = MakeData();
    GameObject* go = CreateGameObject("Ground", "Transform", "TerrainCollider", nullptr);
    // The cast down is valid because the query matches the exact class ID; a missing component is
    // caught by the assertion that follows.
    auto* collider =
        static_cast<::TerrainCollider*>(go->QueryComponentExactClass(::TerrainCollider::kClassID));
    ASSERT_NE(collider, nullptr);
    Ref<S::TerrainCollider> script = Wrap<S::TerrainCollider>(collider);
    script->set_terrainData(Wrap<S::TerrainData>(data).Get());
    EXPECT_EQ(collider->GetTerrainData(), data->GetInstanceID());
    script->set_terrainData(nullptr);
    // Null from the script is stored as instance ID 0, not ignored, so the earlier data does not
    // linger.
    EXPECT_EQ(collider->GetTerrainData(), 0);
}

// Unlike a terrain from MakeTerrain, this one must be a user of its data at once, with no
// disabling and enabling in between.
TEST_F(TerrainClassTest, CreateTerrainGameObjectWiresBothComponents) {
    ::TerrainData* data = MakeData();
    Ref<S::GameObject> go = S::Terrain::CreateTerrainGameObject(Wrap<S::TerrainData>(data).Get());
    ASSERT_NE(go.Get(), nullptr);
    Ref<S::Terrain> terrain = go->GetComponent<S::Terrain>();
    ASSERT_NE(terrain.Get(), nullptr);
    EXPECT_EQ(S::Terrain::get_activeTerrain().Get(), terrain.Get());
    EXPECT_EQ(Native(*terrain)->m_TerrainData, data->GetInstanceID());
    EXPECT_TRUE(data->HasUser(Native(*terrain)->GetGameObject()));
}

TEST_F(TerrainClassTest, TheDataReachesTheScriptTerrainThroughItsMessage) {
    ::TerrainData* data = MakeData();
    Ref<S::Terrain> t = MakeTerrain("Terrain", data);
    // Enabling is what registers the game object as a user, and the data was set after the first
    // enabling. Without this pair NotifyUsers would have nobody to reach.
    t->OnDisable();
    t->OnEnable(); // a user of its data now
    TerrainInstance* n = Native(*t);
    ASSERT_TRUE(data->HasUser(n->GetGameObject()));
    // Sent from the native data object, so the flag has to travel through its user list to the
    // terrain's message and from there into the native instance.
    data->NotifyUsers(kTerrainHeightmap);
    EXPECT_EQ(n->m_PendingChanges, kTerrainHeightmap) << "the change waits for the next pass";
}

// The count is taken before the terrain exists, so destruction must bring it back to exactly that
// value.
TEST_F(TerrainClassTest, DestroyingTheGameObjectFreesTheInstance) {
    const int before = GetLiveTerrainHandleCount();
    Ref<S::Terrain> t = MakeTerrain("Terrain");
    ASSERT_EQ(GetLiveTerrainHandleCount(), before + 1);
    TerrainInstance* n = Native(*t);
    // Opened before the destruction, since a script exception raised by the clean-up message would
    // appear in the log instead of reaching the test.
    EngineLogCapture log;
    // The native pointer n must not be used after this call, because the instance goes with its
    // game object.
    DestroyObjectHighLevel(n->GetGameObject());
    EXPECT_EQ(GetLiveTerrainHandleCount(), before);
    EXPECT_TRUE(GetTerrainManager()->GetActiveTerrains().empty());
    EXPECT_EQ(log.Count("NullReferenceException"), 0);
}

// Of the conversions of a gone script object only Construct's and HasUser's raise.
TEST_F(TerrainClassTest, OnlyConstructAndHasUserRaiseForAGoneScriptObject) {
    // Finds a registered function by its full name. ADD_FAILURE does not stop the test, so a
    // missing name yields null and the assertion on all three pointers ends the test before any is
    // called. The explicit InternalCallFn(nullptr) keeps both returns of the lambda the same type.
    auto body = [](const char* name) {
        for (const InternalCallEntry& entry : TerrainInternalCalls())
            if (std::string(entry.name) == name)
                return entry.function;
        ADD_FAILURE() << name << " is not registered";
        return ferrox::InternalCallFn(nullptr);
    };
    using Check = void (*)(System::Object*);
    using Construct = void* (*)(System::Object*);
    using HasUser = std::int32_t (*)(System::Object*, System::Object*);
    // The compiler cannot check these casts: the aliases above must match the registered functions
    // exactly, including HasUser returning a 32-bit integer and not a bool.
    auto alive = reinterpret_cast<Check>(body("OndraEngine.Terrain::MakeSureObjectIsAlive"));
    auto construct = reinterpret_cast<Construct>(body("OndraEngine.Terrain::Construct"));
    auto hasUser = reinterpret_cast<HasUser>(body("OndraEngine.TerrainData::HasUser"));
    ASSERT_TRUE(alive != nullptr && construct != nullptr && hasUser != nullptr);
    // A null argument plays the gone script object, since that is what the function receives for
    // one.
    EXPECT_NO_THROW(alive(nullptr));
    const int live = GetLiveTerrainHandleCount();
    EXPECT_THROW(construct(nullptr), ferrox::ScriptException);
    // The throw must come before anything is allocated, or a handle would be left that no script
    // object owns.
    EXPECT_EQ(GetLiveTerrainHandleCount(), live) << "no instance for a gone behaviour";
    EXPECT_THROW(hasUser(nullptr, nullptr), ferrox::ScriptException);
    ::TerrainData* data = MakeData();
    // Here the data is alive and only the user is missing, so the result is 0 and no exception is
    // raised.
    EXPECT_EQ(hasUser(Wrap<S::TerrainData>(data).Get(), nullptr), 0) << "a gone user is ID 0";
}

} // namespace TARNWICK_TEST_UNIT

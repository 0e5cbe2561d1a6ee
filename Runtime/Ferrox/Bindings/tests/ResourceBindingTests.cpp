/*
 * Tests the script calls that load resources, translate layers, create scriptable objects and
 * manage gradients. The resource fixture builds a manager with a small table of keys and objects,
 * puts it into the global context and takes it out again afterwards. Its Load helper turns a path
 * into a script string, runs the script call and returns the native object behind the result, so
 * that tests can compare plain pointers. The other tests run on the common binding fixture and
 * fetch the bodies directly by name.
 */
#include "BindingTestSupport.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/TagManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Player/ResourceManager.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Utilities/Gradient.h"
#include "ferrox/runtime/String.h"
#include "seams/ServiceSlot.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using ferrox::ObjectRef;
using Self = ScriptingObjectPtr;

ObjectRef Str(const char* text) {
    return ObjectRef::Adopt(CreateScriptingString(text));
}
std::string Text(const ObjectRef& string) {
    return ScriptingStringToStdString(static_cast<const System::String*>(string.Get()));
}

class ResourceBindingTest : public BindingTest {
protected:
    // Two game objects share one key, and their order in the table decides which is found, so the
    // order of the add calls matters. The keys are written in lower case, the form to which a
    // requested path is brought.
    void SetUp() override {
        BindingTest::SetUp();
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        first = CreateGameObject("First", "Transform", nullptr);
        second = CreateGameObject("Second", "Transform", nullptr);
        auto add = [&](const char* key, Object* object) {
            resources->m_Container.emplace(key, ObjectReference{object->GetInstanceID()});
        };
        add("things/prefab", first);
        add("things/prefab", second);
        add("shared/transform", second->QueryComponentOfClass(ClassID_Transform));
    }
    // The manager is taken out of the context before it is destroyed, so the context is not left
    // with a dangling pointer.
    void TearDown() override {
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        DestroyObjectHighLevel(first);
        DestroyObjectHighLevel(second);
        BindingTest::TearDown();
    }
    // Returns null when the script call finds nothing. The path string is held in a local so that
    // it stays alive during the call.
    Object* Load(const char* path, Self type) {
        ObjectRef text = Str(path);
        ObjectRef found =
            Body<ObjectRef(Self, Self)>("OndraEngine.Resources::Load")(text.Get(), type);
        return found ? GetScriptingObjectCachedPtr(found.Get()) : nullptr;
    }
    ResourceManager* resources = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
};

TEST_F(ResourceBindingTest, LoadByCaseTypeAndComponent) {
    EXPECT_EQ(Load("Things/PREFAB", Type("OndraEngine", "GameObject")), first);
    EXPECT_EQ(Load("things/prefab", Type("OndraEngine", "Object")), first);
    // A game object asked for a component type gives its first component of the type.
    EXPECT_EQ(Load("things/prefab", Type("OndraEngine", "Transform")),
              first->QueryComponentOfClass(ClassID_Transform));
    // Neither the object nor its components have the type; an object of another class.
    EXPECT_EQ(Load("things/prefab", Type("Game", "Stepper")), nullptr);
    EXPECT_EQ(Load("shared/transform", Type("OndraEngine", "GameObject")), nullptr);
    EXPECT_EQ(Load("missing", Type("OndraEngine", "GameObject")), nullptr);
    // Several loads above found nothing, and none of them may write to the log: a miss is reported
    // by the null result alone.
    EXPECT_TRUE(log->Logs().empty());
}

TEST_F(ResourceBindingTest, TheFirstEntryInTableOrderThatPassesTheTypeTestIsTheResult) {
    Object* transform = second->QueryComponentOfClass(ClassID_Transform);
    resources->m_Container.emplace("mixed", ObjectReference{transform->GetInstanceID()});
    resources->m_Container.emplace("mixed", ObjectReference{first->GetInstanceID()});
    // The transform entry is neither a game object nor one: the second entry is the answer.
    EXPECT_EQ(Load("Mixed", Type("OndraEngine", "GameObject")), first);
    // Every object passes the base class: the first entry.
    EXPECT_EQ(Load("MIXED", Type("OndraEngine", "Object")), transform);
    // The transform is a component and stands first. The game object after it would not pass, as
    // it is not a component itself.
    EXPECT_EQ(Load("mixed", Type("OndraEngine", "Component")), transform);
}

// A null argument raises an exception in each of these calls, unlike a path that is not in the
// table, which just gives null.
TEST_F(ResourceBindingTest, MisuseRaises) {
    ExpectRaises({
        {"OndraEngine.Resources::Load",
         [](const char* n) { Body<ObjectRef(Self, Self)>(n)(nullptr, nullptr); },
         "System.NullReferenceException: (null)"},
        {"OndraEngine.Resources::GetBuiltinResource",
         [](const char* n) { Body<ObjectRef(Self, Self)>(n)(nullptr, nullptr); },
         "System.NullReferenceException: (null)"},
        {"OndraEngine.Resources::FindObjectsOfTypeAll",
         [](const char* n) { Body<ObjectRef(Self)>(n)(nullptr); },
         "System.NullReferenceException: (null)"},
    });
}

// The names must stand next to each other in the registered list and in exactly this order, so a
// call added to the module's table or moved within it needs the same change here.
TEST_F(BindingTest, TheModulesCallsAreRegisteredInTheirTableOrder) {
    const std::vector<std::string> expected = {
        "OndraEngine.LayerMask::LayerToName",
        "OndraEngine.LayerMask::NameToLayer",
        "OndraEngine.SystemInfo::get_operatingSystem",
        "OndraEngine.SystemInfo::get_processorCount",
        "OndraEngine.SystemInfo::get_graphicsShaderLevel",
        "OndraEngine.SystemInfo::SupportsRenderTextureFormat",
        "OndraEngine.SystemInfo::get_deviceUniqueIdentifier",
        "OndraEngine.SystemInfo::get_deviceName",
        "OndraEngine.SystemInfo::get_deviceModel",
        "OndraEngine.SystemInfo::get_supportsGyroscope",
        "OndraEngine.Coroutine::ReleaseCoroutine",
        "OndraEngine.ScriptableObject::Internal_CreateScriptableObject",
        "OndraEngine.ScriptableObject::CreateInstance",
        "OndraEngine.ScriptableObject::CreateInstanceFromType",
        "OndraEngine.Resources::FindObjectsOfTypeAll",
        "OndraEngine.Resources::Load",
        "OndraEngine.Resources::GetBuiltinResource",
    };
    const auto& registered = RegisteredInternalCallNames();
    auto first = std::find(registered.begin(), registered.end(), expected.front());
    ASSERT_NE(first, registered.end());
    // Makes sure that enough names follow the first one. Without this check the range built below
    // could run past the end of the list.
    ASSERT_GE(registered.end() - first, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
}

TEST_F(BindingTest, LayersAndSystemInformation) {
    auto toName = Body<ObjectRef(int)>("OndraEngine.LayerMask::LayerToName");
    auto toLayer = Body<int(Self)>("OndraEngine.LayerMask::NameToLayer");
    const std::string name0 = Text(toName(0));
    // The way back from name to layer is tried only if layer 0 has a name, because an empty name
    // would not identify it.
    if (!name0.empty()) {
        ObjectRef name = Str(name0.c_str());
        EXPECT_EQ(toLayer(name.Get()), 0);
    }
    ObjectRef unknown = Str("No Such Layer");
    EXPECT_EQ(toLayer(unknown.Get()), -1);
    // Layers run from 0 to 31, so 32 is the first index past the end. It gives an empty name and
    // one log message, counted before the call with -1 can add another.
    EXPECT_EQ(Text(toName(32)), "");
    EXPECT_EQ(log->CountExact("Layer index out of bounds"), 1);
    EXPECT_EQ(Text(toName(-1)), "");

    struct Platform : NullGfxPlatformServices {
        int GetProcessorCount() override { return 6; }
    } platform;
    ScopedServiceInstall<GfxPlatformServices> installed(GfxPlatformServicesSlot(), platform);
    EXPECT_EQ(Body<int()>("OndraEngine.SystemInfo::get_processorCount")(), 6);
}

TEST_F(BindingTest, ScriptableObjectsByNameAndType) {
    ObjectRef missing = Str("NoSuchAsset");
    EXPECT_EQ(Body<ObjectRef(Self)>("OndraEngine.ScriptableObject::CreateInstance")(missing.Get()),
              nullptr);
    // A missing class gives null and is also logged with its name, while a null type in the next
    // call gives null as well.
    EXPECT_GE(log->Count("NoSuchAsset"), 1);
    EXPECT_EQ(
        Body<ObjectRef(Self)>("OndraEngine.ScriptableObject::CreateInstanceFromType")(nullptr),
        nullptr);
    ObjectRef asset = Body<ObjectRef(Self)>("OndraEngine.ScriptableObject::CreateInstanceFromType")(
        Type("Game", "Asset"));
    ASSERT_NE(asset, nullptr);
    Object* native = GetScriptingObjectCachedPtr(asset.Get());
    ASSERT_NE(native, nullptr);
    // The native object is destroyed by hand here so that it does not stay behind after the test.
    DestroySingleObject(native);
    // The release of a coroutine object without a record does nothing.
    ObjectRef routine = ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "Coroutine")));
    Body<void(Self)>("OndraEngine.Coroutine::ReleaseCoroutine")(routine.Get());
    Body<void(Self)>("OndraEngine.Coroutine::ReleaseCoroutine")(nullptr);
}

} // namespace

namespace {

// Init stores a pointer to a new native gradient in the script object, and Cleanup frees it and
// clears the pointer. The cleared pointer is what makes a repeated Cleanup harmless.
TEST_F(BindingTest, GradientLifetime) {
    // Any class whose first field is a pointer stands for the script gradient here.
    ferrox::ObjectRef holder =
        ferrox::ObjectRef::Adopt(ScriptingObjectNew(Class("OndraEngine", "AsyncOperation")));
    Body<void(ScriptingObjectPtr)>("OndraEngine.Gradient::Init")(holder.Get());
    void* record = nullptr;
    // The first field lies 16 bytes into the object, after its header, and is read as raw memory.
    // If the object layout changes, this offset must change too, here and in the second read
    // below.
    std::memcpy(&record, reinterpret_cast<char*>(holder.Get()) + 16, sizeof record);
    ASSERT_NE(record, nullptr);
    // A new gradient is opaque white everywhere.
    BakedGradient baked{};
    GradientNEW::BakeKeys(*static_cast<GradientNEW*>(record), baked);
    // Times run from 0 to 65535, so the samples cover both ends, the middle and a point near the
    // start.
    for (std::uint32_t t : {0u, 1000u, 32768u, 65535u})
        EXPECT_EQ(EvaluateBakedGradient(baked, t), 0xFFFFFFFFu) << t;
    auto cleanup = Body<void(ScriptingObjectPtr)>("OndraEngine.Gradient::Cleanup");
    cleanup(holder.Get());
    std::memcpy(&record, reinterpret_cast<char*>(holder.Get()) + 16, sizeof record);
    EXPECT_EQ(record, nullptr);
    cleanup(holder.Get()); // the second call frees nothing
    cleanup(nullptr);
}

} // namespace

} // namespace TARNWICK_TEST_UNIT

/*
 * Tests the script manager and the engine's view of script objects: assemblies and class lookup,
 * the mapping between class IDs and script classes, script assets, wrappers, internal calls and
 * text assets. Most tests start from the manager that the fixture has awakened. Several ask the
 * same question through the scripting bridge slot as well, since other engine code reaches the
 * manager that way and both have to agree. Tests that destroy an engine object then check what its
 * script side still answers.
 */
#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Ferrox/TextAsset.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "ferrox/runtime/Runtime.h"
#include <cstring>
#include <functional>

namespace {

TEST_F(BridgeTest, AssembliesOpenInOrderAndEmptyNamesStayNull) {
    // An empty name takes up a slot, so the indices of the names after it do not shift: Game.dll
    // stays at 2.
    EXPECT_EQ(manager->GetAssemblyCount(), 4);
    EXPECT_EQ(manager->GetAssemblyImage(0), ferrox::OpenAssembly("OndraEngine.dll"));
    EXPECT_EQ(manager->GetAssemblyImage(1), nullptr);
    // A null image is looked up like any other and matches the slot of the empty name.
    EXPECT_EQ(manager->GetAssemblyIndex(nullptr), 1);
    EXPECT_EQ(manager->GetAssemblyIndex(ferrox::OpenAssembly("Game.dll")), 2);
}

TEST_F(BridgeTest, FindClassLooksInTheCoreLibraryFirstThenAssembliesInOrder) {
    // The assembly asked for is Game.dll, yet the core library answers because it is searched
    // first.
    ScriptingClassPtr string = manager->FindClass("Game.dll", "System", "String");
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->image, ferrox::CorlibImage());
    ScriptingClassPtr duplicate = manager->FindClass("Second.dll", "Shared", "Duplicate");
    ASSERT_NE(duplicate, nullptr);
    // The class was asked for in Second.dll, but the engine assembly comes earlier in the order
    // and has one of the same name. The assembly argument does not narrow the search.
    EXPECT_EQ(duplicate->image, ferrox::OpenAssembly("OndraEngine.dll"));
    EXPECT_EQ(manager->FindClass("", "Nowhere", "Nothing"), nullptr);
}

TEST_F(BridgeTest, EngineClassLookupLogsOnlyWhenNotQuiet) {
    const char* text = "Ferrox Class Missing couldn't be found! This might lead to random crashes "
                       "later on!";
    // Emptied first, so the counts of 0 and then 1 belong to the quiet and the loud lookup below.
    log->Clear();
    EXPECT_EQ(manager->GetEngineClass("Missing", true), nullptr);
    EXPECT_EQ(log->CountExact(text), 0);
    EXPECT_EQ(manager->GetEngineClass("Missing", false), nullptr);
    EXPECT_EQ(log->CountExact(text), 1);
    // Only the first assembly counts: a game class is not an engine class.
    EXPECT_EQ(manager->GetEngineClassInNamespace("Methods", "Game", true), nullptr);
    EXPECT_NE(manager->GetEngineClass("Transform", true), nullptr);
}

TEST_F(BridgeTest, CommonClassesLogMissingEntriesExceptSilentOnes) {
    // Camera is a logged class the test image lacks; RaycastHit a silent one.
    EXPECT_EQ(startLog->CountExact("Unable to find type [OndraEngine.dll]OndraEngine.Camera"), 1);
    // Count is used here instead of an exact match, so that no report mentioning the name can slip
    // by.
    EXPECT_EQ(startLog->Count("RaycastHit"), 0);
    // The test class SetupCoroutine declares InvokeMember but not InvokeStatic, so the class is
    // found and just the method is reported.
    EXPECT_EQ(startLog->CountExact("Unable to find method InvokeStatic in "
                                   "[OndraEngine.dll]OndraEngine.SetupCoroutine"),
              1);
    const CommonScriptingEntries& common = manager->GetCommonClasses();
    EXPECT_EQ(common.ferroxBehaviour, Class("OndraEngine", "FerroxBehaviour"));
    EXPECT_NE(common.extractStackTrace, nullptr);
    EXPECT_NE(common.systemString, nullptr);
    ASSERT_NE(common.floatArray, nullptr);
    // The array class has to be built over the same float class that the table holds.
    EXPECT_EQ(common.floatArray->elementClass, common.single);
    EXPECT_EQ(manager->GetCommonClass("OndraEngine", "Camera"), nullptr);
}

TEST_F(BridgeTest, ClassIDTableMapsEngineClassesAndTheirNearestBase) {
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID_Transform),
              Class("OndraEngine", "Transform"));
    // An engine class without a script class of its name gets its nearest base's class.
    EXPECT_EQ(manager->ClassIDToScriptingClass(ClassID_GlobalGameManager),
              Class("OndraEngine", "Object"));
    // The reverse direction, from script class to ID, works for classes in the table; a class of
    // the game gets -1.
    EXPECT_EQ(manager->ScriptingClassToClassID(Class("OndraEngine", "Transform")),
              ClassID_Transform);
    EXPECT_EQ(manager->ScriptingClassToClassID(Class("Game", "Methods")), -1);
    // An ID far beyond the known classes gives null.
    EXPECT_EQ(manager->ClassIDToScriptingClass(100000), nullptr);
}

struct EngineIDCase {
    const char* ns;
    const char* name;
    int expected;
};

TEST_F(BridgeTest, EngineClassIDForScriptClasses) {
    const EngineIDCase cases[] = {
        {"Game", "Methods", ClassID_FerroxBehaviour},
        {"OndraEngine", "ScriptableObject", ClassID_FerroxBehaviour},
        {"Game", "Asset", ClassID_FerroxBehaviour},
        {"OndraEngine", "Transform", ClassID_Transform},
        {"Game", "Transform", ClassID_FerroxBehaviour}, // named like a component
        {"OndraEngine", "Object", ClassID_Object},
        {"Game", "Unrelated", -1},
        {"System", "String", -1},
    };
    // Classes derived from FerroxBehaviour or ScriptableObject share the ID of the script
    // component, while engine classes keep their own. The two Transform rows differ only in
    // namespace, so a lookup by bare name would get one of them wrong. Classes outside the
    // engine's object tree give -1.
    for (const EngineIDCase& c : cases) {
        // Names the class in the output of a failed check, as the checks in the loop are the same
        // for each row.
        SCOPED_TRACE(std::string(c.ns) + "." + c.name);
        ScriptingClassPtr cls = Class(c.ns, c.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(GetEngineClassIDForScriptingClass(cls), c.expected);
        // The bridge slot has to give the same answer as the direct call.
        EXPECT_EQ(ScriptingBridgeSlot().Get().GetEngineClassIDForScriptClass(cls), c.expected);
    }
}

TEST_F(BridgeTest, ScriptAssetsAreFoundAndDestroyedOnesDropped) {
    FerroxScript* script = CreateFerroxScript(Class("Game", "Methods"));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetAssemblyName(), "Game.dll");
    EXPECT_TRUE(script->IsContainerLike());
    EXPECT_EQ(manager->FindFerroxScriptByClassName("Methods"), script);
    EXPECT_EQ(manager->FindFerroxScriptForClass(Class("Game", "Methods")), script);
    EXPECT_EQ(manager->FindFerroxScriptByFullName("Methods", "Game", "Game.dll"), script);
    // The assembly name is part of the full name: the right class and namespace under another
    // assembly find nothing.
    EXPECT_EQ(manager->FindFerroxScriptByFullName("Methods", "Game", "Other.dll"), nullptr);
    EXPECT_EQ(manager->FindFerroxScriptForClass(nullptr), nullptr);
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    EXPECT_EQ(bridge.FindScriptByClassName("Methods"), script);
    EXPECT_EQ(bridge.FindScriptInstanceIDForClass(Class("Game", "Methods")),
              script->GetInstanceID());
    EXPECT_EQ(bridge.GetScriptClass(*script), Class("Game", "Methods"));
    EXPECT_EQ(bridge.GetScriptTypeOfCache(*script), 0);

    // Taken while the script is still registered, to compare with the size after its destruction.
    const std::size_t before = manager->m_Scripts.size();
    DestroySingleObject(script);
    // The lookup runs before the size is checked; by then the destroyed script must be gone from
    // the list and not just be skipped.
    EXPECT_EQ(manager->FindFerroxScriptByClassName("Methods"), nullptr);
    EXPECT_EQ(manager->m_Scripts.size(), before - 1);
}

TEST_F(BridgeTest, WrappersAreMadeOnceAndLoseTheirObject) {
    Object* object = CreateObjectOfClass<Object>(ClassID_GameObject);
    ASSERT_NE(object, nullptr);
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetClass(), Class("OndraEngine", "GameObject"));
    // A second request returns the same wrapper, so scripts can compare engine objects by
    // reference.
    EXPECT_EQ(GetScriptingWrapperForObject(object), wrapper);
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    EXPECT_EQ(bridge.GetWrapperInstanceID(wrapper), object->GetInstanceID());
    EXPECT_EQ(bridge.GetCachedPtr(wrapper), object);
    EXPECT_EQ(bridge.InstanceIDToWrapper(object->GetInstanceID(), 0), wrapper);
    // Instance ID 0 stands for no object and gives null.
    EXPECT_EQ(bridge.InstanceIDToWrapper(0, 0x800000), nullptr);
    EXPECT_EQ(bridge.GetWrapperClass(wrapper), Class("OndraEngine", "GameObject"));
    // Holds a reference to the wrapper, because the checks after the destruction still read it.
    ferrox::ObjectRef keep(wrapper);
    DestroySingleObject(object);
    // Destroying the engine object clears the pointer in its wrapper. The wrapper itself lives on,
    // but no longer counts as alive.
    EXPECT_EQ(bridge.GetCachedPtr(wrapper), nullptr);
    EXPECT_FALSE(IsScriptObjectAlive(wrapper));
}

TEST_F(BridgeTest, PlayerServicesReachTheScriptManager) {
    // The record is static and may hold calls of earlier tests.
    bridgetest::SendMouseEvents::s_Calls.clear();
    EXPECT_TRUE(ScriptingBridgeSlot().Get().SendMouseEvents(1, 2));
    EXPECT_EQ(bridgetest::SendMouseEvents::s_Calls, "1,2;");
    // Only has to return; nothing about the collected heap is checked.
    ScriptingBridgeSlot().Get().CollectScriptHeap();
}

void FirstBody() {}
void SecondBody() {}

// Uses no fixture, so no engine world is booted for it.
TEST(InternalCallRegistration, LaterRegistrationReplacesAndParameterListsAreIgnored) {
    RegisterInternalCall("OndraEngine.Test::Body", &FirstBody);
    RegisterInternalCall("OndraEngine.Test::Body", &SecondBody);
    // The lookup name carries a parameter list that the registered name lacks, and still finds the
    // body. The second registration under the name has replaced the first.
    EXPECT_EQ(ferrox::ResolveInternalCall("OndraEngine.Test::Body(int,string)"),
              reinterpret_cast<ferrox::InternalCallFn>(&SecondBody));
    EXPECT_EQ(ferrox::ResolveInternalCall("OndraEngine.Test::Unknown"), nullptr);
    // Counted from zero on each run of the test: the registration list outlives it, and adding
    // the same registration again keeps one entry.
    static int runs;
    runs = 0;
    // The counter is a static local, so the lambda can reach it without a capture.
    AddInternalCallRegistration([] { ++runs; });
    RegisterInternalCallsAndModules();
    EXPECT_EQ(runs, 1);
}

} // namespace

namespace {

TEST_F(BridgeTest, TextAssetViewsForScripts) {
    TextAsset* asset = CreateObjectOfClass<TextAsset>(TextAsset::kClassID);
    ASSERT_NE(asset, nullptr);
    // Compares addresses: both calls have to return a reference to the same stored string, not to
    // a temporary.
    EXPECT_EQ(&asset->GetScriptClassName(), &asset->GetScriptClassName());
    EXPECT_EQ(asset->GetScriptClassName(), "");
    EXPECT_FALSE(asset->IsContainerLike());
    struct Case {
        std::string text;
        std::string shown;
    } const cases[] = {{std::string("ab\0cd", 5), "ab"}, {"", ""}, {"plain", "plain"}};
    // The first text has five bytes with a zero in the middle. As a string it ends at the zero and
    // shows "ab"; as bytes all five are there.
    for (const Case& c : cases) {
        EXPECT_TRUE(asset->SetScript(c.text));
        ferrox::ObjectRef text = ferrox::ObjectRef::Adopt(TextAssetTextForScripts(*asset));
        EXPECT_EQ(ScriptingStringToStdString(static_cast<System::String*>(text.Get())), c.shown);
        ferrox::ObjectRef bytes = ferrox::ObjectRef::Adopt(
            reinterpret_cast<System::Object*>(TextAssetBytesForScripts(*asset)));
        auto* array = reinterpret_cast<ScriptingArrayPtr>(bytes.Get());
        // An assertion, because the comparison below reads as many bytes as the text has and would
        // run past a shorter array.
        ASSERT_EQ(GetScriptingArrayLength(array), static_cast<std::int32_t>(c.text.size()));
        EXPECT_EQ(ScriptingArrayLengthUnchecked(array), GetScriptingArrayLength(array));
        // An array of length zero has no first element to take a pointer to.
        if (!c.text.empty()) {
            EXPECT_EQ(
                std::memcmp(GetScriptingArrayElementPtr(array, 0, 1), c.text.data(), c.text.size()),
                0);
        }
    }
    DestroySingleObject(asset);
}

} // namespace

namespace {

// Both the class and the message have to match. A body that returns normally gives false, and so
// does a script exception of another class.
bool RaisesNullReference(const std::function<void()>& body, const char* message) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name == "NullReferenceException" &&
               ferrox::ExceptionMessage(e.Get()) == message;
    }
    return false;
}

TEST_F(BridgeTest, BodyLookupsOfEngineObjects) {
    Object* object = CreateObjectOfClass<Object>(ClassID_GameObject);
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(object);
    // Keeps the wrapper usable after its object is destroyed further down.
    ferrox::ObjectRef keep(wrapper);
    EXPECT_EQ(ScriptingObjectToObject(wrapper, ClassID_GameObject), object);
    // The cached pointer is taken without a class test.
    EXPECT_EQ(ScriptingObjectToObject(wrapper, ClassID_Transform), object);
    // With only the instance ID, the class decides.
    SetScriptingObjectCachedPtr(wrapper, nullptr);
    // The object is found again through its instance ID. Its own class and the base class Object
    // are accepted, but Transform is not a base of it and gives null.
    EXPECT_EQ(ScriptingObjectToObject(wrapper, ClassID_GameObject), object);
    EXPECT_EQ(ScriptingObjectToObject(wrapper, ClassID_Object), object);
    EXPECT_EQ(ScriptingObjectToObject(wrapper, ClassID_Transform), nullptr);
    // Put back so that the steps below start from a complete wrapper again.
    SetScriptingObjectCachedPtr(wrapper, object);
    EXPECT_EQ(ScriptingObjectToInstanceID(wrapper), object->GetInstanceID());
    // A null wrapper has the instance ID 0 rather than raising.
    EXPECT_EQ(ScriptingObjectToInstanceID(nullptr), 0);
    DestroySingleObject(object);
    // The object is gone, so neither the pointer nor the ID leads anywhere and the raising form
    // has to throw.
    EXPECT_TRUE(RaisesNullReference(
        [&] { ScriptingObjectToObjectOrRaise(wrapper, ClassID_GameObject); }, ""));
    // A null wrapper raises the same class, with "GetRef" as its message.
    EXPECT_TRUE(RaisesNullReference([] { GetNativePointerOrRaise(nullptr); }, "GetRef"));
    EXPECT_EQ(ScriptingStringArgument(nullptr), "");
    // Any value but 0 should count as true; 2 shows that the test is not for 1.
    EXPECT_TRUE(ScriptingBoolArgument(2));
}

} // namespace

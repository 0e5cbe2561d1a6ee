// The mesh and renderer internal calls, reached through the registered table by name, on a
// script run time whose engine image has the classes the calls use: geometry through script
// arrays and the script-access flag, triangles and sub-meshes, mesh filters, combine
// instances and renderer switches.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingManager.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace meshbindingtest {

// The field list is written once and expanded twice, to declare the field in the class and to
// record it in the class description. That keeps the two in step when a field is added.
#define MBT_OBJECT_FIELDS(F)                                                                       \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

// Root of the script classes used by these tests. They share names with native classes, so they
// live in a namespace of their own, and the tests write ::Mesh when they mean the native one.
class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    MBT_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
// Adds no fields; it inherits the reference data declared in EngineObject, as the component
// classes below do.
class Mesh : public EngineObject {
    FERROX_CLASS(Mesh, EngineObject)
public:
    Mesh() = default;
};
class Component : public EngineObject {
    FERROX_CLASS(Component, EngineObject)
public:
    Component() = default;
};
class MeshFilter : public Component {
    FERROX_CLASS(MeshFilter, Component)
public:
    MeshFilter() = default;
};
class Renderer : public Component {
    FERROX_CLASS(Renderer, Component)
public:
    Renderer() = default;
};

// EngineObject records its field; the descriptions that follow have nothing of their own to
// record, so they merely mark the builder parameter as used.
FERROX_DESCRIBE(EngineObject){MBT_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Mesh) {
    (void)builder;
}
FERROX_DESCRIBE(Component) {
    (void)builder;
}
FERROX_DESCRIBE(MeshFilter) {
    (void)builder;
}
FERROX_DESCRIBE(Renderer) {
    (void)builder;
}

// Fills the test's engine image with the value types and the classes that the calls look up by
// name. Bases are registered ahead of the classes derived from them.
void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // The script name is given explicitly because it differs from the C++ class name; the others
    // are registered without one.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Mesh>(image, ns);
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<MeshFilter>(image, ns);
    ferrox::RegisterClass<Renderer>(image, ns);
}

} // namespace meshbindingtest

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector3;

// One device shared by the tests; SetUp installs its address as both the current and the real
// device.
NullGfxDevice g_Device;

// Fetches a binding by its script name, as a script would reach it, and casts it to Fn. The
// compiler cannot compare Fn with the real function, so parameters must be spelled as the binding
// declares them: a script bool, for example, is an int32_t.
template <class Fn> Fn Call(const char* name) {
    return reinterpret_cast<Fn>(ferrox::ResolveInternalCall(name));
}

using GetArray = ScriptingArrayPtr (*)(ScriptingObjectPtr);
using SetArray = void (*)(ScriptingObjectPtr, ScriptingArrayPtr);

// Starts the script run time, an engine world and a script manager for a test, and offers helpers
// that build script objects and arrays.
class MeshBindingsTest : public ::testing::Test {
protected:
    // The order matters: the run time comes first, then the world with its modules, then the
    // registration of the internal calls, and last the manager through which the helpers look up
    // classes.
    void SetUp() override {
        // Static, so that the definitions outlive the fixture object, which is created anew for
        // each test.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &meshbindingtest::RegisterEngineImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(images));
        EngineWorldOptions options;
        // The mesh module is not listed, as MeshBindingsModule names it among the modules it
        // needs.
        options.modules = {&FerroxModule(), &MeshBindingsModule()};
        options.installServices = [] {
            SetGfxDevice(&g_Device);
            SetRealGfxDevice(&g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        // Runs after the world has booted, because the bindings module puts its registration
        // function on the list during start-up.
        RegisterInternalCallsAndModules();
        // Captures what is logged while the manager awakes, apart from the capture that the tests
        // examine.
        startLog = std::make_unique<EngineLogCapture>();
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // Set before AwakeFromLoad, so the manager already has its assembly list when it awakes.
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Begun last, so that messages from the set-up do not count in a test's expectations.
        log = std::make_unique<EngineLogCapture>();
    }
    // Undoes SetUp in reverse order. GoogleTest runs it even after a failed assertion in SetUp, so
    // the manager may still be null here; resetting an empty pointer does nothing.
    void TearDown() override {
        log.reset();
        if (manager != nullptr)
            DestroySingleObject(manager);
        startLog.reset();
        world.reset();
    }
    // Creates a script object of a class from the test image. It has no native object yet; a test
    // connects one itself or calls Internal_Create.
    ferrox::ObjectRef New(const char* name) const {
        return ferrox::ObjectRef::Adopt(
            ScriptingObjectNewOrNull(manager->FindClass("", "OndraEngine", name)));
    }
    // A script mesh made through Internal_Create.
    ::Mesh* MakeMesh(ferrox::ObjectRef& wrapper) {
        wrapper = New("Mesh");
        Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::Internal_Create")(wrapper.Get());
        // Finds the native mesh through the wrapper, which also shows that Internal_Create
        // connected the two. The wrapper goes back to the caller, who can then destroy the native
        // mesh and still hold the script object.
        return static_cast<::Mesh*>(ScriptingObjectToObject(wrapper.Get(), ClassID_Mesh));
    }
    // Copies the vectors into script memory in one block at 12 bytes per element, so four
    // positions take 48 bytes. An empty list skips the copy, since there is no element 0 to point
    // at.
    ferrox::ObjectRef Vector3Array(const std::vector<Vector3>& values) {
        ScriptingArrayPtr array =
            CreateScriptingArray(manager->GetEngineClass("Vector3", true), int32_t(values.size()));
        if (!values.empty())
            std::memcpy(GetScriptingArrayElementPtr(array, 0, 12), values.data(),
                        values.size() * 12);
        return ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(array));
    }
    // Builds the index arrays. The binding reads the same 4-byte elements as unsigned values,
    // which makes no difference for the small positive indices used here.
    ferrox::ObjectRef IntArray(const std::vector<int32_t>& values) {
        ScriptingArrayPtr array =
            CreateScriptingArray(manager->GetCommonClasses().int32, int32_t(values.size()));
        if (!values.empty())
            std::memcpy(GetScriptingArrayElementPtr(array, 0, 4), values.data(), values.size() * 4);
        return ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(array));
    }
    // ObjectRef holds plain objects, so arrays are cast on the way in and out; this and Adopt are
    // the two directions.
    static ScriptingArrayPtr Arr(ferrox::ObjectRef& ref) {
        return reinterpret_cast<ScriptingArrayPtr>(ref.Get());
    }
    static ferrox::ObjectRef Adopt(ScriptingArrayPtr array) {
        return ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(array));
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    // A plain pointer: TearDown destroys the object through DestroySingleObject. It stays null
    // until SetUp has got as far as creating it.
    FerroxManager* manager = nullptr;
};

// Walks the table itself, so a new entry is covered without a change here, apart from the count at
// the end.
TEST_F(MeshBindingsTest, EveryCallIsRegisteredByName) {
    for (const InternalCallEntry& entry : MeshInternalCalls()) {
        EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
        // Compares the function as well as the name, which would catch a second registration
        // putting another function under the same name.
        EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
    }
    // A fixed number, so an entry added or dropped by accident fails the test; it has to be raised
    // along with the table.
    EXPECT_EQ(MeshInternalCalls().size(), 50u);
}

TEST_F(MeshBindingsTest, MembersOfADestroyedMeshRaiseBeforeAnythingElse) {
    ferrox::ObjectRef wrapper;
    ::Mesh* mesh = MakeMesh(wrapper);
    ASSERT_NE(mesh, nullptr);
    // Destroys the native mesh while the script wrapper stays alive, the state in which a script
    // holds a reference to a destroyed object.
    DestroySingleObject(mesh);
    // Runs a call and returns the full class name of the script exception, or an empty string when
    // nothing was thrown, so a missing exception shows up as a failed comparison.
    auto raised = [&](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const ferrox::ScriptException& e) {
            return e.Get()->GetClass()->FullName();
        }
        return "";
    };
    // Neither the no-op nor the refused count may pass silently over a dead mesh.
    EXPECT_EQ(raised([&] {
                  Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::Optimize")(wrapper.Get());
              }),
              "System.NullReferenceException");
    EXPECT_EQ(raised([&] {
                  Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Mesh::set_subMeshCount")(
                      wrapper.Get(), -1);
              }),
              "System.NullReferenceException");
    // Shows the order inside the setter: the mesh is resolved before the count is tested, so the
    // message for a negative count must not appear.
    EXPECT_EQ(log->Count("subMeshCount can't be set to negative value"), 0);
}

// Writes geometry through the setters and reads it back, checking the native mesh in between. The
// later counts depend on the earlier calls.
TEST_F(MeshBindingsTest, VerticesAndTrianglesThroughScriptArrays) {
    ferrox::ObjectRef wrapper;
    ::Mesh* mesh = MakeMesh(wrapper);
    ASSERT_NE(mesh, nullptr);
    ferrox::ObjectRef positions = Vector3Array({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Call<SetArray>("OndraEngine.Mesh::set_vertices")(wrapper.Get(), Arr(positions));
    EXPECT_EQ(
        Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::get_vertexCount")(wrapper.Get()),
        4);
    ferrox::ObjectRef back = Adopt(Call<GetArray>("OndraEngine.Mesh::get_vertices")(wrapper.Get()));
    ASSERT_EQ(GetScriptingArrayLength(Arr(back)), 4);
    // Index 2 is the third position, (1, 1, 0). Reading an element beyond the first also checks
    // the 12-byte stride.
    const auto* v = static_cast<const Vector3*>(GetScriptingArrayElementPtr(Arr(back), 2, 12));
    EXPECT_EQ(v->x, 1.0f);
    EXPECT_EQ(v->y, 1.0f);
    // No second texture coordinates: an empty array, no message.
    ferrox::ObjectRef uv2 = Adopt(Call<GetArray>("OndraEngine.Mesh::get_uv2")(wrapper.Get()));
    EXPECT_EQ(GetScriptingArrayLength(Arr(uv2)), 0);

    // Starts from three sub-meshes so that the next call has something to reduce: assigning the
    // triangles property must leave one sub-mesh holding the 6 indices.
    mesh->SetSubMeshCount(3);
    ferrox::ObjectRef triangles = IntArray({0, 1, 2, 0, 2, 3});
    Call<SetArray>("OndraEngine.Mesh::set_triangles")(wrapper.Get(), Arr(triangles));
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetIndexCount(), 6);
    // Adds sub-mesh 1 before SetTriangles writes to it.
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Mesh::set_subMeshCount")(wrapper.Get(),
                                                                                      2);
    ferrox::ObjectRef second = IntArray({0, 1, 2});
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr, int32_t)>(
        "OndraEngine.Mesh::SetTriangles")(wrapper.Get(), Arr(second), 1);
    EXPECT_EQ(mesh->GetSubMeshCount(), 2);
    ferrox::ObjectRef all = Adopt(Call<GetArray>("OndraEngine.Mesh::get_triangles")(wrapper.Get()));
    // The property getter gathers both sub-meshes: 6 indices from the first and 3 from the second.
    EXPECT_EQ(GetScriptingArrayLength(Arr(all)), 9);
    EXPECT_EQ(log->Count("Not allowed"), 0);
}

// Follows a refused access in detail: the message is logged with the mesh's name, getters return
// an empty array, and the mesh keeps its state.
TEST_F(MeshBindingsTest, UnreadableMeshLogsAndChangesNothing) {
    ferrox::ObjectRef wrapper;
    ::Mesh* mesh = MakeMesh(wrapper);
    mesh->SetName("Rock");
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(p, 3);
    // Switched off after the vertices are in place, so the empty array below comes from the access
    // test and not from a mesh without data.
    mesh->SetIsReadable(false);
    ferrox::ObjectRef got = Adopt(Call<GetArray>("OndraEngine.Mesh::get_vertices")(wrapper.Get()));
    EXPECT_EQ(GetScriptingArrayLength(Arr(got)), 0);
    EXPECT_EQ(log->CountExact("Not allowed to access vertices on mesh 'Rock'"), 1);
    ferrox::ObjectRef normals = Vector3Array({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    Call<SetArray>("OndraEngine.Mesh::set_normals")(wrapper.Get(), Arr(normals));
    EXPECT_EQ(log->CountExact("Not allowed to access normals on mesh 'Rock'"), 1);
    // The normals array had the right length for the three vertices, so the missing channel shows
    // that the setter was refused and not that the input was unfit.
    EXPECT_EQ(mesh->GetAvailableChannels() & kVertexChannelMaskNormal, 0u);
    ferrox::ObjectRef colors =
        Adopt(Call<GetArray>("OndraEngine.Mesh::get_colors32")(wrapper.Get()));
    EXPECT_EQ(GetScriptingArrayLength(Arr(colors)), 0);
    // The mesh has no colours either. The message appears all the same, because readability is
    // tested before the channel.
    EXPECT_EQ(log->CountExact("Not allowed to access colors on mesh 'Rock'"), 1);
    // MarkDynamic skips an unreadable mesh without logging, so the flag is the thing to look at.
    Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::MarkDynamic")(wrapper.Get());
    EXPECT_FALSE(mesh->IsDynamic());
    // A negative sub-mesh count is refused and leaves the sub-meshes as they were.
    const int32_t subMeshes = mesh->GetSubMeshCount();
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Mesh::set_subMeshCount")(wrapper.Get(),
                                                                                      -1);
    EXPECT_EQ(log->CountExact("subMeshCount can't be set to negative value"), 1);
    EXPECT_EQ(mesh->GetSubMeshCount(), subMeshes);
}

// Every geometry call on an unreadable mesh: one error naming the mesh, an empty array from
// the getters, no change from the setters (a null array counts as an empty one).
TEST_F(MeshBindingsTest, EveryGeometryCallOnAnUnreadableMeshLogsItsOwnMessage) {
    ferrox::ObjectRef wrapper;
    ::Mesh* mesh = MakeMesh(wrapper);
    mesh->SetName("Crate");
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(p, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    // Gives the mesh indices as well as vertices, so that a triangle setter that wrongly went
    // through would change the counts checked below.
    mesh->SetTriangles(triangle, 3, 0, kMeshTopologyTriangles);
    mesh->SetIsReadable(false);
    struct Case {
        const char* getter; // null: the call has no getter
        const char* setter; // null: the call has no setter
        const char* message;
    };
    // A getter and its setter share one row because they log the same message.
    const Case cases[] = {
        {"OndraEngine.Mesh::get_vertices", "OndraEngine.Mesh::set_vertices",
         "Not allowed to access vertices on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_normals", "OndraEngine.Mesh::set_normals",
         "Not allowed to access normals on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_tangents", "OndraEngine.Mesh::set_tangents",
         "Not allowed to access tangents on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_uv", "OndraEngine.Mesh::set_uv",
         "Not allowed to access uv on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_uv2", "OndraEngine.Mesh::set_uv2",
         "Not allowed to access uv2 on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_colors32", "OndraEngine.Mesh::set_colors32",
         "Not allowed to access colors on mesh 'Crate'"},
        {"OndraEngine.Mesh::get_triangles", "OndraEngine.Mesh::set_triangles",
         "Not allowed to access triangles on mesh 'Crate'"},
    };
    for (const Case& c : cases) {
        // Starts every row with an empty log, so that the counts below belong to this pair of
        // calls.
        log->Clear();
        ferrox::ObjectRef got = Adopt(Call<GetArray>(c.getter)(wrapper.Get()));
        // A refused getter must return an array of length 0 and not null, which a script could not
        // ask for its length.
        ASSERT_NE(got.Get(), nullptr) << c.getter;
        EXPECT_EQ(GetScriptingArrayLength(Arr(got)), 0) << c.getter;
        // A null array is the sharpest case for a setter: had the access test let it through, the
        // geometry could be emptied, and the counts below would show it.
        Call<SetArray>(c.setter)(wrapper.Get(), nullptr);
        // Two messages, one from the getter and one from the setter. The total on the next line
        // makes sure that nothing else was logged.
        EXPECT_EQ(log->CountExact(c.message), 2) << c.setter;
        EXPECT_EQ(log->Logs().size(), 2u) << c.setter;
        for (const CapturedLog& entry : log->Logs())
            EXPECT_EQ(entry.instanceID, 0) << c.setter;
        // Three vertices, one sub-mesh and three indices are what the mesh had before it became
        // unreadable.
        EXPECT_EQ(mesh->GetVertexCount(), 3) << c.setter;
        EXPECT_EQ(mesh->GetSubMeshCount(), 1) << c.setter;
        EXPECT_EQ(mesh->GetIndexCount(), 3) << c.setter;
    }
    // From here the log is not cleared again, as the last check adds up the remaining calls.
    log->Clear();
    ferrox::ObjectRef sub = Adopt(Call<ScriptingArrayPtr (*)(ScriptingObjectPtr, int32_t)>(
        "OndraEngine.Mesh::GetTriangles")(wrapper.Get(), 0));
    EXPECT_EQ(GetScriptingArrayLength(Arr(sub)), 0);
    EXPECT_EQ(log->CountExact("Not allowed to call GetTriangles() on mesh 'Crate'"), 1);
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr, int32_t)>(
        "OndraEngine.Mesh::SetTriangles")(wrapper.Get(), nullptr, 0);
    EXPECT_EQ(log->CountExact("Not allowed to call SetTriangles() on mesh 'Crate'"), 1);
    Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::RecalculateBounds")(wrapper.Get());
    EXPECT_EQ(log->CountExact("Not allowed to call RecalculateBounds() on mesh 'Crate'"), 1);
    EXPECT_EQ(mesh->GetIndexCount(), 3);
    // The calls that do not test readability stay silent.
    EXPECT_EQ(
        Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::get_vertexCount")(wrapper.Get()),
        3);
    EXPECT_EQ(
        Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::get_subMeshCount")(wrapper.Get()),
        1);
    Call<void (*)(ScriptingObjectPtr)>("OndraEngine.Mesh::Optimize")(wrapper.Get());
    // One message each from GetTriangles, SetTriangles and RecalculateBounds; the two count
    // getters and Optimize added none.
    EXPECT_EQ(log->Logs().size(), 3u);
}

// The renderer's material list through the stored-reference calls: set_sharedMaterial grows an
// empty list to one entry; set_sharedMaterials keeps only live objects' IDs.
TEST_F(MeshBindingsTest, SharedMaterialsStoreOnlyLiveObjects) {
    GameObject* go = CreateGameObject("Lit", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    auto* renderer =
        static_cast<::MeshRenderer*>(go->QueryComponentExactClass(::MeshRenderer::kClassID));
    // The wrapper is of the script class Renderer while the native object is a MeshRenderer; the
    // renderer calls ask for the base class, so that is enough.
    ferrox::ObjectRef rendererWrapper = New("Renderer");
    ConnectScriptingWrapperToObject(rendererWrapper.Get(), renderer);
    // Empties the list so that set_sharedMaterial has to grow it from 0 to 1 before it can store
    // into slot 0.
    renderer->SetMaterialCount(0);
    // The list stores instance IDs whatever their class; meshes stand in for materials here.
    ferrox::ObjectRef liveWrapper, goneWrapper;
    ::Mesh* live = MakeMesh(liveWrapper);
    ::Mesh* gone = MakeMesh(goneWrapper);
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "OndraEngine.Renderer::set_sharedMaterial")(rendererWrapper.Get(), liveWrapper.Get());
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0), live->GetInstanceID());

    // Read before the mesh is destroyed, as the object must not be touched afterwards. The next
    // check makes sure that the ID no longer resolves.
    const int goneID = gone->GetInstanceID();
    DestroySingleObject(gone);
    ASSERT_EQ(ResolveInstanceID(goneID), nullptr);
    ScriptingArrayPtr materials =
        CreateScriptingArray(manager->FindClass("", "OndraEngine", "Mesh"), 3);
    ferrox::ObjectRef held = Adopt(materials);
    // Slot 0 holds a live object and slot 1 a wrapper whose native object is gone; slot 2 is left
    // null.
    SetScriptingArrayObjectElement(materials, 0, liveWrapper.Get());
    SetScriptingArrayObjectElement(materials, 1, goneWrapper.Get());
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>(
        "OndraEngine.Renderer::set_sharedMaterials")(rendererWrapper.Get(), materials);
    // The length stays 3: dead and null entries are stored as 0 in their own slots, not removed.
    ASSERT_EQ(renderer->GetMaterialCount(), 3);
    EXPECT_EQ(renderer->GetMaterial(0), live->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1), 0);
    EXPECT_EQ(renderer->GetMaterial(2), 0);
    // A null array empties the list.
    Call<void (*)(ScriptingObjectPtr, ScriptingArrayPtr)>(
        "OndraEngine.Renderer::set_sharedMaterials")(rendererWrapper.Get(), nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 0);
    // A combine instance's ID resolves whatever the object's class.
    EXPECT_EQ(Call<ScriptingObjectPtr (*)(int32_t)>("OndraEngine.CombineInstance::InternalGetMesh")(
                  renderer->GetInstanceID()),
              rendererWrapper.Get());
}

// Checks that a mesh set on the filter reaches the renderer of the same game object, then the
// lookup by instance ID and a few renderer switches.
TEST_F(MeshBindingsTest, MeshFilterAndCombineInstance) {
    GameObject* go = CreateGameObject("Holder", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    auto* filter = static_cast<::MeshFilter*>(go->QueryComponentExactClass(::MeshFilter::kClassID));
    ferrox::ObjectRef filterWrapper = New("MeshFilter");
    ConnectScriptingWrapperToObject(filterWrapper.Get(), filter);
    ferrox::ObjectRef meshWrapper;
    ::Mesh* mesh = MakeMesh(meshWrapper);
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "OndraEngine.MeshFilter::set_sharedMesh")(filterWrapper.Get(), meshWrapper.Get());
    // The filter keeps the instance ID, and the following check finds the mesh already cached in
    // the renderer, without a further call in between.
    EXPECT_EQ(filter->GetSharedMesh(), mesh->GetInstanceID());
    auto* renderer =
        static_cast<::MeshRenderer*>(go->QueryComponentExactClass(::MeshRenderer::kClassID));
    EXPECT_EQ(renderer->GetCachedMesh(), mesh);
    EXPECT_EQ(Call<ScriptingObjectPtr (*)(ScriptingObjectPtr)>(
                  "OndraEngine.MeshFilter::get_sharedMesh")(filterWrapper.Get()),
              meshWrapper.Get());
    auto getMesh =
        Call<ScriptingObjectPtr (*)(int32_t)>("OndraEngine.CombineInstance::InternalGetMesh");
    // ID 0 stands for no mesh and gives null.
    EXPECT_EQ(getMesh(0), nullptr);
    EXPECT_EQ(getMesh(mesh->GetInstanceID()), meshWrapper.Get());
    // A null script mesh is allowed in set_mesh: it raises nothing, and the renderer's cached mesh
    // is cleared along with it.
    Call<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>("OndraEngine.MeshFilter::set_mesh")(
        filterWrapper.Get(), nullptr);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);

    ferrox::ObjectRef rendererWrapper = New("Renderer");
    ConnectScriptingWrapperToObject(rendererWrapper.Get(), renderer);
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Renderer::set_enabled")(
        rendererWrapper.Get(), 0);
    EXPECT_FALSE(renderer->GetEnabled());
    // A negative order must come back unchanged, so the value has to stay signed on both ways.
    Call<void (*)(ScriptingObjectPtr, int32_t)>("OndraEngine.Renderer::set_sortingOrder")(
        rendererWrapper.Get(), -3);
    EXPECT_EQ(Call<int32_t (*)(ScriptingObjectPtr)>("OndraEngine.Renderer::get_sortingOrder")(
                  rendererWrapper.Get()),
              -3);
    EXPECT_EQ(Call<ScriptingObjectPtr (*)(ScriptingObjectPtr)>(
                  "OndraEngine.Renderer::get_sharedMaterial")(rendererWrapper.Get()),
              nullptr);
}

// Compares the bounds given to scripts with the native result and with values worked out by hand.
TEST_F(MeshBindingsTest, RendererBoundsAreTheGameObjectsWorldBox) {
    GameObject* go = CreateGameObject("Boxed", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    auto* transform = static_cast<Transform*>(go->GetTransformComponent());
    // Offset and scale differ from their defaults, so bounds left in the mesh's own space would
    // fail the checks.
    transform->SetPosition(Vector3f(10, 0, 0));
    transform->SetLocalScale(Vector3f(2, 3, 1));
    auto* filter = static_cast<::MeshFilter*>(go->QueryComponentExactClass(::MeshFilter::kClassID));
    auto* renderer =
        static_cast<::MeshRenderer*>(go->QueryComponentExactClass(::MeshRenderer::kClassID));
    ferrox::ObjectRef rendererWrapper = New("Renderer");
    ConnectScriptingWrapperToObject(rendererWrapper.Get(), renderer);
    auto getBounds = Call<void (*)(ScriptingObjectPtr, OndraEngine::Bounds*)>(
        "OndraEngine.Renderer::get_bounds");

    // No mesh: the renderer's empty bounds, at the object's place.
    OndraEngine::Bounds bounds{{7, 7, 7}, {7, 7, 7}};
    // The result was filled with sevens, so the values below can only pass if the call wrote to
    // it.
    getBounds(rendererWrapper.Get(), &bounds);
    // Without a mesh the box has no size, but its centre still follows the object's position.
    EXPECT_EQ(bounds.m_Center.x, 10.0f);
    EXPECT_EQ(bounds.m_Extents.x, 0.0f);

    ferrox::ObjectRef meshWrapper;
    ::Mesh* mesh = MakeMesh(meshWrapper);
    // The points span -1 to 1 in x and y, so the local centre is 0 and the extents are 1 in both
    // directions.
    ferrox::ObjectRef positions = Vector3Array({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}});
    Call<SetArray>("OndraEngine.Mesh::set_vertices")(meshWrapper.Get(), Arr(positions));
    filter->SetSharedMesh(mesh->GetInstanceID());
    AABB expected;
    // Asks the same native function that the binding uses; the result 1 confirms that it found a
    // box for the object.
    ASSERT_EQ(Renderer::GetBoundsForScripting(expected, *go), 1);
    getBounds(rendererWrapper.Get(), &bounds);
    EXPECT_FLOAT_EQ(bounds.m_Center.x, expected.center.x);
    EXPECT_FLOAT_EQ(bounds.m_Extents.x, expected.extent.x);
    EXPECT_FLOAT_EQ(bounds.m_Extents.y, expected.extent.y);
    // Hand-worked values: local centre 0 plus position 10 gives 10, and the extents of 1 scaled by
    // 2 and 3 give 2 and 3. They also show that extents are half sizes; a full size would be 4 and
    // 6.
    EXPECT_FLOAT_EQ(bounds.m_Center.x, 10.0f);
    EXPECT_FLOAT_EQ(bounds.m_Extents.x, 2.0f);
    EXPECT_FLOAT_EQ(bounds.m_Extents.y, 3.0f);
}

} // namespace TARNWICK_TEST_UNIT

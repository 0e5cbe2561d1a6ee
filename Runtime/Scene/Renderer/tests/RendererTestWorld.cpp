#include "RendererTestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Renderer/SceneRendererModule.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <cstdio>
#include <memory>

namespace {

TestRendererScene g_Scene;
TestMaterialServices g_Materials;
TestCollectorHooks g_Hooks;
std::vector<std::string> g_Logs;
std::vector<std::string> g_Console;
std::vector<std::string> g_Messages;

// One C++ type serves several class IDs, here the mesh filter and the box collider. The ID is a
// template argument so that each instantiation is a plain function the registry can hold.
// GetClassID returns the classID field, which is 0 until it is set here.
template <int ID> Object* ProduceReference(MemLabelId label, ObjectCreationMode mode) {
    auto* c =
        static_cast<TestReferenceComponent*>(ProduceObject<TestReferenceComponent>(label, mode));
    c->classID = ID;
    return c;
}

// Works like ProduceReference, for the asset IDs: material, 2D texture, mesh, sprite and asset
// bundle all become a TestAsset that differs only in classID.
template <int ID> Object* ProduceAsset(MemLabelId label, ObjectCreationMode mode) {
    auto* a = static_cast<TestAsset*>(ProduceObject<TestAsset>(label, mode));
    a->classID = ID;
    return a;
}

// Answers bounds queries from the instance ID stored in the component. When the ID resolves to no
// object, the result is false and out is left untouched.
struct BoundsSources : GameObjectBoundsSources {
    bool GetMeshFilterMeshBounds(Component& filter, AABB& out) override {
        Object* mesh = ResolveInstanceID(static_cast<TestReferenceComponent&>(filter).reference);
        if (mesh == nullptr)
            return false;
        out = static_cast<TestAsset*>(mesh)->bounds;
        return true;
    }
    bool GetSpriteRendererBounds(Component& renderer, AABB& out) override {
        Object* sprite = ResolveInstanceID(static_cast<TestSpriteRenderer&>(renderer).sprite);
        if (sprite == nullptr)
            return false;
        out = static_cast<TestAsset*>(sprite)->bounds;
        return true;
    }
};
BoundsSources g_BoundsSources;

// Records "<game object> <message>", for example "drawn OnBecameVisible", with "-" when the
// component has no game object. The cast to Component holds because this handler is registered
// only for the mesh filter class.
void RecordMessage(Object* receiver, int messageID, MessageData&) {
    GameObject* go = static_cast<Component*>(receiver)->GetGameObjectPtr();
    g_Messages.push_back(std::string(go != nullptr ? go->GetName() : "-") + " " +
                         GetMessageName(messageID));
}

// Empty unless a test sets it through MotionMessageHook.
std::function<void(Object&)> g_MotionHook;

void RunMotionHook(Object* receiver, int, MessageData&) {
    // Calling an empty std::function throws, so a message that arrives with no hook set is dropped
    // here.
    if (g_MotionHook)
        g_MotionHook(*receiver);
}

void RegisterTestClasses() {
    RegisterClass(kTestMeshRenderer, Renderer::kClassID, "MeshRenderer", 0,
                  &ProduceObject<TestMeshRenderer>, false);
    RegisterClass(kTestSpriteRenderer, Renderer::kClassID, "SpriteRenderer", 0,
                  &ProduceObject<TestSpriteRenderer>, false);
    RegisterClass(kTestMeshFilter, ClassID_Component, "MeshFilter", 0,
                  &ProduceReference<kTestMeshFilter>, false);
    // The collider base has no producer, so only a derived class such as the box collider below
    // can be instantiated. The texture base is set up the same way.
    RegisterClass(56, ClassID_Component, "Collider", 0, nullptr, true);
    RegisterClass(kTestBoxCollider, 56, "BoxCollider", 0, &ProduceReference<kTestBoxCollider>,
                  false);
    RegisterClass(kTestMaterial, ClassID_NamedObject, "Material", 0, &ProduceAsset<kTestMaterial>,
                  false);
    RegisterClass(kTestTexture, ClassID_NamedObject, "Texture", 0, nullptr, true);
    RegisterClass(kTestTexture2D, kTestTexture, "Texture2D", 0, &ProduceAsset<kTestTexture2D>,
                  false);
    RegisterClass(kTestMesh, ClassID_NamedObject, "Mesh", 0, &ProduceAsset<kTestMesh>, false);
    RegisterClass(kTestSprite, ClassID_NamedObject, "Sprite", 0, &ProduceAsset<kTestSprite>, false);
    RegisterClass(kTestAssetBundle, ClassID_NamedObject, "AssetBundle", 0,
                  &ProduceAsset<kTestAssetBundle>, false);
    RegisterClass(kTestFerroxBehaviour, Behaviour::kClassID, "FerroxBehaviour", 0,
                  &ProduceObject<TestFerroxBehaviour>, false);
}

// The renderer module (and the scene below it) with the test classes, the message recorders
// and the in-memory renderer scene, material services, bounds sources and collector hooks.
EngineWorldOptions RendererWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&SceneRendererModule()};
    // The engine's own classes come first because the test classes name Component, NamedObject,
    // Behaviour and Renderer as their bases.
    options.registerClasses = [] {
        EditorExtension::RegisterClass();
        GameObject::RegisterClass();
        Component::RegisterClass();
        NamedObject::RegisterClass();
        Transform::RegisterClass();
        Behaviour::RegisterClass();
        Renderer::RegisterClass();
        RegisterTestClasses();
    };
    options.registerMessageHandlers = [] {
        using namespace EngineMessages;
        // Only mesh filters record visibility messages, so a game object without one leaves
        // nothing in Messages().
        for (const MessageIdentifier* m : {&kOnBecameVisible, &kOnBecameInvisible})
            RegisterMessageHandler(kTestMeshFilter, *m, &RecordMessage);
        RegisterMessageHandler(kTestBoxCollider, kOnDidModifyMotion, &RunMotionHook);
    };
    options.installServices = [] {
        RendererSceneSlot().Install(&g_Scene);
        MaterialServicesSlot().Install(&g_Materials);
        GameObjectBoundsSourcesSlot().Install(&g_BoundsSources);
        // The same object fills this slot and the scripting bridge slot, since TestCollectorHooks
        // implements both interfaces and keeps their shared state in one place.
        UnusedAssetCollectorHooksSlot().Install(&g_Hooks);
        ScriptingBridgeSlot().Install(&g_Hooks);
    };
    // Clears the slots in the reverse order of their installation.
    options.uninstallServices = [] {
        ScriptingBridgeSlot().Reset();
        UnusedAssetCollectorHooksSlot().Reset();
        GameObjectBoundsSourcesSlot().Reset();
        MaterialServicesSlot().Reset();
        RendererSceneSlot().Reset();
    };
    return options;
}

// The log capture lives as long as the world, from before its boot.
class RendererEnvironment : public EngineWorldEnvironment {
public:
    RendererEnvironment()
        : EngineWorldEnvironment(&RendererWorldOptions, [](EngineLogCapture& capture) {
              // The lambdas capture nothing and write to the file-level vectors, which is why
              // SetUp can clear the logs without touching the capture.
              capture.onLog = [](const CapturedLog& log) { g_Logs.push_back(log.message); };
              capture.onConsole = [](const CapturedConsoleLine& line) {
                  g_Console.push_back(line.text);
              };
          }) {}
};
// Runs during static initialization, so the environment is registered before the tests start.
// GoogleTest takes ownership of the pointer, so it must not be deleted here.
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new RendererEnvironment);

} // namespace

void TestReferenceComponent::TransferRemap(RemapPPtrTransfer& transfer) {
    transfer.TransferPPtr(reference, "PPtr<Object>", "reference", 0);
}

void TestAsset::TransferRemap(RemapPPtrTransfer& transfer) {
    // The hook runs before the loop starts, so it may add or remove references and the loop then
    // visits the changed list.
    if (onRemap)
        onRemap();
    for (int& reference : references)
        transfer.TransferPPtr(reference, "PPtr<Object>", "data", 0);
}

// The handle is the index into both nodes and used, so the two vectors must grow together. Removal
// only clears the used flag, and a handle is therefore not given out again until SetUp replaces
// the scene: after adding 0 and 1 and removing 0, the next one is 2. Growing nodes can invalidate
// a reference obtained earlier from GetNode. A locked scene answers -1.
int TestRendererScene::AddRenderer(Renderer&) {
    if (locked)
        return -1;
    nodes.emplace_back();
    used.push_back(true);
    return static_cast<int>(nodes.size()) - 1;
}

// Counts the flags rather than the nodes, because removed renderers keep their node.
int TestRendererScene::LiveCount() const {
    int n = 0;
    for (bool u : used)
        n += u ? 1 : 0;
    return n;
}

// Returns the same ID when the material is already this renderer's private copy, so repeated calls
// do not pile up copies. Otherwise it makes a new material that takes over the name and properties
// of the source. An ID that finds no object gives a "Default-Diffuse (Instance)" without
// properties.
int TestMaterialServices::CreateInstance(int materialID, Renderer& owner) {
    auto* source = static_cast<TestAsset*>(FindObjectByInstanceIDNoLock(materialID));
    if (source != nullptr && source->instanceOwner == owner.GetInstanceID())
        return materialID;
    TestAsset* copy = MakeAsset(
        kTestMaterial,
        std::string(source != nullptr ? source->GetName() : "Default-Diffuse") + " (Instance)");
    if (source != nullptr)
        copy->properties = source->properties;
    copy->instanceOwner = owner.GetInstanceID();
    return copy->GetInstanceID();
}

static TestAsset* MaterialOf(int id) {
    return static_cast<TestAsset*>(FindObjectByInstanceIDNoLock(id));
}

bool TestMaterialServices::HasProperty(int materialID, int propertyID) {
    TestAsset* m = MaterialOf(materialID);
    return m != nullptr && m->properties.count(propertyID) != 0;
}
// The material must exist and hold the property, which HasProperty can tell beforehand. Values are
// stored as four floats whatever their kind, and a float is the first of them.
float TestMaterialServices::GetFloat(int materialID, int propertyID) {
    return MaterialOf(materialID)->properties.at(propertyID)[0];
}
void TestMaterialServices::GetColor(int materialID, int propertyID, float out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = MaterialOf(materialID)->properties.at(propertyID)[static_cast<std::size_t>(i)];
}
void TestMaterialServices::GetVector(int materialID, int propertyID, float out[4]) {
    GetColor(materialID, propertyID, out);
}
// Hashes the registered names one by one until one matches, and returns -1 when none does.
int TestMaterialServices::FindPropertyByHash(std::uint32_t hash) {
    for (const auto& [name, id] : propertyIDs)
        if (HashPropertyName(name.data(), name.size()) == hash)
            return id;
    return -1;
}

int TestCollectorHooks::GetMeshFilterMesh(Component& c) {
    return static_cast<TestReferenceComponent&>(c).reference;
}
int TestCollectorHooks::GetColliderMaterial(Component& c) {
    return static_cast<TestReferenceComponent&>(c).reference;
}
int TestCollectorHooks::GetBehaviourScript(Component& c) {
    return static_cast<TestFerroxBehaviour&>(c).script;
}
// Only stores the callback and its argument. TraceFromStatics is what calls it, so this must have
// run first.
bool TestCollectorHooks::BeginScriptLiveness(int, LiveWrappersCallback cb, void* u) {
    callback = cb;
    user = u;
    return true;
}
void TestCollectorHooks::TraceFromStatics() {
    // Wrappers are stand-ins whose address encodes the engine object's instance ID.
    std::vector<ScriptingObjectPtr> wrappers;
    // The ID is widened to pointer size and GetWrapperInstanceID narrows it back, so negative IDs
    // survive too: -40 comes back as -40. These pointers must not be dereferenced.
    for (int id : liveWrapperIDs)
        wrappers.push_back(reinterpret_cast<ScriptingObjectPtr>(static_cast<std::intptr_t>(id)));
    callback(wrappers.data(), static_cast<int>(wrappers.size()), user);
}
int TestCollectorHooks::GetWrapperInstanceID(ScriptingObjectPtr wrapper) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(wrapper));
}

TestRendererScene& Scene() {
    return g_Scene;
}
TestMaterialServices& Materials() {
    return g_Materials;
}
TestCollectorHooks& CollectorHooks() {
    return g_Hooks;
}
std::vector<std::string>& Logs() {
    return g_Logs;
}
std::vector<std::string>& Console() {
    return g_Console;
}
std::function<void(Object&)>& MotionMessageHook() {
    return g_MotionHook;
}

std::vector<std::string>& Messages() {
    return g_Messages;
}

GameObject* MakeGameObject(const std::string& name, bool active) {
    auto* go = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    go->Reset();
    go->SetName(name.c_str());
    // The transform goes on before activation, and TransformOf relies on its being there.
    Add(*go, Transform::kClassID);
    if (active)
        go->Activate();
    return go;
}

// Creates, resets and attaches the component but does not call AwakeFromLoad itself; tests that
// need it make that call. The caller casts the result to the type registered for classID.
Component* Add(GameObject& go, int classID) {
    auto* component = static_cast<Component*>(
        CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    component->Reset();
    go.AddComponentInternal(component);
    return component;
}

TestAsset* MakeAsset(int classID, const std::string& name, int instanceID) {
    auto* asset = static_cast<TestAsset*>(
        CreateObjectFromClassID(classID, instanceID, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name.c_str());
    return asset;
}

Transform* TransformOf(GameObject& go) {
    return static_cast<Transform*>(go.QueryComponentOfClass(Transform::kClassID));
}

bool Alive(int instanceID) {
    return FindObjectByInstanceIDNoLock(instanceID) != nullptr;
}

void RendererTest::SetUp() {
    g_Logs.clear();
    g_Console.clear();
    g_Messages.clear();
    // Assigning a new value keeps the object at the address installed in the scene slot, while
    // handles start again at 0 and the lock is released.
    g_Scene = TestRendererScene();
    g_Materials.propertyIDs.clear();
    g_Materials.linear = false;
    g_Materials.hashUpdates = 0;
    g_Hooks.liveWrapperIDs.clear();
    g_Hooks.unloaded.clear();
    g_Hooks.streamsUnloaded = 0;
    // A hook may capture locals of the test that set it, so it must not outlive that test.
    g_MotionHook = nullptr;
}

void RendererTest::TearDown() {
    // Runs the pending updates while the queued renderers still exist.
    Renderer::ProcessUpdateList();
    // Everything but the default static-batch root goes: components first (taken off
    // their game objects), then game objects, then assets.
    Transform* root = Renderer::GetDefaultStaticBatchRoot();
    // A null root means there is nothing to keep. Otherwise both the root transform and its game
    // object must stay, as one without the other would be broken.
    auto keep = [&](Object* object) {
        return root != nullptr &&
               (object == root || object->GetInstanceID() == root->GetGameObjectInstanceID());
    };
    std::vector<Object*> components;
    FindObjectsOfClass(ClassID_Component, &components, true);
    for (Object* object : components) {
        if (keep(object))
            continue;
        auto* component = static_cast<Component*>(object);
        if (GameObject* go = component->GetGameObjectPtr()) {
            const int index = go->GetComponentIndex(component);
            // Detaching first keeps the game object from listing a component that is about to be
            // destroyed.
            if (index >= 0)
                go->RemoveComponentAtIndex(index);
        }
        DestroySingleObject(object);
    }
    // Queried only now, so the components destroyed above are no longer in the list.
    std::vector<Object*> rest;
    FindObjectsOfClass(ClassID_Object, &rest, true);
    // Game managers are spared because they belong to the world, which outlives the single test.
    for (Object* object : rest)
        if (!keep(object) && !object->IsDerivedFrom(ClassID_GameManager))
            DestroySingleObject(object);
}

#include "SceneTestWorld.h"

#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Scene/CloneObject.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/SceneModule.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineClassTable.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/FakeClock.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

enum class Kind { None, Component, Behaviour, Asset };
std::array<Kind, kClassIDRange> g_Kinds{};

std::vector<CapturedLog> g_Logs;
std::vector<std::string> g_Trace;
// Instance IDs rather than pointers, so an entry may outlive its object.
std::vector<int> g_Tracked;
TestScriptingBridge g_Bridge;

template <int ID> Object* ProduceTestObject(MemLabelId label, ObjectCreationMode mode) {
    switch (g_Kinds[ID]) {
    case Kind::Component: {
        auto* c = static_cast<TestComponent*>(ProduceObject<TestComponent>(label, mode));
        c->classID = ID;
        return c;
    }
    case Kind::Behaviour: {
        auto* b = static_cast<TestBehaviour*>(ProduceObject<TestBehaviour>(label, mode));
        b->classID = ID;
        return b;
    }
    case Kind::Asset: {
        auto* a = static_cast<TestAsset*>(ProduceObject<TestAsset>(label, mode));
        a->classID = ID;
        return a;
    }
    default:
        return nullptr;
    }
}

using Factory = Object* (*)(MemLabelId, ObjectCreationMode);
// Expands the index pack into one function pointer per class ID, so that entry 65 is
// ProduceTestObject<65>.
template <std::size_t... I>
std::array<Factory, sizeof...(I)> MakeFactories(std::index_sequence<I...>) {
    return {&ProduceTestObject<static_cast<int>(I)>...};
}
const std::array<Factory, kClassIDRange> kFactories =
    MakeFactories(std::make_index_sequence<kClassIDRange>());

const EngineClassRow* FindRow(int id) {
    for (const EngineClassRow& row : EngineClassTable())
        if (row.id == id)
            return &row;
    return nullptr;
}

// Walks up the table from the row itself, so a class counts as derived from itself. The walk ends
// with false when a base ID has no row.
bool RowDerives(int id, int base) {
    for (const EngineClassRow* row = FindRow(id); row != nullptr; row = FindRow(row->base))
        if (row->id == base)
            return true;
    return false;
}

// Registers the base before the class itself, by recursion up the table. Classes already
// registered are left alone, which makes rows safe to visit in any order and keeps the real
// factories of the scene classes. An unregistered base must have a row of its own.
void RegisterRow(const EngineClassRow& row) {
    if (FindClassRecord(row.id) != nullptr)
        return;
    if (row.base >= 0 && FindClassRecord(row.base) == nullptr)
        RegisterRow(*FindRow(row.base));
    Factory factory = nullptr;
    if (!row.isAbstract) {
        // The order of these tests matters, from the most specific base to the least.
        // RectTransform has to be a real Transform, and a behaviour is also a component, so
        // testing Component earlier would turn both into a plain TestComponent. A concrete class
        // that matches none of them is registered with a null factory.
        if (row.id == kRectTransform)
            factory = &ProduceObject<TestRectTransform>;
        else if (RowDerives(row.id, ClassID_Behaviour))
            g_Kinds[static_cast<std::size_t>(row.id)] = Kind::Behaviour;
        else if (RowDerives(row.id, ClassID_Component))
            g_Kinds[static_cast<std::size_t>(row.id)] = Kind::Component;
        else if (RowDerives(row.id, ClassID_NamedObject))
            g_Kinds[static_cast<std::size_t>(row.id)] = Kind::Asset;
        if (g_Kinds[static_cast<std::size_t>(row.id)] != Kind::None)
            factory = kFactories[static_cast<std::size_t>(row.id)];
    }
    // AssetBundle may not be produced by the factory table; it is a plain asset here.
    RegisterClass(row.id, row.base, row.name, 0, factory, row.isAbstract);
}

// The receiver must be a component, as the cast is unchecked. A component without a game object is
// traced as "-".
std::string NameOf(Object* receiver) {
    auto* component = static_cast<Component*>(receiver);
    GameObject* go = component->GetGameObjectPtr();
    return go != nullptr ? go->GetName() : "-";
}

// The integer is appended only for messages declared with an int parameter; for others the data is
// not read. An int message with value 4 on object "A" gives "A <message name> 4".
void RecordMessage(Object* receiver, int messageID, MessageData& data) {
    std::string line = NameOf(receiver) + " " + GetMessageName(messageID);
    if (GetMessageParameterType(messageID) == kMessageParamInt)
        line += " " + std::to_string(data.GetInt());
    g_Trace.push_back(line);
}

void RegisterTestHandlers() {
    // Mesh filters record every transform message.
    using namespace EngineMessages;
    RegisterMessageHandler(kMeshFilter, kOnTransformChanged, &RecordMessage, kMessageParamInt);
    for (const MessageIdentifier* m : {&kOnTransformParentChanged, &kOnBeforeTransformParentChanged,
                                       &kOnTransformChildrenChanged})
        RegisterMessageHandler(kMeshFilter, *m, &RecordMessage);
    // Box colliders record the parent-changed messages only.
    RegisterMessageHandler(kBoxCollider, kOnTransformParentChanged, &RecordMessage);
    // Children and layer changes on a box collider reach the trace as well.
    RegisterMessageHandler(kBoxCollider, kOnTransformChildrenChanged, &RecordMessage);
    RegisterMessageHandler(kBoxCollider, kOnLayersChanged, &RecordMessage);
}

// The scene module with the whole class table, the test scripting bridge, a hand-driven
// clock, and the time and delayed-call managers in context.
EngineWorldOptions SceneWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&SceneModule()};
    options.registerClasses = [] {
        // The core and scene classes with their real factories, then the rest of the table.
        EditorExtension::RegisterClass();
        GameObject::RegisterClass();
        Component::RegisterClass();
        LevelGameManager::RegisterClass();
        GlobalGameManager::RegisterClass();
        NamedObject::RegisterClass();
        Transform::RegisterClass();
        Behaviour::RegisterClass();
        TimeManager::RegisterClass();
        DelayedCallManager::RegisterClass();
        for (const EngineClassRow& row : EngineClassTable())
            RegisterRow(row);
    };
    options.registerMessageHandlers = &RegisterTestHandlers;
    options.installServices = [] { ScriptingBridgeSlot().Install(&g_Bridge); };
    options.uninstallServices = [] { ScriptingBridgeSlot().Reset(); };
    options.init = [] {
        SetTimeSinceStartupSource(&FakeClockNow);
        SetManagerInContext(kTimeManager,
                            CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                    kCreateObjectDefault));
        SetManagerInContext(kDelayedCallManager,
                            CreateObjectFromClassID(DelayedCallManager::kClassID, 0, kMemBaseObject,
                                                    kCreateObjectDefault));
    };
    options.shutdown = [] {
        // The slot is emptied before the manager is destroyed, so the context never holds a
        // pointer to a dead object.
        for (int slot : {kTimeManager, kDelayedCallManager}) {
            Object* manager = GetManagerFromContext(slot);
            SetManagerInContext(slot, nullptr);
            DestroySingleObject(manager);
        }
    };
    return options;
}

// The log capture lives as long as the world, from before its boot.
class SceneEnvironment : public EngineWorldEnvironment {
public:
    SceneEnvironment()
        : EngineWorldEnvironment(&SceneWorldOptions, [](EngineLogCapture& capture) {
              capture.onLog = [](const CapturedLog& log) { g_Logs.push_back(log); };
          }) {}
};
// The initializer runs before main, which puts the environment in place before the tests start.
// GoogleTest takes ownership of it and deletes it.
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new SceneEnvironment);

// The inverse of Handle, valid only for handles made by it. A null handle comes back as a null
// pointer.
const TestScriptClass* AsClass(ScriptingClassPtr klass) {
    return reinterpret_cast<const TestScriptClass*>(klass);
}

} // namespace

std::vector<CapturedLog>& Logs() {
    return g_Logs;
}

// Compares the whole message, so a partial match counts as nothing.
int CountLogs(const std::string& exact) {
    return static_cast<int>(std::count_if(
        g_Logs.begin(), g_Logs.end(), [&](const CapturedLog& l) { return l.message == exact; }));
}

std::vector<std::string>& Trace() {
    return g_Trace;
}

int CountTrace(const std::string& exact) {
    return static_cast<int>(std::count(g_Trace.begin(), g_Trace.end(), exact));
}

TestScriptingBridge& Bridge() {
    return g_Bridge;
}

// Traced after the base class has finished. A box collider (65) on "A" woken with mode 2 gives
// "awake A/65 2".
void TestComponent::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    g_Trace.push_back("awake " + NameOf(this) + "/" + std::to_string(classID) + " " +
                      std::to_string(mode));
}

// Writing, reading and remapping all run through this one routine, so the fields keep the same
// order in each. The reference goes through TransferPPtr, which marks it as an object ID to remap
// and not as a plain number like value.
template <class T> void TestComponent::Transfer(T& transfer) {
    TransferComponentFields(*this, transfer);
    transfer.Transfer(value, "value", 0);
    transfer.TransferPPtr(reference, "PPtr<Object>", "reference", 0);
}
void TestComponent::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}
void TestComponent::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
}
void TestComponent::TransferRemap(RemapPPtrTransfer& transfer) {
    Transfer(transfer);
}

void TestComponent::WillDestroyComponent() {
    g_Trace.push_back("willdestroy " + NameOf(this) + "/" + std::to_string(classID));
    if (onWillDestroy)
        onWillDestroy();
}

// The list nodes are members, so they must leave the manager lists before their memory goes away.
TestBehaviour::~TestBehaviour() {
    m_Update.RemoveFromList();
    m_Fixed.RemoveFromList();
    m_Late.RemoveFromList();
}

// The hook runs after the log line, so anything it logs comes later in the list. The log belongs
// to the test and must outlive the updates.
void TestBehaviour::Update() {
    if (log != nullptr)
        log->push_back("update " + tag);
    if (onUpdate)
        onUpdate();
}
void TestBehaviour::FixedUpdate() {
    if (log != nullptr)
        log->push_back("fixed " + tag);
}
void TestBehaviour::LateUpdate() {
    if (log != nullptr)
        log->push_back("late " + tag);
}
// Traced before the base call, so this line precedes anything that Behaviour::AwakeFromLoad causes
// to be traced.
void TestBehaviour::AwakeFromLoad(AwakeFromLoadMode mode) {
    if (traceAwake)
        g_Trace.push_back("awake " + NameOf(this) + "/" + tag + " " + std::to_string(mode));
    Behaviour::AwakeFromLoad(mode);
    if (onAwake)
        onAwake();
}
// The execution order is handed over on joining, so it has to be set before this point.
void TestBehaviour::AddToManager() {
    if (traceAwake)
        g_Trace.push_back("enable " + NameOf(this) + "/" + tag);
    GetBehaviourManager().AddBehaviour(m_Update, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_Fixed, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_Late, executionOrder);
}
void TestBehaviour::RemoveFromManager() {
    m_Update.RemoveFromList();
    m_Fixed.RemoveFromList();
    m_Late.RemoveFromList();
}
// Sets the flag that the bridge reports through IsBeingDestroyed.
void TestBehaviour::WillDestroyComponent() {
    beingDestroyed = true;
    g_Trace.push_back("willdestroy " + NameOf(this) + "/" + std::to_string(classID));
}
// The hook runs last, when the base class has deactivated and the line is in the trace.
void TestBehaviour::Deactivate(DeactivateOperation mode) {
    Behaviour::Deactivate(mode);
    g_Trace.push_back("deactivate " + NameOf(this) + "/" + std::to_string(classID) + " " +
                      std::to_string(mode));
    if (onDeactivate)
        onDeactivate();
}

// --- the scripting bridge stand-in ---

Object* AddScriptAsset(TestScriptClass& klass) {
    auto* script = static_cast<NamedObject*>(
        CreateObjectFromClassID(49, 0, kMemBaseObject, kCreateObjectDefault)); // TextAsset
    script->SetName(klass.name.c_str());
    Track(script);
    g_Bridge.classes.push_back(&klass);
    g_Bridge.scripts.push_back(script);
    return script;
}

Object* TestScriptingBridge::FindScriptForClass(ScriptingClassPtr klass) {
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (Handle(classes[i]) == klass)
            return scripts[i];
    return nullptr;
}
// The namespace is ignored: of two classes with the same short name, the one added first is found.
Object* TestScriptingBridge::FindScriptByClassName(const char* name) {
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (classes[i]->name == name)
            return scripts[i];
    return nullptr;
}
ScriptingClassPtr TestScriptingBridge::GetScriptClass(Object& script) {
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (scripts[i] == &script)
            return Handle(classes[i]);
    return nullptr;
}
// The script must have been added with AddScriptAsset, since its class is read directly.
int TestScriptingBridge::GetScriptTypeOfCache(Object& script) {
    return AsClass(GetScriptClass(script))->status;
}
bool TestScriptingBridge::IsEditorScript(Object& script) {
    return AsClass(GetScriptClass(script))->editor;
}
// A class is a subclass of itself, and a null class is a subclass of nothing.
bool TestScriptingBridge::IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent) {
    for (const TestScriptClass* k = AsClass(klass); k != nullptr; k = k->parent)
        if (Handle(k) == parent)
            return true;
    return false;
}
std::string TestScriptingBridge::GetClassName(ScriptingClassPtr klass) {
    return klass != nullptr ? AsClass(klass)->name : "";
}
std::string TestScriptingBridge::GetClassNamespace(ScriptingClassPtr klass) {
    return klass != nullptr ? AsClass(klass)->nameSpace : "";
}
ScriptingClassPtr TestScriptingBridge::GetCommonClassForEngineClass(int classID) {
    for (const TestScriptClass* wrapper : engineWrappers)
        if (wrapper->engineClass == classID)
            return Handle(wrapper);
    return nullptr;
}
// A class carries the attribute when disallowMultiple points to the class itself. The nearest
// carrier going upwards is returned: if only parent P points to itself, a query for its child C
// passes over C and returns P.
ScriptingClassPtr TestScriptingBridge::QueryDisallowingParentType(ScriptingClassPtr klass) {
    for (const TestScriptClass* k = AsClass(klass); k != nullptr; k = k->parent)
        if (k->disallowMultiple == k)
            return Handle(k);
    return nullptr;
}
// Lists only what the class itself requires; requirements of its parents are not added.
std::vector<ScriptingClassPtr> TestScriptingBridge::GetRequiredComponents(ScriptingClassPtr klass) {
    std::vector<ScriptingClassPtr> out;
    if (klass != nullptr)
        for (const TestScriptClass* r : AsClass(klass)->required)
            out.push_back(Handle(r));
    return out;
}
// The component must be a TestBehaviour, here and in the other bridge calls that cast without a
// check.
ScriptingClassPtr TestScriptingBridge::GetBehaviourClass(Component& behaviour) {
    return static_cast<TestBehaviour&>(behaviour).scriptClass;
}
void TestScriptingBridge::SetScript(Component& behaviour, Object& script) {
    CreateScriptInstance(behaviour, GetScriptClass(script));
}
// SetScript and InitializeClonedScript both end here. The order is taken from the class, or
// becomes 0 for a null class, and replaces any value set by hand. The hook comes last and so sees
// both fields filled.
void TestScriptingBridge::CreateScriptInstance(Component& behaviour, ScriptingClassPtr klass) {
    auto& b = static_cast<TestBehaviour&>(behaviour);
    b.scriptClass = klass;
    b.executionOrder = klass != nullptr ? AsClass(klass)->executionOrder : 0;
    if (onCreateInstance)
        onCreateInstance(behaviour);
}
// Only the class is taken from the source. If a test set the source's order to 7 and the class
// says 2, the clone gets 2.
void TestScriptingBridge::InitializeClonedScript(Component& clone, Component& source) {
    CreateScriptInstance(clone, GetBehaviourClass(source));
}
bool TestScriptingBridge::IsBeingDestroyed(Component& behaviour) {
    return static_cast<TestBehaviour&>(behaviour).beingDestroyed;
}
int TestScriptingBridge::GetExecutionOrder(Object& behaviour) {
    return static_cast<TestBehaviour&>(behaviour).executionOrder;
}
std::string TestScriptingBridge::GetScriptClassName(Component& behaviour) {
    return GetClassName(GetBehaviourClass(behaviour));
}
// The dot is added even when the namespace is empty: "Game" and "Player" give "Game.Player", an
// empty namespace gives ".Player", and a null class gives ".".
std::string TestScriptingBridge::GetScriptFullClassName(Component& behaviour) {
    ScriptingClassPtr klass = GetBehaviourClass(behaviour);
    return GetClassNamespace(klass) + "." + GetClassName(klass);
}

// --- helpers ---

void Track(Object* object) {
    g_Tracked.push_back(object->GetInstanceID());
}

Component* AddRaw(GameObject& go, int classID) {
    auto* component = static_cast<Component*>(
        CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    Track(component);
    component->Reset();
    go.AddComponentInternal(component);
    return component;
}

// Components are attached in the order given and before activation, so activation finds the object
// complete. Pass false to change things while it is still inactive.
GameObject* MakeObject(const std::string& name, std::vector<int> classes, bool activate) {
    auto* go = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    Track(go);
    go->Reset();
    go->SetName(name.c_str());
    for (int classID : classes)
        AddRaw(*go, classID);
    if (activate)
        go->Activate();
    return go;
}

Transform* TransformOf(GameObject* go) {
    return static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID));
}

// Clearing here also drops the lines written by the boot and by the previous test's teardown. The
// clock goes back first, so a reading taken during the time reset is 0.
void SceneTest::SetUp() {
    g_Logs.clear();
    g_Trace.clear();
    SetFakeClock(0.0);
    GetTimeManager().ResetTime();
}

// Pending delayed calls are dropped first, so none is left for an object destroyed below.
void SceneTest::TearDown() {
    GetDelayedCallManager().ClearAll();
    // Everything a test made, also what the scene code made for it: components first
    // (taken off their game objects), then game objects, then tracked assets.
    std::vector<Object*> components;
    FindObjectsOfClass(ClassID_Component, &components, true);
    for (Object* object : components) {
        auto* component = static_cast<Component*>(object);
        // Detaching first keeps the game object from listing a component that no longer exists
        // when its own turn comes.
        if (GameObject* go = component->GetGameObjectPtr()) {
            const int index = go->GetComponentIndex(component);
            if (index >= 0)
                go->RemoveComponentAtIndex(index);
        }
        DestroySingleObject(object);
    }
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_GameObject, &objects, true);
    for (Object* object : objects)
        DestroySingleObject(object);
    // The list also holds components and game objects destroyed above, or by the test itself.
    // Their IDs no longer resolve and are skipped.
    for (int id : g_Tracked)
        if (Object* object = FindObjectByInstanceIDNoLock(id))
            DestroySingleObject(object);
    g_Tracked.clear();
    // Classes and scripts are cleared together to stay parallel. The hook is dropped because it
    // may capture variables of the finished test.
    g_Bridge.classes.clear();
    g_Bridge.scripts.clear();
    g_Bridge.engineWrappers.clear();
    g_Bridge.onCreateInstance = nullptr;
}

#include "TestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Core/BaseObject/TagManager.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Testing/EngineClassTable.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

std::vector<CapturedLog> g_Logs;
// A copy of the boot messages, kept apart because SetUp clears g_Logs before a test runs.
std::vector<CapturedLog> g_StartupLogs;
std::mutex g_LogMutex;
std::vector<std::string> g_Trace;
// Holds instance IDs, not pointers, so that teardown can tell from a failed lookup that a test has
// already destroyed the object.
std::vector<int> g_Tracked;
std::vector<int> g_FirstRuntimeIDs;
TestPersistentManager g_Persistence;

// The cast is unchecked, so message handlers that use this may be registered only for classes
// whose objects derive from TestComponentBase.
std::string NameOf(Object* receiver) {
    auto* component = static_cast<TestComponentBase*>(receiver);
    return component->Label();
}

void RecordMessage(Object* receiver, int messageID, MessageData&) {
    CallTrace().push_back("msg " + NameOf(receiver) + " " + GetMessageName(messageID));
}

// The script prefix sets these entries apart from the msg ones, so a trace shows which of the two
// handlers ran. A non-empty note is added after a space.
void RecordGenericMessage(Object* receiver, int messageID, MessageData&) {
    const std::string& note = static_cast<TestComponentBase*>(receiver)->note;
    CallTrace().push_back("script " + NameOf(receiver) + " " + GetMessageName(messageID) +
                          (note.empty() ? "" : " " + note));
}

// Answers yes only for a component with nonzero support, and only when the message carries 0 as
// its data.
bool ScriptWouldHandle(Object* receiver, int, MessageData& data) {
    return data.data == 0 && static_cast<TestComponentBase*>(receiver)->support != 0;
}

class TestSceneHooks : public NullSceneHooks {
public:
    Component* GetParent(Component& transform) override {
        return static_cast<TestTransform&>(transform).parent;
    }
    int GetChildCount(Component& transform) override {
        return static_cast<int>(static_cast<TestTransform&>(transform).children.size());
    }
    Component* GetChild(Component& transform, int index) override {
        return static_cast<TestTransform&>(transform).children[static_cast<std::size_t>(index)];
    }
    // Moves the dropped transform's place in the hierarchy over to the kept one and leaves the
    // dropped one with no parent or children. The copy flag changes nothing but the trace entry,
    // which gets the word copy at its end.
    void MergeDuplicateTransform(Component& droppedC, Component& keptC, bool copy) override {
        auto& dropped = static_cast<TestTransform&>(droppedC);
        auto& kept = static_cast<TestTransform&>(keptC);
        CallTrace().push_back("merge " + std::to_string(dropped.GetClassID()) + "->" +
                              std::to_string(kept.GetClassID()) + (copy ? " copy" : ""));
        if (TestTransform* parent = dropped.parent) {
            dropped.parent = nullptr;
            // The parent's list must contain the dropped transform, since the iterator is used
            // without a check against end.
            auto it = std::find(parent->children.begin(), parent->children.end(), &dropped);
            // A kept transform that already has a parent stays there and the old entry is erased.
            // Otherwise it takes over the entry itself, so the order of siblings holds: A,
            // dropped, B becomes A, kept, B.
            if (kept.parent != nullptr) {
                parent->children.erase(it);
            } else {
                *it = &kept;
                kept.parent = parent;
            }
        }
        for (TestTransform* child : dropped.children) {
            if (std::find(kept.children.begin(), kept.children.end(), child) != kept.children.end())
                continue;
            child->parent = &kept;
            kept.children.push_back(child);
        }
        dropped.children.clear();
    }
    void AddTransform(GameObject& go) override {
        auto* transform = static_cast<Component*>(
            CreateObjectFromClassID(ClassID_Transform, 0, kMemBaseObject, kCreateObjectDefault));
        // Without this, TearDown would not know of a transform that the hook made.
        TrackForCleanup(transform);
        go.AddComponentInternal(transform);
        go.EnsureTransform(true, true);
    }
};
TestSceneHooks g_Scene;

using Factory = Object* (*)(MemLabelId, ObjectCreationMode);
template <int ID> constexpr Factory ComponentFactory() {
    return &ProduceObject<TestComponentOf<ID>>;
}
template <int ID, bool Level> constexpr Factory ManagerFactory() {
    return &ProduceObject<TestManagerOf<ID, Level>>;
}

const std::map<int, Factory>& TestFactories() {
    static const std::map<int, Factory> factories = {
        {4, &ProduceObject<TestTransform>},  {224, &ProduceObject<TestRectTransform>},
        {20, ComponentFactory<20>()},        {33, ComponentFactory<33>()},
        {50, ComponentFactory<50>()},        {64, ComponentFactory<64>()},
        {65, ComponentFactory<65>()},        {108, ComponentFactory<108>()},
        {114, ComponentFactory<114>()},      {135, ComponentFactory<135>()},
        {212, ComponentFactory<212>()},      {5, ManagerFactory<5, false>()},
        {11, ManagerFactory<11, false>()},   {13, ManagerFactory<13, false>()},
        {19, ManagerFactory<19, false>()},   {30, ManagerFactory<30, false>()},
        {47, ManagerFactory<47, false>()},   {55, ManagerFactory<55, false>()},
        {94, ManagerFactory<94, false>()},   {98, ManagerFactory<98, false>()},
        {116, ManagerFactory<116, false>()}, {126, ManagerFactory<126, false>()},
        {129, ManagerFactory<129, false>()}, {141, ManagerFactory<141, false>()},
        {147, ManagerFactory<147, false>()}, {29, ManagerFactory<29, true>()},
        {104, ManagerFactory<104, true>()},  {127, ManagerFactory<127, true>()},
        {157, ManagerFactory<157, true>()},  {196, ManagerFactory<196, true>()},
    };
    return factories;
}

// Registers a table row after its base; rows already registered (core classes) stay.
void RegisterRow(const EngineClassRow& row) {
    // Ends the recursion and lets table rows come in any order. It also keeps the core classes'
    // real factories, as those classes are registered before the table.
    if (FindClassRecord(row.id) != nullptr)
        return;
    if (row.base >= 0 && FindClassRecord(row.base) == nullptr)
        for (const EngineClassRow& other : EngineClassTable())
            if (other.id == row.base)
                RegisterRow(other);
    auto it = TestFactories().find(row.id);
    RegisterClass(row.id, row.base, row.name, 0, it != TestFactories().end() ? it->second : nullptr,
                  row.isAbstract);
}

void RegisterTestHandlers() {
    using namespace EngineMessages;
    RegisterMessageHandler(20, kOnTransformChanged, &RecordMessage, 0);
    RegisterMessageHandler(108, kOnTransformChanged, &RecordMessage, ClassID_Component);
    RegisterMessageHandler(56, kOnLayersChanged, &RecordMessage);
    RegisterMessageHandler(56, kForceRecreateCollider, &RecordMessage);
    RegisterMessageHandler(56, kOnTransformChanged, &RecordMessage, kMessageParamInt);
    // Class 65 derives from 56 and gets its own handler for a message that 56 handles too; the
    // recorders' different prefixes show which one is used.
    RegisterMessageHandler(65, kOnTransformChanged, &RecordGenericMessage, kMessageParamInt);
    RegisterMessageHandler(33, kOnDidAddComponent, &RecordMessage);
    RegisterMessageHandler(50, kOnTransformChanged, &RecordMessage, kMessageParamInt);
    RegisterMessageHandlerWithCheck(114, &RecordGenericMessage, &ScriptWouldHandle);
}

// The object model booted with the whole class table, the test handlers, the transform
// hierarchy behind the scene hooks and the persistent-manager stand-in.
EngineWorldOptions ObjectWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&ObjectModelModule()};
    options.registerClasses = [] {
        // The core classes first (with their real factories), then the rest of the table.
        EditorExtension::RegisterClass();
        GameObject::RegisterClass();
        Component::RegisterClass();
        LevelGameManager::RegisterClass();
        GlobalGameManager::RegisterClass();
        NamedObject::RegisterClass();
        TagManager::RegisterClass();
        for (const EngineClassRow& row : EngineClassTable())
            RegisterRow(row);
    };
    options.registerMessageHandlers = &RegisterTestHandlers;
    options.installServices = [] {
        SceneHooksSlot().Install(&g_Scene);
        PersistentManagerHooksSlot().Install(&g_Persistence);
    };
    options.uninstallServices = [] {
        SceneHooksSlot().Reset();
        PersistentManagerHooksSlot().Reset();
    };
    options.init = [] {
        // The first run-time IDs of the process, before and after the persistent
        // manager would lower the counter (twice: the second call changes nothing).
        for (int step = 0; step < 4; ++step) {
            // Steps 0 and 1 give -12 and -14. Lowering the counter before step 2 gives -10002, and
            // lowering it again before step 3 still gives the next ID, -10004.
            if (step == 2 || step == 3)
                LowerInstanceIDCounter();
            Object* object = CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject,
                                                     kCreateObjectDefault);
            g_FirstRuntimeIDs.push_back(object->GetInstanceID());
            DestroySingleObject(object);
        }
        g_StartupLogs = g_Logs;
    };
    return options;
}

// The log capture lives as long as the world, from before its boot.
class ObjectWorldEnvironment : public EngineWorldEnvironment {
public:
    ObjectWorldEnvironment()
        : EngineWorldEnvironment(&ObjectWorldOptions, [](EngineLogCapture& capture) {
              capture.onLog = [](const CapturedLog& log) {
                  std::lock_guard<std::mutex> lock(g_LogMutex);
                  g_Logs.push_back(log);
              };
          }) {}
};

// Runs during static initialisation, before main, so that the environment is in place when the
// tests start. GoogleTest takes ownership of the object and deletes it.
const auto* const g_Environment = ::testing::AddGlobalTestEnvironment(new ObjectWorldEnvironment);

} // namespace

std::vector<CapturedLog>& CapturedLogs() {
    return g_Logs;
}

int CountLogs(const std::string& substring) {
    std::lock_guard<std::mutex> lock(g_LogMutex);
    return static_cast<int>(std::count_if(g_Logs.begin(), g_Logs.end(), [&](const CapturedLog& l) {
        return l.message.find(substring) != std::string::npos;
    }));
}

int CountStartupLogs(const std::string& substring) {
    return static_cast<int>(
        std::count_if(g_StartupLogs.begin(), g_StartupLogs.end(), [&](const CapturedLog& l) {
            return l.message.find(substring) != std::string::npos;
        }));
}

std::vector<std::string>& CallTrace() {
    return g_Trace;
}

const std::vector<int>& FirstRuntimeInstanceIDs() {
    return g_FirstRuntimeIDs;
}

TestPersistentManager& TestPersistence() {
    return g_Persistence;
}

// A component of class 65 on an object named Agent gives Agent/65; without a game object it gives
// -/65.
std::string TestComponentBase::Label() const {
    const GameObject* go = GetGameObjectPtr();
    return std::string(go != nullptr ? go->GetName() : "-") + "/" + std::to_string(GetClassID());
}

void TestComponentBase::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    CallTrace().push_back("awake " + Label() + " " + std::to_string(mode));
}

// Does not call Component::Deactivate. The trace entry goes in before the optional callback, so
// whatever that callback traces comes after it.
void TestComponentBase::Deactivate(DeactivateOperation mode) {
    CallTrace().push_back("deactivate " + Label() + " " + std::to_string(mode));
    if (onDeactivate)
        onDeactivate();
}

void TestComponentBase::SupportedMessagesDidChange(unsigned mask) {
    CallTrace().push_back("flags " + Label() + " " + std::to_string(mask));
}

void TestComponentBase::WillDestroyGameObject() {
    CallTrace().push_back("willdestroy " + Label());
}

// Clears the bucket after waking it; the other way round there would be nothing left to wake.
void TestPersistentManager::AwakeManagersAndClear(AwakeFromLoadQueue& queue,
                                                  AwakeFromLoadMode mode) {
    queue.AwakeSingleBucket(0, mode);
    queue.ClearBucket(0);
}

// Returning null makes a positive ID that is not in the map resolve to null, while reads shows
// that the request came.
Object* TestPersistentManager::ReadObject(int instanceID) {
    reads.push_back(instanceID);
    return nullptr;
}

bool TestPersistentManager::IsInstanceIDAvailable(int instanceID) {
    return std::find(available.begin(), available.end(), instanceID) != available.end();
}

void TestPersistentManager::MakeObjectUnpersistent(int instanceID, int mode) {
    unpersisted.emplace_back(instanceID, mode);
}

// The first number of an entry is its class ID. The path is ignored, and matches are appended to
// what out already holds. Returns true even when nothing matches.
bool TestPersistentManager::ListLoadableObjects(const std::string&, int baseClassID,
                                                std::vector<std::pair<int, int>>& out) {
    for (const auto& entry : fileObjects)
        if (IsDerivedFromClassID(entry.first, baseClassID))
            out.push_back(entry);
    return true;
}

// The object needs to be in the ID map by teardown, which finds it by this ID. Tracking it twice
// does no harm, because the second lookup fails.
void TrackForCleanup(Object* object) {
    g_Tracked.push_back(object->GetInstanceID());
}

GameObject* MakeGameObject(const std::string& name, std::vector<int> componentClasses,
                           bool activate) {
    auto* go = CreateObjectOfClass<GameObject>(ClassID_GameObject);
    TrackForCleanup(go);
    go->Reset();
    go->SetName(name.c_str());
    for (int classID : componentClasses) {
        auto* component = static_cast<Component*>(
            CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
        TrackForCleanup(component);
        go->AddComponentInternal(component);
    }
    if (activate)
        go->Activate();
    return go;
}

TestTransform* TransformOf(GameObject* go) {
    return static_cast<TestTransform*>(go->GetTransformComponent());
}

// Both game objects need a transform. Keeps the two directions in step: the child's parent pointer
// and the parent's child list. Writes no trace and sends no message.
void SetParent(GameObject* child, GameObject* parent) {
    TestTransform* c = TransformOf(child);
    TestTransform* p = TransformOf(parent);
    if (c->parent != nullptr) {
        auto& siblings = c->parent->children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), c));
    }
    c->parent = p;
    p->children.push_back(c);
}

void DestroyGameObjectAndComponents(GameObject* go) {
    while (go->GetComponentCount() > 0) {
        Component* component = go->GetComponentAtIndex(0);
        // Detached before it is destroyed, so the game object does not hold a pointer to a freed
        // component.
        go->RemoveComponentAtIndex(0);
        DestroySingleObject(component);
    }
    DestroySingleObject(go);
}

void ObjectWorldTest::SetUp() {
    g_Logs.clear();
    g_Trace.clear();
    // Assigns over the existing object, so the address given to the hook slot stays valid.
    g_Persistence = TestPersistentManager();
}

void ObjectWorldTest::TearDown() {
    // Components first so that no game object is left pointing at a freed one.
    for (int pass = 0; pass < 2; ++pass)
        for (int id : g_Tracked) {
            Object* object = FindObjectByInstanceIDNoLock(id);
            if (object == nullptr)
                continue;
            const bool isGameObject = object->GetCachedClassID() == ClassID_GameObject;
            // In pass 0 the condition is true for objects that are not game objects, in pass 1 for
            // the game objects.
            if ((pass == 0) != isGameObject)
                DestroySingleObject(object);
        }
    g_Tracked.clear();
    // Clears the slots so that the next test does not find a manager destroyed above.
    for (int slot = 0; slot < kManagerCount; ++slot)
        SetManagerInContext(slot, nullptr);
}

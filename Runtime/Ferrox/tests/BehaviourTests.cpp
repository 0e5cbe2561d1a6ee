#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptFieldTransferHooks.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Ferrox/UserAuthorizationDialog.h"
#include "Input/InputManager.h"
#include "Player/AsyncOperation.h"
#include "Player/BuildSettings.h"
#include "Player/PlayerLoop.h"
#include "Scene/AddComponent.h"
#include "Scene/DelayedCallManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TypeTree.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/String.h"

#include <cstring>

namespace {

using bridgetest::Lifecycle;
using bridgetest::Stepper;

// Script behaviours driven by real player-loop frames. The engine stays booted for the whole
// suite: the delayed-call manager's node pool does not survive an engine shutdown.
class BehaviourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Bridge = new BridgeWorld;
        s_Bridge->Start();
        SetFakeClock(0.0);
        SetTimeSinceStartupSource(&FakeClockNow);
        for (int classID : {TimeManager::kClassID, DelayedCallManager::kClassID,
                            InputManager::kClassID, BuildSettings::kClassID})
            s_Managers.push_back(CreateGameManagerFromCode(classID));
        SetManagerInContext(kTimeManager, s_Managers[0]);
        SetManagerInContext(kDelayedCallManager, s_Managers[1]);
        SetManagerInContext(kInputManager, s_Managers[2]);
        SetManagerInContext(kBuildSettings, s_Managers[3]);
        Frame();
        Frame();
    }
    static void TearDownTestSuite() {
        for (Object* manager : s_Managers)
            DestroySingleObject(manager);
        s_Managers.clear();
        SetTimeSinceStartupSource(nullptr);
        s_Bridge->Stop();
        delete s_Bridge;
        s_Bridge = nullptr;
    }
    void SetUp() override {
        manager = s_Bridge->manager;
        log = std::make_unique<EngineLogCapture>();
        Lifecycle::s_Log.clear();
        Lifecycle::s_AwakeThrows = false;
        Lifecycle::s_OnStart = nullptr;
    }
    void TearDown() override {
        Lifecycle::s_OnStart = nullptr;
        Lifecycle::s_AwakeThrows = false;
        log.reset();
    }
    ScriptingClassPtr Class(const char* ns, const char* name) const {
        return manager->FindClass("", ns, name);
    }
    static void Frame() {
        AdvanceFakeClock(0.02);
        PlayerLoop(false, true, nullptr);
    }
    FerroxBehaviour* Add(GameObject& go, const char* ns, const char* name) {
        return AsFerroxBehaviour(
            AddComponent(go, ClassID_FerroxBehaviour, Class(ns, name), nullptr));
    }
    static inline BridgeWorld* s_Bridge = nullptr;
    static inline std::vector<Object*> s_Managers;
    FerroxManager* manager = nullptr;
    std::unique_ptr<EngineLogCapture> log;
};

TEST_F(BehaviourTest, AwakeEnableStartThenTheUpdatesInOrder) {
    GameObject* go = CreateGameObject("A", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(Lifecycle::s_Log, "Awake;OnEnable;");
    Frame();
    EXPECT_EQ(Lifecycle::s_Log.rfind("Awake;OnEnable;Start;", 0), 0u) << Lifecycle::s_Log;
    EXPECT_NE(Lifecycle::s_Log.find("Update;LateUpdate;"), std::string::npos);
    EXPECT_EQ(behaviour->GetScriptClassName(), "Lifecycle");
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Game.Lifecycle");

    Lifecycle::s_Log.clear();
    behaviour->SetEnabled(false);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;");
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;");
    behaviour->SetEnabled(true);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;OnEnable;");

    Lifecycle::s_Log.clear();
    DestroyObjectHighLevel(go);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;OnDestroy;");
}

TEST_F(BehaviourTest, AwakeThatThrowsRunsOnceAndDisables) {
    Lifecycle::s_AwakeThrows = true;
    GameObject* go = CreateGameObject("B", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(Lifecycle::s_Log, "Awake;OnDisable;");
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(log->Count("awake failed"), 1);
    Lifecycle::s_AwakeThrows = false;
    Lifecycle::s_Log.clear();
    behaviour->SetEnabled(true);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log.find("Awake"), std::string::npos) << Lifecycle::s_Log;
    EXPECT_EQ(Lifecycle::s_Log.rfind("OnEnable;Start;", 0), 0u) << Lifecycle::s_Log;
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, DestroyedInItsOwnStartGetsNoUpdate) {
    Lifecycle::s_OnStart = [](System::Object* self) {
        Object* behaviour = GetScriptingObjectCachedPtr(self);
        DestroyObjectHighLevel(behaviour);
    };
    GameObject* go = CreateGameObject("C", "Transform", nullptr);
    ASSERT_NE(Add(*go, "Game", "Lifecycle"), nullptr);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "Awake;OnEnable;Start;OnDisable;OnDestroy;");
    Frame();
    EXPECT_EQ(Lifecycle::s_Log.find("Update"), std::string::npos);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, DisabledBehaviourOnAnActiveObjectIsAwakeButNotEnabled) {
    GameObject* go = CreateGameObjectWithFlags("D", false, 0, "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    behaviour->SetEnabled(false);
    Lifecycle::s_Log.clear();
    go->Activate();
    EXPECT_EQ(Lifecycle::s_Log, "Awake;");
    behaviour->SetEnabled(true);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log.rfind("Awake;OnEnable;Start;", 0), 0u) << Lifecycle::s_Log;
    EXPECT_NE(Lifecycle::s_Log.find("Update;"), std::string::npos);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, MainRunsBeforeStart) {
    GameObject* go = CreateGameObject("E", "Transform", nullptr);
    ASSERT_NE(Add(*go, "Game", "MainAndStart"), nullptr);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "Main;Start;");
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, BridgeAnswersForScriptBehaviours) {
    GameObject* go = CreateGameObject("F", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
    EXPECT_EQ(bridge.GetBehaviourClass(*behaviour), Class("Game", "Lifecycle"));
    EXPECT_EQ(bridge.GetScriptClassName(*behaviour), "Lifecycle");
    EXPECT_FALSE(bridge.IsBeingDestroyed(*behaviour));
    ScriptingObjectPtr instance = behaviour->GetInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(GetScriptingObjectCachedPtr(instance), behaviour);
    EXPECT_EQ(GetScriptingWrapperForObject(behaviour), instance);
    ferrox::ObjectRef keep(instance);
    DestroyObjectHighLevel(go);
    EXPECT_EQ(GetScriptingObjectCachedPtr(instance), nullptr);
}

// An operation that completes when the test says so.
class ManualOperation : public AsyncOperation {
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

struct YieldCase {
    const char* method;
    const char* afterFirstFrame;
    const char* afterSecondFrame;
};

TEST_F(BehaviourTest, CoroutineYieldsAcrossFrames) {
    const YieldCase cases[] = {
        // null and WaitForSeconds(0) resume in the next frame, after Update.
        {"YieldNull", "Update;a;", "Update;a;Update;b;"},
        {"WaitZero", "Update;a;", "Update;a;Update;b;"},
        // The end of the frame comes in the same frame.
        {"EndOfFrame", "Update;a;b;", "Update;a;b;Update;"},
    };
    for (const YieldCase& c : cases) {
        SCOPED_TRACE(c.method);
        GameObject* go = CreateGameObject("Y", "Transform", nullptr);
        ASSERT_NE(Add(*go, "Game", "Stepper"), nullptr);
        Frame(); // started; Start has no entry, so the first frame only updates
        Lifecycle::s_Log.clear();
        Stepper::s_StartInUpdate = c.method;
        Frame();
        EXPECT_EQ(Lifecycle::s_Log, c.afterFirstFrame);
        Frame();
        EXPECT_EQ(Lifecycle::s_Log, c.afterSecondFrame);
        DestroyObjectHighLevel(go);
    }
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST_F(BehaviourTest, CoroutineWaitedOnTwiceAndResumedInsideTheOtherStep) {
    GameObject* go = CreateGameObject("W", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    ferrox::ObjectRef inner = behaviour->StartCoroutineManaged("Inner", nullptr);
    ASSERT_TRUE(inner);
    Stepper::s_Awaited = inner;
    Coroutine* outer = behaviour->StartCoroutineByName("Outer");
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(outer, behaviour->GetNewestCoroutine());
    EXPECT_EQ(log->Count("Another coroutine is already waiting"), 0);
    behaviour->StartCoroutineByName("Outer");
    EXPECT_EQ(log->Count("Another coroutine is already waiting for this coroutine!\nCurrently "
                         "only one coroutine can wait for another coroutine!"),
              1);
    EXPECT_EQ(Lifecycle::s_Log, "i1;o1;o1;");
    Frame();
    // The waiting coroutine resumes inside the step in which the awaited one finishes.
    EXPECT_EQ(Lifecycle::s_Log, "i1;o1;o1;Update;i2;o2;");
    Stepper::s_Awaited = nullptr;
    inner = nullptr;
    DestroyObjectHighLevel(go);
    ferrox::DrainMainThreadReleases();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST_F(BehaviourTest, OperationYieldedTwice) {
    auto* operation = new ManualOperation;
    ferrox::ObjectRef holder = ferrox::NewObject(Class("OndraEngine", "AsyncOperation"));
    void* pointer = static_cast<AsyncOperation*>(operation);
    std::memcpy(reinterpret_cast<char*>(holder.Get()) + 16, &pointer, sizeof pointer);
    Stepper::s_Operation = holder;

    GameObject* go = CreateGameObject("O", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    behaviour->StartCoroutineByName("WaitOperation");
    behaviour->StartCoroutineByName("WaitOperation");
    EXPECT_EQ(log->Count("This asynchronous operation is already being yielded from another "
                         "coroutine. An asynchronous operation can only be yielded once."),
              1);
    Frame(); // the second one goes on in the next frame
    EXPECT_EQ(Lifecycle::s_Log, "w1;w1;Update;w2;");
    operation->done = true;
    operation->InvokeCompletionCallback();
    EXPECT_EQ(Lifecycle::s_Log, "w1;w1;Update;w2;w2;");
    Stepper::s_Operation = nullptr;
    holder = nullptr;
    operation->Release();
    DestroyObjectHighLevel(go);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST_F(BehaviourTest, StopByEnumeratorAndByDeactivation) {
    GameObject* go = CreateGameObject("S", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    Coroutine* forever = behaviour->StartCoroutineByName("Forever");
    ASSERT_NE(forever, nullptr);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "tick;Update;tick;");
    behaviour->StopCoroutineByEnumerator(forever->enumerator);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "tick;Update;tick;Update;");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);

    behaviour->StartCoroutineByName("Forever");
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    go->Deactivate(kNormalDeactivate);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    Lifecycle::s_Log.clear();
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "");
    // On an inactive object nothing starts.
    EXPECT_EQ(behaviour->StartCoroutineByName("Forever"), nullptr);
    EXPECT_EQ(log->Count("couldn't be started because the the game object 'S' is inactive!"), 1);
    EXPECT_EQ(Lifecycle::s_Log, "");
    DestroyObjectHighLevel(go);
}

int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST_F(BehaviourTest, DelayedInvokes) {
    GameObject* go = CreateGameObject("I", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    ferrox::StringRef ping = ferrox::NewString("Ping");
    ferrox::StringRef other = ferrox::NewString("Other");

    // Rate 0 is one call; two invokes of a name are two records.
    Lifecycle::s_Log.clear();
    behaviour->InvokeDelayed(ping.Get(), 0.0f, 0.0f);
    behaviour->InvokeDelayed(ping.Get(), 0.0f, 0.0f);
    Frame();
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 2);

    // One cancel of the name removes both; another name or null leaves them.
    Lifecycle::s_Log.clear();
    behaviour->InvokeDelayed(ping.Get(), 0.01f, 0.0f);
    behaviour->InvokeDelayed(ping.Get(), 0.01f, 0.0f);
    behaviour->CancelInvoke(other.Get());
    behaviour->CancelInvoke(nullptr);
    behaviour->CancelInvoke(ping.Get());
    Frame();
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 0);

    // A repeating invoke goes on until cancelled; a method with parameters is never called.
    behaviour->InvokeDelayed(ping.Get(), 0.0f, 0.0001f);
    ferrox::StringRef takes = ferrox::NewString("Takes");
    behaviour->InvokeDelayed(takes.Get(), 0.0f, 0.0f);
    Frame();
    Frame();
    Frame();
    EXPECT_GE(Occurrences(Lifecycle::s_Log, "Ping;"), 3);
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Takes;"), 0);
    behaviour->CancelInvoke(ping.Get());
    Lifecycle::s_Log.clear();
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 0);

    // Rates in (0, 0.00001] raise the engine's script exception.
    bool raised = false;
    try {
        behaviour->InvokeDelayed(ping.Get(), 0.0f, 0.00001f);
    } catch (const ferrox::ScriptException& e) {
        raised = ferrox::ExceptionMessage(e.Get()) ==
                 "Invoke repeat rate has to be larger than 0.00001F)";
    }
    EXPECT_TRUE(raised);

    // An invoke of a destroyed behaviour never runs.
    behaviour->InvokeDelayed(ping.Get(), 0.01f, 0.0f);
    Lifecycle::s_Log.clear();
    DestroyObjectHighLevel(go);
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 0);
}

TEST_F(BehaviourTest, FindObjectsOfTypeOrderAndFilters) {
    GameObject* older = CreateGameObject("Older", "Transform", nullptr);
    GameObject* newer = CreateGameObject("Newer", "Transform", nullptr);
    GameObject* hidden = CreateGameObjectWithFlags("Hidden", false, 0, "Transform", nullptr);
    GameObject* unsaved = CreateGameObject("Unsaved", "Transform", nullptr);
    unsaved->SetHideFlags(4);
    ScriptingClassPtr goClass = Class("OndraEngine", "GameObject");
    auto names = [&](int mode) {
        ferrox::ObjectRef array = ferrox::ObjectRef::Adopt(
            reinterpret_cast<System::Object*>(FindObjectsOfTypeScripting(goClass, mode)));
        std::string out;
        auto* a = reinterpret_cast<ScriptingArrayPtr>(array.Get());
        for (std::int32_t i = 0; i < GetScriptingArrayLength(a); ++i)
            out += std::string(
                       GetScriptingObjectCachedPtr(GetScriptingArrayElement(a, i))->GetName()) +
                   ";";
        return out;
    };
    // Objects made at run time have falling negative IDs: the newest come first.
    EXPECT_EQ(names(1), "Newer;Older;");
    // Every game object, inactive and unsaved ones too (earlier objects of the suite follow).
    EXPECT_EQ(names(2).rfind("Unsaved;Hidden;Newer;Older;", 0), 0u);
    EXPECT_EQ(FindObjectsOfTypeScripting(Class("Game", "Unrelated"), 1), nullptr);
    EXPECT_EQ(log->Count("FindAllObjectsOfType: The type has to be derived from "
                         "OndraEngine.Object. Type is Unrelated."),
              1);
    for (GameObject* go : {older, newer, hidden, unsaved})
        DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, ComponentQueriesByEngineClassScriptClassAndName) {
    GameObject* go = CreateGameObject("Q", "Transform", nullptr);
    FerroxBehaviour* stepper = Add(*go, "Game", "Stepper");
    FerroxBehaviour* lifecycle = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(stepper, nullptr);
    ASSERT_NE(lifecycle, nullptr);
    Object* transform = go->QueryComponentOfClass(ClassID_Transform);
    auto nativeOf = [](ScriptingObjectPtr wrapper) { return GetScriptingObjectCachedPtr(wrapper); };
    EXPECT_EQ(nativeOf(GetComponentOfScriptingClass(*go, Class("OndraEngine", "Transform"))),
              transform);
    EXPECT_EQ(nativeOf(GetComponentOfScriptingClass(*go, Class("OndraEngine", "Component"))),
              transform);
    EXPECT_EQ(nativeOf(GetComponentOfScriptingClass(*go, Class("Game", "Lifecycle"))), lifecycle);
    EXPECT_EQ(nativeOf(GetComponentOfScriptingClass(*go, Class("OndraEngine", "FerroxBehaviour"))),
              stepper);
    EXPECT_EQ(GetComponentOfScriptingClass(*go, Class("Game", "MainAndStart")), nullptr);
    EXPECT_EQ(nativeOf(GetComponentByClassName(*go, "Transform")), transform);
    EXPECT_EQ(nativeOf(GetComponentByClassName(*go, "Game.Lifecycle")), lifecycle);
    EXPECT_EQ(GetComponentByClassName(*go, ""), nullptr);
    ferrox::ObjectRef all =
        ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(GetComponentsFromScripting(
            *go, Class("OndraEngine", "FerroxBehaviour"), true, false, false, false)));
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(all.Get())), 2);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, MessagesStopWhenTheReceiverDestroysItsObject) {
    GameObject* parent = CreateGameObject("P", "Transform", nullptr);
    GameObject* child = CreateGameObject("C", "Transform", nullptr);
    static_cast<Transform*>(child->QueryComponentOfClass(ClassID_Transform))
        ->SetParent(static_cast<Transform*>(parent->QueryComponentOfClass(ClassID_Transform)));
    ASSERT_NE(Add(*parent, "Game", "Stepper"), nullptr);
    ASSERT_NE(Add(*child, "Game", "Stepper"), nullptr);
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Ping", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;");
    EXPECT_FALSE(SendScriptMessage(*parent, "Missing", nullptr));
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(SendScriptMessageUpwards(*child, "Ping", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;");
    ASSERT_NE(Add(*parent, "Game", "Stepper"), nullptr);
    Lifecycle::s_Log.clear();
    // The first receiver destroys the hierarchy: nobody else hears the message.
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Boom", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Boom;");
}

TEST_F(BehaviourTest, UserAuthorizationDialogLivesWhileARequestIsPending) {
    FerroxScript* script = CreateFerroxScript(Class("Game", "UserAuthorizationDialog"));
    ASSERT_NE(script, nullptr);
    UserAuthorizationState state;
    EXPECT_EQ(UpdateUserAuthorizationDialog(state), nullptr);
    state.pending = kUserAuthorizationWebCam;
    FerroxBehaviour* dialog = UpdateUserAuthorizationDialog(state);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetScriptClassName(), "UserAuthorizationDialog");
    GameObject* go = dialog->GetGameObjectPtr();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(std::string(go->GetName()), "UserAuthorizationDialog");
    EXPECT_EQ(go->GetHideFlags(), 1u);
    EXPECT_NE(go->QueryComponentOfClass(ClassID_Transform), nullptr);
    EXPECT_EQ(UpdateUserAuthorizationDialog(state), dialog);
    const int id = go->GetInstanceID();
    state.pending = 0;
    EXPECT_EQ(UpdateUserAuthorizationDialog(state), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    DestroySingleObject(script);
}

// Records which script-field passes a script behaviour's transfer hands on.
struct RecordingFieldHooks : NullScriptFieldTransferHooks {
    void TypeTree(TypeTreeBuilder&, ScriptingObjectPtr instance, ScriptCache& cache) override {
        calls += "typetree " + cache.GetClass()->name + ";";
        lastInstance = instance;
    }
    std::string calls;
    ScriptingObjectPtr lastInstance = nullptr;
};

TEST_F(BehaviourTest, TransferHandsTheScriptFieldsToTheSerializer) {
    RecordingFieldHooks hooks;
    ScopedServiceInstall<ScriptFieldTransferHooks> installed(ScriptFieldTransferHooksSlot(), hooks);
    GameObject* go = CreateGameObject("T", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    TypeTree tree;
    GenerateTypeTreeOfObject(*behaviour, tree, 0);
    EXPECT_EQ(hooks.calls, "typetree Lifecycle;");
    EXPECT_EQ(hooks.lastInstance, behaviour->GetInstance());
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, ScriptableObjectsByScriptName) {
    FerroxScript* asset = CreateFerroxScript(Class("Game", "Asset"));
    FerroxScript* behaviourScript = CreateFerroxScript(Class("Game", "PlainStart"));
    ASSERT_NE(asset, nullptr);
    ScriptingObjectPtr instance = CreateScriptableObjectInstance("Asset");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetClass(), Class("Game", "Asset"));
    FerroxBehaviour* native = AsFerroxBehaviour(GetScriptingObjectCachedPtr(instance));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(native->GetScriptType(), kScriptTypeScriptableObject);
    EXPECT_TRUE(native->WasAwakeCalled());
    EXPECT_EQ(CreateScriptableObjectInstance("PlainStart"), nullptr);
    EXPECT_EQ(log->CountExact("Instance of PlainStart couldn't be created. The the script class "
                              "needs to derive from ScriptableObject."),
              1);
    EXPECT_EQ(CreateScriptableObjectInstance("Nothing"), nullptr);
    EXPECT_EQ(log->CountExact("Instance of Nothing couldn't be created because there is no "
                              "script with that name."),
              1);
    DestroySingleObject(native);
    DestroySingleObject(asset);
    DestroySingleObject(behaviourScript);
}

} // namespace

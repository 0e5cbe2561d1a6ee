/*
 * Runs script behaviours inside a started engine, frame by frame on a fake clock, and checks what
 * reaches the script side. The script classes write a word per message into static logs, so a
 * typical case adds a component, runs frames and compares the log's text, which fixes both the
 * order and the number of calls. One engine and one set of managers serve the whole fixture, and
 * the statics of the script classes outlive a test, so each test has to clear its objects,
 * references and flags away again. Recording implementations of the module interfaces are
 * installed for one scope to show what behaviours ask of GUI, rendering, audio, serialization and
 * animation. The last test uses no fixture and starts an engine of its own.
 */
#include "BridgeTestSupport.h"

#include "AssetBundles/ScriptedWWW.h"
#include "BridgeTestImage.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/BaseObject/MessageSet.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxBehaviourPropertyBinding.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptCache.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Ferrox/ScriptFieldTransferHooks.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingInvocation.h"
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
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"
#include "Testing/FakeClock.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/String.h"

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using bridgetest::Lifecycle;
using bridgetest::Stepper;

// Script behaviours driven by real player-loop frames. The engine stays booted for the whole
// suite: the delayed-call manager's node pool does not survive an engine shutdown.
class BehaviourTest : public ::testing::Test {
protected:
    // The order matters here: the bridge starts before any manager is created, the fake clock is
    // set to 0 before it becomes the time source, and the managers are put in the context before
    // the first frame needs them. The two frames at the end mean that no test sees the very first
    // frames of the time manager.
    static void SetUpTestSuite() {
        s_Bridge = new BridgeWorld;
        s_Bridge->Start();
        SetFakeClock(0.0);
        SetTimeSinceStartupSource(&FakeClockNow);
        // The position in this list is used as an index just below: element 0 is the time manager,
        // 1 the delayed-call manager, 2 the input manager and 3 the build settings. A change of
        // order here has to be made in the four context calls too.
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
    // Takes things down in the reverse order: the managers go while the engine still runs, and the
    // clock source is taken out before the engine stops, so that whatever runs later in the same
    // process doesn't read the fake clock.
    static void TearDownTestSuite() {
        for (Object* manager : s_Managers)
            DestroySingleObject(manager);
        s_Managers.clear();
        SetTimeSinceStartupSource(nullptr);
        s_Bridge->Stop();
        delete s_Bridge;
        s_Bridge = nullptr;
    }
    // Runs before every test. The new capture starts with no entries, so counts of logged errors
    // are counts for this test. Only the Lifecycle statics are reset; a test that sets the statics
    // of Stepper, Painter, Receiver or the other script classes has to clear them itself.
    void SetUp() override {
        manager = s_Bridge->manager;
        log = std::make_unique<EngineLogCapture>();
        Lifecycle::s_Log.clear();
        Lifecycle::s_AwakeThrows = false;
        Lifecycle::s_UpdateThrows = false;
        Lifecycle::s_OnStart = nullptr;
    }
    // Repeats the clearing of the hook and the flags because a failed ASSERT leaves the test body
    // at once and skips the clearing at its end. The capture is dropped here and not left to the
    // next SetUp, since assigning a new one there would build it while the old one still existed.
    void TearDown() override {
        Lifecycle::s_OnStart = nullptr;
        Lifecycle::s_AwakeThrows = false;
        Lifecycle::s_UpdateThrows = false;
        log.reset();
    }
    ScriptingClassPtr Class(const char* ns, const char* name) const {
        return manager->FindClass("", ns, name);
    }
    // One frame is 0.02 seconds of fake time, and the clock moves before the loop runs, so the
    // loop already sees the new time. A delay of 0.01 has therefore run out by the next frame, and
    // one of 0.1 takes about five frames.
    static void Frame() {
        AdvanceFakeClock(0.02);
        PlayerLoop(false, true, nullptr);
    }
    // On an active object Awake and OnEnable have run by the time this returns, so a test can read
    // the log without a frame in between. Callers check the result for null before they use it.
    FerroxBehaviour* Add(GameObject& go, const char* ns, const char* name) {
        return AsFerroxBehaviour(
            AddComponent(go, ClassID_FerroxBehaviour, Class(ns, name), nullptr));
    }
    static inline BridgeWorld* s_Bridge = nullptr;
    // The managers in creation order, destroyed in TearDownTestSuite. They are shared by all
    // tests, so a change to one of them, such as a time scale, has to be undone by the test that
    // made it.
    static inline std::vector<Object*> s_Managers;
    // Borrowed from the suite's bridge and set again before each test; it is not freed here.
    FerroxManager* manager = nullptr;
    std::unique_ptr<EngineLogCapture> log;
};

// Covers one behaviour's whole life. Enabling, disabling and destroying send their messages inside
// the call, so those are compared without a frame, while Start and the updates need one.
TEST_F(BehaviourTest, AwakeEnableStartThenTheUpdatesInOrder) {
    GameObject* go = CreateGameObject("A", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(Lifecycle::s_Log, "Awake;OnEnable;");
    Frame();
    // A search backwards that is limited to position 0 can match only there, so this asks whether
    // the log starts with the text. The rest of the log is not compared word for word, because
    // FixedUpdate can be among the words of a frame.
    EXPECT_EQ(Lifecycle::s_Log.rfind("Awake;OnEnable;Start;", 0), 0u) << Lifecycle::s_Log;
    EXPECT_NE(Lifecycle::s_Log.find("Update;LateUpdate;"), std::string::npos);
    EXPECT_EQ(behaviour->GetScriptClassName(), "Lifecycle");
    EXPECT_EQ(behaviour->GetScriptFullClassName(), "Game.Lifecycle");

    Lifecycle::s_Log.clear();
    behaviour->SetEnabled(false);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;");
    // The log is unchanged after a whole frame, which shows that a disabled behaviour is left out
    // of all per-frame calls and not merely of Update.
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;");
    behaviour->SetEnabled(true);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;OnEnable;");

    Lifecycle::s_Log.clear();
    // Destroying the object of an enabled behaviour sends OnDisable first and OnDestroy after it,
    // both before the call returns.
    DestroyObjectHighLevel(go);
    EXPECT_EQ(Lifecycle::s_Log, "OnDisable;OnDestroy;");
}

// An Update that raises is logged against its behaviour, every frame, and stops nothing: the
// behaviour stays enabled and the later per-frame calls still run.
TEST_F(BehaviourTest, UpdateThatThrowsIsLoggedWithItsBehaviour) {
    GameObject* go = CreateGameObject("U", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    // Raised only after a first frame, so that Start is already over and the two frames below log
    // nothing but per-frame words.
    Lifecycle::s_UpdateThrows = true;
    Lifecycle::s_Log.clear();
    Frame();
    Frame();
    // Two frames, each with its Update and LateUpdate.
    const std::string heard = ";" + Lifecycle::s_Log;
    // Counts whole words by their separators on both sides. The log was given a leading separator,
    // so the first word matches too, and "LateUpdate;" isn't taken for "Update;". The search goes
    // on one character after each hit, which leaves the closing separator for the next word:
    // ";Update;Update;" gives 2.
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = heard.find(what); at != std::string::npos;
             at = heard.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(";Update;"), 2) << heard;
    EXPECT_EQ(count(";LateUpdate;"), 2) << heard;
    EXPECT_EQ(heard.find("OnDisable"), std::string::npos);
    EXPECT_TRUE(behaviour->GetEnabled());
    int logged = 0;
    // Other messages may be in the capture, so only the ones about the failed Update are looked
    // at. Each has to carry the instance ID of this behaviour, and two frames have to give exactly
    // two of them.
    for (const CapturedLog& entry : log->Logs())
        if (entry.message.find("update failed") != std::string::npos) {
            ++logged;
            EXPECT_EQ(entry.instanceID, behaviour->GetInstanceID());
        }
    EXPECT_EQ(logged, 2);
    Lifecycle::s_UpdateThrows = false;
    DestroyObjectHighLevel(go);
}

// An Awake that raises is followed by OnDisable in place of OnEnable, and the behaviour ends up
// disabled. It still counts as awake: enabling it later gives OnEnable and Start but no second
// Awake, even though the flag that made it raise is off by then.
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
    // The hook gets the script object; its cached pointer leads back to the native behaviour. Only
    // that component is destroyed, so the game object outlives the frame and is destroyed at the
    // end of the test.
    Lifecycle::s_OnStart = [](System::Object* self) {
        Object* behaviour = GetScriptingObjectCachedPtr(self);
        DestroyObjectHighLevel(behaviour);
    };
    GameObject* go = CreateGameObject("C", "Transform", nullptr);
    ASSERT_NE(Add(*go, "Game", "Lifecycle"), nullptr);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "Awake;OnEnable;Start;OnDisable;OnDestroy;");
    Frame();
    // Searching for "Update" without a separator also matches LateUpdate and FixedUpdate, so this
    // one check rules out all three after the behaviour destroyed itself.
    EXPECT_EQ(Lifecycle::s_Log.find("Update"), std::string::npos);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, DisabledBehaviourOnAnActiveObjectIsAwakeButNotEnabled) {
    // The object is made inactive, so adding the behaviour doesn't wake it yet and it can be
    // disabled first. Activating the object then sends Awake alone; OnEnable and Start wait until
    // the behaviour itself is enabled.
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

// MainAndStart logs none of the per-frame messages, so the log after a frame can be compared as a
// whole. Both entry points run in the first frame, Main ahead of Start.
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
    // Native object and script object point at each other, so both directions are checked: from
    // the instance to the behaviour, and from the behaviour to the same instance.
    EXPECT_EQ(GetScriptingObjectCachedPtr(instance), behaviour);
    EXPECT_EQ(GetScriptingWrapperForObject(behaviour), instance);
    // Holds the script object beyond the destruction of its native behaviour. Without this
    // reference the last check could read an object that is already freed; with it, the check sees
    // that destruction has cut the pointer to the native side.
    ferrox::ObjectRef keep(instance);
    DestroyObjectHighLevel(go);
    EXPECT_EQ(GetScriptingObjectCachedPtr(instance), nullptr);
}

// The message-support bits straight from the class and its bases' methods, without the cache.
unsigned SupportFromClassMethods(ScriptingClassPtr klass) {
    struct Bit {
        const char* method;
        unsigned bit;
    } const bits[] = {
        {"OnCollisionStay", kHasCollisionStay},
        {"OnCollisionEnter", kHasCollisionEnterExit},
        {"OnCollisionExit", kHasCollisionEnterExit},
        {"OnWillRenderObject", kWantsOnWillRenderObject},
        {"OnAnimatorMove", kHasOnAnimatorMove},
        {"OnAnimatorIK", kHasOnAnimatorIK},
        {"OnCollisionEnter2D", kHasCollision2D},
        {"OnCollisionExit2D", kHasCollision2D},
        {"OnCollisionStay2D", kHasCollision2D},
    };
    unsigned mask = 0;
    // Goes from the class up to its last base, so inherited handlers count. Static methods of the
    // same name don't. Several names set the same bit, so a class with only OnCollisionEnter and
    // one with only OnCollisionExit both get kHasCollisionEnterExit.
    for (ScriptingClassPtr cls = klass; cls != nullptr; cls = cls->parent)
        for (const ferrox::Method& method : cls->methods)
            for (const Bit& b : bits)
                if (method.IsInstance() && method.name == b.method)
                    mask |= b.bit;
    return mask;
}

TEST_F(BehaviourTest, SupportedMessagesKeptPerClassMatchTheLookUpByName) {
    struct Case {
        const char* className;
        unsigned expected;
    } const cases[] = {
        {"Lifecycle", 0u}, // none of the messages
        {"Painter", kHasCollisionEnterExit},
        {"Messenger",
         kHasCollisionStay | kHasCollisionEnterExit | kWantsOnWillRenderObject | kHasCollision2D},
        // The bases' handlers count with the class's own.
        {"MessengerChild", kHasCollisionStay | kHasCollisionEnterExit | kWantsOnWillRenderObject |
                               kHasCollision2D | kHasOnAnimatorMove | kHasOnAnimatorIK},
    };
    // The expected mask is first checked against the plain search by name, and then against each
    // path that uses the cache: the cache's field, the look-up on the cache, the behaviours and
    // the game object. If the table itself is out of step with the script classes, the ASSERT
    // stops the test before the other checks can confuse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        ASSERT_EQ(SupportFromClassMethods(Class("Game", c.className)), c.expected);
        GameObject* go = CreateGameObject("S", "Transform", nullptr);
        FerroxBehaviour* behaviour = Add(*go, "Game", c.className);
        ASSERT_NE(behaviour, nullptr);
        // The call hands out a reference of its own, which has to be given back with Release once
        // the two masks have been compared.
        ScriptCache* cache = BuildFerroxScriptCache(Class("Game", c.className), 0);
        EXPECT_EQ(cache->supportedMessages, c.expected);
        EXPECT_EQ(LookUpSupportedMessages(*cache), c.expected);
        cache->Release();
        EXPECT_EQ(behaviour->GetSupportedMessages(), c.expected);
        // A second behaviour of the class, and the first woken again, answer the same.
        FerroxBehaviour* second = Add(*go, "Game", c.className);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetSupportedMessages(), c.expected);
        go->Deactivate(kNormalDeactivate);
        go->Activate();
        EXPECT_EQ(behaviour->GetSupportedMessages(), c.expected);
        // These two bits are taken out before the comparison, so the object's mask is judged by
        // the messages of the table alone, whether or not either of the two is set.
        const unsigned others = kTransformChangedMessage | kHasOnDidVelocityChange;
        EXPECT_EQ(go->GetSupportedMessages() & ~others, c.expected);
        DestroyObjectHighLevel(go);
    }
}

// Every behaviour of a class holds the one cache of its class; a class with OnEnable and one
// without each answer right, also when their caches were freed and made again.
TEST_F(BehaviourTest, BehavioursOfAClassShareOneCache) {
    struct Case {
        const char* className;
        bool hasOnEnable;
    } const cases[] = {{"Lifecycle", true}, {"Painter", false}};
    // By the second round the caches of the first have been freed, so both classes get newly built
    // ones and have to give the same answers as before.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.className) + " round " + std::to_string(round));
            GameObject* go = CreateGameObject("S", "Transform", nullptr);
            FerroxBehaviour* first = Add(*go, "Game", c.className);
            FerroxBehaviour* second = Add(*go, "Game", c.className);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            // With two behaviours alive, the class already has a cache; building again hands out
            // the same one with one more reference, which is what the count of 4 on the next line
            // shows.
            ScriptCache* cache = BuildFerroxScriptCache(Class("Game", c.className), 0);
            EXPECT_EQ(cache->GetRefCount(), 4); // two behaviours, the registry and this one
            EXPECT_EQ(cache->GetMethod(kScriptOnEnable) != nullptr, c.hasOnEnable);
            for (FerroxBehaviour* behaviour : {first, second}) {
                // Equal pointers are expected even where the class lacks the method: for Painter
                // both sides give null for OnEnable.
                EXPECT_EQ(behaviour->GetMethod(kScriptOnEnable), cache->GetMethod(kScriptOnEnable));
                EXPECT_EQ(behaviour->GetMethod(kScriptOnGUI), cache->GetMethod(kScriptOnGUI));
            }
            cache->Release();
            // Read after the test has given back its own reference. From here on the two
            // behaviours are the last holders besides the registry, so destroying their object has
            // to lower the number of registered caches by exactly one.
            const std::size_t registered = manager->GetRegisteredScriptCacheCount();
            DestroyObjectHighLevel(go);
            // The last holder gone, the registry let the record go.
            EXPECT_EQ(manager->GetRegisteredScriptCacheCount(), registered - 1);
        }
}

// An operation that completes when the test says so.
class ManualOperation : public AsyncOperation {
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    // Setting this doesn't wake anyone: a waiting coroutine goes on when InvokeCompletionCallback
    // is called, so a test sets the flag first and then makes that call.
    bool done = false;
};

// Both texts are the whole log since the coroutine was started, because the log isn't cleared
// between the two frames; the second text therefore begins with the first.
struct YieldCase {
    const char* method;
    const char* afterFirstFrame;
    const char* afterSecondFrame;
};

// The place of "a;" right after "Update;" shows that a coroutine runs up to its first yield inside
// the call that starts it. Where "b;" stands tells when the yield let it go on.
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
        // Names the coroutine that the next Update starts. The second frame's log has no further
        // "a;", so the name is used up by that one start and doesn't have to be cleared here.
        Stepper::s_StartInUpdate = c.method;
        Frame();
        EXPECT_EQ(Lifecycle::s_Log, c.afterFirstFrame);
        Frame();
        EXPECT_EQ(Lifecycle::s_Log, c.afterSecondFrame);
        DestroyObjectHighLevel(go);
    }
    // Coroutines that ran to their end and those whose object was destroyed have both given up
    // their records by now; a count above 0 would mean a record kept too long.
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST_F(BehaviourTest, CoroutineWaitedOnTwiceAndResumedInsideTheOtherStep) {
    GameObject* go = CreateGameObject("W", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    // The managed form returns the script object of the coroutine. This reference keeps it alive,
    // so that Outer can yield it.
    ferrox::ObjectRef inner = behaviour->StartCoroutineManaged("Inner", nullptr);
    ASSERT_TRUE(inner);
    // Outer takes the object it waits for from this static, so it has to be set before Outer
    // starts. It is a second reference to the script object and has to be cleared with the first
    // one below.
    Stepper::s_Awaited = inner;
    Coroutine* outer = behaviour->StartCoroutineByName("Outer");
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(outer, behaviour->GetNewestCoroutine());
    EXPECT_EQ(log->Count("Another coroutine is already waiting"), 0);
    // A second waiter is refused with an error, but its body still runs up to the yield, hence two
    // "o1;". When the inner coroutine ends, only one "o2;" follows: the refused one isn't resumed
    // with the first.
    behaviour->StartCoroutineByName("Outer");
    EXPECT_EQ(log->Count("Another coroutine is already waiting for this coroutine!\nCurrently "
                         "only one coroutine can wait for another coroutine!"),
              1);
    EXPECT_EQ(Lifecycle::s_Log, "i1;o1;o1;");
    Frame();
    // The waiting coroutine resumes inside the step in which the awaited one finishes.
    EXPECT_EQ(Lifecycle::s_Log, "i1;o1;o1;Update;i2;o2;");
    // Both references to the inner coroutine's script object go before the queued releases are
    // run, so that its hold on the native record is given back and the count below can reach 0.
    Stepper::s_Awaited = nullptr;
    inner = nullptr;
    DestroyObjectHighLevel(go);
    ferrox::DrainMainThreadReleases();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

// The first coroutine to yield an operation owns the wait and goes on when the operation
// completes. The second is refused with an error and goes on in the next frame instead, so the two
// "w2;" words come from different places: one from a frame, one from the completion callback.
TEST_F(BehaviourTest, OperationYieldedTwice) {
    auto* operation = new ManualOperation;
    ferrox::ObjectRef holder = ferrox::NewObject(Class("OndraEngine", "AsyncOperation"));
    // Converted to the base class before it becomes a plain void pointer. The reader takes the
    // bytes as an AsyncOperation pointer, and in C++ the address of a base part needn't be the
    // address of the derived object.
    void* pointer = static_cast<AsyncOperation*>(operation);
    // Puts the native pointer 16 bytes into the script object, so that the script object stands
    // for this operation when a coroutine yields it. The offset has to match the layout of the
    // script-side class.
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
    // No frame runs between this call and the check, so the "w2;" that is added shows the
    // coroutine going on inside the callback itself.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(Lifecycle::s_Log, "w1;w1;Update;w2;w2;");
    Stepper::s_Operation = nullptr;
    holder = nullptr;
    // Gives back the test's own reference from the creation, last of all, after the static and the
    // holder no longer refer to the operation.
    operation->Release();
    DestroyObjectHighLevel(go);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

// Resuming ends the operation wait: the record gives the operation's hold back then, not when
// the coroutine ends, so a coroutine that yields one operation after another keeps none of the
// earlier ones, and stopping it during its later wait gives back only that wait's reference.
TEST_F(BehaviourTest, ResumingEndsTheOperationWait) {
    auto* first = new ManualOperation;
    auto* second = new ManualOperation;
    // Makes a script object for a given operation. The argument already has the type
    // AsyncOperation*, so turning it into a void pointer needs no further conversion to the base
    // class.
    auto holderOf = [this](AsyncOperation* operation) {
        ferrox::ObjectRef holder = ferrox::NewObject(Class("OndraEngine", "AsyncOperation"));
        void* pointer = operation;
        std::memcpy(reinterpret_cast<char*>(holder.Get()) + 16, &pointer, sizeof pointer);
        return holder;
    };
    Stepper::s_Operation = holderOf(first);
    Stepper::s_SecondOperation = holderOf(second);

    GameObject* go = CreateGameObject("O", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    // The script object is kept so that the native record survives the stop further down; the
    // checks read the record's count after the coroutine has ended.
    ferrox::ObjectRef held = behaviour->StartCoroutineManaged("WaitTwoOperations", nullptr);
    ASSERT_TRUE(held);
    Coroutine* record = behaviour->GetNewestCoroutine();
    ASSERT_NE(record, nullptr);
    // One reference from the creation and one from the wait. The counts move with the waits: first
    // 2 and second 1 now, then first 1 and second 2 once the coroutine has gone on to its second
    // yield.
    EXPECT_EQ(first->GetReferenceCount(), 2);
    first->done = true;
    // The coroutine goes on inside this call, logs "w2;" and yields the second operation, all
    // before the call returns. That is why the log and all three counts can be checked without a
    // frame.
    first->InvokeCompletionCallback();
    EXPECT_EQ(Lifecycle::s_Log, "w1;w2;");
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 2);
    EXPECT_EQ(record->refCount, 1); // the second wait only

    behaviour->StopCoroutine(record);
    // Reading the record after the stop works because the script object in "held" still keeps it;
    // with no wait and no run left, its own count is 0.
    EXPECT_EQ(record->refCount, 0);
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_FALSE(second->HasCoroutineCallback());
    // Completes the operation after the stop. Its callback was taken off, so nothing may be
    // resumed: the frame adds only "Update;", and no failure to continue is logged.
    second->done = true;
    second->InvokeCompletionCallback();
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "w1;w2;Update;");
    EXPECT_EQ(log->Count("Coroutine continue failure"), 0);

    // Dropping the script object and running the queued releases frees the record, and only then
    // is the live count expected to be 0.
    held = nullptr;
    ferrox::DrainMainThreadReleases();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    Stepper::s_Operation = nullptr;
    Stepper::s_SecondOperation = nullptr;
    first->Release();
    second->Release();
    DestroyObjectHighLevel(go);
}

// A yielded web request resumes its coroutine once the request is done (after Update, from
// the next frame on), also while the game's clock stands still (a time scale of 0); a request
// whose script object was disposed never resumes it.
TEST_F(BehaviourTest, CoroutineWaitsForAWebRequest) {
    struct Case {
        const char* name;
        bool disposed;
        float timeScale;
        const char* afterDone;
    };
    // In the live cases the words come from the start ("w1;"), a frame with the request unfinished
    // ("Update;") and a frame with it done ("Update;w2;"). In the disposed case the last frame
    // gives "Update;" alone.
    const Case cases[] = {
        {"live request", false, 1.0f, "w1;Update;Update;w2;"},
        {"live request under a time scale of 0", false, 0.0f, "w1;Update;Update;w2;"},
        {"disposed request", true, 1.0f, "w1;Update;Update;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time manager is shared by the suite, so the scale is set back to 1 at the end of
        // each round.
        GetTimeManager().SetTimeScale(c.timeScale);
        WWWScript script;
        script.body = {'o', 'k'};
        auto* request = new ScriptedWWW("http://127.0.0.1/ok", script, false, 0, 0);
        ferrox::ObjectRef holder = ferrox::NewObject(Class("OndraEngine", "WWW"));
        // A disposed script object is one whose native pointer is null. The request itself still
        // exists here, which lets the test finish it and see that nobody is resumed.
        void* pointer = c.disposed ? nullptr : static_cast<WWW*>(request);
        std::memcpy(reinterpret_cast<char*>(holder.Get()) + 16, &pointer, sizeof pointer);
        Stepper::s_Operation = holder;

        GameObject* go = CreateGameObject("R", "Transform", nullptr);
        FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
        ASSERT_NE(behaviour, nullptr);
        Frame();
        Lifecycle::s_Log.clear();
        behaviour->StartCoroutineByName("WaitOperation");
        // The live request is held by the test and by the wait. The disposed one was never reached
        // through its script object, so the wait took no reference and the count stays at 1.
        EXPECT_EQ(request->GetReferenceCount(), c.disposed ? 1 : 2); // the wait holds one
        Frame(); // not done: the coroutine keeps waiting
        EXPECT_EQ(Lifecycle::s_Log, "w1;Update;");
        // Each call moves the request on, and the loop ends when it reports nothing left to do.
        // The coroutine isn't resumed in here: in the expected log "w2;" comes after the next
        // frame's "Update;".
        while (request->Step()) {
        }
        Frame();
        EXPECT_EQ(Lifecycle::s_Log, c.afterDone);
        Frame(); // resumed once only
        EXPECT_EQ(Lifecycle::s_Log, std::string(c.afterDone) + "Update;");
        EXPECT_EQ(request->GetReferenceCount(), 1); // the wait gave its reference back
        Stepper::s_Operation = nullptr;
        holder = nullptr;
        DestroyObjectHighLevel(go);
        request->Release();
        ferrox::DrainMainThreadReleases();
        GetTimeManager().SetTimeScale(1.0f);
    }
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

// Deactivating the object while a coroutine waits for a web request ends that wait too: the
// record is freed, the request loses the wait's reference, and the request finishing later
// resumes nothing.
TEST_F(BehaviourTest, DeactivationEndsAWebRequestWait) {
    WWWScript script;
    script.body = {'o', 'k'};
    auto* request = new ScriptedWWW("http://127.0.0.1/ok", script, false, 0, 0);
    ferrox::ObjectRef holder = ferrox::NewObject(Class("OndraEngine", "WWW"));
    void* pointer = static_cast<WWW*>(request);
    std::memcpy(reinterpret_cast<char*>(holder.Get()) + 16, &pointer, sizeof pointer);
    Stepper::s_Operation = holder;

    GameObject* go = CreateGameObject("R", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    behaviour->StartCoroutineByName("WaitOperation");
    EXPECT_EQ(request->GetReferenceCount(), 2);
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    // The wait ends inside this call: the record is gone and the request's count is back to 1
    // before any frame has run. No script object was asked for when the coroutine was started, so
    // nothing else keeps the record.
    go->Deactivate(kNormalDeactivate);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    EXPECT_EQ(request->GetReferenceCount(), 1);
    while (request->Step()) {
    }
    // The request has finished by now and two frames pass, yet the log still reads "w1;": the
    // object is inactive, so there is neither an update nor a resumed coroutine.
    Frame();
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "w1;");
    EXPECT_EQ(log->Count("Coroutine continue failure"), 0);
    Stepper::s_Operation = nullptr;
    holder = nullptr;
    DestroyObjectHighLevel(go);
    request->Release();
    ferrox::DrainMainThreadReleases();
}

// Releasing a running coroutine's script object twice gives up the script's hold once: the
// record lives on until the coroutine stops, and is freed then.
TEST_F(BehaviourTest, ASecondReleaseLeavesARunningCoroutineAlone) {
    GameObject* go = CreateGameObject("C", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    // Two holds exist from here on: the script object's and that of the running coroutine. The two
    // releases below may take away only the first of them.
    ferrox::ObjectRef held = behaviour->StartCoroutineManaged("Forever", nullptr);
    ASSERT_TRUE(held);
    Coroutine* record = behaviour->GetNewestCoroutine();
    ASSERT_NE(record, nullptr);
    Coroutine::ReleaseCoroutine(record);
    Coroutine::ReleaseCoroutine(record);
    ferrox::DrainMainThreadReleases();
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    EXPECT_EQ(log->Count("coroutine->IsInList()"), 0);
    // The script call clears the object's record field when it hands the record over.
    std::memset(reinterpret_cast<char*>(held.Get()) + 16, 0, sizeof(void*));
    Frame();
    // The first "tick;" comes from the start, the second from the frame, after its Update, so the
    // coroutine still runs after both releases.
    EXPECT_EQ(Lifecycle::s_Log, "tick;Update;tick;");
    behaviour->StopAllCoroutines();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    // The record was freed when the coroutine stopped, and the object's field for it was zeroed
    // above, so letting go of the script object finds no record to release a further time.
    held = nullptr;
    DestroyObjectHighLevel(go);
    ferrox::DrainMainThreadReleases();
}

TEST_F(BehaviourTest, StopByEnumeratorAndByDeactivation) {
    GameObject* go = CreateGameObject("S", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Stepper");
    ASSERT_NE(behaviour, nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    // Started by name, so the returned pointer is a native record that lives as long as the
    // coroutine runs. It is used once more to get the enumerator and not touched after the stop.
    Coroutine* forever = behaviour->StartCoroutineByName("Forever");
    ASSERT_NE(forever, nullptr);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "tick;Update;tick;");
    // The enumerator object identifies the run that is to be stopped. Afterwards a frame logs
    // "Update;" but no "tick;", and the record is freed.
    behaviour->StopCoroutineByEnumerator(forever->enumerator);
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "tick;Update;tick;Update;");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);

    behaviour->StartCoroutineByName("Forever");
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    // Deactivating the object stops its coroutines at once, without a frame. The empty log
    // afterwards shows that neither the updates nor the coroutine go on.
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

// Counts the text wherever it stands, also as the tail of a longer word: "Update;LateUpdate;"
// holds "Update;" twice. Callers have to pick a text that isn't the end of another logged word or
// check the rest of the log as well.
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
    // The strings are script objects, and these references keep them alive over all the invokes
    // and frames below.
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
    // The delay is shorter than a frame, so without the cancel both calls would be due in the
    // first of the two frames. A count of 0 after two frames therefore comes from the cancel and
    // not from a delay still running.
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
    // The rate is far below the length of a frame, so how many calls fall into one frame is left
    // open. The check asks for at least one for each of the three frames.
    EXPECT_GE(Occurrences(Lifecycle::s_Log, "Ping;"), 3);
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Takes;"), 0);
    behaviour->CancelInvoke(ping.Get());
    Lifecycle::s_Log.clear();
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 0);

    // Rates in (0, 0.00001] raise the engine's script exception.
    bool raised = false;
    // 0.00001 itself is still refused, so the limit belongs to the forbidden range. The flag is
    // set only if the exception carries exactly this message; no exception, or a ScriptException
    // with another text, leaves it false.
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
    // Destroying the object takes the pending call with it: the frame below passes its due time
    // and still logs no "Ping;".
    DestroyObjectHighLevel(go);
    Frame();
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Ping;"), 0);
}

// The method is found by name each time the call fires: on the base class too, and a repeating
// call goes on through a disabled behaviour and through the exceptions its method raises.
TEST_F(BehaviourTest, DelayedInvokesFindBaseMethodsAndSurviveDisablingAndExceptions) {
    // StepperChild declares nothing: Ping is its base class's. Delay 0 from Update runs in the
    // same frame's pass after Update.
    GameObject* stepperObject = CreateGameObject("J", "Transform", nullptr);
    ASSERT_NE(Add(*stepperObject, "Game", "StepperChild"), nullptr);
    Frame();
    Lifecycle::s_Log.clear();
    // Makes the next Update invoke the method by name with no delay. It is used up by that one
    // Update, as the frame after it logs "Update;" alone.
    Stepper::s_InvokeInUpdate = "Ping";
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "Update;Ping;");
    Lifecycle::s_Log.clear();
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "Update;");
    DestroyObjectHighLevel(stepperObject);

    GameObject* go = CreateGameObject("K", "Transform", nullptr);
    FerroxBehaviour* lifecycle = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(lifecycle, nullptr);
    Frame();
    // Start has already run in the frame above. Disabled, the behaviour gets no per-frame calls,
    // so each "Update;" from here on comes from the delayed invoke.
    lifecycle->SetEnabled(false);
    Lifecycle::s_UpdateThrows = true;
    Lifecycle::s_Log.clear();
    log->Clear();
    ferrox::StringRef update = ferrox::NewString("Update");
    // The rate equals one frame of the fake clock and the first call has no delay, so three frames
    // are expected to give at least three calls.
    lifecycle->InvokeDelayed(update.Get(), 0.0f, 0.02f);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Only the invoke calls Update on the disabled behaviour, and each call's exception is
    // logged against it without ending the repeats.
    const int calls = Occurrences(Lifecycle::s_Log, "Update;");
    // Counting "Update;" would also count the end of "LateUpdate;". Building a text of that many
    // plain words and comparing it with the whole log makes sure that nothing else was called: a
    // single LateUpdate would make the two differ.
    std::string onlyUpdates;
    for (int i = 0; i < calls; ++i)
        onlyUpdates += "Update;";
    EXPECT_EQ(Lifecycle::s_Log, onlyUpdates);
    EXPECT_GE(calls, 3);
    int failures = 0;
    for (const CapturedLog& entry : log->Logs())
        if (entry.message.find("update failed") != std::string::npos) {
            ++failures;
            EXPECT_EQ(entry.instanceID, lifecycle->GetInstanceID());
        }
    // One logged error for each call: none is swallowed, and none ends the repeats.
    EXPECT_EQ(failures, calls);
    lifecycle->CancelInvoke(update.Get());
    Lifecycle::s_Log.clear();
    Frame();
    EXPECT_EQ(Lifecycle::s_Log, "");
    Lifecycle::s_UpdateThrows = false;
    DestroyObjectHighLevel(go);
}

// Start runs once, at the first frame the behaviour is enabled on an active object, however
// often it is enabled and disabled around it; once it has run, enabling again leaves no
// delayed call behind (a kept view re-activated each time it is shown adds none).
TEST_F(BehaviourTest, StartRunsOnceWhateverTheEnablingAroundIt) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing;
        // what they need is passed in.
        void (*before)(GameObject&, FerroxBehaviour&); // before the first frame
        bool startsAtTheFirstFrame;
        void (*after)(GameObject&, FerroxBehaviour&); // once started (or not)
    };
    const Case cases[] = {
        {"disabled and enabled again before the first frame",
         [](GameObject&, FerroxBehaviour& b) {
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         true, [](GameObject&, FerroxBehaviour&) {}},
        {"disabled before the first frame, enabled after it",
         [](GameObject&, FerroxBehaviour& b) { b.SetEnabled(false); }, false,
         [](GameObject&, FerroxBehaviour& b) { b.SetEnabled(true); }},
        {"disabled and enabled twice after its start", [](GameObject&, FerroxBehaviour&) {}, true,
         [](GameObject&, FerroxBehaviour& b) {
             for (int i = 0; i < 2; ++i) {
                 b.SetEnabled(false);
                 b.SetEnabled(true);
             }
         }},
        {"its object deactivated and activated twice after its start",
         [](GameObject&, FerroxBehaviour&) {}, true,
         [](GameObject& go, FerroxBehaviour&) {
             for (int i = 0; i < 2; ++i) {
                 go.SetActive(false);
                 go.SetActive(true);
             }
         }},
    };
    for (const Case& c : cases) {
        GameObject* go = CreateGameObject("S", "Transform", nullptr);
        FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
        ASSERT_NE(behaviour, nullptr) << c.name;
        c.before(*go, *behaviour);
        Frame();
        EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Start;"), c.startsAtTheFirstFrame ? 1 : 0)
            << c.name;
        // Taken after the first frame, when a Start that was due has run and its delayed call is
        // used up. The steps that follow may not raise the number.
        const std::size_t pending = GetDelayedCallManager().GetPendingCount();
        c.after(*go, *behaviour);
        // Only the cases that have started are compared. In the other one, enabling is what makes
        // Start due, so a new delayed call is to be expected there.
        if (c.startsAtTheFirstFrame)
            EXPECT_EQ(GetDelayedCallManager().GetPendingCount(), pending) << c.name;
        // Two more frames give a Start that was wrongly queued again the chance to run. The count
        // over the whole case has to be exactly 1, also where it hadn't started in the first
        // frame.
        Frame();
        Frame();
        EXPECT_EQ(Occurrences(Lifecycle::s_Log, "Start;"), 1) << c.name;
        // Cleared before the destruction, so the next case begins with the OnDisable and OnDestroy
        // of this one in the log. That does no harm, since only "Start;" is counted.
        Lifecycle::s_Log.clear();
        DestroyObjectHighLevel(go);
        Frame();
    }
}

// The log without LateUpdate and FixedUpdate and with each run of Updates written once, so
// that a case reads as the sequence of messages whatever the number of frames.
std::string MessageSequence(const std::string& log) {
    std::string out;
    std::size_t at = 0;
    while (at < log.size()) {
        // Cuts the log at the separators. If the last word has none, it is taken up to the end of
        // the text, and the position is set to the end so that the loop stops.
        const std::size_t end = log.find(';', at);
        const std::string word = log.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? log.size() : end + 1;
        if (word == "LateUpdate" || word == "FixedUpdate")
            continue;
        // LateUpdate and FixedUpdate never get into the output, so an output that ends in these
        // seven characters ends in a plain Update. "Start;Update;LateUpdate;Update;" becomes
        // "Start;Update;". A mark in between ends the run: "Update;|;Update;" keeps both.
        if (word == "Update" && out.size() >= 7 && out.compare(out.size() - 7, 7, "Update;") == 0)
            continue;
        out += word + ";";
    }
    return out;
}

// The messages a behaviour gets, in order and in number, across enabling, disabling,
// re-parenting under an inactive parent, frames and destruction. Steps: d disable, e enable,
// p move under an inactive parent, u move back to the root, F a frame, x destroy its object,
// | a mark in the log, = no delayed call more than right after the behaviour was added.
TEST_F(BehaviourTest, MessagesInOrderAcrossEnablingAndReparenting) {
    struct Case {
        const char* name;
        const char* script;
        bool disabledAtLoad; // added disabled to an inactive object, which is then activated
        const char* steps;
        const char* messages;
    };
    // Take the steps "dFF|eF" as an example: adding gives Awake and OnEnable, d gives OnDisable,
    // two frames give nothing, the bar leaves its mark, e gives OnEnable, and the last frame gives
    // Start and then Update. The mark is what shows that nothing ran during the two disabled
    // frames.
    const Case cases[] = {
        {"disabled and enabled before the first frame", "Lifecycle", false, "de=FF",
         "Awake;OnEnable;OnDisable;OnEnable;Start;Update;"},
        {"disabled and enabled twice before the first frame", "Lifecycle", false, "dede=F",
         "Awake;OnEnable;OnDisable;OnEnable;OnDisable;OnEnable;Start;Update;"},
        {"disabled after its start", "Lifecycle", false, "FdF|F",
         "Awake;OnEnable;Start;Update;OnDisable;|;"},
        {"disabled over two frames before its start", "Lifecycle", false, "dFF|eF",
         "Awake;OnEnable;OnDisable;|;OnEnable;Start;Update;"},
        {"destroyed while its start is pending", "Lifecycle", false, "xF",
         "Awake;OnEnable;OnDisable;OnDestroy;"},
        {"disabled, then destroyed while its start is pending", "Lifecycle", false, "dxF",
         "Awake;OnEnable;OnDisable;OnDestroy;"},
        {"disabled at load, then enabled", "Lifecycle", true, "|eF",
         "Awake;|;OnEnable;Start;Update;"},
        {"moved under an inactive parent and back before the first frame", "Lifecycle", false,
         "pu=F", "Awake;OnEnable;OnDisable;OnEnable;Start;Update;"},
        {"moved under an inactive parent over a frame, then back", "Lifecycle", false, "pF|uF",
         "Awake;OnEnable;OnDisable;|;OnEnable;Start;Update;"},
        {"parked under an inactive parent after its start, then back", "Lifecycle", false, "Fp|uF",
         "Awake;OnEnable;Start;Update;OnDisable;|;OnEnable;Update;"},
        // Without per-frame methods the start comes from the delayed call alone.
        {"start only: disabled and enabled before the first frame", "MainAndStart", false, "de=F|F",
         "Main;Start;|;"},
        {"start only: disabled over a frame, then enabled", "MainAndStart", false, "dF|eF|F",
         "|;Main;Start;|;"},
        {"start only: parked over a frame, then back", "MainAndStart", false, "pF|uF",
         "|;Main;Start;"},
        {"start only: disabled and destroyed before its start", "MainAndStart", false, "dxF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before anything of the case exists and compared again at its very end, so a
        // delayed call that survives its behaviour is caught in the case that left it behind.
        const std::size_t pendingBefore = GetDelayedCallManager().GetPendingCount();
        GameObject* holder = CreateGameObject("Holder", "Transform", nullptr);
        // The holder's only use is to be an inactive parent: an object moved under it becomes
        // inactive through the hierarchy while its own active flag stays as it was.
        holder->SetActive(false);
        GameObject* go = c.disabledAtLoad
                             ? CreateGameObjectWithFlags("S", false, 0, "Transform", nullptr)
                             : CreateGameObject("S", "Transform", nullptr);
        FerroxBehaviour* behaviour = Add(*go, "Game", c.script);
        ASSERT_NE(behaviour, nullptr);
        // The object was made inactive, so the behaviour can be disabled before it is woken.
        // Activation then sends Awake only.
        if (c.disabledAtLoad) {
            behaviour->SetEnabled(false);
            go->Activate();
        }
        // The number right after adding, with a pending Start included where there is one. The =
        // step compares with it, so disabling and enabling may replace that call but may not add a
        // second one.
        const std::size_t pendingAdded = GetDelayedCallManager().GetPendingCount();
        auto* transform = static_cast<Transform*>(go->QueryComponentOfClass(ClassID_Transform));
        auto* holderTransform =
            static_cast<Transform*>(holder->QueryComponentOfClass(ClassID_Transform));
        bool destroyed = false;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'd':
                behaviour->SetEnabled(false);
                break;
            case 'e':
                behaviour->SetEnabled(true);
                break;
            case 'p':
                // The move has to succeed, or the case would go on and test something else. A
                // failed ASSERT inside the loop ends the whole test, not just this case.
                ASSERT_TRUE(transform->SetParent(holderTransform));
                break;
            case 'u':
                ASSERT_TRUE(transform->SetParent(nullptr));
                break;
            case 'F':
                Frame();
                break;
            case 'x':
                DestroyObjectHighLevel(go);
                // Remembers that the object is gone, so that it isn't destroyed a second time
                // after the loop. No later step of such a case may touch the behaviour; the table
                // has only frames after x.
                destroyed = true;
                break;
            case '|':
                Lifecycle::s_Log += "|;";
                break;
            case '=':
                EXPECT_EQ(GetDelayedCallManager().GetPendingCount(), pendingAdded);
                break;
            default:
                FAIL() << "unknown step " << *step;
            }
        }
        EXPECT_EQ(MessageSequence(Lifecycle::s_Log), c.messages);
        if (!destroyed)
            DestroyObjectHighLevel(go);
        DestroyObjectHighLevel(holder);
        // Gives the engine a frame after the destruction before the pending calls are counted.
        Frame();
        // Nothing of the behaviour is left behind in the delayed calls.
        EXPECT_EQ(GetDelayedCallManager().GetPendingCount(), pendingBefore);
        Lifecycle::s_Log.clear();
    }
}

TEST_F(BehaviourTest, FindObjectsOfTypeOrderAndFilters) {
    GameObject* older = CreateGameObject("Older", "Transform", nullptr);
    GameObject* newer = CreateGameObject("Newer", "Transform", nullptr);
    GameObject* hidden = CreateGameObjectWithFlags("Hidden", false, 0, "Transform", nullptr);
    GameObject* unsaved = CreateGameObject("Unsaved", "Transform", nullptr);
    unsaved->SetHideFlags(4);
    ScriptingClassPtr goClass = Class("OndraEngine", "GameObject");
    auto names = [&](int mode) {
        // The reference that comes with the returned array is taken over, not added to, so the
        // array is released when the lambda returns.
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
    // A class outside the engine's object hierarchy gives a null array and an error that names the
    // class, not an empty array.
    EXPECT_EQ(FindObjectsOfTypeScripting(Class("Game", "Unrelated"), 1), nullptr);
    EXPECT_EQ(log->Count("FindAllObjectsOfType: The type has to be derived from "
                         "OndraEngine.Object. Type is Unrelated."),
              1);
    for (GameObject* go : {older, newer, hidden, unsaved})
        DestroyObjectHighLevel(go);
}

// Checks which component wins when several fit. The order on the object decides: Transform came
// with the object, Stepper was added before Lifecycle. So a query for Component finds the
// Transform, and one for FerroxBehaviour finds the Stepper.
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
    // An engine class is found by its bare name, a script class here by its name with the
    // namespace. An empty name finds nothing.
    EXPECT_EQ(nativeOf(GetComponentByClassName(*go, "Transform")), transform);
    EXPECT_EQ(nativeOf(GetComponentByClassName(*go, "Game.Lifecycle")), lifecycle);
    EXPECT_EQ(GetComponentByClassName(*go, ""), nullptr);
    ferrox::ObjectRef all =
        ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(GetComponentsFromScripting(
            *go, Class("OndraEngine", "FerroxBehaviour"), true, false, false, false)));
    EXPECT_EQ(GetScriptingArrayLength(reinterpret_cast<ScriptingArrayPtr>(all.Get())), 2);
    DestroyObjectHighLevel(go);
}

// Destroy from scripts with no delay disables the behaviours of the object and of its direct
// children at once (not the grandchildren's), and the objects go at the next delayed-call pass;
// with a delay nothing is disabled early.
TEST_F(BehaviourTest, DestroyFromScriptsDisablesOneLevelOfChildrenAtOnce) {
    // Makes an object and hangs its Transform under the parent's, since the hierarchy is kept by
    // the transforms. A null parent leaves it at the root.
    auto parented = [](const char* name, GameObject* parent) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        if (parent != nullptr)
            static_cast<Transform*>(go->QueryComponentOfClass(ClassID_Transform))
                ->SetParent(
                    static_cast<Transform*>(parent->QueryComponentOfClass(ClassID_Transform)));
        return go;
    };
    for (float delay : {0.0f, -1.0f, 0.1f}) {
        SCOPED_TRACE(delay);
        GameObject* root = parented("Root", nullptr);
        GameObject* child = parented("Child", root);
        GameObject* grandchild = parented("Grandchild", child);
        FerroxBehaviour* onRoot = Add(*root, "Game", "Stepper");
        FerroxBehaviour* onChild = Add(*child, "Game", "Stepper");
        FerroxBehaviour* onGrandchild = Add(*grandchild, "Game", "Stepper");
        ASSERT_TRUE(onRoot != nullptr && onChild != nullptr && onGrandchild != nullptr);
        // The object is looked up by ID from here on, because the pointer can't be used any more
        // once a delayed-call pass has destroyed it.
        const int rootID = root->GetInstanceID();
        DestroyObjectFromScripting(rootID, delay);
        // Written as a negation of "greater than 0", so that 0 and negative delays fall together:
        // -1 behaves like 0 and disables at once, 0.1 doesn't.
        const bool early = !(delay > 0.0f);
        EXPECT_EQ(onRoot->GetEnabled(), !early);
        EXPECT_EQ(onChild->GetEnabled(), !early);
        EXPECT_TRUE(onGrandchild->GetEnabled());
        EXPECT_NE(FindObjectByInstanceIDLocked(rootID), nullptr); // still there this frame
        Frame();
        if (!early) {
            // Still enabled while waiting; the fake clock's frames reach the delay well within
            // the bound.
            EXPECT_TRUE(onRoot->GetEnabled());
            // 50 frames are a full second of fake time against a delay of 0.1. The bound makes a
            // destruction that never comes fail the check below instead of looping for ever.
            for (int frames = 0; frames < 50 && FindObjectByInstanceIDLocked(rootID) != nullptr;
                 ++frames)
                Frame();
        }
        EXPECT_EQ(FindObjectByInstanceIDLocked(rootID), nullptr);
    }
    // A behaviour on its own is disabled at once too, and its game object stays.
    GameObject* holder = parented("Holder", nullptr);
    FerroxBehaviour* alone = Add(*holder, "Game", "Stepper");
    ASSERT_NE(alone, nullptr);
    const int aloneID = alone->GetInstanceID();
    DestroyObjectFromScripting(aloneID, 0.0f);
    EXPECT_FALSE(alone->GetEnabled());
    Frame();
    EXPECT_EQ(FindObjectByInstanceIDLocked(aloneID), nullptr);
    // The Transform is left as the single component, so destroying the behaviour took nothing else
    // with it.
    EXPECT_EQ(holder->GetComponentCount(), 1);
    // An ID that resolves to nothing is ignored.
    DestroyObjectFromScripting(0, 0.0f);
    DestroyObjectHighLevel(holder);
}

TEST_F(BehaviourTest, MessagesStopWhenTheReceiverDestroysItsObject) {
    GameObject* parent = CreateGameObject("P", "Transform", nullptr);
    GameObject* child = CreateGameObject("C", "Transform", nullptr);
    static_cast<Transform*>(child->QueryComponentOfClass(ClassID_Transform))
        ->SetParent(static_cast<Transform*>(parent->QueryComponentOfClass(ClassID_Transform)));
    ASSERT_NE(Add(*parent, "Game", "Stepper"), nullptr);
    ASSERT_NE(Add(*child, "Game", "Stepper"), nullptr);
    Lifecycle::s_Log.clear();
    // Parent and child have one Stepper each, so a broadcast from the parent and a message upwards
    // from the child both reach two receivers. A method that no script on the object has gives
    // false.
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Ping", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;");
    EXPECT_FALSE(SendScriptMessage(*parent, "Missing", nullptr));
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(SendScriptMessageUpwards(*child, "Ping", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;");
    // A second receiver on the parent, so that the message below has one more on the same object
    // to pass over as well as the one on the child. The log has to show "Boom;" once.
    ASSERT_NE(Add(*parent, "Game", "Stepper"), nullptr);
    Lifecycle::s_Log.clear();
    // The first receiver destroys the hierarchy: nobody else hears the message.
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Boom", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Boom;");
}

TEST_F(BehaviourTest, ABroadcastReachesOnlyTheChildrenThereWereWhenItBegan) {
    GameObject* parent = CreateGameObject("P", "Transform", nullptr);
    GameObject* child = CreateGameObject("C", "Transform", nullptr);
    auto transformOf = [](GameObject* go) {
        return static_cast<Transform*>(go->QueryComponentOfClass(ClassID_Transform));
    };
    transformOf(child)->SetParent(transformOf(parent));
    ASSERT_NE(Add(*parent, "Game", "Stepper"), nullptr);
    ASSERT_NE(Add(*child, "Game", "Stepper"), nullptr);
    // The child's receiver gives the parent a second listening child: the parent's children
    // were taken before the first of them heard the message.
    GameObject* added = nullptr;
    // The hook captures locals of the test by reference, so it has to be cleared before the test
    // returns; that is done right after the broadcast.
    Stepper::s_OnPing = [&](System::Object* receiver) {
        GameObject* at =
            AsFerroxBehaviour(GetScriptingObjectCachedPtr(receiver))->GetGameObjectPtr();
        // Acts for the child's receiver only, and once. Without the second condition each further
        // ping of the child would create yet another object.
        if (at != child || added != nullptr)
            return;
        added = CreateGameObject("N", "Transform", nullptr);
        transformOf(added)->SetParent(transformOf(parent));
        Add(*added, "Game", "Stepper");
    };
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Ping", nullptr));
    Stepper::s_OnPing = nullptr;
    // Parent and child have heard the message; the object added during the broadcast hasn't,
    // though it already was a child of the parent by then. In the next broadcast it makes the
    // third "Ping;".
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;");
    ASSERT_NE(added, nullptr);
    // The next broadcast finds it.
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(BroadcastScriptMessage(*parent, "Ping", nullptr));
    EXPECT_EQ(Lifecycle::s_Log, "Ping;Ping;Ping;");
    DestroyObjectHighLevel(parent);
}

TEST_F(BehaviourTest, UserAuthorizationDialogLivesWhileARequestIsPending) {
    // The script asset for the dialog's class is created first, since the dialog is built as a
    // behaviour with that class. It is destroyed at the end, after the dialog is gone.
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
    EXPECT_EQ(std::string(go->GetName()), "");
    EXPECT_EQ(go->GetHideFlags(), 1u);
    EXPECT_NE(go->QueryComponentOfClass(ClassID_Transform), nullptr);
    // Calling again with the request still pending returns the dialog that is already there, so
    // the update can be called repeatedly.
    EXPECT_EQ(UpdateUserAuthorizationDialog(state), dialog);
    const int id = go->GetInstanceID();
    // With nothing pending, the next update destroys the dialog together with its game object at
    // once. The object is then looked up by its ID, as its pointer is no longer valid.
    state.pending = 0;
    EXPECT_EQ(UpdateUserAuthorizationDialog(state), nullptr);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(id), nullptr);
    DestroySingleObject(script);
}

// Records which script-field passes a script behaviour's transfer hands on.
struct RecordingFieldHooks : NullScriptFieldTransferHooks {
    // Overrides one of the passes; the rest come from the base class. It records the class and the
    // instance it was given, which shows that the behaviour hands over its own script object.
    void TypeTree(TypeTreeBuilder&, ScriptingObjectPtr instance, ScriptCache& cache) override {
        calls += "typetree " + cache.GetClass()->name + ";";
        lastInstance = instance;
    }
    std::string calls;
    // A plain pointer that keeps nothing alive, meant for comparison while the behaviour still
    // exists.
    ScriptingObjectPtr lastInstance = nullptr;
};

TEST_F(BehaviourTest, TransferHandsTheScriptFieldsToTheSerializer) {
    RecordingFieldHooks hooks;
    // The hooks are declared before the installation. Locals are destroyed in reverse order, so
    // the service is taken out again before the object that it points to goes away.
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
    // Instances are made by the name of a script, so the script assets have to exist first.
    // PlainStart is there to be found and refused for its base class, while "Nothing" has no
    // script at all; the two failures give different messages.
    FerroxScript* asset = CreateFerroxScript(Class("Game", "Asset"));
    FerroxScript* behaviourScript = CreateFerroxScript(Class("Game", "PlainStart"));
    ASSERT_NE(asset, nullptr);
    ScriptingObjectPtr instance = CreateScriptableObjectInstance("Asset");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetClass(), Class("Game", "Asset"));
    FerroxBehaviour* native = AsFerroxBehaviour(GetScriptingObjectCachedPtr(instance));
    ASSERT_NE(native, nullptr);
    // The native side of a scriptable object is a behaviour too, but without a game object. Awake
    // has already run when the creation returns.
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

// Before the unused-asset collector deletes a scriptable object it gets OnDisable (through the
// bridge's unload hook); a script behaviour on a game object gets nothing there.
TEST_F(BehaviourTest, ScriptableObjectDisabledBeforeUnload) {
    FerroxScript* asset = CreateFerroxScript(Class("Game", "Asset"));
    FerroxScript* lifecycle = CreateFerroxScript(Class("Game", "Lifecycle"));
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(lifecycle, nullptr);
    ScriptingObjectPtr instance = CreateScriptableObjectInstance("Asset");
    ASSERT_NE(instance, nullptr);
    FerroxBehaviour* native = AsFerroxBehaviour(GetScriptingObjectCachedPtr(instance));
    ASSERT_NE(native, nullptr);
    bridgetest::Asset::s_Disabled = 0;
    ScriptingBridgeSlot().Get().WillUnload(*native);
    EXPECT_EQ(bridgetest::Asset::s_Disabled, 1);
    // The message is sent again on a second call, so the count goes from 1 to 2: the method keeps
    // no record of having sent it, and a caller that wants one OnDisable has to call it once.
    EXPECT_TRUE(native->DisableScriptableObjectForUnload());
    EXPECT_EQ(bridgetest::Asset::s_Disabled, 2);

    GameObject* go = CreateGameObject("U", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    behaviour->SetScript(lifecycle->GetInstanceID());
    Lifecycle::s_Log.clear();
    // Returns true for a behaviour on a game object as well, but sends nothing. The answer
    // therefore doesn't tell whether OnDisable was sent; the empty log does.
    EXPECT_TRUE(behaviour->DisableScriptableObjectForUnload());
    EXPECT_EQ(Lifecycle::s_Log, "");
    DestroyObjectHighLevel(go);
    bridgetest::Asset::s_Disabled = 0;
    DestroySingleObject(native);
    DestroySingleObject(asset);
    DestroySingleObject(lifecycle);
}

// Records what script behaviours ask of the GUI, render, camera, audio and physics modules.
struct RecordingModules : NullScriptBehaviourModules {
    // The node is put into a real list, so a test can see a behaviour leave it again: a behaviour
    // takes itself off by unlinking its node, without a call to this interface.
    void AddGUIScript(ListNode& node) override {
        calls += "AddGUIScript;";
        guiList.PushBack(node);
    }
    // The address of a member serves as the state. Nothing reads what is stored there; the other
    // methods compare the address to see whether the behaviour gives back the state it was handed.
    void* CreateGUIKeyboardState() override {
        calls += "CreateKeyboard;";
        return &keyboard;
    }
    void DestroyGUIKeyboardState(void* state) override {
        calls += state == &keyboard ? "DestroyKeyboard;" : "DestroyOther;";
    }
    void BeginScriptGUI(void* state) override {
        calls += state == &keyboard ? "BeginGUIState;" : "BeginGUIState other;";
    }
    void EndScriptGUI(bool clear) override {
        calls += clear ? "EndGUIState clear;" : "EndGUIState;";
    }
    int GetCurrentEventType() override { return eventType; }
    void AddRenderObjectScript(ListNode& node) override {
        calls += "AddRenderObject;";
        renderList.PushBack(node);
    }
    // Keeps owner, camera and callback, so that a test can check them and call the callback
    // itself, as the camera would. The two attributes go into the log as words or as a dash.
    void AddImageFilter(Component& camera, FerroxBehaviour& behaviour, ScriptRenderImageCallback cb,
                        bool ldr, bool opaque) override {
        calls += std::string("AddImageFilter ") + (ldr ? "ldr" : "-") + "," +
                 (opaque ? "opaque" : "-") + ";";
        filterOwner = &behaviour;
        filterCamera = &camera;
        callback = cb;
    }
    void RemoveImageFilter(Component&, FerroxBehaviour&, ScriptRenderImageCallback) override {
        calls += "RemoveImageFilter;";
        callback = nullptr;
    }
    bool HasAudio() override { return true; }
    void* CreateAudioCustomFilter(FerroxBehaviour&) override {
        calls += "CreateFilter;";
        return &filter;
    }
    void DestroyAudioCustomFilter(void* f) override {
        calls += f == &filter ? "DestroyFilter;" : "DestroyOther;";
    }
    // Answers only for the filter that was created here, so a behaviour that passes another
    // pointer gets null.
    void* GetOrCreateCustomFilterDSP(void* f) override { return f == &filter ? &dsp : nullptr; }
    void* GetCustomFilterDSP(void* f) override { return f == &filter ? &dsp : nullptr; }
    void SetAudioFilterBypass(void*, bool bypass) override {
        calls += bypass ? "Bypass on;" : "Bypass off;";
    }
    // Ignores the message data and returns an empty collision object. The reference is detached,
    // so from here on it belongs to the caller.
    ScriptingObjectPtr MakeCollision(const MessageData&) override {
        return ferrox::NewObject(s_CollisionClass).Detach();
    }

    std::string calls;
    int keyboard = 0;
    int filter = 0;
    int dsp = 0;
    int eventType = 0;
    BehaviourManagerList guiList;
    BehaviourManagerList renderList;
    FerroxBehaviour* filterOwner = nullptr;
    Component* filterCamera = nullptr;
    ScriptRenderImageCallback callback = nullptr;
    // Has to be set before a collision message is sent, as MakeCollision creates an object of this
    // class. It is static, so the test that sets it also clears it.
    static inline ScriptingClassPtr s_CollisionClass = nullptr;
};

TEST_F(BehaviourTest, RenderingGUIAndAudioEntryPoints) {
    RecordingModules modules;
    ScopedServiceInstall<ScriptBehaviourModules> installed(ScriptBehaviourModulesSlot(), modules);
    GameObject* go = CreateGameObject("Painted", "Transform", nullptr);
    std::string error;
    // The camera has to be on the object before the Painter is: enabling the Painter adds its
    // image filter to the camera of its own object.
    ASSERT_NE(AddComponent(*go, kTestCameraClassID, nullptr, &error), nullptr) << error;
    FerroxBehaviour* painter = Add(*go, "Game", "Painter");
    ASSERT_NE(painter, nullptr);
    // Enabling lists the behaviour with the render and GUI managers and adds its image
    // filter with the method's attributes; the bypass of a filter not made yet is untouched.
    EXPECT_EQ(modules.calls, "AddRenderObject;AddGUIScript;AddImageFilter -,opaque;");
    EXPECT_EQ(modules.filterOwner, painter);
    EXPECT_EQ(modules.filterCamera, go->QueryComponentOfClass(kTestCameraClassID));
    // The behaviour is enabled and listed but has had no frame, so Start hasn't run yet. The next
    // call makes up for that: it runs Start first and the render message after it.
    EXPECT_EQ(Lifecycle::s_Log, "");

    // Start runs before the first of them, once.
    painter->CallOnRenderObject();
    EXPECT_EQ(Lifecycle::s_Log, "Start;OnRenderObject;");
    Lifecycle::s_Log.clear();
    ASSERT_NE(modules.callback, nullptr);
    // Calls the filter's callback directly, with no source and no target. Start isn't logged
    // again, since it ran with the call before.
    modules.callback(painter, nullptr, nullptr);
    EXPECT_EQ(Lifecycle::s_Log, "OnRenderImage null,null;");

    // OnGUI between the script side's begin and end; a used event answers 1.
    modules.calls.clear();
    bridgetest::GUIUtility::s_Log.clear();
    Lifecycle::s_Log.clear();
    modules.eventType = 12;
    // The log of the modules shows the nesting: the keyboard state is created on the first OnGUI,
    // then the pass begins and ends with it. Later passes don't create it again, as the calls in
    // the exception case below show.
    EXPECT_EQ(painter->CallOnGUI(1, 2), 1);
    EXPECT_EQ(bridgetest::GUIUtility::s_Log, "Begin 2,1,1;End 1;");
    EXPECT_EQ(modules.calls, "CreateKeyboard;BeginGUIState;EndGUIState;");
    EXPECT_EQ(Lifecycle::s_Log, "OnGUI;");
    modules.eventType = 0;
    EXPECT_EQ(painter->CallOnGUI(0, 0), 0);

    // An exception that the script side takes as the end of the pass is not reported.
    bridgetest::Painter::s_GUIThrows = true;
    bridgetest::GUIUtility::s_ExceptionEndsGUI = true;
    bridgetest::GUIUtility::s_Log.clear();
    modules.calls.clear();
    modules.eventType = 12;
    EXPECT_EQ(painter->CallOnGUI(0, 0), 1);
    EXPECT_EQ(bridgetest::GUIUtility::s_Log, "Begin 0,1,0;EndFromException exception;");
    EXPECT_EQ(modules.calls, "BeginGUIState;EndGUIState clear;");
    EXPECT_EQ(log->Count("gui failed"), 0);
    // Otherwise it is logged against the behaviour and the event counts as unused.
    bridgetest::GUIUtility::s_ExceptionEndsGUI = false;
    EXPECT_EQ(painter->CallOnGUI(0, 0), 0);
    EXPECT_EQ(log->Count("gui failed"), 1);
    bridgetest::Painter::s_GUIThrows = false;

    // The audio filter is made on first request and feeds OnAudioFilterRead.
    modules.calls.clear();
    // Asking for the DSP alone doesn't create a filter, so the answer is null until
    // GetOrCreateAudioCustomFilter has been called. The second of those calls finds the filter
    // made by the first, so "CreateFilter;" is logged once.
    EXPECT_EQ(painter->GetAudioCustomFilterDSP(), nullptr);
    EXPECT_EQ(painter->GetOrCreateAudioCustomFilter(), &modules.dsp);
    EXPECT_EQ(painter->GetOrCreateAudioCustomFilter(), &modules.dsp);
    EXPECT_EQ(modules.calls, "CreateFilter;");
    float samples[] = {0.25f, -0.5f, 1.0f, 0.0f};
    // The script doubles each sample in place: 0.25 becomes 0.5 and -0.5 becomes -1. These values
    // and their doubles are exact in binary, so comparing floats for equality works here.
    EXPECT_TRUE(painter->CallOnAudioFilterRead(samples, 4, 2));
    EXPECT_EQ(samples[0], 0.5f);
    EXPECT_EQ(samples[1], -1.0f);
    EXPECT_EQ(samples[2], 2.0f);

    // Disabling unlists it, removes the filter and bypasses the audio filter; enabling again
    // turns the bypass off.
    modules.calls.clear();
    painter->SetEnabled(false);
    // Leaving the two lists shows only in the lists themselves; the calls below name just the
    // image filter and the bypass.
    EXPECT_TRUE(modules.guiList.Empty());
    EXPECT_TRUE(modules.renderList.Empty());
    EXPECT_EQ(modules.calls, "RemoveImageFilter;Bypass on;");
    modules.calls.clear();
    painter->SetEnabled(true);
    // The same three calls as at the first enabling, now followed by "Bypass off;", because by
    // this time an audio filter exists for it to act on.
    EXPECT_EQ(modules.calls, "AddRenderObject;AddGUIScript;AddImageFilter -,opaque;Bypass off;");
    modules.calls.clear();
    DestroyObjectHighLevel(go);
    // Only the presence of the two calls is asked for, as the destruction also logs the ones that
    // go with disabling, and their order isn't the point here.
    EXPECT_NE(modules.calls.find("DestroyFilter;"), std::string::npos);
    EXPECT_NE(modules.calls.find("DestroyKeyboard;"), std::string::npos);
}

// Nothing is installed in the modules slot, so the same Painter that registers itself everywhere
// in the test above has to get through being added, asked for a filter, called for GUI and
// destroyed without any module. Null and 0 are the answers then.
TEST_F(BehaviourTest, NoModulesMeansNoListsFiltersOrGUI) {
    GameObject* go = CreateGameObject("Plain", "Transform", nullptr);
    FerroxBehaviour* painter = Add(*go, "Game", "Painter");
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->GetOrCreateAudioCustomFilter(), nullptr);
    EXPECT_EQ(painter->CallOnGUI(0, 0), 0);
    FerroxBehaviour* lifecycle = Add(*go, "Game", "Lifecycle");
    EXPECT_EQ(lifecycle->CallOnGUI(0, 0), 0); // no OnGUI
    DestroyObjectHighLevel(go);
}

// Objects at namespace scope are constructed before main, so these identifiers exist before any
// engine starts. The first text is also the name of the script method that gets the message, and
// the third argument says which kind of value it carries.
MessageIdentifier kOnTestInt("OnTestInt", MessageIdentifier::kSendToScripts, kMessageParamInt);
MessageIdentifier kOnTestBool("OnTestBool", MessageIdentifier::kSendToScripts, kMessageParamBool);
MessageIdentifier kOnTestFloat("OnTestFloat", MessageIdentifier::kSendToScripts,
                               kMessageParamFloat);
MessageIdentifier kOnTestPlain("OnTestPlain", MessageIdentifier::kSendToScripts,
                               kMessageParamScriptObject);
MessageIdentifier kOnTestNone("OnTestNone", MessageIdentifier::kSendToScripts);
// The second flag limits this message to enabled behaviours; the others here also reach disabled
// ones.
MessageIdentifier kOnTestEnabledOnly("OnTestEnabledOnly",
                                     MessageIdentifier::kSendToScripts |
                                         MessageIdentifier::kScriptsOnlyWhenEnabled);
// The kind is an engine class ID here, so the message carries a native object, and the script
// method gets that object's wrapper.
MessageIdentifier kOnTestTransform("OnTestTransform", MessageIdentifier::kSendToScripts,
                                   ClassID_Transform, "Transform");
MessageIdentifier kOnTestCollision("OnTestCollision", MessageIdentifier::kSendToScripts,
                                   kMessageParamCollision, "Collision");

TEST_F(BehaviourTest, EngineMessagesPassTheirArgumentByKind) {
    RecordingModules modules;
    RecordingModules::s_CollisionClass = Class("OndraEngine", "Collision");
    ScopedServiceInstall<ScriptBehaviourModules> installed(ScriptBehaviourModulesSlot(), modules);
    GameObject* go = CreateGameObject("Messages", "Transform", nullptr);
    FerroxBehaviour* receiver = Add(*go, "Game", "Receiver");
    ASSERT_NE(receiver, nullptr);
    ferrox::ObjectRef plain = ferrox::NewObject(Class("Game", "Plain"));
    ferrox::ObjectRef unrelated = ferrox::NewObject(Class("Game", "Unrelated"));
    // Clears the receiver's log, sends one message to the components of the object and returns a
    // copy of the log, so each case is compared on its own.
    auto send = [&](const MessageIdentifier& message, MessageData data) {
        bridgetest::Receiver::s_Log.clear();
        go->SendMessageToComponents(message, data);
        return bridgetest::Receiver::s_Log;
    };
    // The message data holds a plain pointer to the script object. The two references above keep
    // both objects alive for as long as messages are sent with them.
    MessageData withPlain;
    withPlain.type = kMessageParamScriptObject;
    withPlain.scriptObject = plain.Get();
    MessageData withUnrelated = withPlain;
    withUnrelated.scriptObject = unrelated.Get();
    Object* transform = go->QueryComponentOfClass(ClassID_Transform);
    MessageData collision;
    collision.type = kMessageParamCollision;
    // The message is held by reference, not copied; the identifiers are global, so the reference
    // stays valid.
    struct Case {
        const MessageIdentifier& message;
        MessageData data;
        const char* expected;
    } const cases[] = {
        {kOnTestNone, MessageData(), "None;"},
        {kOnTestInt, MessageData::FromInt(-7), "TestInt -7;"},
        {kOnTestBool, MessageData::FromBool(true), "TestBool true;"},
        {kOnTestFloat, MessageData::FromFloat(0.5f), "TestFloat 0.500000;"},
        {kOnTestPlain, withPlain, "TestPlain Plain;"},
        // An object of another class than the parameter's: reported, nothing called.
        {kOnTestPlain, withUnrelated, ""},
        {kOnTestTransform, MessageData::FromPointer(transform, ClassID_Transform),
         "TestTransform wrapper;"},
        {kOnTestCollision, collision, "TestCollision collision;"},
        {kOnTestEnabledOnly, MessageData(), "EnabledOnly;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(c.message, c.data), c.expected) << c.message.messageName;
    // One report, from the single case with an object of the wrong class; the matching one before
    // it logs nothing.
    EXPECT_EQ(log->CountExact("OnTestPlain couldn't be called because the expected parameter "
                              "Plain doesn't match Unrelated."),
              1);
    // A disabled behaviour still gets messages, except those only for enabled ones.
    receiver->SetEnabled(false);
    EXPECT_EQ(send(kOnTestInt, MessageData::FromInt(3)), "TestInt 3;");
    EXPECT_EQ(send(kOnTestEnabledOnly, MessageData()), "");
    DestroyObjectHighLevel(go);
    // The class belongs to the running engine and the static outlives this test, so it isn't left
    // set.
    RecordingModules::s_CollisionClass = nullptr;
}

// A behaviour is offered only the messages its script class has methods for: what it takes is
// its method table's message entries, follows its script and is nothing without one.
TEST_F(BehaviourTest, BehavioursTakeTheMessagesTheirScriptHasMethodsFor) {
    GameObject* go = CreateGameObject("Taken", "Transform", nullptr);
    FerroxBehaviour* first = Add(*go, "Game", "Receiver");
    FerroxBehaviour* between = Add(*go, "Game", "Lifecycle");
    FerroxBehaviour* second = Add(*go, "Game", "Receiver");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(between, nullptr);
    ASSERT_NE(second, nullptr);
    const int messageCount = GetMessageHandlerRegistry().GetMessageCount();
    const auto takesWhatItHasMethodsFor = [&](FerroxBehaviour* behaviour) {
        // The set of messages taken and the method table have to agree for every registered
        // message: message number id has its method at kScriptMethodEntryCount + id, behind the
        // fixed entries. An ASSERT in the lambda leaves only the lambda, not the test.
        const MessageSet* taken = behaviour->GetTakenMessages();
        ASSERT_NE(taken, nullptr);
        for (int id = 0; id < messageCount; ++id)
            EXPECT_EQ(taken->Contains(id),
                      behaviour->GetMethod(kScriptMethodEntryCount + id) != nullptr)
                << behaviour->GetScriptClassName() << " " << GetMessageName(id);
    };
    for (FerroxBehaviour* behaviour : {first, between, second})
        takesWhatItHasMethodsFor(behaviour);
    EXPECT_TRUE(first->GetTakenMessages()->Contains(kOnTestInt.messageID));
    EXPECT_FALSE(between->GetTakenMessages()->Contains(kOnTestInt.messageID));
    const auto send = [&] {
        bridgetest::Receiver::s_Log.clear();
        MessageData data = MessageData::FromInt(4);
        go->SendMessageToComponents(kOnTestInt, data);
        return bridgetest::Receiver::s_Log;
    };
    // Three behaviours are on the object, but the Lifecycle between the two receivers has no
    // method for this message, so it is heard twice. Once it has the other script, the same
    // message is heard three times.
    EXPECT_EQ(send(), "TestInt 4;TestInt 4;");
    // Given the other script, the middle one takes its messages.
    between->CopyScriptFrom(*first);
    takesWhatItHasMethodsFor(between);
    EXPECT_EQ(send(), "TestInt 4;TestInt 4;TestInt 4;");
    // Without a script class it takes nothing.
    FerroxBehaviour* bare =
        AsFerroxBehaviour(AddComponent(*go, ClassID_FerroxBehaviour, nullptr, nullptr));
    ASSERT_NE(bare, nullptr);
    // Without a script the behaviour still returns a set, an empty one, and not null, so the
    // sender needs no special case for it.
    ASSERT_NE(bare->GetTakenMessages(), nullptr);
    EXPECT_TRUE(bare->GetTakenMessages()->Empty());
    EXPECT_EQ(send(), "TestInt 4;TestInt 4;TestInt 4;");
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, InvokeMethodCheckedFitsTheArgumentToTheParameter) {
    GameObject* go = CreateGameObject("Checked", "Transform", nullptr);
    FerroxBehaviour* receiver = Add(*go, "Game", "Receiver");
    ASSERT_NE(receiver, nullptr);
    ScriptingClassPtr klass = Class("Game", "Receiver");
    ferrox::ObjectRef plain = ferrox::NewObject(Class("Game", "Plain"));
    ferrox::ObjectRef child = ferrox::NewObject(Class("Game", "Lifecycle"));
    ferrox::ObjectRef text = ferrox::NewString("hi");
    // In each case one of the two texts is empty: either the method got the converted argument
    // directly, or the call went to the reflection helper. Fractions are cut towards zero, so -2.9
    // arrives as -2 and 7.99 as 7.
    struct Case {
        const char* method;
        ferrox::ObjectRef argument;
        const char* received;
        const char* viaReflection;
    } const cases[] = {
        {"TakesInt", ferrox::Box<std::int32_t>(5), "Int 5;", ""},
        {"TakesInt", ferrox::Box<float>(-2.9f), "Int -2;", ""},
        {"TakesInt", ferrox::Box<double>(7.99), "Int 7;", ""},
        // Outside the int range the nearest end; NaN is 0.
        {"TakesInt", ferrox::Box<double>(1e12), "Int 2147483647;", ""},
        {"TakesInt", ferrox::Box<float>(-1e20f), "Int -2147483648;", ""},
        {"TakesInt", ferrox::Box<double>(std::nan("")), "Int 0;", ""},
        {"TakesFloat", ferrox::Box<std::int32_t>(3), "Float 3.000000;", ""},
        {"TakesFloat", ferrox::Box<double>(0.25), "Float 0.250000;", ""},
        {"TakesDouble", ferrox::Box<float>(1.5f), "Double 1.500000;", ""},
        {"TakesDouble", ferrox::Box<std::int32_t>(-4), "Double -4.000000;", ""},
        {"TakesBool", ferrox::Box<bool>(true), "Bool true;", ""},
        {"TakesString", text, "String hi;", ""},
        {"TakesObject", ferrox::Box<std::int32_t>(1), "Object Int32;", ""},
        {"TakesObject", plain, "Object Plain;", ""},
        {"TakesPlain", plain, "Plain Plain;", ""},
        {"TakesVector", ferrox::Box(OndraEngine::Vector3{1, 2, 3}), "Vector 1,2,3;", ""},
        // A method without parameters ignores the argument.
        {"TakesNothing", plain, "Nothing;", ""},
        // What does not fit goes to the script side's reflection helper.
        {"TakesInt", text, "", "InvokeMember TakesInt String;"},
        {"TakesBool", ferrox::Box<std::int32_t>(1), "", "InvokeMember TakesBool Int32;"},
        {"TakesPlain", child, "", "InvokeMember TakesPlain Lifecycle;"},
        {"TakesVector", ferrox::Box<float>(1.0f), "", "InvokeMember TakesVector Single;"},
    };
    for (const Case& c : cases) {
        bridgetest::Receiver::s_Log.clear();
        bridgetest::SetupCoroutine::s_Log.clear();
        ScriptingMethodPtr method = FindMethodInClassOrParents(klass, c.method, 0);
        ASSERT_NE(method, nullptr) << c.method;
        // A new, empty reference for each case, so an exception from one call can't be taken for
        // one from the next.
        ferrox::ExceptionRef exception;
        receiver->InvokeMethodChecked(method, c.argument.Get(), &exception);
        EXPECT_FALSE(exception) << c.method;
        EXPECT_EQ(bridgetest::Receiver::s_Log, c.received) << c.method;
        EXPECT_EQ(bridgetest::SetupCoroutine::s_Log, c.viaReflection) << c.method;
    }
    // Argument counts that cannot fit are reported and nothing is called.
    bridgetest::Receiver::s_Log.clear();
    ferrox::ExceptionRef exception;
    // A wrong number of arguments is handled unlike a wrong type: the call returns false, logs an
    // error and doesn't go to the reflection helper. A null argument counts as none, which is why
    // TakesInt is reported as called with no parameters.
    EXPECT_FALSE(receiver->InvokeMethodChecked(FindMethodInClassOrParents(klass, "TakesTwo", 0),
                                               plain.Get(), &exception));
    EXPECT_FALSE(receiver->InvokeMethodChecked(FindMethodInClassOrParents(klass, "TakesInt", 0),
                                               nullptr, &exception));
    EXPECT_EQ(bridgetest::Receiver::s_Log, "");
    EXPECT_EQ(log->CountExact("Failed to call function TakesTwo of class Receiver\nCalling "
                              "function TakesTwo with 1 parameter but the function requires 2."),
              1);
    EXPECT_EQ(log->CountExact("Failed to call function TakesInt of class Receiver\nCalling "
                              "function TakesInt with no parameters but the function requires 1."),
              1);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, ScriptableObjectsByTypeAndMadeWithNew) {
    // Counts the native behaviours that exist now. Comparing the number before and after shows
    // whether a refused creation left one behind.
    auto behaviourCount = [] {
        std::vector<int> ids;
        FindInstanceIDsOfClass(FerroxBehaviour::kClassID, &ids, false);
        return ids.size();
    };
    const std::size_t before = behaviourCount();
    ferrox::ObjectRef assetType =
        ferrox::ObjectRef(ferrox::TypeObjectOf(Class("Game", "Asset")).Get());
    ScriptingObjectPtr instance = CreateScriptableObjectFromType(assetType.Get());
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetClass(), Class("Game", "Asset"));
    FerroxBehaviour* native = AsFerroxBehaviour(GetScriptingObjectCachedPtr(instance));
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetGameObjectPtr(), nullptr);
    EXPECT_TRUE(native->WasAwakeCalled());
    EXPECT_EQ(CreateScriptableObjectFromType(nullptr), nullptr);
    // A class that cannot be a script instance leaves no native object behind.
    ferrox::ObjectRef plainType =
        ferrox::ObjectRef(ferrox::TypeObjectOf(Class("Game", "Plain")).Get());
    EXPECT_EQ(CreateScriptableObjectFromType(plainType.Get()), nullptr);
    // Three creations were tried and one succeeded: the null type and the plain class add nothing
    // to the count.
    EXPECT_EQ(behaviourCount(), before + 1);
    DestroySingleObject(native);

    // `new` works, with one warning naming the class with its namespace.
    bridgetest::NewedAsset::s_Enabled = 0;
    // Creating the object and running its constructor are two steps here, which together are what
    // `new` does in a script. The native object is made and bound by the constructor, not by the
    // first step.
    ferrox::ObjectRef made = ferrox::NewObject(Class("Game", "NewedAsset"));
    ASSERT_TRUE(ferrox::RunConstructor(made.Get(), nullptr));
    FerroxBehaviour* bound = AsFerroxBehaviour(GetScriptingObjectCachedPtr(made.Get()));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetInstance(), made.Get());
    EXPECT_EQ(bound->GetScriptType(), kScriptTypeScriptableObject);
    EXPECT_EQ(bridgetest::NewedAsset::s_Enabled, 1);
    const char* warning = "Game.NewedAsset must be instantiated using the "
                          "ScriptableObject.CreateInstance method instead of new NewedAsset.";
    EXPECT_EQ(log->CountExact(warning), 1);
    // Made by CreateInstance, the constructor finds its object bound already: no warning.
    FerroxScript* script = CreateFerroxScript(Class("Game", "NewedAsset"));
    ASSERT_NE(script, nullptr);
    ScriptingObjectPtr created = CreateScriptableObjectInstance("NewedAsset");
    ASSERT_NE(created, nullptr);
    // Still 1 after another instance was made, now through CreateInstance, so that way doesn't
    // warn.
    EXPECT_EQ(log->CountExact(warning), 1);
    FerroxBehaviour* createdNative = AsFerroxBehaviour(GetScriptingObjectCachedPtr(created));
    DestroySingleObject(createdNative);
    DestroySingleObject(bound);
    DestroySingleObject(script);
}

TEST_F(BehaviourTest, ComponentQueriesByInterfaceTypeAndIntoLists) {
    using ComponentList = System::Collections::Generic::List<ferrox::Ref<bridgetest::Component>>;
    GameObject* parent = CreateGameObject("Root", "Transform", nullptr);
    GameObject* child = CreateGameObject("Leaf", "Transform", nullptr);
    static_cast<Transform*>(child->QueryComponentOfClass(ClassID_Transform))
        ->SetParent(static_cast<Transform*>(parent->QueryComponentOfClass(ClassID_Transform)));
    FerroxBehaviour* painter = Add(*parent, "Game", "Painter");
    FerroxBehaviour* childPainter = Add(*child, "Game", "Painter");
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(childPainter, nullptr);
    // An interface that a script class implements matches its behaviours.
    EXPECT_EQ(GetComponentOfScriptingClass(*parent, Class("Game", "IPaintable")),
              painter->GetInstance());
    ferrox::ObjectRef transformType =
        ferrox::ObjectRef(ferrox::TypeObjectOf(Class("OndraEngine", "Transform")).Get());
    EXPECT_EQ(
        GetScriptingObjectCachedPtr(GetComponentOfScriptingType(*parent, transformType.Get())),
        parent->QueryComponentOfClass(ClassID_Transform));
    // Runs the body and returns the class name and message of the script exception it raises, or
    // an empty text if there is none. A missing exception therefore fails the comparison like a
    // wrong one does.
    auto raised = [](auto body) -> std::string {
        try {
            body();
        } catch (const ferrox::ScriptException& e) {
            return e.GetRef()->GetClass()->name + ": " + ferrox::ExceptionMessage(e.GetRef().Get());
        }
        return "";
    };
    EXPECT_EQ(raised([&] { GetComponentOfScriptingType(*parent, nullptr); }),
              "ArgumentException: Type cannot be null.");

    ferrox::ObjectRef paintableType =
        ferrox::ObjectRef(ferrox::TypeObjectOf(Class("Game", "IPaintable")).Get());
    ferrox::ObjectRef componentType =
        ferrox::ObjectRef(ferrox::TypeObjectOf(Class("OndraEngine", "Component")).Get());
    EXPECT_EQ(raised([&] {
                  GetComponentsForListFromScripting(*parent, paintableType.Get(),
                                                    componentType.Get(), true, false, false,
                                                    nullptr);
              }),
              "ArgumentException: The results list cannot be null");
    // A list with room keeps its array and has its tail nulled.
    ferrox::Ref<ComponentList> roomy = ComponentList::New(4);
    // Three entries in a list with room for four. The query finds two components, which fit, so
    // the array stays the same object and the size goes from 3 to 2.
    roomy->Add(ferrox::Ref<bridgetest::Component>(nullptr));
    roomy->Add(ferrox::Ref<bridgetest::Component>(nullptr));
    roomy->Add(ferrox::Ref<bridgetest::Component>(nullptr));
    System::Array* kept = roomy->_items.Get();
    const std::int32_t version = roomy->_version;
    GetComponentsForListFromScripting(*parent, paintableType.Get(), componentType.Get(), true,
                                      false, false, roomy.Get());
    EXPECT_EQ(roomy->_items.Get(), kept);
    EXPECT_EQ(roomy->_size, 2);
    // The list's version goes up by one for the whole fill, not by one for each element, so an
    // enumerator that was open before can notice the change.
    EXPECT_EQ(roomy->_version, version + 1);
    EXPECT_EQ(roomy->_items.begin()[0].Get(), painter->GetInstance());
    EXPECT_EQ(roomy->_items.begin()[1].Get(), childPainter->GetInstance());
    EXPECT_EQ(roomy->_items.begin()[2].Get(), nullptr);
    // A list too small gets an array of exactly the needed length.
    ferrox::Ref<ComponentList> small = ComponentList::New(1);
    GetComponentsForListFromScripting(*parent, paintableType.Get(), componentType.Get(), true,
                                      false, false, small.Get());
    ASSERT_TRUE(small->_items);
    EXPECT_EQ(small->_items.Length(), 2);
    EXPECT_EQ(small->_size, 2);
    EXPECT_EQ(small->_items.begin()[1].Get(), childPainter->GetInstance());
    // Not recursive, or an inactive object without include-inactive: fewer or no matches.
    GetComponentsForListFromScripting(*parent, paintableType.Get(), componentType.Get(), false,
                                      false, false, small.Get());
    // The child isn't searched this time, so one match is left. It fits into the array of two,
    // which is kept, and the slot that held the child's painter is set to null.
    EXPECT_EQ(small->_size, 1);
    EXPECT_EQ(small->_items.begin()[1].Get(), nullptr);
    // An inactive parent makes the child inactive as well, so the search finds neither painter
    // until inactive objects are included.
    parent->SetActive(false);
    GetComponentsForListFromScripting(*parent, paintableType.Get(), componentType.Get(), true,
                                      false, false, small.Get());
    EXPECT_EQ(small->_size, 0);
    GetComponentsForListFromScripting(*parent, paintableType.Get(), componentType.Get(), true, true,
                                      false, small.Get());
    EXPECT_EQ(small->_size, 2);
    // The engine-string forms of the messages.
    parent->SetActive(true);
    Lifecycle::s_Log.clear();
    EXPECT_TRUE(BroadcastScriptMessage(*parent, std::string("OnRenderObject"), nullptr));
    EXPECT_TRUE(SendScriptMessageUpwards(*child, std::string("OnRenderObject"), nullptr));
    EXPECT_FALSE(SendScriptMessage(*parent, std::string("Missing"), nullptr));
    // The broadcast reaches parent and child, and the message upwards reaches child and parent,
    // which makes four. Other words, such as a Start that runs before the first render message,
    // don't count.
    EXPECT_EQ(Occurrences(Lifecycle::s_Log, "OnRenderObject;"), 4);
    DestroyObjectHighLevel(parent);
}

TEST_F(BehaviourTest, LoadingThreadsAndTheMainThreadShareOneWrapper) {
    GameObject* go = CreateGameObject("Shared", "Transform", nullptr);
    const int id = go->GetInstanceID();
    // Each thread writes to a slot of its own, and the slots are read only after all threads have
    // been joined, so no lock is needed for the results.
    ScriptingObjectPtr fromThreads[4] = {};
    std::vector<std::thread> threads;
    for (ScriptingObjectPtr& out : fromThreads)
        threads.emplace_back([&out, id] {
            FerroxScriptingBridge& bridge = GetFerroxScriptingBridge();
            // A thread has to be attached to the script runtime before it works with script
            // objects and is detached again before it ends.
            bridge.AttachCurrentThread();
            out = bridge.InstanceIDToWrapper(id, kTransferLoadingThread);
            bridge.DetachCurrentThread();
        });
    // Asked for while the threads may still be running, so any of the five may be the one that
    // creates the wrapper. All of them have to end up with the same pointer.
    ScriptingObjectPtr fromMain = GetScriptingWrapperForObject(go);
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(fromMain, nullptr);
    for (ScriptingObjectPtr wrapper : fromThreads)
        EXPECT_EQ(wrapper, fromMain);
    EXPECT_EQ(GetScriptingObjectInstanceID(fromMain), id);
    DestroyObjectHighLevel(go);
}

TEST_F(BehaviourTest, AnimationCurvesOnTheEnabledFlag) {
    const FerroxBehaviourPropertyBinding& binding = GetFerroxBehaviourPropertyBinding();
    GameObject* go = CreateGameObject("Animated", "Transform", nullptr);
    FerroxBehaviour* behaviour = Add(*go, "Game", "Lifecycle");
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(binding.GetFloatValue(behaviour), 1.0f);
    // The flag is a float on a curve, and values close to 0 count as off on either side: 0.0005
    // and -0.0005 disable, 0.002 and -0.0011 enable. The sign plays no part, so -1 enables too.
    // Reading back gives exactly 1 or 0, not the value that was set.
    struct Case {
        float value;
        bool enabled;
    } const cases[] = {{0.0005f, false}, {-1.0f, true},     {0.0f, false},
                       {0.002f, true},   {-0.0005f, false}, {-0.0011f, true}};
    for (const Case& c : cases) {
        binding.SetFloatValue(behaviour, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled) << c.value;
        EXPECT_EQ(binding.GetFloatValue(behaviour), c.enabled ? 1.0f : 0.0f) << c.value;
    }
    // An object that isn't a script behaviour reads as 0, and setting the value on null does
    // nothing.
    EXPECT_EQ(binding.GetFloatValue(go), 0.0f);
    binding.SetFloatValue(nullptr, 1.0f);
    // The flag has no object reference to animate, so setting one has no effect and reading one
    // gives 0.
    binding.SetPPtrValue(behaviour, 5);
    EXPECT_EQ(binding.GetPPtrValue(behaviour), 0);
    // The binding accepts this one property name, and only with the second argument false; the
    // same name with true is refused, as is another name.
    EXPECT_TRUE(binding.GenerateBinding("m_Enabled", false));
    EXPECT_FALSE(binding.GenerateBinding("m_Enabled", true));
    EXPECT_FALSE(binding.GenerateBinding("m_Name", false));
    EXPECT_EQ(binding.BindValue(behaviour), 100001);
    EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(behaviour, "m_Enabled"), "");
    EXPECT_EQ(binding.CurveAttributeToSerializedPath(behaviour, "m_Enabled"), "");
    DestroyObjectHighLevel(go);
}

// Records what the script behaviours register with the animation module.
struct RecordingAnimationBindings : NullScriptAnimationBindings {
    void RegisterBinding(int classID, int type,
                         const FerroxBehaviourPropertyBinding& binding) override {
        calls += "register " + std::to_string(classID) + "," + std::to_string(type) + ";";
        // Keeps the address of the binding, so that the test can see that it is the shared one and
        // not a copy.
        registered = &binding;
    }
    void UnregisterBinding(int classID, int type) override {
        calls += "unregister " + std::to_string(classID) + "," + std::to_string(type) + ";";
    }
    std::string calls;
    const FerroxBehaviourPropertyBinding* registered = nullptr;
};

// Registration is part of starting the engine, so the recorder is installed before the start and
// stays until after the stop. A plain TEST is its own suite, and suites run one after the other,
// so the fixture's engine isn't running at the same time.
TEST(ScriptAnimationBinding, RegisteredForTheRunOfTheEngine) {
    RecordingAnimationBindings bindings;
    ScopedServiceInstall<ScriptAnimationBindings> installed(ScriptAnimationBindingsSlot(),
                                                            bindings);
    BridgeWorld world;
    world.Start();
    EXPECT_EQ(bindings.calls, "register 114,24;");
    EXPECT_EQ(bindings.registered, &GetFerroxBehaviourPropertyBinding());
    // Stopping has to take back the same pair that starting registered, once each, as the whole
    // log is compared.
    world.Stop();
    EXPECT_EQ(bindings.calls, "register 114,24;unregister 114,24;");
}

} // namespace

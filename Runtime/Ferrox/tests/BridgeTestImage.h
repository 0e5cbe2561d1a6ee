// Script classes of the bridge tests: a small engine side ("OndraEngine": objects, components,
// behaviours, the stack-trace utility, attribute helper, parameter classes) and script classes
// covering the method-table rules.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <functional>
#include <string>

namespace bridgetest {

using Str = ferrox::Ref<System::String>;

#define BRIDGETEST_OBJECT_FIELDS(F)                                                                \
    F(OndraEngine::ReferenceData, m_OndraRuntimeReferenceData, ferrox::kFieldPrivate)

class EngineObject : public System::Object {
    FERROX_CLASS(EngineObject, System::Object)
public:
    BRIDGETEST_OBJECT_FIELDS(FERROX_DECLARE_FIELD)
    EngineObject() = default;
};
#define BRIDGETEST_SIMPLE(Name_, Base_)                                                            \
    class Name_ : public Base_ {                                                                   \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };
BRIDGETEST_SIMPLE(Component, EngineObject)
BRIDGETEST_SIMPLE(Behaviour, Component)
BRIDGETEST_SIMPLE(FerroxBehaviour, Behaviour)
BRIDGETEST_SIMPLE(Transform, Component)
BRIDGETEST_SIMPLE(GameObject, EngineObject)
BRIDGETEST_SIMPLE(ScriptableObject, EngineObject)
BRIDGETEST_SIMPLE(Texture, EngineObject)
BRIDGETEST_SIMPLE(RenderTexture, Texture)
BRIDGETEST_SIMPLE(BitStream, System::Object)
BRIDGETEST_SIMPLE(NetworkMessageInfo, System::Object)
BRIDGETEST_SIMPLE(Collision, System::Object)
BRIDGETEST_SIMPLE(Plain, System::Object)
BRIDGETEST_SIMPLE(Duplicate, System::Object)
BRIDGETEST_SIMPLE(DuplicateSecond, System::Object)

// The yield instructions and the script-side holders of native records (first field).
class WaitForSeconds : public System::Object {
    FERROX_CLASS(WaitForSeconds, System::Object)
public:
#define BRIDGETEST_WAIT_FIELDS(F) F(float, m_Seconds, ferrox::kFieldPublic)
    BRIDGETEST_WAIT_FIELDS(FERROX_DECLARE_FIELD)
    WaitForSeconds() = default;
};
BRIDGETEST_SIMPLE(WaitForFixedUpdate, System::Object)
BRIDGETEST_SIMPLE(WaitForEndOfFrame, System::Object)
#define BRIDGETEST_PTR_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)
class Coroutine : public System::Object {
    FERROX_CLASS(Coroutine, System::Object)
public:
    BRIDGETEST_PTR_FIELDS(FERROX_DECLARE_FIELD)
    Coroutine() = default;
    ~Coroutine() override;
};
class AsyncOperation : public System::Object {
    FERROX_CLASS(AsyncOperation, System::Object)
public:
    BRIDGETEST_PTR_FIELDS(FERROX_DECLARE_FIELD)
    AsyncOperation() = default;
};
// What LoadAsync of a bundle hands back: the operation, the bundle and what was asked for.
#define BRIDGETEST_ASSETBUNDLEREQUEST_FIELDS(F)                                                    \
    F(ferrox::ObjectRef, m_AssetBundle, ferrox::kFieldPrivate)                                     \
    F(ferrox::ObjectRef, m_Path, ferrox::kFieldPrivate)                                            \
    F(ferrox::ObjectRef, m_Type, ferrox::kFieldPrivate)
class AssetBundleRequest : public AsyncOperation {
    FERROX_CLASS(AssetBundleRequest, AsyncOperation)
public:
    BRIDGETEST_ASSETBUNDLEREQUEST_FIELDS(FERROX_DECLARE_FIELD)
    AssetBundleRequest() = default;
};
class WWW : public System::Object {
    FERROX_CLASS(WWW, System::Object)
public:
    BRIDGETEST_PTR_FIELDS(FERROX_DECLARE_FIELD)
    WWW() = default;
};

class OndraException : public System::Exception {
    FERROX_CLASS(OndraException, System::Exception)
public:
    OndraException() = default;
};

// Stands for the script-side utility: fixed texts so that the tests can see where they go.
class StackTraceUtility : public System::Object {
    FERROX_CLASS(StackTraceUtility, System::Object)
public:
    StackTraceUtility() = default;
    static Str ExtractStackTrace();
    static Str PostprocessStacktrace(System::String* text, bool strip);
    static void SetProjectFolder(System::String* folder);
    static void ExtractStringFromExceptionInternal(System::Object* exception,
                                                   ferrox::ObjectRef* message,
                                                   ferrox::ObjectRef* stackTrace);
    static inline int s_ProjectFolderCalls = 0;
    static inline bool s_ExtractThrows = false;
};

class SendMouseEvents : public System::Object {
    FERROX_CLASS(SendMouseEvents, System::Object)
public:
    SendMouseEvents() = default;
    static void DoSendMouseEvents(std::int32_t used, std::int32_t mode);
    static inline std::string s_Calls;
};

// Script classes of the method-table rules.
class Methods : public FerroxBehaviour {
    FERROX_CLASS(Methods, FerroxBehaviour)
public:
    Methods() = default;
    void Update(std::int32_t) {}
    ferrox::ObjectRef LateUpdate() { return nullptr; } // returns an enumerator
    void FixedUpdate() {}
    ferrox::ObjectRef Start() { return nullptr; } // returns an enumerator
    void Awake() {}
    void OnRenderImage(Texture*, Texture*) {}
    void OnSerializeNetworkView(BitStream*) {}
    void OnAudioFilterRead(System::Object*) {}
    void OnDestroy() {}
};

class PlainStart : public FerroxBehaviour {
    FERROX_CLASS(PlainStart, FerroxBehaviour)
public:
    PlainStart() = default;
    void Start() {}
    void OnRenderImage(RenderTexture*) {}
    void OnNetworkInstantiate(Plain*) {}
};

class Asset : public ScriptableObject {
    FERROX_CLASS(Asset, ScriptableObject)
public:
    Asset() = default;
    void OnEnable() {}
    void OnDisable() { ++s_Disabled; }
    static inline int s_Disabled = 0;
};

class Unrelated : public System::Object {
    FERROX_CLASS(Unrelated, System::Object)
public:
    Unrelated() = default;
};

class AbstractScript : public FerroxBehaviour {
    FERROX_CLASS(AbstractScript, FerroxBehaviour)
public:
    AbstractScript() = default;
};

// A script class named like an engine component.
class FakeTransform : public FerroxBehaviour {
    FERROX_CLASS(FakeTransform, FerroxBehaviour)
public:
    FakeTransform() = default;
};

// In the second image under the names of Game.Lifecycle: its names find that class instead.
class ShadowedLifecycle : public FerroxBehaviour {
    FERROX_CLASS(ShadowedLifecycle, FerroxBehaviour)
public:
    ShadowedLifecycle() = default;
};

// Invocation targets.
class Callee : public System::Object {
    FERROX_CLASS(Callee, System::Object)
public:
    Callee() = default;
    std::int32_t One(std::int32_t a) { return a * 2; }
    bool True() { return true; }
    bool False() { return false; }
    bool Throws() { ferrox::RaiseArgument("bad"); }
    static std::int64_t Mixed(std::int64_t a, std::int32_t b, std::int32_t c) {
        return a + b * 1000 + c;
    }
    static void OnlyStatic() {}
    void Shadowed() {}
    static inline std::int32_t s_Last = 0;
};

class CalleeChild : public Callee {
    FERROX_CLASS(CalleeChild, Callee)
public:
    CalleeChild() = default;
    void Shadowed() {}
    void Own() {}
};

// Records every call of the behaviour life cycle into s_Log ("Awake Tag;...").
class Lifecycle : public FerroxBehaviour {
    FERROX_CLASS(Lifecycle, FerroxBehaviour)
public:
    Lifecycle() = default;
    void Awake();
    void OnEnable() { Note("OnEnable"); }
    void Start();
    void Update();
    void LateUpdate() { Note("LateUpdate"); }
    void FixedUpdate() { Note("FixedUpdate"); }
    void OnDisable() { Note("OnDisable"); }
    void OnDestroy() { Note("OnDestroy"); }
    void Note(const char* what) { s_Log += std::string(what) + ";"; }
    static inline std::string s_Log;
    static inline bool s_AwakeThrows = false;
    static inline bool s_UpdateThrows = false;
    static inline void (*s_OnStart)(System::Object* self) = nullptr;
};

// Main before Start.
class MainAndStart : public FerroxBehaviour {
    FERROX_CLASS(MainAndStart, FerroxBehaviour)
public:
    MainAndStart() = default;
    void Main() { Lifecycle::s_Log += "Main;"; }
    void Start() { Lifecycle::s_Log += "Start;"; }
};

// Coroutines started from its Update (s_StartInUpdate names the method) or from the tests.
class Stepper : public FerroxBehaviour {
    FERROX_CLASS(Stepper, FerroxBehaviour)
public:
    Stepper() = default;
    void Update();
    ferrox::ObjectRef YieldNull();
    ferrox::ObjectRef WaitZero();
    ferrox::ObjectRef EndOfFrame();
    ferrox::ObjectRef Forever();
    ferrox::ObjectRef Inner();
    ferrox::ObjectRef Outer();
    ferrox::ObjectRef WaitOperation();
    ferrox::ObjectRef WaitTwoOperations(); // one operation, then another
    void Ping();
    void Takes(std::int32_t);
    void Boom(); // destroys its own game object
    // Run by Ping with the receiving script object, when set.
    static inline std::function<void(System::Object*)> s_OnPing;
    static inline const char* s_StartInUpdate = nullptr;
    static inline const char* s_InvokeInUpdate = nullptr; // invoked with delay 0 by Update
    static inline ferrox::ObjectRef s_Awaited;            // a script Coroutine object
    static inline ferrox::ObjectRef s_Operation;          // a script AsyncOperation or WWW object
    static inline ferrox::ObjectRef s_SecondOperation;    // yielded after s_Operation
};

// Declares nothing of its own: what is found by name comes from Stepper.
class StepperChild : public Stepper {
    FERROX_CLASS(StepperChild, Stepper)
public:
    StepperChild() = default;
};

BRIDGETEST_SIMPLE(UserAuthorizationDialog, FerroxBehaviour)

// Image-effect attributes.
BRIDGETEST_SIMPLE(ImageEffectOpaque, System::Object)
BRIDGETEST_SIMPLE(ImageEffectTransformsToLDR, System::Object)

// Stands for the script-side GUI entry points: records its calls into s_Log.
class GUIUtility : public System::Object {
    FERROX_CLASS(GUIUtility, System::Object)
public:
    GUIUtility() = default;
    static void BeginGUI(std::int32_t skinMode, std::int32_t instanceID, std::int32_t layoutMode);
    static void EndGUI(std::int32_t layoutMode);
    static bool EndGUIFromException(System::Object* exception);
    static inline std::string s_Log;
    static inline bool s_ExceptionEndsGUI = false;
};

// Stands for the script-side reflection helper of messages whose argument does not fit.
class SetupCoroutine : public System::Object {
    FERROX_CLASS(SetupCoroutine, System::Object)
public:
    SetupCoroutine() = default;
    static ferrox::ObjectRef InvokeMember(System::Object* target, System::String* name,
                                          System::Object* argument);
    static inline std::string s_Log;
};

// A scriptable object class whose constructor binds objects made with `new`.
class NewedAsset : public ScriptableObject {
    FERROX_CLASS(NewedAsset, ScriptableObject)
public:
    NewedAsset() = default;
    void Construct();
    void OnEnable() { ++s_Enabled; }
    static inline int s_Enabled = 0;
};

// An interface of script classes.
class IPaintable {
    FERROX_INTERFACE(IPaintable)
public:
    virtual ~IPaintable() = default;
};

// The GUI, rendering, audio and collision methods; records into Lifecycle::s_Log.
class Painter : public FerroxBehaviour, public IPaintable {
    FERROX_CLASS(Painter, FerroxBehaviour)
public:
    Painter() = default;
    void Start();
    void OnGUI();
    void OnRenderObject();
    void OnRenderImage(RenderTexture* source, RenderTexture* destination);
    void OnAudioFilterRead(ferrox::ArrayRef<float> data, std::int32_t channels);
    void OnCollisionEnter(Collision* collision);
    static inline bool s_GUIThrows = false;
    static inline bool s_UseEvent = false;
    // OnAudioFilterRead raises after it changed the samples.
    static inline bool s_AudioThrows = false;
};

// Handlers of the messages whose support the game object records; the derived class adds the
// animator's two and inherits the rest.
class Messenger : public FerroxBehaviour {
    FERROX_CLASS(Messenger, FerroxBehaviour)
public:
    Messenger() = default;
    void OnCollisionStay(Collision*) {}
    void OnCollisionExit(Collision*) {}
    void OnWillRenderObject() {}
    void OnCollisionStay2D(Collision*) {}
};
class MessengerChild : public Messenger {
    FERROX_CLASS(MessengerChild, Messenger)
public:
    MessengerChild() = default;
    void OnAnimatorMove() {}
    void OnAnimatorIK(std::int32_t) {}
};

// An enumeration parameter type of the receivers.
enum class Mood : std::int32_t { Calm = 0, Alert = 5 };
FERROX_ENUM(Mood);

// Receivers of one argument of every kind; record what they got into s_Log.
class Receiver : public FerroxBehaviour {
    FERROX_CLASS(Receiver, FerroxBehaviour)
public:
    Receiver() = default;
    void TakesInt(std::int32_t value);
    void TakesFloat(float value);
    void TakesDouble(double value);
    void TakesBool(bool value);
    void TakesString(System::String* value);
    void TakesObject(System::Object* value);
    void TakesMood(Mood value);
    void TakesComponent(Component* value);
    void TakesPlain(Plain* value);
    void TakesVector(OndraEngine::Vector3 value);
    void TakesTwo(std::int32_t, std::int32_t) { s_Log += "Two;"; }
    void TakesNothing() { s_Log += "Nothing;"; }
    void Raises();
    // Engine messages of the tests.
    void OnTestInt(std::int32_t value);
    void OnTestBool(bool value);
    void OnTestFloat(float value);
    void OnTestPlain(Plain* value);
    void OnTestNone() { s_Log += "None;"; }
    void OnTestEnabledOnly() { s_Log += "EnabledOnly;"; }
    void OnTestTransform(Transform* value);
    void OnTestCollision(Collision* value);
    static inline std::string s_Log;
    // Run by TakesInt after it logged (a handler that acts on the engine mid-call).
    static inline std::function<void(std::int32_t)> s_AfterInt;
};

} // namespace bridgetest

// Starts the run time with the engine image "OndraEngine" and the game image "Game".
void EnsureBridgeRuntime();

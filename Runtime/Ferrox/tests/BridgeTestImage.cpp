/*
 * Defines the script classes that the bridge tests run against and registers them in three images:
 * OndraEngine, Game and Second. Most method bodies append a short entry ending in ";" to a static
 * log, so a test can check which calls arrived, in what order and with which arguments. Static
 * flags and hooks, such as s_AwakeThrows or s_OnStart, let a test make a call fail or run its own
 * code inside it. The describe blocks record the members the runtime can find, the register
 * functions place the classes in images, and EnsureBridgeRuntime hands those images to the test
 * harness. This state is static and the code here appends to the logs without clearing them, so
 * one test's entries stay in place for the next.
 */
#include "BridgeTestImage.h"

#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptObjects.h"
#include "Scene/DestroyObject.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

namespace bridgetest {

// The trace is a fixed literal, so a test can tell from the text alone that it came from this
// method.
Str StackTraceUtility::ExtractStackTrace() {
    return ferrox::NewString("Script.Caller:Run ()");
}

// Wraps the input so that a test can see the text passed through here: "abc" becomes
// "processed[abc]". The bool is ignored.
Str StackTraceUtility::PostprocessStacktrace(System::String* text, bool) {
    return ferrox::NewString("processed[" + ferrox::ToUtf8(text) + "]");
}

// Only the number of calls is kept; the folder argument is ignored.
void StackTraceUtility::SetProjectFolder(System::String*) {
    ++s_ProjectFolderCalls;
}

void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exception,
                                                           ferrox::ObjectRef* message,
                                                           ferrox::ObjectRef* stackTrace) {
    // Simulates a failure during extraction itself. It comes before both assignments, so message
    // and stackTrace keep the caller's values when it throws.
    if (s_ExtractThrows)
        ferrox::Throw<System::InvalidCastException>("while extracting");
    // The cast is unchecked, so exception must be a non-null System::Exception. The message comes
    // from its ToString, while the stack trace is a fixed literal.
    auto* ex = static_cast<System::Exception*>(exception);
    *message = ferrox::ObjectRef(ex->ToString().Get());
    *stackTrace = ferrox::ObjectRef(ferrox::NewString("Game.Thrower:Go ()").Get());
}

// Both arguments end up in one entry: a call with 0 and 1 appends "0,1;".
void SendMouseEvents::DoSendMouseEvents(std::int32_t used, std::int32_t mode) {
    s_Calls += std::to_string(used) + "," + std::to_string(mode) + ";";
}

// The field list is a macro that takes another macro and applies it to the fields, so the names
// are not repeated by hand here.
FERROX_DESCRIBE(EngineObject){BRIDGETEST_OBJECT_FIELDS(FERROX_RECORD_FIELD)}
// For classes that have no fields or methods to record. The cast to void keeps the unused builder
// from causing a warning, and because the macro expands to a whole function body, its uses need no
// semicolon.
#define BRIDGETEST_EMPTY_DESCRIBE(Name_)                                                           \
    FERROX_DESCRIBE(Name_) {                                                                       \
        (void)builder;                                                                             \
    }
BRIDGETEST_EMPTY_DESCRIBE(Component) BRIDGETEST_EMPTY_DESCRIBE(Behaviour)
    BRIDGETEST_EMPTY_DESCRIBE(FerroxBehaviour) BRIDGETEST_EMPTY_DESCRIBE(Transform)
        BRIDGETEST_EMPTY_DESCRIBE(GameObject) BRIDGETEST_EMPTY_DESCRIBE(ScriptableObject)
            BRIDGETEST_EMPTY_DESCRIBE(Texture) BRIDGETEST_EMPTY_DESCRIBE(RenderTexture)
                BRIDGETEST_EMPTY_DESCRIBE(BitStream) BRIDGETEST_EMPTY_DESCRIBE(NetworkMessageInfo)
                    BRIDGETEST_EMPTY_DESCRIBE(Collision) BRIDGETEST_EMPTY_DESCRIBE(Plain)
                        BRIDGETEST_EMPTY_DESCRIBE(Duplicate)
                            BRIDGETEST_EMPTY_DESCRIBE(DuplicateSecond)
                                BRIDGETEST_EMPTY_DESCRIBE(OndraException)
                                    BRIDGETEST_EMPTY_DESCRIBE(Unrelated)
                                        BRIDGETEST_EMPTY_DESCRIBE(FakeTransform)
                                            BRIDGETEST_EMPTY_DESCRIBE(ShadowedLifecycle)
                                                BRIDGETEST_EMPTY_DESCRIBE(UserAuthorizationDialog)

                                                    FERROX_DESCRIBE(AbstractScript) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// These are called without an instance, so each one passes kMethodStatic. Methods described
// without a flag, such as those of Lifecycle, are instance methods.
FERROX_DESCRIBE(StackTraceUtility) {
    FERROX_METHOD(builder, ExtractStackTrace, ferrox::kMethodStatic);
    FERROX_METHOD(builder, PostprocessStacktrace, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetProjectFolder, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ExtractStringFromExceptionInternal, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(SendMouseEvents) {
    FERROX_METHOD(builder, DoSendMouseEvents, ferrox::kMethodStatic);
}

namespace {
// Methods declared to return System.Collections.IEnumerator.
void ReturnsEnumerator(ferrox::Method& method) {
    // Replaces the recorded return type, because the C++ signature does not name IEnumerator:
    // Stepper's iterators, for example, return a plain ObjectRef. ClassOf is stored as a function
    // address and not called here, so the class does not have to be resolved while the method is
    // being described.
    method.returnType = ferrox::Type{ferrox::TypeCode::Class, false,
                                     &ferrox::ClassOf<System::Collections::IEnumerator>, nullptr};
}
} // namespace

// Mixes both kinds of message: LateUpdate and Start are recorded as returning an enumerator, the
// others keep the return type of their signature.
FERROX_DESCRIBE(Methods) {
    FERROX_METHOD(builder, Update);
    ReturnsEnumerator(FERROX_METHOD(builder, LateUpdate));
    FERROX_METHOD(builder, FixedUpdate);
    ReturnsEnumerator(FERROX_METHOD(builder, Start));
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnRenderImage);
    FERROX_METHOD(builder, OnSerializeNetworkView);
    FERROX_METHOD(builder, OnAudioFilterRead);
    FERROX_METHOD(builder, OnDestroy);
}

// The counterpart to Methods: Start is recorded here without the enumerator return type.
FERROX_DESCRIBE(PlainStart) {
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnRenderImage);
    FERROX_METHOD(builder, OnNetworkInstantiate);
}

FERROX_DESCRIBE(Asset) {
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
}

FERROX_DESCRIBE(Callee) {
    FERROX_METHOD(builder, One);
    FERROX_METHOD(builder, True);
    FERROX_METHOD(builder, False);
    FERROX_METHOD(builder, Throws);
    FERROX_METHOD(builder, Mixed, ferrox::kMethodStatic);
    FERROX_METHOD(builder, OnlyStatic, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Shadowed);
}

// Shadowed is described for Callee too, so each of the two classes has its own entry under that
// name.
FERROX_DESCRIBE(CalleeChild) {
    FERROX_METHOD(builder, Shadowed);
    FERROX_METHOD(builder, Own);
}

// The entry is written before the exception is raised, so a failed Awake still leaves "Awake;" in
// the log. Update follows the same order.
void Lifecycle::Awake() {
    Note("Awake");
    if (s_AwakeThrows)
        ferrox::RaiseArgument("awake failed");
}

void Lifecycle::Update() {
    Note("Update");
    if (s_UpdateThrows)
        ferrox::RaiseArgument("update failed");
}

// The hook runs after the entry is written, so whatever it logs follows "Start;". A null hook is
// skipped.
void Lifecycle::Start() {
    Note("Start");
    if (s_OnStart != nullptr)
        s_OnStart(this);
}

FERROX_DESCRIBE(Lifecycle) {
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, FixedUpdate);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, OnDestroy);
}

FERROX_DESCRIBE(MainAndStart) {
    FERROX_METHOD(builder, Main);
    FERROX_METHOD(builder, Start);
}

// The leading :: selects the engine's native Coroutine rather than this wrapper class of the same
// name. Destroying the wrapper gives up its hold on the native object behind m_Ptr.
Coroutine::~Coroutine() {
    ::Coroutine::ReleaseCoroutine(m_Ptr);
}

FERROX_DESCRIBE(WaitForSeconds){
    BRIDGETEST_WAIT_FIELDS(FERROX_RECORD_FIELD)} BRIDGETEST_EMPTY_DESCRIBE(WaitForFixedUpdate)
    BRIDGETEST_EMPTY_DESCRIBE(WaitForEndOfFrame) FERROX_DESCRIBE(Coroutine){
        BRIDGETEST_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AsyncOperation){
        BRIDGETEST_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(WWW){
        BRIDGETEST_PTR_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AssetBundleRequest) {
    BRIDGETEST_ASSETBUNDLEREQUEST_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

using ferrox::corlib::IteratorTask;

// The iterator bodies below write to the same log as Lifecycle and Painter, so interleaved calls
// can be read from one string.
void Note(const char* what) {
    Lifecycle::s_Log += std::string(what) + ";";
}

// The two entries show how far the body got: "a;" alone means it is suspended at the yield, "a;b;"
// means it was resumed and ran to its end.
IteratorTask YieldNullBody() {
    Note("a");
    co_yield nullptr;
    Note("b");
}

IteratorTask WaitZeroBody() {
    Note("a");
    // No duration is passed or assigned, so the wait uses whatever value a new WaitForSeconds
    // starts with.
    co_yield ferrox::New<WaitForSeconds>();
    Note("b");
}

IteratorTask EndOfFrameBody() {
    Note("a");
    co_yield ferrox::New<WaitForEndOfFrame>();
    Note("b");
}

// Never finishes by itself, so it has to be stopped from outside. Each pass adds one "tick;",
// which makes the log a count of how often the body ran.
IteratorTask ForeverBody() {
    for (;;) {
        Note("tick");
        co_yield nullptr;
    }
}

IteratorTask InnerBody() {
    Note("i1");
    co_yield nullptr;
    Note("i2");
}

IteratorTask OuterBody() {
    Note("o1");
    // s_Awaited is read when the body reaches this yield, not when Outer creates the iterator, so
    // a test must set it before then. The position of "o2;" relative to "i2;" shows whether the
    // outer routine waited for the inner one.
    co_yield Stepper::s_Awaited;
    Note("o2");
}

IteratorTask WaitOperationBody() {
    Note("w1");
    co_yield Stepper::s_Operation;
    Note("w2");
}

IteratorTask WaitTwoOperationsBody() {
    Note("w1");
    co_yield Stepper::s_Operation;
    Note("w2");
    // The second operation is read only after the first wait has ended, so it may still be set or
    // replaced while the first is pending.
    co_yield Stepper::s_SecondOperation;
    Note("w3");
}

} // namespace

void Stepper::Update() {
    Note("Update");
    // A one-shot request. The name is copied and the static cleared before the coroutine starts,
    // so a later or nested Update does not start it again, and code run by the start can set a new
    // request without losing it.
    if (s_StartInUpdate != nullptr) {
        const char* name = s_StartInUpdate;
        s_StartInUpdate = nullptr;
        AsFerroxBehaviour(GetScriptingObjectCachedPtr(this))->StartCoroutineByName(name);
    }
    if (s_InvokeInUpdate != nullptr) {
        // The managed string has to be made before the static is cleared, since it is built from
        // that pointer. The StringRef then holds the name for the duration of the call.
        ferrox::StringRef name = ferrox::NewString(s_InvokeInUpdate);
        s_InvokeInUpdate = nullptr;
        AsFerroxBehaviour(GetScriptingObjectCachedPtr(this))->InvokeDelayed(name.Get(), 0.0f, 0.0f);
    }
}
// Destroys the game object that this very component sits on, from inside one of its own methods.
// The entry is written first, and nothing touches the component after the destroy call; keep it
// that way when adding code.
void Stepper::Boom() {
    Note("Boom");
    auto* behaviour = AsFerroxBehaviour(GetScriptingObjectCachedPtr(this));
    DestroyObjectHighLevel(behaviour->GetGameObjectPtr());
}
void Stepper::Ping() {
    Note("Ping");
    if (s_OnPing)
        s_OnPing(this);
}
// Gives the tests a method with a parameter to call by name; the value itself is not logged.
void Stepper::Takes(std::int32_t) {
    Note("Takes");
}
// Like the other iterator methods below, this only creates the iterator object. The bodies are
// free functions using static state, so an iterator holds no pointer to the Stepper that made it.
ferrox::ObjectRef Stepper::YieldNull() {
    return YieldNullBody();
}
ferrox::ObjectRef Stepper::WaitZero() {
    return WaitZeroBody();
}
ferrox::ObjectRef Stepper::EndOfFrame() {
    return EndOfFrameBody();
}
ferrox::ObjectRef Stepper::Forever() {
    return ForeverBody();
}
ferrox::ObjectRef Stepper::Inner() {
    return InnerBody();
}
ferrox::ObjectRef Stepper::Outer() {
    return OuterBody();
}
ferrox::ObjectRef Stepper::WaitOperation() {
    return WaitOperationBody();
}
ferrox::ObjectRef Stepper::WaitTwoOperations() {
    return WaitTwoOperationsBody();
}

// The iterator methods need ReturnsEnumerator because their C++ return type is ObjectRef, which
// does not identify them as iterators.
FERROX_DESCRIBE(Stepper) {
    FERROX_METHOD(builder, Update);
    ReturnsEnumerator(FERROX_METHOD(builder, YieldNull));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitZero));
    ReturnsEnumerator(FERROX_METHOD(builder, EndOfFrame));
    ReturnsEnumerator(FERROX_METHOD(builder, Forever));
    ReturnsEnumerator(FERROX_METHOD(builder, Inner));
    ReturnsEnumerator(FERROX_METHOD(builder, Outer));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitOperation));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitTwoOperations));
    FERROX_METHOD(builder, Ping);
    FERROX_METHOD(builder, Takes);
    FERROX_METHOD(builder, Boom);
}

FERROX_DESCRIBE(StepperChild) {}

void GUIUtility::BeginGUI(std::int32_t skinMode, std::int32_t instanceID, std::int32_t layoutMode) {
    // The instance id is reduced to 1 or 0, so the expected text does not depend on its actual
    // value: skin mode 0, id 1234 and layout mode 1 give "Begin 0,1,1;".
    s_Log += "Begin " + std::to_string(skinMode) + "," + std::to_string(instanceID != 0) + "," +
             std::to_string(layoutMode) + ";";
}
void GUIUtility::EndGUI(std::int32_t layoutMode) {
    s_Log += "End " + std::to_string(layoutMode) + ";";
}
// The test chooses the answer through s_ExceptionEndsGUI; the exception only affects the log text.
bool GUIUtility::EndGUIFromException(System::Object* exception) {
    s_Log += std::string("EndFromException ") + (exception != nullptr ? "exception" : "null") + ";";
    return s_ExceptionEndsGUI;
}
FERROX_DESCRIBE(GUIUtility) {
    FERROX_METHOD(builder, BeginGUI, ferrox::kMethodStatic);
    FERROX_METHOD(builder, EndGUI, ferrox::kMethodStatic);
    FERROX_METHOD(builder, EndGUIFromException, ferrox::kMethodStatic);
}

ferrox::ObjectRef SetupCoroutine::InvokeMember(System::Object* target, System::String* name,
                                               System::Object* argument) {
    // Logs the name, the argument's class and, only when the target is null, a suffix. For the
    // name "Run" with no argument and no target the entry is "InvokeMember Run null no target;".
    s_Log += "InvokeMember " + ferrox::ToUtf8(name) + " " +
             (argument != nullptr ? argument->GetClass()->name : std::string("null")) +
             (target != nullptr ? "" : " no target") + ";";
    return nullptr;
}
FERROX_DESCRIBE(SetupCoroutine) {
    FERROX_METHOD(builder, InvokeMember, ferrox::kMethodStatic);
}

BRIDGETEST_EMPTY_DESCRIBE(ImageEffectOpaque)
BRIDGETEST_EMPTY_DESCRIBE(ImageEffectTransformsToLDR)

void NewedAsset::Construct() {
    // Binding happens inside the constructor, so an instance created with new is already connected
    // to the engine side when the creating expression returns.
    BindScriptableObjectCreatedWithNew(this);
}
FERROX_DESCRIBE(NewedAsset) {
    // Records Construct as the constructor, so that creating the object through the runtime
    // reaches the binding step.
    builder.Constructor<&NewedAsset::Construct>();
    FERROX_METHOD(builder, OnEnable);
}

// An interface with no members to record, written as a plain function instead of through the
// describe macro.
void IPaintable::FerroxDescribe(ferrox::ClassBuilder&) {}

void Painter::Start() {
    Lifecycle::s_Log += "Start;";
}
void Painter::OnGUI() {
    Lifecycle::s_Log += "OnGUI;";
    if (s_GUIThrows)
        ferrox::RaiseArgument("gui failed");
}
void Painter::OnRenderObject() {
    Lifecycle::s_Log += "OnRenderObject;";
}
void Painter::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
    Lifecycle::s_Log += std::string("OnRenderImage ") + (source != nullptr ? "src" : "null") + "," +
                        (destination != nullptr ? "dst" : "null") + ";";
}
// Scales the samples in place, so the caller sees the result in its own array: 0.5 with two
// channels becomes 1.0. The scaling and the log entry come before the optional exception, so a
// failing filter still leaves changed samples behind.
void Painter::OnAudioFilterRead(ferrox::ArrayRef<float> data, std::int32_t channels) {
    for (float& sample : data)
        sample *= static_cast<float>(channels);
    Lifecycle::s_Log += "OnAudioFilterRead;";
    if (s_AudioThrows)
        ferrox::RaiseArgument("filter failed");
}
void Painter::OnCollisionEnter(Collision* collision) {
    Lifecycle::s_Log +=
        std::string("OnCollisionEnter ") + (collision != nullptr ? "collision" : "null") + ";";
}
FERROX_DESCRIBE(Painter) {
    builder.AddInterface(ferrox::ClassOf<IPaintable>());
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnGUI);
    FERROX_METHOD(builder, OnRenderObject);
    // FERROX_METHOD yields the recorded method, which lets the attribute be attached directly.
    // ImageEffectOpaque marks this OnRenderImage only; the ones in Methods and PlainStart carry no
    // attribute.
    FERROX_METHOD(builder, OnRenderImage)
        .attributes.push_back({ferrox::ClassOf<ImageEffectOpaque>(), {}});
    FERROX_METHOD(builder, OnAudioFilterRead);
    FERROX_METHOD(builder, OnCollisionEnter);
}

FERROX_DESCRIBE(Messenger) {
    FERROX_METHOD(builder, OnCollisionStay);
    FERROX_METHOD(builder, OnCollisionExit);
    FERROX_METHOD(builder, OnWillRenderObject);
    FERROX_METHOD(builder, OnCollisionStay2D);
}
// Shares no message name with Messenger, so the name alone tells which of the two classes
// describes a handler.
FERROX_DESCRIBE(MessengerChild) {
    FERROX_METHOD(builder, OnAnimatorMove);
    FERROX_METHOD(builder, OnAnimatorIK);
}

// The hook runs after the entry is written and receives the same value, so messages it sends in
// turn are logged after this one.
void Receiver::TakesInt(std::int32_t value) {
    s_Log += "Int " + std::to_string(value) + ";";
    if (s_AfterInt)
        s_AfterInt(value);
}
// std::to_string prints six decimals, so 1.5 is logged as "Float 1.500000;". TakesDouble and
// OnTestFloat format their values in the same way.
void Receiver::TakesFloat(float value) {
    s_Log += "Float " + std::to_string(value) + ";";
}
void Receiver::TakesDouble(double value) {
    s_Log += "Double " + std::to_string(value) + ";";
}
void Receiver::TakesBool(bool value) {
    s_Log += std::string("Bool ") + (value ? "true" : "false") + ";";
}
void Receiver::TakesString(System::String* value) {
    s_Log += "String " + (value != nullptr ? ferrox::ToUtf8(value) : std::string("null")) + ";";
}
// Logs the class of the object actually received, not the declared parameter type, so a test can
// see what was passed. Null is logged as "null".
void Receiver::TakesObject(System::Object* value) {
    s_Log += "Object " + (value != nullptr ? value->GetClass()->name : std::string("null")) + ";";
}
// Logging first proves that the handler was reached even though the call ends in an exception.
void Receiver::Raises() {
    s_Log += "Raises;";
    ferrox::RaiseArgument("handler failed");
}
// The enum is logged as its number, so renaming a Mood value leaves the expected text unchanged,
// but renumbering does not.
void Receiver::TakesMood(Mood value) {
    s_Log += "Mood " + std::to_string(static_cast<std::int32_t>(value)) + ";";
}
void Receiver::TakesComponent(Component* value) {
    s_Log +=
        "Component " + (value != nullptr ? value->GetClass()->name : std::string("null")) + ";";
}
void Receiver::TakesPlain(Plain* value) {
    s_Log += "Plain " + (value != nullptr ? value->GetClass()->name : std::string("null")) + ";";
}
// The casts drop the fraction, rounding toward zero: (1.9, -2.5, 3) is logged as "Vector 1,-2,3;".
void Receiver::TakesVector(OndraEngine::Vector3 value) {
    s_Log += "Vector " + std::to_string(static_cast<int>(value.x)) + "," +
             std::to_string(static_cast<int>(value.y)) + "," +
             std::to_string(static_cast<int>(value.z)) + ";";
}
// The OnTest handlers prefix their entries with "Test", which keeps them apart from the Takes
// methods in the shared log.
void Receiver::OnTestInt(std::int32_t value) {
    s_Log += "TestInt " + std::to_string(value) + ";";
}
void Receiver::OnTestBool(bool value) {
    s_Log += std::string("TestBool ") + (value ? "true" : "false") + ";";
}
void Receiver::OnTestFloat(float value) {
    s_Log += "TestFloat " + std::to_string(value) + ";";
}
void Receiver::OnTestPlain(Plain* value) {
    s_Log +=
        "TestPlain " + (value != nullptr ? value->GetClass()->name : std::string("null")) + ";";
}
// Records only whether a wrapper arrived, not its class.
void Receiver::OnTestTransform(Transform* value) {
    s_Log += std::string("TestTransform ") + (value != nullptr ? "wrapper" : "null") + ";";
}
void Receiver::OnTestCollision(Collision* value) {
    s_Log += std::string("TestCollision ") + (value != nullptr ? "collision" : "null") + ";";
}
FERROX_DESCRIBE(Receiver) {
    FERROX_METHOD(builder, TakesInt);
    FERROX_METHOD(builder, TakesFloat);
    FERROX_METHOD(builder, TakesDouble);
    FERROX_METHOD(builder, TakesBool);
    FERROX_METHOD(builder, TakesString);
    FERROX_METHOD(builder, TakesObject);
    FERROX_METHOD(builder, TakesMood);
    FERROX_METHOD(builder, TakesComponent);
    FERROX_METHOD(builder, TakesPlain);
    FERROX_METHOD(builder, TakesVector);
    FERROX_METHOD(builder, TakesTwo);
    FERROX_METHOD(builder, TakesNothing);
    FERROX_METHOD(builder, Raises);
    FERROX_METHOD(builder, OnTestInt);
    FERROX_METHOD(builder, OnTestBool);
    FERROX_METHOD(builder, OnTestFloat);
    FERROX_METHOD(builder, OnTestPlain);
    FERROX_METHOD(builder, OnTestNone);
    FERROX_METHOD(builder, OnTestEnabledOnly);
    FERROX_METHOD(builder, OnTestTransform);
    FERROX_METHOD(builder, OnTestCollision);
}

namespace {

void RegisterEngineImage(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    OndraEngine::RegisterEngineValueTypes(image);
    // The third argument gives the script name where it differs from the C++ name: scripts see
    // EngineObject as OndraEngine.Object.
    ferrox::RegisterClass<EngineObject>(image, ns, "Object");
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<FerroxBehaviour>(image, ns);
    ferrox::RegisterClass<Transform>(image, ns);
    ferrox::RegisterClass<GameObject>(image, ns);
    ferrox::RegisterClass<ScriptableObject>(image, ns);
    ferrox::RegisterClass<Texture>(image, ns);
    ferrox::RegisterClass<RenderTexture>(image, ns);
    ferrox::RegisterClass<BitStream>(image, ns);
    ferrox::RegisterClass<NetworkMessageInfo>(image, ns);
    ferrox::RegisterClass<Collision>(image, ns);
    ferrox::RegisterClass<OndraException>(image, ns);
    ferrox::RegisterClass<WaitForSeconds>(image, ns);
    ferrox::RegisterClass<WaitForFixedUpdate>(image, ns);
    ferrox::RegisterClass<WaitForEndOfFrame>(image, ns);
    ferrox::RegisterClass<Coroutine>(image, ns);
    ferrox::RegisterClass<AsyncOperation>(image, ns);
    ferrox::RegisterClass<AssetBundleRequest>(image, ns);
    ferrox::RegisterClass<WWW>(image, ns);
    ferrox::RegisterClass<StackTraceUtility>(image, ns);
    ferrox::RegisterClass<SendMouseEvents>(image, ns);
    ferrox::RegisterClass<ImageEffectOpaque>(image, ns);
    ferrox::RegisterClass<ImageEffectTransformsToLDR>(image, ns);
    ferrox::RegisterClass<GUIUtility>(image, ns);
    ferrox::RegisterClass<SetupCoroutine>(image, ns);
    // Placed in the Shared namespace rather than OndraEngine, so that its full name matches the
    // class registered by RegisterSecondImage.
    ferrox::RegisterClass<Duplicate>(image, "Shared");
}

void RegisterGameImage(ferrox::Image& image) {
    const char* ns = "Game";
    ferrox::RegisterClass<Methods>(image, ns);
    ferrox::RegisterClass<PlainStart>(image, ns);
    ferrox::RegisterClass<Asset>(image, ns);
    ferrox::RegisterClass<Unrelated>(image, ns);
    ferrox::RegisterClass<AbstractScript>(image, ns);
    // Has the same short name as the engine's Transform but a different namespace, so a lookup
    // must compare the namespace as well to tell them apart.
    ferrox::RegisterClass<FakeTransform>(image, ns, "Transform");
    ferrox::RegisterClass<Plain>(image, ns);
    ferrox::RegisterClass<Callee>(image, ns);
    ferrox::RegisterClass<CalleeChild>(image, ns);
    ferrox::RegisterClass<Lifecycle>(image, ns);
    ferrox::RegisterClass<MainAndStart>(image, ns);
    ferrox::RegisterClass<Stepper>(image, ns);
    ferrox::RegisterClass<StepperChild>(image, ns);
    ferrox::RegisterClass<UserAuthorizationDialog>(image, ns);
    ferrox::RegisterClass<NewedAsset>(image, ns);
    ferrox::RegisterInterface<IPaintable>(image, ns);
    ferrox::RegisterClass<Painter>(image, ns);
    ferrox::RegisterEnum<Mood>(image, ns);
    ferrox::RegisterClass<Receiver>(image, ns);
    ferrox::RegisterClass<Messenger>(image, ns);
    ferrox::RegisterClass<MessengerChild>(image, ns);
}

void RegisterSecondImage(ferrox::Image& image) {
    // The same class name as in the engine image: the earlier assembly wins.
    ferrox::RegisterClass<DuplicateSecond>(image, "Shared", "Duplicate");
    // Takes the full name Game.Lifecycle, which the Game image already uses for Lifecycle, so this
    // is a second clash between images.
    ferrox::RegisterClass<ShadowedLifecycle>(image, "Game", "Lifecycle");
}

} // namespace

} // namespace bridgetest

void EnsureBridgeRuntime() {
    // The order matters: Second repeats names from the two images before it and must stay last for
    // the earlier classes to win. The array is static, so it stays valid after this function
    // returns.
    static const ferrox::ImageDefinition images[] = {
        {"OndraEngine", &bridgetest::RegisterEngineImage},
        {"Game", &bridgetest::RegisterGameImage},
        {"Second", &bridgetest::RegisterSecondImage}};
    // ASSERT_TRUE returns from the enclosing function on failure, which is why this one returns
    // void. It does not stop the caller, which has to check for a fatal failure itself if it must
    // not continue.
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

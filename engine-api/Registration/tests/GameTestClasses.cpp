/*
 * Defines script classes for the engine tests and registers them in an image so that they can be
 * found by name. Recorder does most of the work: its message methods and coroutines append short
 * notes to one static log, which tests compare with an expected string. Its coroutine methods hand
 * back iterators made by free functions, which between them yield null, a boxed number, text and
 * waits. The classes described after it add at most attributes. Registration has to run before a
 * test looks a class up.
 */
#include "GameTestClasses.h"

#include "EventTestClasses.h"

#include "ClientKit/Common/BuildTag.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"

#include "engine-api/Behaviours/WaitForSeconds.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace apitest {

namespace {
using ferrox::corlib::IteratorTask;

// The C++ methods return a plain ObjectRef, which does not tell an enumerator from another object.
// This sets the described return type to IEnumerator on the entry that FERROX_METHOD returns.
void ReturnsEnumerator(ferrox::Method& method) {
    method.returnType = ferrox::Type{ferrox::TypeCode::Class, false,
                                     &ferrox::ClassOf<System::Collections::IEnumerator>, nullptr};
}

// Ends without yielding; co_return is what makes this function a coroutine at all.
IteratorTask QuickBody() {
    Recorder::Note("q");
    co_return;
}
IteratorTask YieldNullBody() {
    Recorder::Note("a");
    co_yield nullptr;
    Recorder::Note("b");
}
// The boxed 7 is neither null nor a wait object, so this covers a yield of an arbitrary value.
IteratorTask YieldNumberBody() {
    Recorder::Note("n1");
    co_yield ferrox::Box(std::int32_t{7});
    Recorder::Note("n2");
}
IteratorTask WaitZeroBody() {
    Recorder::Note("w1");
    co_yield OndraEngine::WaitForSeconds::New(0.0f);
    Recorder::Note("w2");
}
IteratorTask YieldTextBody() {
    Recorder::Note("t1");
    co_yield ferrox::NewString("later");
    Recorder::Note("t2");
}
IteratorTask WaitShortBody() {
    Recorder::Note("s1");
    co_yield OndraEngine::WaitForSeconds::New(0.05f);
    Recorder::Note("s2");
}
// Never finishes by itself: it adds one tick per resumption for as long as something keeps
// resuming it.
IteratorTask ForeverBody() {
    for (;;) {
        Recorder::Note("tick");
        co_yield nullptr;
    }
}
// s_Awaited is read when the body reaches the yield, after f1, so a test has to set it before
// then.
IteratorTask WaitForBody() {
    Recorder::Note("f1");
    co_yield Recorder::s_Awaited;
    Recorder::Note("f2");
}
} // namespace

void Recorder::Start() {
    if (s_StartYieldsInStart) {
        // The flag is static and cleared before the coroutine starts, so one Recorder uses it up
        // and later ones start without a coroutine.
        s_StartYieldsInStart = false;
        StartCoroutine(YieldNull().Get());
    }
}
void Recorder::Update() {
    Note("Update");
}
void Recorder::TakesFloat(float value) {
    // Scaling by ten and cutting to an int keeps one decimal without float formatting: 3.0 gives
    // 30 and 2.57 gives 25.
    Note("Float " + std::to_string(static_cast<int>(value * 10.0f)));
}
void Recorder::TakesOne(System::Object* value) {
    Note("One " + ferrox::corlib::ObjectToUtf8(value));
}
void Recorder::Boom() {
    // The note comes first because the next call destroys the game object that owns this
    // component, and with it the component.
    Note("Boom");
    OndraEngine::Object::DestroyImmediate(get_gameObject().Get());
}
// Like the coroutine methods below, this makes a new iterator per call, so two runs do not share
// progress. The body is a free function and holds no pointer to this Recorder.
ferrox::ObjectRef Recorder::Quick() {
    return QuickBody();
}
ferrox::ObjectRef Recorder::YieldNull() {
    return YieldNullBody();
}
ferrox::ObjectRef Recorder::YieldNumber() {
    return YieldNumberBody();
}
ferrox::ObjectRef Recorder::WaitZero() {
    return WaitZeroBody();
}
ferrox::ObjectRef Recorder::YieldText() {
    return YieldTextBody();
}
ferrox::ObjectRef Recorder::WaitShort() {
    return WaitShortBody();
}
ferrox::ObjectRef Recorder::Forever() {
    return ForeverBody();
}
ferrox::ObjectRef Recorder::WaitFor() {
    return WaitForBody();
}

// SendMessage finds receivers by the names entered here, so a C++ method left out cannot be
// reached by name.
FERROX_DESCRIBE(Recorder) {
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, Ping);
    FERROX_METHOD(builder, TakesFloat);
    FERROX_METHOD(builder, TakesOne);
    FERROX_METHOD(builder, Boom);
    ReturnsEnumerator(FERROX_METHOD(builder, Quick));
    ReturnsEnumerator(FERROX_METHOD(builder, YieldNull));
    ReturnsEnumerator(FERROX_METHOD(builder, YieldNumber));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitZero));
    ReturnsEnumerator(FERROX_METHOD(builder, YieldText));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitShort));
    ReturnsEnumerator(FERROX_METHOD(builder, Forever));
    ReturnsEnumerator(FERROX_METHOD(builder, WaitFor));
}
// No methods are described, so Marker serves as a plain tag for lookups and counts.
FERROX_DESCRIBE(Marker) {}

namespace {
ferrox::AttributeArg TypeArg(const ferrox::Class* cls) {
    ferrox::AttributeArg arg;
    arg.kind = ferrox::AttributeArg::Kind::Class;
    arg.cls = cls;
    return arg;
}
} // namespace

FERROX_DESCRIBE(Direct) {
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::RequireComponent>(),
                         {TypeArg(ferrox::ClassOf<Marker>())});
}
FERROX_DESCRIBE(DeepBase) {}
FERROX_DESCRIBE(Deep) {
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::RequireComponent>(),
                         {TypeArg(ferrox::ClassOf<Marker>())});
}
FERROX_DESCRIBE(Single) {
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::DisallowMultipleComponent>());
}
// Carries the attribute in its own description, unlike EditChild below, which adds none.
FERROX_DESCRIBE(SingleChild) {
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::DisallowMultipleComponent>());
}
FERROX_DESCRIBE(EditBase) {
    builder.AddAttribute(ferrox::ClassOf<OndraEngine::ExecuteInEditMode>());
}
FERROX_DESCRIBE(EditChild) {}
FERROX_DESCRIBE(Settings) {}
FERROX_DESCRIBE(FrameCounter) {}

} // namespace apitest

// Declared by hand at global scope, so a changed parameter list in a definition shows up only at
// link time.
void RegisterUITestClasses(ferrox::Image& image);
void RegisterUIRegistryTestClasses(ferrox::Image& image);
void RegisterUILayoutTestClasses(ferrox::Image& image);
void RegisterUIGraphicTestClasses(ferrox::Image& image);

void RegisterGameTestClasses(ferrox::Image& image) {
    // The namespace forms part of the lookup name, as in ApiTest.FrameCounter.
    const char* ns = "ApiTest";
    RegisterUITestClasses(image);
    RegisterUIRegistryTestClasses(image);
    RegisterUILayoutTestClasses(image);
    RegisterUIGraphicTestClasses(image);
    ferrox::RegisterClass<apitest::Recorder>(image, ns);
    ferrox::RegisterClass<apitest::Marker>(image, ns);
    ferrox::RegisterClass<apitest::Direct>(image, ns);
    ferrox::RegisterClass<apitest::DeepBase>(image, ns);
    ferrox::RegisterClass<apitest::Deep>(image, ns);
    ferrox::RegisterClass<apitest::Single>(image, ns);
    ferrox::RegisterClass<apitest::SingleChild>(image, ns);
    ferrox::RegisterClass<apitest::EditBase>(image, ns);
    ferrox::RegisterClass<apitest::EditChild>(image, ns);
    ferrox::RegisterClass<apitest::Settings>(image, ns);
    apitest::RegisterEventTestClasses(image);
    ferrox::RegisterClass<apitest::FrameCounter>(image, ns);
    Vorn::ClientKit::Common::RegisterBuildTag(image);
    // The game's engine-facing hosts, as the game's image registers them.
    Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
    // The coroutine tests add CoroutineHost by its full name, which needs the class to be in the
    // image.
    Vorn::Engine::RegisterCoroutineHostClasses(image);
}

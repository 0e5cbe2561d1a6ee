/*
 * Describes a set of small script classes to the run time and gives their methods bodies with
 * easily checked results. RegisterTestImage puts the types into an image, and each describe block
 * records a class's fields, methods, attributes and interfaces through a builder. The field lists
 * are the same macros that declare the members in the header, so records and layout change
 * together. References kept outside those lists need a trace function of their own, as Bag has.
 * The destructors of Tracked and Bag report to a shared static callback, which lets a caller
 * follow what dies and in which order.
 */
#include "TestImage.h"

#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Threads.h"

#include <cmath>
#include <new>
#include <stdexcept>

namespace Demo {

using ferrox::NewString;
using ferrox::Ref;

FERROX_DESCRIBE(RangeAttribute) {}

FERROX_DESCRIBE(Animal) {
    DEMO_ANIMAL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Registry", &s_Registry);
    builder.AddFieldAttribute("m_Legs", ferrox::ClassOf<RangeAttribute>(),
                              {{ferrox::AttributeArg::Kind::Int, 0, 0, {}, nullptr},
                               {ferrox::AttributeArg::Kind::Int, 8, 0, {}, nullptr}});
    // The field list already gives m_Secret the not-serialized flag; this adds the matching
    // attribute, so both ways of asking agree.
    builder.AddFieldAttribute("m_Secret", ferrox::ClassOf<System::NonSerializedAttribute>());
    builder.AddFlags(ferrox::kClassSerializable);
    builder.Constructor<&Animal::Ctor>();
    builder.AddAttribute(ferrox::ClassOf<RangeAttribute>());
    FERROX_METHOD(builder, Speak, ferrox::kMethodVirtual)
        .attributes.push_back({ferrox::ClassOf<RangeAttribute>(), {}});
    FERROX_METHOD(builder, Hidden);
    FERROX_METHOD(builder, GetLegs);
    FERROX_METHOD(builder, Add);
    FERROX_METHOD(builder, Zeros);
    // Three methods share one script name. The first two differ only in parameter type and the
    // third in parameter count, so the name alone does not pick one.
    builder.Def<&Animal::OverloadInt>("Overload");
    builder.Def<&Animal::OverloadString>("Overload");
    builder.Def<&Animal::OverloadTwo>("Overload");
    builder.AddOpenGenericMethod("Find", 1);
    builder.Def<&Animal::FindInt>("Find");
    FERROX_METHOD(builder, Mix);
    FERROX_METHOD(builder, Length);
    FERROX_METHOD(builder, Move);
    FERROX_METHOD(builder, GetKind);
    FERROX_METHOD(builder, IsHeavy);
    FERROX_METHOD(builder, Fail);
    FERROX_METHOD(builder, FailNative);
    FERROX_METHOD(builder, FailAlloc);
    FERROX_METHOD(builder, Nested);
}

Ref<System::String> Animal::Speak() {
    return NewString("...");
}
Ref<System::String> Animal::Hidden() {
    return NewString("animal");
}
// Every argument changes the sum, and the float is cut toward zero: Mix(1, 2, 3.9f, true) gives 1
// + 2 + 3 + 1000 = 1006.
std::int64_t Animal::Mix(std::int64_t a, std::int32_t b, float c, bool d) {
    return a + b + static_cast<std::int64_t>(c) + (d ? 1000 : 0);
}
float Animal::Length(const OndraEngine::Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
// Clears x only after it was added, and writes through the pointer so the caller sees it: a delta
// of (1, 2, 3) moves the animal by all three and comes back as (0, 2, 3).
void Animal::Move(OndraEngine::Vector3* delta) {
    m_Position.x += delta->x;
    m_Position.y += delta->y;
    m_Position.z += delta->z;
    delta->x = 0;
}
void Animal::Fail(Ref<System::String> message) {
    FERROX_FRAME();
    ferrox::Throw<System::ArgumentException>(ferrox::ToUtf8(message.Get()));
}
// This and FailAlloc throw plain C++ exceptions, which a handler for ScriptException does not
// catch, unlike the one from Fail.
void Animal::FailNative() {
    throw std::runtime_error("native failure");
}
void Animal::FailAlloc() {
    throw std::bad_alloc();
}
std::int32_t Animal::Nested() {
    // A null member call through a counted reference raises NullReferenceException.
    return m_Friend->GetLegs();
}

FERROX_DESCRIBE(Dog) {
    FERROX_METHOD(builder, Speak, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Hidden);
    FERROX_METHOD(builder, Fetch);
}
Ref<System::String> Dog::Speak() {
    return NewString("Woof");
}
// Not virtual, so the static type decides: a Dog called through an Animal reference answers
// "animal" here, but "Woof" to Speak.
Ref<System::String> Dog::Hidden() {
    return NewString("dog");
}

FERROX_DESCRIBE(IGreeter) {
    FERROX_METHOD(builder, Greet, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(IPoliteGreeter) {
    builder.AddInterface(ferrox::ClassOf<IGreeter>());
}

FERROX_DESCRIBE(Greeter) {
    // Only the derived interface is listed; IGreeter is reached through the record of
    // IPoliteGreeter.
    builder.AddInterface(ferrox::ClassOf<IPoliteGreeter>());
    FERROX_METHOD(builder, Greet, ferrox::kMethodVirtual);
}
Ref<System::String> Greeter::Greet(Ref<System::String> name) {
    return NewString("Hello, " + ferrox::ToUtf8(name.Get()) + "!");
}

FERROX_DESCRIBE(Node){DEMO_NODE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EngineObject){
    DEMO_ENGINE_OBJECT_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Holder) {
    builder.SetGeneric();
    builder.AddOpenGenericMethod("Get", 0);
}
FERROX_DESCRIBE(AbstractShape) {}

namespace {
// Shows the collector the references in m_Items, which no field record covers; without it a cycle
// through a Bag could not be traced. Items are visited by reference, since a copy would change the
// counts being examined. The cast is unchecked, so this belongs on Bag's class alone.
void TraceBag(System::Object* obj, ferrox::TraceVisitor& visitor) {
    for (ferrox::RefBase& item : static_cast<Bag*>(obj)->m_Items)
        visitor.Visit(item);
}
} // namespace

FERROX_DESCRIBE(Tracked) {
    DEMO_TRACKED_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Root0", &s_Root0);
    builder.AddStaticField("s_Root1", &s_Root1);
    builder.AddStaticField("s_Root2", &s_Root2);
}
// The weak reference is made first, while the members are still intact, and the id is reported
// last. Members are destroyed after this body, so a child released only then reports after its
// owner.
Tracked::~Tracked() {
    if (m_WeakSelfInDestructor && s_OnWeakSelf)
        s_OnWeakSelf(ferrox::WeakRef<Tracked>(this));
    ferrox::FreeGCHandle(m_Handle);
    if (s_OnDestroyed)
        s_OnDestroyed(m_Id);
}

FERROX_DESCRIBE(Bag) {
    builder.GetClass().extraTrace = &TraceBag;
}
Bag::~Bag() {
    if (Tracked::s_OnDestroyed)
        Tracked::s_OnDestroyed(m_Id);
}

void RegisterTestImage(ferrox::Image& image) {
    OndraEngine::RegisterEngineValueTypes(image);
    ferrox::RegisterEnum<Kind>(image, "Demo");
    ferrox::RegisterEnum<Small>(image, "Demo");
    ferrox::RegisterEnum<Big>(image, "Demo");
    ferrox::RegisterClass<RangeAttribute>(image, "Demo");
    ferrox::RegisterClass<Animal>(image, "Demo");
    ferrox::RegisterClass<Dog>(image, "Demo");
    ferrox::RegisterInterface<IGreeter>(image, "Demo");
    ferrox::RegisterInterface<IPoliteGreeter>(image, "Demo");
    ferrox::RegisterClass<Greeter>(image, "Demo");
    ferrox::RegisterClass<Node>(image, "Demo");
    ferrox::RegisterClass<EngineObject>(image, "Demo");
    ferrox::Class& holder = ferrox::RegisterClass<Holder>(image, "Demo", "Holder`1");
    (void)holder;
    // Registers T as a class record of its own and marks it as a type parameter, not a real value
    // type. The reference leads to the registered record, so setting the flag afterwards takes
    // effect there.
    ferrox::Class& parameter = ferrox::BeginValueType(image, "Demo", "T", 0);
    parameter.genericParameter = true;
    ferrox::RegisterClass<AbstractShape>(image, "Demo");
    ferrox::RegisterClass<Tracked>(image, "Demo");
    ferrox::RegisterClass<Bag>(image, "Demo");
}

} // namespace Demo

/*
 * Turns an event's stored listener descriptions into runnable calls and dispatches to them. An
 * event keeps the stored calls in a PersistentCallGroup and the runnable ones in an
 * InvokableCallList, with m_CallsDirty telling whether the second must be filled from the first.
 * The next Invoke while that flag is set resolves each valid stored call to a method by
 * reflection, wraps it in the call class its mode asks for and appends it to the list. Listeners
 * added from code go straight into the list. Ctor must run first, since the other methods use
 * m_Calls without a test. The end of the code describes these classes to the runtime and registers
 * them.
 */
#include "engine-api/Events/OndraEvent.h"

#include "engine-api/Attributes/FieldAttributes.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <vector>

namespace OndraEngine::Events {

namespace {

using System::Reflection::TypeRef;

TypeRef EngineObjectType() {
    return ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Object>());
}
template <class T> TypeRef TypeOfArg() {
    return ferrox::TypeObjectOf(ferrox::corlib::TypeArgClassOf<T>());
}

// The parameter type of an Object-mode call: the stored type name when it resolves, else the
// engine object type.
TypeRef ObjectArgumentType(ArgumentCache* arguments) {
    if (arguments == nullptr)
        ferrox::RaiseNullReference();
    const ferrox::StringRef& name = arguments->m_ObjectArgumentAssemblyTypeName;
    // A name that no longer resolves to a type falls through to the engine object type, just as an
    // empty one does, so stale data widens the parameter type instead of failing here.
    if (name && !name->View().empty())
        if (TypeRef type = System::Reflection::GetType(ferrox::ToUtf8(name.Get()), false))
            return type;
    return EngineObjectType();
}

// Builds a call that passes value whatever the event is raised with. Cached<std::int32_t>(target,
// method, 5) on an event raised with 9 still calls method(5), because CachedInvokableCall swaps in
// its own one-element array.
template <class T>
ferrox::Ref<BaseInvokableCall> Cached(OndraEngine::Object* target, MethodInfo* method, T value) {
    auto call = ferrox::New<CachedInvokableCall<T>>();
    call->Ctor(target, method, value);
    return call;
}

// A serialized field: private ones carry SerializeField; each former name under which older
// data stored it is a FormerlySerializedAs attribute.
void SerializedField(ferrox::ClassBuilder& builder, const char* field,
                     std::initializer_list<const char*> formerNames) {
    // The describe functions record their fields first and then call this with the field's name,
    // so the name given here must match the recorded one exactly.
    builder.AddFieldAttribute(field, ferrox::ClassOf<OndraEngine::SerializeField>());
    // An empty list adds no former name, as for m_BoolArgument and m_TypeName.
    for (const char* former : formerNames) {
        ferrox::AttributeArg name;
        name.kind = ferrox::AttributeArg::Kind::String;
        name.s = former;
        builder.AddFieldAttribute(
            field, ferrox::ClassOf<OndraEngine::Serialization::FormerlySerializedAsAttribute>(),
            {name});
    }
}

} // namespace

namespace detail {
// Builds the parameter type list for a method lookup, in the order given. An empty list gives an
// array of length 0, not a null one; GetValidMethodInfo raises on null but takes length 0 as "no
// parameters".
ferrox::ArrayRef<ferrox::Ref<System::Type>>
TypeArray(std::initializer_list<const ferrox::Class*> classes) {
    auto types =
        ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(static_cast<std::int32_t>(classes.size()));
    std::int32_t i = 0;
    for (const ferrox::Class* cls : classes)
        types[i++] = ferrox::TypeObjectOf(cls);
    return types;
}
} // namespace detail

// ---- PersistentCall ----

void PersistentCall::Ctor() {
    m_Mode = PersistentListenerMode::EventDefined;
    // GetRuntimeCall reads the Int, Float, String and Bool values through m_Arguments without
    // testing it, so a call in one of those modes needs this object to be present.
    m_Arguments = ferrox::New<ArgumentCache>();
    m_CallState = OndraEventCallState::RuntimeOnly;
}

// Checks only that there is a live target and a non-empty method name. Whether such a method
// exists on the target is found out later, by the lookup in GetRuntimeCall.
bool PersistentCall::IsValid() {
    return IsAlive(m_Target) && m_MethodName && !m_MethodName->View().empty();
}

// Null means "nothing to run" and is not an error: the call is switched off, there is no event, or
// the method cannot be found. Initialize leaves such calls out, so the remaining listeners still
// run.
ferrox::Ref<BaseInvokableCall> PersistentCall::GetRuntimeCall(OndraEventBase* theEvent) {
    if (m_CallState == OndraEventCallState::Off || theEvent == nullptr)
        return nullptr;
    // The lookup takes the mode into account, so of several overloads the one fitting the stored
    // argument is looked for, and the switch below must build a call passing that same argument
    // type.
    ferrox::Ref<MethodInfo> method = theEvent->FindMethod(this);
    if (!method)
        return nullptr;
    OndraEngine::Object* target = m_Target.Get();
    switch (m_Mode) {
    case PersistentListenerMode::EventDefined:
        // Only the concrete event knows its own argument types, so it chooses the call class.
        // OndraEvent answers with a plain InvokableCall.
        return theEvent->GetDelegate(target, method.Get());
    case PersistentListenerMode::Void: {
        auto call = ferrox::New<InvokableCall>();
        call->CtorWithTarget(target, method.Get());
        return call;
    }
    case PersistentListenerMode::Object:
        return GetObjectCall(target, method.Get(), m_Arguments.Get());
    case PersistentListenerMode::Int:
        return Cached<std::int32_t>(target, method.Get(), m_Arguments->m_IntArgument);
    case PersistentListenerMode::Float:
        return Cached<float>(target, method.Get(), m_Arguments->m_FloatArgument);
    case PersistentListenerMode::String:
        return Cached<ferrox::Ref<System::String>>(target, method.Get(),
                                                   m_Arguments->m_StringArgument);
    case PersistentListenerMode::Bool:
        return Cached<bool>(target, method.Get(), m_Arguments->m_BoolArgument);
    }
    // Reached when m_Mode holds a number outside the enum's values; the call is then dropped like
    // one whose method is not found.
    return nullptr;
}

// The argument is the stored object when it is alive and of the parameter's type, else null.
// The call is the object-argument cached call (one closed class serves every parameter type:
// the delegate is bound to the method record, which takes the object as it is).
ferrox::Ref<BaseInvokableCall> PersistentCall::GetObjectCall(OndraEngine::Object* target,
                                                             MethodInfo* method,
                                                             ArgumentCache* arguments) {
    // Must come before arguments is read below, since this is the step that raises on null.
    TypeRef argumentType = ObjectArgumentType(arguments);
    ferrox::Ref<OndraEngine::Object> argument = arguments->m_ObjectArgument;
    // IsAlive is tested first so that GetClass is not asked of a null or destroyed object. A
    // mismatch does not cancel the listener: if the stored object is not assignable to the
    // parameter type, the method is still called, with null.
    if (!IsAlive(argument) ||
        !System::Reflection::IsAssignableFrom(argumentType.Get(),
                                              ferrox::TypeObjectOf(argument->GetClass()).Get()))
        argument = nullptr;
    return Cached<ferrox::Ref<OndraEngine::Object>>(target, method, argument);
}

// ---- PersistentCallGroup ----

void PersistentCallGroup::Ctor() {
    m_Calls = Calls::New();
}

// Appends to invokableList and clears nothing, so the list's persistent part must be empty on
// entry or each listener would run twice per dispatch.
void PersistentCallGroup::Initialize(InvokableCallList* invokableList,
                                     OndraEventBase* ondraEventBase) {
    const std::int32_t count = m_Calls->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<PersistentCall> call = m_Calls->get_Item(i);
        // Skipped entries leave no gap and do not change the order of the rest: with entries A,
        // null, B the list receives A and then B.
        if (!call || !call->IsValid())
            continue;
        if (ferrox::Ref<BaseInvokableCall> runtime = call->GetRuntimeCall(ondraEventBase))
            invokableList->AddPersistentInvokableCall(runtime.Get());
    }
}

// ---- OndraEventBase ----

void OndraEventBase::Ctor() {
    m_Calls = ferrox::New<InvokableCallList>();
    m_Calls->Ctor();
    m_PersistentCalls = ferrox::New<PersistentCallGroup>();
    m_PersistentCalls->Ctor();
    // GetClass gives the class of the actual object, so a derived event stores its own name here
    // and not the base's.
    m_TypeName = ferrox::NewString(
        System::Reflection::AssemblyQualifiedName(ferrox::TypeObjectOf(GetClass()).Get()));
    // Starts dirty so that the first Invoke builds the stored calls.
    m_CallsDirty = true;
}

// Handles an event destroyed by one of its own listeners. The dispatch is still walking the call
// list, so releasing the last reference here would free it under the loop. The list instead takes
// the reference to itself and lets go of it when the outermost dispatch ends.
OndraEventBase::~OndraEventBase() {
    if (m_Calls && m_Calls->Dispatching()) {
        // Taken before the move, because m_Calls no longer refers to the list once its reference
        // has been handed over.
        InvokableCallList* calls = m_Calls.Get();
        calls->KeepWhileDispatching(std::move(m_Calls));
    }
}

// Loading may have replaced the stored calls, so the runnable ones built from the old data are
// discarded. The type name is computed afresh, which overwrites whatever name the data carried.
void OndraEventBase::OnAfterDeserialize() {
    DirtyPersistentCalls();
    m_TypeName = ferrox::NewString(
        System::Reflection::AssemblyQualifiedName(ferrox::TypeObjectOf(GetClass()).Get()));
}

// Gives the full class name twice with a space between, so a class A.B prints as "A.B A.B".
ferrox::StringRef OndraEventBase::ToString() {
    const std::string name = GetClass()->FullName();
    return ferrox::NewString(name + " " + name);
}

// Leaves m_CallsDirty alone: that flag concerns only calls built from stored data, and a runtime
// listener has no stored form to rebuild from.
void OndraEventBase::AddCall(BaseInvokableCall* call) {
    m_Calls->AddListener(call);
}

// Matches by target and method, which suits callers holding a method record. OndraEvent adds an
// overload that matches by delegate.
void OndraEventBase::RemoveListener(System::Object* targetObj, MethodInfo* method) {
    m_Calls->RemoveListener(targetObj, method);
}

void OndraEventBase::Invoke(ArgArray parameters) {
    // Must precede the dispatch, which sees only what is already in the list. If a listener marks
    // the calls dirty while it runs, the rebuild waits for the next Invoke.
    RebuildPersistentCallsIfNeeded();
    m_Calls->Invoke(parameters);
}

ferrox::Ref<MethodInfo> OndraEventBase::FindMethod(PersistentCall* call) {
    if (call == nullptr)
        ferrox::RaiseNullReference();
    // Only Object mode uses this type. The other modes ignore it, so a call without m_Arguments
    // can still be looked up.
    TypeRef argumentType = EngineObjectType();
    if (call->m_Arguments) {
        const ferrox::StringRef& name = call->m_Arguments->m_ObjectArgumentAssemblyTypeName;
        if (name && !name->View().empty())
            argumentType = ObjectArgumentType(call->m_Arguments.Get());
    }
    return FindMethod(call->m_MethodName.Get(), call->m_Target.Get(), call->m_Mode,
                      argumentType.Get());
}

// Translates the mode into a parameter list. For the name "SetValue", Void looks for SetValue(),
// Int for SetValue(int) and String for SetValue(string), while EventDefined leaves the parameters
// to the concrete event. An unknown mode gives null.
ferrox::Ref<MethodInfo> OndraEventBase::FindMethod(System::String* name, System::Object* listener,
                                                   PersistentListenerMode mode,
                                                   System::Type* argumentType) {
    using detail::TypeArray;
    switch (mode) {
    case PersistentListenerMode::EventDefined:
        return FindMethod_Impl(name, listener);
    case PersistentListenerMode::Void:
        return GetValidMethodInfo(listener, name, TypeArray({}));
    case PersistentListenerMode::Object: {
        auto types = ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(1);
        types[0] =
            argumentType != nullptr ? ferrox::Ref<System::Type>(argumentType) : EngineObjectType();
        return GetValidMethodInfo(listener, name, types);
    }
    case PersistentListenerMode::Int:
        return GetValidMethodInfo(listener, name,
                                  TypeArray({ferrox::corlib::TypeArgClassOf<std::int32_t>()}));
    case PersistentListenerMode::Float:
        return GetValidMethodInfo(listener, name,
                                  TypeArray({ferrox::corlib::TypeArgClassOf<float>()}));
    case PersistentListenerMode::String:
        return GetValidMethodInfo(listener, name,
                                  TypeArray({ferrox::corlib::TypeArgClassOf<ferrox::StringRef>()}));
    case PersistentListenerMode::Bool:
        return GetValidMethodInfo(listener, name,
                                  TypeArray({ferrox::corlib::TypeArgClassOf<bool>()}));
    }
    return nullptr;
}

// Searches from the object's own class up through its bases and returns the first accepted match,
// so a method declared in a derived class wins over one of the same signature in a base. Null
// means no class below the root has a fitting method; null arguments raise instead.
ferrox::Ref<MethodInfo>
OndraEventBase::GetValidMethodInfo(System::Object* obj, System::String* functionName,
                                   ferrox::ArrayRef<ferrox::Ref<System::Type>> argumentTypes) {
    using System::Reflection::BindingFlags;
    if (obj == nullptr || functionName == nullptr || !argumentTypes)
        ferrox::RaiseNullReference();
    const std::string name = ferrox::ToUtf8(functionName);
    std::vector<const System::Type*> types;
    for (std::int32_t i = 0; i < argumentTypes.Length(); ++i)
        types.push_back(argumentTypes[i].Get());
    const ferrox::Class* root = ferrox::ClassOf<System::Object>();
    // Each class is asked for its own methods only, so that a private method of a base class
    // is found and nothing declared on the root object class is.
    const BindingFlags flags = BindingFlags::Instance | BindingFlags::Public |
                               BindingFlags::NonPublic | BindingFlags::DeclaredOnly;
    for (const ferrox::Class* cls = obj->GetClass(); cls != nullptr && cls != root;
         cls = cls->parent) {
        ferrox::Ref<MethodInfo> candidate =
            System::Reflection::GetMethod(ferrox::TypeObjectOf(cls).Get(), name, flags, types);
        // Runs once for each class asked, before the result is looked at, so lookups that find
        // nothing are counted too.
        if (s_LookupObserver != nullptr)
            s_LookupObserver();
        if (!candidate)
            continue;
        bool accepted = true;
        const std::vector<ferrox::Ref<System::Reflection::ParameterInfo>> parameters =
            candidate->GetParameters();
        // Compares only whether both types are primitive, not whether they are equal. Asked for an
        // int, a candidate taking an object is refused, while one taking a float passes this test.
        // After a refusal the search goes on in the base class.
        for (std::size_t i = 0; i < parameters.size() && i < types.size(); ++i) {
            const bool parameterPrimitive =
                System::Reflection::IsPrimitive(parameters[i]->get_ParameterType().Get());
            if (parameterPrimitive != System::Reflection::IsPrimitive(types[i])) {
                accepted = false;
                break;
            }
        }
        if (accepted)
            return candidate;
    }
    return nullptr;
}

// Drops the calls built from stored data but keeps the stored data itself. Clearing and setting
// the flag belong together: the rebuild only appends, so a set flag with calls still in the list
// would duplicate them.
void OndraEventBase::DirtyPersistentCalls() {
    m_Calls->ClearPersistent();
    m_CallsDirty = true;
}

// Costs one test when nothing has changed, so reflection is paid for once per change and not once
// per dispatch.
void OndraEventBase::RebuildPersistentCallsIfNeeded() {
    if (!m_CallsDirty)
        return;
    m_PersistentCalls->Initialize(m_Calls.Get(), this);
    m_CallsDirty = false;
}

// ---- OndraEvent ----

void OndraEvent::Ctor() {
    // This event has no arguments, so a single empty array serves every parameterless Invoke and
    // none is allocated per dispatch.
    m_InvokeArray = ArgArray::New(0);
    OndraEventBase::Ctor();
}

void OndraEvent::AddListener(OndraAction* call) {
    AddCall(GetDelegate(call).Get());
}

// AddListener wraps the action in a new InvokableCall that the caller never sees, so removal
// compares the delegate inside each call with the given action rather than the call objects.
void OndraEvent::RemoveListener(OndraAction* call) {
    if (call == nullptr)
        ferrox::RaiseNullReference();
    m_Calls->RemoveListenerAction(call);
}

// The event passes nothing, so an EventDefined listener must be a method without parameters.
ferrox::Ref<MethodInfo> OndraEvent::FindMethod_Impl(System::String* name,
                                                    System::Object* targetObj) {
    return GetValidMethodInfo(targetObj, name, detail::TypeArray({}));
}

// Used for stored calls, where the target and method come from reflection; the overload below
// serves listeners given as a ready delegate.
ferrox::Ref<BaseInvokableCall> OndraEvent::GetDelegate(System::Object* target,
                                                       MethodInfo* theFunction) {
    auto call = ferrox::New<InvokableCall>();
    call->CtorWithTarget(target, theFunction);
    return call;
}

ferrox::Ref<BaseInvokableCall> OndraEvent::GetDelegate(OndraAction* action) {
    auto call = ferrox::New<InvokableCall>();
    call->CtorWithAction(action);
    return call;
}

void OndraEvent::Invoke() {
    // Qualified because the Invoke declared in this class hides the base one that takes an array.
    OndraEventBase::Invoke(m_InvokeArray);
}

// ---- class records ----

FERROX_DESCRIBE(ArgumentCache) {
    ONDRA_ARGUMENT_CACHE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    SerializedField(builder, "m_ObjectArgument", {"objectArgument"});
    SerializedField(builder, "m_ObjectArgumentAssemblyTypeName",
                    {"objectArgumentAssemblyTypeName"});
    SerializedField(builder, "m_IntArgument", {"intArgument"});
    SerializedField(builder, "m_FloatArgument", {"floatArgument"});
    SerializedField(builder, "m_StringArgument", {"stringArgument"});
    SerializedField(builder, "m_BoolArgument", {});
    FERROX_METHOD(builder, get_ondraObjectArgument);
    FERROX_METHOD(builder, get_ondraObjectArgumentAssemblyTypeName);
    FERROX_METHOD(builder, get_intArgument);
    FERROX_METHOD(builder, get_floatArgument);
    FERROX_METHOD(builder, get_stringArgument);
    FERROX_METHOD(builder, get_boolArgument);
}

FERROX_DESCRIBE(PersistentCall) {
    ONDRA_PERSISTENT_CALL_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    SerializedField(builder, "m_Target", {"instance"});
    SerializedField(builder, "m_MethodName", {"methodName"});
    SerializedField(builder, "m_Mode", {"mode"});
    SerializedField(builder, "m_Arguments", {"arguments"});
    // Both former names must stay as long as data using either is to be read; a further rename
    // adds to this list.
    SerializedField(builder, "m_CallState", {"m_Enabled", "enabled"});
    builder.Constructor<&PersistentCall::Ctor>();
    FERROX_METHOD(builder, get_target);
    FERROX_METHOD(builder, get_methodName);
    FERROX_METHOD(builder, get_mode);
    FERROX_METHOD(builder, get_arguments);
    FERROX_METHOD(builder, IsValid);
    FERROX_METHOD(builder, GetRuntimeCall);
    FERROX_METHOD(builder, GetObjectCall, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(PersistentCallGroup) {
    ONDRA_PERSISTENT_CALL_GROUP_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    SerializedField(builder, "m_Calls", {"m_Listeners"});
    builder.Constructor<&PersistentCallGroup::Ctor>();
    FERROX_METHOD(builder, Initialize);
}

FERROX_DESCRIBE(OndraEventBase) {
    ONDRA_EVENT_BASE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable | ferrox::kClassAbstract);
    // Through this interface an event is told that loading has finished, and its
    // OnAfterDeserialize then marks the calls for rebuilding.
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    // The stored group is marked for serialization here while m_Calls is not, since the runnable
    // list can be built again from the group.
    SerializedField(builder, "m_PersistentCalls", {"m_PersistentListeners"});
    SerializedField(builder, "m_TypeName", {});
    builder.Constructor<&OndraEventBase::Ctor>();
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, FindMethod_Impl, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetDelegate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, AddCall);
    FERROX_METHOD(builder, RemoveListener);
    FERROX_METHOD(builder, Invoke);
    // FindMethod is overloaded, so its bare address would be ambiguous; the cast selects one. Both
    // overloads are recorded under the same name and told apart by their parameters.
    builder.Def<static_cast<ferrox::Ref<MethodInfo> (OndraEventBase::*)(PersistentCall*)>(
        &OndraEventBase::FindMethod)>("FindMethod");
    builder.Def<static_cast<ferrox::Ref<MethodInfo> (OndraEventBase::*)(
        System::String*, System::Object*, PersistentListenerMode, System::Type*)>(
        &OndraEventBase::FindMethod)>("FindMethod");
    FERROX_METHOD(builder, GetValidMethodInfo, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DirtyPersistentCalls);
    FERROX_METHOD(builder, RebuildPersistentCallsIfNeeded);
}

FERROX_DESCRIBE(OndraEvent) {
    ONDRA_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
    builder.Constructor<&OndraEvent::Ctor>();
    FERROX_METHOD(builder, AddListener);
    // Picks the overload taking an action; the one taking a target and method is recorded by the
    // base class.
    builder.Def<static_cast<void (OndraEvent::*)(OndraAction*)>(&OndraEvent::RemoveListener)>(
        "RemoveListener");
    FERROX_METHOD(builder, FindMethod_Impl, ferrox::kMethodVirtual);
    builder.Def<static_cast<ferrox::Ref<BaseInvokableCall> (OndraEvent::*)(
        System::Object*, MethodInfo*)>(&OndraEvent::GetDelegate)>("GetDelegate",
                                                                  ferrox::kMethodVirtual);
    builder.Def<static_cast<void (OndraEvent::*)()>(&OndraEvent::Invoke)>("Invoke");
}

} // namespace OndraEngine::Events

// Stands outside the Events namespace because the interface belongs to OndraEngine itself.
FERROX_DESCRIBE(OndraEngine::ISerializationCallbackReceiver) {
    FERROX_METHOD(builder, OnBeforeSerialize, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, ferrox::kMethodVirtual);
}

namespace OndraEngine::Events {

// Registers the interface and base classes ahead of the classes built on them, so keep this order
// when adding one. The interface goes under "OndraEngine", the rest under ns.
void RegisterEventClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine.Events";
    ferrox::RegisterInterface<OndraEngine::ISerializationCallbackReceiver>(image, "OndraEngine");
    ferrox::RegisterEnum<PersistentListenerMode>(image, ns);
    ferrox::RegisterEnum<OndraEventCallState>(image, ns);
    ferrox::RegisterClass<OndraAction>(image, ns);
    ferrox::RegisterClass<ArgumentCache>(image, ns);
    ferrox::RegisterClass<PersistentCall>(image, ns);
    ferrox::RegisterClass<PersistentCallGroup>(image, ns);
    ferrox::RegisterClass<BaseInvokableCall>(image, ns);
    ferrox::RegisterClass<InvokableCall>(image, ns);
    ferrox::RegisterClass<InvokableCallList>(image, ns);
    // Before any class derives from it: derived classes take the base's trace.
    detail::TraceFieldByHand(&ferrox::RegisterClass<OndraEventBase>(image, ns), "m_Calls",
                             &OndraEventBase::TraceWhileIdle);
    ferrox::RegisterClass<OndraEvent>(image, ns);
    // The number in each name is its count of type arguments. Closed classes such as
    // InvokableCallOf build their own name from that count, so the names here must be spelled the
    // same way, and a fifth argument would need new entries as well as a wider limit in
    // OndraActionOf.
    for (const char* name :
         {"OndraAction`1", "OndraAction`2", "OndraAction`3", "OndraAction`4", "InvokableCall`1",
          "InvokableCall`2", "InvokableCall`3", "InvokableCall`4", "CachedInvokableCall`1",
          "OndraEvent`1", "OndraEvent`2", "OndraEvent`3", "OndraEvent`4"})
        ferrox::corlib::RegisterGenericDefinition(image, ns, name);
}

} // namespace OndraEngine::Events

// OndraEngine.Events: events with persistent calls (data written into scenes and assets: a
// target, a method name, an argument mode and stored arguments) and runtime listeners. An
// invocation resolves the persistent calls once by reflection, then calls every persistent call
// followed by every runtime listener.
#pragma once

#include "engine-api/Events/InvokableCalls.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <vector>

namespace OndraEngine {

// Implemented by script classes that want to hear around their (de)serialization.
class ISerializationCallbackReceiver {
    FERROX_INTERFACE(ISerializationCallbackReceiver)
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

} // namespace OndraEngine

namespace OndraEngine::Events {

enum class PersistentListenerMode : std::int32_t {
    EventDefined = 0,
    Void = 1,
    Object = 2,
    Int = 3,
    Float = 4,
    String = 5,
    Bool = 6,
};
FERROX_ENUM(PersistentListenerMode);

enum class OndraEventCallState : std::int32_t { Off = 0, EditorAndRuntime = 1, RuntimeOnly = 2 };
FERROX_ENUM(OndraEventCallState);

class OndraEventBase;

class ArgumentCache : public System::Object {
    FERROX_CLASS(ArgumentCache, System::Object)
public:
#define ONDRA_ARGUMENT_CACHE_FIELDS(F)                                                             \
    F(ferrox::Ref<OndraEngine::Object>, m_ObjectArgument, ::ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::String>, m_ObjectArgumentAssemblyTypeName, ::ferrox::kFieldPrivate)      \
    F(std::int32_t, m_IntArgument, ::ferrox::kFieldPrivate)                                        \
    F(float, m_FloatArgument, ::ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::String>, m_StringArgument, ::ferrox::kFieldPrivate)                      \
    F(bool, m_BoolArgument, ::ferrox::kFieldPrivate)
    ONDRA_ARGUMENT_CACHE_FIELDS(FERROX_DECLARE_FIELD)

    ArgumentCache() = default;
    ferrox::Ref<OndraEngine::Object> get_ondraObjectArgument() const {
        return m_ObjectArgument;
    }
    ferrox::StringRef get_ondraObjectArgumentAssemblyTypeName() const {
        return m_ObjectArgumentAssemblyTypeName;
    }
    std::int32_t get_intArgument() const {
        return m_IntArgument;
    }
    float get_floatArgument() const {
        return m_FloatArgument;
    }
    ferrox::StringRef get_stringArgument() const {
        return m_StringArgument;
    }
    bool get_boolArgument() const {
        return m_BoolArgument;
    }
};

class PersistentCall : public System::Object {
    FERROX_CLASS(PersistentCall, System::Object)
public:
#define ONDRA_PERSISTENT_CALL_FIELDS(F)                                                            \
    F(ferrox::Ref<OndraEngine::Object>, m_Target, ::ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::String>, m_MethodName, ::ferrox::kFieldPrivate)                          \
    F(PersistentListenerMode, m_Mode, ::ferrox::kFieldPrivate)                                     \
    F(ferrox::Ref<ArgumentCache>, m_Arguments, ::ferrox::kFieldPrivate)                            \
    F(OndraEventCallState, m_CallState, ::ferrox::kFieldPrivate)
    ONDRA_PERSISTENT_CALL_FIELDS(FERROX_DECLARE_FIELD)

    PersistentCall() = default;
    // EventDefined mode, an empty argument cache, runtime-only.
    void Ctor();
    ferrox::Ref<OndraEngine::Object> get_target() const {
        return m_Target;
    }
    ferrox::StringRef get_methodName() const {
        return m_MethodName;
    }
    PersistentListenerMode get_mode() const {
        return m_Mode;
    }
    ferrox::Ref<ArgumentCache> get_arguments() const {
        return m_Arguments;
    }

    // The target is alive and the method name is neither null nor empty.
    bool IsValid();
    // Null when off, without an event or without a method.
    ferrox::Ref<BaseInvokableCall> GetRuntimeCall(OndraEventBase* theEvent);
    static ferrox::Ref<BaseInvokableCall>
    GetObjectCall(OndraEngine::Object* target, MethodInfo* method, ArgumentCache* arguments);
};

class PersistentCallGroup : public System::Object {
    FERROX_CLASS(PersistentCallGroup, System::Object)
public:
    using Calls = System::Collections::Generic::List<ferrox::Ref<PersistentCall>>;
#define ONDRA_PERSISTENT_CALL_GROUP_FIELDS(F)                                                      \
    F(ferrox::Ref<Calls>, m_Calls, ::ferrox::kFieldPrivate)
    ONDRA_PERSISTENT_CALL_GROUP_FIELDS(FERROX_DECLARE_FIELD)

    PersistentCallGroup() = default;
    void Ctor();
    // Adds the invokable call of every valid persistent call that resolves; the others are
    // left out without a message.
    void Initialize(InvokableCallList* invokableList, OndraEventBase* ondraEventBase);
};

class OndraEventBase : public System::Object, public ISerializationCallbackReceiver {
    FERROX_CLASS(OndraEventBase, System::Object)
public:
#define ONDRA_EVENT_BASE_FIELDS(F)                                                                 \
    F(ferrox::Ref<InvokableCallList>, m_Calls,                                                     \
      ::ferrox::kFieldPrivate | ::ferrox::kFieldNotSerialized)                                     \
    F(ferrox::Ref<PersistentCallGroup>, m_PersistentCalls, ::ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::String>, m_TypeName, ::ferrox::kFieldPrivate)                            \
    F(bool, m_CallsDirty, ::ferrox::kFieldPrivate | ::ferrox::kFieldNotSerialized)
    ONDRA_EVENT_BASE_FIELDS(FERROX_DECLARE_FIELD)

    OndraEventBase() = default;
    // A listener may drop the last reference to the event it is called from: the dispatch
    // under way still walks the call list, which then outlives the event until it returns.
    ~OndraEventBase() override;
    void Ctor();

    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override;
    virtual ferrox::Ref<MethodInfo> FindMethod_Impl(System::String* name,
                                                    System::Object* targetObj) = 0;
    virtual ferrox::Ref<BaseInvokableCall> GetDelegate(System::Object* target,
                                                       MethodInfo* theFunction) = 0;
    ferrox::StringRef ToString();

    void AddCall(BaseInvokableCall* call);
    void RemoveListener(System::Object* targetObj, MethodInfo* method);
    void Invoke(ArgArray parameters);
    ferrox::Ref<MethodInfo> FindMethod(PersistentCall* call);
    ferrox::Ref<MethodInfo> FindMethod(System::String* name, System::Object* listener,
                                       PersistentListenerMode mode, System::Type* argumentType);
    // The first instance method of that name, public or not, on the object's class or a base
    // (never the root object class) whose parameters match the types and, place by place, are
    // primitive exactly where the types are.
    static ferrox::Ref<MethodInfo>
    GetValidMethodInfo(System::Object* obj, System::String* functionName,
                       ferrox::ArrayRef<ferrox::Ref<System::Type>> argumentTypes);
    void DirtyPersistentCalls();
    void RebuildPersistentCallsIfNeeded();

    // The persistent calls as data (the serializer's view, and the tests').
    ferrox::Ref<PersistentCallGroup> PersistentCalls() const {
        return m_PersistentCalls;
    }
    // Runs after each method lookup of a rebuild (tests count lookups with it).
    static inline void (*s_LookupObserver)() = nullptr;

    // The collector's view of the event's reference to its call list: hidden while the list
    // dispatches, so that a collection run by a listener keeps the list and what the dispatch
    // walks alive, even when it frees the event itself (whose destruction then hands the
    // reference to the list). Seen again once the dispatch has returned.
    static void TraceWhileIdle(System::Object* obj, ferrox::TraceVisitor& visitor) {
        auto* event = static_cast<OndraEventBase*>(obj);
        if (!event->m_Calls || !event->m_Calls->Dispatching())
            visitor.Visit(event->m_Calls);
    }
};

// An event without arguments.
class OndraEvent : public OndraEventBase {
    FERROX_CLASS(OndraEvent, OndraEventBase)
public:
#define ONDRA_EVENT_FIELDS(F)                                                                      \
    F(ArgArray, m_InvokeArray, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_EVENT_FIELDS(FERROX_DECLARE_FIELD)

    OndraEvent() = default;
    void Ctor();
    void AddListener(OndraAction* call);
    void RemoveListener(OndraAction* call);
    ferrox::Ref<MethodInfo> FindMethod_Impl(System::String* name,
                                            System::Object* targetObj) override;
    ferrox::Ref<BaseInvokableCall> GetDelegate(System::Object* target,
                                               MethodInfo* theFunction) override;
    static ferrox::Ref<BaseInvokableCall> GetDelegate(OndraAction* action);
    void Invoke();
};

namespace detail {
ferrox::ArrayRef<ferrox::Ref<System::Type>>
TypeArray(std::initializer_list<const ferrox::Class*> classes);
} // namespace detail

// OndraEvent`1 .. OndraEvent`4: events whose listeners take the arguments T.
template <class... T> class OndraEventOf : public OndraEventBase {
    FERROX_CLASS(OndraEventOf, OndraEventBase)
public:
    using Action = OndraActionOf<T...>;
    using Call = InvokableCallOf<T...>;
#define ONDRA_EVENT_OF_FIELDS(F)                                                                   \
    F(ArgArray, m_InvokeArray, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_EVENT_OF_FIELDS(FERROX_DECLARE_FIELD)

    OndraEventOf() = default;
    // Destroyed by one of its listeners: the boxed argument array goes with the call list.
    ~OndraEventOf() override {
        if (m_Calls && m_Calls->Dispatching())
            m_Calls->KeepWhileDispatching(std::move(m_InvokeArray));
    }
    void Ctor() {
        m_InvokeArray = ArgArray::New(static_cast<std::int32_t>(sizeof...(T)));
        OndraEventBase::Ctor();
    }
    void AddListener(Action* call) {
        AddCall(GetDelegate(call).Get());
    }
    void RemoveListener(Action* call) {
        if (call == nullptr)
            ferrox::RaiseNullReference();
        m_Calls->RemoveListenerAction(call);
    }
    ferrox::Ref<MethodInfo> FindMethod_Impl(System::String* name,
                                            System::Object* targetObj) override {
        return GetValidMethodInfo(targetObj, name,
                                  detail::TypeArray({ferrox::corlib::TypeArgClassOf<T>()...}));
    }
    ferrox::Ref<BaseInvokableCall> GetDelegate(System::Object* target,
                                               MethodInfo* theFunction) override {
        auto call = ferrox::New<Call>();
        call->CtorWithTarget(target, theFunction);
        return call;
    }
    static ferrox::Ref<BaseInvokableCall> GetDelegate(Action* action) {
        auto call = ferrox::New<Call>();
        call->CtorWithAction(action);
        return call;
    }
    // Calls of exactly this event's call class take the values as they are; any other call
    // gets them boxed in the event's own argument array, filled once, on first need (out of
    // line, so that the typed dispatch stays a short loop).
    // A single typed listener is called without the loop (the common case of a button or a
    // view's own event); several, or calls of other classes, go through the loop out of line.
    // Both walk the dispatch array under the same scope, and neither touches the event once a
    // listener has run (a listener may have dropped the last reference to it).
    void Invoke(T... values) {
        if (m_CallsDirty) [[unlikely]]
            RebuildPersistentCallsIfNeeded();
        InvokableCallList::DispatchScope calls(*m_Calls);
        ferrox::Ref<BaseInvokableCall>* first = calls.begin();
        ferrox::Ref<BaseInvokableCall>* last = calls.end();
        if (last - first == 1 && (*first)->GetClass() == ferrox::ClassOf<Call>()) [[likely]] {
            static_cast<Call*>(first->Get())->InvokeTyped(values...);
            return;
        }
        InvokeEach(first, last, m_InvokeArray.Get(), values...);
    }

    static ferrox::Class* FerroxMakeClass() {
        static const std::string name = "OndraEvent`" + std::to_string(sizeof...(T));
        ferrox::Class* cls = Events::detail::MakeEventsClass(
            name.c_str(), ferrox::ClassOf<OndraEventBase>(), sizeof(OndraEventOf),
            &ferrox::ObjectAccess::RawFactory<OndraEventOf>, &OndraEventOf::FerroxDescribe,
            {ferrox::corlib::TypeArgClassOf<T>()...}, false);
        Events::detail::TraceFieldByHand(cls, "m_InvokeArray", &OndraEventOf::TraceWhileIdle);
        return cls;
    }
    // The base's hidden reference and the boxed argument array (which the dispatch reaches
    // without the event): both hidden from the collector while the call list dispatches.
    static void TraceWhileIdle(System::Object* obj, ferrox::TraceVisitor& visitor) {
        auto* event = static_cast<OndraEventOf*>(obj);
        if (event->m_Calls && event->m_Calls->Dispatching())
            return;
        visitor.Visit(event->m_Calls);
        visitor.Visit(event->m_InvokeArray);
    }
    static void DescribeMembers(ferrox::ClassBuilder& builder) {
        ONDRA_EVENT_OF_FIELDS(FERROX_RECORD_FIELD)
        builder.Constructor<&OndraEventOf::Ctor>();
        builder.Def<&OndraEventOf::AddListener>("AddListener");
        builder.Def<static_cast<void (OndraEventOf::*)(Action*)>(&OndraEventOf::RemoveListener)>(
            "RemoveListener");
        builder.Def<&OndraEventOf::FindMethod_Impl>("FindMethod_Impl", ferrox::kMethodVirtual);
        builder.Def<static_cast<ferrox::Ref<BaseInvokableCall> (OndraEventOf::*)(
            System::Object*, MethodInfo*)>(&OndraEventOf::GetDelegate)>("GetDelegate",
                                                                        ferrox::kMethodVirtual);
        builder.Def<&OndraEventOf::Invoke>("Invoke");
    }

private:
    // `boxArgs`: the event's argument array (kept with the call list should the event go).
    [[gnu::noinline]] static void InvokeEach(ferrox::Ref<BaseInvokableCall>* first,
                                             ferrox::Ref<BaseInvokableCall>* last,
                                             System::Array* boxArgs, T... values) {
        const ferrox::Class* typed = ferrox::ClassOf<Call>();
        bool boxed = false;
        for (; first != last; ++first) {
            const ferrox::Ref<BaseInvokableCall>& call = *first;
            if (call->GetClass() == typed) [[likely]] {
                static_cast<Call*>(call.Get())->InvokeTyped(values...);
                continue;
            }
            boxed = InvokeBoxed(call.Get(), boxArgs, boxed, values...);
        }
    }
    // Returns true: the array is filled from then on.
    [[gnu::noinline]] static bool InvokeBoxed(BaseInvokableCall* call, System::Array* boxArgs,
                                              bool boxed, T... values) {
        ArgArray args(boxArgs);
        if (!boxed) {
            std::int32_t i = 0;
            ((args[i++] = AsObject(values)), ...);
        }
        call->Invoke(args);
        return true;
    }
    template <class V> static ferrox::Ref<System::Object> AsObject(const V& value) {
        if constexpr (ferrox::detail::IsRef<V>::value)
            return ferrox::Ref<System::Object>(value);
        else
            return ferrox::Box(value);
    }
};

template <class... T> void OndraEventOf<T...>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    DescribeMembers(builder);
}

// Registers the event classes (namespace "OndraEngine.Events") and the serialization callback
// interface (namespace "OndraEngine") into the engine's script image.
void RegisterEventClasses(ferrox::Image& image);

} // namespace OndraEngine::Events

FERROX_GENERIC_SLOTN(OndraEngine::Events::OndraEventOf)

// OndraEngine.Events: the action delegates and the invokable calls an event dispatches to.
// An invokable call wraps one action delegate (bound to a target and method found by reflection,
// or given by a script); the generic forms check and unbox the event's argument array.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/Reflection/MemberInfo.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <string>
#include <vector>

namespace OndraEngine::Events {

using ArgArray = ferrox::ArrayRef<ferrox::Ref<System::Object>>;
using System::Reflection::MethodInfo;

namespace detail {
// The class record of a closed generic class of this namespace ("OndraAction`1", ...).
ferrox::Class* MakeEventsClass(const char* name, const ferrox::Class* parent, std::size_t size,
                               ferrox::RawFactoryFn factory,
                               void (*describe)(ferrox::ClassBuilder&),
                               std::vector<const ferrox::Class*> args, bool sealed);
[[noreturn]] void RaiseWrongSize(std::int32_t expected);
// Leaves the reference field `field` (declared by `cls` itself) to the class's hand-written
// trace `trace`, which the collector then calls in its place; false (and the class left as it
// was) when the class declares no such reference field.
bool TraceFieldByHand(ferrox::Class* cls, const char* field, ferrox::TraceFn trace);
[[noreturn]] void RaiseWrongType(std::int32_t index, const System::Object* argument,
                                 const ferrox::Class* expected);
} // namespace detail

// OndraAction: no arguments, no result.
class OndraAction final : public ferrox::corlib::DelegateImpl<OndraAction, void> {
    FERROX_CLASS(OndraAction, System::MulticastDelegate)
public:
    OndraAction() = default;
};

// OndraAction`1 .. OndraAction`4.
template <class... A>
class OndraActionOf final : public ferrox::corlib::DelegateImpl<OndraActionOf<A...>, void, A...> {
    FERROX_CLASS(OndraActionOf, System::MulticastDelegate)
public:
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 4);
    OndraActionOf() = default;
    static ferrox::Class* FerroxMakeClass() {
        static const std::string name = "OndraAction`" + std::to_string(sizeof...(A));
        return detail::MakeEventsClass(
            name.c_str(), ferrox::ClassOf<System::MulticastDelegate>(), sizeof(OndraActionOf),
            &ferrox::ObjectAccess::RawFactory<OndraActionOf>, &OndraActionOf::DescribeInvoke,
            {ferrox::corlib::TypeArgClassOf<A>()...}, true);
    }
};

class BaseInvokableCall : public System::Object {
    FERROX_CLASS(BaseInvokableCall, System::Object)
public:
    BaseInvokableCall() = default;
    void Ctor() {}
    // ArgumentNullException "target", then "function".
    void CtorWithTarget(System::Object* target, MethodInfo* function);

    virtual void Invoke(ArgArray args) = 0;
    // True when the call's delegate is bound to this very target and this method.
    virtual bool Find(System::Object* targetObj, MethodInfo* method) = 0;
    // True when the call's delegate has the single entry of `action` (the same target and
    // function, also for actions made in C++, which have no method record).
    virtual bool FindAction(System::Delegate* action) = 0;

    // The method is static, or the target reference is not null.
    static bool AllowInvoke(System::Delegate* callback) {
        // A native entry always runs (its target, when it needs one, is checked by its thunk).
        if (callback != nullptr && callback->m_native != nullptr)
            return true;
        return AllowInvokeSlow(callback);
    }
    template <class T> static void ThrowOnInvalidArg(std::int32_t index, System::Object* arg) {
        if (arg != nullptr && !ferrox::IsInstanceOf(arg, ferrox::corlib::TypeArgClassOf<T>()))
            detail::RaiseWrongType(index, arg, ferrox::corlib::TypeArgClassOf<T>());
    }

protected:
    static bool AllowInvokeSlow(System::Delegate* callback);
    static bool DelegateFinds(System::Delegate* callback, System::Object* target,
                              MethodInfo* method);
    static bool DelegateHasEntry(System::Delegate* callback, System::Delegate* action);
};

// Binds a delegate of class D to the target and method (combined onto an empty delegate).
ferrox::Ref<System::Delegate> BindAction(const ferrox::Class* delegateClass, System::Object* target,
                                         MethodInfo* function);

class InvokableCall : public BaseInvokableCall {
    FERROX_CLASS(InvokableCall, BaseInvokableCall)
public:
#define ONDRA_INVOKABLE_CALL_FIELDS(F)                                                             \
    F(ferrox::Ref<OndraAction>, Delegate, ::ferrox::kFieldPrivate)
    ONDRA_INVOKABLE_CALL_FIELDS(FERROX_DECLARE_FIELD)

    InvokableCall() = default;
    void CtorWithTarget(System::Object* target, MethodInfo* theFunction);
    void CtorWithAction(OndraAction* action);
    // Ignores the arguments.
    void Invoke(ArgArray args) override;
    bool Find(System::Object* targetObj, MethodInfo* method) override;
    bool FindAction(System::Delegate* action) override;
};

namespace detail {
template <class T> T ArgAs(System::Object* arg) {
    if constexpr (ferrox::detail::IsRef<T>::value)
        return T(static_cast<typename T::Element*>(arg));
    else
        return ferrox::UnboxAs<T>(arg);
}
} // namespace detail

// InvokableCall`1 .. InvokableCall`4.
template <class... T> class InvokableCallOf : public BaseInvokableCall {
    FERROX_CLASS(InvokableCallOf, BaseInvokableCall)
public:
    using Action = OndraActionOf<T...>;
#define ONDRA_INVOKABLE_CALL_OF_FIELDS(F) F(ferrox::Ref<Action>, Delegate, ::ferrox::kFieldFamily)
    ONDRA_INVOKABLE_CALL_OF_FIELDS(FERROX_DECLARE_FIELD)

    InvokableCallOf() = default;
    void CtorWithTarget(System::Object* target, MethodInfo* theFunction) {
        BaseInvokableCall::CtorWithTarget(target, theFunction);
        ferrox::Ref<System::Delegate> bound =
            BindAction(ferrox::ClassOf<Action>(), target, theFunction);
        Delegate = ferrox::corlib::Combine(Delegate,
                                           ferrox::Ref<Action>(static_cast<Action*>(bound.Get())));
    }
    void CtorWithAction(Action* action) {
        BaseInvokableCall::Ctor();
        Delegate = ferrox::corlib::Combine(Delegate, ferrox::Ref<Action>(action));
    }
    void Invoke(ArgArray args) override {
        constexpr std::int32_t n = sizeof...(T);
        if (!args)
            ferrox::RaiseNullReference();
        if (args.Length() != n)
            detail::RaiseWrongSize(n);
        CheckArguments(args, std::index_sequence_for<T...>{});
        if (AllowInvoke(Delegate.Get()))
            Call(args, std::index_sequence_for<T...>{});
    }
    // The typed call, without the argument array (the events' own Invoke).
    void InvokeTyped(T... values) {
        Action* action = Delegate.Get();
        // A single native entry is called here, as the delegate itself would call it; any other
        // delegate (several entries, script methods, none) out of line, so that the events'
        // dispatch loop stays short.
        if (action != nullptr && action->m_native != nullptr && !action->m_invocationList)
            [[likely]] {
            reinterpret_cast<typename Action::NativeFn>(action->m_native)(
                action->m_function, action->m_target.Get(), values...);
            return;
        }
        InvokeDelegate(action, values...);
    }
    bool Find(System::Object* targetObj, MethodInfo* method) override {
        return DelegateFinds(Delegate.Get(), targetObj, method);
    }
    bool FindAction(System::Delegate* action) override {
        return DelegateHasEntry(Delegate.Get(), action);
    }

    static ferrox::Class* FerroxMakeClass() {
        static const std::string name = "InvokableCall`" + std::to_string(sizeof...(T));
        return detail::MakeEventsClass(
            name.c_str(), ferrox::ClassOf<BaseInvokableCall>(), sizeof(InvokableCallOf),
            &ferrox::ObjectAccess::RawFactory<InvokableCallOf>, &InvokableCallOf::FerroxDescribe,
            {ferrox::corlib::TypeArgClassOf<T>()...}, false);
    }
    static void DescribeMembers(ferrox::ClassBuilder& builder) {
        ONDRA_INVOKABLE_CALL_OF_FIELDS(FERROX_RECORD_FIELD)
        builder.Def<&InvokableCallOf::CtorWithTarget>(".ctor");
        builder.Def<&InvokableCallOf::CtorWithAction>(".ctor");
        builder.Def<&InvokableCallOf::Invoke>("Invoke", ferrox::kMethodVirtual);
        builder.Def<&InvokableCallOf::Find>("Find", ferrox::kMethodVirtual);
    }

private:
    [[gnu::noinline]] static void InvokeDelegate(Action* action, T... values) {
        if (AllowInvoke(action))
            action->Invoke(values...);
    }
    template <std::size_t... I>
    void CheckArguments(const ArgArray& args, std::index_sequence<I...>) {
        (ThrowOnInvalidArg<T>(static_cast<std::int32_t>(I),
                              args[static_cast<std::int32_t>(I)].Get()),
         ...);
    }
    template <std::size_t... I> void Call(const ArgArray& args, std::index_sequence<I...>) {
        Delegate->Invoke(detail::ArgAs<T>(args[static_cast<std::int32_t>(I)].Get())...);
    }
};

// CachedInvokableCall`1: ignores the event's arguments and passes its stored one, boxed once.
template <class T> class CachedInvokableCall final : public InvokableCallOf<T> {
    FERROX_CLASS(CachedInvokableCall, InvokableCallOf<T>)
public:
#define ONDRA_CACHED_CALL_FIELDS(F)                                                                \
    F(ArgArray, m_Arg1, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_CACHED_CALL_FIELDS(FERROX_DECLARE_FIELD)

    CachedInvokableCall() = default;
    void Ctor(System::Object* target, MethodInfo* theFunction, T argument) {
        m_Arg1 = ArgArray::New(1);
        InvokableCallOf<T>::CtorWithTarget(target, theFunction);
        if constexpr (ferrox::detail::IsRef<T>::value)
            m_Arg1[0] = ferrox::Ref<System::Object>(argument);
        else
            m_Arg1[0] = ferrox::Box(argument);
    }
    void Invoke(ArgArray) override {
        InvokableCallOf<T>::Invoke(m_Arg1);
    }

    static ferrox::Class* FerroxMakeClass() {
        return detail::MakeEventsClass(
            "CachedInvokableCall`1", ferrox::ClassOf<InvokableCallOf<T>>(),
            sizeof(CachedInvokableCall), &ferrox::ObjectAccess::RawFactory<CachedInvokableCall>,
            &CachedInvokableCall::FerroxDescribe, {ferrox::corlib::TypeArgClassOf<T>()}, true);
    }
    static void DescribeMembers(ferrox::ClassBuilder& builder) {
        ONDRA_CACHED_CALL_FIELDS(FERROX_RECORD_FIELD)
        builder.Def<&CachedInvokableCall::Ctor>(".ctor");
        builder.Def<&CachedInvokableCall::Invoke>("Invoke", ferrox::kMethodVirtual);
    }
};

// The calls of one event: persistent ones (built from data), runtime listeners, and the scratch
// list of the dispatch under way.
class InvokableCallList : public System::Object {
    FERROX_CLASS(InvokableCallList, System::Object)
public:
    using CallList = System::Collections::Generic::List<ferrox::Ref<BaseInvokableCall>>;
    using CallArray = ferrox::ArrayRef<ferrox::Ref<BaseInvokableCall>>;
#define ONDRA_INVOKABLE_CALL_LIST_FIELDS(F)                                                        \
    F(ferrox::Ref<CallList>, m_PersistentCalls,                                                    \
      ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)                                          \
    F(ferrox::Ref<CallList>, m_RuntimeCalls, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)   \
    F(ferrox::Ref<CallList>, m_ExecutingCalls, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly) \
    F(CallArray, m_DispatchCalls, ::ferrox::kFieldPrivate | ::ferrox::kFieldNotSerialized)
    ONDRA_INVOKABLE_CALL_LIST_FIELDS(FERROX_DECLARE_FIELD)

    InvokableCallList() = default;
    void Ctor();
    void AddPersistentInvokableCall(BaseInvokableCall* call);
    void AddListener(BaseInvokableCall* call);
    // Every runtime listener bound to this target and method; persistent calls stay.
    void RemoveListener(System::Object* targetObj, MethodInfo* method);
    void RemoveListenerAction(System::Delegate* action);
    void ClearPersistent();
    // Persistent calls, then runtime listeners, each group in insertion order; a listener added
    // during the dispatch is first called by the next one.
    void Invoke(ArgArray parameters);
    // The calls one dispatch runs, in that order: persistent calls, then runtime listeners. The
    // array is made again after a change and never altered, so a dispatch holding it is not
    // disturbed by listeners changed (or another dispatch run) while it calls them.
    CallArray DispatchCalls() {
        if (!m_DispatchCalls)
            m_DispatchCalls = MakeDispatchCalls();
        return m_DispatchCalls;
    }
    // A dispatch without a counted copy of the array (a counted reference costs two atomic
    // operations and a possible-root entry for the cycle collector, more than the call of one
    // listener): while scopes are open, an array that a change replaces is kept until the
    // outermost scope closes, so every dispatch under way keeps walking its own array.
    class DispatchScope {
    public:
        // The depth is written back as it was found rather than counted down: scopes close in
        // the reverse order they open, so it is the same number, and a dispatch after this one
        // does not wait on a second read of the count this one wrote.
        explicit DispatchScope(InvokableCallList& list)
            : m_List(list), m_Outer(list.m_Dispatching) {
            list.m_Dispatching = m_Outer + 1;
        }
        ~DispatchScope() {
            m_List.m_Dispatching = m_Outer;
            if (m_Outer == 0 && m_List.m_HasRetired) [[unlikely]]
                m_List.ReleaseRetired();
        }
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;
        // The calls to walk; their storage outlives the scope's walk whatever listeners do.
        ferrox::Ref<BaseInvokableCall>* begin() {
            if (!m_List.m_DispatchCalls)
                m_List.m_DispatchCalls = m_List.MakeDispatchCalls();
            m_Calls = m_List.m_DispatchCalls.Get();
            return static_cast<ferrox::Ref<BaseInvokableCall>*>(m_Calls->GetData());
        }
        ferrox::Ref<BaseInvokableCall>* end() const {
            return static_cast<ferrox::Ref<BaseInvokableCall>*>(m_Calls->GetData()) +
                   m_Calls->GetLength();
        }

    private:
        InvokableCallList& m_List;
        const std::uint32_t m_Outer;
        System::Array* m_Calls = nullptr;
    };
    std::int32_t Count() const;
    // True while a dispatch walks the list.
    bool Dispatching() const {
        return m_Dispatching != 0;
    }
    // Keeps `held` until the outermost dispatch under way returns (at once released when none
    // is). For an owner destroyed by one of its own listeners: it hands over its reference to
    // this list, and whatever else the dispatch still reaches through it.
    void KeepWhileDispatching(ferrox::Ref<System::Object> held);

private:
    template <class Pred> void RemoveRuntime(Pred matches);
    CallArray MakeDispatchCalls() const;
    // Drops the dispatch array after a change (kept aside while a dispatch walks it).
    void DropDispatchCalls();
    void ReleaseRetired();

    // Dispatches under way; whether m_Retired holds anything (kept apart from the count, which
    // is only ever written back as a scope found it). m_Retired: replaced dispatch arrays and
    // what an owner destroyed during a dispatch handed over (possibly the list's own last
    // reference), released when the outermost dispatch returns.
    std::uint32_t m_Dispatching = 0;
    bool m_HasRetired = false;
    std::vector<ferrox::Ref<System::Object>> m_Retired;
};

template <class... T> void InvokableCallOf<T...>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    DescribeMembers(builder);
}
template <class T> void CachedInvokableCall<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    DescribeMembers(builder);
}

} // namespace OndraEngine::Events

FERROX_GENERIC_SLOTN(OndraEngine::Events::OndraActionOf)
FERROX_GENERIC_SLOTN(OndraEngine::Events::InvokableCallOf)
FERROX_GENERIC_SLOT1(OndraEngine::Events::CachedInvokableCall)

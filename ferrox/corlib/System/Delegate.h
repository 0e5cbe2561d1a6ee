// Delegates and events: System.Delegate and System.MulticastDelegate hold (target, method)
// entries; Action, Func and EventHandler are typed delegate classes over them.
//
// An entry is made from a member function (Create<&C::Method>(target)), from a lambda without
// captures taking the target first (Bind(target, fn)), from a free function (Static(fn)), or
// from reflection (CreateDelegate over a method record). Captured references live in a script
// object passed as the target (a Closure or any class with reference fields), so they are
// counted and traced like every other field.
#pragma once

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace System {

#define FERROX_DELEGATE_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::Object>, m_target, ::ferrox::kFieldPrivate)                              \
    F(void*, m_methodRecord, ::ferrox::kFieldPrivate)                                              \
    F(void*, m_native, ::ferrox::kFieldPrivate)                                                    \
    F(void*, m_function, ::ferrox::kFieldPrivate)                                                  \
    F(ferrox::ArrayRef<ferrox::Ref<System::Delegate>>, m_invocationList, ::ferrox::kFieldPrivate)

class Delegate : public Object {
    FERROX_CLASS(Delegate, Object)
public:
    FERROX_DELEGATE_FIELDS(FERROX_DECLARE_FIELD)
    Delegate() = default;

    // The target and method of the (last) entry; the method is null for native entries.
    ferrox::Ref<Object> get_Target() const;
    const ferrox::Method* GetMethodRecord() const;
    // Same class and the same entries (target, method) in the same order.
    bool Equals(const Delegate* other) const;
    std::int32_t GetHashCode() const;
    // The single-entry delegates, in call order.
    std::vector<ferrox::Ref<Delegate>> GetInvocationList();
    // Invokes every entry with arguments as objects; returns the last entry's result.
    ferrox::ObjectRef DynamicInvoke(ferrox::ArrayRef<ferrox::Ref<Object>> args);

    // Either may be null. The result has the class of the first non-null operand.
    static ferrox::Ref<Delegate> Combine(Delegate* a, Delegate* b);
    // Removes the last occurrence of `value`'s entries from `source`; null when none remain.
    static ferrox::Ref<Delegate> Remove(Delegate* source, Delegate* value);
    // A delegate of `delegateClass` calling a method record (virtual methods dispatch on the
    // target). Raises ArgumentException when the class is no delegate class or the method is
    // missing, and ArgumentNullException for a null instance target.
    static ferrox::Ref<Delegate> CreateDelegate(const ferrox::Class* delegateClass, Object* target,
                                                const ferrox::Method* method);
    static ferrox::Ref<Delegate> CreateDelegate(const ferrox::Class* delegateClass, Object* target,
                                                std::string_view methodName);

    bool SameEntry(const Delegate& other) const noexcept;
    void CopyEntry(const Delegate& from);
};

class MulticastDelegate : public Delegate {
    FERROX_CLASS(MulticastDelegate, Delegate)
public:
    MulticastDelegate() = default;
};

class EventArgs : public Object {
    FERROX_CLASS(EventArgs, Object)
public:
    EventArgs() = default;
    static ferrox::Ref<EventArgs> Empty();
};

} // namespace System

namespace ferrox::corlib {

[[noreturn]] void RaiseDelegateException(ExceptionRef exception);

template <class T> void* ArgPointer(const T& value) {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (detail::IsRef<D>::value || detail::IsArrayRef<D>::value)
        return value.GetObject();
    else if constexpr (std::is_pointer_v<D> &&
                       std::is_base_of_v<System::Object, std::remove_pointer_t<D>>)
        return const_cast<System::Object*>(static_cast<const System::Object*>(value));
    else
        return const_cast<D*>(&value);
}

template <class R> R ResultFrom(const ObjectRef& result) {
    if constexpr (std::is_void_v<R>) {
        return;
    } else if constexpr (detail::IsRef<R>::value || detail::IsArrayRef<R>::value) {
        return R(static_cast<typename R::Element*>(result.Get()));
    } else {
        if (!result)
            return R{};
        return *static_cast<R*>(Unbox(result.Get()));
    }
}

// What every delegate type's Invoke and makers share, out of line: each of the many delegate
// types a unit names then instantiates only its own argument passing.
//
// Calls an entry made from a method record, the arguments as pointers to their values (a
// virtual method dispatches on the target); raises what the method raised.
ObjectRef InvokeMethodEntry(System::Delegate& entry, void* const* arguments);
// Makes `entry` call `native(function, target, ...)`.
void SetNativeEntry(System::Delegate& entry, System::Object* target, void* native, void* function);

// The entries of a combined delegate, held while they run: the list is immutable, and a
// handler that changes the event gives the event a new one, so the call goes on over this.
class InvocationSnapshot {
public:
    explicit InvocationSnapshot(const System::Delegate& combined);
    ~InvocationSnapshot();
    InvocationSnapshot(const InvocationSnapshot&) = delete;
    InvocationSnapshot& operator=(const InvocationSnapshot&) = delete;

    std::int32_t Count() const;
    System::Delegate& operator[](std::int32_t index) const;

private:
    ArrayRef<Ref<System::Delegate>> m_list;
};

// The typed part of a delegate class: Invoke and the ways to make one.
template <class Self, class R, class... A> class DelegateImpl : public System::MulticastDelegate {
public:
    using NativeFn = R (*)(void* function, System::Object* target, A... args);

    R Invoke(A... args) {
        if (!m_invocationList)
            return CallEntry(*this, args...);
        const InvocationSnapshot list(*this);
        const std::int32_t n = list.Count();
        for (std::int32_t i = 0; i + 1 < n; ++i)
            CallEntry(list[i], args...);
        return CallEntry(list[n - 1], args...);
    }

    // A delegate calling C::Fn on the target.
    template <auto Fn, class C> static Ref<Self> Create(const Ref<C>& target) {
        return Make(target.Get(), &MemberThunk<Fn, C>, nullptr);
    }
    // A delegate calling fn(target, args...); fn is a lambda without captures or a function.
    template <class C, class F> static Ref<Self> Bind(const Ref<C>& target, F fn) {
        using Fp = R (*)(C*, A...);
        Fp fp = fn;
        return Make(target.Get(), &BoundThunk<C>, reinterpret_cast<void*>(fp));
    }
    // A delegate calling fn(args...) without a target.
    template <class F> static Ref<Self> Static(F fn) {
        using Fp = R (*)(A...);
        Fp fp = fn;
        return Make(nullptr, &StaticThunk, reinterpret_cast<void*>(fp));
    }

    // Registers the class's Invoke method (used by DynamicInvoke and reflection).
    static void DescribeInvoke(ClassBuilder& builder) {
        builder.Def<&DelegateImpl::Invoke>("Invoke");
    }

private:
    // What the makers above share, once per delegate type rather than once per target method.
    static Ref<Self> Make(System::Object* target, NativeFn native, void* function) {
        Ref<Self> d = New<Self>();
        SetNativeEntry(*d, target, reinterpret_cast<void*>(native), function);
        return d;
    }
    static R CallEntry(System::Delegate& entry, A... args) {
        if (entry.m_native)
            return reinterpret_cast<NativeFn>(entry.m_native)(entry.m_function,
                                                              entry.m_target.Get(), args...);
        void* pointers[sizeof...(A) + 1] = {ArgPointer(args)...};
        return ResultFrom<R>(InvokeMethodEntry(entry, pointers));
    }
    template <auto Fn, class C> static R MemberThunk(void*, System::Object* target, A... args) {
        if (!target)
            RaiseNullReference();
        return (static_cast<C*>(target)->*Fn)(args...);
    }
    template <class C> static R BoundThunk(void* function, System::Object* target, A... args) {
        return reinterpret_cast<R (*)(C*, A...)>(function)(static_cast<C*>(target), args...);
    }
    static R StaticThunk(void* function, System::Object*, A... args) {
        return reinterpret_cast<R (*)(A...)>(function)(args...);
    }
};

// Class record of a closed delegate template, named after its definition ("Action`1").
Class* MakeDelegateClass(const char* name, std::size_t size, RawFactoryFn factory,
                         void (*describe)(ClassBuilder&), std::vector<const Class*> args);

} // namespace ferrox::corlib

namespace System {

// Action, Action`1 .. Action`4: no result.
template <class... A>
class Action final : public ferrox::corlib::DelegateImpl<Action<A...>, void, A...> {
    FERROX_CLASS(Action, MulticastDelegate)
public:
    Action() = default;
    static ferrox::Class* FerroxMakeClass() {
        static const std::string name =
            sizeof...(A) == 0 ? std::string("Action") : "Action`" + std::to_string(sizeof...(A));
        return ferrox::corlib::MakeDelegateClass(
            name.c_str(), sizeof(Action), &ferrox::ObjectAccess::RawFactory<Action>,
            &Action::DescribeInvoke, {ferrox::corlib::TypeArgClassOf<A>()...});
    }
};

// Func`1 .. Func`5: the result type comes first here (Func<R, A...>).
template <class R, class... A>
class Func final : public ferrox::corlib::DelegateImpl<Func<R, A...>, R, A...> {
    FERROX_CLASS(Func, MulticastDelegate)
public:
    Func() = default;
    static ferrox::Class* FerroxMakeClass() {
        static const std::string name = "Func`" + std::to_string(sizeof...(A) + 1);
        return ferrox::corlib::MakeDelegateClass(
            name.c_str(), sizeof(Func), &ferrox::ObjectAccess::RawFactory<Func>,
            &Func::DescribeInvoke,
            {ferrox::corlib::TypeArgClassOf<A>()..., ferrox::corlib::TypeArgClassOf<R>()});
    }
};

// Predicate`1 and Comparison`1, as the collections take them.
template <class T> using Predicate = Func<bool, T>;
template <class T> using Comparison = Func<std::int32_t, T, T>;

class EventHandler final
    : public ferrox::corlib::DelegateImpl<EventHandler, void, ferrox::Ref<Object>,
                                          ferrox::Ref<EventArgs>> {
    FERROX_CLASS(EventHandler, MulticastDelegate)
public:
    EventHandler() = default;
};

} // namespace System

FERROX_GENERIC_SLOTN(System::Action)
template <class R, class... A> struct ferrox::ClassSlot<System::Func<R, A...>> {
    static inline ::ferrox::corlib::LazyClass<System::Func<R, A...>> value;
};

namespace ferrox::corlib {

// Typed Combine and Remove for event fields: `m_OnDone = Combine(m_OnDone, handler)`.
template <class D> Ref<D> Combine(const Ref<D>& a, const Ref<D>& b) {
    Ref<System::Delegate> combined = System::Delegate::Combine(a.Get(), b.Get());
    return Ref<D>(static_cast<D*>(combined.Get()));
}
template <class D> Ref<D> Remove(const Ref<D>& source, const Ref<D>& value) {
    Ref<System::Delegate> rest = System::Delegate::Remove(source.Get(), value.Get());
    return Ref<D>(static_cast<D*>(rest.Get()));
}

// A closure object: the references a lambda captures, counted and traced as array elements.
class Closure;

void RegisterDelegateClasses(Image& image);

} // namespace ferrox::corlib

namespace System::Runtime::CompilerServices {

#define FERROX_CLOSURE_FIELDS(F)                                                                   \
    F(ferrox::ArrayRef<ferrox::Ref<System::Object>>, m_Captured, ::ferrox::kFieldPublic)

class Closure final : public Object {
    FERROX_CLASS(Closure, Object)
public:
    FERROX_CLOSURE_FIELDS(FERROX_DECLARE_FIELD)
    Closure() = default;
    template <class T> T* Get(std::int32_t index) const {
        return static_cast<T*>(m_Captured[index].Get());
    }
};

// Captures references for a lambda: Bind(Capture(a, b), [](Closure* c, ...) { ... }).
template <class... X> ferrox::Ref<Closure> Capture(const ferrox::Ref<X>&... refs) {
    ferrox::Ref<Closure> closure = ferrox::New<Closure>();
    closure->m_Captured =
        ferrox::ArrayRef<ferrox::Ref<Object>>::New(static_cast<std::int32_t>(sizeof...(X)));
    std::int32_t i = 0;
    ((closure->m_Captured[i++] = ferrox::Ref<Object>(refs)), ...);
    return closure;
}

} // namespace System::Runtime::CompilerServices

// Invoke thunks: one noexcept function per registered method, generated from its C++ signature.
// Included by registration sources only (ClassBuilder::Def is defined here).
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Threads.h"

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace ferrox {

[[noreturn]] void RaiseTargetMismatch(const System::Object* target, const Class* expected);

namespace detail {

// Stores the exception being handled into `out` (when not null): a script exception as it is,
// std::bad_alloc as System.OutOfMemoryException, another std::exception as System.Exception.
void CaptureCurrentException(ExceptionRef* out) noexcept;

// The target of an instance method as its class: null raises NullReferenceException, an object
// of another class InvalidCastException. Out of line but for the cast, since every class
// registering a method instantiates it.
System::Object* CheckTarget(const Method* method, System::Object* target);
System::Object* CheckTargetNotNull(System::Object* target);

template <class C> C* TargetAs(const Method* method, System::Object* target) {
    if constexpr (std::is_base_of_v<System::Object, C>) {
        // The target of exactly the method's class is checked inline; null, a subclass or
        // another class go to the full check.
        if (target && target->GetClass() == method->parent) [[likely]]
            return static_cast<C*>(target);
        return static_cast<C*>(CheckTarget(method, target));
    } else {
        C* self = dynamic_cast<C*>(CheckTargetNotNull(target));
        if (!self)
            RaiseTargetMismatch(target, method->parent);
        return self;
    }
}

// Unpacks one argument pointer into the parameter's C++ type.
template <class T> decltype(auto) Arg(void* p) {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (IsArrayRef<D>::value) {
        return D(static_cast<System::Array*>(static_cast<System::Object*>(p)));
    } else if constexpr (IsRef<D>::value) {
        return D(static_cast<typename D::Element*>(static_cast<System::Object*>(p)));
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<System::Object, std::remove_pointer_t<D>>) {
        return static_cast<D>(static_cast<System::Object*>(p));
    } else if constexpr (std::is_pointer_v<D>) {
        return static_cast<D>(p); // by-reference value parameter
    } else if constexpr (std::is_same_v<D, bool>) {
        return *static_cast<const unsigned char*>(p) != 0;
    } else {
        return static_cast<std::add_lvalue_reference_t<D>>(*static_cast<D*>(p));
    }
}

template <class R> ObjectRef Result(R&& value) {
    using D = std::remove_cv_t<std::remove_reference_t<R>>;
    // Arrays are references too: a returned array (or null) is handed on, never boxed.
    if constexpr (IsRef<D>::value || IsArrayRef<D>::value) {
        return ObjectRef(value.GetObject());
    } else if constexpr (std::is_pointer_v<D>) {
        static_assert(std::is_base_of_v<System::Object, std::remove_pointer_t<D>>);
        return ObjectRef(const_cast<System::Object*>(static_cast<const System::Object*>(value)));
    } else if constexpr (std::is_trivially_copyable_v<D>) {
        // Reused when the caller dropped the last one (see BoxResult).
        return BoxResult(value);
    } else {
        return BoxValue(ClassOf<D>(), &value);
    }
}

// Results the unboxed thunk hands over as they are: nothing, or a value of a value class.
template <class R>
inline constexpr bool kUnboxedResult = [] {
    using D = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_void_v<R>)
        return true;
    else
        return !IsRef<D>::value && !IsArrayRef<D>::value && !std::is_pointer_v<D> &&
               std::is_trivially_copyable_v<D>;
}();

template <class R, class F> void StoreResult(void* result, F&& call) {
    if constexpr (std::is_void_v<R>) {
        call();
    } else {
        using D = std::remove_cv_t<std::remove_reference_t<R>>;
        const D value = call();
        if (result)
            std::memcpy(result, &value, sizeof(D));
    }
}

template <class F> struct FnTraits;

template <class C, class R, class... A> struct MemberTraits {
    using Base = MemberTraits;
    using Ret = R;
    template <auto Fn, std::size_t... I>
    static ObjectRef Call(const Method* m, System::Object* t, void* const* args) {
        C* self = TargetAs<C>(m, t);
        if constexpr (std::is_void_v<R>) {
            (self->*Fn)(Arg<A>(args[I])...);
            return {};
        } else {
            return Result<R>((self->*Fn)(Arg<A>(args[I])...));
        }
    }
    template <auto Fn, std::size_t... I>
    static void CallInto(const Method* m, System::Object* t, void* const* args, void* result) {
        C* self = TargetAs<C>(m, t);
        StoreResult<R>(result, [&]() -> R { return (self->*Fn)(Arg<A>(args[I])...); });
    }
    static constexpr std::size_t kCount = sizeof...(A);
};

template <class R, class... A> struct FreeTraits {
    using Base = FreeTraits;
    using Ret = R;
    template <auto Fn, std::size_t... I>
    static ObjectRef Call(const Method*, System::Object*, void* const* args) {
        if constexpr (std::is_void_v<R>) {
            Fn(Arg<A>(args[I])...);
            return {};
        } else {
            return Result<R>(Fn(Arg<A>(args[I])...));
        }
    }
    template <auto Fn, std::size_t... I>
    static void CallInto(const Method*, System::Object*, void* const* args, void* result) {
        StoreResult<R>(result, [&]() -> R { return Fn(Arg<A>(args[I])...); });
    }
    static constexpr std::size_t kCount = sizeof...(A);
};

template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> : MemberTraits<C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : MemberTraits<const C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : MemberTraits<C, R, A...> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : MemberTraits<const C, R, A...> {};
template <class R, class... A> struct FnTraits<R (*)(A...)> : FreeTraits<R, A...> {};
template <class R, class... A> struct FnTraits<R (*)(A...) noexcept> : FreeTraits<R, A...> {};

// What every thunk does around its method's call: clears the exception slot, records the frame
// for stack traces, and turns whatever the call throws into the slot's script exception, then
// returns `raised`.
template <class R, class Call>
R GuardCall(const Method* method, ExceptionRef* exception, R raised, Call&& call) noexcept {
    if (exception && *exception)
        exception->Reset();
    FrameScope frame(method);
    try {
        return call();
    } catch (...) {
        CaptureCurrentException(exception);
        return raised;
    }
}

// A method's call with its arguments unpacked, and the unboxed form.
using UnpackedCallFn = ObjectRef (*)(const Method*, System::Object*, void* const*);
using UnpackedCallIntoFn = void (*)(const Method*, System::Object*, void* const*, void*);

// The guards compiled once, for the unoptimised thunks below.
ObjectRef InvokeGuarded(UnpackedCallFn call, const Method* method, System::Object* target,
                        void* const* args, ExceptionRef* exception) noexcept;
bool InvokeValueGuarded(UnpackedCallIntoFn call, const Method* method, System::Object* target,
                        void* const* args, void* result, ExceptionRef* exception) noexcept;

template <auto Fn, std::size_t... I>
consteval UnpackedCallFn UnpackedCallOf(std::index_sequence<I...>) {
    return &FnTraits<decltype(Fn)>::template Call<Fn, I...>;
}
template <auto Fn, std::size_t... I>
consteval UnpackedCallIntoFn UnpackedCallIntoOf(std::index_sequence<I...>) {
    return &FnTraits<decltype(Fn)>::template CallInto<Fn, I...>;
}
template <auto Fn>
inline constexpr UnpackedCallFn kUnpackedCallOf =
    UnpackedCallOf<Fn>(std::make_index_sequence<FnTraits<decltype(Fn)>::kCount>());
template <auto Fn>
inline constexpr UnpackedCallIntoFn kUnpackedCallIntoOf =
    UnpackedCallIntoOf<Fn>(std::make_index_sequence<FnTraits<decltype(Fn)>::kCount>());

// One per registered method. Optimised, the guard is inlined around the method's call, as fast
// as a call through a pointer gets; unoptimised, every template instance is code of its own
// (hundreds per describing unit), so the thunk only hands its call to the guard compiled once.
// Either way the same steps run in the same order.
template <auto Fn>
ObjectRef Thunk(const Method* method, System::Object* target, void* const* args,
                ExceptionRef* exception) noexcept {
#ifdef __OPTIMIZE__
    return GuardCall(method, exception, ObjectRef{},
                     [&] { return kUnpackedCallOf<Fn>(method, target, args); });
#else
    return InvokeGuarded(kUnpackedCallOf<Fn>, method, target, args, exception);
#endif
}

// The unboxed form of Thunk, for methods whose results need no box. A void method has no
// other: its boxed thunk already makes nothing.
template <auto Fn>
bool ValueThunk(const Method* method, System::Object* target, void* const* args, void* result,
                ExceptionRef* exception) noexcept {
#ifdef __OPTIMIZE__
    return GuardCall(method, exception, false, [&] {
        kUnpackedCallIntoOf<Fn>(method, target, args, result);
        return true;
    });
#else
    return InvokeValueGuarded(kUnpackedCallIntoOf<Fn>, method, target, args, result, exception);
#endif
}

template <auto Fn>
inline constexpr InvokeValueFn kValueThunkOf = [] {
    using R = typename FnTraits<decltype(Fn)>::Ret;
    if constexpr (std::is_void_v<R> || !kUnboxedResult<R>)
        return InvokeValueFn{nullptr};
    else
        return InvokeValueFn{&ValueThunk<Fn>};
}();

// The method's record from its signature: one per signature, shared by every method that has it.
template <bool Instance, class R, class... A>
Method& AddMethodOfSignature(ClassBuilder& builder, const char* name, std::uint32_t flags,
                             InvokeFn invoke, InvokeValueFn invokeValue) {
    return builder.AddMethod(name, {kTypeOf<A>...}, kTypeOf<R>,
                             flags | (Instance ? 0u : kMethodStatic), invoke, invokeValue);
}
template <class Traits> struct SignatureOf;
template <class C, class R, class... A> struct SignatureOf<MemberTraits<C, R, A...>> {
    static constexpr auto kAdd = &AddMethodOfSignature<true, R, A...>;
};
template <class R, class... A> struct SignatureOf<FreeTraits<R, A...>> {
    static constexpr auto kAdd = &AddMethodOfSignature<false, R, A...>;
};

} // namespace detail

template <auto Fn> Method& ClassBuilder::Def(const char* name, std::uint32_t flags) {
    using Traits = typename detail::FnTraits<decltype(Fn)>::Base;
    return detail::SignatureOf<Traits>::kAdd(*this, name, flags, &detail::Thunk<Fn>,
                                             detail::kValueThunkOf<Fn>);
}

} // namespace ferrox

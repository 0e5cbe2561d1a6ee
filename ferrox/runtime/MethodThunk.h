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

template <class C> C* TargetAs(const Method* method, System::Object* target) {
    if (!target)
        RaiseNullReference();
    if constexpr (std::is_base_of_v<System::Object, C>) {
        if (target->GetClass() != method->parent &&
            !IsSubclassOf(target->GetClass(), method->parent))
            RaiseTargetMismatch(target, method->parent);
        return static_cast<C*>(target);
    } else {
        C* self = dynamic_cast<C*>(target);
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
    using Ret = R;
    static constexpr bool kInstance = true;
    static std::vector<Type> Params() { return {TypeOf<A>()...}; }
    template <auto Fn, std::size_t... I>
    static ObjectRef Call(const Method* m, System::Object* t, void* const* args,
                          std::index_sequence<I...>) {
        C* self = TargetAs<C>(m, t);
        if constexpr (std::is_void_v<R>) {
            (self->*Fn)(Arg<A>(args[I])...);
            return {};
        } else {
            return Result<R>((self->*Fn)(Arg<A>(args[I])...));
        }
    }
    template <auto Fn, std::size_t... I>
    static void CallInto(const Method* m, System::Object* t, void* const* args, void* result,
                         std::index_sequence<I...>) {
        C* self = TargetAs<C>(m, t);
        StoreResult<R>(result, [&]() -> R { return (self->*Fn)(Arg<A>(args[I])...); });
    }
    static constexpr std::size_t kCount = sizeof...(A);
};

template <class R, class... A> struct FreeTraits {
    using Ret = R;
    static constexpr bool kInstance = false;
    static std::vector<Type> Params() { return {TypeOf<A>()...}; }
    template <auto Fn, std::size_t... I>
    static ObjectRef Call(const Method*, System::Object*, void* const* args,
                          std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            Fn(Arg<A>(args[I])...);
            return {};
        } else {
            return Result<R>(Fn(Arg<A>(args[I])...));
        }
    }
    template <auto Fn, std::size_t... I>
    static void CallInto(const Method*, System::Object*, void* const* args, void* result,
                         std::index_sequence<I...>) {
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

template <auto Fn>
ObjectRef Thunk(const Method* method, System::Object* target, void* const* args,
                ExceptionRef* exception) noexcept {
    using Traits = FnTraits<decltype(Fn)>;
    if (exception && *exception)
        exception->Reset();
    FrameScope frame(method);
    try {
        return Traits::template Call<Fn>(method, target, args,
                                         std::make_index_sequence<Traits::kCount>());
    } catch (...) {
        CaptureCurrentException(exception);
        return {};
    }
}

// The unboxed form of Thunk, for methods whose results need no box. A void method has no
// other: its boxed thunk already makes nothing.
template <auto Fn>
bool ValueThunk(const Method* method, System::Object* target, void* const* args, void* result,
                ExceptionRef* exception) noexcept {
    using Traits = FnTraits<decltype(Fn)>;
    if (exception && *exception)
        exception->Reset();
    FrameScope frame(method);
    try {
        Traits::template CallInto<Fn>(method, target, args, result,
                                      std::make_index_sequence<Traits::kCount>());
        return true;
    } catch (...) {
        CaptureCurrentException(exception);
        return false;
    }
}

template <auto Fn> constexpr InvokeValueFn ValueThunkFor() {
    using R = typename FnTraits<decltype(Fn)>::Ret;
    if constexpr (std::is_void_v<R> || !kUnboxedResult<R>)
        return nullptr;
    else
        return &ValueThunk<Fn>;
}

} // namespace detail

template <auto Fn> Method& ClassBuilder::Def(const char* name, std::uint32_t flags) {
    using Traits = detail::FnTraits<decltype(Fn)>;
    return AddMethod(name, Traits::Params(), TypeOf<typename Traits::Ret>(),
                     flags | (Traits::kInstance ? 0u : kMethodStatic), &detail::Thunk<Fn>,
                     detail::ValueThunkFor<Fn>());
}

} // namespace ferrox

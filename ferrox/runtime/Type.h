// Type descriptions of fields, parameters and results, derived from the C++ declaration.
#pragma once

#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/Ref.h"

#include <cstdint>
#include <type_traits>

namespace System {
class String;
class Array;
} // namespace System

namespace ferrox {

class Class;
template <class E> class ArrayRef;

using ClassGetter = const Class* (*)() noexcept;

// A type: its element-type code and the class it names. For one-dimensional arrays the class
// is the element class (the array class itself comes from ArrayClassOf). The class is read
// lazily so that a field may name a class registered after its own.
struct Type {
    TypeCode code = TypeCode::Void;
    bool weak = false; // a weak reference field: not traced, not counted
    ClassGetter getClass = nullptr;
    const Class* cls = nullptr; // for classes made at run time (array classes)

    const Class* GetClassOrElementClass() const noexcept {
        return cls ? cls : getClass ? getClass() : nullptr;
    }
    bool IsReference() const noexcept { return IsReferenceCode(code) && !weak; }
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsArrayRef : std::false_type {};
template <class E> struct IsArrayRef<ArrayRef<E>> : std::true_type {};
template <class T> struct IsWeakRef : std::false_type {};
template <class T> struct IsWeakRef<WeakRef<T>> : std::true_type {};

template <class T> constexpr TypeCode PrimitiveCode() {
    if constexpr (std::is_same_v<T, void>)
        return TypeCode::Void;
    else if constexpr (std::is_same_v<T, bool>)
        return TypeCode::Boolean;
    else if constexpr (std::is_same_v<T, char16_t>)
        return TypeCode::Char;
    else if constexpr (std::is_same_v<T, std::int8_t>)
        return TypeCode::I1;
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return TypeCode::U1;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return TypeCode::I2;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return TypeCode::U2;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return TypeCode::I4;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return TypeCode::U4;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return TypeCode::I8;
    else if constexpr (std::is_same_v<T, std::uint64_t>)
        return TypeCode::U8;
    else if constexpr (std::is_same_v<T, float>)
        return TypeCode::R4;
    else if constexpr (std::is_same_v<T, double>)
        return TypeCode::R8;
    else if constexpr (std::is_same_v<T, void*>)
        return TypeCode::IntPtr;
    else
        return TypeCode::End;
}

template <class X> constexpr TypeCode ReferenceCode() {
    if constexpr (std::is_same_v<X, System::String>)
        return TypeCode::String;
    else if constexpr (std::is_same_v<X, System::Object>)
        return TypeCode::Object;
    else
        return TypeCode::Class;
}
} // namespace detail

// The type of a C++ declaration: primitives, enumerations, value structs, Ref<X> (and X* for
// parameters), WeakRef<X>, ArrayRef<E>.
template <class T> constexpr Type TypeOf() {
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (detail::PrimitiveCode<D>() != TypeCode::End) {
        return Type{detail::PrimitiveCode<D>(), false, &ClassOf<D>, nullptr};
    } else if constexpr (detail::IsArrayRef<D>::value) {
        return Type{TypeCode::SzArray, false, &ClassOf<typename D::ElementClassType>, nullptr};
    } else if constexpr (detail::IsRef<D>::value) {
        using X = typename D::Element;
        return Type{detail::ReferenceCode<X>(), false, &ClassOf<X>, nullptr};
    } else if constexpr (detail::IsWeakRef<D>::value) {
        return Type{TypeCode::Class, true, &ClassOf<typename D::Element>, nullptr};
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<System::Object, std::remove_pointer_t<D>>) {
        using X = std::remove_cv_t<std::remove_pointer_t<D>>;
        return Type{detail::ReferenceCode<X>(), false, &ClassOf<X>, nullptr};
    } else if constexpr (std::is_pointer_v<D>) {
        // A pointer to a value is a by-reference parameter of the value's type.
        return TypeOf<std::remove_pointer_t<D>>();
    } else {
        static_assert(std::is_enum_v<D> || std::is_standard_layout_v<D>,
                      "value types must be standard-layout structs or enumerations");
        return Type{TypeCode::ValueType, false, &ClassOf<D>, nullptr};
    }
}

// TypeOf<T>() as a constant, for code that records types at run time (the method records): read
// without a call, and without an instantiated function per type.
template <class T> inline constexpr Type kTypeOf = TypeOf<T>();

} // namespace ferrox

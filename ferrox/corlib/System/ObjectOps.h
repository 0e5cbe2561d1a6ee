// System.Object's virtual members for any object: Equals, GetHashCode, ToString, GetType.
// Strings compare by content, boxed values by value, enumerations print their names; a class
// that registers its own "Equals", "GetHashCode" or "ToString" method gets it called; other
// objects compare by identity and print their class's full name.
#pragma once

#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

namespace System {
class Type;
}

namespace ferrox::corlib {

bool ObjectEquals(System::Object* a, System::Object* b);
std::int32_t ObjectHashCode(System::Object* obj);
// Invariant-culture text of an object; "" for null.
StringRef ObjectToString(System::Object* obj);
std::string ObjectToUtf8(System::Object* obj);
Ref<System::Type> GetType(const System::Object* obj);
// Ordinal comparison of two strings (null first).
std::int32_t CompareOrdinal(const System::String* a, const System::String* b) noexcept;

// A value as an object: references as they are, values boxed.
template <class T> ObjectRef ToObject(const T& value) {
    if constexpr (detail::IsRef<T>::value || detail::IsArrayRef<T>::value)
        return ObjectRef(value.GetObject());
    else
        return Box(value);
}

[[noreturn]] void RaiseCastFromObject(System::Object* obj, const Class* to);

// An object as a value: references checked against the class, boxes unboxed. Null gives the
// default value for references and raises NullReferenceException for values.
template <class T> T FromObject(System::Object* obj) {
    if constexpr (detail::IsRef<T>::value || detail::IsArrayRef<T>::value) {
        using X = typename T::Element;
        if (obj && !std::is_same_v<X, System::Object> && !IsInstanceOf(obj, ClassOf<X>()) &&
            !(detail::IsArrayRef<T>::value && obj->GetClass()->IsArray()))
            RaiseCastFromObject(obj, ClassOf<X>());
        return T(static_cast<X*>(obj));
    } else {
        return UnboxAs<T>(obj);
    }
}

// As FromObject, taking over the caller's count on a reference instead of adding one of its own.
template <class T> T FromObject(ObjectRef&& obj) {
    if constexpr (detail::IsRef<T>::value) {
        using X = typename T::Element;
        System::Object* raw = obj.Get();
        if (raw && !std::is_same_v<X, System::Object> && !IsInstanceOf(raw, ClassOf<X>()))
            RaiseCastFromObject(raw, ClassOf<X>());
        return T::Adopt(static_cast<X*>(obj.Detach()));
    } else {
        return FromObject<T>(obj.Get());
    }
}

// Default equality and hashing of collection elements and keys.
template <class T> struct DefaultEquality {
    static std::uint32_t Hash(const T& value) {
        if constexpr (std::is_same_v<T, Ref<System::String>>) {
            return value ? static_cast<std::uint32_t>(value->GetHashCode()) : 0u;
        } else if constexpr (detail::IsRef<T>::value || detail::IsArrayRef<T>::value) {
            return static_cast<std::uint32_t>(ObjectHashCode(value.GetObject()));
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            auto bits = static_cast<std::uint64_t>(value);
            return static_cast<std::uint32_t>(bits ^ (bits >> 32));
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<std::uint32_t>(std::hash<T>()(value == 0 ? T(0) : value));
        } else {
            static_assert(std::is_trivially_copyable_v<T>);
            std::uint32_t h = 2166136261u;
            const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
            for (std::size_t i = 0; i < sizeof(T); ++i)
                h = (h ^ bytes[i]) * 16777619u;
            return h;
        }
    }
    static bool Equal(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, Ref<System::String>>) {
            return a.Get() == b.Get() || (a && b && a->Equals(b.Get()));
        } else if constexpr (detail::IsRef<T>::value || detail::IsArrayRef<T>::value) {
            return a.GetObject() == b.GetObject() || ObjectEquals(a.GetObject(), b.GetObject());
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return a == b;
        } else {
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        }
    }
};

// Default ordering (List.Sort, SortedDictionary): numbers by value, strings ordinally.
template <class T> std::int32_t DefaultCompare(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, Ref<System::String>>) {
        return CompareOrdinal(a.Get(), b.Get());
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        return a < b ? -1 : (b < a ? 1 : 0);
    } else {
        static_assert(std::is_arithmetic_v<T>, "no default ordering: pass a comparison");
        return 0;
    }
}

} // namespace ferrox::corlib

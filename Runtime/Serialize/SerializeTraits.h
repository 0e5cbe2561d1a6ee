#pragma once
// Compile-time classification of transferred field types shared by the transfer objects.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "Core/Containers/DynamicArray.h"

template <class T>
inline constexpr bool kIsBasicValue = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> inline constexpr bool kIsStdVector = IsStdVector<T>::value;

template <class T> struct IsDynamicArray : std::false_type {};
template <class T> struct IsDynamicArray<DynamicArray<T>> : std::true_type {};
template <class T> inline constexpr bool kIsDynamicArray = IsDynamicArray<T>::value;

// Fields stored as an int32 element count followed by the elements.
template <class T> inline constexpr bool kIsArrayField = kIsStdVector<T> || kIsDynamicArray<T>;
template <class T> struct ArrayFieldElementOf { using type = typename T::value_type; };
template <class T> struct ArrayFieldElementOf<DynamicArray<T>> { using type = T; };
template <class T> using ArrayFieldElement = typename ArrayFieldElementOf<T>::type;

// Type-tree type name of a plain value.
template <class T> constexpr const char* BasicTypeName() {
    if constexpr (std::is_enum_v<T>)
        return BasicTypeName<std::underlying_type_t<T>>();
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 1)
        return "SInt8";
    else if constexpr (sizeof(T) == 1)
        return "UInt8";
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 2)
        return "SInt16";
    else if constexpr (sizeof(T) == 2)
        return "UInt16";
    else if constexpr (std::is_signed_v<T> && sizeof(T) == 4)
        return "int";
    else if constexpr (sizeof(T) == 4)
        return "unsigned int";
    else if constexpr (std::is_signed_v<T>)
        return "SInt64";
    else
        return "UInt64";
}

// Smallest number of stream bytes one element of T occupies; bounds element counts read
// from a stream against the bytes that remain.
template <class T> constexpr size_t MinimumStreamSize() {
    if constexpr (kIsBasicValue<T>)
        return sizeof(T);
    else
        return 1;
}

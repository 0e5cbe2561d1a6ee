// Script names of enumerations and value structs, written once at their declaration. Very light
// (no run-time headers): the engine's shared value types include it.
#pragma once

#include <type_traits>

namespace ferrox {
namespace detail {
// The argument of the FerroxScriptName function that FERROX_ENUM and FERROX_VALUE_TYPE define
// beside the type; argument-dependent lookup finds it in the type's own namespace.
template <class T> struct ScriptNameTag {};
} // namespace detail

// True when T's script name was declared with FERROX_ENUM or FERROX_VALUE_TYPE.
template <class T>
concept DeclaresScriptName = requires {
    FerroxScriptName(detail::ScriptNameTag<T>{});
};

// The script name declared for T: the plain C++ name written in its FERROX_ENUM or
// FERROX_VALUE_TYPE line.
template <class T>
requires DeclaresScriptName<T>
constexpr const char* ScriptNameOf() noexcept {
    return FerroxScriptName(detail::ScriptNameTag<T>{});
}
} // namespace ferrox

// After an enumeration, at namespace scope in the enumeration's own namespace:
//
//   enum class Rank : std::int32_t { Rookie = 0, Veteran = 1 };
//   FERROX_ENUM(Rank);
//
// Self_ is the plain name: it is also the script name that RegisterEnum<E>(image, ns) registers.
#define FERROX_ENUM(Self_)                                                                         \
    constexpr const char* FerroxScriptName(::ferrox::detail::ScriptNameTag<Self_>) noexcept {      \
        return #Self_;                                                                             \
    }                                                                                              \
    static_assert(::std::is_enum_v<Self_>, "FERROX_ENUM names an enumeration")

// After a value struct (standard layout, trivially copyable), at namespace scope in its own
// namespace: FERROX_VALUE_TYPE(Vector3); RegisterValueType<V>(image, ns, describe) registers it
// under that name.
#define FERROX_VALUE_TYPE(Self_)                                                                   \
    constexpr const char* FerroxScriptName(::ferrox::detail::ScriptNameTag<Self_>) noexcept {      \
        return #Self_;                                                                             \
    }                                                                                              \
    static_assert(::std::is_standard_layout_v<Self_> && ::std::is_trivially_copyable_v<Self_>,     \
                  "FERROX_VALUE_TYPE names a standard-layout, trivially copyable struct")

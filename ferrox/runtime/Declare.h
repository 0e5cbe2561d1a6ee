// Macros that declare a script class in its header. Light: include this, not ClassBuilder.h.
#pragma once

#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/Type.h"

#include <type_traits>

namespace ferrox {
class ClassBuilder;
class Image;

namespace detail {
// Converts to the ScriptClassTag of every class but T, so that the search below leaves T's own
// FerroxNearestScriptClass friend out.
template <class T> struct AnyScriptClassBut {
    template <class U>
    requires(!std::is_same_v<U, T>) operator ScriptClassTag<U>() const noexcept { return {}; }
};
template <class T> struct NearestScriptBase { using type = void; };
template <class T>
requires requires {
    FerroxNearestScriptClass(static_cast<T*>(nullptr), AnyScriptClassBut<T>{});
}
struct NearestScriptBase<T> {
    using type = std::remove_pointer_t<decltype(FerroxNearestScriptClass(static_cast<T*>(nullptr),
                                                                         AnyScriptClassBut<T>{}))>;
};
} // namespace detail

// The nearest class among T's proper bases that is a script class (declares FERROX_CLASS, or
// is System::Object); void for System::Object itself. The friends of all of T's bases are found
// by argument-dependent lookup, and the conversion of T* to the nearest base is the best match.
template <class T> using ScriptParentOf = typename detail::NearestScriptBase<T>::type;

// True when Base is what FERROX_CLASS(T, Base) must name: T's direct script base.
template <class T>
inline constexpr bool kDeclaresDirectScriptBase =
    std::is_same_v<typename T::FerroxBase, ScriptParentOf<T>>;
} // namespace ferrox

// First line of a script class body. Names the class and its script base class, and declares
// the describe function (defined in the class's .cpp with FERROX_DESCRIBE) that records the
// class's fields and methods. Leaves the access at private.
//
// Self_ is the plain class name: it is also the script name (FerroxName) that
// RegisterClass<T>(image, ns) registers. Base_ must be the nearest script class among the
// class's bases; RegisterClass checks it at compile time. The friend below is found only by
// argument-dependent lookup: overload resolution over the friends of a class's bases picks the
// most derived one, which is how that check finds the real direct script base.
#define FERROX_CLASS(Self_, Base_)                                                                 \
public:                                                                                            \
    using FerroxSelf = Self_;                                                                      \
    using FerroxBase = Base_;                                                                      \
    static constexpr const char* FerroxName = #Self_;                                              \
    static void FerroxDescribe(::ferrox::ClassBuilder& builder);                                   \
    friend constexpr Self_* FerroxNearestScriptClass(Self_*,                                       \
                                                     ::ferrox::detail::ScriptClassTag<Self_>) {    \
        return nullptr;                                                                            \
    }                                                                                              \
                                                                                                   \
private:

// First line of a script interface: a plain abstract C++ class, not derived from System::Object.
#define FERROX_INTERFACE(Self_)                                                                    \
public:                                                                                            \
    using FerroxSelf = Self_;                                                                      \
    using FerroxBase = void;                                                                       \
    static constexpr const char* FerroxName = #Self_;                                              \
    static void FerroxDescribe(::ferrox::ClassBuilder& builder);                                   \
                                                                                                   \
private:

// A class's instance fields are written once, as an X-macro list of F(type, name, flags):
//
//   #define DEMO_PLAYER_FIELDS(F) F(std::int32_t, m_Level, ferrox::kFieldPublic)
//                                 F(ferrox::Ref<System::String>, m_Name, ferrox::kFieldPrivate)
// (one entry per line, each line but the last ending in a backslash).
//
// The class body expands it with FERROX_DECLARE_FIELD (members, zero-initialised) and the
// describe function with FERROX_RECORD_FIELD (the field records, offsets from the C++ layout).
// This is the only form of field list: a class with a single field writes a one-entry list.
#define FERROX_DECLARE_FIELD(type_, name_, flags_) type_ name_{};

#define FERROX_DESCRIBE(Class_) void Class_::FerroxDescribe(::ferrox::ClassBuilder& builder)

// Records the member function Name_ of the class being described (inside its describe
// function), under its C++ name, so the name is written once:
//
//   FERROX_METHOD(builder, get_Count);                          // "get_Count"
//   FERROX_METHOD(builder, Speak, ferrox::kMethodVirtual);      // "Speak", virtual
//
// Static member functions are recorded as static methods. Where the script name is not the
// C++ name (".ctor", an overload picked with static_cast, a name C++ cannot spell), write
// builder.Def<&Class::Function>("ScriptName", flags) instead.
#define FERROX_METHOD(builder_, Name_, ...)                                                        \
    (builder_).Def<&FerroxSelf::Name_>(#Name_ __VA_OPT__(, ) __VA_ARGS__)

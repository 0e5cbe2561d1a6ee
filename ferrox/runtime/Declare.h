// Macros that declare a script class in its header. Light: include this, not ClassBuilder.h.
#pragma once

#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/Type.h"

namespace ferrox {
class ClassBuilder;
class Image;
} // namespace ferrox

// First line of a script class body. Names the class and its script base class, and declares
// the describe function (defined in the class's .cpp with FERROX_DESCRIBE) that records the
// class's fields and methods. Leaves the access at private.
#define FERROX_CLASS(Self_, Base_)                                                                 \
public:                                                                                            \
    using FerroxSelf = Self_;                                                                      \
    using FerroxBase = Base_;                                                                      \
    static void FerroxDescribe(::ferrox::ClassBuilder& builder);                                   \
                                                                                                   \
private:

// First line of a script interface: a plain abstract C++ class, not derived from System::Object.
#define FERROX_INTERFACE(Self_)                                                                    \
public:                                                                                            \
    using FerroxSelf = Self_;                                                                      \
    using FerroxBase = void;                                                                       \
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
#define FERROX_DECLARE_FIELD(type_, name_, flags_) type_ name_{};

#define FERROX_DESCRIBE(Class_) void Class_::FerroxDescribe(::ferrox::ClassBuilder& builder)

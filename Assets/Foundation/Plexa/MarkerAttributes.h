// Marker attributes that tag classes, methods and arguments with mapping information for the
// server-side copy of the model. Never read at run time.
#pragma once

#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#define VORN_PLEXA_MARKER(Name_)                                                                   \
    class Name_ : public System::Attribute {                                                       \
        FERROX_CLASS(Name_, System::Attribute)                                                     \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

namespace Vorn::Plexa {
VORN_PLEXA_MARKER(JavaCaptureType)

// Vorn.Plexa.Generic.TestGenericClass: GetType<T>(s) gives the default of T.
namespace Generic {
class TestGenericClass {
public:
    template <class T> static T GetType(std::int32_t) { return T{}; }
};
} // namespace Generic
} // namespace Vorn::Plexa

namespace Vorn::Plexa::Meta {
VORN_PLEXA_MARKER(JavaMutable)
}

namespace Vorn::Plexa::Meta::Mapping {
VORN_PLEXA_MARKER(JavaClass)
VORN_PLEXA_MARKER(JavaImport)
VORN_PLEXA_MARKER(JavaMethodArgumet)
VORN_PLEXA_MARKER(JavaOperator)
VORN_PLEXA_MARKER(JavaProperty)
VORN_PLEXA_MARKER(JavaReturnType)

#define VORN_JAVA_METHOD_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, m_Invocation, ferrox::kFieldPrivate)
class JavaMethod : public System::Attribute {
    FERROX_CLASS(JavaMethod, System::Attribute)
public:
    VORN_JAVA_METHOD_FIELDS(FERROX_DECLARE_FIELD)
    JavaMethod() = default;
    ferrox::StringRef get_Invocation() const { return m_Invocation; }
    void set_Invocation(ferrox::StringRef value) { m_Invocation = std::move(value); }
};
} // namespace Vorn::Plexa::Meta::Mapping

#undef VORN_PLEXA_MARKER

// Attributes the engine's own script library carries: binding markers, documentation defaults,
// type inference rules and the ahead-of-time callback marker.
#pragma once

#include "engine-api/Attributes/ComponentAttributes.h"

namespace OndraEngine {

// Plain markers without fields; Attributes.cpp gives each an empty description and registers it in
// the main namespace.
ONDRA_MARKER_ATTRIBUTE(WrapperlessIcall)
ONDRA_MARKER_ATTRIBUTE(WritableAttribute)
ONDRA_MARKER_ATTRIBUTE(AssemblyIsEditorAssembly)
ONDRA_MARKER_ATTRIBUTE(NotConvertedAttribute)
ONDRA_MARKER_ATTRIBUTE(NotRenamedAttribute)

namespace Internal {
// Carries a default value for documentation. The field is a general object reference although the
// constructor takes only a string, so a number is held as its text.
class DefaultValueAttribute : public System::Attribute {
    FERROX_CLASS(DefaultValueAttribute, System::Attribute)
public:
#define ONDRA_DEFAULT_VALUE_FIELDS(F) F(ferrox::ObjectRef, DefaultValue, ::ferrox::kFieldPrivate)
    ONDRA_DEFAULT_VALUE_FIELDS(FERROX_DECLARE_FIELD)
    DefaultValueAttribute() = default;
    void Ctor(System::String* value) {
        DefaultValue = ferrox::ObjectRef(value);
    }
    ferrox::ObjectRef get_Value() const {
        return DefaultValue;
    }
    // Equality follows the held value, not the identity of the attribute. GetHashCode uses the
    // same value, and the two have to stay in agreement.
    bool Equals(System::Object* obj);
    std::int32_t GetHashCode();
};
ONDRA_MARKER_ATTRIBUTE(ExcludeFromDocsAttribute)
} // namespace Internal

} // namespace OndraEngine

namespace OndraEngineInternal {

// The numbers are written out because RegisterAttributeClasses repeats them beside the names. A
// change here without one there would make CtorWithRule look up the wrong name or none.
enum class TypeInferenceRules : std::int32_t {
    TypeReferencedByFirstArgument = 0,
    TypeReferencedBySecondArgument = 1,
    ArrayOfTypeReferencedByFirstArgument = 2,
    TypeOfFirstArgument = 3,
};
FERROX_ENUM(TypeInferenceRules);

class TypeInferenceRuleAttribute : public System::Attribute {
    FERROX_CLASS(TypeInferenceRuleAttribute, System::Attribute)
public:
#define ONDRA_TYPE_INFERENCE_FIELDS(F)                                                             \
    F(ferrox::Ref<System::String>, _rule, ::ferrox::kFieldPrivate)
    ONDRA_TYPE_INFERENCE_FIELDS(FERROX_DECLARE_FIELD)
    TypeInferenceRuleAttribute() = default;
    // Stores the rule's name.
    void CtorWithRule(TypeInferenceRules rule);
    // Any text is accepted and is not compared with the names in TypeInferenceRules, so a reader
    // of the rule may meet one that is not in the enum.
    void Ctor(System::String* rule) {
        _rule = ferrox::StringRef(rule);
    }
    ferrox::StringRef ToString() const {
        return _rule;
    }
};

} // namespace OndraEngineInternal

namespace AOT {
class FerroxPInvokeCallbackAttribute : public System::Attribute {
    FERROX_CLASS(FerroxPInvokeCallbackAttribute, System::Attribute)
public:
    FerroxPInvokeCallbackAttribute() = default;
    // The type is not stored.
    void Ctor(System::Type* /*type*/) {}
};
} // namespace AOT

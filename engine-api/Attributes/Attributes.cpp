// Class records of the attribute classes, and their registration.
#include "engine-api/Attributes/AttributesRegistration.h"

#include "engine-api/Attributes/AttributeHelperEngine.h"
#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Attributes/FieldAttributes.h"
#include "engine-api/Attributes/MarkerAttributes.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

// For classes that have no fields, constructors or methods to record; the description still has to
// be defined, but its body stays empty.
#define ONDRA_EMPTY_DESCRIBE(Class_)                                                               \
    FERROX_DESCRIBE(Class_) {}

namespace OndraEngine {

FERROX_DESCRIBE(RequireComponent) {
    // The field list macro from the header is expanded a second time here, now to record the
    // fields. A field added to the list is thus both declared and recorded, with no second list to
    // keep in step.
    ONDRA_REQUIRE_COMPONENT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&RequireComponent::Ctor>();
}
ONDRA_EMPTY_DESCRIBE(DisallowMultipleComponent)
ONDRA_EMPTY_DESCRIBE(ExecuteInEditMode)
FERROX_DESCRIBE(AddComponentMenu) {
    // Two constructors are recorded below. A C++ default argument is not part of a function's
    // type, so a pointer to Ctor always takes two parameters, and the form with the menu name
    // alone needs a function of its own.
    ONDRA_ADD_COMPONENT_MENU_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&AddComponentMenu::CtorWithMenuName>(".ctor");
    builder.Constructor<&AddComponentMenu::Ctor>();
}
FERROX_DESCRIBE(ContextMenu) {
    ONDRA_CONTEXT_MENU_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ContextMenu::Ctor>();
}
ONDRA_EMPTY_DESCRIBE(HideInInspector)
ONDRA_EMPTY_DESCRIBE(SerializeField)
ONDRA_EMPTY_DESCRIBE(SerializePrivateVariables)
ONDRA_EMPTY_DESCRIBE(SelectionBaseAttribute)
ONDRA_EMPTY_DESCRIBE(PropertyAttribute)
FERROX_DESCRIBE(TooltipAttribute) {
    ONDRA_TOOLTIP_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TooltipAttribute::Ctor>();
}
FERROX_DESCRIBE(SpaceAttribute) {
    ONDRA_SPACE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&SpaceAttribute::Ctor>();
}
// Both limits come from one list, so their order in the record is min and then max, the same as
// the order of the constructor's parameters.
FERROX_DESCRIBE(RangeAttribute) {
    ONDRA_RANGE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&RangeAttribute::Ctor>();
}
FERROX_DESCRIBE(MultilineAttribute) {
    ONDRA_MULTILINE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MultilineAttribute::Ctor>();
}
FERROX_DESCRIBE(TextAreaAttribute) {
    ONDRA_TEXT_AREA_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TextAreaAttribute::Ctor>();
}
FERROX_DESCRIBE(Serialization::FormerlySerializedAsAttribute) {
    ONDRA_FORMERLY_SERIALIZED_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Serialization::FormerlySerializedAsAttribute::Ctor>();
}
ONDRA_EMPTY_DESCRIBE(WrapperlessIcall)
ONDRA_EMPTY_DESCRIBE(WritableAttribute)
ONDRA_EMPTY_DESCRIBE(AssemblyIsEditorAssembly)
ONDRA_EMPTY_DESCRIBE(NotConvertedAttribute)
ONDRA_EMPTY_DESCRIBE(NotRenamedAttribute)

bool Internal::DefaultValueAttribute::Equals(System::Object* obj) {
    // The type check must come before the cast below, which does no checking itself. Null and
    // objects of other classes are simply unequal.
    if (obj == nullptr || !ferrox::IsInstanceOf(obj, ferrox::ClassOf<DefaultValueAttribute>()))
        return false;
    const ferrox::ObjectRef& other = static_cast<DefaultValueAttribute*>(obj)->DefaultValue;
    // A missing value is settled here, so ObjectEquals is only reached with a value on the left;
    // the one on the right may still be null. Two attributes without values are equal, and one
    // with a value never equals one without through this branch.
    if (DefaultValue == nullptr)
        return other == nullptr;
    return ferrox::corlib::ObjectEquals(DefaultValue.Get(), other.Get());
}

std::int32_t Internal::DefaultValueAttribute::GetHashCode() {
    // Every attribute without a value equals every other one, so they share one hash.
    if (DefaultValue == nullptr)
        return 0;
    // The hash is taken from the same object that Equals compares, so the two must be changed
    // together: equal attributes have to give equal hashes.
    return ferrox::corlib::ObjectHashCode(DefaultValue.Get());
}

FERROX_DESCRIBE(Internal::DefaultValueAttribute) {
    ONDRA_DEFAULT_VALUE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Internal::DefaultValueAttribute::Ctor>();
    FERROX_METHOD(builder, get_Value);
    // Equals and GetHashCode carry the virtual flag in their records, while get_Value is recorded
    // as an ordinary instance method.
    FERROX_METHOD(builder, Equals, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, GetHashCode, ferrox::kMethodVirtual);
}
ONDRA_EMPTY_DESCRIBE(Internal::ExcludeFromDocsAttribute)

void RegisterAttributeClasses(ferrox::Image& image) {
    // Shared by the classes of the main namespace. Those that live elsewhere pass their own
    // namespace text in the calls below.
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<RequireComponent>(image, ns);
    ferrox::RegisterClass<DisallowMultipleComponent>(image, ns);
    ferrox::RegisterClass<ExecuteInEditMode>(image, ns);
    ferrox::RegisterClass<AddComponentMenu>(image, ns);
    ferrox::RegisterClass<ContextMenu>(image, ns);
    ferrox::RegisterClass<HideInInspector>(image, ns);
    ferrox::RegisterClass<SerializeField>(image, ns);
    ferrox::RegisterClass<SerializePrivateVariables>(image, ns);
    ferrox::RegisterClass<SelectionBaseAttribute>(image, ns);
    // The base comes ahead of the five classes derived from it: tooltip, space, range, multiline
    // and text area.
    ferrox::RegisterClass<PropertyAttribute>(image, ns);
    ferrox::RegisterClass<TooltipAttribute>(image, ns);
    ferrox::RegisterClass<SpaceAttribute>(image, ns);
    ferrox::RegisterClass<RangeAttribute>(image, ns);
    ferrox::RegisterClass<MultilineAttribute>(image, ns);
    ferrox::RegisterClass<TextAreaAttribute>(image, ns);
    ferrox::RegisterClass<Serialization::FormerlySerializedAsAttribute>(
        image, "OndraEngine.Serialization");
    ferrox::RegisterClass<Internal::DefaultValueAttribute>(image, "OndraEngine.Internal");
    ferrox::RegisterClass<Internal::ExcludeFromDocsAttribute>(image, "OndraEngine.Internal");
    ferrox::RegisterClass<WrapperlessIcall>(image, ns);
    ferrox::RegisterClass<WritableAttribute>(image, ns);
    ferrox::RegisterClass<AssemblyIsEditorAssembly>(image, ns);
    ferrox::RegisterClass<NotConvertedAttribute>(image, ns);
    ferrox::RegisterClass<NotRenamedAttribute>(image, ns);
    ferrox::RegisterEnum<OndraEngineInternal::TypeInferenceRules>(image, "OndraEngineInternal");
    // The enum is registered first, since its class record is what the constants are attached to.
    // This table repeats the names and numbers of the C++ enum by hand, so a rule added or
    // renumbered there has to be changed here too. CtorWithRule turns a rule into text through
    // these names.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<OndraEngineInternal::TypeInferenceRules>(),
                                     {{"TypeReferencedByFirstArgument", 0},
                                      {"TypeReferencedBySecondArgument", 1},
                                      {"ArrayOfTypeReferencedByFirstArgument", 2},
                                      {"TypeOfFirstArgument", 3}});
    ferrox::RegisterClass<OndraEngineInternal::TypeInferenceRuleAttribute>(image,
                                                                           "OndraEngineInternal");
    ferrox::RegisterClass<AOT::FerroxPInvokeCallbackAttribute>(image, "AOT");
    // The helper is not an attribute, but it is registered with them so that its static methods
    // are found in the same image.
    ferrox::RegisterClass<AttributeHelperEngine>(image, ns);
}

} // namespace OndraEngine

namespace OndraEngineInternal {

void TypeInferenceRuleAttribute::CtorWithRule(TypeInferenceRules rule) {
    // The rule is kept as text, so both constructors fill the same field and ToString need not
    // know which one ran. The value 3, for example, is stored as "TypeOfFirstArgument". The lookup
    // depends on the constants set in RegisterAttributeClasses, so that has to run first.
    _rule = ferrox::NewString(ferrox::corlib::EnumName(ferrox::ClassOf<TypeInferenceRules>(),
                                                       static_cast<std::int64_t>(rule)));
}

FERROX_DESCRIBE(TypeInferenceRuleAttribute) {
    ONDRA_TYPE_INFERENCE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TypeInferenceRuleAttribute::Ctor>();
    // The overload that takes the enum is recorded under the same constructor name as the string
    // one; the parameter type tells them apart.
    builder.Def<&TypeInferenceRuleAttribute::CtorWithRule>(".ctor");
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
}

} // namespace OndraEngineInternal

namespace AOT {
FERROX_DESCRIBE(FerroxPInvokeCallbackAttribute) {
    // There are no fields to record, as the constructor drops its argument.
    builder.Constructor<&FerroxPInvokeCallbackAttribute::Ctor>();
}
} // namespace AOT

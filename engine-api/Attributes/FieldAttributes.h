// The attributes of script fields: serialization and how the fields are shown.
#pragma once

#include "engine-api/Attributes/ComponentAttributes.h"

namespace OndraEngine {

// None of these has fields, so nothing can be configured on them; a reader can only ask whether
// one is present.
ONDRA_MARKER_ATTRIBUTE(HideInInspector)
ONDRA_MARKER_ATTRIBUTE(SerializeField)
ONDRA_MARKER_ATTRIBUTE(SerializePrivateVariables)
ONDRA_MARKER_ATTRIBUTE(SelectionBaseAttribute)
// Base of the field-drawing attributes.
ONDRA_MARKER_ATTRIBUTE(PropertyAttribute)

class TooltipAttribute : public PropertyAttribute {
    // The base is named twice, in the C++ class head and in this macro. The two have to agree,
    // here and in the other classes derived from PropertyAttribute.
    FERROX_CLASS(TooltipAttribute, PropertyAttribute)
public:
#define ONDRA_TOOLTIP_FIELDS(F) F(ferrox::Ref<System::String>, tooltip, ::ferrox::kFieldPublic)
    ONDRA_TOOLTIP_FIELDS(FERROX_DECLARE_FIELD)
    TooltipAttribute() = default;
    void Ctor(System::String* text) {
        tooltip = ferrox::StringRef(text);
    }
};

class SpaceAttribute : public PropertyAttribute {
    FERROX_CLASS(SpaceAttribute, PropertyAttribute)
public:
#define ONDRA_SPACE_FIELDS(F) F(float, height, ::ferrox::kFieldPublic)
    ONDRA_SPACE_FIELDS(FERROX_DECLARE_FIELD)
    SpaceAttribute() = default;
    // The height is stored as given, with no lower limit, so zero and negative values are kept.
    void Ctor(float value) {
        height = value;
    }
};

// A pair of limits for a number. The class only carries them; nothing here clamps a field's value
// to them.
class RangeAttribute : public PropertyAttribute {
    FERROX_CLASS(RangeAttribute, PropertyAttribute)
public:
#define ONDRA_RANGE_FIELDS(F)                                                                      \
    F(float, min, ::ferrox::kFieldPublic)                                                          \
    F(float, max, ::ferrox::kFieldPublic)
    ONDRA_RANGE_FIELDS(FERROX_DECLARE_FIELD)
    RangeAttribute() = default;
    // The limits are neither compared nor swapped: Ctor(5, 1) leaves min at 5 and max at 1.
    void Ctor(float low, float high) {
        min = low;
        max = high;
    }
};

class MultilineAttribute : public PropertyAttribute {
    FERROX_CLASS(MultilineAttribute, PropertyAttribute)
public:
#define ONDRA_MULTILINE_FIELDS(F) F(std::int32_t, lines, ::ferrox::kFieldPublic)
    ONDRA_MULTILINE_FIELDS(FERROX_DECLARE_FIELD)
    MultilineAttribute() = default;
    // The count is not checked, so a reader of lines has to cope with zero or less.
    void Ctor(std::int32_t count) {
        lines = count;
    }
};

class TextAreaAttribute : public PropertyAttribute {
    FERROX_CLASS(TextAreaAttribute, PropertyAttribute)
public:
#define ONDRA_TEXT_AREA_FIELDS(F)                                                                  \
    F(std::int32_t, minLines, ::ferrox::kFieldPublic)                                              \
    F(std::int32_t, maxLines, ::ferrox::kFieldPublic)
    ONDRA_TEXT_AREA_FIELDS(FERROX_DECLARE_FIELD)
    TextAreaAttribute() = default;
    // As with the range limits, the order of the arguments decides which is which: Ctor(3, 10)
    // gives minLines 3 and maxLines 10, and a reversed pair is kept reversed.
    void Ctor(std::int32_t low, std::int32_t high) {
        minLines = low;
        maxLines = high;
    }
};

namespace Serialization {
// Unlike the drawing attributes above, it derives directly from System::Attribute, so a search for
// PropertyAttribute does not find it. One instance holds one old name.
class FormerlySerializedAsAttribute : public System::Attribute {
    FERROX_CLASS(FormerlySerializedAsAttribute, System::Attribute)
public:
#define ONDRA_FORMERLY_SERIALIZED_FIELDS(F)                                                        \
    F(ferrox::Ref<System::String>, m_oldName, ::ferrox::kFieldPrivate)
    ONDRA_FORMERLY_SERIALIZED_FIELDS(FERROX_DECLARE_FIELD)
    FormerlySerializedAsAttribute() = default;
    void Ctor(System::String* oldName) {
        m_oldName = ferrox::StringRef(oldName);
    }
};
} // namespace Serialization

} // namespace OndraEngine

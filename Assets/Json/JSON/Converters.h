// The converters of the JSON library: date-times in one fixed text form, enumerations by member
// name, key-value pairs as one-member objects, and polymorphic classes whose objects lead with
// an "@type" member naming their concrete class.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/String.h"
#include "Json/JSON/JSONConverter.h"

#include <vector>

namespace Vorn::JSON {

class DateTimeConverter final : public JSONConverter {
    FERROX_CLASS(DateTimeConverter, JSONConverter)
public:
    static constexpr const char* DATETIME_FORMAT = "yyyy-MM-dd HH:mm:ss";
    DateTimeConverter() = default;
    static ferrox::Ref<DateTimeConverter> New();
    ferrox::ObjectRef Read(JSONReader* reader, const ferrox::Class* type) override;
    void Write(JSONWriter* writer, System::Object* value) override;
};

class EnumConverter final : public JSONConverter {
    FERROX_CLASS(EnumConverter, JSONConverter)
public:
    EnumConverter() = default;
    static ferrox::Ref<EnumConverter> New();
    ferrox::ObjectRef Read(JSONReader* reader, const ferrox::Class* type) override;
    void Write(JSONWriter* writer, System::Object* value) override;
};

class KeyValueConverter final : public JSONConverter {
    FERROX_CLASS(KeyValueConverter, JSONConverter)
public:
    KeyValueConverter() = default;
    static ferrox::Ref<KeyValueConverter> New();
    ferrox::ObjectRef Read(JSONReader* reader, const ferrox::Class* type) override;
    void Write(JSONWriter* writer, System::Object* value) override;
};

// Shared by both polymorphic converters: writes "@type" first, reads the class it names.
namespace detail {
void WritePolymorphic(JSONWriter* writer, System::Object* value);
ferrox::ObjectRef
ReadPolymorphic(JSONReader* reader, const ferrox::Class* requested, const ferrox::Class* baseClass,
                System::Collections::Generic::Dictionary<ferrox::StringRef,
                                                         ferrox::Ref<System::Type>>* derived);
} // namespace detail

} // namespace Vorn::JSON

namespace ClientKit::Serialization::JSON {

using DerivedTypeMap =
    System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<System::Type>>;

#define VORN_POLYMORPHICCONVERTER_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Type>, _baseType, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<ClientKit::Serialization::JSON::DerivedTypeMap>, _derivedTypes,                  \
      ferrox::kFieldPrivate)

// Accepts the base class and every class derived from it; the derived classes it can read are
// kept by simple class name (a later class with the same simple name replaces an earlier one).
class PolymorphicConverter final : public Vorn::JSON::JSONConverter {
    FERROX_CLASS(PolymorphicConverter, Vorn::JSON::JSONConverter)
public:
    VORN_POLYMORPHICCONVERTER_FIELDS(FERROX_DECLARE_FIELD)
    PolymorphicConverter() = default;
    static ferrox::Ref<PolymorphicConverter>
    New(const ferrox::Class* baseClass, const std::vector<const ferrox::Class*>& derivedTypes);
    ferrox::ObjectRef Read(Vorn::JSON::JSONReader* reader, const ferrox::Class* type) override;
    void Write(Vorn::JSON::JSONWriter* writer, System::Object* value) override;
};

} // namespace ClientKit::Serialization::JSON

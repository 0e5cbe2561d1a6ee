// Vorn.JSON.PolymorphicConverter`1: the polymorphic converter whose base class is its type
// argument T; otherwise as ClientKit.Serialization.JSON.PolymorphicConverter.
#pragma once

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/Converters.h"
#include "Json/Support/TypeModel.h"

#include <vector>

namespace Vorn::JSON {

// The base class is fixed by T at compile time, so New needs only the derived classes. Reading and
// writing are left to shared functions; this class supplies the base and the name map.
template <class T> class PolymorphicConverterOf final : public JSONConverter {
    FERROX_CLASS(PolymorphicConverterOf, JSONConverter)
public:
    using DerivedTypeMap =
        System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::Ref<System::Type>>;
#define VORN_POLYMORPHICCONVERTEROF_FIELDS(F)                                                      \
    F(ferrox::Ref<DerivedTypeMap>, _derivedTypes, ferrox::kFieldPrivate)
    VORN_POLYMORPHICCONVERTEROF_FIELDS(FERROX_DECLARE_FIELD)

    PolymorphicConverterOf() = default;
    static ferrox::Ref<PolymorphicConverterOf>
    New(const std::vector<const ferrox::Class*>& derivedTypes) {
        auto converter = ferrox::New<PolymorphicConverterOf>();
        // Makes T itself match as well as the classes derived from it.
        converter->Init(ferrox::ClassOf<T>(), TypeMatching::SameOrDerived);
        converter->_derivedTypes = DerivedTypeMap::New();
        // Keyed by simple name through set_Item, which replaces: of two classes with the same
        // simple name the later one stays. T is not added here.
        for (const ferrox::Class* cls : derivedTypes)
            converter->_derivedTypes->set_Item(
                ferrox::NewStringUtf16(JsonSupport::InfoOf(cls).simpleName),
                ferrox::TypeObjectOf(cls));
        return converter;
    }
    // T is passed beside the map because the map holds only the listed classes.
    ferrox::ObjectRef Read(JSONReader* reader, const ferrox::Class* type) override {
        return detail::ReadPolymorphic(reader, type, ferrox::ClassOf<T>(), _derivedTypes.Get());
    }
    // Needs neither T nor the map: the value alone decides what is written.
    void Write(JSONWriter* writer, System::Object* value) override {
        detail::WritePolymorphic(writer, value);
    }

    // Gives each T a runtime class of its own, with T recorded as the type argument.
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<PolymorphicConverterOf>(
            "Vorn.JSON", "PolymorphicConverter`1", {ferrox::ClassOf<T>()});
    }
};

template <class T> void PolymorphicConverterOf<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    VORN_POLYMORPHICCONVERTEROF_FIELDS(FERROX_RECORD_FIELD)
}
#undef VORN_POLYMORPHICCONVERTEROF_FIELDS

} // namespace Vorn::JSON

FERROX_GENERIC_SLOT1(Vorn::JSON::PolymorphicConverterOf)

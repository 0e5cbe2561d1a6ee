// Vorn.JSON.JSONConverter: the base of the converters that the settings consult, in order, for
// values that need their own JSON form. A converter is made for one class and matches requested
// classes exactly, by derivation, or as closed forms of a generic definition.
#pragma once

#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

#include <cstdint>

namespace Vorn::JSON {

class JSONReader;
class JSONWriter;

enum class TypeMatching : std::int32_t { Exact = 0, SameOrDerived = 1, Generic = 2 };
FERROX_ENUM(TypeMatching);

#define VORN_JSONCONVERTER_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Type>, _t, ferrox::kFieldPrivate)                                        \
    F(Vorn::JSON::TypeMatching, _matching, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<System::Object>, instance, ferrox::kFieldPrivate)

class JSONConverter : public System::Object {
    FERROX_CLASS(JSONConverter, System::Object)
public:
    VORN_JSONCONVERTER_FIELDS(FERROX_DECLARE_FIELD)

    // Reads the value of the requested class from the reader's next tokens.
    virtual ferrox::ObjectRef Read(JSONReader* reader, const ferrox::Class* type) = 0;
    virtual void Write(JSONWriter* writer, System::Object* value) = 0;
    bool CanConvert(const ferrox::Class* type) const;

    ferrox::Ref<System::Type> get_type() const { return _t; }
    const ferrox::Class* TypeClass() const noexcept {
        return ferrox::ClassFromTypeObject(_t.Get());
    }
    TypeMatching Matching() const noexcept { return _matching; }
    ferrox::Ref<System::Object> get_instance() const { return instance; }
    void set_instance(ferrox::Ref<System::Object> value) { instance = std::move(value); }

protected:
    JSONConverter() = default;
    void Init(const ferrox::Class* type, TypeMatching matching);
};

} // namespace Vorn::JSON

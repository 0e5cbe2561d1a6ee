// OndraEngine.WWWForm: text fields that become an URL-encoded request body, in the order added.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace OndraEngine {

// formData holds byte arrays (typed as arrays: the run time has no array-of-array lists).
class WWWForm : public System::Object {
    FERROX_CLASS(WWWForm, System::Object)
public:
    using Bytes = ferrox::ArrayRef<std::uint8_t>;
#define ONDRA_WWW_FORM_FIELDS(F)                                                                   \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::String>>>, fieldNames,    \
      ::ferrox::kFieldPrivate)                                                                     \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Array>>>, formData,       \
      ::ferrox::kFieldPrivate)
    ONDRA_WWW_FORM_FIELDS(FERROX_DECLARE_FIELD)

    WWWForm() = default;
    // Also draws 40 numbers from the shared random generator, as the engine always has.
    void Ctor();
    void AddField(System::String* fieldName, System::String* value);
    void AddField(System::String* fieldName, System::String* value, System::Text::Encoding* e);
    // Always exactly "Content-Type" = "application/x-www-form-urlencoded".
    ferrox::Ref<System::Collections::Hashtable> get_headers();
    // name=value pairs joined by "&", each side URL-encoded; empty for no fields.
    Bytes get_data();
};

} // namespace OndraEngine

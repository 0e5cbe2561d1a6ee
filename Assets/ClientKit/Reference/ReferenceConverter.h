// Vorn.ClientKit.Reference.ReferenceConverter: the JSON converter of reference entities. An
// entity inside any JSON payload is written as the string "@" followed by its id and read back
// from the registry given at construction (no entity for an unknown id).
#pragma once

#include "ClientKit/Reference/IReference.h"
#include "Json/JSON/JSONConverter.h"

namespace Vorn::ClientKit::Reference {

class ReferenceConverter final : public JSON::JSONConverter {
    FERROX_CLASS(ReferenceConverter, JSON::JSONConverter)
public:
    ReferenceConverter() = default;
    // A converter for EntityRef and every class derived from it, over the registry.
    static ferrox::Ref<ReferenceConverter> New(IReference* reference);

    ferrox::ObjectRef Read(JSON::JSONReader* reader, const ferrox::Class* type) override;
    void Write(JSON::JSONWriter* writer, System::Object* value) override;

private:
    // The registry object (an IReference).
#define VORN_REFERENCECONVERTER_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _reference, ::ferrox::kFieldPrivate)
    VORN_REFERENCECONVERTER_FIELDS(FERROX_DECLARE_FIELD)
};

// Lets the Marl codec write and read entities as "@" and their id through this library.
void InstallEntityReferences();

} // namespace Vorn::ClientKit::Reference

// Vorn.ClientKit.Serialization.MarlJSONSerializer: the serializer over the Marl codec, with the
// reference registry in which entity ids are resolved and the classes that carry "@type".
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"

#include <vector>

namespace Vorn::ClientKit::Serialization {

#define VORN_MARLJSONSERIALIZER_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _reference, ferrox::kFieldPrivate)                              \
    F(ferrox::ArrayRef<ferrox::Ref<System::Type>>, _polymorphTypes, ferrox::kFieldPrivate)

class MarlJSONSerializer final : public System::Object, public Common::ISerializer {
    FERROX_CLASS(MarlJSONSerializer, System::Object)
public:
    VORN_MARLJSONSERIALIZER_FIELDS(FERROX_DECLARE_FIELD)

    MarlJSONSerializer() = default;
    // `reference` is the registry (an IReference object; may be null).
    static ferrox::Ref<MarlJSONSerializer> New(ferrox::Ref<System::Object> reference,
                                               ferrox::ArrayRef<ferrox::Ref<System::Type>> types);
    static ferrox::Ref<MarlJSONSerializer> New(ferrox::Ref<System::Object> reference,
                                               const std::vector<const ferrox::Class*>& types);

    ferrox::StringRef SerializeObject(System::Object* payload) override;
    ferrox::ObjectRef DeserializeObject(const System::String* payload,
                                        const ferrox::Class* type) override;

private:
    std::vector<const ferrox::Class*> m_Classes; // _polymorphTypes as class records
};

} // namespace Vorn::ClientKit::Serialization

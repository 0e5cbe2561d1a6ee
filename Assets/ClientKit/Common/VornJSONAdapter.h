// Vorn.ClientKit.Serialization.VornJSONAdapter: the serializer over the JSON library.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "Json/JSON/JSONCodec.h"

namespace Vorn::ClientKit::Serialization {

// Expanded twice, once to declare the field and once to record it in the class description, so the
// two cannot drift apart.
#define VORN_VORNJSONADAPTER_FIELDS(F)                                                             \
    F(ferrox::Ref<Vorn::JSON::JSONCodec>, _codec, ferrox::kFieldPrivate)

class VornJSONAdapter final : public System::Object, public Common::ISerializer {
    FERROX_CLASS(VornJSONAdapter, System::Object)
public:
    VORN_VORNJSONADAPTER_FIELDS(FERROX_DECLARE_FIELD)

    VornJSONAdapter() = default;
    // Creates the codec and hands it the settings. Both interface methods use _codec without a
    // null check, so an adapter must come from here, not from the bare constructor.
    static ferrox::Ref<VornJSONAdapter> New(ferrox::Ref<JSON::JSONSettings> settings);

    ferrox::StringRef SerializeObject(System::Object* payload) override;
    ferrox::ObjectRef DeserializeObject(const System::String* payload,
                                        const ferrox::Class* type) override;
};

} // namespace Vorn::ClientKit::Serialization

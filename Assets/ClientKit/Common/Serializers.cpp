/*
 * Implements both serializers as thin layers over their codecs. The Marl one passes its class
 * list, and when decoding its registry too, to static codec functions on every call; the JSON one
 * owns a codec whose settings are fixed when it is created. Both are meant to be made through New,
 * which fills the fields the other methods read.
 */
#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Common/VornJSONAdapter.h"

#include "Json/MarlJSON/JSONCodec.h"

namespace Vorn::ClientKit::Serialization {

ferrox::Ref<MarlJSONSerializer>
MarlJSONSerializer::New(ferrox::Ref<System::Object> reference,
                        ferrox::ArrayRef<ferrox::Ref<System::Type>> types) {
    ferrox::Ref<MarlJSONSerializer> serializer = ferrox::New<MarlJSONSerializer>();
    serializer->_reference = std::move(reference);
    // The class records must be taken before the next line moves the array away. They are computed
    // once here so that encoding and decoding need not convert the type objects each time.
    serializer->m_Classes = MarlJSON::ClassesOf(types);
    serializer->_polymorphTypes = std::move(types);
    return serializer;
}

ferrox::Ref<MarlJSONSerializer>
MarlJSONSerializer::New(ferrox::Ref<System::Object> reference,
                        const std::vector<const ferrox::Class*>& types) {
    // Wraps the class records in type objects, in the same order, and leaves the rest to the array
    // overload so that both fields are filled in one place.
    auto array =
        ferrox::ArrayRef<ferrox::Ref<System::Type>>::New(static_cast<std::int32_t>(types.size()));
    for (std::size_t i = 0; i < types.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::TypeObjectOf(types[i]);
    return New(std::move(reference), std::move(array));
}

ferrox::StringRef MarlJSONSerializer::SerializeObject(System::Object* payload) {
    return MarlJSON::JSONCodec::Encode(payload, m_Classes);
}

ferrox::ObjectRef MarlJSONSerializer::DeserializeObject(const System::String* payload,
                                                        const ferrox::Class* type) {
    // Unlike encoding, decoding also needs the registry, because entity ids in the text are
    // resolved through it.
    return MarlJSON::JSONCodec::Decode(payload, type, _reference.Get(), m_Classes);
}

ferrox::Ref<VornJSONAdapter> VornJSONAdapter::New(ferrox::Ref<JSON::JSONSettings> settings) {
    ferrox::Ref<VornJSONAdapter> adapter = ferrox::New<VornJSONAdapter>();
    adapter->_codec = JSON::JSONCodec::New();
    adapter->_codec->set_settings(std::move(settings));
    return adapter;
}

ferrox::StringRef VornJSONAdapter::SerializeObject(System::Object* payload) {
    return _codec->Encode(payload);
}

ferrox::ObjectRef VornJSONAdapter::DeserializeObject(const System::String* payload,
                                                     const ferrox::Class* type) {
    return _codec->Decode(payload, type);
}

} // namespace Vorn::ClientKit::Serialization

#include "Json/JSON/JSONCodec.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/Converters.h"
#include "Json/JSON/JSONException.h"
#include "Json/JSON/JSONReader.h"
#include "Json/JSON/JSONWriter.h"

namespace Vorn::JSON {

ferrox::Ref<JSONCodec> JSONCodec::New(ferrox::Ref<JSONSettings> settings) {
    ferrox::Ref<JSONCodec> codec = ferrox::New<JSONCodec>();
    codec->_settings = std::move(settings);
    return codec;
}

ferrox::Ref<JSONSettings> JSONCodec::get_settings() {
    if (!_settings)
        _settings = JSONSettings::New();
    return _settings;
}

ferrox::StringRef JSONCodec::Encode(System::Object* value) {
    ferrox::Ref<JSONWriter> writer = JSONWriter::New(get_settings());
    writer->WriteValue(value);
    return writer->json();
}

ferrox::ObjectRef JSONCodec::Decode(const System::String* str) {
    return Decode(str, nullptr);
}

ferrox::ObjectRef JSONCodec::Decode(const System::String* str, const ferrox::Class* type,
                                    System::Object* instance) {
    ferrox::Ref<JSONReader> reader = JSONReader::New(get_settings());
    return reader->Read(str, type, instance);
}

void ThrowJSONException(std::string_view message, ferrox::ExceptionRef inner) {
    ferrox::Raise(
        ferrox::corlib::MakeException(ferrox::ClassOf<JSONException>(), message, std::move(inner)));
}

FERROX_DESCRIBE(JSONException) {}
FERROX_DESCRIBE(JSONConverter){
    VORN_JSONCONVERTER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(JSONSettings) {
    VORN_JSONSETTINGS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&JSONSettings::Ctor>();
}
FERROX_DESCRIBE(JSONReader){
    VORN_JSONREADER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(JSONWriter){
    VORN_JSONWRITER_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(JSONCodec){
    VORN_JSONCODEC_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(DateTimeConverter) {}
FERROX_DESCRIBE(EnumConverter) {}
FERROX_DESCRIBE(KeyValueConverter) {}

void RegisterJSONClasses(ferrox::Image& image) {
    const ferrox::Class& matching =
        ferrox::RegisterEnum<TypeMatching>(image, "Vorn.JSON", "TypeMatching");
    ferrox::corlib::SetEnumConstants(&matching,
                                     {{"Exact", 0}, {"SameOrDerived", 1}, {"Generic", 2}});
    ferrox::RegisterClass<JSONException>(image, "Vorn.JSON");
    ferrox::RegisterClass<JSONConverter>(image, "Vorn.JSON");
    ferrox::RegisterClass<JSONSettings>(image, "Vorn.JSON");
    ferrox::RegisterClass<JSONReader>(image, "Vorn.JSON");
    ferrox::RegisterClass<JSONWriter>(image, "Vorn.JSON");
    ferrox::RegisterClass<JSONCodec>(image, "Vorn.JSON");
    ferrox::RegisterClass<DateTimeConverter>(image, "Vorn.JSON");
    ferrox::RegisterClass<EnumConverter>(image, "Vorn.JSON");
    ferrox::RegisterClass<KeyValueConverter>(image, "Vorn.JSON");
    ferrox::RegisterClass<ClientKit::Serialization::JSON::PolymorphicConverter>(
        image, "ClientKit.Serialization.JSON");
}

} // namespace Vorn::JSON

namespace ClientKit::Serialization::JSON {
FERROX_DESCRIBE(PolymorphicConverter) {
    VORN_POLYMORPHICCONVERTER_FIELDS(FERROX_RECORD_FIELD)
}
} // namespace ClientKit::Serialization::JSON

/*
 * Carries the steps the JSON library tests share: it gets the runtime ready and turns objects into
 * text and back. SetUp runs before each test, so the converters and codecs made later find their
 * classes registered. Encode and Decode build a new codec per call and fall back on GameSettings
 * when given none, while DecodeError runs Decode and reports how it failed as text.
 */
#include "JSONTestSupport.h"

namespace Vorn::JsonTests {

void JsonLibraryTest::SetUp() {
    EnsureRuntime(&JSON::RegisterJSONClasses);
}

ferrox::Ref<JSON::JSONSettings> JsonLibraryTest::GameSettings(bool escaping, bool beautify) {
    auto settings = JSON::JSONSettings::New();
    settings->set_charactersEscaping(escaping);
    settings->set_beautify(beautify);
    settings->AddConverter(JSON::EnumConverter::New());
    settings->AddConverter(JSON::DateTimeConverter::New());
    settings->AddConverter(JSON::KeyValueConverter::New());
    settings->AddConverter(ClientKit::Serialization::JSON::PolymorphicConverter::New(
        ferrox::ClassOf<Order>(), {ferrox::ClassOf<BuyOrder>()}));
    return settings;
}

std::string JsonLibraryTest::Encode(System::Object* obj, ferrox::Ref<JSON::JSONSettings> settings) {
    // Null settings become escaping on and beautify off.
    auto codec = JSON::JSONCodec::New(settings ? settings : GameSettings());
    return U(codec->Encode(obj));
}

ferrox::ObjectRef JsonLibraryTest::Decode(const std::string& text, const ferrox::Class* type,
                                          ferrox::Ref<JSON::JSONSettings> settings) {
    auto codec = JSON::JSONCodec::New(settings ? settings : GameSettings());
    return codec->Decode(S(text.c_str()).Get(), type);
}

std::string JsonLibraryTest::DecodeError(const std::string& text, const ferrox::Class* type,
                                         ferrox::Ref<JSON::JSONSettings> settings) {
    try {
        Decode(text, type, settings);
    } catch (const ferrox::ScriptException& e) {
        // Another exception class gets a prefix, so a test expecting the bare message also checks
        // the class.
        if (ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<JSON::JSONException>()))
            return ferrox::ExceptionMessage(e.Get());
        return "<" + e.Get()->GetClass()->FullName() + ">: " + ferrox::ExceptionMessage(e.Get());
    }
    return "<none>";
}

} // namespace Vorn::JsonTests

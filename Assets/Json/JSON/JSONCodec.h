// Vorn.JSON.JSONCodec: the facade over the JSON library's reader and writer, with settings made
// on first use when none were given.
#pragma once

#include <type_traits>

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/String.h"
#include "Json/JSON/JSONSettings.h"

namespace ferrox {
class Image;
}

namespace Vorn::JSON {

#define VORN_JSONCODEC_FIELDS(F)                                                                   \
    F(ferrox::Ref<Vorn::JSON::JSONSettings>, _settings, ferrox::kFieldPrivate)

class JSONCodec final : public System::Object {
    FERROX_CLASS(JSONCodec, System::Object)
public:
    VORN_JSONCODEC_FIELDS(FERROX_DECLARE_FIELD)

    JSONCodec() = default;
    static ferrox::Ref<JSONCodec> New(ferrox::Ref<JSONSettings> settings = {});

    ferrox::Ref<JSONSettings> get_settings();
    void set_settings(ferrox::Ref<JSONSettings> settings) { _settings = std::move(settings); }

    ferrox::StringRef Encode(System::Object* value);
    template <class T>
    requires(!std::is_pointer_v<T>) ferrox::StringRef Encode(const T& value) {
        return Encode(ferrox::corlib::ToObject(value).Get());
    }
    // Without a target class: dictionaries, lists, texts, booleans and numbers.
    ferrox::ObjectRef Decode(const System::String* str);
    // With a target class, filling `instance` where the reader fills existing objects.
    ferrox::ObjectRef Decode(const System::String* str, const ferrox::Class* type,
                             System::Object* instance = nullptr);
    template <class T> T Decode(const System::String* str) {
        return ferrox::corlib::FromObject<T>(
            Decode(str, ferrox::corlib::TypeArgClassOf<T>()).Get());
    }
    // The instance is a value or a reference, never a bare pointer or null: those name the
    // untyped and class-given forms above.
    template <class T>
    requires(!std::is_pointer_v<T> && !std::is_null_pointer_v<T>) T
        Decode(const System::String* str, const T& instance) {
        return ferrox::corlib::FromObject<T>(Decode(str, ferrox::corlib::TypeArgClassOf<T>(),
                                                    ferrox::corlib::ToObject(instance).Get())
                                                 .Get());
    }
};

void RegisterJSONClasses(ferrox::Image& image);

} // namespace Vorn::JSON

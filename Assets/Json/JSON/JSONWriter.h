// Vorn.JSON.JSONWriter: writes values as JSON text, steered by the settings: converters first,
// then texts, numbers, dictionaries, sequences and objects (public fields, then public
// properties that can be read and written). Converters write through the public operations.
#pragma once

#include "ferrox/runtime/String.h"
#include "Json/JSON/JSONSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Vorn::JSON {

#define VORN_JSONWRITER_FIELDS(F)                                                                  \
    F(ferrox::Ref<Vorn::JSON::JSONSettings>, _settings, ferrox::kFieldPrivate)                     \
    F(std::int32_t, indentSize, ferrox::kFieldPrivate)

class JSONWriter final : public System::Object {
    FERROX_CLASS(JSONWriter, System::Object)
public:
    VORN_JSONWRITER_FIELDS(FERROX_DECLARE_FIELD)

    JSONWriter() = default;
    static ferrox::Ref<JSONWriter> New(ferrox::Ref<JSONSettings> settings);

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WriteComma();
    void WriteString(std::u16string_view text);
    void WriteKeyValuePair(System::Object* key, System::Object* value);
    void WriteKeyValuePair(std::u16string_view key, System::Object* value);
    void WriteValue(System::Object* value);
    void WriteObjectBody(System::Object* value);
    void WriteDictionaryBody(System::Object* value);
    void WriteCollectionBody(System::Object* value);

    ferrox::StringRef json() const { return ferrox::NewStringUtf16(_builder); }
    const std::u16string& Text() const noexcept { return _builder; }

private:
    void Indent();
    void Enter();
    std::u16string _builder = MakeBuilder();
    int m_Depth = 0;
    static std::u16string MakeBuilder() {
        std::u16string builder;
        builder.reserve(128);
        return builder;
    }
};

} // namespace Vorn::JSON

// Vorn.JSON.JSONReader: reads JSON text into objects of a requested class. The text is first
// turned into tokens in document order; an object or array token carries the number of its
// members or elements, so a value is read without looking for its closing bracket. Converters
// read through PeekToken, ConsumeToken, ReadValue and ReadObjectBody.
#pragma once

#include "ferrox/runtime/String.h"
#include "Json/JSON/JSONSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::JSON {

#define VORN_JSONREADER_FIELDS(F)                                                                  \
    F(ferrox::Ref<Vorn::JSON::JSONSettings>, _settings, ferrox::kFieldPrivate)                     \
    F(std::int32_t, _tokenIndex, ferrox::kFieldPrivate)

class JSONReader final : public System::Object {
    FERROX_CLASS(JSONReader, System::Object)
public:
    enum class TokenType : std::int32_t { Object = 0, Array = 1, Quoted = 2, Unquoted = 3 };
    struct Token {
        TokenType type = TokenType::Object;
        std::u16string value; // Quoted and Unquoted only
        std::uint32_t subitemsCount = 0;
        std::int32_t hierarchyDepth = 0;
        bool HasValue() const noexcept {
            return type == TokenType::Quoted || type == TokenType::Unquoted;
        }
    };

    static constexpr const char16_t* CONTROL_CHARACTERS = u"{}[]:,\"";
    static constexpr const char* CORRUPTED = "JSON string is corrupted";

    VORN_JSONREADER_FIELDS(FERROX_DECLARE_FIELD)

    JSONReader() = default;
    static ferrox::Ref<JSONReader> New(ferrox::Ref<JSONSettings> settings);

    // Tokenizes the text and reads one value (the type may be null, the instance too).
    ferrox::ObjectRef Read(const System::String* json, const ferrox::Class* type,
                           System::Object* instance);

    const Token& PeekToken() const;
    const Token& ConsumeToken();
    ferrox::ObjectRef ReadValue(const ferrox::Class* expectedType,
                                System::Object* instance = nullptr);
    ferrox::ObjectRef ReadObjectBody(const ferrox::Class* type, std::int64_t keyValuPairsCount,
                                     System::Object* instance = nullptr);
    ferrox::ObjectRef ReadDictionaryBody(const ferrox::Class* type, std::int64_t count);
    ferrox::ObjectRef ReadCollectionBody(const ferrox::Class* type, std::int64_t count);
    ferrox::ObjectRef ReadDefaultValue(const ferrox::Class* expectedType, System::Object* instance);

    void Tokenize(std::u16string_view json);
    const std::vector<Token>& Tokens() const noexcept { return _tokens; }
    JSONSettings* Settings() const noexcept { return _settings.Get(); }

private:
    void SkipValue();
    std::vector<Token> _tokens;
};

using TokenType = JSONReader::TokenType;

} // namespace Vorn::JSON

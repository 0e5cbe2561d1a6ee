#include "Json/JSON/JSONReader.h"

#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "Json/JSON/JSONException.h"
#include "Json/Support/Values.h"

namespace Vorn::JSON {

using ferrox::Class;
using ferrox::ObjectRef;
using JsonSupport::InfoOf;
using JsonSupport::Member;
using JsonSupport::TypeInfo;
using JsonSupport::ValueKind;

namespace {

constexpr std::size_t kMaxReadDepth = 512;

bool IsGrammar(char16_t c) noexcept {
    return c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u':' || c == u',' || c == u'"';
}
bool IsControl(char16_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

int HexDigit(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

[[noreturn]] void Corrupted() {
    ThrowJSONException(JSONReader::CORRUPTED);
}

// An open container while tokenizing.
struct Open {
    std::size_t token;
    bool object;
    bool colon; // objects: the current member has its colon
};

} // namespace

ferrox::Ref<JSONReader> JSONReader::New(ferrox::Ref<JSONSettings> settings) {
    ferrox::Ref<JSONReader> reader = ferrox::New<JSONReader>();
    reader->_settings = std::move(settings);
    return reader;
}

// The grammar is checked as far as the token counts need it: a separator or closing bracket
// where no value stands, two values without a separator, mismatched brackets, a member
// without its colon, and text that ends inside a string or container are refused.
void JSONReader::Tokenize(std::u16string_view json) {
    _tokens.clear();
    const bool unescape = _settings && _settings->charactersEscaping;
    std::vector<Open> stack;
    std::size_t runStart = std::u16string_view::npos;
    bool seen = false;
    auto depth = [&] { return static_cast<std::int32_t>(stack.size()); };
    auto endRun = [&](std::size_t end) {
        if (runStart == std::u16string_view::npos)
            return;
        Token token;
        token.type = TokenType::Unquoted;
        token.value.assign(json.substr(runStart, end - runStart));
        token.hierarchyDepth = depth();
        _tokens.push_back(std::move(token));
        runStart = std::u16string_view::npos;
    };
    // A new value may only start after an opening bracket or a separator.
    auto startValue = [&] {
        if (seen || (stack.empty() && !_tokens.empty()))
            Corrupted();
        seen = true;
    };
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char16_t c = json[i];
        if (JsonSupport::IsWhiteSpace(c) || IsControl(c)) {
            endRun(i);
            continue;
        }
        if (!IsGrammar(c)) {
            if (runStart == std::u16string_view::npos) {
                startValue();
                runStart = i;
            }
            continue;
        }
        endRun(i);
        switch (c) {
        case u'{':
        case u'[': {
            startValue();
            if (stack.size() >= kMaxReadDepth)
                ThrowJSONException("JSON nesting is too deep");
            Token token;
            token.type = c == u'{' ? TokenType::Object : TokenType::Array;
            token.hierarchyDepth = depth();
            stack.push_back({_tokens.size(), c == u'{', false});
            _tokens.push_back(std::move(token));
            seen = false;
            break;
        }
        case u'}':
        case u']': {
            if (stack.empty() || stack.back().object != (c == u'}'))
                Corrupted();
            const Open open = stack.back();
            if (open.token != _tokens.size() - 1) {
                if (!seen || (open.object && !open.colon))
                    Corrupted();
                ++_tokens[open.token].subitemsCount;
            }
            stack.pop_back();
            seen = true;
            break;
        }
        case u',':
            if (stack.empty() || !seen || (stack.back().object && !stack.back().colon))
                Corrupted();
            ++_tokens[stack.back().token].subitemsCount;
            stack.back().colon = false;
            seen = false;
            break;
        case u':':
            if (!seen || stack.empty() || !stack.back().object || stack.back().colon)
                Corrupted();
            stack.back().colon = true;
            seen = false;
            break;
        default: { // a double quote
            startValue();
            Token token;
            token.type = TokenType::Quoted;
            token.hierarchyDepth = depth();
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= json.size())
                    Corrupted();
                const char16_t d = json[j];
                if (d == u'"')
                    break;
                if (d != u'\\') {
                    token.value += d;
                    continue;
                }
                if (++j >= json.size())
                    Corrupted();
                const char16_t e = json[j];
                if (!unescape) {
                    token.value += u'\\';
                    token.value += e;
                    continue;
                }
                switch (e) {
                case u'b':
                    token.value += u'\b';
                    break;
                case u'f':
                    token.value += u'\f';
                    break;
                case u'n':
                    token.value += u'\n';
                    break;
                case u'r':
                    token.value += u'\r';
                    break;
                case u't':
                    token.value += u'\t';
                    break;
                case u'u': {
                    unsigned code = 0;
                    for (int k = 1; k <= 4; ++k) {
                        const int digit = j + k < json.size() ? HexDigit(json[j + k]) : -1;
                        if (digit < 0)
                            ferrox::corlib::ThrowFormat("Could not find any recognizable digits.");
                        code = code * 16 + static_cast<unsigned>(digit);
                    }
                    token.value += static_cast<char16_t>(code);
                    j += 4;
                    break;
                }
                default:
                    token.value += e;
                    break;
                }
            }
            _tokens.push_back(std::move(token));
            i = j;
            break;
        }
        }
    }
    if (!stack.empty())
        Corrupted();
}

ObjectRef JSONReader::Read(const System::String* json, const Class* type,
                           System::Object* instance) {
    if (json)
        Tokenize(json->View());
    else
        _tokens.clear();
    _tokenIndex = 0;
    return ReadValue(type, instance);
}

const JSONReader::Token& JSONReader::PeekToken() const {
    if (_tokenIndex < 0 || static_cast<std::size_t>(_tokenIndex) >= _tokens.size())
        ferrox::Raise(
            ferrox::CreateException(ferrox::ClassOf<System::IndexOutOfRangeException>(),
                                    "Attempted to access value out of JSON tokens range"));
    return _tokens[static_cast<std::size_t>(_tokenIndex)];
}

const JSONReader::Token& JSONReader::ConsumeToken() {
    const Token& token = PeekToken();
    ++_tokenIndex;
    return token;
}

ObjectRef JSONReader::ReadValue(const Class* expectedType, System::Object* instance) {
    const Token& next = PeekToken();
    if (next.HasValue() && next.value == u"null") {
        ConsumeToken();
        return {};
    }
    if (expectedType && expectedType == ferrox::ClassOf<System::Object>())
        expectedType = nullptr;
    if (expectedType) {
        if (JSONConverter* converter = _settings->ConverterForType(expectedType))
            return converter->Read(this, expectedType);
        return ReadDefaultValue(expectedType, instance);
    }
    const Token& token = ConsumeToken();
    switch (token.type) {
    case TokenType::Object: {
        ObjectRef map = System::Collections::Hashtable::New();
        auto* dictionary = System::Collections::As<System::Collections::IDictionary>(map.Get());
        for (std::uint32_t i = 0; i < token.subitemsCount; ++i) {
            ObjectRef key = ReadValue(nullptr);
            ObjectRef value = ReadValue(nullptr);
            dictionary->AddObject(key, value);
        }
        return map;
    }
    case TokenType::Array: {
        ObjectRef list = JsonSupport::NewObjectList();
        const std::uint32_t count = token.subitemsCount;
        for (std::uint32_t i = 0; i < count; ++i)
            JsonSupport::AddToCollection(list.Get(), ReadValue(nullptr).Get());
        return list;
    }
    case TokenType::Quoted:
        return ferrox::NewStringUtf16(token.value);
    case TokenType::Unquoted:
        break;
    }
    if (token.value == u"true" || token.value == u"false")
        return ferrox::Box(token.value == u"true");
    // A decimal number (digits with an optional sign and point, no exponent), read exactly:
    // ids and timestamps above 2^53 keep every digit.
    return ferrox::Box(System::Decimal::Parse(JsonSupport::Narrow(token.value)));
}

namespace {

ObjectRef ConvertText(const TypeInfo& info, const JSONReader::Token& token) {
    if (!token.HasValue())
        ferrox::corlib::ThrowFormat("Input string was not in a correct format.");
    const std::string text = JsonSupport::Narrow(token.value);
    switch (info.kind) {
    case ValueKind::String:
        return ferrox::NewStringUtf16(token.value);
    case ValueKind::Char:
        if (token.value.size() != 1)
            ferrox::corlib::ThrowFormat("String must be exactly one character long.");
        return ferrox::Box(token.value[0]);
    case ValueKind::Boolean:
        return ferrox::Box(System::Boolean::Parse(text));
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Decimal:
        return JsonSupport::ParseNumberBox(info, text, true);
    default: { // IntPtr
        const std::int64_t value = ferrox::corlib::ParseNumber<std::int64_t>(text);
        void* pointer = reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
        return ferrox::Box(pointer);
    }
    }
}

bool IsScalar(ValueKind kind) noexcept {
    switch (kind) {
    case ValueKind::String:
    case ValueKind::Char:
    case ValueKind::Boolean:
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::Single:
    case ValueKind::Double:
    case ValueKind::Decimal:
    case ValueKind::IntPtr:
        return true;
    default:
        return false;
    }
}

} // namespace

ObjectRef JSONReader::ReadDefaultValue(const Class* expectedType, System::Object* instance) {
    const Token& token = ConsumeToken();
    const TypeInfo& info = InfoOf(expectedType);
    if (IsScalar(info.kind))
        return ConvertText(info, token);
    const std::int64_t count = token.subitemsCount;
    if (info.isDictionary)
        return ReadDictionaryBody(expectedType, count);
    if (info.isList)
        return ReadCollectionBody(expectedType, count);
    ObjectRef target(instance);
    if (!target)
        target = JsonSupport::CreateBlank(expectedType);
    return ReadObjectBody(expectedType, count, target.Get());
}

ObjectRef JSONReader::ReadDictionaryBody(const Class* type, std::int64_t count) {
    const TypeInfo& info = InfoOf(type);
    const Class* keyType = ferrox::ClassOf<System::String>();
    const Class* valueType = nullptr;
    if (info.genericDefinition) {
        if (info.genericArgs.size() != 2)
            ThrowJSONException("Generic type " + info.fullName + " is not supported");
        keyType = info.genericArgs[0];
        valueType = info.genericArgs[1];
    }
    ObjectRef dictionary = JsonSupport::CreateInstance(type);
    for (std::int64_t i = 0; i < count; ++i) {
        ObjectRef key = ReadValue(keyType);
        ObjectRef value = ReadValue(valueType);
        JsonSupport::AddToDictionary(dictionary.Get(), key.Get(), value.Get());
    }
    return dictionary;
}

ObjectRef JSONReader::ReadCollectionBody(const Class* type, std::int64_t count) {
    const TypeInfo& info = InfoOf(type);
    if (info.kind == ValueKind::Array) {
        // The count comes from the text: never allocate more than the tokens can fill.
        if (count > static_cast<std::int64_t>(_tokens.size()))
            ThrowJSONException(CORRUPTED);
        auto array = ferrox::NewArray(info.elementClass, static_cast<std::int32_t>(count));
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(count); ++i) {
            ObjectRef value = ReadValue(info.elementClass);
            JsonSupport::StoreValue(info.elementClass, array->ElementAt(i), value.Get());
        }
        return ObjectRef(array.Get());
    }
    if (!info.genericDefinition || info.genericArgs.empty())
        ThrowJSONException("Cannot instantiate unknown collection type " + info.fullName);
    const Class* element = info.genericArgs[0];
    ObjectRef collection = JsonSupport::CreateInstance(type);
    for (std::int64_t i = 0; i < count; ++i)
        JsonSupport::AddToCollection(collection.Get(), ReadValue(element).Get());
    return collection;
}

ObjectRef JSONReader::ReadObjectBody(const Class* type, std::int64_t count,
                                     System::Object* instance) {
    ObjectRef target(instance);
    if (!target)
        target = JsonSupport::CreateBlank(type);
    const TypeInfo& info = InfoOf(type);
    for (std::int64_t i = 0; i < count; ++i) {
        ObjectRef name = ReadValue(ferrox::ClassOf<System::String>());
        if (!name)
            ferrox::corlib::ThrowArgumentNull("name");
        const std::u16string_view key = static_cast<System::String*>(name.Get())->View();
        const Member* member = info.FindField(key);
        if (!member || member->isStatic)
            member = info.FindProperty(key);
        if (!member) {
            SkipValue();
            continue;
        }
        ObjectRef current;
        if (member->field || member->getter)
            current = JsonSupport::GetMemberValue(*member, target.Get());
        if (!member->field && !member->setter)
            ferrox::RaiseArgument("Property set method not found.");
        ObjectRef value = ReadValue(member->type, current.Get());
        JsonSupport::SetMemberValue(*member, target.Get(), value.Get());
    }
    return target;
}

void JSONReader::SkipValue() {
    const Token& token = ConsumeToken();
    std::uint32_t count = token.subitemsCount;
    if (token.type == TokenType::Object)
        for (std::uint32_t i = 0; i < count; ++i) {
            SkipValue();
            SkipValue();
        }
    else if (token.type == TokenType::Array)
        for (std::uint32_t i = 0; i < count; ++i)
            SkipValue();
}

} // namespace Vorn::JSON

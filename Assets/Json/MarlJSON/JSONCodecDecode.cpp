// Reading: the text is split into a flat list of tokens, then the value is rebuilt for the
// requested class by walking the tokens.
#include "Json/MarlJSON/CodecGuard.h"
#include "Json/MarlJSON/EntityReferences.h"
#include "Json/MarlJSON/JSONCodec.h"
#include "Json/Support/Values.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Vorn::MarlJSON {

using ferrox::Class;
using ferrox::ObjectRef;
using JsonSupport::InfoOf;
using JsonSupport::Member;
using JsonSupport::TypeInfo;
using JsonSupport::ValueKind;

namespace {

// Containers nest by native recursion, so this bounds the stack that a text can make the reader
// use. 512 open arrays or objects are accepted and the next one fails.
constexpr int kMaxDecodeDepth = 512;
const char* const kCorrupted = JSONCodec::ERROR_JSON_STRING_IS_CORRUPTED;

enum class CharClass : std::uint8_t { Plain, Quote, Grammar };
// Built at compile time and indexed by the character itself. It has 128 entries, so a caller must
// test for a character below 128 first; characters above that count as plain.
constexpr auto kCharClasses = [] {
    std::array<CharClass, 128> classes{};
    for (char c : {'[', ']', '{', '}', ':', ','})
        classes[static_cast<std::size_t>(c)] = CharClass::Grammar;
    classes['"'] = CharClass::Quote;
    return classes;
}();

// One-character tokens made by the splitter are the grammar; a content token between quotes
// is taken by position, never by its kind.
enum class TokenKind { OpenArray, OpenObject, Closing, Quote, Bare };
// Only the length and the one character decide, so the number 5 is Bare. The text "[" in quotes
// gives a content token that looks like OpenArray here, which is why string contents are consumed
// by StringValue or the member name code and never passed to Value.
TokenKind KindOf(std::u16string_view token) noexcept {
    if (token.size() == 1) {
        switch (token[0]) {
        case u'[':
            return TokenKind::OpenArray;
        case u'{':
            return TokenKind::OpenObject;
        case u']':
        case u'}':
        case u',':
        case u':':
            return TokenKind::Closing;
        case u'"':
            return TokenKind::Quote;
        default:
            break;
        }
    }
    return TokenKind::Bare;
}

// The value of four hexadecimal digits, or -1.
std::int32_t Hex4(std::u16string_view digits) {
    if (digits.size() < 4)
        return -1;
    // Just the first four digits are used, so the caller may pass the whole rest of the text. For
    // 00E9 the value runs 0, 0, 14 and then 14 * 16 + 9 = 233.
    std::int32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const char16_t d = digits[k];
        std::int32_t v;
        if (d >= u'0' && d <= u'9')
            v = d - u'0';
        else if (d >= u'a' && d <= u'f')
            v = d - u'a' + 10;
        else if (d >= u'A' && d <= u'F')
            v = d - u'A' + 10;
        else
            return -1;
        value = value * 16 + v;
    }
    return value;
}

// JSON's escapes: \" \\ \/ \b \f \n \r \t and \uXXXX, each one UTF-16 unit (a character past
// the basic plane is the surrogate pair of two such escapes). A backslash before anything else,
// or a \u without four hexadecimal digits, is no escape and stays as it is: texts the writer
// stored before it escaped them ("C:\dir") read unchanged.
std::u16string Unescape(std::u16string_view raw) {
    std::u16string text;
    // No escape yields more units than it takes up, so the raw length is enough.
    text.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char16_t c = raw[i];
        // A backslash at the very end has nothing after it to escape and is kept. This test also
        // makes raw[i + 1] below valid.
        if (c != u'\\' || i + 1 == raw.size()) {
            text += c;
            ++i;
            continue;
        }
        char16_t unit;
        switch (raw[i + 1]) {
        case u'"':
        case u'\\':
        case u'/':
            unit = raw[i + 1];
            break;
        case u'b':
            unit = u'\b';
            break;
        case u'f':
            unit = u'\f';
            break;
        case u'n':
            unit = u'\n';
            break;
        case u'r':
            unit = u'\r';
            break;
        case u't':
            unit = u'\t';
            break;
        case u'u': {
            // At least one character follows the backslash, so i + 2 is at most the size and
            // substr cannot throw; with too few characters left Hex4 gives -1.
            const std::int32_t code = Hex4(raw.substr(i + 2));
            if (code < 0) {
                text += c;
                ++i;
                continue;
            }
            text += static_cast<char16_t>(code);
            // Six units are consumed: the backslash, the u and four digits. A surrogate pair needs
            // no special case, as its halves are appended by two passes of the loop.
            i += 6;
            continue;
        }
        default:
            // Only the backslash is copied; the character after it goes through the loop as
            // ordinary text. So "\d" stays two characters.
            text += c;
            ++i;
            continue;
        }
        text += unit;
        i += 2;
    }
    return text;
}

ferrox::StringRef MakeText(std::u16string_view raw) {
    // Most texts have no backslash and skip the intermediate buffer.
    if (raw.find(u'\\') == std::u16string_view::npos)
        return ferrox::NewStringUtf16(raw);
    return ferrox::NewStringUtf16(Unescape(raw));
}

// A failed parse gives a null reference, which lets a caller try one number type after another.
template <class V> ObjectRef ParsedBox(std::string_view text) {
    V value{};
    if (!ferrox::corlib::TryParseNumber<V>(text, value))
        return {};
    return ferrox::Box(value);
}

// Recursive descent over the flat token list. Value looks at the first token and hands on to the
// array, object, string or bare reader, which call Value again for what they contain. They share
// one index rule: on entry idx is at the value's first token, on return at its last, never past
// it. The reader keeps a reference to the token list and a plain pointer to the registry, so both
// must outlive it.
class Reader {
public:
    Reader(const Tokens& tokens, System::Object* reference, PolymorphTypes polymorph)
        : m_Tokens(tokens), m_Reference(reference), m_Polymorph(polymorph) {}

    ObjectRef Value(const Class* type, std::size_t& idx) {
        // System.Object says nothing about the wanted form, so it is read as if no class had been
        // asked for. From here on a null type means that the text decides.
        if (type && type == ferrox::ClassOf<System::Object>())
            type = nullptr;
        const std::u16string_view token = At(idx);
        switch (KindOf(token)) {
        case TokenKind::Closing:
            // A closing bracket, comma or colon cannot start a value, as in {"a":,}.
            ThrowJSONException(kCorrupted);
        case TokenKind::OpenArray:
            return Nested([&] { return ArrayValue(type, idx); });
        case TokenKind::OpenObject:
            return Nested([&] { return ObjectValue(type, idx); });
        case TokenKind::Quote:
            return StringValue(type, idx);
        case TokenKind::Bare:
            break;
        }
        return BareValue(type, token);
    }

    // The token at idx; past the end is an index failure ("Unhandled exception" at the entry).
    std::u16string_view At(std::size_t idx) const {
        if (idx >= m_Tokens.size())
            ferrox::RaiseIndexOutOfRange(static_cast<std::int64_t>(idx),
                                         static_cast<std::int64_t>(m_Tokens.size()));
        return m_Tokens[idx];
    }

private:
    template <class F> ObjectRef Nested(F&& read) {
        // The depth counts containers that are open at the same time, not their total, so a long
        // flat array does not add up. A throw skips the decrement, but it also ends the whole read
        // and with it this reader.
        if (++m_Depth > kMaxDecodeDepth)
            ThrowJSONException("JSON nesting is too deep");
        ObjectRef value = read();
        --m_Depth;
        return value;
    }

    // The next token inside a container; running out there means the text is cut short.
    std::u16string_view Next(std::size_t& idx) const {
        ++idx;
        JSONCodec::Check(idx < m_Tokens.size(), kCorrupted);
        return m_Tokens[idx];
    }

    // Text is acceptable where a string was asked for or where nothing was.
    static bool TextAllowed(const Class* type) {
        return !type || type->type.code == ferrox::TypeCode::String;
    }

    ObjectRef ArrayValue(const Class* type, std::size_t& idx) {
        // The element class comes from the array itself or from the single type argument of an
        // enumerable generic class: for a list of int it is int. With no class requested it stays
        // null and each element takes the form its text suggests. Other classes are refused before
        // an element is read.
        const Class* element = nullptr;
        if (type) {
            const TypeInfo& info = InfoOf(type);
            if (info.kind == ValueKind::Array)
                element = info.elementClass;
            else if (info.genericDefinition && info.genericArgs.size() == 1 && info.isEnumerable)
                element = info.genericArgs[0];
            else
                ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(type));
        }
        // The values are collected first because an array needs its length when it is created.
        std::vector<ObjectRef> items;
        bool expectValue = true;
        for (;;) {
            // Values and commas must alternate. In [1,2] the tokens 1 and 2 are read while
            // expectValue is true and the comma while it is false; a second comma in a row or a
            // missing one is corrupted text. After a nested value idx is on its closing token, so
            // Next moves to the comma or bracket behind it.
            const std::u16string_view token = Next(idx);
            if (token == u"]")
                break;
            if (expectValue) {
                JSONCodec::Check(token != u",", kCorrupted);
                items.push_back(Value(element, idx));
            } else {
                JSONCodec::Check(token == u",", kCorrupted);
            }
            expectValue = !expectValue;
        }
        // The elements have been read by now, so a failure caught here comes from building the
        // container or from an element that does not fit it. It is reported as an unsupported type
        // with the cause kept as inner exception.
        try {
            if (!type) {
                ObjectRef list = JsonSupport::NewObjectList();
                auto* untyped = System::Collections::As<System::Collections::IList>(list.Get());
                for (ObjectRef& item : items)
                    untyped->AddObject(std::move(item));
                return list;
            }
            const TypeInfo& info = InfoOf(type);
            if (info.kind == ValueKind::Array) {
                auto array = ferrox::NewArray(element, static_cast<std::int32_t>(items.size()));
                for (std::size_t i = 0; i < items.size(); ++i)
                    JsonSupport::StoreValue(element, array->ElementAt(static_cast<std::int32_t>(i)),
                                            std::move(items[i]));
                return ObjectRef(array.Get());
            }
            ObjectRef collection = JsonSupport::CreateInstance(type);
            auto* list = System::Collections::As<System::Collections::IList>(collection.Get());
            // The filling below works through IList, so a generic enumerable that lacks it ends in
            // the handler as an unsupported type.
            if (!list)
                ferrox::RaiseInvalidCast(type, ferrox::ClassOf<System::Collections::IList>());
            for (ObjectRef& item : items)
                list->AddObject(std::move(item));
            return collection;
        } catch (const ferrox::ScriptException& e) {
            // A JSONException already carries its own message and is not wrapped again.
            if (ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<JSONException>()))
                throw;
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(type), e.GetRef());
        }
    }

    const Class* PolymorphClass(std::u16string_view name) const {
        // Names are compared without their namespace and the first match wins, so where two listed
        // classes share a simple name the order of the list decides. A name outside the list is
        // never looked up elsewhere. The exception is not a JSONException, so Decode reports it as
        // "Unhandled exception" with this one inside.
        for (const Class* cls : m_Polymorph)
            if (InfoOf(cls).simpleName == name)
                return cls;
        ferrox::Throw<System::Exception>(
            "Trying to deserialize polymorhpic type which is not registered in serializer: " +
            JsonSupport::Narrow(name));
    }

    ObjectRef ObjectValue(const Class* type, std::size_t& idx) {
        // The requested class picks one of four ways to read the braces. No class gives Pairs; a
        // generic class with two arguments gives Pair or Dictionary if it is a key-value pair or a
        // dictionary; everything else is an Object with named members. For a dictionary from text
        // to int, keyType is text and valueType is int.
        enum class Mode { Pair, Dictionary, Pairs, Object } mode = Mode::Object;
        // In Pairs mode this stays the key class, so a key that looks like a date or starts with
        // "@" remains text, and the cast of the first key to a string further down holds.
        const Class* keyType = ferrox::ClassOf<System::String>();
        const Class* valueType = nullptr;
        if (!type) {
            mode = Mode::Pairs;
        } else {
            const TypeInfo& info = InfoOf(type);
            if (info.genericDefinition && info.genericArgs.size() == 2) {
                if (info.keyValuePair)
                    mode = Mode::Pair;
                else if (info.isDictionary || info.linqDictionaryName)
                    mode = Mode::Dictionary;
                if (mode != Mode::Object) {
                    keyType = info.genericArgs[0];
                    valueType = info.genericArgs[1];
                }
            }
        }

        ObjectRef instance;
        const TypeInfo* objectInfo = nullptr;
        if (mode == Mode::Object) {
            const Class* made = type;
            // Counted from the opening brace, {"@type":"BuyOrder" gives the quote at +1, @type at
            // +2, a quote, the colon at +4, a quote and BuyOrder at +6. Only the first member is
            // looked at, so the writer has to put "@type" in front.
            if (idx + 6 < m_Tokens.size() && m_Tokens[idx + 2] == u"@type") {
                made = PolymorphClass(m_Tokens[idx + 6]);
                // Leaves idx on the quote that closes the class name. The comma after it, if there
                // is one, is skipped too, so the loop below starts at an ordinary member or at the
                // closing brace.
                idx += 7;
                if (idx + 1 < m_Tokens.size() && m_Tokens[idx + 1] == u",")
                    ++idx;
            }
            // The instance exists before its members are read, and they are stored into it one by
            // one. A member missing from the text keeps whatever value the new instance has.
            instance = JsonSupport::CreateInstance(made);
            objectInfo = &InfoOf(made);
        }

        // Entries are gathered in text order, and the container is made only once the closing
        // brace has been reached.
        std::vector<std::pair<ObjectRef, ObjectRef>> pairs;
        // Maps a key's hash to its positions in `pairs`. Different keys may share a hash, hence
        // the multimap and the comparison by equality below.
        std::unordered_multimap<std::int32_t, std::size_t> keyIndex; // repeated keys fail
        bool expectMember = true;
        for (;;) {
            std::u16string_view token = Next(idx);
            if (token == u"}")
                break;
            if (!expectMember) {
                JSONCodec::Check(token == u",", kCorrupted);
                expectMember = true;
                continue;
            }
            expectMember = false;
            JSONCodec::Check(token == u"\"", kCorrupted);
            if (mode == Mode::Object) {
                // A member name: text, looked up without making a string.
                std::u16string_view raw = Next(idx);
                // A quote straight after the opening one means an empty name. A name that contains
                // a double quote has a backslash before it, so its token is at least two units
                // long and cannot be mistaken for this.
                if (raw == u"\"") {
                    raw = {};
                } else {
                    JSONCodec::Check(Next(idx) == u"\"", kCorrupted);
                }
                // `raw` may become a view into this string, so it has to live until ReadMember has
                // returned.
                std::u16string unescaped;
                if (raw.find(u'\\') != std::u16string_view::npos) {
                    unescaped = Unescape(raw);
                    raw = unescaped;
                }
                JSONCodec::Check(Next(idx) == u":", kCorrupted);
                // Moves from the colon to the first token of the value, where ReadMember expects
                // idx to be.
                Next(idx);
                ReadMember(*objectInfo, instance, raw, idx);
                continue;
            }
            // The opening quote was checked above, so the key is read by StringValue and takes the
            // key class into account: an enumeration key, for instance, is parsed from its name.
            ObjectRef key = Value(keyType, idx);
            JSONCodec::Check(Next(idx) == u":", kCorrupted);
            Next(idx);
            {
                ObjectRef value = Value(valueType, idx);
                // The search goes through entries with the same hash and not through the whole
                // list. Since this lies outside the try block below, a repeated key surfaces from
                // Decode as "Unhandled exception" and not as an unsupported type.
                const std::int32_t hash = ferrox::corlib::ObjectHashCode(key.Get());
                auto [first, last] = keyIndex.equal_range(hash);
                for (auto it = first; it != last; ++it)
                    if (ferrox::corlib::ObjectEquals(pairs[it->second].first.Get(), key.Get()))
                        ferrox::RaiseArgument("An item with the same key has already been added.");
                // The size before the append is the position the new entry gets, so this must come
                // before emplace_back.
                keyIndex.emplace(hash, pairs.size());
                pairs.emplace_back(std::move(key), std::move(value));
                continue;
            }
        }

        switch (mode) {
        case Mode::Object:
            return instance;
        case Mode::Pairs: {
            // Without a class a single member becomes a pair, while none or several become a map:
            // {"a":1} is a pair, {} an empty map. Code that reads untyped values has to expect
            // both.
            if (pairs.size() == 1)
                return JsonSupport::MakeTextPair(
                    ferrox::StringRef(static_cast<System::String*>(pairs[0].first.Get())),
                    pairs[0].second.Get());
            ObjectRef map = JsonSupport::NewTextMap();
            for (const auto& [key, value] : pairs)
                JsonSupport::AddToDictionary(map.Get(), key.Get(), value.Get());
            return map;
        }
        default:
            break;
        }
        try {
            if (mode == Mode::Pair) {
                // A pair cannot say that it is empty, so {} gives a blank instance. If the text
                // holds several members, the first one is used.
                if (pairs.empty())
                    return JsonSupport::CreateBlank(type);
                return JsonSupport::MakePair(type, pairs[0].first.Get(), pairs[0].second.Get());
            }
            ObjectRef map = JsonSupport::CreateInstance(type);
            for (const auto& [key, value] : pairs)
                JsonSupport::AddToDictionary(map.Get(), key.Get(), value.Get());
            return map;
        } catch (const ferrox::ScriptException& e) {
            ThrowJSONException(JSONCodec::GetMessageTypeIsNotSupported(type), e.GetRef());
        }
    }

    void ReadMember(const TypeInfo& info, const ObjectRef& instance, std::u16string_view name,
                    std::size_t& idx) {
        // A field wins over a property of the same name. With neither, `member` is null.
        const Member* member = info.FindField(name);
        if (!member)
            member = info.FindProperty(name);
        // Raised only for a member that could be written. One that cannot is read and dropped, so
        // its class does not matter.
        if (member && !member->type && (member->field || member->setter))
            detail::ThrowUnregisteredMember(info, *member);
        // The direct path handles a single token, so idx already stands on the value's last token
        // and needs no change.
        if (member && member->field && StoreBare(*member, instance.Get(), idx))
            return;
        // The value is read even when there is nowhere to put it, because idx must move past it,
        // however deeply it nests. An unknown member is read with no class and its value
        // discarded.
        ObjectRef value = Value(member ? member->type : nullptr, idx);
        if (member && (member->field || member->setter))
            JsonSupport::SetMemberValue(*member, instance.Get(), std::move(value));
    }

    // A bare number or boolean for a field of that kind goes straight into its storage.
    bool StoreBare(const Member& member, System::Object* target, std::size_t idx) {
        const std::u16string_view token = m_Tokens[idx];
        // null is left to the general path, as are strings, arrays and objects.
        if (KindOf(token) != TokenKind::Bare || token == u"null")
            return false;
        const TypeInfo& info = InfoOf(member.type);
        void* address = JsonSupport::FieldAddress(member, target);
        char buffer[64];
        // Returning false here loses nothing: the token is untouched and the caller reads it again
        // through Value. That covers tokens of 64 characters or more and those with characters
        // beyond ASCII, which cannot be narrowed by a cast.
        if (token.size() >= sizeof buffer)
            return false;
        for (std::size_t i = 0; i < token.size(); ++i) {
            if (token[i] >= 0x80)
                return false;
            buffer[i] = static_cast<char>(token[i]);
        }
        const std::string_view text(buffer, token.size());
        // Chooses by the kind of the field's class. Numbers and booleans either store and return
        // true or fail as corrupted; text, characters, dates and other kinds take the default
        // branch back to Value.
        switch (info.kind) {
        case ValueKind::Boolean:
            // The writer's own form is read at once; other spellings take the general parser.
            if (text == "true" || text == "false") {
                *static_cast<bool*>(address) = text == "true";
                return true;
            }
            JSONCodec::Check(System::Boolean::TryParse(text, *static_cast<bool*>(address)),
                             kCorrupted);
            return true;
        case ValueKind::Signed:
            return ParseInto<std::int8_t, std::int16_t, std::int32_t, std::int64_t>(info, text,
                                                                                    address);
        case ValueKind::Unsigned:
            return ParseInto<std::uint8_t, std::uint16_t, std::uint32_t, std::uint64_t>(info, text,
                                                                                        address);
        case ValueKind::Single:
            if (StorePlainFloating<float>(text, address))
                return true;
            // The words true and false are refused for a number whatever the general parser makes
            // of them, as BareValue does on the other path. Exponents and special values such as
            // nan reach this parser.
            JSONCodec::Check(
                text != "true" && text != "false" &&
                    ferrox::corlib::TryParseNumber(text, *static_cast<float*>(address)),
                kCorrupted);
            return true;
        case ValueKind::Double:
            if (StorePlainFloating<double>(text, address))
                return true;
            JSONCodec::Check(
                text != "true" && text != "false" &&
                    ferrox::corlib::TryParseNumber(text, *static_cast<double*>(address)),
                kCorrupted);
            return true;
        case ValueKind::Decimal:
            JSONCodec::Check(
                System::Decimal::TryParse(text, *static_cast<System::Decimal*>(address)),
                kCorrupted);
            return true;
        default:
            return false;
        }
    }

    // A plain decimal integer of 1 to 18 digits after an optional minus, the writer's form:
    // its sign and magnitude (which fits an int64 as it stands).
    static bool PlainInteger(std::string_view text, bool& negative,
                             std::uint64_t& magnitude) noexcept {
        negative = !text.empty() && text[0] == '-';
        if (negative)
            text.remove_prefix(1);
        // Eighteen digits are at most 999999999999999999, below the int64 limit of about 9.22e18,
        // so neither the sum below nor a change of sign can overflow. Longer numbers go to the
        // general parser.
        if (text.empty() || text.size() > 18)
            return false;
        std::uint64_t value = 0;
        for (char c : text) {
            // The subtraction is unsigned, so a character below '0' wraps to a huge value and one
            // comparison rejects both sides of the digit range.
            const unsigned digit = static_cast<unsigned char>(c) - unsigned('0');
            if (digit > 9)
                return false;
            value = value * 10 + digit;
        }
        magnitude = value;
        return true;
    }

    // Stores a plain integer that lies in V's range; false leaves the field to the general
    // parser (and its failure).
    template <class V>
    static bool StorePlain(bool negative, std::uint64_t magnitude, void* address) noexcept {
        if constexpr (std::is_signed_v<V>) {
            const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude)
                                                : static_cast<std::int64_t>(magnitude);
            // The comparison is made in 64 bits before narrowing. For an int8 field -128 is
            // stored, while 200 returns false and is left to the general parser.
            if (value < std::numeric_limits<V>::min() || value > std::numeric_limits<V>::max())
                return false;
            *static_cast<V*>(address) = static_cast<V>(value);
        } else {
            // A minus is tolerated before zero alone: -0 stores 0, and -1 is turned down.
            if ((negative && magnitude != 0) || magnitude > std::numeric_limits<V>::max())
                return false;
            *static_cast<V*>(address) = static_cast<V>(magnitude);
        }
        return true;
    }

    // A plain decimal of at most 32 characters (an optional minus, digits, and a point with
    // digits after it), the writer's form: read as the general parser reads it, one
    // conversion to double then to V, without its copy of the text. Such a number can
    // neither overflow nor underflow, not even a float. False leaves it to the general parser.
    template <class V> static bool StorePlainFloating(std::string_view text, void* address) {
        // The form is checked by hand first because from_chars also takes exponents, inf and nan,
        // which must go the general way. "-12.5" passes; ".5" has no digit before the point and
        // "5." none after it, so both return false.
        if (text.empty() || text.size() > 32)
            return false;
        std::size_t i = text[0] == '-' ? 1 : 0;
        const std::size_t intStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == intStart)
            return false;
        if (i < text.size()) {
            if (text[i] != '.')
                return false;
            const std::size_t fracStart = ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
            if (i == fracStart || i != text.size())
                return false;
        }
        double value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            return false;
        *static_cast<V*>(address) = static_cast<V>(value);
        return true;
    }

    // The four types are the 1, 2, 4 and 8 byte integers of one signedness, and info.byteSize
    // selects which one is written. It has to match the field, since the store goes straight to
    // the field's address.
    template <class V1, class V2, class V4, class V8>
    static bool ParseInto(const TypeInfo& info, std::string_view text, void* address) {
        JSONCodec::Check(text != "true" && text != "false", kCorrupted);
        bool negative = false;
        std::uint64_t magnitude = 0;
        if (PlainInteger(text, negative, magnitude)) {
            const bool stored = info.byteSize == 1   ? StorePlain<V1>(negative, magnitude, address)
                                : info.byteSize == 2 ? StorePlain<V2>(negative, magnitude, address)
                                : info.byteSize == 4 ? StorePlain<V4>(negative, magnitude, address)
                                                     : StorePlain<V8>(negative, magnitude, address);
            // Not stored means out of range for the field; the general parser then has the last
            // word and its refusal is reported as corrupted text.
            if (stored)
                return true;
        }
        bool ok = false;
        switch (info.byteSize) {
        case 1:
            ok = ferrox::corlib::TryParseNumber(text, *static_cast<V1*>(address));
            break;
        case 2:
            ok = ferrox::corlib::TryParseNumber(text, *static_cast<V2*>(address));
            break;
        case 4:
            ok = ferrox::corlib::TryParseNumber(text, *static_cast<V4*>(address));
            break;
        default:
            ok = ferrox::corlib::TryParseNumber(text, *static_cast<V8*>(address));
            break;
        }
        JSONCodec::Check(ok, kCorrupted);
        return true;
    }

    ObjectRef StringValue(const Class* type, std::size_t& idx) {
        // idx is on the opening quote. The string is three tokens, or two when it is empty, and
        // idx ends on the closing quote.
        std::u16string_view content = Next(idx);
        if (content == u"\"") {
            // An empty string is never an enumeration, a date or an id, so for such a class it is
            // corrupted text.
            JSONCodec::Check(TextAllowed(type), kCorrupted);
            return ferrox::EmptyString();
        }
        JSONCodec::Check(Next(idx) == u"\"", kCorrupted);
        // The order of the checks below matters: enumeration names first, then text members, which
        // must leave before the date and "@" tests, and last those two tests for other classes and
        // for none.
        ferrox::StringRef text = MakeText(content);
        if (type && type->isEnum) {
            const std::string name = ferrox::ToUtf8(text.Get());
            try {
                std::int64_t value = ferrox::corlib::EnumParse(type, name, false);
                ObjectRef box = ferrox::NewObject(type);
                const std::uint32_t size = type->valueSize;
                // The parsed value is an int64, while the enumeration may be narrower. With a
                // value of 5 and a size of 1 the byte 05 is copied and the seven zero bytes behind
                // it are left out.
                std::memcpy(ferrox::Unbox(box.Get()), &value, size); // little-endian low bytes
                return box;
            } catch (const ferrox::ScriptException& e) {
                ThrowJSONException("Value \"" + name + "\" cannot be parsed to type " +
                                       type->FullName(),
                                   e.GetRef());
            }
        }
        // A text member takes the text as it is, even when it looks like a date or begins
        // with "@": free texts must survive.
        if (type && type->type.code == ferrox::TypeCode::String)
            return text;
        System::DateTime date;
        // With no class requested, a text in exactly this form turns into a DateTime. If it has
        // the shape but does not parse, as with month 13, it goes on as ordinary text.
        if (LooksLikeDate(text->View()) &&
            System::DateTime::TryParseExact(ferrox::ToUtf8(text.Get()), JSONCodec::DATETIME_FORMAT,
                                            System::DateTimeKind::Utc, date)) {
            JSONCodec::Check(!type || type == ferrox::ClassOf<System::DateTime>(), kCorrupted);
            return ferrox::Box(date);
        }
        const std::u16string_view view = text->View();
        // "@ruby" is looked up as "ruby". Texts that start with "@type" are exempt, because that
        // is the marker for a class name and not an id.
        if (!view.empty() && view[0] == u'@' && view.substr(0, 5) != u"@type") {
            std::u16string id(view);
            id.erase(std::remove(id.begin(), id.end(), u'@'), id.end());
            return GetEntityReferences().find(m_Reference, ferrox::NewStringUtf16(id));
        }
        // What is left is ordinary text, so a quoted "5" for an int member fails here and is not
        // converted.
        JSONCodec::Check(TextAllowed(type), kCorrupted);
        return text;
    }

    // "yyyy-MM-dd HH:mm:ss" is 19 characters with a space at 10: a cheap filter before parsing.
    static bool LooksLikeDate(std::u16string_view text) noexcept {
        // The length test comes first and makes the fixed positions valid.
        return text.size() == 19 && text[4] == u'-' && text[10] == u' ' && text[13] == u':';
    }

    ObjectRef BareValue(const Class* type, std::u16string_view token) {
        // null gives a null reference for every class, value types included, and the code that
        // stores it decides what that means.
        if (token == u"null")
            return {};
        if (token == u"true" || token == u"false") {
            // A text member accepts a bare 42 and gets "42", but a bare true fails here as
            // corrupted.
            JSONCodec::Check(!type || type->type.code == ferrox::TypeCode::Boolean, kCorrupted);
            return ferrox::Box(token == u"true");
        }
        const std::string text = JsonSupport::Narrow(token);
        ObjectRef value = type ? Converted(type, text) : Untyped(text, token);
        // Converted signals failure by a null reference, which cannot be confused with a null in
        // the text because that returned above.
        JSONCodec::Check(static_cast<bool>(value), kCorrupted);
        return value;
    }

    static ObjectRef Untyped(const std::string& text, std::u16string_view token) {
        // Integers are tried first so that 42 becomes an Int64 and not a Double. 1.5 fails this
        // and becomes a Double, as does an integer too large for 64 bits; anything else is kept as
        // text.
        if (ObjectRef value = ParsedBox<std::int64_t>(text))
            return value;
        if (ObjectRef value = ParsedBox<double>(text))
            return value;
        return ferrox::NewStringUtf16(token);
    }

    // The text converted to the requested class in the invariant form; null when it cannot be.
    static ObjectRef Converted(const Class* type, const std::string& text) {
        const TypeInfo& info = InfoOf(type);
        switch (info.kind) {
        case ValueKind::Boolean: {
            bool value = false;
            return System::Boolean::TryParse(text, value) ? ferrox::Box(value) : ObjectRef();
        }
        case ValueKind::Char:
            // One character is needed, so a bare 7 becomes the character '7' and not the one with
            // code 7.
            return text.size() == 1 ? ferrox::Box(static_cast<char16_t>(text[0])) : ObjectRef();
        case ValueKind::Signed:
        case ValueKind::Unsigned:
        case ValueKind::Single:
        case ValueKind::Double:
        case ValueKind::Decimal:
            return JsonSupport::ParseNumberBox(info, text, false);
        case ValueKind::String:
            return ferrox::NewString(text);
        case ValueKind::DateTime: {
            System::DateTime value;
            return System::DateTime::TryParse(text, value) ? ferrox::Box(value) : ObjectRef();
        }
        default:
            // The kinds without a case, arrays among them, cannot be made from a bare token; null
            // makes BareValue report corrupted text.
            return {};
        }
    }

    const Tokens& m_Tokens;
    System::Object* m_Reference;
    PolymorphTypes m_Polymorph;
    int m_Depth = 0;
};

} // namespace

namespace {
// The position of the first double quote at or after `from`, or the size. Inside a string
// nothing but a double quote can end a run, so the splitter skips to it eight characters at a
// time.
std::size_t FindQuote(const char16_t* text, std::size_t from, std::size_t size) noexcept {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi16(static_cast<short>(u'"'));
    // The bound keeps each eight-unit load inside the text, and the load may be unaligned, so
    // `from` can be any position.
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, quote)));
        // The mask has two bits per unit. A quote in the fourth unit sets bits 6 and 7, so the
        // trailing zeros count 6, and half of that is 3, its offset in the chunk.
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    // Finishes the last seven units or fewer, or does the whole search when SSE2 is not available.
    while (i < size && text[i] != u'"')
        ++i;
    return i;
}
} // namespace

// Turns {"a": 1} into seven tokens: the brace, a quote, a, a quote, the colon, 1 and the closing
// brace. An empty string is two quote tokens with nothing between them, which the reader relies
// on. The tokens are not checked for a sensible order here; that is left to the reader.
Tokens JSONCodec::SplitForTokens(std::u16string_view str) {
    Tokens tokens;
    if (str.empty())
        return tokens;
    // Text with short members makes about one token per two characters: growing the list
    // halfway would copy it all.
    tokens.reserve(str.size() / 2 + 4);
    const char16_t* const text = str.data();
    const std::size_t size = str.size();
    constexpr std::size_t kNoRun = std::u16string_view::npos;
    std::size_t runStart = kNoRun;
    std::size_t i = 0;
    while (i < size) {
        // Outside strings: grammar characters and unescaped double quotes are tokens of their
        // own; everything else (spaces, numbers, literals, a quote right after a backslash)
        // gathers into a run, which is trimmed.
        const char16_t c = text[i];
        const CharClass kind = c < 128 ? kCharClasses[c] : CharClass::Plain;
        // A quote after a backslash outside a string does not open one but joins the run. The
        // inner loop stops at it, and the next pass comes back here with runStart still set.
        if (kind == CharClass::Plain ||
            (kind == CharClass::Quote && i != 0 && text[i - 1] == u'\\')) {
            if (runStart == kNoRun)
                runStart = i;
            ++i;
            if (kind == CharClass::Plain) {
                // A run of plain characters ends only at a quote or a grammar character.
                while (i < size && (text[i] >= 128 || kCharClasses[text[i]] == CharClass::Plain))
                    ++i;
            }
            continue;
        }
        if (runStart != kNoRun) {
            // Trimming removes the white space around a token, as in " 1" after a colon, and a run
            // of nothing else yields no token. White space inside a run stays, so 1 2 is one
            // token.
            const std::u16string_view run =
                JsonSupport::Trim(std::u16string_view(text + runStart, i - runStart));
            if (!run.empty())
                tokens.push_back(run);
            runStart = kNoRun;
        }
        tokens.push_back(std::u16string_view(text + i, 1));
        ++i;
        if (kind != CharClass::Quote)
            continue;
        // Inside a string: its text up to the closing quote is one run. A double quote after
        // an odd number of backslashes is text; after none or an even number (the writer
        // doubles backslashes before a closing quote) it ends the string.
        const std::size_t start = i;
        for (;;) {
            i = FindQuote(text, i, size);
            // Reaching the end of the text means the string was never closed.
            Check(i != size, ERROR_JSON_STRING_IS_CORRUPTED);
            std::size_t slashes = 0;
            // The count stops at the start of the content, so nothing before the string is taken
            // into it. In "a\"b" one backslash precedes the middle quote and the search goes on;
            // in "a\\" two precede the last quote, which therefore closes the string.
            while (i - slashes > start && text[i - 1 - slashes] == u'\\')
                ++slashes;
            if (slashes % 2 == 0)
                break;
            ++i;
        }
        if (i != start)
            tokens.push_back(std::u16string_view(text + start, i - start));
        tokens.push_back(std::u16string_view(text + i, 1));
        ++i;
    }
    return tokens;
}

ObjectRef JSONCodec::GenerateValue(const Class* type, const Tokens& tokens, std::size_t& idx,
                                   System::Object* reference, PolymorphTypes polymorphTypes) {
    // Each call makes its own reader, so the nesting depth is counted from this value and not from
    // the start of the whole text.
    Reader reader(tokens, reference, polymorphTypes);
    return reader.Value(type, idx);
}

ObjectRef JSONCodec::GenerateValue(const Class* type, const Tokens& tokens,
                                   System::Object* reference, PolymorphTypes polymorphTypes) {
    Reader reader(tokens, reference, polymorphTypes);
    std::size_t idx = 0;
    // An empty token list fails here with the index error, which Decode passes on as "Unhandled
    // exception" and not as corrupted text.
    reader.At(0);
    ObjectRef value = reader.Value(type, idx);
    // idx is on the value's last token, so anything behind it is an error: {}{} has four tokens,
    // the first value ends at 1, and 2 is not 4.
    Check(idx + 1 == tokens.size(), ERROR_JSON_STRING_IS_CORRUPTED);
    return value;
}

ObjectRef JSONCodec::Decode(const System::String* str, System::Object* reference,
                            PolymorphTypes polymorphTypes) {
    return Decode(str, nullptr, reference, polymorphTypes);
}

ObjectRef JSONCodec::Decode(const System::String* str, const Class* type, System::Object* reference,
                            PolymorphTypes polymorphTypes) {
    return detail::Guarded([&] {
        // A null string is handled like an empty one. The tokens are views into its characters, so
        // it has to stay alive until GenerateValue returns.
        const std::u16string_view text = str ? str->View() : std::u16string_view();
        Tokens tokens = SplitForTokens(text);
        return GenerateValue(type, tokens, reference, polymorphTypes);
    });
}

} // namespace Vorn::MarlJSON

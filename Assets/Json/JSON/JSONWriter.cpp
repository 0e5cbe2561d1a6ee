/*
 * Turns an object graph into JSON text by recursion, appending to one UTF-16 buffer. WriteValue is
 * the hub: it picks a converter, a scalar form or one of three container bodies, and the bodies
 * lead back to it for each member or element. The body methods write only the content and the
 * commas inside it, so their caller must frame them with the matching start and end methods. The
 * recursion shares indentSize, which sets the tabs of beautified text, and m_Depth, which limits
 * nesting.
 */
#include "Json/JSON/JSONWriter.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/Globalization/NumberFormat.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "Json/JSON/JSONException.h"
#include "Json/Support/Values.h"

#include <charconv>

namespace Vorn::JSON {

using ferrox::Class;
using ferrox::ObjectRef;
using JsonSupport::InfoOf;
using JsonSupport::Member;
using JsonSupport::TypeInfo;
using JsonSupport::ValueKind;

namespace {

// Deeper graphs are almost certainly cycles, which would otherwise recurse until the stack ends.
constexpr int kMaxWriteDepth = 512;

// Widens each byte to one UTF-16 unit, which is right only for ASCII; number text fits that.
void AppendAscii(std::u16string& out, std::string_view text) {
    out.append(text.begin(), text.end());
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void AppendHex4(std::u16string& out, unsigned code) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(code >> shift) & 0xF];
}

} // namespace

// The settings are dereferenced without a check by the write methods, so they must not be null.
ferrox::Ref<JSONWriter> JSONWriter::New(ferrox::Ref<JSONSettings> settings) {
    ferrox::Ref<JSONWriter> writer = ferrox::New<JSONWriter>();
    writer->_settings = std::move(settings);
    return writer;
}

void JSONWriter::Indent() {
    _builder += u'\n';
    // A negative size converted to std::size_t would become a huge count, hence the clamp to zero.
    _builder.append(static_cast<std::size_t>(indentSize > 0 ? indentSize : 0), u'\t');
}

// Only checks; the caller raises m_Depth after this returns and lowers it when done. Levels 1 to
// 512 pass, and the next one throws.
void JSONWriter::Enter() {
    if (m_Depth >= kMaxWriteDepth)
        ThrowJSONException("Object graph is nested too deeply (a cycle?)");
}

void JSONWriter::WriteObjectStart() {
    _builder += u'{';
    ++indentSize;
}

void JSONWriter::WriteObjectEnd() {
    // Lowered before the line break so that the closing brace stands one tab left of the members.
    --indentSize;
    if (_settings->beautify)
        Indent();
    _builder += u'}';
}

void JSONWriter::WriteArrayStart() {
    // Leaves indentSize alone: elements follow each other on one line, and only objects inside
    // them break lines.
    _builder += u'[';
}

void JSONWriter::WriteArrayEnd() {
    _builder += u']';
}

void JSONWriter::WriteComma() {
    _builder += _settings->beautify ? u", " : u",";
}

// Escaping: the short escapes, a backslash before the double quote, the slash and the
// backslash, \uXXXX above 127, and \uXXXX for the other control characters so that the text
// stays valid JSON.
void JSONWriter::WriteString(std::u16string_view text) {
    _builder += u'"';
    // With escaping off the text goes out unchanged, so any quote or backslash in it must already
    // be escaped for the result to be valid JSON.
    if (!_settings->charactersEscaping) {
        _builder.append(text);
        _builder += u'"';
        return;
    }
    for (char16_t c : text) {
        switch (c) {
        case u'\b':
            _builder += u"\\b";
            break;
        case u'\t':
            _builder += u"\\t";
            break;
        case u'\n':
            _builder += u"\\n";
            break;
        case u'\f':
            _builder += u"\\f";
            break;
        case u'\r':
            _builder += u"\\r";
            break;
        case u'"':
        case u'/':
        case u'\\':
            _builder += u'\\';
            _builder += c;
            break;
        default:
            if (c > 127 || c < 0x20)
                AppendHex4(_builder, c);
            else
                _builder += c;
            break;
        }
    }
    _builder += u'"';
}

void JSONWriter::WriteKeyValuePair(std::u16string_view key, System::Object* value) {
    // The break comes before each pair, the first included, so a comma written earlier ends the
    // previous line.
    if (_settings->beautify)
        Indent();
    WriteString(key);
    _builder += _settings->beautify ? u" : " : u":";
    WriteValue(value);
}

void JSONWriter::WriteKeyValuePair(System::Object* key, System::Object* value) {
    ferrox::StringRef text;
    try {
        // Raised inside the try so that a null key ends as the same JSONException as a failing
        // conversion, with "null" as the type name and the original exception attached.
        if (!key)
            ferrox::RaiseNullReference();
        text = ferrox::corlib::ObjectToString(key);
    } catch (const ferrox::ScriptException& e) {
        ThrowJSONException("Cannot convert type " +
                               (key ? key->GetClass()->FullName() : std::string("null")) +
                               " to string",
                           e.GetRef());
    }
    // A key is always written as its string form; converters are not consulted for it, unlike for
    // the value.
    WriteKeyValuePair(text->View(), value);
}

void JSONWriter::WriteValue(System::Object* value) {
    if (!value) {
        _builder += u"null";
        return;
    }
    const Class* cls = value->GetClass();
    // Asked before the built-in kinds, so a converter can replace the form of any class, even
    // strings and numbers. Null was handled above and does not reach a converter.
    if (JSONConverter* converter = _settings->ConverterForType(cls)) {
        Enter();
        // Counted as a level because a converter may call back into WriteValue and recurse without
        // end.
        ++m_Depth;
        converter->Write(this, value);
        --m_Depth;
        return;
    }
    const TypeInfo& info = InfoOf(cls);
    const void* data = cls->valueType ? ferrox::Unbox(value) : nullptr;
    switch (info.kind) {
    case ValueKind::String:
        WriteString(static_cast<System::String*>(value)->View());
        return;
    case ValueKind::Char:
        // A char is written as a string of one unit and follows the same escaping rules.
        WriteString(std::u16string_view(static_cast<const char16_t*>(data), 1));
        return;
    case ValueKind::Boolean:
        _builder += *static_cast<const bool*>(data) ? u"true" : u"false";
        return;
    case ValueKind::Signed:
    case ValueKind::Unsigned:
    case ValueKind::IntPtr: {
        // The longest values, -9223372036854775808 and 18446744073709551615, take 20 characters.
        // std::to_chars adds no terminator, so the end pointer marks the length.
        char buffer[24];
        char* end;
        // Eight-byte unsigned values are read as such: the largest one, taken as signed, would
        // print as -1.
        if (info.kind == ValueKind::Unsigned && info.byteSize == 8)
            end = std::to_chars(buffer, buffer + sizeof buffer,
                                *static_cast<const std::uint64_t*>(data))
                      .ptr;
        else if (info.kind == ValueKind::IntPtr)
            end = std::to_chars(buffer, buffer + sizeof buffer,
                                static_cast<std::int64_t>(*static_cast<const std::intptr_t*>(data)))
                      .ptr;
        else
            end = std::to_chars(
                      buffer, buffer + sizeof buffer,
                      JsonSupport::ReadInteger(data, info.byteSize, info.kind == ValueKind::Signed))
                      .ptr;
        _builder.append(buffer, end);
        return;
    }
    case ValueKind::Single:
        AppendAscii(_builder,
                    Lower(ferrox::corlib::FormatSingle(*static_cast<const float*>(data), {})));
        return;
    case ValueKind::Double:
        AppendAscii(_builder,
                    Lower(ferrox::corlib::FormatDouble(*static_cast<const double*>(data), {})));
        return;
    case ValueKind::Decimal:
        AppendAscii(_builder, static_cast<const System::Decimal*>(data)->Format());
        return;
    default:
        break;
    }
    Enter();
    ++m_Depth;
    // Tested before isEnumerable, so a class that is both becomes an object with keys and not an
    // array of pairs.
    if (info.isDictionary) {
        WriteObjectStart();
        WriteDictionaryBody(value);
        WriteObjectEnd();
    } else if (info.isEnumerable) {
        WriteArrayStart();
        WriteCollectionBody(value);
        WriteArrayEnd();
    } else {
        WriteObjectStart();
        WriteObjectBody(value);
        WriteObjectEnd();
    }
    --m_Depth;
}

// Writes fields, then properties, without braces, so a converter can put members of its own in
// front.
void JSONWriter::WriteObjectBody(System::Object* value) {
    const TypeInfo& info = InfoOf(value->GetClass());
    bool first = true;
    for (const Member& m : info.fields) {
        if (m.isStatic || m.notSerialized)
            continue;
        // Fetched before the comma is decided: an omitted member must leave neither a comma nor a
        // change to first.
        ObjectRef member = JsonSupport::GetMemberValue(m, value);
        if (m.omittedWhenNull && !member)
            continue; // absent from the forms written before the field existed
        if (!first)
            WriteComma();
        first = false;
        WriteKeyValuePair(m.name, member.Get());
    }
    // Carries on with the same flag, so the first property gets a comma only if a field was
    // written.
    for (const Member& m : info.properties) {
        if (!m.getter || !m.setter)
            continue;
        if (!first)
            WriteComma();
        first = false;
        WriteKeyValuePair(m.name, JsonSupport::GetMemberValue(m, value).Get());
    }
}

void JSONWriter::WriteDictionaryBody(System::Object* value) {
    const TypeInfo& info = InfoOf(value->GetClass());
    bool first = true;
    // Prefers the non-generic interface; a dictionary without it is walked below as a sequence of
    // pairs, which needs exactly two type arguments.
    if (auto* map = System::Collections::As<System::Collections::IDictionary>(value)) {
        ObjectRef enumerator = map->GetDictionaryEnumerator();
        auto* e =
            System::Collections::As<System::Collections::IDictionaryEnumerator>(enumerator.Get());
        while (e && e->MoveNext()) {
            if (!first)
                WriteComma();
            first = false;
            WriteKeyValuePair(e->get_Key().Get(), e->get_Value().Get());
        }
        return;
    }
    auto* items = System::Collections::As<System::Collections::IEnumerable>(value);
    if (!info.genericDefinition || info.genericArgs.size() != 2 || !items)
        ThrowJSONException("Cannot convert type " + info.fullName + " to string");
    ObjectRef enumerator = items->GetEnumerator();
    auto* e = System::Collections::As<System::Collections::IEnumerator>(enumerator.Get());
    while (e && e->MoveNext()) {
        ObjectRef pair = e->get_Current();
        if (!first)
            WriteComma();
        first = false;
        WriteKeyValuePair(JsonSupport::PairKey(pair.Get()).Get(),
                          JsonSupport::PairValue(pair.Get()).Get());
    }
}

void JSONWriter::WriteCollectionBody(System::Object* value) {
    bool first = true;
    // Shared by the three ways of walking below, so the comma rule is kept in one place. The
    // temporary references passed to it live until the call returns.
    auto next = [&](System::Object* item) {
        if (!first)
            WriteComma();
        first = false;
        WriteValue(item);
    };
    if (value->GetClass()->IsArray()) {
        auto* array = static_cast<System::Array*>(value);
        const Class* element = array->GetElementClass();
        // Elements lie in the array as raw values of the element class, so each is first turned
        // into an object that WriteValue can inspect.
        for (std::int32_t i = 0; i < array->GetLength(); ++i)
            next(ferrox::ValueFromMemory(element, array->ElementAt(i)).Get());
        return;
    }
    if (auto* list = System::Collections::As<System::Collections::IList>(value)) {
        // Read once before the loop, so the list must not shrink while its elements are being
        // written.
        const std::int32_t count = list->get_Count();
        for (std::int32_t i = 0; i < count; ++i)
            next(list->GetItemObject(i).Get());
        return;
    }
    auto* items = System::Collections::As<System::Collections::IEnumerable>(value);
    if (!items)
        return;
    ObjectRef enumerator = items->GetEnumerator();
    auto* e = System::Collections::As<System::Collections::IEnumerator>(enumerator.Get());
    while (e && e->MoveNext())
        next(e->get_Current().Get());
}

} // namespace Vorn::JSON

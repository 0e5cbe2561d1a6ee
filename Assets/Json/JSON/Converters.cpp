/*
 * Converts dates, enums, key/value pairs and polymorphic objects between managed values and JSON.
 * Each New binds a converter to a class and a matching mode through Init; Read then pulls tokens
 * from the JSONReader in document order, and Write emits through the JSONWriter. Polymorphic
 * objects carry their class name in a leading "@type" member, which the writing helper in detail
 * puts first and the reading helper turns back into a class. Nested reads share the reader's
 * position, so a Read has to consume its own tokens in order.
 */
#include "Json/JSON/Converters.h"

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "Json/JSON/JSONException.h"
#include "Json/JSON/JSONReader.h"
#include "Json/JSON/JSONWriter.h"
#include "Json/Support/Values.h"

#include <cstring>

namespace Vorn::JSON {

using ferrox::Class;
using ferrox::ObjectRef;

ferrox::Ref<DateTimeConverter> DateTimeConverter::New() {
    auto converter = ferrox::New<DateTimeConverter>();
    converter->Init(ferrox::ClassOf<System::DateTime>(), TypeMatching::Exact);
    return converter;
}

ObjectRef DateTimeConverter::Read(JSONReader* reader, const Class*) {
    const JSONReader::Token& token = reader->ConsumeToken();
    if (!token.HasValue())
        ferrox::corlib::ThrowFormat("String was not recognized as a valid DateTime.");
    // The text must match DATETIME_FORMAT, and the result is marked as UTC.
    return ferrox::Box(System::DateTime::ParseExact(JsonSupport::Narrow(token.value),
                                                    DATETIME_FORMAT, System::DateTimeKind::Utc));
}

void DateTimeConverter::Write(JSONWriter* writer, System::Object* value) {
    const auto& date = ferrox::UnboxAs<System::DateTime>(value);
    // DateTimeText gets the raw _dateData, not DATETIME_FORMAT, so its output has to stay in step
    // with that format for Read to accept it.
    writer->WriteString(JsonSupport::Widen(JsonSupport::DateTimeText(date._dateData)));
}

ferrox::Ref<EnumConverter> EnumConverter::New() {
    auto converter = ferrox::New<EnumConverter>();
    // Concrete enums derive from System.Enum, so an exact match would miss them.
    converter->Init(ferrox::ClassOf<System::Enum>(), TypeMatching::SameOrDerived);
    return converter;
}

ObjectRef EnumConverter::Read(JSONReader* reader, const Class* type) {
    const JSONReader::Token& token = reader->ConsumeToken();
    const std::int64_t value =
        ferrox::corlib::EnumParse(type, JsonSupport::Narrow(token.value), false);
    ObjectRef box = ferrox::NewObject(type);
    // Copies only as many bytes as the enum's underlying type holds: the value 3 becomes 03 in a
    // one-byte enum and 03 00 00 00 in a four-byte one. This relies on little-endian layout and on
    // valueSize being at most 8, the size of value.
    std::memcpy(ferrox::Unbox(box.Get()), &value, type->valueSize); // the low bytes
    return box;
}

void EnumConverter::Write(JSONWriter* writer, System::Object* value) {
    writer->WriteString(
        JsonSupport::Widen(JsonSupport::EnumText(value->GetClass(), ferrox::Unbox(value))));
}

ferrox::Ref<KeyValueConverter> KeyValueConverter::New() {
    auto converter = ferrox::New<KeyValueConverter>();
    // Looks up the open generic type, where `2 is the number of type parameters, so one converter
    // serves pairs of differing key and value types.
    converter->Init(ferrox::ClassFromName(ferrox::CorlibImage(), "System.Collections.Generic",
                                          "KeyValuePair`2"),
                    TypeMatching::Generic);
    return converter;
}

ObjectRef KeyValueConverter::Read(JSONReader* reader, const Class* type) {
    const std::vector<const Class*> args = ferrox::corlib::GenericArgumentsOf(type);
    // Raises before args[0] and args[1] could be read past the end of the vector.
    if (args.size() < 2)
        ferrox::RaiseIndexOutOfRange(static_cast<std::int64_t>(args.size()), 2);
    // Steps over the token that opens the object; the key then has to be read before the value, as
    // Write emits them.
    reader->ConsumeToken();
    ObjectRef key = reader->ReadValue(args[0]);
    ObjectRef value = reader->ReadValue(args[1]);
    return JsonSupport::MakePair(type, key.Get(), value.Get());
}

void KeyValueConverter::Write(JSONWriter* writer, System::Object* value) {
    ObjectRef key = JsonSupport::PairKey(value);
    ObjectRef item = JsonSupport::PairValue(value);
    writer->WriteObjectStart();
    writer->WriteKeyValuePair(key.Get(), item.Get());
    writer->WriteObjectEnd();
}

namespace detail {

namespace {
// Whether the object body writes any member: the same members `WriteObjectBody` skips are
// skipped here, so a body that writes nothing gets no comma before it.
bool HasMembers(const JsonSupport::TypeInfo& info, System::Object* value) {
    for (const JsonSupport::Member& m : info.fields) {
        if (m.isStatic || m.notSerialized)
            continue;
        // The value is fetched only for members that may be left out. An object whose sole field
        // is such a member, holding null, has no members here and is written with "@type" alone.
        if (m.omittedWhenNull && !JsonSupport::GetMemberValue(m, value))
            continue;
        return true;
    }
    for (const JsonSupport::Member& m : info.properties)
        if (m.getter && m.setter)
            return true;
    return false;
}
} // namespace

void WritePolymorphic(JSONWriter* writer, System::Object* value) {
    const JsonSupport::TypeInfo& info = JsonSupport::InfoOf(value->GetClass());
    writer->WriteObjectStart();
    ferrox::StringRef name = ferrox::NewStringUtf16(info.simpleName);
    // Has to come first, because ReadPolymorphic accepts "@type" only as the first token inside
    // the object.
    writer->WriteKeyValuePair(u"@type", name.Get());
    if (HasMembers(info, value))
        writer->WriteComma();
    writer->WriteObjectBody(value);
    writer->WriteObjectEnd();
}

// Picks the class from the name in the JSON: first the derived map, if there is one, then the base
// class. The requested type appears only in the error message and has no say in the choice.
ObjectRef
ReadPolymorphic(JSONReader* reader, const Class* requested, const Class* baseClass,
                System::Collections::Generic::Dictionary<ferrox::StringRef,
                                                         ferrox::Ref<System::Type>>* derived) {
    const std::int64_t count = reader->ConsumeToken().subitemsCount;
    const JSONReader::Token& first = reader->ConsumeToken();
    if (first.value != u"@type")
        ThrowJSONException(
            "@type field is missing from the beginning of polymorphic object of type " +
            requested->FullName() + "\nToken with value " + JsonSupport::Narrow(first.value) +
            " is present isntead.");
    const std::u16string name = reader->ConsumeToken().value;
    const Class* made = nullptr;
    if (derived) {
        ferrox::Ref<System::Type>* found = derived->Lookup(ferrox::NewStringUtf16(name));
        if (found)
            made = ferrox::ClassFromTypeObject(found->Get());
    }
    if (!made && JsonSupport::InfoOf(baseClass).simpleName == name)
        made = baseClass;
    // A name that is neither in the map nor the base's own stops here, so JSON text cannot cause
    // other classes to be created at this level.
    if (!made)
        ThrowJSONException("Cannot create instance of unsupported type " +
                           JsonSupport::Narrow(name));
    // "@type" is already consumed but was included in the count: an object with "@type", "a" and
    // "b" has count 3, leaving 2 members for the body.
    return reader->ReadObjectBody(made, count - 1);
}

} // namespace detail

} // namespace Vorn::JSON

namespace ClientKit::Serialization::JSON {

ferrox::Ref<PolymorphicConverter>
PolymorphicConverter::New(const ferrox::Class* baseClass,
                          const std::vector<const ferrox::Class*>& derivedTypes) {
    auto converter = ferrox::New<PolymorphicConverter>();
    converter->Init(baseClass, Vorn::JSON::TypeMatching::SameOrDerived);
    converter->_baseType = ferrox::TypeObjectOf(baseClass);
    converter->_derivedTypes = DerivedTypeMap::New();
    // Keys are simple names, so two derived types sharing one collide and the later entry replaces
    // the earlier. A type must be listed here, or be the base itself, to be read back.
    for (const ferrox::Class* cls : derivedTypes)
        converter->_derivedTypes->set_Item(
            ferrox::NewStringUtf16(Vorn::JsonSupport::InfoOf(cls).simpleName),
            ferrox::TypeObjectOf(cls));
    return converter;
}

ferrox::ObjectRef PolymorphicConverter::Read(Vorn::JSON::JSONReader* reader,
                                             const ferrox::Class* type) {
    return Vorn::JSON::detail::ReadPolymorphic(
        reader, type, ferrox::ClassFromTypeObject(_baseType.Get()), _derivedTypes.Get());
}

// The name written comes from the value's runtime class; the derived map is not consulted.
void PolymorphicConverter::Write(Vorn::JSON::JSONWriter* writer, System::Object* value) {
    Vorn::JSON::detail::WritePolymorphic(writer, value);
}

} // namespace ClientKit::Serialization::JSON

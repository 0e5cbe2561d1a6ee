/*
 * Writes an object graph as XML and rebuilds it, driven by the runtime's class metadata. Members
 * picks the fields; WriteFields and WriteValue call each other down the graph, as ReadFields and
 * ReadValue do on the way back over a loaded XmlDocument. Values are reached through raw
 * addresses, a base plus a field offset, and IsSimple decides whether one is plain text or needs
 * more structure. Both directions take names from the same attributes in the same order of
 * preference, so a change on one side needs its counterpart on the other.
 */
#include "ferrox/corlib/System/Xml/Serialization/XmlSerializer.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/corlib/System/Xml/XmlWriter.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace System::Xml::Serialization {

using ferrox::Class;
using ferrox::Field;
using ferrox::Ref;
using ferrox::TypeCode;

namespace {

// Converts through a temporary runtime string and copies its view, so the result does not depend
// on that string staying alive.
std::u16string U16(std::string_view text) {
    return std::u16string(ferrox::NewString(text)->View());
}

// The name argument of an attribute on a field or a class, or "" when absent.
const ferrox::Attribute* FindAttribute(const std::vector<ferrox::Attribute>& attributes,
                                       const Class* cls) {
    // Matches the exact attribute class and returns the first hit. The pointer refers into the
    // vector of the caller's metadata and is not owned.
    for (const auto& attribute : attributes)
        if (attribute.cls == cls)
            return &attribute;
    return nullptr;
}

// Accepts a null attribute, so it can be wrapped straight around FindAttribute. An attribute
// without arguments, or whose first argument is not a string, gives an empty name, which callers
// take as "use the default".
std::string NameArgument(const ferrox::Attribute* attribute) {
    if (attribute && !attribute->args.empty() &&
        attribute->args[0].kind == ferrox::AttributeArg::Kind::String)
        return attribute->args[0].s;
    return {};
}

// The element name of a type when it stands alone (array items, the root).
std::string TypeElementName(const ferrox::Type& type) {
    // Primitive types use the XML Schema names, which differ from the C# ones: the signed 8-bit
    // type is "byte" and the unsigned one "unsignedByte".
    switch (type.code) {
    case TypeCode::Boolean:
        return "boolean";
    case TypeCode::Char:
        return "char";
    case TypeCode::I1:
        return "byte";
    case TypeCode::U1:
        return "unsignedByte";
    case TypeCode::I2:
        return "short";
    case TypeCode::U2:
        return "unsignedShort";
    case TypeCode::I4:
        return "int";
    case TypeCode::U4:
        return "unsignedInt";
    case TypeCode::I8:
        return "long";
    case TypeCode::U8:
        return "unsignedLong";
    case TypeCode::R4:
        return "float";
    case TypeCode::R8:
        return "double";
    case TypeCode::String:
        return "string";
    case TypeCode::Object:
        return "anyType";
    default:
        break;
    }
    // For an array this is the class of the elements, so the name is built from the element class.
    const Class* cls = type.GetClassOrElementClass();
    if (type.code == TypeCode::SzArray)
        return "ArrayOf" + (cls ? cls->name : std::string("anyType"));
    return cls ? cls->name : "anyType";
}

// Serializable members: public instance fields, base classes first, without XmlIgnore.
std::vector<const Field*> Members(const Class* cls) {
    std::vector<const Class*> chain;
    // Inserting at the front turns the walk from derived to base around, so inherited fields come
    // first in the output.
    for (const Class* c = cls; c; c = c->parent)
        chain.insert(chain.begin(), c);
    std::vector<const Field*> members;
    const Class* ignore = ferrox::ClassOf<XmlIgnoreAttribute>();
    for (const Class* c : chain)
        for (const Field& field : c->fields)
            if (!field.IsStatic() && (field.flags & ferrox::kFieldPublic) && !field.type.weak &&
                !FindAttribute(field.attributes, ignore))
                members.push_back(&field);
    return members;
}

// Simple types have a single text form and can therefore be an attribute. SimpleText and
// ReadSimple must handle each type accepted here, and their default branches rely on what remains
// being an enum.
bool IsSimple(const ferrox::Type& type) {
    switch (type.code) {
    case TypeCode::Boolean:
    case TypeCode::Char:
    case TypeCode::I1:
    case TypeCode::U1:
    case TypeCode::I2:
    case TypeCode::U2:
    case TypeCode::I4:
    case TypeCode::U4:
    case TypeCode::I8:
    case TypeCode::U8:
    case TypeCode::R4:
    case TypeCode::R8:
    case TypeCode::String:
        return true;
    // Among value types only enums are simple; other structs are written field by field.
    case TypeCode::ValueType: {
        const Class* cls = type.GetClassOrElementClass();
        return cls && cls->isEnum;
    }
    default:
        return false;
    }
}

// Widens a stored integer to 64 bits. Signedness matters for the narrow sizes: the byte 0xFF reads
// as -1 when signed and as 255 when not.
std::int64_t ReadInteger(const void* address, std::uint32_t size, bool isSigned) {
    switch (size) {
    case 1:
        if (isSigned)
            return *static_cast<const std::int8_t*>(address);
        return *static_cast<const std::uint8_t*>(address);
    case 2:
        if (isSigned)
            return *static_cast<const std::int16_t*>(address);
        return *static_cast<const std::uint16_t*>(address);
    case 4:
        if (isSigned)
            return *static_cast<const std::int32_t*>(address);
        return *static_cast<const std::uint32_t*>(address);
    // Treated as 8 bytes, so callers must not pass a size other than 1, 2, 4 or 8.
    default: {
        std::int64_t value;
        std::memcpy(&value, address, 8);
        return value;
    }
    }
}

// Needs no signedness, because narrowing keeps the low bits: both -1 and 255 store the byte 0xFF.
void WriteInteger(void* address, std::uint32_t size, std::int64_t value) {
    switch (size) {
    case 1:
        *static_cast<std::int8_t*>(address) = static_cast<std::int8_t>(value);
        break;
    case 2:
        *static_cast<std::int16_t*>(address) = static_cast<std::int16_t>(value);
        break;
    case 4:
        *static_cast<std::int32_t*>(address) = static_cast<std::int32_t>(value);
        break;
    default:
        std::memcpy(address, &value, 8);
    }
}

template <class F> std::string FloatText(F value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The text form of a simple value.
std::u16string SimpleText(const ferrox::Type& type, const void* address) {
    switch (type.code) {
    case TypeCode::Boolean:
        return *static_cast<const bool*>(address) ? u"true" : u"false";
    case TypeCode::Char:
        // A character is written as its UTF-16 code number, so 'A' becomes 65. ReadSimple parses
        // it as a number again.
        return U16(std::to_string(*static_cast<const char16_t*>(address)));
    case TypeCode::I1:
    case TypeCode::I2:
    case TypeCode::I4:
    case TypeCode::I8:
        return U16(
            std::to_string(ReadInteger(address, ferrox::ClassFromType(type)->valueSize, true)));
    case TypeCode::U1:
    case TypeCode::U2:
    case TypeCode::U4:
        return U16(
            std::to_string(ReadInteger(address, ferrox::ClassFromType(type)->valueSize, false)));
    case TypeCode::U8:
        // Kept apart from the smaller unsigned types because ReadInteger returns a signed 64-bit
        // value, in which numbers above its maximum would print as negative.
        return U16(std::to_string(*static_cast<const std::uint64_t*>(address)));
    case TypeCode::R4:
        return U16(FloatText(*static_cast<const float*>(address)));
    case TypeCode::R8:
        return U16(FloatText(*static_cast<const double*>(address)));
    case TypeCode::String: {
        // The address is that of the reference slot, not of the string. A null gives empty text
        // here, so callers that must tell null from empty check the slot first.
        auto* text = static_cast<const System::String*>(
            static_cast<const ferrox::RefBase*>(address)->GetObject());
        return text ? std::u16string(text->View()) : std::u16string();
    }
    default: {
        const Class* cls = type.GetClassOrElementClass();
        // The enum's base type decides how its stored value is widened before the name lookup; a
        // wrong choice would turn 255 in a byte enum into -1.
        bool isSigned =
            cls->enumBaseType.code == TypeCode::I1 || cls->enumBaseType.code == TypeCode::I2 ||
            cls->enumBaseType.code == TypeCode::I4 || cls->enumBaseType.code == TypeCode::I8;
        return U16(ferrox::corlib::EnumName(cls, ReadInteger(address, cls->valueSize, isSigned)));
    }
    }
}

std::string Trimmed(std::u16string_view text) {
    std::string utf8 = ferrox::NewStringUtf16(text)->ToUtf8();
    std::size_t start = utf8.find_first_not_of(" \t\r\n");
    std::size_t end = utf8.find_last_not_of(" \t\r\n");
    // Text made of blanks has no first character to find and must be answered before the
    // subtraction, since substr would throw on npos.
    return start == std::string::npos ? std::string() : utf8.substr(start, end - start + 1);
}

// Parses the whole text as T or raises a format exception. Both "12abc" and a number too large for
// T, such as 300 for an 8-bit type, are rejected.
template <class T> T ParseNumber(const std::string& text) {
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        if (text == "INF")
            return std::numeric_limits<T>::infinity();
        if (text == "-INF")
            return -std::numeric_limits<T>::infinity();
        if (text == "NaN")
            return std::numeric_limits<T>::quiet_NaN();
    }
    const char* begin = text.data();
    // from_chars does not accept a leading plus, so it is stepped over: "+5" is parsed from the 5.
    if (!text.empty() && text[0] == '+')
        ++begin;
    auto result = std::from_chars(begin, text.data() + text.size(), value);
    // The end pointer must reach the end of the text; otherwise trailing characters would be
    // silently ignored.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        ferrox::corlib::RaiseFormat("The value '" + text + "' is not valid for its type.");
    return value;
}

// Stores the parsed text at the address, whose memory must have exactly the given type. Blanks
// around numbers, booleans and enum names are trimmed away first.
void ReadSimple(const ferrox::Type& type, std::u16string_view text, void* address) {
    switch (type.code) {
    case TypeCode::Boolean: {
        std::string value = Trimmed(text);
        // Both spellings that XML Schema allows are read, although SimpleText writes the words.
        if (value == "true" || value == "1")
            *static_cast<bool*>(address) = true;
        else if (value == "false" || value == "0")
            *static_cast<bool*>(address) = false;
        else
            ferrox::corlib::RaiseFormat("The value '" + value + "' is not a valid boolean.");
        return;
    }
    case TypeCode::Char:
        *static_cast<char16_t*>(address) = ParseNumber<std::uint16_t>(Trimmed(text));
        return;
    case TypeCode::I1:
        *static_cast<std::int8_t*>(address) = ParseNumber<std::int8_t>(Trimmed(text));
        return;
    case TypeCode::U1:
        *static_cast<std::uint8_t*>(address) = ParseNumber<std::uint8_t>(Trimmed(text));
        return;
    case TypeCode::I2:
        *static_cast<std::int16_t*>(address) = ParseNumber<std::int16_t>(Trimmed(text));
        return;
    case TypeCode::U2:
        *static_cast<std::uint16_t*>(address) = ParseNumber<std::uint16_t>(Trimmed(text));
        return;
    case TypeCode::I4:
        *static_cast<std::int32_t*>(address) = ParseNumber<std::int32_t>(Trimmed(text));
        return;
    case TypeCode::U4:
        *static_cast<std::uint32_t*>(address) = ParseNumber<std::uint32_t>(Trimmed(text));
        return;
    case TypeCode::I8:
        *static_cast<std::int64_t*>(address) = ParseNumber<std::int64_t>(Trimmed(text));
        return;
    case TypeCode::U8:
        *static_cast<std::uint64_t*>(address) = ParseNumber<std::uint64_t>(Trimmed(text));
        return;
    case TypeCode::R4:
        *static_cast<float*>(address) = ParseNumber<float>(Trimmed(text));
        return;
    case TypeCode::R8:
        *static_cast<double*>(address) = ParseNumber<double>(Trimmed(text));
        return;
    case TypeCode::String:
        // Strings are not trimmed, because their blanks are part of the value. Assign puts the new
        // string into the reference slot.
        static_cast<ferrox::RefBase*>(address)->Assign(ferrox::NewStringUtf16(text).Get());
        return;
    default: {
        const Class* cls = type.GetClassOrElementClass();
        WriteInteger(address, cls->valueSize, ferrox::corlib::EnumParse(cls, Trimmed(text)));
        return;
    }
    }
}

// Declared early because WriteFields and WriteValue call each other. The address is that of the
// value itself, or of the reference slot for strings, arrays and objects.
void WriteValue(XmlWriter& writer, std::u16string_view name, const ferrox::Type& type,
                const void* address, std::u16string_view itemName);

// Fields of an object (base = the object) or of a value (base = value address - header).
void WriteFields(XmlWriter& writer, const Class* cls, const char* base) {
    auto members = Members(cls);
    const Class* asAttribute = ferrox::ClassOf<XmlAttributeAttribute>();
    // Attributes need a pass of their own before the elements, since they belong in the start tag
    // and cannot follow a child element.
    for (const Field* field : members) {
        const ferrox::Attribute* attribute = FindAttribute(field->attributes, asAttribute);
        if (!attribute || !IsSimple(field->type))
            continue;
        const void* address = base + field->offset;
        // A null string gets no attribute, so on reading the field keeps what the constructor gave
        // it. An empty string does get one.
        if (field->type.code == TypeCode::String &&
            !static_cast<const ferrox::RefBase*>(address)->GetObject())
            continue;
        std::string name = NameArgument(attribute);
        writer.Attribute(U16(name.empty() ? field->name : name), SimpleText(field->type, address));
    }
    for (const Field* field : members) {
        // The exact opposite of the first pass's test, so each member is handled once. A field
        // marked as an attribute whose type is not simple ends up as an element.
        if (FindAttribute(field->attributes, asAttribute) && IsSimple(field->type))
            continue;
        std::string name =
            NameArgument(FindAttribute(field->attributes, ferrox::ClassOf<XmlElementAttribute>()));
        std::string arrayName =
            NameArgument(FindAttribute(field->attributes, ferrox::ClassOf<XmlArrayAttribute>()));
        std::string itemName = NameArgument(
            FindAttribute(field->attributes, ferrox::ClassOf<XmlArrayItemAttribute>()));
        // An array name wins over an element name, and the field's own name is the fallback.
        // ReadFields repeats this choice and must stay in step.
        std::string elementName = !arrayName.empty() ? arrayName
                                  : !name.empty()    ? name
                                                     : field->name;
        WriteValue(writer, U16(elementName), field->type, base + field->offset, U16(itemName));
    }
}

// Packs three bytes into 24 bits and emits four digits of 6 bits. Missing bytes count as zero and
// their digits become '=': the bytes 4D 61 make 4D6100, split into 19, 22, 4 and padding, which
// gives "TWE=".
std::string Base64(std::span<const std::uint8_t> bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t chunk = bytes[i] << 16;
        if (i + 1 < bytes.size())
            chunk |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size())
            chunk |= bytes[i + 2];
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return out;
}

// Collects 6 bits per digit and emits a byte once 8 are there. For "TWE=" the first two digits
// give 12 bits, hence 4D with 4 left over; the third makes 10 bits, hence 61, and the last 2 bits
// are dropped.
std::vector<std::uint8_t> FromBase64(const std::string& text) {
    std::vector<std::uint8_t> out;
    std::uint32_t chunk = 0;
    int bits = 0;
    for (char c : text) {
        int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
        // Padding and blanks are passed over, so text broken over several lines decodes as well.
        // This has to come before the check for invalid characters, as their value is -1 too.
        if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (value < 0)
            ferrox::corlib::RaiseFormat("The input is not a valid Base-64 string.");
        chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The chunk is never cleared; the cast to 8 bits cuts off bits that were already
            // emitted.
            out.push_back(static_cast<std::uint8_t>(chunk >> bits));
        }
    }
    return out;
}

void WriteValue(XmlWriter& writer, std::u16string_view name, const ferrox::Type& type,
                const void* address, std::u16string_view itemName) {
    if (IsSimple(type)) {
        if (type.code == TypeCode::String &&
            !static_cast<const ferrox::RefBase*>(address)->GetObject())
            return; // a null string is left out
        writer.StartElement(name);
        std::u16string text = SimpleText(type, address);
        // An empty string still leaves an element behind, which sets it apart from a null one.
        if (!text.empty())
            writer.Text(text);
        writer.EndElement();
        return;
    }
    const Class* cls = type.GetClassOrElementClass();
    if (type.code == TypeCode::ValueType) {
        writer.StartElement(name);
        // Field offsets count from the start of an object, header included, but a struct inside a
        // field or array has no header. Moving the base back by the header size makes base plus
        // offset land on the right field.
        WriteFields(writer, cls, static_cast<const char*>(address) - ferrox::kObjectHeaderSize);
        writer.EndElement();
        return;
    }
    System::Object* obj = static_cast<const ferrox::RefBase*>(address)->GetObject();
    if (!obj)
        return; // null references are left out
    if (type.code == TypeCode::SzArray) {
        auto* array = static_cast<System::Array*>(obj);
        writer.StartElement(name);
        // Byte arrays become one Base64 text instead of an element per byte. ReadValue makes the
        // same distinction.
        if (cls == ferrox::ClassOf<std::uint8_t>()) {
            auto bytes = ferrox::corlib::BytesOf(array);
            writer.Text(U16(Base64(bytes)));
        } else {
            const ferrox::Type& itemType = cls->type;
            // The item name applies to this level alone; the elements get an empty one, so nested
            // arrays fall back to the name of their type.
            std::u16string item =
                itemName.empty() ? U16(TypeElementName(itemType)) : std::u16string(itemName);
            // The elements lie side by side in the array's data, so the stride is the size an
            // element takes there: the value itself or a reference slot.
            std::uint32_t size = cls->ElementSizeInArray();
            const char* data = static_cast<const char*>(array->GetData());
            for (std::int32_t i = 0; i < array->GetLength(); ++i)
                WriteValue(writer, item, itemType, data + static_cast<std::size_t>(i) * size, {});
        }
        writer.EndElement();
        return;
    }
    writer.StartElement(name);
    // Uses the object's own class, not the declared one, so fields that a derived class adds are
    // written too. The object pointer already includes the header, so no adjustment is needed.
    WriteFields(writer, obj->GetClass(), reinterpret_cast<const char*>(obj));
    writer.EndElement();
}

// Declared early because ReadFields and ReadValue call each other in the same way as the writing
// pair.
void ReadValue(const XmlElement& element, const ferrox::Type& type, void* address,
               std::u16string_view itemName);

// Goes through the class's members and looks each one up in the XML, so the order of elements does
// not matter and unknown ones are ignored. Members with no match keep their current value.
void ReadFields(const XmlElement& element, const Class* cls, char* base) {
    const Class* asAttribute = ferrox::ClassOf<XmlAttributeAttribute>();
    for (const Field* field : Members(cls)) {
        void* address = base + field->offset;
        const ferrox::Attribute* attribute = FindAttribute(field->attributes, asAttribute);
        if (attribute && IsSimple(field->type)) {
            std::string name = NameArgument(attribute);
            auto key = ferrox::NewString(name.empty() ? field->name : name);
            if (element.HasAttribute(key))
                ReadSimple(field->type, element.GetAttribute(key)->View(), address);
            continue;
        }
        std::string name =
            NameArgument(FindAttribute(field->attributes, ferrox::ClassOf<XmlElementAttribute>()));
        std::string arrayName =
            NameArgument(FindAttribute(field->attributes, ferrox::ClassOf<XmlArrayAttribute>()));
        std::string itemName = NameArgument(
            FindAttribute(field->attributes, ferrox::ClassOf<XmlArrayItemAttribute>()));
        std::string elementName = !arrayName.empty() ? arrayName
                                  : !name.empty()    ? name
                                                     : field->name;
        auto children = element.ChildElements(U16(elementName));
        // If several children share the name, the first one is used. Array items are gathered one
        // level down, inside this element.
        if (!children.empty())
            ReadValue(*children.front(), field->type, address, U16(itemName));
    }
}

// Allocates and constructs in two steps. Null and abstract classes are refused before the
// allocation, and an exception thrown by the constructor is passed on to the caller.
Ref<System::Object> NewInstance(const Class* cls) {
    if (!cls || cls->IsAbstract())
        ferrox::corlib::RaiseInvalidOperation(
            "Cannot create an instance of " +
            (cls ? cls->FullName() : std::string("an unknown class")) + ".");
    ferrox::ObjectRef made = ferrox::NewObject(cls);
    if (!made)
        ferrox::corlib::RaiseInvalidOperation(
            cls->FullName() +
            " cannot be serialized because it does not have a parameterless constructor.");
    ferrox::ExceptionRef error;
    if (!ferrox::RunConstructor(made.Get(), &error))
        ferrox::Raise(error);
    return made;
}

void ReadValue(const XmlElement& element, const ferrox::Type& type, void* address,
               std::u16string_view itemName) {
    if (IsSimple(type)) {
        ReadSimple(type, element.get_InnerText()->View(), address);
        return;
    }
    const Class* cls = type.GetClassOrElementClass();
    if (type.code == TypeCode::ValueType) {
        // The struct is filled in place, with the same shift by the header size as in WriteValue.
        ReadFields(element, cls, static_cast<char*>(address) - ferrox::kObjectHeaderSize);
        return;
    }
    auto* slot = static_cast<ferrox::RefBase*>(address);
    if (type.code == TypeCode::SzArray) {
        if (cls == ferrox::ClassOf<std::uint8_t>()) {
            // Blanks around the text are trimmed, and FromBase64 skips those inside it.
            auto bytes = FromBase64(Trimmed(element.get_InnerText()->View()));
            slot->Assign(ferrox::corlib::NewBytes(bytes).Get());
            return;
        }
        const ferrox::Type& itemType = cls->type;
        std::u16string item =
            itemName.empty() ? U16(TypeElementName(itemType)) : std::u16string(itemName);
        // The items are collected first because the array's length is fixed when it is created. No
        // match gives an array of length zero, not null.
        auto items = element.ChildElements(item);
        auto array = ferrox::NewArray(cls, static_cast<std::int32_t>(items.size()));
        std::uint32_t size = cls->ElementSizeInArray();
        char* data = static_cast<char*>(array->GetData());
        for (std::size_t i = 0; i < items.size(); ++i)
            ReadValue(*items[i], itemType, data + i * size, {});
        // The slot is set after the elements have been read, so an exception halfway leaves the
        // old reference in place. The object case below follows the same order.
        slot->Assign(array.Get());
        return;
    }
    Ref<System::Object> obj = NewInstance(cls);
    ReadFields(element, cls, reinterpret_cast<char*>(obj.Get()));
    slot->Assign(obj.Get());
}

// The root name from the class's attribute, or else the element name of its type.
std::string RootName(const Class* cls) {
    std::string name =
        NameArgument(FindAttribute(cls->attributes, ferrox::ClassOf<XmlRootAttribute>()));
    return name.empty() ? TypeElementName(cls->type) : name;
}

} // namespace

// The other constructors end up here, so the null check covers them as well.
XmlSerializer::XmlSerializer(const Class* type) : m_Class(type) {
    if (!type)
        ferrox::corlib::RaiseArgumentNull("type");
}

XmlSerializer::XmlSerializer(Ref<System::Type> type)
    : XmlSerializer(ferrox::ClassFromTypeObject(type.Get())) {}

XmlSerializer::XmlSerializer(Ref<System::Type> type, std::string rootName)
    : XmlSerializer(std::move(type)) {
    // Set in the body because a delegating constructor cannot have member initializers beside the
    // delegation.
    m_RootName = std::move(rootName);
}

// A name given to the constructor wins over the class's root attribute, which wins over the type
// name. Serialize and DeserializeElement both call this, so a serializer accepts the root it
// writes.
std::string XmlSerializer::Root() const {
    return m_RootName.empty() ? RootName(m_Class) : m_RootName;
}

void XmlSerializer::Serialize(XmlWriter& writer, Object* value) {
    // Refused before anything is written to the output.
    if (m_Class->IsArray())
        ferrox::corlib::RaiseNotSupported("Arrays as the root object are not supported.");
    writer.WriteStartDocument();
    std::u16string root = U16(Root());
    // A null root still needs an element to make a document, so it is marked as nil.
    // DeserializeElement turns that mark back into null.
    if (!value) {
        writer.StartElement(root);
        writer.Attribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
        writer.Attribute(u"xsi:nil", u"true");
        writer.EndElement();
        return;
    }
    if (!ferrox::IsInstanceOf(value, m_Class))
        ferrox::corlib::RaiseInvalidOperation("The object is not a " + m_Class->FullName() + ".");
    writer.StartElement(root);
    writer.Attribute(u"xmlns:xsi", u"http://www.w3.org/2001/XMLSchema-instance");
    writer.Attribute(u"xmlns:xsd", u"http://www.w3.org/2001/XMLSchema");
    if (IsSimple(m_Class->type)) {
        writer.Text(SimpleText(m_Class->type, ferrox::Unbox(value)));
    } else if (m_Class->valueType) {
        // A boxed struct has its header in front, so the object pointer serves as the base without
        // the shift used for embedded structs.
        WriteFields(writer, m_Class, reinterpret_cast<const char*>(value));
    } else {
        WriteFields(writer, value->GetClass(), reinterpret_cast<const char*>(value));
    }
    writer.EndElement();
}

void XmlSerializer::Serialize(Ref<IO::Stream> stream, Ref<Object> value) {
    // The stream is required, but the value may be null, which the overload above writes as a nil
    // root.
    if (!stream)
        ferrox::corlib::RaiseArgumentNull("stream");
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->Indent = true;
    auto writer = XmlWriter::Create(std::move(stream), settings);
    Serialize(*writer, value.Get());
    writer->Close();
}

void XmlSerializer::Serialize(Ref<IO::TextWriter> output, Ref<Object> value) {
    if (!output)
        ferrox::corlib::RaiseArgumentNull("textWriter");
    auto settings = ferrox::New<XmlWriterSettings>();
    settings->Indent = true;
    auto writer = XmlWriter::Create(std::move(output), settings);
    Serialize(*writer, value.Get());
    writer->Close();
}

// Checks the root name, then the nil mark, and only then creates anything. Structs are filled
// inside their box, strings come straight from the text, and other classes are constructed before
// their fields are read.
Ref<Object> XmlSerializer::DeserializeElement(const XmlElement& root) {
    std::string expected = Root();
    if (root.get_Name()->ToUtf8() != expected)
        ferrox::corlib::RaiseInvalidOperation("<" + root.get_Name()->ToUtf8() +
                                              "> was not expected.");
    if (root.GetAttribute(ferrox::NewString("xsi:nil"))->ToUtf8() == "true")
        return {};
    if (m_Class->valueType) {
        // The box is allocated without running a constructor, unlike the class case, which goes
        // through NewInstance.
        ferrox::ObjectRef boxed = ferrox::NewObject(m_Class);
        if (IsSimple(m_Class->type))
            ReadSimple(m_Class->type, root.get_InnerText()->View(), ferrox::Unbox(boxed.Get()));
        else
            ReadFields(root, m_Class, reinterpret_cast<char*>(boxed.Get()));
        return boxed;
    }
    if (m_Class == ferrox::ClassOf<System::String>())
        return Ref<Object>(root.get_InnerText().Get());
    Ref<Object> obj = NewInstance(m_Class);
    ReadFields(root, m_Class, reinterpret_cast<char*>(obj.Get()));
    return obj;
}

namespace {
[[noreturn]] void RaiseDocumentError(const ferrox::ScriptException& cause) {
    std::string where;
    // Compares the exact class, which is what makes the static cast below valid.
    if (cause.Get()->GetClass() == ferrox::ClassOf<XmlException>()) {
        auto* xml = static_cast<XmlException*>(cause.Get());
        where = " (" + std::to_string(xml->get_LineNumber()) + ", " +
                std::to_string(xml->get_LinePosition()) + ")";
    }
    ferrox::Raise(ferrox::corlib::MakeException(
        ferrox::ClassOf<System::InvalidOperationException>(),
        "There is an error in XML document" + where + ".", cause.GetRef()));
}
} // namespace

Ref<Object> XmlSerializer::Deserialize(Ref<IO::Stream> stream) {
    // Raised outside the try block, so a null argument reaches the caller as it is and not as a
    // document error.
    if (!stream)
        ferrox::corlib::RaiseArgumentNull("stream");
    try {
        auto document = ferrox::New<XmlDocument>();
        document->Load(std::move(stream));
        // Inside the try block, so a wrong root name or a bad number is wrapped just like
        // malformed XML.
        return DeserializeElement(*document->get_DocumentElement());
    } catch (const ferrox::ScriptException& e) {
        RaiseDocumentError(e);
    }
}

// Same steps as the stream overload, with a text reader as the source.
Ref<Object> XmlSerializer::Deserialize(Ref<IO::TextReader> reader) {
    if (!reader)
        ferrox::corlib::RaiseArgumentNull("textReader");
    try {
        auto document = ferrox::New<XmlDocument>();
        document->Load(std::move(reader));
        return DeserializeElement(*document->get_DocumentElement());
    } catch (const ferrox::ScriptException& e) {
        RaiseDocumentError(e);
    }
}

} // namespace System::Xml::Serialization

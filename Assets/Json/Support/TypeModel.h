// What the two JSON codecs need to know about a script class, worked out once per class from
// the run time's class records: the kind of value it holds, its generic shape, the collection
// interfaces it implements and its public fields and properties in declaration order (the
// class's own members before those of its base classes).
#pragma once

#include "ferrox/runtime/Class.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::JsonSupport {

enum class ValueKind : std::uint8_t {
    Boolean,
    Char,
    Signed,   // SByte, Int16, Int32, Int64
    Unsigned, // Byte, UInt16, UInt32, UInt64
    Single,
    Double,
    IntPtr,
    String,
    Enum,
    DateTime,
    Decimal,   // System.Decimal
    Struct,    // any other value class
    Array,     // one-dimensional arrays
    Reference, // any other reference class, System.Object included
};

// A public field, or a property made of the get_X / set_X method pair.
struct Member {
    std::u16string name;
    const ferrox::Field* field = nullptr; // null for a property
    const ferrox::Method* getter = nullptr;
    const ferrox::Method* setter = nullptr;
    const ferrox::Class* type = nullptr; // declared class; the array class for arrays
    bool isStatic = false;
    bool notSerialized = false;
    bool omittedWhenNull = false; // kFieldOmittedWhenNull (FieldFlags.h)
};

struct TypeInfo {
    const ferrox::Class* cls = nullptr;
    ValueKind kind = ValueKind::Reference;
    std::uint8_t byteSize = 0; // primitives and enumerations: bytes of the stored value
    std::u16string simpleName; // no namespace, no enclosing class
    std::string fullName;
    const ferrox::Class* genericDefinition = nullptr;
    std::vector<const ferrox::Class*> genericArgs;
    const ferrox::Class* elementClass = nullptr; // arrays
    bool isObjectClass = false;                  // System.Object itself
    bool isDictionary = false;                   // implements IDictionary
    bool isList = false;                         // implements IList (arrays included)
    bool isEnumerable = false;                   // implements IEnumerable (arrays included)
    bool linqDictionaryName = false;             // simple name contains "LinqDictionary"
    bool keyValuePair = false;                   // closes the KeyValuePair`2 definition
    std::vector<Member> fields;                  // public fields, static ones included
    std::vector<Member> properties;              // readable or writable properties

    const Member* FindField(std::u16string_view name) const noexcept;
    const Member* FindProperty(std::u16string_view name) const noexcept;
};

// The description of a class, made on first request and kept for the process.
const TypeInfo& InfoOf(const ferrox::Class* cls);

// UTF-16 of ASCII or UTF-8 text (member and class names).
std::u16string Widen(std::string_view utf8);

} // namespace Vorn::JsonSupport

// Reading and storing values by class record: members of objects (fields and properties),
// objects made through their parameterless constructor, key-value pairs, and the text
// helpers both codecs share.
#pragma once

#include "ferrox/runtime/String.h"
#include "Json/Support/TypeModel.h"

#include <string>
#include <string_view>

namespace Vorn::JsonSupport {

// Storage of a field in `target` (a box for value structs); static fields have their own.
void* FieldAddress(const Member& member, System::Object* target) noexcept;
// A field's value, or a property's through its getter (boxed for values).
ferrox::ObjectRef GetMemberValue(const Member& member, System::Object* target);
// Stores into a field, or through a property's setter.
void SetMemberValue(const Member& member, System::Object* target, System::Object* value);
// The same, handing a reference over without another count.
void SetMemberValue(const Member& member, System::Object* target, ferrox::ObjectRef&& value);
// Stores `value` into storage of class `cls`: references are checked against the class, boxes
// copied (null gives the zero value), enumerations accept integers of their size.
void StoreValue(const ferrox::Class* cls, void* address, System::Object* value);
void StoreValue(const ferrox::Class* cls, void* address, ferrox::ObjectRef&& value);

// A new object with its parameterless constructor run; MissingMethodException when the class
// cannot be made (abstract classes, interfaces). Value classes give a zeroed box.
ferrox::ObjectRef CreateInstance(const ferrox::Class* cls);
// A blank object: every field zero, no constructor run.
ferrox::ObjectRef CreateBlank(const ferrox::Class* cls);
// Adds to a list (IList, else its public "Add" with one argument).
void AddToCollection(System::Object* collection, System::Object* value);
// Adds to a dictionary (IDictionary, else its public "Add" with two arguments).
void AddToDictionary(System::Object* dictionary, System::Object* key, System::Object* value);

// Key-value pairs of any closed KeyValuePair`2 class.
ferrox::ObjectRef PairKey(System::Object* pair);
ferrox::ObjectRef PairValue(System::Object* pair);
ferrox::ObjectRef MakePair(const ferrox::Class* pairClass, System::Object* key,
                           System::Object* value);
// KeyValuePair<string, object>.
ferrox::ObjectRef MakeTextPair(const ferrox::StringRef& key, System::Object* value);
// List<object> and Dictionary<string, object>, the untyped containers of the readers.
ferrox::ObjectRef NewObjectList();
ferrox::ObjectRef NewTextMap();

// The invariant number in `text` boxed as the numeric kind of `info` (signed or unsigned of
// its byte size, single, double); null for other kinds. With `strict` a malformed or
// out-of-range number raises FormatException or OverflowException, otherwise it gives null.
ferrox::ObjectRef ParseNumberBox(const TypeInfo& info, std::string_view text, bool strict);

// Invariant texts of values.
std::string DateTimeText(std::uint64_t dateData); // UTC "yyyy-MM-dd HH:mm:ss"
// The same 19 characters written to `out` without allocating; false (nothing written) for
// ticks past the calendar's end, which only DateTimeText handles.
inline constexpr std::size_t kDateTimeTextSize = 19;
bool DateTimeChars(std::uint64_t dateData, char* out);
std::string EnumText(const ferrox::Class* enumClass, const void* value);
std::int64_t ReadInteger(const void* data, std::uint8_t size, bool isSigned) noexcept;
bool IsWhiteSpace(char16_t c) noexcept;
std::u16string_view Trim(std::u16string_view text) noexcept;
std::string Narrow(std::u16string_view text); // UTF-8

} // namespace Vorn::JsonSupport

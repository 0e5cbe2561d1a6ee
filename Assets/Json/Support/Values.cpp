/*
 * Moves values between boxed objects and raw field storage, guided by run-time class records
 * instead of C++ types. Reads box what a field or getter holds; writes go through StoreValue,
 * which checks the class, or through an invoked setter, Add method or constructor, whose exception
 * is raised again here. The creation functions supply the objects those writes fill, and
 * ParseNumberBox makes boxes of the class that StoreValue compares with. The remaining helpers
 * turn dates, enumerations and UTF-16 text into plain strings.
 */
#include "Json/Support/Values.h"

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Decimal.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"
#include "Json/Support/KeyValuePair.h"

#include <cstring>

namespace Vorn::JsonSupport {

using ferrox::Class;
using ferrox::ObjectRef;

namespace {

void RaiseIfSet(const ferrox::ExceptionRef& exception) {
    if (exception)
        ferrox::Raise(exception);
}

bool IsSignedCode(ferrox::TypeCode code) noexcept {
    return code == ferrox::TypeCode::I1 || code == ferrox::TypeCode::I2 ||
           code == ferrox::TypeCode::I4 || code == ferrox::TypeCode::I8;
}

// Enumerations count whatever their base type. Codes not listed, floating point among them, are
// refused, so StoreValue does not copy a float's bits into an enumeration of equal size.
bool IsIntegral(const Class* cls) noexcept {
    if (cls->isEnum)
        return true;
    switch (cls->type.code) {
    case ferrox::TypeCode::I1:
    case ferrox::TypeCode::U1:
    case ferrox::TypeCode::I2:
    case ferrox::TypeCode::U2:
    case ferrox::TypeCode::I4:
    case ferrox::TypeCode::U4:
    case ferrox::TypeCode::I8:
    case ferrox::TypeCode::U8:
        return true;
    default:
        return false;
    }
}

bool Assignable(const Class* cls, System::Object* value) {
    if (!value || cls == ferrox::ClassOf<System::Object>() || ferrox::IsInstanceOf(value, cls))
        return true;
    // Arrays: element classes must match (reference elements by assignability).
    const Class* from = value->GetClass();
    // Value elements need the identical class, reference elements may derive: a BuyOrder array
    // fits an Order array, but an Int32 array does not fit an Int64 array.
    if (cls->IsArray() && from->IsArray()) {
        const Class* want = cls->elementClass;
        const Class* have = from->elementClass;
        return want == have ||
               (!want->valueType && !have->valueType && ferrox::IsSubclassOf(have, want));
    }
    return false;
}

} // namespace

// Needs a member with a field record, so not a property. A static field ignores target, which may
// then be null.
void* FieldAddress(const Member& member, System::Object* target) noexcept {
    if (member.isStatic)
        return member.field->staticAddress;
    return reinterpret_cast<char*>(target) + member.field->offset;
}

// A property that can only be written has a null getter, so that has to be ruled out before the
// call.
ObjectRef GetMemberValue(const Member& member, System::Object* target) {
    if (member.field)
        return ferrox::ValueFromMemory(member.type, FieldAddress(member, target));
    ferrox::ExceptionRef exception;
    ObjectRef result = ferrox::Invoke(member.getter, target, nullptr, &exception);
    RaiseIfSet(exception);
    return result;
}

// A field takes only what StoreValue accepts, while a setter's argument goes through the invoker's
// own conversion.
void SetMemberValue(const Member& member, System::Object* target, System::Object* value) {
    if (member.field) {
        StoreValue(member.type, FieldAddress(member, target), value);
        return;
    }
    ferrox::ExceptionRef exception;
    System::Object* const args[] = {value};
    ferrox::InvokeConverted(member.setter, target, args, &exception);
    RaiseIfSet(exception);
}

// Only field storage can take the reference over. A setter borrows the pointer while the caller's
// reference keeps the object alive; value.Get() selects the pointer overload, so this does not
// call itself.
void SetMemberValue(const Member& member, System::Object* target, ObjectRef&& value) {
    if (member.field)
        StoreValue(member.type, FieldAddress(member, target), std::move(value));
    else
        SetMemberValue(member, target, value.Get());
}

// A value class copies bits out of the box, so the caller keeps its reference. For a reference
// class the check precedes the move, so a refused value has not been given away when the exception
// is raised.
void StoreValue(const Class* cls, void* address, ObjectRef&& value) {
    if (cls->valueType) {
        StoreValue(cls, address, value.Get());
        return;
    }
    if (!Assignable(cls, value.Get()))
        ferrox::RaiseInvalidCast(value->GetClass(), cls);
    *static_cast<ferrox::RefBase*>(address) = std::move(value);
}

// Null clears a reference but zeroes a value class over its valueSize bytes. Assignable accepts
// null, so the raise for references reads the class of a real object.
void StoreValue(const Class* cls, void* address, System::Object* value) {
    if (!cls->valueType) {
        if (!Assignable(cls, value))
            ferrox::RaiseInvalidCast(value->GetClass(), cls);
        static_cast<ferrox::RefBase*>(address)->Assign(value);
        return;
    }
    if (!value) {
        std::memset(address, 0, cls->valueSize);
        return;
    }
    const Class* from = value->GetClass();
    if (from == cls) {
        std::memcpy(address, ferrox::Unbox(value), cls->valueSize);
        return;
    }
    // An enumeration and an integer of the same size share their bits.
    if ((cls->isEnum || from->isEnum) && IsIntegral(cls) && IsIntegral(from) &&
        from->valueSize == cls->valueSize) {
        // Size is compared, sign is not: a boxed Byte 200 enters an SByte-based enumeration as
        // -56, while a boxed Int64 5 does not fit a four-byte one and reaches the cast error.
        std::memcpy(address, ferrox::Unbox(value), cls->valueSize);
        return;
    }
    // No numeric conversion happens: Int64 storage refuses a boxed Int32, and so does UInt32
    // storage, as neither side is an enumeration.
    ferrox::RaiseInvalidCast(from, cls);
}

ObjectRef CreateInstance(const Class* cls) {
    if (cls->valueType)
        return ferrox::NewObject(cls);
    if (cls->IsAbstract() || cls->IsInterface() || !cls->rawFactory)
        ferrox::RaiseMissingMethod("Cannot create an instance of " + cls->FullName() + ".");
    ObjectRef made = ferrox::NewObject(cls);
    ferrox::ExceptionRef exception;
    if (!ferrox::RunConstructor(made.Get(), &exception))
        ferrox::Raise(exception);
    return made;
}

// Starting values differ from CreateInstance: a class whose constructor sets count to 7 has 0
// there when made here.
ObjectRef CreateBlank(const Class* cls) {
    ObjectRef made = ferrox::NewObject(cls);
    if (!made)
        ferrox::RaiseMissingMethod("Cannot create an instance of " + cls->FullName() + ".");
    return made;
}

void AddToCollection(System::Object* collection, System::Object* value) {
    if (auto* list = System::Collections::As<System::Collections::IList>(collection)) {
        list->AddObject(ObjectRef(value));
        return;
    }
    const ferrox::Method* add = ferrox::FindMethod(collection->GetClass(), "Add", 1);
    if (!add)
        ferrox::RaiseMissingMethod(collection->GetClass()->FullName() + "::Add");
    ferrox::ExceptionRef exception;
    System::Object* const args[] = {value};
    ferrox::InvokeConverted(add, collection, args, &exception);
    RaiseIfSet(exception);
}

// No test for an existing key is made here, so the effect of a duplicate is up to the dictionary's
// own add.
void AddToDictionary(System::Object* dictionary, System::Object* key, System::Object* value) {
    if (auto* map = System::Collections::As<System::Collections::IDictionary>(dictionary)) {
        map->AddObject(ObjectRef(key), ObjectRef(value));
        return;
    }
    const ferrox::Method* add = ferrox::FindMethod(dictionary->GetClass(), "Add", 2);
    if (!add)
        ferrox::RaiseMissingMethod(dictionary->GetClass()->FullName() + "::Add");
    ferrox::ExceptionRef exception;
    System::Object* const args[] = {key, value};
    ferrox::InvokeConverted(add, dictionary, args, &exception);
    RaiseIfSet(exception);
}

namespace {
// The getter is looked up on the object's own class at each call, so one caller can mix pairs of
// different closed classes.
ObjectRef CallGetter(System::Object* target, const char* name) {
    const ferrox::Method* getter = ferrox::FindMethod(target->GetClass(), name, 0);
    if (!getter)
        ferrox::RaiseMissingMethod(target->GetClass()->FullName() + "::" + name);
    ferrox::ExceptionRef exception;
    ObjectRef result = ferrox::Invoke(getter, target, nullptr, &exception);
    RaiseIfSet(exception);
    return result;
}
} // namespace

ObjectRef PairKey(System::Object* pair) {
    return CallGetter(pair, "get_Key");
}

ObjectRef PairValue(System::Object* pair) {
    return CallGetter(pair, "get_Value");
}

// With fields named key and value the constructor is skipped, and StoreValue checks each part
// against the field's declared class; a null part becomes zero in a value-typed field.
ObjectRef MakePair(const Class* pairClass, System::Object* key, System::Object* value) {
    ObjectRef pair = CreateBlank(pairClass);
    const ferrox::Field* keyField = ferrox::FindField(pairClass, "key");
    const ferrox::Field* valueField = ferrox::FindField(pairClass, "value");
    if (keyField && valueField) {
        char* base = reinterpret_cast<char*>(pair.Get());
        StoreValue(ferrox::ClassFromType(keyField->type), base + keyField->offset, key);
        StoreValue(ferrox::ClassFromType(valueField->type), base + valueField->offset, value);
        return pair;
    }
    // Without both fields, the first two-parameter constructor fills the blank pair already made.
    for (const ferrox::Method& m : pairClass->methods) {
        if (m.name == ".ctor" && m.ParamCount() == 2) {
            ferrox::ExceptionRef exception;
            System::Object* const args[] = {key, value};
            ferrox::InvokeConverted(&m, pair.Get(), args, &exception);
            RaiseIfSet(exception);
            return pair;
        }
    }
    ferrox::RaiseMissingMethod(pairClass->FullName() + "::.ctor");
}

ObjectRef MakeTextPair(const ferrox::StringRef& key, System::Object* value) {
    return KeyValuePairObject<ferrox::StringRef, ObjectRef>::New(key, ObjectRef(value));
}

ObjectRef NewObjectList() {
    return System::Collections::Generic::List<ObjectRef>::New();
}

ObjectRef NewTextMap() {
    return System::Collections::Generic::Dictionary<ferrox::StringRef, ObjectRef>::New();
}

namespace {
void TwoDigits(char* out, std::int64_t value) noexcept {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}
} // namespace

// The buffer needs room for 19 characters and gets no terminating zero. The range check precedes
// the first write.
bool DateTimeChars(std::uint64_t dateData, char* out) {
    System::DateTime value{dateData};
    if (value.Kind() != System::DateTimeKind::Utc)
        value = value.ToUniversalTime(); // unspecified counts as local time
    const std::int64_t ticks = value.Ticks();
    if (ticks > System::DateTime::MaxTicks)
        return false;
    // Whole division drops the fraction, so 23:59:59.9 is written as 23:59:59 and does not round
    // into the next day.
    const std::int64_t seconds = ticks / System::TimeSpan::TicksPerSecond;
    const std::int64_t secondOfDay = seconds % 86400;
    // The civil date of a day count, counted here from 0000-03-01 so that leap days fall at
    // the end of each year: 400-year eras, then years of the era, then months from March.
    const std::int64_t days = seconds / 86400 + 306; // 0000-03-01 .. 0001-01-01
    const std::int64_t era = days / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes leap days out before dividing by 365. Day 1460 is the 29 February ending the fourth
    // year: (1460 - 1) / 365 = 3, where 1460 / 365 would already give 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // From March on, every five months span 153 days. Day 365 gives (1825 + 2) / 153 = 11, then
    // day 365 - 1685 / 5 + 1 = 29 and month 11 - 9 = 2: 29 February.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 = March
    const std::int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a year counted from the March before, hence the added 1. For
    // 0001-01-01, days is 306, yearOfEra 0 and month 1, giving year 1.
    const std::int64_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
    TwoDigits(out, year / 100);
    TwoDigits(out + 2, year % 100);
    out[4] = '-';
    TwoDigits(out + 5, month);
    out[7] = '-';
    TwoDigits(out + 8, day);
    out[10] = ' ';
    TwoDigits(out + 11, secondOfDay / 3600);
    out[13] = ':';
    TwoDigits(out + 14, secondOfDay / 60 % 60);
    out[16] = ':';
    TwoDigits(out + 17, secondOfDay % 60);
    return true;
}

std::string DateTimeText(std::uint64_t dateData) {
    char chars[kDateTimeTextSize];
    if (DateTimeChars(dateData, chars))
        return std::string(chars, kDateTimeTextSize);
    // Ticks past the calendar's end (only raw storage holds them): the general formatter.
    return System::DateTime{dateData}.Format("yyyy-MM-dd HH:mm:ss");
}

// Sizes other than 1, 2 and 4 read eight bytes, so the data must hold that many. The byte 0xFF
// gives -1 signed and 255 unsigned; eight-byte values ignore the flag, so the largest UInt64
// returns as -1.
std::int64_t ReadInteger(const void* data, std::uint8_t size, bool isSigned) noexcept {
    switch (size) {
    case 1:
        return isSigned ? std::int64_t{*static_cast<const std::int8_t*>(data)}
                        : std::int64_t{*static_cast<const std::uint8_t*>(data)};
    case 2:
        return isSigned ? std::int64_t{*static_cast<const std::int16_t*>(data)}
                        : std::int64_t{*static_cast<const std::uint16_t*>(data)};
    case 4:
        return isSigned ? std::int64_t{*static_cast<const std::int32_t*>(data)}
                        : std::int64_t{*static_cast<const std::uint32_t*>(data)};
    default:
        return *static_cast<const std::int64_t*>(data);
    }
}

// Takes the address of the stored number, not a box. The base type's sign lets a negative constant
// of a small enumeration be looked up as negative.
std::string EnumText(const Class* enumClass, const void* value) {
    const bool isSigned = IsSignedCode(enumClass->enumBaseType.code);
    const auto size = static_cast<std::uint8_t>(enumClass->valueSize);
    return ferrox::corlib::EnumName(enumClass, ReadInteger(value, size, isSigned));
}

bool IsWhiteSpace(char16_t c) noexcept {
    if (c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0)
        return true;
    if (c < 0x1680)
        return false;
    // The range ends at 0x200A, so Trim keeps a zero-width space (0x200B).
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// The result points into the caller's text and must not outlive it. Text of blanks only gives an
// empty view.
std::u16string_view Trim(std::u16string_view text) noexcept {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Below 0x80 a UTF-16 unit equals its UTF-8 byte, so ASCII text needs no run-time string.
std::string Narrow(std::u16string_view text) {
    bool ascii = true;
    for (char16_t c : text)
        ascii = ascii && c < 0x80;
    if (ascii)
        return std::string(text.begin(), text.end());
    return ferrox::ToUtf8(ferrox::NewStringUtf16(text).Get());
}

namespace {

template <class V> ferrox::ObjectRef NumberBox(std::string_view text, bool strict) {
    if (strict)
        return ferrox::Box(ferrox::corlib::ParseNumber<V>(text));
    V value{};
    if (!ferrox::corlib::TryParseNumber<V>(text, value))
        return {};
    return ferrox::Box(value);
}

} // namespace

// Unlisted kinds give null even with strict. Without it, 300 for a Byte also gives null, which
// StoreValue would write as 0, so a caller that must tell them apart tests the result first.
ferrox::ObjectRef ParseNumberBox(const TypeInfo& info, std::string_view text, bool strict) {
    switch (info.kind) {
    case ValueKind::Signed:
        switch (info.byteSize) {
        case 1:
            return NumberBox<std::int8_t>(text, strict);
        case 2:
            return NumberBox<std::int16_t>(text, strict);
        case 4:
            return NumberBox<std::int32_t>(text, strict);
        default:
            return NumberBox<std::int64_t>(text, strict);
        }
    case ValueKind::Unsigned:
        switch (info.byteSize) {
        case 1:
            return NumberBox<std::uint8_t>(text, strict);
        case 2:
            return NumberBox<std::uint16_t>(text, strict);
        case 4:
            return NumberBox<std::uint32_t>(text, strict);
        default:
            return NumberBox<std::uint64_t>(text, strict);
        }
    case ValueKind::Single:
        return NumberBox<float>(text, strict);
    case ValueKind::Double:
        return NumberBox<double>(text, strict);
    case ValueKind::Decimal: {
        if (strict)
            return ferrox::Box(System::Decimal::Parse(text));
        System::Decimal value;
        if (!System::Decimal::TryParse(text, value))
            return {};
        return ferrox::Box(value);
    }
    default:
        return {};
    }
}

} // namespace Vorn::JsonSupport

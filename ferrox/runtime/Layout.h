// Object layout constants and type codes shared by the run time and the engine side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ferrox {

// Every script object starts with a two-word header: the C++ vtable pointer, then a 32-bit
// reference count and a 32-bit auxiliary word (the length for arrays and strings).
inline constexpr std::size_t kObjectHeaderSize = 16;
// Array elements and string characters follow the header directly.
inline constexpr std::size_t kArrayDataOffset = 16;
inline constexpr std::size_t kStringCharsOffset = 16;
// Hidden word pair in front of each object: class record, collector flags, cached hash.
inline constexpr std::size_t kObjectPrefixSize = 16;
// Reference slots (fields, array elements) are pointer-sized.
inline constexpr std::size_t kReferenceSize = sizeof(void*);

// Element-type codes, as the engine's serializer of script fields switches on them.
enum class TypeCode : std::uint8_t {
    End = 0x00,
    Void = 0x01,
    Boolean = 0x02,
    Char = 0x03,
    I1 = 0x04,
    U1 = 0x05,
    I2 = 0x06,
    U2 = 0x07,
    I4 = 0x08,
    U4 = 0x09,
    I8 = 0x0a,
    U8 = 0x0b,
    R4 = 0x0c,
    R8 = 0x0d,
    String = 0x0e,
    ValueType = 0x11,
    Class = 0x12,
    GenericInstance = 0x15,
    IntPtr = 0x18,
    Object = 0x1c,
    SzArray = 0x1d,
};
static_assert(static_cast<int>(TypeCode::SzArray) == 29, "one-dimensional arrays are code 29");

// True for codes whose storage is a counted reference slot.
constexpr bool IsReferenceCode(TypeCode code) {
    return code == TypeCode::String || code == TypeCode::Class || code == TypeCode::Object ||
           code == TypeCode::SzArray || code == TypeCode::GenericInstance;
}

// Class attribute flags.
inline constexpr std::uint32_t kClassPublic = 0x1;
inline constexpr std::uint32_t kClassInterface = 0x20;
inline constexpr std::uint32_t kClassAbstract = 0x80;
inline constexpr std::uint32_t kClassSealed = 0x100;
inline constexpr std::uint32_t kClassSerializable = 0x2000;

// Field attribute flags: access in the low four bits.
inline constexpr std::uint16_t kFieldAccessMask = 0x7;
inline constexpr std::uint16_t kFieldPrivate = 0x1;
inline constexpr std::uint16_t kFieldFamily = 0x4;
inline constexpr std::uint16_t kFieldPublic = 0x6;
inline constexpr std::uint16_t kFieldStatic = 0x10;
inline constexpr std::uint16_t kFieldInitOnly = 0x20;
inline constexpr std::uint16_t kFieldNotSerialized = 0x80;

// Method search flags.
inline constexpr std::uint32_t kFindInstanceOnly = 1;
inline constexpr std::uint32_t kFindStaticOnly = 2;
inline constexpr std::uint32_t kFindNoParameters = 4;
inline constexpr std::uint32_t kFindThisClassOnly = 8;

} // namespace ferrox

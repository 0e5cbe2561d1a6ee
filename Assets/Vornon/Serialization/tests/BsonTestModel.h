// Script classes the BSON tests encode and decode: one member of every kind the codec maps,
// small records for the byte vectors, a class with "@customType", a derived class.
#pragma once

#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace Vorn::BsonTests {

template <class T> using List = System::Collections::Generic::List<T>;
template <class K, class V> using Dictionary = System::Collections::Generic::Dictionary<K, V>;

using TextIntMap = Dictionary<ferrox::Ref<System::String>, std::int32_t>;

// The jump from 1 to 7 keeps a constant's value apart from its position in the list.
enum class Colour : std::int32_t { Red = 0, Foo = 1, DeepBlue = 7 };
FERROX_ENUM(Colour);

class Empty final : public System::Object {
    FERROX_CLASS(Empty, System::Object)
public:
    Empty() = default;
};

// The list is expanded twice with a different F: FERROX_DECLARE_FIELD makes the C++ member in the
// class, FERROX_RECORD_FIELD puts it in the class record. A member added here therefore reaches
// both, and the two cannot drift apart.
#define VORN_BSONTEST_ONETEXT_FIELDS(F) F(ferrox::Ref<System::String>, a, ferrox::kFieldPublic)
// Serves as a whole document, as the nested member of AllKinds and as the element of its records
// list.
class OneText final : public System::Object {
    FERROX_CLASS(OneText, System::Object)
public:
    VORN_BSONTEST_ONETEXT_FIELDS(FERROX_DECLARE_FIELD)
    OneText() = default;
};

// One array member keeps the document small enough to work out by hand. With x = {10} the array is
// 4 + (1 + 2 + 4) + 1 = 12 bytes, and the document around it 4 + (1 + 2 + 12) + 1 = 20.
#define VORN_BSONTEST_INTLIST_FIELDS(F)                                                            \
    F(ferrox::Ref<Vorn::BsonTests::List<std::int32_t>>, x, ferrox::kFieldPublic)
class IntList final : public System::Object {
    FERROX_CLASS(IntList, System::Object)
public:
    VORN_BSONTEST_INTLIST_FIELDS(FERROX_DECLARE_FIELD)
    IntList() = default;
};

// A type with a bare comma, such as Dictionary<K, V>, would be split into two macro arguments, so
// map goes through the alias TextIntMap. A new member also needs a value in Sample and a check in
// both libbson tests, or it goes untested there. hidden is the one private entry and must stay out
// of documents.
#define VORN_BSONTEST_ALLKINDS_FIELDS(F)                                                           \
    F(std::int32_t, i32, ferrox::kFieldPublic)                                                     \
    F(std::int64_t, i64, ferrox::kFieldPublic)                                                     \
    F(double, dbl, ferrox::kFieldPublic)                                                           \
    F(float, flt, ferrox::kFieldPublic)                                                            \
    F(bool, flag, ferrox::kFieldPublic)                                                            \
    F(ferrox::Ref<System::String>, text, ferrox::kFieldPublic)                                     \
    F(Vorn::BsonTests::Colour, colour, ferrox::kFieldPublic)                                       \
    F(ferrox::ArrayRef<std::uint8_t>, bytes, ferrox::kFieldPublic)                                 \
    F(System::DateTime, when, ferrox::kFieldPublic)                                                \
    F(ferrox::ArrayRef<ferrox::Ref<System::String>>, names, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<Vorn::BsonTests::List<std::int32_t>>, numbers, ferrox::kFieldPublic)             \
    F(ferrox::Ref<Vorn::BsonTests::OneText>, nested, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<Vorn::BsonTests::TextIntMap>, map, ferrox::kFieldPublic)                         \
    F(ferrox::ObjectRef, any, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<Vorn::BsonTests::List<ferrox::Ref<Vorn::BsonTests::OneText>>>, records,          \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, hidden, ferrox::kFieldPrivate)
class AllKinds final : public System::Object {
    FERROX_CLASS(AllKinds, System::Object)
public:
    VORN_BSONTEST_ALLKINDS_FIELDS(FERROX_DECLARE_FIELD)
    AllKinds() = default;
    // Attached to the class record by builder.Constructor in the class description. 42 differs
    // from the i32 values the libbson tests use, -123456 and 77, so finding it after decoding
    // means that this ran and no element replaced it.
    void Ctor() { i32 = 42; }
};

// int16 and byte travel as int32, which cannot be stored back into them.
#define VORN_BSONTEST_NARROW_FIELDS(F)                                                             \
    F(std::int16_t, i16, ferrox::kFieldPublic)                                                     \
    F(std::uint8_t, u8, ferrox::kFieldPublic)                                                      \
    F(std::int8_t, i8, ferrox::kFieldPublic)
// The ranges of all three members lie inside int32 (i16 from -32768 to 32767, u8 from 0 to 255, i8
// from -128 to 127), so widening them cannot change a value.
class NarrowInts final : public System::Object {
    FERROX_CLASS(NarrowInts, System::Object)
public:
    VORN_BSONTEST_NARROW_FIELDS(FERROX_DECLARE_FIELD)
    NarrowInts() = default;
};

#define VORN_BSONTEST_BASE_FIELDS(F) F(std::int32_t, baseValue, ferrox::kFieldPublic)
// Not final, unlike the other model classes, because DerivedRecord extends it.
class BaseRecord : public System::Object {
    FERROX_CLASS(BaseRecord, System::Object)
public:
    VORN_BSONTEST_BASE_FIELDS(FERROX_DECLARE_FIELD)
    BaseRecord() = default;
};

#define VORN_BSONTEST_DERIVED_FIELDS(F) F(std::int32_t, ownValue, ferrox::kFieldPublic)
// The codec puts a class's own members before those of its bases, so ownValue precedes baseValue
// in the document although the C++ object has the base part first. Byte comparisons have to expect
// that order.
class DerivedRecord final : public BaseRecord {
    FERROX_CLASS(DerivedRecord, BaseRecord)
public:
    VORN_BSONTEST_DERIVED_FIELDS(FERROX_DECLARE_FIELD)
    DerivedRecord() = default;
};

#define VORN_BSONTEST_PAYLOAD_FIELDS(F)                                                            \
    F(std::int32_t, score, ferrox::kFieldPublic)                                                   \
    F(float, ratio, ferrox::kFieldPublic)                                                          \
    F(Vorn::BsonTests::Colour, colour, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<Vorn::BsonTests::List<std::int32_t>>, values, ferrox::kFieldPublic)
// FERROX_CLASS names only System::Object, so the interface is added to the record separately in
// the class description. Its documents carry "GamePayload" under "@customType". Decoding one
// anonymously also takes a RegisterCustomType call, which RegisterBsonTestClasses does not make.
class GamePayload final : public System::Object, public CoreLib::Serialization::IJsonSerializable {
    FERROX_CLASS(GamePayload, System::Object)
public:
    VORN_BSONTEST_PAYLOAD_FIELDS(FERROX_DECLARE_FIELD)
    GamePayload() = default;
};

// Has no fields of its own, so "@customType" is all its document has to carry: the edge case
// between an empty document and a typed one.
class EmptyPayload final : public System::Object, public CoreLib::Serialization::IJsonSerializable {
    FERROX_CLASS(EmptyPayload, System::Object)
public:
    EmptyPayload() = default;
};

// Holds any value: the target of anonymous documents.
#define VORN_BSONTEST_HOLDER_FIELDS(F) F(ferrox::ObjectRef, payload, ferrox::kFieldPublic)
// payload is declared as a plain object, so the field's type tells the decoder nothing about the
// class; that has to come from the element's BSON type or from "@customType".
class Holder final : public System::Object {
    FERROX_CLASS(Holder, System::Object)
public:
    VORN_BSONTEST_HOLDER_FIELDS(FERROX_DECLARE_FIELD)
    Holder() = default;
};

void RegisterBsonTestClasses(ferrox::Image& image);
// Call it before making any model object or string; a fixture's SetUp is the place, since a
// failure there stops the test.
void EnsureBsonRuntime();

ferrox::StringRef S(const char* text);
std::string U(const System::Object* text);
std::string Hex(const std::vector<std::uint8_t>& bytes);

} // namespace Vorn::BsonTests

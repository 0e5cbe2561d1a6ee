// The codec against the byte vectors and rules of the wire format: element mapping, documents,
// arrays and maps, dates under several time zones, anonymous documents and "@customType",
// and malformed input.
#include "BsonTestModel.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace Vorn::BsonTests {
namespace TARNWICK_TEST_UNIT {

using CoreLib::Serialization::Bson;
using ferrox::Ref;
using Bytes = std::vector<std::uint8_t>;
using TextMap = Dictionary<ferrox::StringRef, ferrox::ObjectRef>;
using ObjectList = List<ferrox::ObjectRef>;

// Shared fixture of the codec tests. Decode is for input that should be accepted and DecodeError
// for input that should be refused, so a test states its expectation by the helper it calls.
class BsonTest : public ::testing::Test {
protected:
    // Runs before each test; the test model's classes have to be known to the runtime before
    // ClassOf or New is used on them.
    void SetUp() override { EnsureBsonRuntime(); }

    // The cast is unchecked: T must be the class that the decoder makes for ClassOf<T>(). The
    // local reference holds the object until the returned Ref has taken it.
    template <class T> Ref<T> Decode(const Bytes& bytes) {
        ferrox::ObjectRef obj = Bson::DeserializeFromBson(bytes, ferrox::ClassOf<T>());
        return Ref<T>(static_cast<T*>(obj.Get()));
    }
    static std::string DecodeError(const Bytes& bytes, const ferrox::Class* cls) {
        try {
            Bson::DeserializeFromBson(bytes, cls);
        } catch (const ferrox::ScriptException& e) {
            return e.Get()->GetClass()->name;
        }
        return "<none>";
    }
};

// A hand-built document: elements appended by type, key and raw value bytes.
class Doc {
public:
    // One element is the type byte, the key with a zero after it, then the value bytes as given.
    // Nothing is checked, which lets the tests build wrong lengths and unknown types; a null
    // element passes no value. Returning the object allows chained calls, and the order of the
    // calls is the order in the bytes.
    Doc& Add(std::uint8_t type, const std::string& key, const Bytes& value = {}) {
        m_Body.push_back(type);
        m_Body.insert(m_Body.end(), key.begin(), key.end());
        m_Body.push_back(0);
        m_Body.insert(m_Body.end(), value.begin(), value.end());
        return *this;
    }
    // Type 16 is 0x10, a four-byte integer, and type 18 is 0x12, an eight-byte one.
    Doc& Int32(const std::string& key, std::int32_t v) { return Add(16, key, Le(v, 4)); }
    Doc& Int64(const std::string& key, std::int64_t v) { return Add(18, key, Le(v, 8)); }
    // The length prefix counts the closing zero but not itself: "b" becomes 02 00 00 00 62 00.
    Doc& Str(const std::string& key, const std::string& v) {
        Bytes value = Le(static_cast<std::int64_t>(v.size() + 1), 4);
        value.insert(value.end(), v.begin(), v.end());
        value.push_back(0);
        return Add(2, key, value);
    }
    // Type 3 embeds a document and type 4 an array; both have the same byte layout. The nested
    // bytes are built at this call, so elements added to `sub` later do not appear in this
    // document.
    Doc& Sub(std::uint8_t type, const std::string& key, const Doc& sub) {
        return Add(type, key, sub.Build());
    }
    // The length covers the whole document: the elements plus 5, which is four bytes for the
    // length itself and one for the terminator. With no elements the result is 05 00 00 00 00. The
    // body is left as it is, so Build may be called again.
    Bytes Build() const {
        Bytes out = Le(static_cast<std::int64_t>(m_Body.size() + 5), 4);
        out.insert(out.end(), m_Body.begin(), m_Body.end());
        out.push_back(0);
        return out;
    }
    // Gives the low n bytes of v, lowest first: Le(1000, 4) is E8 03 00 00 and Le(-1, 4) is FF FF
    // FF FF. The shift is done on the unsigned value so that negative numbers yield their two's
    // complement bytes. n may be at most 8, as a shift by 64 is undefined.
    static Bytes Le(std::int64_t v, int n) {
        Bytes out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return out;
    }

private:
    // Elements only; the length and the terminator are added by Build.
    Bytes m_Body;
};

// The first two expectations are literal bytes, so they check the codec without relying on Doc;
// the list is then compared with what Doc builds.
TEST_F(BsonTest, ByteVectorsOfTheWireFormat) {
    EXPECT_EQ(Hex(Bson::SerializeToByteArray(ferrox::New<Empty>().Get())), "05 00 00 00 00");

    // The 0E is 14 bytes: 4 for the length, 1 for the type, 2 for the key "a" and its zero, 4 for
    // the string length, 2 for "b" and its zero, 1 for the terminator.
    auto one = ferrox::New<OneText>();
    one->a = S("b");
    EXPECT_EQ(Hex(Bson::SerializeToByteArray(one.Get())),
              "0E 00 00 00 02 61 00 02 00 00 00 62 00 00");

    // A list travels as an array whose keys are the decimal indexes "0" and "1".
    auto list = ferrox::New<IntList>();
    list->x = List<std::int32_t>::From({1, 2});
    EXPECT_EQ(Hex(Bson::SerializeToByteArray(list.Get())),
              Hex(Doc().Sub(4, "x", Doc().Int32("0", 1).Int32("1", 2)).Build()));
}

// The two entry points treat a writer that already holds data differently. Serialize reports 13
// for a document of 14 bytes, while SerializeToByteArray returns everything in the stream and not
// just the new document.
TEST_F(BsonTest, SerializeReturnsLengthLessOneAndByteArrayRewinds) {
    CoreLib::Serialization::BsonWriter writer;
    writer.WriteInt32(0x01020304);
    auto one = ferrox::New<OneText>();
    one->a = S("b");
    EXPECT_EQ(Bson::Serialize(one.Get(), writer), 13);
    // Going back to 4 puts the second document exactly over the first, so the stream stays at 4 +
    // 14 = 18 bytes. Without the seek it would be appended after the first one.
    writer.Seek(4);
    const Bytes whole = Bson::SerializeToByteArray(one.Get(), writer);
    EXPECT_EQ(whole.size(), 4u + 14u); // the whole stream, prefix included
    // The position is back where the call began, not at the end of the document.
    EXPECT_EQ(writer.Position(), 4u);
}

// The order of the members is part of the bytes, so a change in how fields are gathered from the
// class and its base shows up here even though decoding by key would still work.
TEST_F(BsonTest, OwnMembersComeBeforeThoseOfTheBase) {
    auto d = ferrox::New<DerivedRecord>();
    d->ownValue = 1;
    d->baseValue = 2;
    EXPECT_EQ(Hex(Bson::SerializeToByteArray(d.Get())),
              Hex(Doc().Int32("ownValue", 1).Int32("baseValue", 2).Build()));
}

TEST_F(BsonTest, EveryKindRoundTrips) {
    auto all = ferrox::New<AllKinds>();
    all->i32 = -7;
    // 2 to the power of 40 does not fit in 32 bits, so a codec that narrowed it would fail.
    all->i64 = 1LL << 40;
    all->dbl = 2.5;
    // 0.1 has no exact binary form, but widening a float to double is exact, so narrowing it again
    // must give the same float and EXPECT_EQ is right here.
    all->flt = 0.1f;
    all->flag = true;
    all->text = S("h\xC3\xA9llo");
    all->colour = Colour::DeepBlue;
    // A zero and 0xff are among the bytes, so the array would not survive being handled as
    // terminated text or as signed values.
    all->bytes = ferrox::ArrayRef<std::uint8_t>::New(3);
    all->bytes.begin()[0] = 0;
    all->bytes.begin()[1] = 0xff;
    all->bytes.begin()[2] = 7;
    all->when = System::DateTime::Create(2021, 3, 4, 5, 6, 7, 890, System::DateTimeKind::Utc);
    all->names = ferrox::ArrayRef<ferrox::StringRef>::New(2);
    all->names.begin()[0] = S("x");
    all->names.begin()[1] = S("y");
    all->numbers = List<std::int32_t>::From({3, 4, 5});
    all->nested = ferrox::New<OneText>();
    all->nested->a = S("in");
    all->map = TextIntMap::New();
    all->map->Add(S("k1"), 1);
    all->map->Add(S("k2"), 2);
    // Boxed as a 64-bit integer, so it has an element type of its own and comes back as int64
    // although the field names no type.
    all->any = ferrox::Box(std::int64_t{9});
    all->records = List<Ref<OneText>>::New();
    // The same object is reached through `nested` and through `records`; its content has to arrive
    // in both places.
    all->records->Add(all->nested);
    all->hidden = 5;

    const Bytes bytes = Bson::SerializeToByteArray(all.Get());
    auto back = Decode<AllKinds>(bytes);
    EXPECT_EQ(back->i32, -7);
    EXPECT_EQ(back->i64, 1LL << 40);
    EXPECT_EQ(back->flt, 0.1f);
    EXPECT_EQ(back->dbl, 2.5);
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(U(back->text.Get()), "h\xC3\xA9llo");
    EXPECT_EQ(back->colour, Colour::DeepBlue);
    ASSERT_EQ(back->bytes.Length(), 3);
    EXPECT_EQ(back->bytes.begin()[1], 0xff);
    // Compared in UTC because a decoded date is of Local kind, whereas the one written was UTC;
    // the raw ticks would differ wherever the zone has an offset.
    EXPECT_EQ(back->when.ToUniversalTime().Ticks(), all->when.Ticks());
    ASSERT_EQ(back->names.Length(), 2);
    EXPECT_EQ(U(back->names.begin()[1].Get()), "y");
    ASSERT_EQ(back->numbers->Count(), 3);
    EXPECT_EQ(back->numbers->get_Item(2), 5);
    EXPECT_EQ(U(back->nested->a.Get()), "in");
    EXPECT_EQ(*back->map->Lookup(S("k2")), 2);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(back->any.Get()), 9);
    ASSERT_EQ(back->records->Count(), 1);
    EXPECT_EQ(U(back->records->get_Item(0)->a.Get()), "in");
    EXPECT_EQ(back->hidden, 0); // private members do not travel
    // int16 and byte travel as int32 and cannot be stored back into their narrower fields;
    // sbyte is not in the mapping and travels as a document of its (no) public members.
    auto narrow = ferrox::New<NarrowInts>();
    // -300 is negative and too large for a byte, so its four bytes D4 FE FF FF show that the sign
    // is extended properly.
    narrow->i16 = -300;
    narrow->u8 = 200;
    narrow->i8 = 1;
    const Bytes narrowBytes = Bson::SerializeToByteArray(narrow.Get());
    EXPECT_EQ(Hex(narrowBytes),
              Hex(Doc().Int32("i16", -300).Int32("u8", 200).Sub(3, "i8", Doc()).Build()));
    // The narrow fields can be written but not read back: the decoder refuses to store an int32 in
    // them instead of cutting it down.
    EXPECT_EQ(DecodeError(narrowBytes, ferrox::ClassOf<NarrowInts>()), "InvalidCastException");
}

// Reads the raw stream element by element, so the types are checked without the decoder that would
// convert them. The expected list follows the order of the fields.
TEST_F(BsonTest, ElementTypesOfTheMapping) {
    auto all = ferrox::New<AllKinds>();
    all->flt = 1.5f;
    const Bytes bytes = Bson::SerializeToByteArray(all.Get());
    // i32 int32, i64 int64, dbl double, flt double, flag bool, text null, colour string, bytes
    // null, when date, names null, numbers null, nested null, map null, any null, records null.
    const std::uint8_t expected[] = {16, 18, 1, 1, 8, 10, 2, 10, 9, 10, 10, 10, 10, 10, 10};
    CoreLib::Serialization::BsonReader reader(bytes);
    // Moves past the document's length field to the first element.
    reader.ReadInt32();
    for (std::uint8_t type : expected) {
        EXPECT_EQ(reader.ReadByte(), type);
        const std::string key(reinterpret_cast<const char*>(reader.ReadCString().data()));
        // Steps over the value by the width that its type implies: 4 bytes for 16, 8 for 18, 1 and
        // 9, 1 for 8. Null has no value bytes. A wrong step would make the next type byte come
        // from the middle of a value.
        switch (type) {
        case 16:
            reader.ReadInt32();
            break;
        case 18:
        case 1:
        case 9:
            reader.ReadInt64();
            break;
        case 8:
            reader.ReadByte();
            break;
        case 2:
            // The string's length includes its closing zero, so reading that many bytes ends at
            // the next element.
            reader.ReadSpan(static_cast<std::size_t>(reader.ReadInt32()));
            break;
        default:
            break;
        }
    }
    // The terminator comes straight after the fifteenth element, which proves that no further
    // field, such as `hidden`, was written.
    EXPECT_EQ(reader.ReadByte(), 0);
}

TEST_F(BsonTest, EnumerationsAreNamesReadWithoutCase) {
    for (const char* text : {"Foo", "foo", "FOO"}) {
        auto back = Decode<AllKinds>(Doc().Str("colour", text).Build());
        EXPECT_EQ(back->colour, Colour::Foo) << text;
    }
    // A name that the enumeration lacks is an error and does not fall back to a default value.
    EXPECT_EQ(DecodeError(Doc().Str("colour", "Purple").Build(), ferrox::ClassOf<AllKinds>()),
              "ArgumentException");
    auto bad = ferrox::New<AllKinds>();
    // The cast makes a value without a name. Since enumerations travel by name, writing it has to
    // throw.
    bad->colour = static_cast<Colour>(3);
    EXPECT_THROW(Bson::SerializeToByteArray(bad.Get()), ferrox::ScriptException);
}

// Both a plain value and a whole nested document under unknown keys must be stepped over exactly,
// or the i64 elements behind them would be misread. "@customType" does not disturb a document
// whose class the caller has given.
TEST_F(BsonTest, MissingKeysKeepConstructorValuesAndUnknownKeysAreSkipped) {
    const Bytes bytes = Doc()
                            .Str("unknown", "zzz")
                            .Sub(3, "alsoUnknown", Doc().Int32("q", 1))
                            .Int64("i64", 5)
                            .Int64("i64", 6)
                            .Str("@customType", "Whatever")
                            .Build();
    auto back = Decode<AllKinds>(bytes);
    EXPECT_EQ(back->i32, 42); // from the constructor
    EXPECT_EQ(back->i64, 6);  // the last value wins
}

// A null is not the same as a missing key: i32 becomes 0 here, while an absent key leaves the
// constructor's 42.
TEST_F(BsonTest, NullElements) {
    auto back = Decode<AllKinds>(Doc().Add(10, "text").Add(10, "i32").Build());
    EXPECT_FALSE(back->text);
    EXPECT_EQ(back->i32, 0);
}

TEST_F(BsonTest, Int64DecodesIntoDateTimeLikeUtcDate) {
    // Ends in 123 milliseconds, so rounding to whole seconds on the way would be noticed.
    const std::int64_t ms = 1600000000123;
    auto a = Decode<AllKinds>(Doc().Int64("when", ms).Build());
    auto b = Decode<AllKinds>(Doc().Add(9, "when", Doc::Le(ms, 8)).Build());
    EXPECT_EQ(a->when.Ticks(), b->when.Ticks());
    EXPECT_EQ(a->when.Kind(), System::DateTimeKind::Local);
    EXPECT_EQ(Bson::ConvertDateTimeToUnixTimestamp(a->when), ms);
}

// Dates under several zones, one with daylight saving, one with a half-hour offset.
class BsonZoneTest : public BsonTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The copy of TZ is taken before setenv, which may invalidate the pointer that getenv
    // returned. tzset then makes the C library use the new zone.
    void SetUp() override {
        BsonTest::SetUp();
        const char* old = std::getenv("TZ");
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        setenv("TZ", GetParam(), 1);
        tzset();
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow, with another
    // tzset so that the restored value takes effect.
    void TearDown() override {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells a TZ that was not set from one that was set to an empty text, as the two are restored
    // differently.
    bool m_Had = false;
    std::string m_Old;
};

// The same calendar fields are a different instant in each zone: noon on 15 January 2020 is 06:30
// UTC in Kolkata and 17:00 UTC in New York. The last case is just beyond the range of a signed
// 32-bit count of seconds when the zone is UTC.
TEST_P(BsonZoneTest, LocalDatesTravelAsUtcMilliseconds) {
    struct Case {
        int year, month, day, hour, minute, second, ms;
    };
    // Winter, summer, and the hours around the spring and autumn changes in New York.
    const Case cases[] = {{2020, 1, 15, 12, 0, 0, 1},   {2020, 7, 15, 23, 59, 59, 999},
                          {2021, 3, 14, 1, 30, 0, 250}, {2021, 11, 7, 0, 30, 0, 500},
                          {1970, 1, 1, 0, 0, 0, 0},     {2038, 1, 19, 3, 14, 8, 5}};
    for (const Case& c : cases) {
        const System::DateTime local = System::DateTime::Create(
            c.year, c.month, c.day, c.hour, c.minute, c.second, c.ms, System::DateTimeKind::Local);
        auto all = ferrox::New<AllKinds>();
        all->when = local;
        const Bytes bytes = Bson::SerializeToByteArray(all.Get());
        const System::DateTime utc = local.ToUniversalTime();
        // A tick is 100 nanoseconds, so 10000 ticks make a millisecond. The cases hold whole
        // milliseconds and the division leaves no remainder.
        EXPECT_EQ(Bson::ConvertDateTimeToUnixTimestamp(local),
                  (utc.Ticks() - System::DateTime::UnixEpochTicks) / 10000);
        auto back = Decode<AllKinds>(bytes);
        EXPECT_EQ(back->when.Kind(), System::DateTimeKind::Local);
        // Ticks of a local date are its wall-clock time, so this also catches an offset taken from
        // the wrong side of a daylight saving change.
        EXPECT_EQ(back->when.Ticks(), local.Ticks())
            << GetParam() << " " << c.year << "-" << c.month << "-" << c.day;
    }
    // A UTC instant gives the same number in every zone.
    const System::DateTime utc =
        System::DateTime::Create(2021, 3, 14, 7, 0, 0, 0, System::DateTimeKind::Utc);
    // 07:00 UTC on this day is the moment at which New York's clocks go from 02:00 to 03:00.
    EXPECT_EQ(Bson::ConvertDateTimeToUnixTimestamp(utc), 1615705200000);
    EXPECT_EQ(Bson::ConvertUnixTimestampToDateTime(1615705200000).ToUniversalTime().Ticks(),
              utc.Ticks());
}

// Lord Howe moves its clocks by half an hour and not a full one, so code that assumes a one-hour
// shift fails there.
INSTANTIATE_TEST_SUITE_P(Zones, BsonZoneTest,
                         ::testing::Values("UTC", "America/New_York", "Asia/Kolkata",
                                           "Australia/Lord_Howe"));

TEST_F(BsonTest, MillisecondsRoundHalfToEven) {
    // Takes a distance from the epoch in ticks; negative values lie before 1970.
    auto at = [](std::int64_t ticksAfterEpoch) {
        return Bson::ConvertDateTimeToUnixTimestamp(System::DateTime::FromTicks(
            System::DateTime::UnixEpochTicks + ticksAfterEpoch, System::DateTimeKind::Utc));
    };
    EXPECT_EQ(at(5000), 0);  // 0.5 ms
    EXPECT_EQ(at(15000), 2); // 1.5 ms
    // The tie goes to the even neighbour, so 2.5 gives 2 where rounding half up would give 3; one
    // tick more is past the tie and gives 3.
    EXPECT_EQ(at(25000), 2); // 2.5 ms
    EXPECT_EQ(at(25001), 3);
    // Minus half a millisecond lies between -1 and 0, and 0 is the even one.
    EXPECT_EQ(at(-5000), 0);
}

TEST_F(BsonTest, AnonymousDocumentsAreMapsAndLists) {
    // 0x3ff8000000000000 is the bit pattern of the double 1.5, a value that a float holds exactly.
    const Bytes bytes =
        Doc()
            .Sub(3, "payload",
                 Doc()
                     .Str("name", "n")
                     .Sub(3, "inner", Doc().Int32("v", 1))
                     .Sub(4, "list", Doc().Add(1, "0", Doc::Le(0x3ff8000000000000, 8))))
            .Build();
    auto holder = Decode<Holder>(bytes);
    ASSERT_TRUE(holder->payload);
    // The exact class is asserted first because the static_cast after it does no check of its own.
    ASSERT_EQ(holder->payload->GetClass(), ferrox::ClassOf<TextMap>());
    auto* map = static_cast<TextMap*>(holder->payload.Get());
    EXPECT_EQ(U(map->Lookup(S("name"))->Get()), "n");
    EXPECT_EQ(map->Lookup(S("inner"))->Get()->GetClass(), ferrox::ClassOf<TextMap>());
    ferrox::ObjectRef list = *map->Lookup(S("list"));
    ASSERT_EQ(list->GetClass(), ferrox::ClassOf<ObjectList>());
    ferrox::ObjectRef item = static_cast<ObjectList*>(list.Get())->get_Item(0);
    EXPECT_EQ(item->GetClass(), ferrox::ClassOf<float>()); // no target: the double narrowed
    EXPECT_EQ(ferrox::UnboxAs<float>(item.Get()), 1.5f);
}

TEST_F(BsonTest, CustomTypeIsAppendedAndResolvedOnlyForRegisteredClasses) {
    // The payload is written once, and the same bytes are then decoded with its class unregistered
    // and registered, so the difference in the results comes from the registration alone.
    auto payload = ferrox::New<GamePayload>();
    payload->score = 3;
    payload->ratio = 0.25f;
    payload->colour = Colour::Foo;
    payload->values = List<std::int32_t>::From({7});
    auto holder = ferrox::New<Holder>();
    holder->payload = payload;
    const Bytes bytes = Bson::SerializeToByteArray(holder.Get());

    // With no members to write, the document consists of just the appended "@customType" with the
    // short class name.
    EXPECT_EQ(Hex(Bson::SerializeToByteArray(ferrox::New<EmptyPayload>().Get())),
              Hex(Doc().Str("@customType", "EmptyPayload").Build()));

    // Not registered: the document stays a map.
    CoreLib::Serialization::UnregisterCustomType(ferrox::ClassOf<GamePayload>());
    EXPECT_EQ(Decode<Holder>(bytes)->payload->GetClass(), ferrox::ClassOf<TextMap>());

    // From here on the name in the document is enough to get a real object, with its float,
    // enumeration and list restored to their field types.
    CoreLib::Serialization::RegisterCustomType(ferrox::ClassOf<GamePayload>());
    auto back = Decode<Holder>(bytes);
    ASSERT_EQ(back->payload->GetClass(), ferrox::ClassOf<GamePayload>());
    auto* typed = static_cast<GamePayload*>(back->payload.Get());
    EXPECT_EQ(typed->score, 3);
    EXPECT_EQ(typed->ratio, 0.25f);
    EXPECT_EQ(typed->colour, Colour::Foo);
    ASSERT_TRUE(typed->values);
    EXPECT_EQ(typed->values->get_Item(0), 7);

    // A full class name that is not registered never makes an object.
    const Bytes other =
        Doc().Sub(3, "payload", Doc().Str("@customType", "Vorn.BsonTests.AllKinds")).Build();
    EXPECT_EQ(Decode<Holder>(other)->payload->GetClass(), ferrox::ClassOf<TextMap>());

    // The client's mapping: a name mapped to a class that does not exist is an error.
    CoreLib::Serialization::SetCustomTypeMapping("Alias", "Vorn.BsonTests.GamePayload");
    // "Alias" is not the name of a class, so it can be resolved through the mapping alone.
    const Bytes alias = Doc().Sub(3, "payload", Doc().Str("@customType", "Alias")).Build();
    EXPECT_EQ(Decode<Holder>(alias)->payload->GetClass(), ferrox::ClassOf<GamePayload>());
    // The second call for the same name replaces the first. An unresolvable mapping raises an
    // error, unlike an unregistered name, which leaves a map.
    CoreLib::Serialization::SetCustomTypeMapping("Alias", "No.Such.Class");
    EXPECT_EQ(DecodeError(alias, ferrox::ClassOf<Holder>()), "InvalidOperationException");
    // Mappings and registrations outlive the test, so both are removed before another test decodes
    // a "@customType".
    CoreLib::Serialization::ClearCustomTypeMappings();
    CoreLib::Serialization::UnregisterCustomType(ferrox::ClassOf<GamePayload>());
}

// The text entry point writes the bare UTF-8 bytes at the writer's position; the epoch is
// 1970-01-01 00:00:00 UTC and converts to 0 milliseconds.
TEST_F(BsonTest, BareTextAndTheEpoch) {
    CoreLib::Serialization::BsonWriter writer;
    // A byte already in the writer shows that the text starts at the current position, with
    // neither a length before it nor a zero after it.
    writer.WriteByte(0xAA);
    Bson::SerializeBase64String("h\xC3\xA9", writer);
    EXPECT_EQ(writer.Bytes(), (Bytes{0xAA, 0x68, 0xC3, 0xA9}));
    EXPECT_EQ(writer.Position(), 4u);
    const System::DateTime epoch = Bson::GetUnixTimestampDateTime();
    EXPECT_EQ(epoch.Ticks(), System::DateTime::UnixEpochTicks);
    EXPECT_EQ(epoch.Kind(), System::DateTimeKind::Utc);
    EXPECT_EQ(Bson::ConvertDateTimeToUnixTimestamp(epoch), 0);
}

// The length field of a document is skipped, not checked: the document ends at its terminator.
TEST_F(BsonTest, TheLengthFieldIsNotChecked) {
    // 0 and 3 are smaller than the shortest possible document, the third is the largest int32 and
    // the last is negative.
    for (const std::int64_t length : {0LL, 3LL, 0x7fffffffLL, -1LL}) {
        Bytes bytes = Doc().Int32("i32", 9).Sub(3, "map", Doc().Int32("k", 1)).Build();
        const Bytes wrong = Doc::Le(length, 4);
        // Overwrites the first four bytes, which are the outer length; the length of the nested
        // map stays correct.
        std::copy(wrong.begin(), wrong.end(), bytes.begin());
        auto back = Decode<AllKinds>(bytes);
        EXPECT_EQ(back->i32, 9) << length;
        ASSERT_TRUE(back->map) << length;
        EXPECT_EQ(back->map->Count(), 1) << length;
    }
}

// Global because the log hook is a plain function, which cannot carry a vector of its own.
std::vector<std::string> g_BsonLines;
// Puts the level in front of the text, as in "0 [BsonSerializer] ...", so one comparison covers
// both.
void CaptureBsonLine(std::string_view text, std::int32_t level) {
    g_BsonLines.push_back(std::to_string(level) + " " + std::string(text));
}

// The codec's log lines while it writes a "@customType" and finds the class a document names.
TEST_F(BsonTest, CustomTypeLogLines) {
    // All three cases resolve to this class, and the short name can be found just while it is
    // registered.
    CoreLib::Serialization::RegisterCustomType(ferrox::ClassOf<GamePayload>());
    CoreLib::Serialization::SetBsonLog(&CaptureBsonLine);
    g_BsonLines.clear();
    Bson::SerializeToByteArray(ferrox::New<GamePayload>().Get());
    EXPECT_EQ(g_BsonLines, std::vector<std::string>{"0 [BsonSerializer] @customType appended to "
                                                    "request (for CGS use): GamePayload"});
    const std::string found = "0 [BsonDeserializer] @customType included in response (for "
                              "deserialization from Dictionary): ";
    const std::string checking =
        "0 [BsonDeserializer] Checking type to assembly mapping for (CGS) registered types";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    CoreLib::Serialization::SetCustomTypeMapping("Alias", "Vorn.BsonTests.GamePayload");
    // The three ways to find a class, in the order they are tried: the mapping, the full class
    // name, then the short names of the registered types. The later a name is found, the more
    // lines are logged; the last case also logs a level 2 line.
    const Case cases[] = {
        {"Alias",
         {found + "Alias", checking,
          "0 [BsonDeserializer] found the type in assembly mapping: Vorn.BsonTests.GamePayload"}},
        {"Vorn.BsonTests.GamePayload",
         {found + "Vorn.BsonTests.GamePayload", checking,
          "0 [BsonDeserializer] found the type directly from @customType string."}},
        {"GamePayload",
         {found + "GamePayload", checking,
          "2 [BsonDeserializer] type not found in assembly mapping or directly from "
          "@customType, checking registered types..",
          "0 [BsonDeserializer] found the type in the registered types: "
          "Vorn.BsonTests.GamePayload",
          "0 [BsonDeserializer] Checked for @customType in *"}},
    };
    for (const Case& c : cases) {
        // Leaves just the lines of this decode to compare.
        g_BsonLines.clear();
        auto back =
            Decode<Holder>(Doc().Sub(3, "payload", Doc().Str("@customType", c.name)).Build());
        EXPECT_EQ(back->payload->GetClass(), ferrox::ClassOf<GamePayload>()) << c.name;
        // A line ending in "*" stands for its beginning (the count of registered types).
        ASSERT_EQ(g_BsonLines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const std::string& want = c.lines[i];
            if (want.ends_with('*'))
                EXPECT_TRUE(g_BsonLines[i].starts_with(want.substr(0, want.size() - 1)) &&
                            g_BsonLines[i].ends_with(" registered types"))
                    << g_BsonLines[i];
            else
                EXPECT_EQ(g_BsonLines[i], want) << c.name;
        }
    }
    // Detaches the capture function so that later tests do not go on filling g_BsonLines.
    CoreLib::Serialization::SetBsonLog(nullptr);
    CoreLib::Serialization::ClearCustomTypeMappings();
    CoreLib::Serialization::UnregisterCustomType(ferrox::ClassOf<GamePayload>());
}

TEST_F(BsonTest, MalformedInputIsAnErrorNeverACrash) {
    const Bytes good = Doc().Str("text", "abc").Int32("i32", 1).Build();
    // The document has 28 bytes, and the parts run from 0 to 26 bytes. The longest still lacks the
    // last byte of i32 and the terminator; the part of 18 bytes ends exactly between the two
    // elements.
    for (std::size_t cut = 0; cut < good.size() - 1; ++cut) {
        const Bytes part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_NE(DecodeError(part, ferrox::ClassOf<AllKinds>()), "<none>") << cut;
    }
    // A string whose length field is 0, or runs past the end.
    EXPECT_EQ(DecodeError(Doc().Add(2, "text", Doc::Le(0, 4)).Build(), ferrox::ClassOf<AllKinds>()),
              "FormatException");
    // The string claims 1000 bytes while just the document's terminator is left.
    EXPECT_EQ(
        DecodeError(Doc().Add(2, "text", Doc::Le(1000, 4)).Build(), ferrox::ClassOf<AllKinds>()),
        "EndOfStreamException");
    // The same key twice in a map-typed value.
    const Bytes twice = Doc().Sub(3, "map", Doc().Int32("k", 1).Int32("k", 2)).Build();
    // In an object the last value of a repeated key wins, but in a map the second one is refused.
    EXPECT_EQ(DecodeError(twice, ferrox::ClassOf<AllKinds>()), "ArgumentException");
    // An element type outside the table decodes as null without consuming its value bytes.
    const Bytes odd = Doc().Add(0x7f, "zz").Int32("i32", 5).Build();
    // The unknown element was added without value bytes, so the reader is at i32 straight after
    // its key.
    EXPECT_EQ(Decode<AllKinds>(odd)->i32, 5);
    // A negative binary length.
    EXPECT_EQ(
        DecodeError(Doc().Add(5, "bytes", Doc::Le(-1, 4)).Build(), ferrox::ClassOf<AllKinds>()),
        "FormatException");
}

TEST_F(BsonTest, NestingIsBounded) {
    // Each turn wraps the document so far in one more array, giving 150 levels around the
    // innermost one. The decoder must stop with an error before the recursion uses up the stack.
    Doc deep = Doc().Int32("v", 1);
    for (int i = 0; i < 150; ++i)
        deep = Doc().Sub(4, "0", deep);
    EXPECT_EQ(DecodeError(Doc().Sub(3, "payload", deep).Build(), ferrox::ClassOf<Holder>()),
              "FormatException");
    // An object that holds itself cannot be written.
    auto holder = ferrox::New<Holder>();
    // Following the field leads back to the same object without end, so the writer needs a limit
    // as much as the reader does.
    holder->payload = holder;
    EXPECT_THROW(Bson::SerializeToByteArray(holder.Get()), ferrox::ScriptException);
    // Removes the self-reference once the writer has been tested.
    holder->payload = {};
}

TEST_F(BsonTest, NonAsciiKeysAreQuestionMarks) {
    auto back = Decode<Holder>(Doc().Sub(3, "payload", Doc().Int32("\xC3\xA9", 1)).Build());
    auto* map = static_cast<TextMap*>(back->payload.Get());
    EXPECT_TRUE(map->Lookup(S("??")));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::BsonTests

// The codec against an independent implementation, both ways: documents written here are
// read by libbson, and documents libbson writes are read here, for every element type the
// codec supports.
#include "BsonTestModel.h"

#include "ferrox/runtime/Box.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

namespace Vorn::BsonTests {
namespace TARNWICK_TEST_UNIT {

using CoreLib::Serialization::Bson;
using Bytes = std::vector<std::uint8_t>;

// Owns a document made by bson_new (bson_t carries an alignment attribute that a template
// argument would drop, so the owner holds the pointer itself).
class BsonPtr {
public:
    // Takes over the document: the caller must not destroy it too, nor use the pointer once this
    // object is gone.
    explicit BsonPtr(bson_t* doc) : m_Doc(doc) {}
    ~BsonPtr() { bson_destroy(m_Doc); }
    // A copy would hold the same pointer, and both destructors would then pass it to bson_destroy.
    BsonPtr(const BsonPtr&) = delete;
    BsonPtr& operator=(const BsonPtr&) = delete;
    bson_t* get() const { return m_Doc; }
    bson_t* operator->() const { return m_Doc; }

private:
    bson_t* m_Doc;
};

class BsonLibbsonTest : public ::testing::Test {
protected:
    // The runtime has to be up before a test makes script objects. A failed ASSERT_TRUE inside the
    // helper counts as a fatal failure of SetUp, and googletest then does not run the test body.
    void SetUp() override { EnsureBsonRuntime(); }
};

// The values are ones a wrong mapping would change: i64 does not fit in 32 bits, dbl and flt are
// exact binary fractions, text holds a two-byte UTF-8 character, and bytes ends in a zero that a C
// string would lose. records is left unset because the first test expects it to be written as
// null.
ferrox::Ref<AllKinds> Sample() {
    auto all = ferrox::New<AllKinds>();
    all->i32 = -123456;
    all->i64 = -(1LL << 50);
    all->dbl = -0.125;
    all->flt = 3.5f;
    all->flag = true;
    all->text = S("caf\xC3\xA9");
    all->colour = Colour::Foo;
    all->bytes = ferrox::ArrayRef<std::uint8_t>::New(2);
    all->bytes.begin()[0] = 1;
    all->bytes.begin()[1] = 0;
    all->when = System::DateTime::Create(2019, 12, 31, 23, 59, 59, 999, System::DateTimeKind::Utc);
    all->names = ferrox::ArrayRef<ferrox::StringRef>::New(1);
    all->names.begin()[0] = S("n");
    all->numbers = List<std::int32_t>::From({10, 20});
    all->nested = ferrox::New<OneText>();
    all->nested->a = S("z");
    all->map = TextIntMap::New();
    all->map->Add(S("one"), 1);
    all->any = {}; // null
    return all;
}

TEST_F(BsonLibbsonTest, LibbsonReadsWhatTheCodecWrites) {
    // The temporary Ref from Sample lives until the end of this full expression, so the object
    // stays alive while it is serialized.
    const Bytes bytes = Bson::SerializeToByteArray(Sample().Get());
    bson_t doc;
    // doc borrows the bytes instead of copying them, so the vector must outlive it. The call also
    // fails if the length prefix differs from the buffer size.
    ASSERT_TRUE(bson_init_static(&doc, bytes.data(), bytes.size()));
    size_t errorOffset = 0;
    EXPECT_TRUE(bson_validate(&doc, BSON_VALIDATE_NONE, &errorOffset)) << errorOffset;
    bson_iter_t it;
    // Restarts at the first element on each call, so the lookups below do not depend on member
    // order, and leaves `it` on the element for the value check that follows.
    auto find = [&](const char* key, bson_type_t type) {
        EXPECT_TRUE(bson_iter_init_find(&it, &doc, key)) << key;
        EXPECT_EQ(bson_iter_type(&it), type) << key;
    };
    find("i32", BSON_TYPE_INT32);
    EXPECT_EQ(bson_iter_int32(&it), -123456);
    find("i64", BSON_TYPE_INT64);
    EXPECT_EQ(bson_iter_int64(&it), -(1LL << 50));
    find("dbl", BSON_TYPE_DOUBLE);
    EXPECT_EQ(bson_iter_double(&it), -0.125);
    // BSON has no 32-bit float, so flt travels as a double; 3.5 is exact in both.
    find("flt", BSON_TYPE_DOUBLE);
    EXPECT_EQ(bson_iter_double(&it), 3.5);
    find("flag", BSON_TYPE_BOOL);
    EXPECT_TRUE(bson_iter_bool(&it));
    find("text", BSON_TYPE_UTF8);
    EXPECT_STREQ(bson_iter_utf8(&it, nullptr), "caf\xC3\xA9");
    // An enum value travels as the name of its constant, not as its number 1.
    find("colour", BSON_TYPE_UTF8);
    EXPECT_STREQ(bson_iter_utf8(&it, nullptr), "Foo");
    find("bytes", BSON_TYPE_BINARY);
    {
        bson_subtype_t subtype;
        uint32_t length = 0;
        const uint8_t* data = nullptr;
        bson_iter_binary(&it, &subtype, &length, &data);
        EXPECT_EQ(subtype, BSON_SUBTYPE_BINARY);
        // ASSERT leaves the test here on a wrong length, before data is read.
        ASSERT_EQ(length, 2u);
        EXPECT_EQ(data[0], 1);
    }
    find("when", BSON_TYPE_DATE_TIME);
    // One millisecond before 2020-01-01 00:00:00 UTC, which is 1577836800000. Because Sample marks
    // the time as UTC, the result does not depend on the machine's time zone.
    EXPECT_EQ(bson_iter_date_time(&it), 1577836799999);
    find("names", BSON_TYPE_ARRAY);
    find("numbers", BSON_TYPE_ARRAY);
    {
        bson_iter_t child;
        // A BSON array is a document whose keys are the decimal indexes, so {10, 20} has to appear
        // as "0": 10, "1": 20 and then end.
        ASSERT_TRUE(bson_iter_recurse(&it, &child));
        ASSERT_TRUE(bson_iter_next(&child));
        EXPECT_STREQ(bson_iter_key(&child), "0");
        EXPECT_EQ(bson_iter_int32(&child), 10);
        ASSERT_TRUE(bson_iter_next(&child));
        EXPECT_STREQ(bson_iter_key(&child), "1");
        EXPECT_FALSE(bson_iter_next(&child));
    }
    find("nested", BSON_TYPE_DOCUMENT);
    find("map", BSON_TYPE_DOCUMENT);
    {
        bson_iter_t child;
        ASSERT_TRUE(bson_iter_recurse(&it, &child));
        ASSERT_TRUE(bson_iter_find(&child, "one"));
        EXPECT_EQ(bson_iter_int32(&child), 1);
    }
    find("any", BSON_TYPE_NULL);
    find("records", BSON_TYPE_NULL);
    // hidden is a private field, and only public members belong in the document.
    EXPECT_FALSE(bson_iter_init_find(&it, &doc, "hidden"));
}

// The document names its members in another order than AllKinds declares them (any comes before
// names), so decoding has to match by key and not by position.
TEST_F(BsonLibbsonTest, TheCodecReadsWhatLibbsonWrites) {
    BsonPtr doc(bson_new());
    BSON_APPEND_INT32(doc.get(), "i32", 77);
    BSON_APPEND_INT64(doc.get(), "i64", 1LL << 45);
    BSON_APPEND_DOUBLE(doc.get(), "dbl", 6.25);
    BSON_APPEND_DOUBLE(doc.get(), "flt", 0.5);
    BSON_APPEND_BOOL(doc.get(), "flag", true);
    BSON_APPEND_UTF8(doc.get(), "text", "\xE2\x82\xAC uro");
    // Differs in case from the constant DeepBlue, so this passes only if enum names are matched
    // without regard to case.
    BSON_APPEND_UTF8(doc.get(), "colour", "deepblue");
    const uint8_t raw[] = {9, 8, 7};
    BSON_APPEND_BINARY(doc.get(), "bytes", BSON_SUBTYPE_BINARY, raw, 3);
    // 24 * 60 * 60 * 1000 milliseconds: 1970-01-02 00:00:00 UTC.
    BSON_APPEND_DATE_TIME(doc.get(), "when", 86400000);
    BSON_APPEND_NULL(doc.get(), "any");
    bson_t child;
    // Between begin and end, elements go to child and not to doc. After the end call child is free
    // to be reused for the next array or document.
    BSON_APPEND_ARRAY_BEGIN(doc.get(), "names", &child);
    BSON_APPEND_UTF8(&child, "0", "p");
    BSON_APPEND_UTF8(&child, "1", "q");
    bson_append_array_end(doc.get(), &child);
    BSON_APPEND_ARRAY_BEGIN(doc.get(), "numbers", &child);
    BSON_APPEND_INT32(&child, "0", 4);
    bson_append_array_end(doc.get(), &child);
    BSON_APPEND_DOCUMENT_BEGIN(doc.get(), "nested", &child);
    BSON_APPEND_UTF8(&child, "a", "deep");
    bson_append_document_end(doc.get(), &child);
    BSON_APPEND_DOCUMENT_BEGIN(doc.get(), "map", &child);
    BSON_APPEND_INT32(&child, "x", 1);
    BSON_APPEND_INT32(&child, "y", 2);
    bson_append_document_end(doc.get(), &child);
    BSON_APPEND_ARRAY_BEGIN(doc.get(), "records", &child);
    bson_t item;
    BSON_APPEND_DOCUMENT_BEGIN(&child, "0", &item);
    BSON_APPEND_UTF8(&item, "a", "r0");
    // Nested builders close from the inside out: item into child, then child into doc.
    bson_append_document_end(&child, &item);
    bson_append_array_end(doc.get(), &child);

    // len counts the whole document, with its length prefix and final zero byte.
    const Bytes bytes(bson_get_data(doc.get()), bson_get_data(doc.get()) + doc->len);
    ferrox::ObjectRef obj = Bson::DeserializeFromBson(bytes, ferrox::ClassOf<AllKinds>());
    auto* all = static_cast<AllKinds*>(obj.Get());
    EXPECT_EQ(all->i32, 77);
    EXPECT_EQ(all->i64, 1LL << 45);
    EXPECT_EQ(all->dbl, 6.25);
    EXPECT_EQ(all->flt, 0.5f);
    EXPECT_TRUE(all->flag);
    EXPECT_EQ(U(all->text.Get()), "\xE2\x82\xAC uro");
    EXPECT_EQ(all->colour, Colour::DeepBlue);
    ASSERT_EQ(all->bytes.Length(), 3);
    EXPECT_EQ(all->bytes.begin()[2], 7);
    // Compared as a timestamp because the conversion accounts for UTC and local times alike, which
    // keeps the check independent of the time zone.
    EXPECT_EQ(Bson::ConvertDateTimeToUnixTimestamp(all->when), 86400000);
    EXPECT_FALSE(all->any);
    ASSERT_EQ(all->names.Length(), 2);
    EXPECT_EQ(U(all->names.begin()[0].Get()), "p");
    ASSERT_EQ(all->numbers->Count(), 1);
    EXPECT_EQ(U(all->nested->a.Get()), "deep");
    EXPECT_EQ(*all->map->Lookup(S("y")), 2);
    ASSERT_EQ(all->records->Count(), 1);
    EXPECT_EQ(U(all->records->get_Item(0)->a.Get()), "r0");

    // And the codec writes the same bytes libbson does for the same members in the same order.
    BsonPtr same(bson_new());
    BSON_APPEND_UTF8(same.get(), "a", "b");
    auto one = ferrox::New<OneText>();
    one->a = S("b");
    // Both sides should be 14 bytes, 0E 00 00 00 02 61 00 02 00 00 00 62 00 00: the total length,
    // type 2, key "a", the string length 2 with its terminator, "b", and the document's end.
    const Bytes ours = Bson::SerializeToByteArray(one.Get());
    EXPECT_EQ(Hex(ours),
              Hex(Bytes(bson_get_data(same.get()), bson_get_data(same.get()) + same->len)));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::BsonTests

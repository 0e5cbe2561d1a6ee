// Write and read passes: byte layouts, round trips, null fields and corrupt streams.
#include "ScriptFieldTestSupport.h"

#include <algorithm>

namespace sftest {
namespace {

using OndraEngine::Matrix4x4;
using OndraEngine::Vector3;

// Shows a null string as "<null>", so that a check can tell it from an empty one.
std::string Text(const Str& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

class ReadWriteTest : public ScriptFieldTest {
protected:
    // The values are picked to show mistakes: 200 and -3 would change if a byte were read with the
    // wrong sign, and the fractions would be lost in an integer.
    Ref<Singles> FilledSingles() {
        Ref<Singles> s = Make<Singles>();
        s->m_Bool = true;
        s->m_Int = -7;
        s->m_Byte = 200;
        s->m_SByte = -3;
        s->m_Float = 1.5f;
        s->m_Double = 2.25;
        s->m_String = ferrox::NewString("hello");
        s->m_V2 = {1, 2};
        s->m_V3 = {3, 4, 5};
        s->m_V4 = {6, 7, 8, 9};
        s->m_Rect = {1, 2, 3, 4};
        s->m_Rotation = {0, 0, 0, 1};
        // Each float holds its own index in memory, so a float found in the stream tells where it
        // came from.
        for (int i = 0; i < 16; ++i)
            reinterpret_cast<float*>(&s->m_Matrix)[i] = static_cast<float>(i);
        s->m_Bounds = {{1, 2, 3}, {4, 5, 6}};
        s->m_Color = {0.1f, 0.2f, 0.3f, 0.4f};
        s->m_Color32 = {1, 2, 3, 4};
        s->m_Mask = {0x55};
        s->m_IntEnum = IntEnum::B;
        s->m_ByteEnum = ByteEnum::B;
        // The number is the instance ID that the layout test later looks for in the stream.
        s->m_Target = MakeTransform(10);
        s->m_Item = Make<Item>();
        s->m_Item->m_Id = 5;
        s->m_Item->m_Name = ferrox::NewString("sword");
        s->m_Pair = {11, 12.5f};
        return s;
    }
};

TEST_F(ReadWriteTest, SingleFieldsHaveTheDocumentedLayout) {
    const std::vector<uint8_t> bytes = Write(FilledSingles());
    // bool (1 + 3 padding), int, byte (1 + 3), sbyte (1 + 3), float, double, string 5 + 3.
    EXPECT_EQ(bytes[0], 1);
    // The shift drops the bool's own byte and leaves the three padding bytes, which have to be
    // zero.
    EXPECT_EQ(Load<int32_t>(bytes, 0) >> 8, 0);
    EXPECT_EQ(Load<int32_t>(bytes, 4), -7);
    EXPECT_EQ(bytes[8], 200);
    EXPECT_EQ(Load<int8_t>(bytes, 12), -3);
    EXPECT_EQ(Load<float>(bytes, 16), 1.5f);
    // The double starts at 20, which is not a multiple of eight: values are padded to four bytes
    // and not to their own size.
    EXPECT_EQ(Load<double>(bytes, 20), 2.25);
    // The double ends at 28. The string's length stands there, its text at 32 and its padding from
    // 37 to 39.
    EXPECT_EQ(Load<int32_t>(bytes, 28), 5);
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 37), "hello");
    EXPECT_EQ(bytes[37] | bytes[38] | bytes[39], 0);
    // V2 8, V3 12, V4 16, Rect 16, Quaternion 16 -> the matrix starts at 40 + 68 = 108.
    const size_t matrix = 108;
    // Memory holds the matrix column by column; the stream row by row.
    EXPECT_EQ(Load<float>(bytes, matrix + 4), 4.0f);  // m01 is memory float 4
    // Had the matrix been copied as it lies in memory, byte 4 of it would hold 1 and byte 16 would
    // hold 4, the reverse of these two checks.
    EXPECT_EQ(Load<float>(bytes, matrix + 16), 1.0f); // m10 is memory float 1
    // Bounds 24, Color 16, Color32 4, LayerMask 4, two enums (4 and 1 + 3), PPtr 8, Item
    // (4 + 4 + 5 + 3 + 8), Pair 8.
    EXPECT_EQ(bytes.size(), matrix + 64 + 24 + 16 + 4 + 4 + 4 + 4 + 8 + 24 + 8);
    // The reference starts at byte 228 of 268, and its first integer is the instance ID given to
    // MakeTransform.
    EXPECT_EQ(Load<int32_t>(bytes, matrix + 64 + 24 + 16 + 4 + 4 + 4 + 4), 10); // reference
}

TEST_F(ReadWriteTest, SingleFieldsSurviveWriteThenRead) {
    Ref<Singles> source = FilledSingles();
    const std::vector<uint8_t> bytes = Write(source);
    Ref<Singles> copy = Make<Singles>();
    // Consuming exactly the written size shows that both passes agree on widths and padding; one
    // missed Align would shift the fields after it.
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    EXPECT_EQ(copy->m_Bool, true);
    EXPECT_EQ(copy->m_Int, -7);
    EXPECT_EQ(copy->m_Byte, 200);
    EXPECT_EQ(copy->m_SByte, -3);
    EXPECT_EQ(copy->m_Double, 2.25);
    EXPECT_EQ(Text(copy->m_String), "hello");
    EXPECT_EQ(std::memcmp(&copy->m_V3, &source->m_V3, sizeof(Vector3)), 0);
    // The read has to undo the reordering of the write, or elements such as m01 and m10 would
    // change places here.
    EXPECT_EQ(std::memcmp(&copy->m_Matrix, &source->m_Matrix, sizeof(Matrix4x4)), 0);
    EXPECT_EQ(std::memcmp(&copy->m_Bounds, &source->m_Bounds, sizeof source->m_Bounds), 0);
    EXPECT_EQ(copy->m_Color32.b, 3);
    EXPECT_EQ(copy->m_Mask.m_Mask, 0x55);
    EXPECT_EQ(copy->m_IntEnum, IntEnum::B);
    EXPECT_EQ(copy->m_ByteEnum, ByteEnum::B);
    // The stream holds just an ID, so this shows that the read found the same live object again.
    EXPECT_EQ(copy->m_Target.Get(), source->m_Target.Get());
    // The new object had no item; the read made one to put the nested values in.
    ASSERT_TRUE(copy->m_Item);
    EXPECT_EQ(copy->m_Item->m_Id, 5);
    EXPECT_EQ(Text(copy->m_Item->m_Name), "sword");
    EXPECT_EQ(copy->m_Pair.a, 11);
    EXPECT_EQ(copy->m_Pair.b, 12.5f);
}

TEST_F(ReadWriteTest, StringsAreCutAtNulAndCountUtf8Bytes) {
    struct Case {
        std::u16string text;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {u"ab\0cd", {2, 0, 0, 0, 'a', 'b', 0, 0}},
        {u"\u00e9", {2, 0, 0, 0, 0xc3, 0xa9, 0, 0}},
        {u"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Ref<Item> item = Make<Item>();
        item->m_Name = ferrox::NewStringUtf16(c.text);
        const std::vector<uint8_t> bytes = WriteObject(item.Get(), ferrox::ClassOf<Item>());
        // m_Id 4 bytes, then the string, then the reference (8 bytes).
        ASSERT_EQ(bytes.size(), 4 + c.expected.size() + 8);
        // The slice covers length, text and padding together, so padding that isn't zero fails as
        // well.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.begin() + 4 + c.expected.size()),
                  c.expected);
    }
}

TEST_F(ReadWriteTest, StoredStringsReadUpToTheirFirstNul) {
    struct Case {
        std::vector<uint8_t> stored; // length and bytes, padded to 4
        std::string expected;
    };
    const Case cases[] = {
        {{5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0, 0, 0}, "ab"},
        {{3, 0, 0, 0, 0, 'x', 'y', 0}, ""},
        {{2, 0, 0, 0, 0xc3, 0xa9, 0, 0}, "\u00e9"},
        {{3, 0, 0, 0, 'a', 'b', 'c', 0}, "abc"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(4, 0); // m_Id
        bytes.insert(bytes.end(), c.stored.begin(), c.stored.end());
        // Eight zero bytes make a null reference, which completes the object's layout.
        bytes.resize(bytes.size() + 8, 0); // m_Target
        Ref<Item> copy = Make<Item>();
        // The whole stored length has to be consumed even when the text is cut. In the first case
        // that is 5 bytes and 3 of padding; stopping at the NUL would put m_Target in the wrong
        // place.
        EXPECT_EQ(ReadObject(bytes, copy.Get(), ferrox::ClassOf<Item>()), bytes.size());
        EXPECT_EQ(Text(copy->m_Name), c.expected);
    }
    // The elements of a string array and of a list of strings are cut alike.
    Ref<Arrays> a = Make<Arrays>();
    a->m_Strings = Arr<Str>::New(2);
    a->m_Strings[0] = ferrox::NewString("abcde");
    a->m_StringList = List<Str>::From({ferrox::NewString("vwxyz")});
    std::vector<uint8_t> bytes = Write(a);
    for (const char* text : {"abcde", "vwxyz"}) {
        // Looks the text up in the stream instead of computing its offset, which depends on all
        // the arrays before it.
        auto at = std::search(bytes.begin(), bytes.end(), text, text + 5);
        ASSERT_NE(at, bytes.end()) << text;
        // Puts a NUL in place of the third letter and leaves the stored length at 5, so "abcde"
        // has to come back as "ab".
        at[2] = 0;
    }
    Ref<Arrays> copy = Make<Arrays>();
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    ASSERT_EQ(copy->m_Strings.Length(), 2);
    EXPECT_EQ(Text(copy->m_Strings[0]), "ab");
    EXPECT_EQ(Text(copy->m_Strings[1]), ""); // a null element reads back empty, not null
    EXPECT_EQ(Text((*copy->m_StringList)[0]), "vw");
}

TEST_F(ReadWriteTest, NullStringAndNullReferenceWriteZeros) {
    Ref<Item> item = Make<Item>();
    const std::vector<uint8_t> bytes = WriteObject(item.Get(), ferrox::ClassOf<Item>());
    // Four bytes of ID, four of length and eight of reference. The ID is 0 and not 42, as Make
    // doesn't run Item's constructor.
    EXPECT_EQ(bytes, std::vector<uint8_t>(16, 0));
    Ref<Item> copy = Make<Item>();
    ReadObject(bytes, copy.Get(), ferrox::ClassOf<Item>());
    EXPECT_EQ(Text(copy->m_Name), ""); // empty, not null
}

TEST_F(ReadWriteTest, NullNestedClassIsCreatedWithItsConstructorOnWrite) {
    Ref<Singles> s = Make<Singles>();
    const int before = Item::s_Constructed;
    // Writing changes the source object here: the item created for the null field is stored in it,
    // whereas a null array stays null.
    Write(s);
    ASSERT_TRUE(s->m_Item);
    EXPECT_EQ(Item::s_Constructed, before + 1);
    // Item's constructor sets 42, so the value shows that the object wasn't merely allocated and
    // zeroed.
    EXPECT_EQ(s->m_Item->m_Id, 42);
}

TEST_F(ReadWriteTest, NullNestedClassIsCreatedWithItsConstructorBeforeItIsRead) {
    Ref<Singles> stored = Make<Singles>();
    stored->m_Item = Make<Item>();
    stored->m_Item->m_Id = 5;
    stored->m_Item->m_Name = ferrox::NewString("sword");
    const std::vector<uint8_t> bytes = Write(stored);

    Ref<Singles> loaded = Make<Singles>();
    // The field has to start out null, or the read would have no item to construct and the count
    // below would not move.
    ASSERT_FALSE(loaded->m_Item);
    const int before = Item::s_Constructed;
    Read(bytes, loaded);
    ASSERT_TRUE(loaded->m_Item);
    // The constructor ran once (it sets 42), and the stored values were read over its defaults.
    EXPECT_EQ(Item::s_Constructed, before + 1);
    EXPECT_EQ(loaded->m_Item->m_Id, 5);
    EXPECT_EQ(Text(loaded->m_Item->m_Name), "sword");
}

TEST_F(ReadWriteTest, ArrayLayouts) {
    Ref<Arrays> a = Make<Arrays>();
    a->m_Bytes = Arr<std::uint8_t>::New(5);
    a->m_Bools = Arr<bool>::New(4);
    a->m_Ints = Arr<std::int32_t>::New(3);
    a->m_ShortList = List<std::int16_t>::From({1, 2, 3});
    // Has room for four items and gets two. The copy ends up with a count and a capacity of 2, so
    // the spare room isn't stored.
    a->m_FloatList = List<float>::New(4);
    a->m_FloatList->Add(1.0f);
    a->m_FloatList->Add(2.0f);
    a->m_Strings = Arr<Str>::New(2);
    a->m_Strings[0] = ferrox::NewString("ab");
    const std::vector<uint8_t> bytes = Write(a);
    // bools 4 + 4, bytes 4 + 5 + 3, sbytes (null) 4, ints 4 + 12.
    EXPECT_EQ(Load<int32_t>(bytes, 0), 4);
    // The bools take 4 + 4 bytes, which puts this count at 8. The bytes take 4 + 5 + 3, so the
    // count of the null array follows at 20 and that of the integers at 24.
    EXPECT_EQ(Load<int32_t>(bytes, 8), 5);
    EXPECT_EQ(Load<int32_t>(bytes, 20), 0);
    EXPECT_EQ(Load<int32_t>(bytes, 24), 3);
    EXPECT_FALSE(a->m_SBytes);   // a null array is written as empty and stays null
    EXPECT_FALSE(a->m_LongList); // so is a null list: no list is made and stored for it
    // The strings: count 2, "ab" (4 + 2 + 2), "" (4).
    Ref<Arrays> copy = Make<Arrays>();
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    // The stream holds nothing but a count of 0 for a null array, so it comes back as an empty
    // array and not as null.
    ASSERT_TRUE(copy->m_SBytes);
    EXPECT_EQ(copy->m_SBytes.Length(), 0);
    EXPECT_EQ(copy->m_Bytes.Length(), 5);
    EXPECT_EQ(copy->m_ShortList->Count(), 3);
    EXPECT_EQ((*copy->m_ShortList)[2], 3);
    ASSERT_EQ(copy->m_FloatList->Count(), 2);
    EXPECT_EQ(copy->m_FloatList->get_Capacity(), 2);
    EXPECT_EQ((*copy->m_FloatList)[1], 2.0f);
    ASSERT_EQ(copy->m_Strings.Length(), 2);
    EXPECT_EQ(Text(copy->m_Strings[0]), "ab");
    EXPECT_EQ(Text(copy->m_Strings[1]), "");
    ASSERT_TRUE(copy->m_LongList); // a null list reads back as an empty list
    EXPECT_EQ(copy->m_LongList->Count(), 0);
}

TEST_F(ReadWriteTest, ArraysOfEveryKindSurviveWriteThenRead) {
    Ref<Arrays> a = Make<Arrays>();
    a->m_Doubles = Arr<double>::New(2);
    a->m_Doubles[1] = 3.5;
    a->m_V3s = Arr<Vector3>::New(1);
    a->m_V3s[0] = {1, 2, 3};
    a->m_Matrices = Arr<Matrix4x4>::New(2);
    // One off-diagonal element is set and its mirror left at 0, so a reordering missed in one of
    // the passes would move the 5 to m10.
    a->m_Matrices[1].m01 = 5;
    a->m_BoundsArray = Arr<OndraEngine::Bounds>::New(1);
    a->m_BoundsArray[0].m_Extents.z = 9;
    a->m_Colors32 = Arr<OndraEngine::Color32>::New(1);
    a->m_Colors32[0] = {9, 8, 7, 6};
    a->m_Enums = Arr<IntEnum>::New(1);
    a->m_Enums[0] = IntEnum::B;
    a->m_Targets = Arr<Ref<Transform>>::New(2);
    a->m_Targets[0] = MakeTransform(30);
    a->m_Items = Arr<Ref<Item>>::New(3);
    a->m_Items[0] = Make<Item>();
    a->m_Items[0]->m_Id = 1;
    // Leaves element 1 null between two filled ones, to see that it gets a place in the stream and
    // doesn't shift its neighbours.
    a->m_Items[2] = Make<Item>();
    a->m_Items[2]->m_Id = 3;
    a->m_Pairs = Arr<Pair>::New(2);
    a->m_Pairs[1] = {4, 4.5f};
    // The value needs more than 32 bits, so a list item cut to four bytes would fail the check
    // below.
    a->m_LongList = List<std::int64_t>::From({1LL << 40});
    a->m_ULongList = List<std::uint64_t>::From({7});
    a->m_UIntList = List<std::uint32_t>::From({8});
    a->m_UShortList = List<std::uint16_t>::From({9});
    Ref<Item> listed = Make<Item>();
    listed->m_Id = 6;
    a->m_ItemList = List<Ref<Item>>::From({listed});
    a->m_StringList = List<Str>::From({ferrox::NewString("x")});
    const std::vector<uint8_t> bytes = Write(a);
    // The null element 1 of the class array was created and written between 0 and 2.
    ASSERT_TRUE(a->m_Items[1]);
    EXPECT_EQ(a->m_Items[1]->m_Id, 42);

    Ref<Arrays> copy = Make<Arrays>();
    // The length equals the stored one, so the array can be filled in place. Element 0 has an
    // object to keep, and elements 1 and 2 have to be created.
    copy->m_Items = Arr<Ref<Item>>::New(3);
    copy->m_Items[0] = Make<Item>();
    Item* kept = copy->m_Items[0].Get();
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    EXPECT_EQ(copy->m_Doubles[1], 3.5);
    EXPECT_EQ(copy->m_V3s[0].z, 3);
    EXPECT_EQ(copy->m_Matrices[1].m01, 5);
    EXPECT_EQ(copy->m_Matrices[1].m10, 0);
    EXPECT_EQ(copy->m_BoundsArray[0].m_Extents.z, 9);
    EXPECT_EQ(copy->m_Colors32[0].a, 6);
    EXPECT_EQ(copy->m_Enums[0], IntEnum::B);
    EXPECT_EQ(copy->m_Targets[0].Get(), a->m_Targets[0].Get());
    // A null reference comes back as null, unlike a null element of a class array, which comes
    // back as an object.
    EXPECT_FALSE(copy->m_Targets[1]);
    EXPECT_EQ(copy->m_Items[0].Get(), kept); // same length: same element objects
    EXPECT_EQ(copy->m_Items[0]->m_Id, 1);
    EXPECT_EQ(copy->m_Items[1]->m_Id, 42);
    EXPECT_EQ(copy->m_Items[2]->m_Id, 3);
    EXPECT_EQ(copy->m_Pairs[1].b, 4.5f);
    EXPECT_EQ((*copy->m_LongList)[0], 1LL << 40);
    EXPECT_EQ((*copy->m_ULongList)[0], 7u);
    EXPECT_EQ((*copy->m_UIntList)[0], 8u);
    EXPECT_EQ((*copy->m_UShortList)[0], 9u);
    EXPECT_EQ((*copy->m_ItemList)[0]->m_Id, 6);
    EXPECT_EQ(Text((*copy->m_StringList)[0]), "x");
}

TEST_F(ReadWriteTest, ReadingTheSameLengthKeepsTheArrayObject) {
    Ref<Arrays> a = Make<Arrays>();
    a->m_Ints = Arr<std::int32_t>::New(3);
    a->m_Ints[2] = 6;
    const std::vector<uint8_t> bytes = Write(a);
    Ref<Arrays> copy = Make<Arrays>();
    copy->m_Ints = Arr<std::int32_t>::New(3);
    System::Array* same = copy->m_Ints.Get();
    // The source's m_Floats is null and is written with a count of 0, so a length of seven doesn't
    // match and the array is replaced.
    copy->m_Floats = Arr<float>::New(7);
    Read(bytes, copy);
    EXPECT_EQ(copy->m_Ints.Get(), same);
    EXPECT_EQ(copy->m_Ints[2], 6);
    EXPECT_EQ(copy->m_Floats.Length(), 0); // any other length gets a new array
}

TEST_F(ReadWriteTest, AReferenceToAnObjectThatIsGoneReadsAsNullInItsPlace) {
    Ref<Arrays> a = Make<Arrays>();
    a->m_Targets = Arr<Ref<Transform>>::New(3);
    // The transforms get the IDs 30, 31 and 32.
    for (int32_t i = 0; i < 3; ++i)
        a->m_Targets[i] = MakeTransform(30 + i);
    const std::vector<uint8_t> bytes = Write(a);
    // Taken out after the write, so the stream still names 31 but the read finds no object for it.
    ObjectsByID().erase(31);
    Ref<Arrays> copy = Make<Arrays>();
    EXPECT_EQ(Read(bytes, copy), bytes.size());
    // The lost reference keeps its place; dropping it would move the third one to index 1.
    ASSERT_EQ(copy->m_Targets.Length(), 3);
    EXPECT_EQ(copy->m_Targets[0].Get(), a->m_Targets[0].Get());
    EXPECT_FALSE(copy->m_Targets[1]);
    EXPECT_EQ(copy->m_Targets[2].Get(), a->m_Targets[2].Get());
}

TEST_F(ReadWriteTest, ListOfTheSameCountKeepsItsItemsAndSpareCapacity) {
    Ref<Arrays> a = Make<Arrays>();
    a->m_FloatList = List<float>::From({1, 2, 3});
    const std::vector<uint8_t> bytes = Write(a);
    Ref<Arrays> copy = Make<Arrays>();
    copy->m_FloatList = List<float>::New(8);
    for (float v : {9.0f, 9.0f, 9.0f, 7.0f})
        copy->m_FloatList->Add(v);
    // The count now equals the stored one while the capacity doesn't, which shows that the count
    // decides whether the items are kept.
    copy->m_FloatList->RemoveAt(3); // count 3, capacity 8
    System::Array* items = copy->m_FloatList->_items.Get();
    Read(bytes, copy);
    EXPECT_EQ(copy->m_FloatList->_items.Get(), items);
    EXPECT_EQ(copy->m_FloatList->Count(), 3);
    EXPECT_EQ((*copy->m_FloatList)[2], 3.0f);

    // Another count gets new items of exactly that many elements.
    a->m_FloatList = List<float>::From({1, 2, 3, 4, 5});
    // Five items would fit into the capacity of 8, but a different count still brings a new array
    // of items.
    Read(Write(a), copy);
    EXPECT_NE(copy->m_FloatList->_items.Get(), items);
    EXPECT_EQ(copy->m_FloatList->Count(), 5);
    EXPECT_EQ(copy->m_FloatList->get_Capacity(), 5);
    EXPECT_EQ((*copy->m_FloatList)[4], 5.0f);
}

TEST_F(ReadWriteTest, BoolsThatAreNeitherZeroNorOneAreNormalised) {
    // Singles: bool field first; Arrays: bool array first.
    std::vector<uint8_t> single = Write(Make<Singles>());
    single[0] = 7;
    Ref<Singles> s = Make<Singles>();
    Read(single, s);
    // The byte itself is compared, since a test of the bool's truth would accept 7 as well as 1.
    EXPECT_EQ(reinterpret_cast<const uint8_t&>(s->m_Bool), 1);

    Ref<Arrays> a = Make<Arrays>();
    a->m_Bools = Arr<bool>::New(2);
    std::vector<uint8_t> array = Write(a);
    // Bytes 0 to 3 hold the count, so byte 4 is the first element. The second stays 0 and has to
    // come back as 0.
    array[4] = 2;
    Ref<Arrays> copy = Make<Arrays>();
    Read(array, copy);
    EXPECT_EQ(reinterpret_cast<const uint8_t&>(copy->m_Bools[0]), 1);
    EXPECT_EQ(reinterpret_cast<const uint8_t&>(copy->m_Bools[1]), 0);
}

TEST_F(ReadWriteTest, CorruptLengthsAndCountsAreRefusedBeforeAnyResize) {
    struct Case {
        const char* what;
        int32_t value;
    };
    // One value is caught by its sign. The other is positive, so it has to be caught by comparing
    // it with what the stream can hold.
    for (const Case& c : {Case{"negative", -5}, Case{"oversized", 0x7fffffff}}) {
        // Item: m_Id, then the string length.
        Ref<Item> item = Make<Item>();
        std::vector<uint8_t> bytes = WriteObject(item.Get(), ferrox::ClassOf<Item>());
        // The ID takes bytes 0 to 3, so this overwrites the string's length and leaves the rest of
        // the stream as it was.
        std::memcpy(bytes.data() + 4, &c.value, 4);
        LoggedMessages().clear();
        Ref<Item> copy = Make<Item>();
        ReadObject(bytes, copy.Get(), ferrox::ClassOf<Item>());
        EXPECT_EQ(CountLogged("is corrupted"), 1) << c.what;
        // A refused length leaves an empty string in the field and not a null one.
        EXPECT_EQ(Text(copy->m_Name), "") << c.what;

        // Arrays: the first count (bools).
        std::vector<uint8_t> arrays = Write(Make<Arrays>());
        std::memcpy(arrays.data(), &c.value, 4);
        LoggedMessages().clear();
        Ref<Arrays> target = Make<Arrays>();
        Read(arrays, target);
        // More counts follow the bad one in this object, so more than one message is accepted
        // here, while the item with its single length has to log exactly one.
        EXPECT_GE(CountLogged("is corrupted"), 1) << c.what;
        EXPECT_EQ(target->m_Bools.Length(), 0) << c.what;
    }
}

TEST_F(ReadWriteTest, CallbacksRunBeforeWriteAndAfterRead) {
    Ref<DerivedBehaviour> d = Make<DerivedBehaviour>();
    // Both elements are null. The write has to create them before it can run their callbacks.
    d->m_Callbacks = Arr<Ref<CallbackItem>>::New(2);
    const int baseBefore = BaseBehaviour::s_BaseBefore;
    const int before = DerivedBehaviour::s_DerivedBefore;
    const int after = DerivedBehaviour::s_DerivedAfter;
    const int itemBefore = CallbackItem::s_Before;
    const std::vector<uint8_t> bytes = Write(d);
    EXPECT_EQ(DerivedBehaviour::s_DerivedBefore, before + 1);
    // The callback for after a read must not run during a write.
    EXPECT_EQ(DerivedBehaviour::s_DerivedAfter, after);
    EXPECT_EQ(CallbackItem::s_Before, itemBefore + 3); // the field and both elements

    std::vector<uint8_t> changed = bytes;
    const int32_t value = 99; // m_BaseValue, m_DerivedValue, then m_Callback.m_Value
    // Two integers of four bytes come first, which puts the nested value at byte 8. Changing it in
    // the stream proves that the value checked below was read and not left over in d.
    std::memcpy(changed.data() + 8, &value, 4);
    const int itemAfter = CallbackItem::s_After;
    // Reads back into the written object, whose nested item and elements exist by now; the
    // callbacks run for these three.
    Read(changed, d);
    EXPECT_EQ(DerivedBehaviour::s_DerivedAfter, after + 1);
    EXPECT_EQ(CallbackItem::s_After, itemAfter + 3);
    EXPECT_EQ(d->m_Callback->m_Value, 99);
    // The starting value was taken before the write, so this covers both passes.
    EXPECT_EQ(BaseBehaviour::s_BaseBefore, baseBefore); // a base contributes no callbacks
}

} // namespace
} // namespace sftest

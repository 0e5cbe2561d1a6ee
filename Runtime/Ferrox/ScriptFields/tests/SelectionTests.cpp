// Which fields get commands, in which order, and the per-class cache.
#include "ScriptFieldTestSupport.h"

#include <thread>

namespace sftest {
namespace {

class SelectionTest : public ScriptFieldTest {
protected:
    // Returns the list for one key as text. The first request for a class fills the cache for all
    // its keys, which is why the tests below find four reports after a single call.
    std::string ListOf(const ferrox::Class* cls, TransferKey key) {
        uint8_t reported = 0;
        const ScriptFieldCommandList* list = GetScriptFieldCommands(&RecordOf(cls), key, reported);
        return list != nullptr ? DescribeCommandList(*list) : "<none>";
    }
};

TEST_F(SelectionTest, OnlyTheAcceptedFieldsOfEachRuleGetCommands) {
    // m_ShortEnum stands without brackets because its command has no sub-commands, and
    // DescribeCommandList opens a bracket only for a count above zero.
    EXPECT_EQ(ListOf(ferrox::ClassOf<Rules>(), kWriteKey),
              "m_YesPublic m_YesSerializeField m_YesLongList m_ShortEnum m_YesSelf");
    // The unsupported enum goes on as a struct without fields: a nested command, no bytes.
    EXPECT_EQ(CountLogged("Unsupported enum type 'ShortEnum' used for field 'm_ShortEnum' in "
                          "class 'Rules'"),
              4); // once per list of the class
}

TEST_F(SelectionTest, UnsupportedEnumElementsAreReportedUnderTheEnumsOwnName) {
    // The returned text is not needed here: the call is made for the messages that building the
    // lists logs.
    ListOf(ferrox::ClassOf<EnumCollections>(), kWriteKey);
    for (const char* field : {"m_ShortEnums", "m_ShortEnumList"})
        EXPECT_EQ(CountLogged(std::string("Unsupported enum type 'ShortEnum' used for field '") +
                              field + "' in class 'EnumCollections'"),
                  4)
            << field;
}

TEST_F(SelectionTest, PrivateFieldsOfAClassWithSerializePrivateVariablesAreSerialized) {
    EXPECT_EQ(ListOf(ferrox::ClassOf<Privates>(), kWriteKey), "m_Hidden");
}

TEST_F(SelectionTest, SelfTypedFieldOfASerializableClassIsDropped) {
    // Item::m_Self names Item itself; m_Target stays as an object reference.
    EXPECT_EQ(ListOf(ferrox::ClassOf<Singles>(), kWriteKey).find("m_Self"), std::string::npos);
    EXPECT_NE(ListOf(ferrox::ClassOf<Singles>(), kWriteKey).find("m_Item[m_Id m_Name m_Target]"),
              std::string::npos);
}

TEST_F(SelectionTest, BaseFieldsComeFirstAndOnlyTheMostDerivedCallbacksAreListed) {
    // The outer <before> and <after> appear once for the whole behaviour, while each nested
    // callback class brings a pair of its own inside its brackets.
    EXPECT_EQ(ListOf(ferrox::ClassOf<DerivedBehaviour>(), kReadKey),
              "<before> m_BaseValue m_DerivedValue m_Callback[<before> m_Value <after>] "
              "m_Callbacks[<before> m_Value <after>] <after>");
}

TEST_F(SelectionTest, RemapListHoldsOnlyFieldsThatCanHoldReferences) {
    // Plain values drop out: of m_Item's three fields only m_Target is left, and a nested class
    // stays as the path to it.
    EXPECT_EQ(ListOf(ferrox::ClassOf<Singles>(), kRemapKey), "m_Target m_Item[m_Target]");
    EXPECT_EQ(ListOf(ferrox::ClassOf<Arrays>(), kRemapKey),
              "m_Targets m_Items[m_Target] m_ItemList[m_Target]");
    // Callback commands keep a nested class in the remap list even without references.
    EXPECT_EQ(ListOf(ferrox::ClassOf<DerivedBehaviour>(), kRemapKey),
              "<before> m_Callback[<before> <after>] m_Callbacks[<before> <after>] <after>");
}

TEST_F(SelectionTest, GenericListsOfUnserializedNumberTypesAreKept) {
    const std::string list = ListOf(ferrox::ClassOf<Arrays>(), kWriteKey);
    // The "m_" at the start keeps the names apart: "m_LongList" is not found inside "m_ULongList".
    for (const char* name : {"m_ShortList", "m_UShortList", "m_UIntList", "m_LongList",
                             "m_ULongList", "m_FloatList", "m_StringList"})
        EXPECT_NE(list.find(name), std::string::npos) << name;
}

TEST_F(SelectionTest, DepthLimitIsReportedOnceForAllListsOfAClass) {
    // One call builds the lists of all keys, yet the message may come only once, unlike the enum
    // report above, which comes once per list.
    const std::string list = ListOf(ferrox::ClassOf<Deep>(), kWriteKey);
    EXPECT_EQ(CountLogged("Serialization depth limit exceeded at 'Game::CycleB'. There may be an "
                          "object composition cycle in one or more of your serialized classes."),
              1);
    // Stops the test here when nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(LoggedMessages().empty());
    // 777 is what the test bridge answers for any class, so the message was logged against the
    // script.
    EXPECT_EQ(LoggedMessages().back().instanceID, 777);
    // Eight class levels below the behaviour; the struct and float of the last level remain.
    EXPECT_EQ(list, "m_Root[m_Value m_B[m_F m_Pair[a b] m_A[m_Value m_B[m_F m_Pair[a b] "
                    "m_A[m_Value m_B[m_F m_Pair[a b] m_A[m_Value m_B[m_F m_Pair[a b]]]]]]]]]");
}

TEST_F(SelectionTest, ClassWithoutCachedRecordGetsATemporaryList) {
    Ref<Privates> object = Make<Privates>();
    object->m_Hidden = 9;
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    // The transfer is spelled out because WriteObject would pass a record from RecordOf; the null
    // record is the case under test.
    TransferScriptFieldsWrite(transfer, object.Get(), ferrox::ClassOf<Privates>(), nullptr);
    transfer.GetCachedWriter().CompleteWriting();
    // One int32_t field and nothing else: four bytes, without header or padding.
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(Load<int32_t>(bytes, 0), 9);
}

TEST_F(SelectionTest, ConcurrentFirstTransfersInstallOneCache) {
    // A record of its own, not one from RecordOf, so its cache is certain to be empty when the
    // threads start.
    ScriptCachedClassRecord record(ferrox::ClassOf<Arrays>());
    const ScriptFieldCommandList* lists[2] = {};
    // Each thread has its own result slot and its own reported flags, so the record is the only
    // thing they share.
    auto build = [&](int i) {
        uint8_t reported = 0;
        lists[i] = GetScriptFieldCommands(&record, kWriteKey, reported);
    };
    std::thread first(build, 0);
    std::thread second(build, 1);
    first.join();
    second.join();
    ASSERT_NE(lists[0], nullptr);
    // Equal pointers, not just equal contents: whichever thread came second must have been handed
    // the installed list.
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_EQ(record.commandCache.load()->usedSlots, 4);
}

} // namespace
} // namespace sftest

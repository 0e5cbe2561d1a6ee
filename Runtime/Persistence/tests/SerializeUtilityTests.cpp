#include "TestSupport.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferMacros.h"

namespace {
// An object whose layout depends on the instance, as script behaviours' layouts do.
constexpr int kLayoutClassID = 115;

class LayoutObject : public Object {
public:
    static const char* GetClassStringStatic() { return "LayoutObject"; }
    LayoutObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassID() const override { return kLayoutClassID; }
    bool HasPerInstanceLayout() const override { return true; }
    DECLARE_OBJECT_SERIALIZE();
    void AwakeFromLoad(AwakeFromLoadMode mode) override { awakeMode = mode; }

    bool extraField = false;
    int32_t value = 0;
    int32_t extra = 0;
    int awakeMode = -1;
};

template <class TransferFunction> void LayoutObject::Transfer(TransferFunction& transfer) {
    transfer.Transfer(value, "value");
    if (extraField)
        transfer.Transfer(extra, "extra");
}
IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(LayoutObject, GetClassStringStatic())

class SerializeUtilityTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        RegisterTestClass(kLayoutClassID, 0, "LayoutObject", int(sizeof(LayoutObject)),
                          &ProduceObject<LayoutObject>);
    }
    TestAsset* NewAsset() { return static_cast<TestAsset*>(NewObject(TestAsset::kClassID, 0, 0)); }
};
} // namespace

TEST_F(SerializeUtilityTest, CopySerializedCopiesFieldsAndReferencesAndAwakesWithModeFour) {
    TestAsset* source = NewAsset();
    FillSampleAsset(*source);
    source->m_Ref = PPtr<TestAsset>(source);
    TestAsset* destination = NewAsset();
    CopySerialized(*source, *destination);
    EXPECT_EQ(destination->m_Name, "agent");
    EXPECT_EQ(destination->m_Blob, source->m_Blob);
    EXPECT_EQ(destination->m_Ref.GetInstanceID(), source->GetInstanceID());
    EXPECT_EQ(destination->awakeModes, std::vector<int>{4});
    EXPECT_TRUE(log.empty());
}

TEST_F(SerializeUtilityTest, CopySerializedRefusesDifferentClassesAndLayouts) {
    TestAsset* asset = NewAsset();
    FillSampleAsset(*asset);
    Object* other = NewObject(4, 0, 0);
    CopySerialized(*asset, *other);
    EXPECT_EQ(CountLog("Source and Destination Types do not match"), 1);

    auto* plain = static_cast<LayoutObject*>(NewObject(115, 0, 0));
    auto* wider = static_cast<LayoutObject*>(NewObject(115, 0, 0));
    plain->value = 5;
    wider->extraField = true;
    CopySerialized(*plain, *wider);
    EXPECT_EQ(CountLog("Source and Destination Types do not match"), 2);
    EXPECT_EQ(wider->value, 0);
    EXPECT_EQ(wider->awakeMode, -1);
    auto* same = static_cast<LayoutObject*>(NewObject(115, 0, 0));
    CopySerialized(*plain, *same);
    EXPECT_EQ(same->value, 5);
    EXPECT_EQ(same->awakeMode, 4);
}

TEST_F(SerializeUtilityTest, CollectingReferencesFollowsStrongReferencesOnceAndSkipsMissing) {
    TestAsset* root = NewAsset();
    TestAsset* child = NewAsset();
    TestAsset* grandchild = NewAsset();
    root->m_Ref = PPtr<TestAsset>(root); // itself
    root->m_Refs = {PPtr<TestAsset>(child), PPtr<TestAsset>(-9999)};
    child->m_Ref = PPtr<TestAsset>(grandchild);
    grandchild->m_Refs = {PPtr<TestAsset>(root)};
    std::set<int32_t> ids;
    CollectReferencedInstanceIDs(*root, ids);
    EXPECT_EQ(ids, (std::set<int32_t>{root->GetInstanceID(), child->GetInstanceID(),
                                      grandchild->GetInstanceID()}));
}

TEST_F(SerializeUtilityTest, WritingAndReadingBytes) {
    TestAsset* asset = NewAsset();
    FillSampleAsset(*asset);
    std::vector<uint8_t> bytes(1000, 0xCC);
    WriteObjectToBytes(*asset, bytes, 0);
    EXPECT_EQ(bytes.size(), 76u);
    EXPECT_EQ(bytes.capacity(), 76u);
    TestAsset copy;
    ReadObjectFromBytes(copy, bytes, 0);
    EXPECT_EQ(copy.m_Ints, asset->m_Ints);
    bytes.push_back(0); // reading fewer bytes than the array holds is not reported
    ReadObjectFromBytes(copy, bytes, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SerializeUtilityTest, ReadingAShortArrayLogsAndReadsTheMissingFieldsAsZeros) {
    TestAsset* asset = NewAsset();
    FillSampleAsset(*asset);
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*asset, bytes, 0);
    bytes.resize(4); // m_Int only
    TestAsset copy;
    FillSampleAsset(copy);
    copy.m_Int = 0;
    ReadObjectFromBytes(copy, bytes, 0);
    EXPECT_EQ(CountLog("Error while reading serialized data."), 1);
    EXPECT_EQ(copy.m_Int, 0x12345678);
    EXPECT_EQ(copy.m_Byte, 0);
    EXPECT_EQ(copy.m_Name, "");
    EXPECT_TRUE(copy.m_Ints.empty());
    EXPECT_EQ(copy.m_Float, 0.0f);
    EXPECT_FALSE(copy.m_Flag);
    EXPECT_TRUE(copy.m_Blob.empty());
}

TEST_F(SerializeUtilityTest, TicksToNanoseconds) {
    EXPECT_EQ(TicksToNanoseconds(0), 0u);
    EXPECT_EQ(TicksToNanoseconds(1500), 1500u);
    const uint64_t before = GetMonotonicTicks();
    EXPECT_GE(GetMonotonicTicks(), before);
}

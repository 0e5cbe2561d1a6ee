/*
 * Checks the binary form in which objects are stored, the remapping of references, and the
 * registry of renamed fields. A type names its fields in one order for writing, reading and
 * remapping, so that order fixes the byte offsets the tests rely on. Most tests encode a sample
 * asset or record, then look at fixed offsets, read it back, or damage one count and read again.
 * The engine log captured by the fixture tells whether a read complained, and loops over damaged
 * data clear it for each case.
 */
#include "TestSupport.h"

#include "Core/Containers/DynamicArray.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

#include <algorithm>
#include <cstring>

namespace {
using TransferTest = PersistenceTest;

// Copies the bytes, so the offset need not be aligned for an int32_t. The caller must leave four
// bytes from the offset to the end of the data.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Notes each reference it is asked about and answers with the ID plus 100, so a stored answer
// cannot be mistaken for the old ID. The list keeps growing when one functor serves several
// passes.
class RecordingFunctor : public GenerateIDFunctor {
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override {
        seen.emplace_back(instanceID, metaFlags);
        return instanceID + 100;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
};
} // namespace

TEST_F(TransferTest, EveryStreamConventionHasItsDocumentedLayout) {
    TestAsset asset;
    FillSampleAsset(asset);
    asset.m_Ref.SetInstanceID(-42);
    const std::vector<uint8_t> bytes = AssetBytes(asset);
    ASSERT_EQ(bytes.size(), 76u);
    struct Expectation {
        size_t offset;
        int32_t value;
    };
    // Reading four bytes where a field has fewer also checks the padding: 0xAB at offset 4 holds
    // only if the next three bytes are zero. The string takes 4 + 5 bytes from offset 8 and is
    // padded from 17 to 20; the five array bytes from 40 are padded to 48. Offset 60, the float,
    // is not in the table.
    const Expectation table[] = {
        {0, 0x12345678},                             // m_Int
        {4, 0xAB},                                   // m_Byte, then three bytes of padding
        {8, 5},                                      // string length
        {20, 3},                                     // int array count
        {24, 1},         {28, -2}, {32, 3}, {36, 5}, // byte array count
        {48, -42},                                   // reference without flag 0x1: instance ID ...
        {52, 0},                                     // ... and a zero
        {56, 0},                                     // empty reference array
        {64, 1},                                     // bool, padded
        {68, 3},                                     // typeless byte count
        {72, 0x030201},                              // typeless bytes, padded to 4
    };
    for (const Expectation& expected : table)
        EXPECT_EQ(Int32At(bytes, expected.offset), expected.value) << "offset " << expected.offset;
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 17), "agent");
    EXPECT_EQ(bytes[17], 0);
}

TEST_F(TransferTest, WriteThenReadRestoresEveryField) {
    TestAsset asset;
    FillSampleAsset(asset);
    asset.m_Ref.SetInstanceID(-8);
    asset.m_Refs = {PPtr<TestAsset>(-10), PPtr<TestAsset>(0)};
    const std::vector<uint8_t> bytes = AssetBytes(asset);
    TestAsset back;
    ReadObjectFromBytes(back, bytes, 0);
    EXPECT_EQ(back.m_Int, asset.m_Int);
    EXPECT_EQ(back.m_Byte, asset.m_Byte);
    EXPECT_EQ(back.m_Name, asset.m_Name);
    EXPECT_EQ(back.m_Ints, asset.m_Ints);
    EXPECT_EQ(back.m_Bytes, asset.m_Bytes);
    EXPECT_EQ(back.m_Ref.GetInstanceID(), -8);
    ASSERT_EQ(back.m_Refs.size(), 2u);
    EXPECT_EQ(back.m_Refs[0].GetInstanceID(), -10);
    EXPECT_EQ(back.m_Float, asset.m_Float);
    EXPECT_EQ(back.m_Flag, true);
    EXPECT_EQ(back.m_Blob, asset.m_Blob);
    EXPECT_TRUE(log.empty());
}

TEST_F(TransferTest, EmptyTypelessDataIsOnlyItsCount) {
    TestAsset asset;
    const std::vector<uint8_t> bytes = AssetBytes(asset);
    // Eight 4-byte slots (int, padded byte, string length, two array counts, reference array
    // count, float, padded bool), 8 bytes for the reference and 4 for the typeless count make 44,
    // so that count sits at offset 40.
    EXPECT_EQ(bytes.size(), 44u);
    EXPECT_EQ(Int32At(bytes, 40), 0);
}

TEST_F(TransferTest, TypelessDataWithNullDestinationIsSkippedAndAligned) {
    // A count of 3, three data bytes, one byte of padding, then the int 7 at offset 8.
    const std::vector<uint8_t> bytes = {3, 0, 0, 0, 1, 2, 3, 0, 7, 0, 0, 0};
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    int32_t size = 0;
    transfer.TransferTypeless(&size, "data");
    EXPECT_EQ(size, 3);
    // With no destination the three bytes are passed over, and the position moves from 7 up to 8.
    // Without that alignment the next int would be read one byte too early.
    transfer.TransferTypelessData(size, nullptr);
    int32_t after = 0;
    transfer.Transfer(after, "after");
    EXPECT_EQ(after, 7);
    EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
}

TEST_F(TransferTest, AnObjectWhoseStreamEndsEarlyReadsZerosAndLogs) {
    TestAsset asset;
    FillSampleAsset(asset);
    std::vector<uint8_t> bytes = AssetBytes(asset);
    // The int and the padded byte fill the first 8 bytes, so the cut leaves only two of the four
    // bytes of the string length.
    bytes.resize(10);
    TestAsset back;
    // A value other than zero, to show that the failed read overwrites the field instead of
    // leaving it alone.
    back.m_Float = 9.0f;
    ReadObjectFromBytes(back, bytes, 0);
    EXPECT_EQ(back.m_Int, 0x12345678);
    EXPECT_TRUE(back.m_Name.empty());
    EXPECT_EQ(back.m_Float, 0.0f);
    EXPECT_TRUE(HasLog("Error while reading serialized data."));
}

TEST_F(TransferTest, OversizedOrNegativeCountsAreRefusedBeforeAllocating) {
    struct Case {
        size_t offset;
        int32_t count;
        const char* field;
    };
    // The offsets are those of the counts in the 76-byte sample. 0x40000000 ints would need
    // 0x100000000 bytes, which is 0 in 32 bits, so a size check done in 32-bit arithmetic would
    // let it pass; 1000 is a plain count larger than the data left.
    const Case cases[] = {
        {8, 0x7FFFFFFF, "m_Name"}, {8, -1, "m_Name"},  {20, 0x40000000, "m_Ints"},
        {36, 1000, "m_Bytes"},     {56, -5, "m_Refs"}, {68, 0x7FFFFFF0, "m_Blob"},
    };
    TestAsset asset;
    FillSampleAsset(asset);
    const std::vector<uint8_t> good = AssetBytes(asset);
    for (const Case& c : cases) {
        // Otherwise a message from an earlier case on the same field could satisfy the check.
        log.clear();
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + c.offset, &c.count, 4);
        TestAsset back;
        ReadObjectFromBytes(back, bytes, 0);
        EXPECT_TRUE(HasLog(std::string("field '") + c.field + "'")) << c.field;
        // The sample's own sizes are the upper limits: a refused count may leave a field empty but
        // must not make it larger.
        EXPECT_LE(back.m_Ints.size(), 3u);
        EXPECT_LE(back.m_Name.size(), 5u);
        EXPECT_LE(back.m_Blob.size(), 3u);
    }
}

TEST_F(TransferTest, RemapVisitsReferencesWithTheirMetaFlagsAndStoresOnlyWhenAsked) {
    TestAsset asset;
    asset.m_Ref.SetInstanceID(4);
    asset.m_Refs = {PPtr<TestAsset>(6), PPtr<TestAsset>(8)};
    RecordingFunctor functor;
    // With false the functor is still asked about each reference, but its answers are dropped and
    // the asset keeps its IDs.
    RemapPPtrTransfer keep(0, false);
    keep.SetGenerateIDFunctor(&functor);
    asset.TransferRemap(keep);
    // One call for m_Ref and one for each of the two array elements, in field order.
    ASSERT_EQ(functor.seen.size(), 3u);
    EXPECT_EQ(functor.seen[0], std::make_pair(4, uint32_t(kMetaStrongReference)));
    EXPECT_EQ(functor.seen[2], std::make_pair(8, uint32_t(kMetaStrongReference)));
    EXPECT_EQ(asset.m_Ref.GetInstanceID(), 4);
    // Flags pushed during the walk have been popped again; the one level left is the base entry.
    EXPECT_EQ(keep.GetMetaFlagDepth(), 1u);

    RemapPPtrTransfer store(0, true);
    store.SetGenerateIDFunctor(&functor);
    asset.TransferRemap(store);
    // 4 and 8 come back as 104 and 108 and are now written into the asset.
    EXPECT_EQ(asset.m_Ref.GetInstanceID(), 104);
    EXPECT_EQ(asset.m_Refs[1].GetInstanceID(), 108);
    EXPECT_EQ(store.GetMetaFlagDepth(), 1u);
}

TEST_F(TransferTest, MetaFlagStackCombinesPushedFlags) {
    RemapPPtrTransfer transfer(0, false);
    transfer.PushMetaFlag(0x40);
    transfer.PushMetaFlag(0x1);
    // A push combines with the flags already in force, 0x40 | 0x1 = 0x41, and a pop brings back
    // the value from before that push.
    EXPECT_EQ(transfer.GetMetaFlags(), 0x41u);
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlags(), 0x40u);
    transfer.PopMetaFlag();
    EXPECT_EQ(transfer.GetMetaFlags(), 0u);
}

TEST_F(TransferTest, BootingRegistersEveryEngineClassRename) {
    // No hand registration: the engine's start-up fills the registry.
    const RenamedFieldRegistry* registry = GetRenamedFieldRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Size(), 22u);
    const struct {
        const char* className;
        const char* oldName;
        const char* newName;
    } cases[] = {
        {"Camera", "is ortho graphic", "orthographic"},
        {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
        {"RectTransform", "m_Position", "m_AnchoredPosition"},
        {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
        {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
        {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
        {"PhysicMaterial", "bouncyness", "bounciness"},
        {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
    };
    for (const auto& c : cases) {
        // The lookup goes from the new name to the set of old names, the direction a reader needs
        // when a field is missing from older data.
        const auto* oldNames = registry->Find(c.className, c.newName);
        ASSERT_NE(oldNames, nullptr) << c.className << "." << c.newName;
        EXPECT_EQ(oldNames->size(), 1u) << c.className << "." << c.newName;
        EXPECT_EQ(oldNames->count(c.oldName), 1u) << c.className << "." << c.newName;
    }
}

TEST_F(TransferTest, RenamedFieldRegistryKeepsOneEntryPerOldName) {
    InitializeRenamedFieldRegistry();
    RegisterBuiltinRenamedFields();
    // The start-up has filled the registry already, so these names are registered again, this one
    // also by hand. The size stays 22 and the old name appears once.
    RegisterRenamedField("Camera", "is ortho graphic", "orthographic");
    RenamedFieldRegistry* registry = GetRenamedFieldRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Size(), 22u);
    const auto* camera = registry->Find("Camera", "orthographic");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->size(), 1u);
    const auto* skinned = registry->Find("MeshFilter", "m_Mesh");
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(registry->Find("Camera", "missing"), nullptr);
    CleanupRenamedFieldRegistry();
    EXPECT_EQ(GetRenamedFieldRegistry(), nullptr);
}

namespace {

// Takes 8 bytes in a stream: 4 for the id, 1 for the flag and 3 of padding, so the next element of
// an array starts aligned.
struct Pair {
    int32_t id = 0;
    uint8_t flag = 0;
    template <class Transfer> void Transfer(Transfer& transfer) {
        transfer.Transfer(id, "id");
        transfer.Transfer(flag, "flag");
        transfer.Align();
    }
};

// The same values held once in standard vectors and once in engine arrays.
template <template <class> class Array> struct ArrayRecord {
    Array<int32_t> ints;
    Array<uint8_t> bytes;
    Array<Pair> pairs;
    // Comes last, so an array that reads too few or too many bytes shows up as a wrong value here.
    int32_t tail = 0;
    template <class Transfer> void Transfer(Transfer& transfer) {
        transfer.Transfer(ints, "ints");
        transfer.Transfer(bytes, "bytes");
        // The byte array can end at any offset; with three bytes in it, one byte of padding puts
        // the count of pairs back on a multiple of 4.
        transfer.Align();
        transfer.Transfer(pairs, "pairs");
        transfer.Transfer(tail, "tail");
    }
};
// std::vector also has an allocator parameter; this alias gives it the single parameter that
// ArrayRecord asks for.
template <class T> using StdVector = std::vector<T>;

template <class Record> std::vector<uint8_t> RecordBytes(Record& record) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    record.Transfer(transfer);
    // Finishes the cached writing into the vector, so it has to come before the bytes are
    // returned.
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Gives false when the reader ran past the end of the data. The record may have been partly filled
// by then, so callers can still look at its fields.
template <class Record> bool ReadRecord(Record& record, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    record.Transfer(transfer);
    return !transfer.GetCachedReader().IsPastEnd();
}

} // namespace

TEST_F(TransferTest, EngineArraysHaveTheStreamFormOfVectorsAndReadBack) {
    // No elements, one element, and several with a negative and a large value. The streams take
    // 36, 40 and 52 bytes, as only the int array differs between the cases.
    const std::vector<std::vector<int32_t>> intCases = {{}, {7}, {1, -2, 3, 1 << 30}};
    for (const std::vector<int32_t>& ints : intCases) {
        ArrayRecord<StdVector> expected;
        expected.ints = ints;
        expected.bytes = {9, 8, 7};
        expected.pairs = {{5, 1}, {-6, 0}};
        expected.tail = 0x0BADF00D;
        ArrayRecord<DynamicArray> record;
        record.ints.Assign(ints.data(), ints.data() + ints.size());
        record.bytes.Assign(expected.bytes.data(), expected.bytes.data() + 3);
        record.pairs.Assign(expected.pairs.data(), expected.pairs.data() + 2);
        record.tail = expected.tail;
        const std::vector<uint8_t> bytes = RecordBytes(record);
        EXPECT_EQ(bytes, RecordBytes(expected)) << ints.size();

        ArrayRecord<DynamicArray> back;
        back.ints.PushBack(99); // replaced, not appended to
        ASSERT_TRUE(ReadRecord(back, bytes));
        ASSERT_EQ(back.ints.size(), ints.size());
        EXPECT_TRUE(std::equal(ints.begin(), ints.end(), back.ints.begin()));
        ASSERT_EQ(back.bytes.size(), 3u);
        EXPECT_EQ(back.bytes[2], 7);
        ASSERT_EQ(back.pairs.size(), 2u);
        EXPECT_EQ(back.pairs[1].id, -6);
        EXPECT_EQ(back.pairs[0].flag, 1);
        EXPECT_EQ(back.tail, expected.tail);
    }
}

TEST_F(TransferTest, AnEngineArrayWithAnImpossibleCountReadsEmpty) {
    ArrayRecord<DynamicArray> record;
    const int32_t values[] = {1, 2};
    record.ints.Assign(values, values + 2);
    const std::vector<uint8_t> good = RecordBytes(record);
    ASSERT_EQ(good.size(), 24u); // 6 elements would need all 20 bytes after the count and more
    // After the count 20 bytes are left, room for at most 5 ints, so 6 is the smallest count that
    // must fail. 0x40000000 * 4 would wrap to 0 in 32 bits.
    for (int32_t count : {-1, 6, 0x40000000, 0x7FFFFFFF}) {
        log.clear();
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data(), &count, 4);
        ArrayRecord<DynamicArray> back;
        // The refusal also shows in the reader's state, not just in the log: the read as a whole
        // fails and the array stays empty.
        EXPECT_FALSE(ReadRecord(back, bytes)) << count;
        EXPECT_EQ(back.ints.size(), 0u) << count;
        EXPECT_TRUE(HasLog("field 'ints'")) << count;
    }
}

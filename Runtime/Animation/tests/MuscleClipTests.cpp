// The muscle clip blob: its default stream, reading into the clip's allocator, and damaged
// data (fixed arrays over capacity, indices naming no curve).
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using tendrix::BlobTransferContext;
using tendrix::animation::ClipMuscleConstant;
using tendrix::memory::ChainedAllocator;

// Stream offsets of the default muscle clip.
constexpr size_t kXform = 48;
// Comes to 48 + 4 + 80 + 16 = 148 bytes.
constexpr size_t kHand = kXform + 4 + 20 * 4 + 16;
// Each addend is one run of the stream in written order, and the sum is 48 + 32 + 4 + 224 + 296 +
// 4 + 208 = 816. A field added ahead of this point moves this offset and every constant derived
// from it.
constexpr size_t kPose = kXform + 32 + 4 + 4 * (kXform + 8) + 2 * kHand + 4 + 52 * 4;
// 8 + 20 + 4 + 4 = 36 bytes, for a clip whose arrays are all empty. A clip with data is longer, so
// the offsets below hold for the default stream only.
constexpr size_t kClipBytes = (4 + 4) + (16 + 4) + 4 + 4;
// 816 + 240 + 16 + 36 + 24 = 1132, the position of the index array's count; the elements start 4
// bytes later.
constexpr size_t kIndexArray = kPose + 5 * kXform + 16 + kClipBytes + 6 * 4;
// 1132 + 4 + 536 + 4 = 1676: past the index count, its 134 elements and the count of the empty
// value delta array.
constexpr size_t kFlags = kIndexArray + 4 + 134 * 4 + 4;

// Roots, the targets made during transfers and the arrays the tests build are all allocated from
// m_Chain, so they stay usable until the fixture ends and no test frees them.
class MuscleClip : public ::testing::Test {
protected:
    // Each call constructs another root, which lets a test hold a source and a separate read-back
    // side by side.
    ClipMuscleConstant& Root() {
        return *tendrix::memory::Construct<ClipMuscleConstant>(m_Chain, 16);
    }
    // Takes a non-const root because writing creates missing offset-pointer targets in m_Chain.
    // Some tests call it for that effect alone and ignore the bytes.
    std::vector<uint8_t> Write(ClipMuscleConstant& root) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        BlobTransferContext context{&m_Chain, 0};
        transfer.SetUserData(&context);
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.Transfer(root, "m_MuscleClip");
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Reads the root and then an int32 marker; returns the marker.
    int32_t Read(const std::vector<uint8_t>& bytes, ClipMuscleConstant& root) {
        // The marker sits directly behind the blob, so it comes back intact only if the transfer
        // consumed exactly the blob's bytes. Callers must therefore append four bytes to what
        // Write returned.
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        // Assigned afresh so that the fault count starts at 0 for each read; it is a member so
        // that a test can inspect the count afterwards.
        m_ReadContext = {&m_Chain, 0};
        transfer.SetUserData(&m_ReadContext);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.Transfer(root, "m_MuscleClip");
        int32_t marker = 0;
        transfer.Transfer(marker, "marker");
        transfer.GetCachedReader().End();
        return marker;
    }
    // Copies with memcpy because an offset into the byte vector need not be aligned for T. Nothing
    // checks the range: offset + sizeof(T) must not exceed bytes.size().
    template <class T> static T At(const std::vector<uint8_t>& bytes, size_t offset) {
        T value;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    // Overwrites in place and never grows the vector, so callers resize first.
    template <class T> static void Put(std::vector<uint8_t>& bytes, size_t offset, T value) {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }

    // Both the write and the read contexts point at this allocator.
    ChainedAllocator m_Chain{4096};
    BlobTransferContext m_ReadContext;
};

TEST_F(MuscleClip, DefaultStream) {
    ClipMuscleConstant& root = Root();
    EXPECT_TRUE(root.m_Clip.IsNull());
    const std::vector<uint8_t> bytes = Write(root);
    // 1676 + 12 = 1688 bytes. This is an ASSERT because the checks below index the buffer by fixed
    // offsets and would run past a shorter one.
    ASSERT_EQ(bytes.size(), kFlags + 12);
    // The clip target was made while writing and is kept.
    ASSERT_FALSE(root.m_Clip.IsNull());
    EXPECT_FALSE(root.m_Clip->m_Binding.IsNull());
    // Five identity transforms after the pose: q.w and s are 1.
    EXPECT_EQ(At<float>(bytes, kPose + 7 * 4), 1.0f);
    // Word 11 is the last one of the fifth transform, so this also proves that the five lie 48
    // bytes apart.
    EXPECT_EQ(At<float>(bytes, kPose + 4 * kXform + 11 * 4), 1.0f);
    // The clip: every count and value 0.
    const size_t clip = kPose + 5 * kXform + 16;
    // Nine words, from offset 1072 up to 1108.
    for (size_t i = 0; i < kClipBytes; i += 4)
        EXPECT_EQ(At<uint32_t>(bytes, clip + i), 0u) << i;
    EXPECT_EQ(At<float>(bytes, clip + kClipBytes), 0.0f); // m_StartTime
    EXPECT_EQ(At<float>(bytes, clip + kClipBytes + 4), 1.0f);
    EXPECT_EQ(At<int32_t>(bytes, kIndexArray), 134);
    for (size_t k = 0; k < 134; ++k)
        EXPECT_EQ(At<int32_t>(bytes, kIndexArray + 4 + 4 * k), -1) << k;
    EXPECT_EQ(At<int32_t>(bytes, kIndexArray + 4 + 134 * 4), 0); // no value deltas
    // Only the eighth byte is set. The next test reads the same default stream and finds
    // m_KeepOriginalPositionY true.
    const uint8_t flags[12] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + kFlags, flags, 12), 0);
}

TEST_F(MuscleClip, EmptyArraysStayNullWhileTargetsAreMade) {
    ClipMuscleConstant& source = Root();
    std::vector<uint8_t> bytes = Write(source);
    // Makes room for the marker that Read expects behind the blob.
    bytes.resize(bytes.size() + 4);
    Put<int32_t>(bytes, bytes.size() - 4, 4321);
    ClipMuscleConstant& back = Root();
    EXPECT_EQ(Read(bytes, back), 4321);
    ASSERT_FALSE(back.m_Clip.IsNull());
    // A stored count of 0 leaves the array pointer null, whereas the single targets m_Clip and
    // m_Binding are created even though they hold nothing.
    EXPECT_TRUE(back.m_Clip->m_StreamedClip.data.IsNull());
    EXPECT_TRUE(back.m_Clip->m_DenseClip.m_SampleArray.IsNull());
    EXPECT_TRUE(back.m_Clip->m_ConstantClip.data.IsNull());
    ASSERT_FALSE(back.m_Clip->m_Binding.IsNull());
    EXPECT_TRUE(back.m_Clip->m_Binding->m_ValueArray.IsNull());
    EXPECT_TRUE(back.m_KeepOriginalPositionY);
    EXPECT_EQ(m_ReadContext.faults, 0u);
    EXPECT_TRUE(back.ValidateIndexArray());
}

TEST_F(MuscleClip, FilledClipRoundTrip) {
    ClipMuscleConstant& source = Root();
    Write(source); // makes the clip and binding targets
    tendrix::animation::Clip& clip = *source.m_Clip;
    float* constants = tendrix::memory::ConstructArray<float>(m_Chain, 3, 4);
    constants[0] = 1.5f;
    constants[2] = -2.0f;
    // The size and the pointer are separate fields, so both have to be set, as with m_Count and
    // m_ValueArray below.
    clip.m_ConstantClip.dataSize = 3;
    clip.m_ConstantClip.data.Set(constants);
    tendrix::ValueConstant* entries =
        tendrix::memory::ConstructArray<tendrix::ValueConstant>(m_Chain, 1, 4);
    // Every word differs from a fresh entry's (0, 0, 10, 0).
    entries[0] = {77, 5, tendrix::kFloatType, 2};
    clip.m_Binding->m_Count = 1;
    clip.m_Binding->m_ValueArray.Set(entries);
    // Index 2 is the last valid one: the clip has three constant curves and no others, so curves 0
    // to 2 exist.
    source.m_IndexArray[5] = 2;
    source.m_Mirror = true;
    std::vector<uint8_t> bytes = Write(source);

    ClipMuscleConstant& back = Root();
    // The four zero bytes only satisfy Read's marker; its result is not used here.
    bytes.resize(bytes.size() + 4);
    Read(bytes, back);
    EXPECT_TRUE(back.ValidateIndexArray());
    ASSERT_EQ(back.m_Clip->m_ConstantClip.dataSize, 3u);
    EXPECT_EQ(back.m_Clip->m_ConstantClip.data[2], -2.0f);
    const tendrix::ValueConstant& entry = back.m_Clip->m_Binding->m_ValueArray[0];
    EXPECT_EQ(entry.m_ID, 77u);
    EXPECT_EQ(entry.m_TypeID, 5u);
    EXPECT_EQ(entry.m_Type, uint32_t(tendrix::kFloatType));
    EXPECT_EQ(entry.m_Index, 2u);
    EXPECT_EQ(back.m_IndexArray[5], 2);
    EXPECT_TRUE(back.m_Mirror);
    // Writing the copy again must give the same bytes, which also covers the fields not compared
    // one by one. The marker's four bytes are left out.
    EXPECT_EQ(Write(back), std::vector<uint8_t>(bytes.begin(), bytes.end() - 4));
}

TEST_F(MuscleClip, IndicesNamingNoCurveAreCleared) {
    ClipMuscleConstant& root = Root();
    Write(root);
    // Two curves make 0 and 1 the valid indices. The three entries below try the last valid one,
    // the first one past the end and a negative other than -1.
    root.m_Clip->m_StreamedClip.curveCount = 2;
    root.m_IndexArray[0] = 1;
    root.m_IndexArray[1] = 2;
    root.m_IndexArray[2] = -7;
    EngineLogCapture log;
    // Validation repairs as well as reports: it returns false and sets the offending entries to
    // -1, leaving valid ones alone.
    EXPECT_FALSE(root.ValidateIndexArray());
    EXPECT_EQ(root.m_IndexArray[0], 1);
    EXPECT_EQ(root.m_IndexArray[1], -1);
    EXPECT_EQ(root.m_IndexArray[2], -1);
    EXPECT_EQ(log.Count("names curve 2 of 2"), 1);
}

TEST_F(MuscleClip, IndexArrayOverCapacityIsAFault) {
    ClipMuscleConstant& root = Root();
    const std::vector<uint8_t> bytes = Write(root);
    // 136 stored indices: two more than fit.
    std::vector<uint8_t> longer(bytes.begin(), bytes.begin() + kIndexArray);
    // The fill makes each added index read as -1. It also covers the count, which the next line
    // replaces with 136.
    longer.resize(kIndexArray + 4 + 136 * 4, 0xff);
    Put<int32_t>(longer, kIndexArray, 136);
    // Appends the default stream's last 16 bytes, the value delta count and the flags, so that
    // only the index array differs.
    longer.insert(longer.end(), bytes.begin() + kIndexArray + 4 + 134 * 4, bytes.end());
    longer.resize(longer.size() + 4);
    Put<int32_t>(longer, longer.size() - 4, 55);
    EngineLogCapture log;
    ClipMuscleConstant& back = Root();
    // Getting 55 back shows that the two surplus elements were consumed from the stream and not
    // left for the next field.
    EXPECT_EQ(Read(longer, back), 55);
    // One fault for the whole array, not one per surplus element.
    EXPECT_EQ(m_ReadContext.faults, 1u);
    EXPECT_TRUE(back.m_KeepOriginalPositionY); // the flags after it read in step
}

TEST_F(MuscleClip, TypeTree) {
    ClipMuscleConstant& root = Root();
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, &root, sizeof root);
    // The builder gets a context as the streams do, since the tree also describes what lies behind
    // the offset pointers, such as m_Clip.data.
    BlobTransferContext context{&m_Chain, 0};
    builder.SetUserData(&context);
    builder.Transfer(root, "m_MuscleClip");
    EXPECT_EQ(tree.m_Type, "ClipMuscleConstant");
    EXPECT_EQ(tree.m_Version, 2);
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_DeltaPose", "HumanPose"},
        {"m_Clip", "OffsetPtr"},
        {"m_Clip.data", "Clip"},
        {"m_Clip.data.m_StreamedClip.data", "vector"},
        {"m_Clip.data.m_StreamedClip.data.Array.data", "unsigned int"},
        {"m_Clip.data.m_DenseClip.m_SampleArray.Array.data", "float"},
        {"m_Clip.data.m_Binding.data.m_ValueArray.Array.data", "ValueConstant"},
        {"m_IndexArray", "staticvector"},
        {"m_IndexArray.Array.data", "int"},
        {"m_ValueArrayDelta.Array.data", "ValueDelta"},
        {"m_HeightFromFeet", "bool"},
    };
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        // Stops at the first missing path, because the next check dereferences the node.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_HeightFromFeet")->m_ByteSize, 1);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

// Blob memory: the three allocators, offset pointers, and the blob transfers of the shared
// records (value descriptors, human pose) through the real stream transfers.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/HumanPose.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/ValueArrayConstant.h"
#include "Animation/Tendrix/Xform.h"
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
using tendrix::OffsetPtr;
using tendrix::ValueArrayConstant;
using tendrix::ValueConstant;
using tendrix::memory::ChainedAllocator;
using tendrix::memory::InPlaceAllocator;
using tendrix::memory::TendrixAllocator;

// Gives addresses as integers, for alignment remainders and for distances between objects that
// don't belong to one array.
uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

TEST(ChainedAllocator, FirstBlockAndOversizedRequests) {
    // Construction only records the block size; the first block appears with the first allocation.
    ChainedAllocator chain(256);
    EXPECT_EQ(chain.FirstBlock(), nullptr);
    void* a = chain.Allocate(8, 4);
    ASSERT_NE(chain.FirstBlock(), nullptr);
    EXPECT_EQ(chain.FirstBlock()->size, 256u);
    EXPECT_EQ(Address(chain.FirstBlock()->payload) % 16, 0u);
    EXPECT_EQ(a, chain.FirstBlock()->payload);
    // The request exceeds the block size, so it gets a block of its own size instead of a 256 byte
    // one. The new block is linked after the first, and the first stays in the chain.
    void* big = chain.Allocate(1000, 16);
    ASSERT_NE(chain.LastBlock(), chain.FirstBlock());
    EXPECT_EQ(chain.LastBlock()->size, 1000u);
    EXPECT_EQ(big, chain.LastBlock()->payload);
    EXPECT_EQ(chain.FirstBlock()->next, chain.LastBlock());
}

TEST(ChainedAllocator, AlignmentGapsAreNeverHandedOut) {
    ChainedAllocator chain(4096);
    auto* a = static_cast<uint8_t*>(chain.Allocate(4, 16));
    auto* b = static_cast<uint8_t*>(chain.Allocate(4, 16));
    // Four bytes are used and twelve are skipped to reach the next multiple of 16. The one-byte
    // request that follows could fit in that gap, but it is placed after b: the cursor only moves
    // forward.
    EXPECT_EQ(b - a, 16);
    EXPECT_EQ(Address(b) % 16, 0u);
    auto* c = static_cast<uint8_t*>(chain.Allocate(1, 1));
    EXPECT_EQ(c, b + 4);
    EXPECT_EQ(chain.FirstBlock(), chain.LastBlock());
}

TEST(ChainedAllocator, AddBlockFitTest) {
    ChainedAllocator chain(4096);
    // A size of zero adds nothing. On an empty chain any other size is taken exactly, so 160 gives
    // a 160 byte block although the chain's block size is 4096.
    chain.AddBlock(0);
    EXPECT_EQ(chain.FirstBlock(), nullptr);
    const uint32_t n = 160;
    chain.AddBlock(n);
    ASSERT_NE(chain.FirstBlock(), nullptr);
    EXPECT_EQ(chain.FirstBlock()->size, n);
    // The fit test reserves the worst case for alignment: size + alignment - 1. Here 145 + 15 =
    // 160 just fits. The full 160 bytes requested below would need 175, so they go to a new block,
    // even though the existing payload is already aligned.
    EXPECT_EQ(chain.Allocate(n - 15, 16), chain.FirstBlock()->payload);
    EXPECT_EQ(chain.FirstBlock(), chain.LastBlock());

    ChainedAllocator other(64);
    other.AddBlock(n);
    void* whole = other.Allocate(n, 16); // needs n + 15 bytes: a new block
    EXPECT_NE(other.FirstBlock(), other.LastBlock());
    EXPECT_EQ(other.LastBlock()->size, n);
    EXPECT_EQ(whole, other.LastBlock()->payload);

    // On a chain with blocks, AddBlock takes at least the block size.
    other.AddBlock(8);
    EXPECT_EQ(other.LastBlock()->size, 64u);
    // The cursor moves to the new block at once, so the next allocation is taken from there.
    EXPECT_EQ(other.Cursor(), other.LastBlock()->payload);
}

TEST(ChainedAllocator, ResetStartsAFreshChain) {
    ChainedAllocator chain(128);
    // Two requests of 100 bytes don't fit in one 128 byte block, so the chain has two blocks when
    // it is reset.
    chain.Allocate(100, 4);
    chain.Allocate(100, 4);
    chain.Reset();
    EXPECT_EQ(chain.FirstBlock(), nullptr);
    EXPECT_EQ(chain.LastBlock(), nullptr);
    EXPECT_EQ(chain.Cursor(), nullptr);
    // Reset keeps the block size, so the next allocation again creates a block of 128 bytes.
    EXPECT_EQ(chain.GetBlockSize(), 128u);
    void* p = chain.Allocate(4, 4);
    ASSERT_NE(chain.FirstBlock(), nullptr);
    EXPECT_EQ(p, chain.FirstBlock()->payload);
    EXPECT_EQ(chain.FirstBlock()->size, 128u);
}

TEST(InPlaceAllocator, ExhaustionReturnsNullAndKeepsTheCursor) {
    alignas(16) uint8_t region[48];
    std::memset(region, 0x5a, sizeof region);
    // The allocator is told about 32 of the 48 bytes. The last 16 keep their fill pattern and
    // reveal any write beyond the limit.
    InPlaceAllocator in(region, 32);
    EXPECT_EQ(in.Allocate(20, 4), region);
    EXPECT_EQ(in.Allocate(20, 4), nullptr);
    // A refused request must not move the cursor. It stays at 20, so the later request for 12
    // bytes fills the space up to 32 exactly, after which even a single byte is refused.
    EXPECT_EQ(in.Cursor(), region + 20);
    EXPECT_EQ(in.Allocate(8, 16), nullptr); // 32 + 8 passes the end
    EXPECT_EQ(in.Allocate(12, 4), region + 20);
    EXPECT_EQ(in.Allocate(1, 1), nullptr);
    for (size_t i = 32; i < sizeof region; ++i)
        EXPECT_EQ(region[i], 0x5a);
}

TEST(TendrixAllocator, ForwardsUnderItsLabel) {
    TendrixAllocator allocator(kMemAnimation);
    EXPECT_EQ(allocator.GetLabel().identifier, static_cast<int32_t>(kMemAnimation));
    // Releasing null is allowed, both directly here and through Free below.
    allocator.Deallocate(nullptr);
    void* p = allocator.Allocate(64, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Address(p) % 16, 0u);
    // Writing all 64 bytes checks that the block is usable over its full requested size.
    std::memset(p, 1, 64);
    tendrix::memory::Free(p, allocator);
    tendrix::memory::Free(nullptr, allocator);
}

// The pointer and its target share one object, so a bytewise copy moves both and keeps the
// distance between them.
struct Holder {
    OffsetPtr<uint32_t> pointer;
    uint32_t target = 0;
};

TEST(OffsetPtr, SelfRelativeAndMovable) {
    Holder holder;
    EXPECT_TRUE(holder.pointer.IsNull());
    EXPECT_EQ(holder.pointer.Get(), nullptr);
    EXPECT_EQ(holder.pointer.GetOffset(), 0);
    holder.target = 77;
    holder.pointer.Set(&holder.target);
    // The offset is counted from the pointer itself, not from the start of the holder. The pointer
    // takes 8 bytes, an offset and an address slot, and the target follows directly.
    EXPECT_EQ(holder.pointer.GetOffset(), 8);
    EXPECT_EQ(*holder.pointer, 77u);
    // The blob moved as bytes: the pointer follows; the slot keeps the old address until
    // the next resolution.
    alignas(Holder) uint8_t moved[sizeof(Holder)];
    std::memcpy(moved, static_cast<const void*>(&holder), sizeof holder);
    const auto* copy = reinterpret_cast<const Holder*>(moved);
    // The slot has to be read before the copy is dereferenced, since resolving the pointer
    // refreshes it. It holds the low 32 bits of an address: first that of the old target,
    // afterwards that of the copy's own target.
    EXPECT_EQ(copy->pointer.GetAddressSlot(), uint32_t(Address(&holder.target)));
    EXPECT_EQ(*copy->pointer, 77u);
    EXPECT_EQ(copy->pointer.GetAddressSlot(), uint32_t(Address(&copy->target)));
    holder.pointer.Set(nullptr);
    EXPECT_TRUE(holder.pointer.IsNull());
}

// A target the 32-bit offset cannot reach (a later block of a blob far away in memory, or the
// pointer itself) is refused: Set would stop the process, TrySet answers false and leaves the
// pointer null, so a reader can drop damaged data instead. Only addresses are compared.
TEST(OffsetPtr, TrySetRefusesTargetsOutOfReach) {
    Holder holder;
    const uintptr_t at = Address(&holder.pointer);
    // The pointer's own address is refused because offset 0 already stands for null. The two far
    // targets lie beyond the reach of a signed 32-bit offset, and both distances have 32 zero low
    // bits, so plain truncation would turn them into null without any report.
    const std::pair<uintptr_t, bool> cases[] = {
        {Address(&holder.target), true},
        {at, false},
        {at + (uintptr_t(1) << 33), false},
        {at - (uintptr_t(1) << 32), false},
    };
    for (const auto& [target, reachable] : cases) {
        SCOPED_TRACE(target - at);
        // Each case starts from a valid pointer. A null pointer after a refusal is then the work
        // of TrySet and not left over from the case before.
        holder.pointer.Set(&holder.target);
        EXPECT_EQ(holder.pointer.TrySet(reinterpret_cast<uint32_t*>(target)), reachable);
        EXPECT_EQ(holder.pointer.IsNull(), !reachable);
    }
    // Null is a valid target: the answer is true, even though the pointer ends up null just as
    // after a refusal.
    EXPECT_TRUE(holder.pointer.TrySet(nullptr));
    EXPECT_TRUE(holder.pointer.IsNull());
}

// ----- blob transfers -----

class BlobTransfer : public ::testing::Test {
protected:
    // Takes the value by non-const reference because writing can change it: a null offset pointer
    // is given a default target from the write context's allocator. CompleteWriting has to run
    // before the bytes are returned, so that cached data reaches the vector.
    template <class T> std::vector<uint8_t> Write(T& value) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.SetUserData(&m_WriteContext);
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.Transfer(value, "Base");
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Reads value, then one int32 marker that shows whether the stream stayed in step.
    template <class T> int32_t Read(const std::vector<uint8_t>& bytes, T& value) {
        // The marker is what the tests append after the record. If a transfer consumes too few or
        // too many bytes, a different number comes back. Tests on damaged data append no marker
        // and ignore the result.
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.SetUserData(&m_ReadContext);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.Transfer(value, "Base");
        int32_t marker = 0;
        transfer.Transfer(marker, "marker");
        transfer.GetCachedReader().End();
        return marker;
    }

    // Blob roots live in blob memory: offsets reach only that far.
    template <class T> T& Root() { return *tendrix::memory::Construct<T>(m_Chain, 16); }

    // The chain is declared ahead of the contexts that hold its address. Reading and writing have
    // separate contexts, so the fault count of one doesn't mix with the other, and a test can
    // replace the reader's allocator alone.
    ChainedAllocator m_Chain{1024};
    BlobTransferContext m_WriteContext{&m_Chain, 0};
    BlobTransferContext m_ReadContext{&m_Chain, 0};
};

// The type argument sets the width in the stream, so callers name it when passing a literal. The
// bytes are in the machine's own order.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

TEST_F(BlobTransfer, ValueArrayConstantRoundTrip) {
    ValueArrayConstant& source = Root<ValueArrayConstant>();
    ValueConstant* entries = tendrix::memory::ConstructArray<ValueConstant>(m_Chain, 2, 4);
    entries[0] = {11, 12, tendrix::kFloatType, 0};
    entries[1] = {21, 22, tendrix::kPositionType, 3};
    source.m_Count = 2;
    source.m_ValueArray.Set(entries);
    std::vector<uint8_t> bytes = Write(source);
    // The stream holds a count and the entries, four 32-bit words each, without offsets or
    // padding: 4 + 2 * 16 = 36 bytes. Asserting the size first keeps the memcmp within the vector.
    ASSERT_EQ(bytes.size(), 4u + 2 * 16);
    const uint32_t words[] = {2, 11, 12, 1, 0, 21, 22, 6, 3};
    EXPECT_EQ(std::memcmp(bytes.data(), words, sizeof words), 0);

    Append<int32_t>(bytes, 1234);
    ValueArrayConstant& back = Root<ValueArrayConstant>();
    EXPECT_EQ(Read(bytes, back), 1234);
    ASSERT_EQ(back.m_Count, 2u);
    EXPECT_EQ(back.m_ValueArray[1].m_Type, uint32_t(tendrix::kPositionType));
    EXPECT_EQ(back.m_ValueArray[1].m_Index, 3u);
    EXPECT_EQ(back.m_ValueArray[0].m_ID, 11u);
    EXPECT_EQ(m_ReadContext.faults, 0u);
}

TEST_F(BlobTransfer, EmptyArrayReadsAsNullAndAllocatesNothing) {
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 0);
    Append<int32_t>(bytes, 5);
    ValueArrayConstant& back = Root<ValueArrayConstant>();
    // The cursor is taken after Root, which itself allocates from this chain. Any later movement
    // would come from reading the array.
    const uint8_t* cursor = m_Chain.Cursor();
    EXPECT_EQ(Read(bytes, back), 5);
    EXPECT_TRUE(back.m_ValueArray.IsNull());
    EXPECT_EQ(back.m_Count, 0u);
    EXPECT_EQ(m_Chain.Cursor(), cursor);
}

TEST_F(BlobTransfer, DamagedArrayCountsAreRefused) {
    // A negative count, a count larger than the data, and one whose size in bytes overflows 32
    // bits. For 9 the entries would need 144 bytes, while only 32 follow.
    for (const int32_t count : {-1, 9, 0x7fffffff}) {
        EngineLogCapture log;
        std::vector<uint8_t> bytes;
        Append<int32_t>(bytes, count);
        for (int i = 0; i < 8; ++i) // two entries' worth of words
            Append<uint32_t>(bytes, 1);
        ValueArrayConstant& back = Root<ValueArrayConstant>();
        // The context serves all three rounds, so its count is cleared to check that each damaged
        // array adds exactly one fault.
        m_ReadContext.faults = 0;
        Read(bytes, back);
        EXPECT_TRUE(back.m_ValueArray.IsNull()) << count;
        EXPECT_EQ(back.m_Count, 0u) << count;
        EXPECT_EQ(m_ReadContext.faults, 1u) << count;
        EXPECT_EQ(log.Count("corrupted"), 1) << count;
    }
}

TEST_F(BlobTransfer, InPlaceExhaustionLeavesNullAndKeepsTheStreamInStep) {
    alignas(16) uint8_t region[24];
    InPlaceAllocator in(region, sizeof region);
    // Only the array's storage moves to the small region; the record itself still comes from the
    // chain through Root.
    m_ReadContext.allocator = &in;
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, 2); // 32 bytes of entries do not fit in 24
    for (uint32_t i = 0; i < 8; ++i)
        Append<uint32_t>(bytes, i);
    Append<int32_t>(bytes, 99);
    ValueArrayConstant& back = Root<ValueArrayConstant>();
    // Getting the marker back shows that the 32 bytes of entries were consumed although there was
    // nowhere to store them. The count is cleared with the pointer, so no reader sees two entries
    // behind a null array.
    EXPECT_EQ(Read(bytes, back), 99);
    EXPECT_TRUE(back.m_ValueArray.IsNull());
    EXPECT_EQ(back.m_Count, 0u);
}

// A record whose only field is an offset pointer. The stream has no flag for null, so a null
// pointer is written as a default object, here the 4 zero bytes of an empty array.
struct OptionalHolder {
    OffsetPtr<ValueArrayConstant> m_Binding;
    static const char* GetTypeString() { return "OptionalHolder"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        tendrix::TransferOffsetPtr(transfer, m_Binding, "m_Binding", 4);
    }
};

TEST_F(BlobTransfer, NullTargetsAreWrittenAsDefaultsAndKept) {
    OptionalHolder& holder = Root<OptionalHolder>();
    const std::vector<uint8_t> bytes = Write(holder);
    EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0)); // the default target: an empty array
    // Writing leaves the source changed: the default target stays attached to the holder. Reading
    // likewise creates the target, so null doesn't survive a round trip.
    ASSERT_FALSE(holder.m_Binding.IsNull());
    EXPECT_EQ(holder.m_Binding->m_Count, 0u);

    OptionalHolder& back = Root<OptionalHolder>();
    std::vector<uint8_t> input = bytes;
    Append<int32_t>(input, 7);
    EXPECT_EQ(Read(input, back), 7);
    EXPECT_FALSE(back.m_Binding.IsNull());
}

TEST_F(BlobTransfer, FixedArrayOverCapacityIsCountedAndSkipped) {
    // A pose can live on the stack here because its degrees of freedom are stored inside it, in a
    // fixed array of 20.
    tendrix::human::HandPose pose;
    pose.m_Grab = 0.5f;
    std::vector<uint8_t> bytes = Write(pose);
    // The sum is a 48 byte transform, a 4 byte count, 20 floats and four trailing floats, 148
    // bytes. The longer stream below repeats this layout with a count of 22.
    ASSERT_EQ(bytes.size(), 48u + 4 + 20 * 4 + 16);
    // Rewrite with 22 degrees of freedom: two more than fit.
    std::vector<uint8_t> longer(bytes.begin(), bytes.begin() + 48);
    Append<int32_t>(longer, 22);
    for (int i = 0; i < 22; ++i)
        Append<float>(longer, float(i));
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        Append<float>(longer, f);
    Append<int32_t>(longer, 31);
    EngineLogCapture log;
    tendrix::human::HandPose back;
    EXPECT_EQ(Read(longer, back), 31);
    // Values 0 to 19 are stored; 20 and 21 are read and dropped. If they weren't consumed,
    // m_Override would receive 20 instead of 1 and the marker would be wrong too.
    EXPECT_EQ(back.m_DoFArray[19], 19.0f);
    EXPECT_EQ(back.m_Override, 1.0f);
    EXPECT_EQ(back.m_Grab, 4.0f);
    // The whole array counts as one fault, not one for each value that didn't fit.
    EXPECT_EQ(m_ReadContext.faults, 1u);
    EXPECT_EQ(log.Count("at most 20 fit"), 1);
}

TEST_F(BlobTransfer, DefaultHumanPoseStream) {
    tendrix::human::HumanPose pose;
    const std::vector<uint8_t> bytes = Write(pose);
    const size_t xform = 48, hand = 48 + 4 + 80 + 16;
    // The terms add up to 816 bytes: 48 + 32 + 4 + 4 * 56 + 2 * 148 + 4 + 208. A field added to
    // the pose, removed from it or resized changes this total and thus the stored format.
    EXPECT_EQ(bytes.size(), xform + 32 + 4 + 4 * (xform + 8) + 2 * hand + 4 + 52 * 4);
    // The root: t 0, q (0, 0, 0, 1), s 1.
    const float root[] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(bytes.data(), root, sizeof root), 0);
    int32_t goals = 0;
    // The goal count follows the root transform and 32 more bytes, at offset 80. Copying it out
    // avoids an unaligned or wrongly typed read from the byte vector.
    std::memcpy(&goals, bytes.data() + xform + 32, 4);
    EXPECT_EQ(goals, 4);
}

// Paths are child names joined by dots. Elements of an array are reached through Array.data, and
// the target of an offset pointer through data.
const TypeTree* Find(const TypeTree& node, const char* path) {
    return FindTypeTreeNodeByPath(node, path);
}

TEST_F(BlobTransfer, TypeTreeOfRecords) {
    tendrix::human::HumanPose pose;
    TypeTree root;
    TypeTreeBuilder builder(0, root, &pose, sizeof pose);
    builder.SetUserData(&m_WriteContext);
    builder.Transfer(pose, "m_DeltaPose");
    EXPECT_EQ(root.m_Type, "HumanPose");
    const TypeTree* rootX = Find(root, "m_RootX");
    ASSERT_NE(rootX, nullptr);
    EXPECT_EQ(rootX->m_Type, "xform");
    ASSERT_NE(Find(root, "m_RootX.q.w"), nullptr);
    EXPECT_EQ(Find(root, "m_RootX.q")->m_Type, "float4");
    EXPECT_EQ(Find(root, "m_RootX.q.w")->m_ByteSize, 4);
    // An array of fixed capacity is declared as staticvector, while one behind an offset pointer
    // is declared as vector, as m_ValueArray shows below.
    EXPECT_EQ(Find(root, "m_GoalArray")->m_Type, "staticvector");
    EXPECT_EQ(Find(root, "m_GoalArray.Array.data")->m_Type, "HumanGoal");
    EXPECT_EQ(Find(root, "m_LeftHandPose.m_DoFArray.Array.data")->m_Type, "float");

    OptionalHolder holder;
    TypeTree tree;
    TypeTreeBuilder second(0, tree, &holder, sizeof holder);
    second.Transfer(holder, "Base");
    EXPECT_EQ(Find(tree, "m_Binding")->m_Type, "OffsetPtr");
    // The target's fields are described although the pointer is null, so the tree depends on the
    // type and not on the contents. This builder is given no context, hence no allocator either.
    EXPECT_EQ(Find(tree, "m_Binding.data")->m_Type, "ValueArrayConstant");
    EXPECT_EQ(Find(tree, "m_Binding.data.m_ValueArray")->m_Type, "vector");
    EXPECT_EQ(Find(tree, "m_Binding.data.m_ValueArray.Array.data.m_Index")->m_Type, "unsigned int");
    EXPECT_TRUE(holder.m_Binding.IsNull()); // declaring allocates nothing
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

// The avatar constant's transfers (a never-read constant written as defaults and read back
// equal, the node/ID shared count) and its validation table.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/Validation.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using animation::AvatarConstant;
using memory::ChainedAllocator;

// Fixture for the round trips. Written and read values, and whatever a transfer allocates for
// them, come from one chained allocator, so self-relative offsets between records stay within
// reach.
class AvatarConstantTransfer : public ::testing::Test {
protected:
    // Takes a non-const reference because a write may change the value: the first test expects
    // m_Human to be set in its source once this returns.
    template <class T> std::vector<uint8_t> Write(T& value) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        BlobTransferContext context{&m_Chain, 0};
        transfer.SetUserData(&context);
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.Transfer(value, "Base");
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // The faults met; marker gets the int32 after the value.
    template <class T> uint32_t Read(const std::vector<uint8_t>& bytes, T& value, int32_t& marker) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        BlobTransferContext context{&m_Chain, 0};
        transfer.SetUserData(&context);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.Transfer(value, "Base");
        // Read straight after the value, so a transfer that consumes too many or too few bytes
        // shows up as a wrong marker even when it counts no fault.
        transfer.Transfer(marker, "marker");
        transfer.GetCachedReader().End();
        return context.faults;
    }
    // The result belongs to the chain, so tests never free it. The 16 is the alignment float4
    // members require.
    template <class T> T& Root() { return *memory::Construct<T>(m_Chain, 16); }

    // gtest builds a new fixture for each test, so nothing allocated here carries over, and
    // references from Root stay valid until the test ends.
    ChainedAllocator m_Chain{4096};
};

// Appends the value's bytes in host order. Callers name T explicitly so that the width in the
// stream does not depend on the literal.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// Counts in four-byte words, so word 22 starts at byte 88. There is no bounds check; the caller
// must keep the word inside the buffer.
int32_t WordAt(const std::vector<uint8_t>& bytes, size_t word) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + word * 4, 4);
    return value;
}

TEST_F(AvatarConstantTransfer, NeverReadConstantWritesDefaultsAndReadsBackEqual) {
    AvatarConstant& source = Root<AvatarConstant>();
    const std::vector<uint8_t> bytes = Write(source);
    // Empty skeleton (3 counts), two empty poses, no name IDs, then the human's root xform.
    for (size_t w = 0; w < 6; ++w)
        EXPECT_EQ(WordAt(bytes, w), 0) << w;
    ASSERT_FALSE(source.m_Human.IsNull());
    const human::Human& human = *source.m_Human;
    ASSERT_FALSE(human.m_LeftHand.IsNull());
    for (const hand::Hand* hand : {human.m_LeftHand.Get(), human.m_RightHand.Get()})
        for (int32_t index : hand->m_HandBoneIndex)
            EXPECT_EQ(index, -1);
    // Summing floats rounds, hence the tolerance on the total below.
    float massSum = 0.0f;
    for (float mass : human.m_HumanBoneMass)
        massSum += mass;
    EXPECT_NEAR(massSum, 1.0f, 1e-5f);
    // After the human's root xform (12 words) its empty skeleton and pose, then each hand as
    // count 15 and fifteen -1.
    const size_t leftHand = 6 + 12 + 3 + 1;
    // leftHand is word 22. The count takes one word and the indices fifteen, so the right hand's
    // count is at 22 + 16 = 38.
    EXPECT_EQ(WordAt(bytes, leftHand), 15);
    EXPECT_EQ(WordAt(bytes, leftHand + 1), -1);
    EXPECT_EQ(WordAt(bytes, leftHand + 16), 15);
    // A whole number of words lets the marker appended below follow the value without padding.
    EXPECT_EQ(bytes.size() % 4, 0u);

    std::vector<uint8_t> withMarker = bytes;
    Append<int32_t>(withMarker, 4321);
    AvatarConstant& back = Root<AvatarConstant>();
    int32_t marker = 0;
    EXPECT_EQ(Read(withMarker, back, marker), 0u);
    EXPECT_EQ(marker, 4321);
    EXPECT_EQ(back.m_RootMotionBoneIndex, -1);
    EXPECT_EQ(back.m_RootMotionBoneX, math::xform());
    ASSERT_FALSE(back.m_Human.IsNull());
    // Compared bit for bit: a binary round trip must not change the masses at all.
    EXPECT_EQ(std::memcmp(back.m_Human->m_HumanBoneMass, human.m_HumanBoneMass,
                          sizeof human.m_HumanBoneMass),
              0);
    EXPECT_EQ(back.m_Human->m_RightHand->m_HandBoneIndex[14], -1);
    // Compared with the stream without the marker, which is not part of the value.
    EXPECT_EQ(Write(back), bytes);
    EXPECT_TRUE(ValidateAvatarConstant(back));
}

TEST_F(AvatarConstantTransfer, DifferingNodeAndIdCountsKeepTheShorterAndFault) {
    std::vector<uint8_t> bytes;
    // Three nodes of two int32 each, then only two IDs. The shared count must become 2 with one
    // fault, while the third node's bytes are still consumed so that axes and marker are read from
    // the right place.
    Append<int32_t>(bytes, 3); // nodes
    for (int32_t parent : {-1, 0, 1}) {
        Append<int32_t>(bytes, parent);
        Append<int32_t>(bytes, -1);
    }
    Append<int32_t>(bytes, 2); // IDs
    Append<uint32_t>(bytes, 10);
    Append<uint32_t>(bytes, 11);
    Append<int32_t>(bytes, 0); // axes
    Append<int32_t>(bytes, 77);
    skeleton::Skeleton& back = Root<skeleton::Skeleton>();
    int32_t marker = 0;
    EXPECT_EQ(Read(bytes, back, marker), 1u);
    EXPECT_EQ(marker, 77);
    EXPECT_EQ(back.m_Count, 2u);
    EXPECT_EQ(back.m_ID[1], 11u);
    EXPECT_EQ(back.m_Node[1].m_ParentId, 0);
}

// A generic two-node avatar in the chain, for the validation table.
struct GenericAvatar {
    // Builds the skeleton, pose and index array in the caller's chain and links them by offset.
    // Node 1 is a child of node 0, and the pose count equals the node count, which validation
    // demands.
    explicit GenericAvatar(ChainedAllocator& chain) {
        avatar = memory::Construct<AvatarConstant>(chain, 16);
        auto* s = memory::Construct<skeleton::Skeleton>(chain);
        auto* nodes = memory::ConstructArray<skeleton::Node>(chain, 2);
        nodes[1].m_ParentId = 0;
        auto* ids = memory::ConstructArray<uint32_t>(chain, 2);
        s->m_Count = 2;
        s->m_Node.Set(nodes);
        s->m_ID.Set(ids);
        avatar->m_AvatarSkeleton.Set(s);
        pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
        pose->m_Count = 2;
        pose->m_X.Set(memory::ConstructArray<math::xform>(chain, 2, 16));
        avatar->m_AvatarSkeletonPose.Set(pose);
        indices = memory::ConstructArray<int32_t>(chain, 2);
        indices[0] = -1;
        indices[1] = 1;
        avatar->m_RootMotionSkeletonIndexArray.Set(indices);
    }
    // Non-owning pointers into the chain, kept so that a case can damage one part directly; they
    // are valid only while the chain lives.
    AvatarConstant* avatar = nullptr;
    skeleton::SkeletonPose* pose = nullptr;
    int32_t* indices = nullptr;
};

TEST_F(AvatarConstantTransfer, ValidationTable) {
    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*damage)(GenericAvatar&);
        bool valid;
    };
    // Each case changes the valid avatar just enough to break or keep one rule. With nodes 0 and
    // 1, the bone indices 2 and -2 lie just outside the accepted range.
    const Case cases[] = {
        {"untouched", [](GenericAvatar&) {}, true},
        {"pose shorter than the skeleton", [](GenericAvatar& a) { a.pose->m_Count = 1; }, false},
        {"root bone past the nodes", [](GenericAvatar& a) { a.avatar->m_RootMotionBoneIndex = 2; },
         false},
        {"root bone below -1", [](GenericAvatar& a) { a.avatar->m_RootMotionBoneIndex = -2; },
         false},
        {"name IDs of another count",
         [](GenericAvatar& a) {
             // One name ID against two nodes. The cast merely borrows an existing array to get a
             // non-null pointer.
             a.avatar->m_SkeletonNameIDCount = 1;
             a.avatar->m_SkeletonNameIDArray.Set(reinterpret_cast<uint32_t*>(a.indices));
         },
         false},
        {"parent after child",
         [](GenericAvatar& a) { a.avatar->m_AvatarSkeleton->m_Node[1].m_ParentId = 1; }, false},
        {"root motion index past the skeleton",
         [](GenericAvatar& a) {
             // Index 2 is one past the last node. The root motion array points to the same
             // storage, so both arrays see the change.
             a.indices[1] = 2;
             a.avatar->m_HumanSkeletonIndexCount = 2;
             a.avatar->m_HumanSkeletonIndexArray.Set(a.indices);
         },
         false},
        {"human index naming a node",
         [](GenericAvatar& a) {
             // The unchanged indices -1 and 1 pass: -1 is accepted as an entry and 1 names the
             // second node.
             a.avatar->m_HumanSkeletonIndexCount = 2;
             a.avatar->m_HumanSkeletonIndexArray.Set(a.indices);
         },
         true},
        {"reverse index with no human nodes",
         [](GenericAvatar& a) {
             // The same indices fail here, since entry 1 would have to name a human node and this
             // avatar has none.
             a.avatar->m_HumanSkeletonReverseIndexCount = 2;
             a.avatar->m_HumanSkeletonReverseIndexArray.Set(a.indices);
         },
         false},
    };
    for (const Case& c : cases) {
        // A fresh avatar per case keeps one case's damage out of the next.
        GenericAvatar avatar(m_Chain);
        c.damage(avatar);
        EXPECT_EQ(ValidateAvatarConstant(*avatar.avatar), c.valid) << c.what;
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

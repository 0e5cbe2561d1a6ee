// The avatar asset: its stream (a never-read avatar and a human one read back equal), the
// refusal of damaged data, m_TOS's first-key rule and the human index rebuild.
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animator/AnimatorModule.h"
#include "Animator/Avatar.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

// Pushes avatars through in-memory streams and compares what comes back, both as fields and as
// bytes. Helpers either let an avatar write itself or assemble a stream by hand around a constant
// built in a temporary arena, and Read feeds the result to a fresh object. The tests patch and
// inspect streams at fixed offsets, so they depend on the layout: padded name, four-byte size, the
// constant's data, then the m_TOS count and its pairs. A change to that order has to be followed
// here.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// Writes a four-byte length, the characters without a terminator, then zeros up to a multiple of
// four. Padding is counted from the start of the vector, so the vector must hold the stream from
// offset 0. "av" takes 4 + 2 bytes and two zeros, 8 in total; "body" takes 8 and needs no padding.
void AppendString(std::vector<uint8_t>& bytes, const char* text) {
    const auto length = static_cast<int32_t>(std::strlen(text));
    Append(bytes, length);
    bytes.insert(bytes.end(), text, text + length);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

class AvatarTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }
    Avatar* MakeAvatar(const char* name) {
        auto* avatar = CreateObjectOfClass<Avatar>(ClassID_Avatar);
        avatar->SetName(name);
        return avatar;
    }
    static std::vector<uint8_t> Write(Avatar& avatar) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        avatar.TransferWrite(transfer);
        // Finishes the writer before the bytes are handed back, because callers take bytes.size()
        // as the exact stream length and locate m_TOS from the end.
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    static size_t Read(Avatar& avatar, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        avatar.TransferRead(transfer);
        // The returned position lets a test check that reading stopped exactly at the end of the
        // stream, even when the content was refused.
        return transfer.GetCachedReader().End();
    }
    // The stream of an avatar named "av" holding the constant built by `build`.
    template <class Build> static std::vector<uint8_t> AvatarBytes(Build build) {
        // The arena lives only for this call. The constant and whatever `build` hangs on it are
        // turned into plain bytes before it goes away, so no pointer into it escapes.
        memory::ChainedAllocator chain(8192);
        auto* constant = memory::Construct<animation::AvatarConstant>(chain, 16);
        build(chain, *constant);
        std::vector<uint8_t> bytes;
        AppendString(bytes, "av");
        Append<uint32_t>(bytes, 8192);
        std::vector<uint8_t> blob;
        // The constant is written to a vector of its own, starting at offset 0, and appended
        // later. It lands at offset 12 (8 for the name, 4 for the size), a multiple of four, so
        // four-byte padding worked out inside the blob still holds in the full stream.
        MemoryCacheWriter sink(blob);
        StreamedBinaryWrite transfer(0);
        BlobTransferContext context{&chain, 0};
        // The context has to be attached before Transfer runs on the constant, as that call is
        // what uses the user data.
        transfer.SetUserData(&context);
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.Transfer(*constant, "m_Avatar");
        transfer.GetCachedWriter().CompleteWriting();
        bytes.insert(bytes.end(), blob.begin(), blob.end());
        Append<int32_t>(bytes, 0); // empty m_TOS
        return bytes;
    }
};

// Builds a flat skeleton: the first id is the root with parent -1 and the others are its direct
// children. {0xA, 0xB, 0xC} gets the parents -1, 0, 0. Nodes and ids are allocated from `chain`,
// so the skeleton is valid only as long as that arena.
skeleton::Skeleton* MakeSkeleton(memory::Allocator& chain, std::initializer_list<uint32_t> ids) {
    auto* s = memory::Construct<skeleton::Skeleton>(chain);
    const auto n = static_cast<uint32_t>(ids.size());
    auto* nodes = memory::ConstructArray<skeleton::Node>(chain, n);
    auto* idArray = memory::ConstructArray<uint32_t>(chain, n);
    uint32_t i = 0;
    for (uint32_t id : ids) {
        nodes[i].m_ParentId = i == 0 ? -1 : 0;
        idArray[i++] = id;
    }
    s->m_Count = n;
    s->m_Node.Set(nodes);
    s->m_ID.Set(idArray);
    return s;
}

// The count is passed in rather than taken from a skeleton, which lets a test pair a skeleton with
// a pose of the wrong length.
skeleton::SkeletonPose* MakePose(memory::Allocator& chain, uint32_t n) {
    auto* pose = memory::Construct<skeleton::SkeletonPose>(chain, 16);
    pose->m_Count = n;
    pose->m_X.Set(memory::ConstructArray<math::xform>(chain, n, 16));
    return pose;
}

TEST_F(AvatarTest, NeverReadAvatarWritesSizeZeroAndReadsBackEqual) {
    Avatar* avatar = MakeAvatar("body");
    EXPECT_EQ(avatar->GetConstant(), nullptr);
    const std::vector<uint8_t> bytes = Write(*avatar);
    // Starts at 1 so that the zero expected below must come from the stream; tosCount starts at -1
    // for the same reason.
    uint32_t size = 1;
    std::memcpy(&size, bytes.data() + 8, 4); // after "body"
    EXPECT_EQ(size, 0u);
    // The constant was null before Write, so writing is what creates the empty one.
    ASSERT_NE(avatar->GetConstant(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    int32_t tosCount = -1;
    // With no entries, m_TOS is just its count, the last four bytes of the stream.
    std::memcpy(&tosCount, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(tosCount, 0);

    Avatar* back = MakeAvatar("other");
    EXPECT_EQ(Read(*back, bytes), bytes.size());
    EXPECT_STREQ(back->GetName(), "body");
    ASSERT_NE(back->GetConstant(), nullptr);
    // Comparing a second write with the first covers the whole serialized state without listing
    // fields.
    EXPECT_EQ(Write(*back), bytes);
}

TEST_F(AvatarTest, HumanIndexArrayIsRebuiltFromTheSkeletonIDs) {
    const std::vector<uint8_t> bytes =
        AvatarBytes([](memory::Allocator& chain, animation::AvatarConstant& c) {
            // The two skeletons share 0xA and 0xC in opposite order, and 0xB exists only in the
            // human one, so the rebuilt array has to show a reordering and a miss.
            c.m_AvatarSkeleton.Set(MakeSkeleton(chain, {0xC, 0xA}));
            auto* human = memory::Construct<human::Human>(chain, 16);
            human::Human::Construct(*human);
            human->m_Skeleton.Set(MakeSkeleton(chain, {0xA, 0xB, 0xC}));
            human->m_SkeletonPose.Set(MakePose(chain, 3));
            // Gives the human bones a node, since a human without its required ones is refused.
            // Index 1 is within the three-node human skeleton.
            for (int32_t& index : human->m_HumanBoneIndex)
                index = 1;
            c.m_Human.Set(human);
        });
    Avatar* avatar = MakeAvatar("x");
    EXPECT_EQ(Read(*avatar, bytes), bytes.size());
    ASSERT_NE(avatar->GetConstant(), nullptr);
    EXPECT_TRUE(avatar->IsHuman());
    // Reading leaves the index array empty; CheckConsistency on the next line fills it.
    EXPECT_EQ(avatar->GetConstant()->m_HumanSkeletonIndexCount, 0u);
    avatar->CheckConsistency();
    const animation::AvatarConstant& c = *avatar->GetConstant();
    // One entry per human node, holding the position of the same id in the avatar skeleton {0xC,
    // 0xA}: 0xA is found at 1, 0xB is absent and gives -1, 0xC is found at 0.
    ASSERT_EQ(c.m_HumanSkeletonIndexCount, 3u);
    EXPECT_EQ(c.m_HumanSkeletonIndexArray[0], 1);
    EXPECT_EQ(c.m_HumanSkeletonIndexArray[1], -1);
    EXPECT_EQ(c.m_HumanSkeletonIndexArray[2], 0);
    // Read back from its own stream, equal.
    const std::vector<uint8_t> again = Write(*avatar);
    Avatar* copy = MakeAvatar("y");
    EXPECT_EQ(Read(*copy, again), again.size());
    EXPECT_EQ(Write(*copy), again);
}

TEST_F(AvatarTest, DamagedAvatarsActAsMissingWithOneError) {
    struct Case {
        const char* what;
        void (*build)(memory::Allocator&, animation::AvatarConstant&);
    };
    const Case cases[] = {
        {"root motion bone past the skeleton",
         [](memory::Allocator& chain, animation::AvatarConstant& c) {
             c.m_AvatarSkeleton.Set(MakeSkeleton(chain, {1, 2}));
             // Two nodes allow the indices 0 and 1, so 5 points past the end.
             c.m_RootMotionBoneIndex = 5;
         }},
        {"pose of another count",
         [](memory::Allocator& chain, animation::AvatarConstant& c) {
             c.m_AvatarSkeleton.Set(MakeSkeleton(chain, {1, 2}));
             c.m_AvatarSkeletonPose.Set(MakePose(chain, 1));
         }},
        {"human missing its required bones",
         [](memory::Allocator& chain, animation::AvatarConstant& c) {
             auto* human = memory::Construct<human::Human>(chain, 16);
             human::Human::Construct(*human);
             // m_HumanBoneIndex stays as Human::Construct left it, unlike in the rebuild test,
             // which is what makes this human incomplete.
             human->m_Skeleton.Set(MakeSkeleton(chain, {7}));
             human->m_SkeletonPose.Set(MakePose(chain, 1));
             c.m_Human.Set(human);
         }},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the count at one error for this avatar instead of a running
        // total.
        EngineLogCapture log;
        const std::vector<uint8_t> bytes = AvatarBytes(c.build);
        Avatar* avatar = MakeAvatar("x");
        // Refused data is still consumed to the end, so whatever follows the avatar in a stream
        // would be read from the right place.
        EXPECT_EQ(Read(*avatar, bytes), bytes.size()) << c.what;
        EXPECT_EQ(avatar->GetConstant(), nullptr) << c.what;
        EXPECT_FALSE(avatar->IsHuman()) << c.what;
        EXPECT_EQ(log.Count("is damaged"), 1) << c.what;
    }
    // A node count far beyond the bytes left.
    std::vector<uint8_t> bytes = AvatarBytes([](memory::Allocator&, animation::AvatarConstant&) {});
    const int32_t huge = 0x7fffffff;
    // Offset 12 skips the padded "av" (8 bytes) and the size (4). The count is there even though
    // no skeleton was set.
    std::memcpy(bytes.data() + 12, &huge, 4); // the avatar skeleton's node count
    EngineLogCapture log;
    Avatar* avatar = MakeAvatar("x");
    // The end position is not checked here, since the false count leaves no meaningful one to
    // expect.
    Read(*avatar, bytes);
    EXPECT_EQ(avatar->GetConstant(), nullptr);
    EXPECT_EQ(log.Count("is damaged"), 1);
}

TEST_F(AvatarTest, TOSKeepsTheFirstStringOfARepeatedKey) {
    std::vector<uint8_t> bytes = Write(*MakeAvatar("t"));
    // Cuts off the zero count that ends the stream so that a count of 3 and three pairs can take
    // its place.
    bytes.resize(bytes.size() - 4);
    Append<int32_t>(bytes, 3);
    for (auto [key, text] :
         {std::pair<uint32_t, const char*>{7, "first"}, {3, "abc"}, {7, "second"}}) {
        // Append writes sizeof(key) bytes, so the pair's uint32_t type is part of the stream
        // format here.
        Append(bytes, key);
        AppendString(bytes, text);
    }
    Avatar* avatar = MakeAvatar("x");
    // The dropped pair has to be read through as well, or the position would fall short of the
    // end.
    EXPECT_EQ(Read(*avatar, bytes), bytes.size());
    ASSERT_EQ(avatar->GetTOS().size(), 2u);
    EXPECT_EQ(avatar->GetTOS().at(7), "first");
    EXPECT_EQ(avatar->GetTOS().at(3), "abc");
}

TEST_F(AvatarTest, DestructionUnlinksItsUsers) {
    Avatar* avatar = MakeAvatar("a");
    // The list sits on the stack and outlives the avatar, so its size can still be checked after
    // the avatar is gone. It has no owner to notify.
    UserList dependent(nullptr);
    avatar->AddUser(dependent);
    EXPECT_EQ(dependent.size(), 1u);
    avatar->AwakeFromLoad(kDidLoadFromDisk); // tells its users; an ownerless list hears nothing
    EXPECT_EQ(dependent.size(), 1u);
    DestroySingleObject(avatar);
    // Destroying the avatar removed the link from the other side too; otherwise the list would
    // keep an entry for a dead object.
    EXPECT_EQ(dependent.size(), 0u);
}

TEST_F(AvatarTest, TypeTreeDeclaresTheNesting) {
    // This avatar was never read and holds no human, yet the nodes under m_Human are expected, so
    // the tree must describe the declared types and not the current content.
    Avatar* avatar = MakeAvatar("a");
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, avatar, sizeof(Avatar));
    avatar->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Type, "Avatar");
    const struct {
        const char* path;
        const char* type;
    } nodes[] = {
        {"m_AvatarSize", "unsigned int"},
        {"m_Avatar", "AvatarConstant"},
        {"m_Avatar.m_AvatarSkeleton", "OffsetPtr"},
        {"m_Avatar.m_AvatarSkeleton.data", "Skeleton"},
        {"m_Avatar.m_AvatarSkeleton.data.m_Node.Array.data", "Node"},
        {"m_Avatar.m_AvatarSkeleton.data.m_AxesArray.Array.data", "Axes"},
        {"m_Avatar.m_DefaultPose.data.m_X.Array.data", "xform"},
        {"m_Avatar.m_SkeletonNameIDArray", "vector"},
        {"m_Avatar.m_Human.data", "Human"},
        {"m_Avatar.m_Human.data.m_LeftHand.data", "Hand"},
        {"m_Avatar.m_Human.data.m_LeftHand.data.m_HandBoneIndex", "staticvector"},
        {"m_Avatar.m_Human.data.m_Handles.Array.data", "Handle"},
        {"m_Avatar.m_Human.data.m_ColliderArray.Array.data", "Collider"},
        {"m_Avatar.m_Human.data.m_HumanBoneMass", "staticvector"},
        {"m_Avatar.m_RootMotionSkeletonIndexArray", "vector"},
        {"m_TOS", "map"},
        {"m_TOS.Array.data", "pair"},
        {"m_TOS.Array.data.second", "string"},
    };
    for (const auto& n : nodes) {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, n.path);
        // Stops the test at the first missing path, which protects the dereference below and the
        // one after the loop, where m_Avatar is already known to exist.
        ASSERT_NE(node, nullptr) << n.path;
        EXPECT_EQ(node->m_Type, n.type) << n.path;
    }
    EXPECT_EQ(FindTypeTreeNodeByPath(tree, "m_Avatar")->m_Version, 3);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

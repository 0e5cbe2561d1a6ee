// Path hashes against zlib's CRC-32, the child search that wraps around, node matching by
// structure and by name, and the avatar-root search over real transform hierarchies.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"
#include "Animator/SkeletonPathHash.h"
#include "Core/BaseObject/GameObject.h"
#include "Scene/AddComponent.h"
#include "Scene/SceneModule.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorldTest.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace tendrix::skeleton;

// Expected values come straight from zlib, so PathHash is checked against an independent CRC. For
// "" zlib returns its start value 0, the same value the tests expect for the root's path.
std::uint32_t ZlibCrc(const std::string& text) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

TEST(PathHash, EqualsTheCrcOfTheWholeSlashSeparatedText) {
    for (const char* path : {"a", "a/b", "Hips/Spine/Chest", "x y/\xc3\xa9", "root/a/b/c/d/e"})
        EXPECT_EQ(PathHash(path), ZlibCrc(path)) << path;
    // The root's own path is empty.
    EXPECT_EQ(PathHash(""), 0u);
    // A null path counts as the empty path; it hashes to 0 and is not an error.
    EXPECT_EQ(PathHash(nullptr), 0u);
}

// AppendPathHash returns a running state, not a finished hash: the complement of the state is the
// hash. Appending must go on from the state, so "b" is added to `parent` and not to `~parent`. The
// call adds the slash itself, which is why "a" then "b" equals the CRC of "a/b".
TEST(PathHash, AppendingOneNameAtATimeMatchesTheWholePath) {
    const std::uint32_t parent = AppendPathHash(kEmptyPathState, "a");
    EXPECT_EQ(~parent, ZlibCrc("a"));
    const std::uint32_t child = AppendPathHash(parent, "b");
    EXPECT_EQ(~child, ZlibCrc("a/b"));
    EXPECT_EQ(~AppendPathHash(child, "c"), PathHash("a/b/c"));
    // No separator before the first name; an empty name on the empty path stays empty.
    EXPECT_EQ(AppendPathHash(kEmptyPathState, ""), kEmptyPathState);
}

// A skeleton of parents and path texts (node 0 is the root, path "") in one owned region.
class SkeletonFixture {
public:
    // Both lists must have the same length, since the node and ID arrays are sized by `parents`
    // but the second loop runs over `paths`. More than 16 paths would overrun nameIDs, and the
    // skeleton with its arrays has to fit in the 4096 bytes.
    SkeletonFixture(std::initializer_list<int32_t> parents,
                    std::initializer_list<const char*> paths)
        : m_Buffer(new uint8_t[4096]), m_Allocator(m_Buffer.get(), 4096) {
        skeleton = memory::Construct<Skeleton>(m_Allocator);
        const uint32_t n = static_cast<uint32_t>(parents.size());
        Node* nodes = memory::ConstructArray<Node>(m_Allocator, n);
        uint32_t* ids = memory::ConstructArray<uint32_t>(m_Allocator, n);
        uint32_t i = 0;
        for (int32_t p : parents)
            nodes[i++].m_ParentId = p;
        i = 0;
        for (const char* path : paths) {
            ids[i] = PathHash(path);
            // The name ID covers only the text after the last slash: "hips/leg" gives the CRC of
            // "leg", while "arm" has no slash and is hashed whole.
            const char* slash = std::strrchr(path, '/');
            const char* name = slash != nullptr ? slash + 1 : path;
            nameIDs[i++] = ZlibCrc(name);
        }
        skeleton->m_Count = n;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(ids);
    }
    Skeleton* skeleton = nullptr;
    uint32_t nameIDs[16] = {};

private:
    // Must stay declared before m_Allocator, because members are initialised in declaration order
    // and the allocator takes its pointer from this buffer. The skeleton lives in it too, so
    // `skeleton` is valid only as long as the fixture.
    std::unique_ptr<uint8_t[]> m_Buffer;
    memory::InPlaceAllocator m_Allocator;
};

class AvatarRootTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&SceneModule()};
        return options;
    }
    // Creates a game object with a Transform and hangs it under `parent`; null leaves it a root.
    // The tests rely on the order of calls to set the order of siblings.
    Transform& Node(const char* name, Transform* parent) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        auto* t = static_cast<Transform*>(go->QueryComponentExactClass(Transform::kClassID));
        if (parent != nullptr)
            t->SetParent(parent);
        return *t;
    }
};

// root, hips, hips/spine, hips/leg, arm
SkeletonFixture Humanish() {
    // Each parent is an index into the same list, with -1 for the root: entries 2 and 3 name
    // parent 1, so spine and leg sit below hips.
    return SkeletonFixture({-1, 0, 1, 1, 0}, {"", "hips", "hips/spine", "hips/leg", "arm"});
}

TEST_F(AvatarRootTest, ChildSearchWrapsAroundFromTheExpectedPosition) {
    Transform& root = Node("root", nullptr);
    Node("a", &root);
    Transform& b = Node("b", &root);
    std::uint32_t state = 0;
    // Starting past "b" finds it after wrapping around.
    EXPECT_EQ(FindChildByPathHash(root, kEmptyPathState, PathHash("b"), state, 1), &b);
    // The root has two children, so 7 lies beyond the last one; a start position out of range must
    // still lead to a full search.
    EXPECT_EQ(FindChildByPathHash(root, kEmptyPathState, PathHash("b"), state, 7), &b);
    // The search also hands back the found child's running state, from which the hashes of its own
    // children can be continued.
    EXPECT_EQ(~state, PathHash("b"));
    EXPECT_EQ(FindChildByPathHash(root, kEmptyPathState, PathHash("c"), state, 0), nullptr);
}

TEST_F(AvatarRootTest, SkeletonMatchesChildrenInAnotherOrder) {
    SkeletonFixture fixture = Humanish();
    Transform& root = Node("root", nullptr);
    // Children in reverse skeleton order.
    Node("arm", &root);
    Transform& hips = Node("hips", &root);
    Node("leg", &hips);
    Node("spine", &hips);
    // The count is 4 for a skeleton of five nodes because the root itself is not counted: hips,
    // spine, leg and arm are.
    EXPECT_EQ(CountMatchingSkeletonNodes(root, *fixture.skeleton, 0, kEmptyPathState), 4);
    // Nodes whose parent was not found are not counted.
    Transform& other = Node("other", nullptr);
    Node("arm", &other);
    Node("spine", &other);
    // Here spine hangs directly below the root, so its path is "spine" and not "hips/spine", and
    // hips is missing. Only arm matches.
    EXPECT_EQ(CountMatchingSkeletonNodes(other, *fixture.skeleton, 0, kEmptyPathState), 1);
}

TEST_F(AvatarRootTest, RootOneLevelBelowTheAnimatorIsFound) {
    SkeletonFixture fixture = Humanish();
    Transform& animator = Node("character", nullptr);
    Node("props", &animator);
    Transform& model = Node("model", &animator);
    Transform& hips = Node("hips", &model);
    Node("spine", &hips);
    Node("leg", &hips);
    Node("arm", &model);
    // The names "character" and "model" play no part in the match, as the skeleton root's path is
    // empty; what lies below the candidate decides. The 5 is the number of name IDs in use.
    EXPECT_EQ(FindAvatarRoot(*fixture.skeleton, fixture.nameIDs, 5, animator, true), &model);
}

TEST_F(AvatarRootTest, NoMatchingTransformGivesNone) {
    SkeletonFixture fixture = Humanish();
    Transform& animator = Node("character", nullptr);
    Transform& x = Node("x", &animator);
    Node("y", &x);
    EXPECT_EQ(FindAvatarRoot(*fixture.skeleton, fixture.nameIDs, 5, animator, true), nullptr);
    EXPECT_EQ(FindAvatarRoot(*fixture.skeleton, fixture.nameIDs, 5, animator, false), nullptr);
}

TEST_F(AvatarRootTest, WithoutStructureTheCandidateWithMostNamedChildrenWins) {
    SkeletonFixture fixture = Humanish();
    Transform& animator = Node("character", nullptr);
    Transform& first = Node("first", &animator);
    Node("hips", &first);
    Transform& optimised = Node("optimised", &animator);
    Node("hips", &optimised);
    Node("spine", &optimised);
    Node("arm", &optimised);
    // The name IDs of hips, spine, leg and arm (the root's name ID is that of "").
    EXPECT_EQ(CountNameIdMatches(optimised, fixture.nameIDs, 5), 3);
    // Candidate "first" has one matching child and "optimised" three. The spine counts although it
    // is not below hips, since name IDs ignore the path.
    EXPECT_EQ(FindAvatarRoot(*fixture.skeleton, fixture.nameIDs, 5, animator, false), &optimised);
    // Ties keep the first candidate.
    Transform& tie = Node("tie", nullptr);
    Transform& p = Node("p", &tie);
    Node("arm", &p);
    Transform& q = Node("q", &tie);
    Node("leg", &q);
    EXPECT_EQ(FindAvatarRoot(*fixture.skeleton, fixture.nameIDs, 5, tie, false), &p);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

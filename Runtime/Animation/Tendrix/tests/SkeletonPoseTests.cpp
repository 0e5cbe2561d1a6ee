// Skeleton poses: records, copies, ID maps and the local/global conversions (against Eigen
// affine transforms in double for uniform scales).
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using namespace tendrix::skeleton;
using math::float4;
using math::xform;
using memory::TendrixAllocator;

// A skeleton of the given parents and IDs in one owned region.
class SkeletonFixture {
public:
    // Both lists must have the same length: each array gets one slot per parent, and the second
    // loop writes as many IDs as it is given. Skeleton, nodes and IDs share one region, which
    // keeps the distances that the offset pointers store short.
    SkeletonFixture(std::initializer_list<int32_t> parents, std::initializer_list<uint32_t> ids)
        : m_Buffer(new uint8_t[4096]), m_Allocator(m_Buffer.get(), 4096) {
        skeleton = memory::Construct<Skeleton>(m_Allocator);
        const uint32_t n = static_cast<uint32_t>(parents.size());
        Node* nodes = memory::ConstructArray<Node>(m_Allocator, n);
        uint32_t* idArray = memory::ConstructArray<uint32_t>(m_Allocator, n);
        uint32_t i = 0;
        for (int32_t p : parents)
            nodes[i++].m_ParentId = p;
        i = 0;
        for (uint32_t id : ids)
            idArray[i++] = id;
        skeleton->m_Count = n;
        skeleton->m_Node.Set(nodes);
        skeleton->m_ID.Set(idArray);
    }
    // Points into m_Buffer, so it is valid only while the fixture lives.
    Skeleton* skeleton = nullptr;

private:
    // Declared before the allocator because members are initialised in this order and the
    // allocator is built on this pointer.
    std::unique_ptr<uint8_t[]> m_Buffer;
    memory::InPlaceAllocator m_Allocator;
};

// One factor serves all three axes: combining rotations with uneven scales gives shear, which a
// translation, rotation and scale cannot hold, so the comparison with affine products would break
// down.
xform RandomXform(std::mt19937& rng) {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::uniform_real_distribution<float> s(0.5f, 2.0f);
    xform x;
    x.t = float4(d(rng), d(rng), d(rng), 0.0f);
    x.q = math::QuatNormalize(float4(d(rng), d(rng), d(rng), d(rng)));
    // Between 0.5 and 2, so never near zero; the global to local direction has to undo this scale.
    const float k = s(rng);
    x.s = float4(k, k, k, 1.0f);
    return x;
}

// Each Eigen call multiplies on the right, giving T * R * S: a point is scaled first, then
// rotated, then moved. Eigen's quaternion constructor takes w first, while float4 keeps it last.
Eigen::Affine3d ToAffine(const xform& x) {
    Eigen::Affine3d a = Eigen::Affine3d::Identity();
    a.translate(Eigen::Vector3d(x.t.x, x.t.y, x.t.z));
    a.rotate(Eigen::Quaterniond(x.q.w, x.q.x, x.q.y, x.q.z));
    a.scale(Eigen::Vector3d(x.s.x, x.s.y, x.s.z));
    return a;
}

// q and -q are the same rotation, hence the absolute dot product. It is the cosine of half the
// angle between the two, so a tolerance of 1e-5 still admits about 0.009 radians.
void ExpectNearXform(const xform& a, const xform& b, float tolerance) {
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR((&a.t.x)[k], (&b.t.x)[k], tolerance);
        EXPECT_NEAR((&a.s.x)[k], (&b.s.x)[k], tolerance);
    }
    EXPECT_NEAR(std::fabs(math::Dot(a.q, b.q)), 1.0f, tolerance);
}

TEST(SkeletonPoses, RecordsAndCopies) {
    TendrixAllocator allocator(kMemAnimation);
    SkeletonFixture three({-1, 0, 1}, {1, 2, 3});
    SkeletonFixture five({-1, 0, 1, 2, 3}, {1, 2, 3, 4, 5});
    SkeletonFixture none({}, {});
    SkeletonPose* p3 = CreateSkeletonPose(*three.skeleton, allocator);
    SkeletonPose* p5 = CreateSkeletonPose(*five.skeleton, allocator);
    SkeletonPose* p0 = CreateSkeletonPose(*none.skeleton, allocator);
    ASSERT_EQ(p3->m_Count, 3u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p3->m_X.Get()) % 16, 0u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(p3->m_X[i], xform());
    EXPECT_EQ(p0->m_Count, 0u);
    EXPECT_TRUE(p0->m_X.IsNull());

    std::mt19937 rng(2);
    for (uint32_t i = 0; i < 5; ++i)
        p5->m_X[i] = RandomXform(rng);
    // The source has five nodes and the destination three, so only the first three transforms have
    // a place to go.
    CopySkeletonPose(*p5, *p3);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(p3->m_X[i], p5->m_X[i]);
    // Entry i names the destination node for source node i: 0 goes to 2, 1 is skipped, 2 goes to
    // 0, and 7 lies past the target's three nodes. Target node 1 is named by no entry and keeps
    // its default.
    const int32_t indices[] = {2, -1, 0, 7};
    SkeletonPose* target = CreateSkeletonPose(*three.skeleton, allocator);
    CopySkeletonPoseToIndices(*p5, *target, 4, indices);
    EXPECT_EQ(target->m_X[2], p5->m_X[0]);
    EXPECT_EQ(target->m_X[0], p5->m_X[2]);
    EXPECT_EQ(target->m_X[1], xform());
    for (SkeletonPose* p : {p3, p5, p0, target})
        DestroySkeletonPose(p, allocator);
    DestroySkeletonPose(nullptr, allocator);
}

TEST(SkeletonPoses, IndexMaps) {
    // ID 7 occurs twice on both sides. A lookup returns the first match, so source nodes 0 and 2
    // both map to destination node 1, and ID 8, which the destination lacks, gives -1.
    SkeletonFixture source({-1, 0, 0}, {7, 8, 7});
    SkeletonFixture destination({-1, 0, 1}, {9, 7, 7});
    EXPECT_EQ(FindIndexByID(*destination.skeleton, 7), 1);
    EXPECT_EQ(FindIndexByID(*destination.skeleton, 5), -1);
    int32_t map[3];
    MapSkeletonIndices(map, *source.skeleton, *destination.skeleton);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(map[1], -1);
    EXPECT_EQ(map[2], 1);
    // Source nodes 0 and 2 both claim destination node 0, and the later one wins, so inverse[0] is
    // 2. Destination nodes that nobody claims get -1.
    const int32_t input[] = {0, -1, 0};
    int32_t inverse[3];
    InvertIndexMap(inverse, input, *source.skeleton, *destination.skeleton);
    EXPECT_EQ(inverse[0], 2);
    EXPECT_EQ(inverse[1], -1);
    EXPECT_EQ(inverse[2], -1);
}

TEST(SkeletonPoses, LocalToGlobalMatchesAffineProducts) {
    TendrixAllocator allocator(kMemAnimation);
    // Node 4 hangs off node 1, not node 3. Taking the previous index for the parent would still be
    // right for nodes 0 to 3 and would show only at node 4.
    SkeletonFixture chain({-1, 0, 1, 2, 1}, {1, 2, 3, 4, 5});
    ASSERT_TRUE(ValidateSkeleton(*chain.skeleton));
    SkeletonPose* local = CreateSkeletonPose(*chain.skeleton, allocator);
    SkeletonPose* global = CreateSkeletonPose(*chain.skeleton, allocator);
    std::mt19937 rng(9);
    for (uint32_t i = 0; i < 5; ++i)
        local->m_X[i] = RandomXform(rng);
    LocalToGlobalPose(*chain.skeleton, *local, *global);
    // Parents stand on the left, from the root down to the node, so the node's own local transform
    // applies first.
    const Eigen::Affine3d g3 = ToAffine(local->m_X[0]) * ToAffine(local->m_X[1]) *
                               ToAffine(local->m_X[2]) * ToAffine(local->m_X[3]);
    EXPECT_NEAR(global->m_X[3].t.x, g3.translation().x(), 1e-5);
    EXPECT_NEAR(global->m_X[3].t.y, g3.translation().y(), 1e-5);
    EXPECT_NEAR(global->m_X[3].t.z, g3.translation().z(), 1e-5);
    const Eigen::Affine3d g4 =
        ToAffine(local->m_X[0]) * ToAffine(local->m_X[1]) * ToAffine(local->m_X[4]);
    EXPECT_NEAR(global->m_X[4].t.x, g4.translation().x(), 1e-5);

    // Chain from node 3 to stop 1: node 0 is left as found, 1 to 3 are recomputed from it.
    SkeletonPose* partial = CreateSkeletonPose(*chain.skeleton, allocator);
    partial->m_X[0] = global->m_X[0];
    LocalToGlobalChain(*chain.skeleton, *local, *partial, 3, 1);
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearXform(partial->m_X[i], global->m_X[i], 1e-5f);
    // Node 4 is not on the path from node 3 to the root, so it stays untouched although its parent
    // was recomputed.
    EXPECT_EQ(partial->m_X[4], xform());
    xform marker;
    // A value that neither pose holds: if the chain wrote node 0 while stopping at 1, the marker
    // would be gone.
    marker.t = float4(5, 5, 5, 0);
    partial->m_X[0] = marker;
    LocalToGlobalChain(*chain.skeleton, *local, *partial, 3, 1);
    EXPECT_EQ(partial->m_X[0], marker);
    // With stop 0 the root is included, and having no parent it takes its local transform exactly.
    LocalToGlobalChain(*chain.skeleton, *local, *partial, 3, 0);
    EXPECT_EQ(partial->m_X[0], local->m_X[0]);

    // Global to local and back reproduces the globals; rotations only touch rotations.
    SkeletonPose* back = CreateSkeletonPose(*chain.skeleton, allocator);
    GlobalToLocalChain(*chain.skeleton, *global, *back, 3, 0);
    // The globals already carry the rounding of the first conversion, and this one adds its own.
    for (uint32_t i = 0; i < 4; ++i)
        ExpectNearXform(back->m_X[i], local->m_X[i], 2e-5f);
    SkeletonPose* rotations = CreateSkeletonPose(*chain.skeleton, allocator);
    GlobalToLocalRotationChain(*chain.skeleton, *global, *rotations, 3, 0);
    EXPECT_EQ(rotations->m_X[3].t, float4(0, 0, 0, 0));
    EXPECT_NEAR(std::fabs(math::Dot(rotations->m_X[3].q, local->m_X[3].q)), 1.0f, 1e-5f);
    SkeletonPose* rotationGlobals = CreateSkeletonPose(*chain.skeleton, allocator);
    LocalToGlobalRotationChain(*chain.skeleton, *local, *rotationGlobals, 3, 0);
    EXPECT_NEAR(std::fabs(math::Dot(rotationGlobals->m_X[3].q, global->m_X[3].q)), 1.0f, 1e-5f);
    // The full global scale of node 3 is a product of four random factors, so a scale of 1 shows
    // that the rotation chain left it alone.
    EXPECT_EQ(rotationGlobals->m_X[3].s, float4(1, 1, 1, 1));
    for (SkeletonPose* p : {local, global, partial, back, rotations, rotationGlobals})
        DestroySkeletonPose(p, allocator);
}

TEST(SkeletonValidation, ParentsBeforeChildren) {
    // The temporary fixture lives until the end of the full expression, long enough for the
    // validator to read its skeleton.
    EXPECT_TRUE(ValidateSkeleton(*SkeletonFixture({-1, 0, 0, 2}, {1, 2, 3, 4}).skeleton));
    // Node 1 names node 2, which comes after it. The next three cases are a second root, a first
    // node that is its own parent, and a later node that is its own parent.
    EXPECT_FALSE(ValidateSkeleton(*SkeletonFixture({-1, 2, 0}, {1, 2, 3}).skeleton));
    EXPECT_FALSE(ValidateSkeleton(*SkeletonFixture({-1, -1}, {1, 2}).skeleton));
    EXPECT_FALSE(ValidateSkeleton(*SkeletonFixture({0, 0}, {1, 2}).skeleton));
    EXPECT_FALSE(ValidateSkeleton(*SkeletonFixture({-1, 1}, {1, 2}).skeleton));
    SkeletonFixture axes({-1, 0}, {1, 2});
    // The skeletons accepted above keep the default axes ID, so the default stands for no axes,
    // while 0 is a real index and needs an array behind it.
    axes.skeleton->m_Node[1].m_AxesId = 0; // no axes array
    EXPECT_FALSE(ValidateSkeleton(*axes.skeleton));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

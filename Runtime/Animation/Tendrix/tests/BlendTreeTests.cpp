// Blend trees: the weight tables of each blend kind, leaves and durations through the
// animation set, the leaf ceiling, the records, and finite weights for degenerate inputs.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BlendTree.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using memory::InPlaceAllocator;
using memory::TendrixAllocator;

// kMissing is never given to the parameter set built in SetUp, so a node that blends on it has no
// value to look up.
constexpr uint32_t kX = 100, kY = 200, kMissing = 300;

// Blob data in one region, so every offset is short.
class TreeBuilder {
public:
    // The region holds 65536 bytes for everything one builder makes. Nodes and trees live exactly
    // as long as the builder, so a pointer to one must not outlive it.
    TreeBuilder() : m_Buffer(new uint8_t[1 << 16]), m_Allocator(m_Buffer.get(), 1 << 16) {}

    template <class T> T* New(uint32_t n = 1) {
        return memory::ConstructArray<T>(m_Allocator, n, 16);
    }
    // The count and the pointer are set together so that they can't disagree. Both T arguments
    // must deduce to the same type, which is why some calls spell out Vector2Record or 1u. The
    // pointer being set has to sit in this builder's region too, since it stores its distance to
    // the items.
    template <class T> void Array(uint32_t& count, OffsetPtr<T>& ptr, std::initializer_list<T> v) {
        count = static_cast<uint32_t>(v.size());
        T* items = New<T>(count);
        uint32_t i = 0;
        for (const T& x : v)
            items[i++] = x;
        ptr.Set(items);
    }

    // A node with no children is a leaf. The duration scales the clip's length, and its sign
    // carries the direction: 0.5 plays a 2 second clip in 1 second, while -1 keeps the length and
    // reverses it.
    BlendTreeNodeConstant* Leaf(uint32_t clipID, float duration = 1.0f) {
        BlendTreeNodeConstant* n = New<BlendTreeNodeConstant>();
        n->m_ClipID = clipID;
        n->m_Duration = duration;
        return n;
    }
    // Children are positions in the node list later given to Tree, not clip IDs. The child at
    // position k belongs to the threshold at position k. Lengths and order aren't checked here,
    // which lets the validation test build mismatched and descending lists.
    BlendTreeNodeConstant* Blend1d(std::initializer_list<uint32_t> children,
                                   std::initializer_list<float> thresholds) {
        BlendTreeNodeConstant* n = New<BlendTreeNodeConstant>();
        n->m_BlendType = kSimple1D;
        n->m_BlendEventID = kX;
        Array(n->m_ChildCount, n->m_ChildIndices, children);
        Blend1dDataConstant* d = New<Blend1dDataConstant>();
        Array(d->m_ChildThresholdCount, d->m_ChildThresholdArray, thresholds);
        n->m_Blend1dData.Set(d);
        return n;
    }
    // Only the child positions are filled in. A freeform node also needs its pair vectors, inverse
    // magnitudes and neighbour lists, which CartesianPairs adds; without them ValidateBlendTree
    // refuses a cartesian node.
    BlendTreeNodeConstant* Blend2d(uint32_t type, std::initializer_list<uint32_t> children,
                                   std::initializer_list<Vector2Record> positions) {
        BlendTreeNodeConstant* n = New<BlendTreeNodeConstant>();
        n->m_BlendType = type;
        n->m_BlendEventID = kX;
        n->m_BlendEventYID = kY;
        Array(n->m_ChildCount, n->m_ChildIndices, children);
        Blend2dDataConstant* d = New<Blend2dDataConstant>();
        Array(d->m_ChildPositionCount, d->m_ChildPositionArray, positions);
        n->m_Blend2dData.Set(d);
        return n;
    }
    // Gradient-band pair data: every child neighbours every other; pair (i, j) is
    // p_j - p_i with g = 1 / |v|^2 (cartesian) or as given.
    void CartesianPairs(Blend2dDataConstant& d, float scale = 1.0f) {
        // The child positions must be in place before this runs, as they give both the size of the
        // tables and their contents. All tables are n * n or n long.
        const uint32_t n = d.m_ChildPositionCount;
        Vector2Record* v = New<Vector2Record>(n * n);
        float* g = New<float>(n * n);
        MotionNeighborList* lists = New<MotionNeighborList>(n);
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t* js = New<uint32_t>(n);
            for (uint32_t j = 0; j < n; ++j) {
                js[j] = j;
                const Vector2Record& pi = d.m_ChildPositionArray[i];
                const Vector2Record& pj = d.m_ChildPositionArray[j];
                // The pair index is i + j * n. With children (0, 0), (1, 0), (0, 1), pair (1, 2)
                // lands at 1 + 2 * 3 = 7 and holds (-1, 1); its squared length is 2, so g is 0.5.
                v[i + j * n] = {pj.x - pi.x, pj.y - pi.y};
                const float lenSq =
                    v[i + j * n].x * v[i + j * n].x + v[i + j * n].y * v[i + j * n].y;
                // The squared length is zero for a child paired with itself and for two children
                // at one position. Storing 0 there keeps an infinity out of the table. A scale
                // above 1 narrows the bands: 10 makes them a tenth as wide.
                g[i + j * n] = lenSq > 0 ? scale / lenSq : 0.0f;
            }
            lists[i].m_NeighborCount = n;
            lists[i].m_NeighborArray.Set(js);
        }
        d.m_ChildPairVectorCount = d.m_ChildPairAvgMagInvCount = n * n;
        d.m_ChildPairVectorArray.Set(v);
        d.m_ChildPairAvgMagInvArray.Set(g);
        d.m_ChildNeighborListCount = n;
        d.m_ChildNeighborListArray.Set(lists);
        // The magnitudes are the children's distances from the origin. The directional nodes in
        // these tests are filled through this helper as well, and the freeform directional weights
        // work with these distances.
        float* m = New<float>(n);
        for (uint32_t i = 0; i < n; ++i) {
            const Vector2Record& p = d.m_ChildPositionArray[i];
            m[i] = std::sqrt(p.x * p.x + p.y * p.y);
        }
        d.m_ChildMagnitudeCount = n;
        d.m_ChildMagnitudeArray.Set(m);
    }
    // The order of the list fixes the node indices that the children lists refer to. Callers put
    // the root first, at index 0, and parents before their children. A null entry becomes a null
    // pointer in the array, which the validation test uses for a missing node.
    BlendTreeConstant* Tree(std::initializer_list<BlendTreeNodeConstant*> nodes) {
        BlendTreeConstant* t = New<BlendTreeConstant>();
        t->m_NodeCount = static_cast<uint32_t>(nodes.size());
        OffsetPtr<BlendTreeNodeConstant>* ptrs =
            New<OffsetPtr<BlendTreeNodeConstant>>(t->m_NodeCount);
        uint32_t i = 0;
        for (BlendTreeNodeConstant* n : nodes)
            ptrs[i++].Set(n);
        t->m_NodeArray.Set(ptrs);
        return t;
    }

private:
    // The buffer is declared before the allocator because members are initialised in declaration
    // order, and the allocator is constructed from the buffer's address.
    std::unique_ptr<uint8_t[]> m_Buffer;
    InPlaceAllocator m_Allocator;
};

// Parameters X and Y, an animation set of clips of lengths 2, 4 and 6 seconds, and the
// evaluation records.
class BlendTrees : public ::testing::Test {
protected:
    void SetUp() override {
        // The value array is laid out from this description, so the description is made first.
        // Parameter 0 is X and parameter 1 is Y, matching the float slots that Evaluate writes.
        parameters = CreateValueArrayConstant(kFloatType, 2, allocator);
        parameters->m_ValueArray[0].m_ID = kX;
        parameters->m_ValueArray[1].m_ID = kY;
        values = CreateValueArray(parameters, allocator);
        input.m_BlendValueConstant = parameters;
        input.m_BlendValueArray = values;
        for (uint32_t i = 0; i < 3; ++i) {
            // Clips start at 1 rather than 0, so a duration taken from the stop time alone would
            // show. The first clip runs from 1 to 3 and must count as 2 seconds, not 3.
            clips[i].m_StartTime = 1.0f;
            clips[i].m_StopTime = 1.0f + 2.0f * float(i + 1);
            entries[i].m_Clip = &clips[i];
        }
        set.m_ClipCount = 3;
        set.m_Clips = entries;
        // There is room for 8 output leaves, more than any tree here produces, so a test can also
        // look at the entry after the last one written.
        output = CreateBlendTreeOutput(8, allocator);
        workspace = CreateBlendTreeWorkspace(16, allocator);
    }
    // The description goes last, after the values that were created from it. The clips, entries
    // and set are plain fixture members and need no release.
    void TearDown() override {
        DestroyBlendTreeWorkspace(workspace, allocator);
        DestroyBlendTreeOutput(output, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(parameters, allocator);
    }
    // Sets both parameters, checks that the tree validates, then returns the number of leaves
    // written to output. The offset shifts the leaves' places in the animation set: the leaf with
    // ordinal k takes its clip from entry offset + k. A failed validation is reported but doesn't
    // stop the evaluation.
    uint32_t Evaluate(const BlendTreeConstant& tree, float x, float y = 0.0f, uint32_t offset = 0) {
        values->m_FloatValues[0] = x;
        values->m_FloatValues[1] = y;
        EXPECT_TRUE(ValidateBlendTree(tree));
        return EvaluateBlendTree(tree, input, *output, *workspace, set, offset);
    }
    // Output entries are packed: i counts the leaves that were written, not the leaves of the
    // tree. After a leaf of zero weight is left out, entry 0 can hold a later leaf.
    const BlendTreeLeafOutput& Leaf(uint32_t i) const { return output->m_OutputBlendArray[i]; }

    TendrixAllocator allocator{kMemAnimation};
    TreeBuilder b;
    ValueArrayConstant* parameters = nullptr;
    ValueArray* values = nullptr;
    BlendTreeInput input;
    animation::ClipMuscleConstant clips[3];
    animation::AnimationSetClip entries[3];
    animation::AnimationSet set;
    BlendTreeOutput* output = nullptr;
    BlendTreeWorkspace* workspace = nullptr;
};

TEST_F(BlendTrees, SingleLeafPlaysItsClipAndNegativeDurationReverses) {
    // The clip ID 7 is far outside the three-entry set and is only passed through to the output.
    // The clip itself is found by the leaf's ordinal, here entry 0 with 2 seconds.
    const BlendTreeConstant* forward = b.Tree({b.Leaf(7, 0.5f)});
    ASSERT_EQ(Evaluate(*forward, 0), 1u);
    EXPECT_EQ(Leaf(0).m_ID, 7u);
    EXPECT_EQ(Leaf(0).m_BlendValue, 1.0f);
    EXPECT_FALSE(Leaf(0).m_Reverse);
    EXPECT_FLOAT_EQ(output->m_Duration, 1.0f); // 2 s at half scale
    // The entry after the last leaf carries the ID 0xffffffff, which marks it as unused.
    EXPECT_EQ(Leaf(1).m_ID, 0xffffffffu);

    const BlendTreeConstant* backward = b.Tree({b.Leaf(7, -1.0f)});
    // Offset 2 moves the only leaf to the third clip, 6 seconds long. The duration stays positive
    // at a scale of -1; only the reverse flag records the sign.
    ASSERT_EQ(Evaluate(*backward, 0, 0, 2), 1u);
    EXPECT_TRUE(Leaf(0).m_Reverse);
    EXPECT_FLOAT_EQ(output->m_Duration, 6.0f);
}

TEST_F(BlendTrees, Simple1dTableClampsAndKeepsLeafOrdinals) {
    const BlendTreeConstant* tree =
        b.Tree({b.Blend1d({1, 2}, {0.0f, 1.0f}), b.Leaf(10), b.Leaf(11)});
    // The expected leaves are pairs of clip ID and weight, in output order, and list only the
    // leaves that take part.
    struct Case {
        float x;
        std::vector<std::pair<uint32_t, float>> leaves;
        float duration;
    };
    const Case cases[] = {
        {0.25f, {{10, 0.75f}, {11, 0.25f}}, 0.75f * 2 + 0.25f * 4},
        {-3.0f, {{10, 1.0f}}, 2.0f},
        {7.0f, {{11, 1.0f}}, 4.0f}, // the first leaf is skipped but still takes entry 0
    };
    for (const Case& c : cases) {
        // The count is asserted before the loop so that the comparison below reads only entries
        // that were written. At x = 0.25 the duration is 0.75 * 2 + 0.25 * 4 = 2.5 seconds.
        ASSERT_EQ(Evaluate(*tree, c.x), c.leaves.size()) << c.x;
        for (size_t i = 0; i < c.leaves.size(); ++i) {
            EXPECT_EQ(Leaf(uint32_t(i)).m_ID, c.leaves[i].first);
            EXPECT_NEAR(Leaf(uint32_t(i)).m_BlendValue, c.leaves[i].second, 1e-6f);
        }
        EXPECT_NEAR(output->m_Duration, c.duration, 1e-5f) << c.x;
    }
}

TEST(BlendWeights, SimpleDirectionalTable) {
    const Vector2Record withCentre[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0, 0}};
    const Vector2Record withoutCentre[] = {{1, 0}, {0, 1}, {-1, 0}};
    struct Case {
        const Vector2Record* children;
        uint32_t n;
        float x, y;
        std::vector<float> expect;
    };
    // The parameter is split along the two children whose directions enclose it, and what remains
    // up to 1 goes to the centre child. For (0.25, 0.25) that is 0.25, 0.25 and 0.5. Without a
    // centre the remainder is shared equally by all children: 0.25 + 0.5 / 3 = 5/12 for the first
    // two and 0.5 / 3 = 1/6 for the third.
    const Case cases[] = {
        {withCentre, 5, 0.5f, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
        {withCentre, 5, 0.25f, 0.25f, {0.25f, 0.25f, 0, 0, 0.5f}},
        {withCentre, 5, 0.3f, -0.1f, {0.3f, 0, 0, 0.1f, 0.6f}},
        {withCentre, 5, 0.0f, 0.0f, {0, 0, 0, 0, 1}},
        {withCentre, 5, 2.0f, 0.0f, {1, 0, 0, 0, 0}}, // beyond a child on its direction
        {withoutCentre, 3, 0.25f, 0.25f, {5.0f / 12, 5.0f / 12, 1.0f / 6}},
        {withoutCentre, 3, 0.0f, 0.0f, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
    };
    for (const Case& c : cases) {
        // The weights start at 9, which no case expects, so a child the function fails to write is
        // caught.
        float w[5] = {9, 9, 9, 9, 9};
        GetWeightsSimpleDirectional(w, c.children, c.n, c.x, c.y);
        for (uint32_t i = 0; i < c.n; ++i)
            EXPECT_NEAR(w[i], c.expect[i], 1e-6f) << c.x << "," << c.y << " child " << i;
    }
}

// Two neighbouring children with the pair data given: weights worked out by hand from the
// polar gradient bands (angle from the parameter, magnitude difference r - m).
TEST(BlendWeights, FreeformDirectionalTable) {
    constexpr float kHalfPi = 1.57079633f;
    // Children a and b, their magnitudes, the pair vectors (a, b) and (b, a) and their
    // inverse average magnitudes.
    struct Pairs {
        // The last two pairs hold one value per child or direction: magnitudes.x is for a and
        // magnitudes.y for b, g.x is for (a, b) and g.y for (b, a). In the pair vectors x is an
        // angle and y a magnitude difference.
        Vector2Record a, b, magnitudes, vab, vba, g;
    };
    const Pairs quarter = {{1, 0}, {0, 1}, {1, 1}, {kHalfPi, 0}, {-kHalfPi, 0}, {1, 1}};
    // Traced for (0.5, 0): the magnitude difference is -0.5, times g gives -0.25. The band of a
    // exceeds 1 and is held at 1. For b the angle is a quarter turn, so its band is 1 - (2.4674 -
    // 0.25) / (2.4674 + 1) = 0.3605. Dividing by the sum 1.3605 gives 0.7350 and 0.2650.
    const Pairs ring = {{1, 0}, {0, 1}, {1, 1}, {kHalfPi, 1}, {-kHalfPi, 1}, {0.5f, 0.5f}};
    // The angle of 5 in the pair vectors must have no effect, because a child at the origin has no
    // direction. Magnitude alone gives the result: at r = 0.25 child a has 1 - 0.25 = 0.75 and
    // child b has 1 - 0.75 = 0.25.
    const Pairs centred = {{0, 0}, {1, 0}, {0, 1}, {5, 1}, {5, -1}, {1, 1}};
    struct Case {
        const Pairs* pairs;
        float x, y;
        float wa, wb;
    };
    const Case cases[] = {
        // Between two children a quarter turn apart: even.
        {&quarter, 0.70710678f, 0.70710678f, 0.5f, 0.5f},
        // On the first child's direction: the second's band is left behind.
        {&quarter, 2.0f, 0.0f, 1.0f, 0.0f},
        // The magnitude term: inside the children's ring the second still counts a little.
        {&ring, 0.5f, 0.0f, 0.73502359f, 0.26497641f},
        // A child at the origin takes the other's angle in its pair.
        {&centred, 0.25f, 0.0f, 0.75f, 0.25f},
        {&centred, 0.5f, 0.0f, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const Pairs& k = *c.pairs;
        TreeBuilder b;
        Blend2dDataConstant& data = *b.New<Blend2dDataConstant>(); // offsets stay in the region
        b.Array(data.m_ChildPositionCount, data.m_ChildPositionArray, {k.a, k.b});
        b.Array(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray,
                {k.magnitudes.x, k.magnitudes.y});
        // Pair (i, j) at i + j n: (0, 0), (1, 0), (0, 1), (1, 1).
        b.Array(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray,
                {Vector2Record{0, 0}, k.vba, k.vab, Vector2Record{0, 0}});
        b.Array(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray,
                {0.0f, k.g.y, k.g.x, 0.0f});
        // Each child lists only the other one here, whereas CartesianPairs also lists the child
        // itself.
        MotionNeighborList* lists = b.New<MotionNeighborList>(2);
        b.Array(lists[0].m_NeighborCount, lists[0].m_NeighborArray, {1u});
        b.Array(lists[1].m_NeighborCount, lists[1].m_NeighborArray, {0u});
        data.m_ChildNeighborListCount = 2;
        data.m_ChildNeighborListArray.Set(lists);
        float w[2] = {9, 9};
        // The scratch array needs one vector per child; the caller provides it, so the weight
        // function works on storage owned here.
        Vector2Record scratch[2];
        GetWeightsFreeformDirectional(w, data, 2, c.x, c.y, scratch);
        EXPECT_NEAR(w[0], c.wa, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(w[1], c.wb, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(BlendTrees, TwoDimensionalNodesInATree) {
    BlendTreeNodeConstant* root =
        b.Blend2d(kSimpleDirectional2D, {1, 2, 3}, {{1, 0}, {0, 1}, {-1, 0}});
    const BlendTreeConstant* tree = b.Tree({root, b.Leaf(1), b.Leaf(2), b.Leaf(3)});
    ASSERT_EQ(Evaluate(*tree, 0.25f, 0.25f), 3u);
    EXPECT_NEAR(Leaf(0).m_BlendValue, 5.0f / 12, 1e-6f);
    EXPECT_NEAR(Leaf(2).m_BlendValue, 1.0f / 6, 1e-6f);
    // The middle leaf's weight isn't compared on its own, but the duration depends on it: 5/12 * 2
    // + 5/12 * 4 + 1/6 * 6 = 3.5 seconds.
    EXPECT_NEAR(output->m_Duration, 5.0f / 12 * 2 + 5.0f / 12 * 4 + 1.0f / 6 * 6, 1e-5f);

    BlendTreeNodeConstant* cart =
        b.Blend2d(kFreeformCartesian2D, {1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}});
    b.CartesianPairs(*cart->m_Blend2dData);
    const BlendTreeConstant* cartesian = b.Tree({cart, b.Leaf(1), b.Leaf(2), b.Leaf(3)});
    // On a child's position that child takes everything.
    ASSERT_EQ(Evaluate(*cartesian, 1.0f, 0.0f), 1u);
    // Clip ID 2 belongs to the second child. It appears in entry 0 because the first child's
    // weight is zero and zero weights produce no output.
    EXPECT_EQ(Leaf(0).m_ID, 2u);
    EXPECT_NEAR(Leaf(0).m_BlendValue, 1.0f, 1e-6f);
    // Half way between the first two: even.
    ASSERT_EQ(Evaluate(*cartesian, 0.5f, 0.0f), 2u);
    EXPECT_NEAR(Leaf(0).m_BlendValue, 0.5f, 1e-6f);
    EXPECT_NEAR(Leaf(1).m_BlendValue, 0.5f, 1e-6f);

    BlendTreeNodeConstant* polar =
        b.Blend2d(kFreeformDirectional2D, {1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}});
    // This table holds cartesian differences, not the angle and magnitude pairs of the directional
    // table test. The individual weights therefore have no meaning to compare, and only their sum
    // is checked.
    b.CartesianPairs(*polar->m_Blend2dData);
    const BlendTreeConstant* directional = b.Tree({polar, b.Leaf(1), b.Leaf(2), b.Leaf(3)});
    const uint32_t n = Evaluate(*directional, 0.0f, 0.0f);
    ASSERT_GE(n, 1u);
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += Leaf(i).m_BlendValue;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST_F(BlendTrees, MissingParameterAndEmptyTree) {
    BlendTreeNodeConstant* root = b.Blend1d({1, 2}, {0.0f, 1.0f});
    root->m_BlendEventID = kMissing;
    const BlendTreeConstant* tree = b.Tree({root, b.Leaf(1), b.Leaf(2)});
    // An unknown parameter is not treated as zero, which would have played the first leaf. No leaf
    // is written and the duration falls back to 1 rather than 0.
    EXPECT_EQ(Evaluate(*tree, 0.5f), 0u);
    EXPECT_EQ(output->m_Duration, 1.0f);
    const BlendTreeConstant* empty = b.Tree({});
    // This call bypasses the Evaluate helper, so it says nothing about whether an empty tree
    // validates.
    EXPECT_EQ(EvaluateBlendTree(*empty, input, *output, *workspace, set, 0), 0u);
    EXPECT_EQ(output->m_Duration, 1.0f);
    EXPECT_EQ(GetMaxBlendCount(*empty), 0u);
}

TEST_F(BlendTrees, MaxBlendCount) {
    // A 1D node mixes at most the two children around the parameter, so three leaves still give 2.
    // A 2D node can use all its children at once, so the same three leaves give 3.
    EXPECT_EQ(GetMaxBlendCount(
                  *b.Tree({b.Blend1d({1, 2, 3}, {0, 1, 2}), b.Leaf(1), b.Leaf(2), b.Leaf(3)})),
              2u);
    EXPECT_EQ(GetMaxBlendCount(
                  *b.Tree({b.Blend2d(kSimpleDirectional2D, {1, 2, 3}, {{1, 0}, {0, 1}, {-1, 0}}),
                           b.Leaf(1), b.Leaf(2), b.Leaf(3)})),
              3u);
    // A 1D node over a 2D child of two leaves and a leaf: 2 + 1.
    EXPECT_EQ(GetMaxBlendCount(*b.Tree({b.Blend1d({1, 4}, {0, 1}),
                                        b.Blend2d(kSimpleDirectional2D, {2, 3}, {{1, 0}, {0, 1}}),
                                        b.Leaf(1), b.Leaf(2), b.Leaf(3)})),
              3u);
}

TEST(BlendTreeRecords, DefaultsAndWorkspaces) {
    TendrixAllocator allocator(kMemAnimation);
    BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % 16, 0u);
    EXPECT_EQ(node->m_BlendType, 0u);
    // The ID and index fields start as 0xffffffff, so a node that was never filled in can't be
    // mistaken for one that refers to ID or entry 0.
    EXPECT_EQ(node->m_BlendEventID, 0xffffffffu);
    EXPECT_EQ(node->m_ClipID, 0xffffffffu);
    EXPECT_EQ(node->m_ClipIndex, 0xffffffffu);
    EXPECT_EQ(node->m_ChildCount, 0u);
    EXPECT_TRUE(node->m_Blend1dData.IsNull());
    allocator.Deallocate(node);
    // The three numbers are the count of pairs, the child capacity of each workspace and the leaf
    // capacity of each output. Index 4 below is thus the last of the 5 child vectors, and it must
    // start at zero.
    BlendTreeWorkspaceSet* set = CreateBlendTreeWorkspaceSet(2, 5, 3, allocator);
    ASSERT_EQ(set->m_Count, 2u);
    EXPECT_EQ(set->m_BlendTreeOutputArray[1]->m_MaxBlendedClip, 3u);
    EXPECT_EQ(set->m_BlendTreeWorkspaceArray[0]->m_ChildInputVectorArray[4].x, 0.0f);
    DestroyBlendTreeWorkspaceSet(set, allocator);
    // A set of size zero and a null set both have to be accepted by the destroy function.
    DestroyBlendTreeWorkspaceSet(CreateBlendTreeWorkspaceSet(0, 0, 0, allocator), allocator);
    DestroyBlendTreeWorkspaceSet(nullptr, allocator);
}

// Inputs that divide by zero in the bare formulas: equal thresholds, opposite directional
// children (det = 0), cartesian bands that zero every weight; random parameters around them.
TEST(BlendWeights, DegenerateInputsGiveFiniteWeights) {
    TreeBuilder b;
    // The fixed seed makes a failure repeatable on the same standard library.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    auto expectFinite = [](const float* w, uint32_t n, bool sumsToOne) {
        float sum = 0.0f;
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_TRUE(std::isfinite(w[i]));
            sum += w[i];
        }
        if (sumsToOne) {
            EXPECT_NEAR(sum, 1.0f, 1e-4f);
        }
    };
    const float equal[] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float allEqual[] = {1.0f, 1.0f, 1.0f};
    // The determinant of the two directions is 1 * 0 - 0 * (-1) = 0, so the parameter can't be
    // solved as a mix of them.
    const Vector2Record opposite[] = {{1, 0}, {-1, 0}};
    BlendTreeNodeConstant* cart = b.Blend2d(kFreeformCartesian2D, {1, 2}, {{0, 0}, {1, 0}});
    b.CartesianPairs(*cart->m_Blend2dData, 10.0f); // bands too narrow: every weight 0
    // Two children share the origin. Their pair vector and inverse magnitude are both zero, as is
    // the magnitude of each.
    BlendTreeNodeConstant* polar =
        b.Blend2d(kFreeformDirectional2D, {1, 2, 3, 4}, {{0, 0}, {0, 0}, {1, 0}, {-1, 0}});
    b.CartesianPairs(*polar->m_Blend2dData);
    float w[4];
    Vector2Record scratch[4];
    for (float x : {0.5f, 0.0f, 1.0f, -1.0f})
        for (int k = 0; k < 50; ++k) {
            // The first round of each x tests that exact value with y = 0, where thresholds and
            // children lie. The other 49 rounds take both coordinates at random from -3 to 3.
            const float y = k == 0 ? 0.0f : d(rng);
            const float rx = k == 0 ? x : d(rng);
            GetWeightsSimple1d(w, equal, 4, rx);
            expectFinite(w, 4, true);
            GetWeightsSimple1d(w, allEqual, 3, rx);
            expectFinite(w, 3, true);
            GetWeightsSimpleDirectional(w, opposite, 2, rx, y);
            expectFinite(w, 2, true);
            GetWeightsFreeformCartesian(w, *cart->m_Blend2dData, 2, rx, y, scratch);
            expectFinite(w, 2, true);
            GetWeightsFreeformDirectional(w, *polar->m_Blend2dData, 4, rx, y, scratch);
            expectFinite(w, 4, true);
        }
    // With g = 10 each child is 0.5 along the pair vector from its own position, so each band is 1
    // - 0.5 * 10 = -4 and counts as 0. With no weight left to normalise, the two children share
    // equally.
    GetWeightsFreeformCartesian(w, *cart->m_Blend2dData, 2, 0.5f, 5.0f, scratch);
    EXPECT_EQ(w[0], 0.5f);
    // At the doubled threshold the two middle children must take the whole weight together. How
    // they divide it is left open.
    GetWeightsSimple1d(w, equal, 4, 0.5f);
    EXPECT_EQ(w[1] + w[2], 1.0f);
}

TEST(BlendTreeValidation, RefusesDamagedTrees) {
    TreeBuilder b;
    // This accepted tree is the baseline: the refused 1D trees below each differ from a valid one
    // in a single respect.
    EXPECT_TRUE(ValidateBlendTree(*b.Tree({b.Blend1d({1, 2}, {0, 1}), b.Leaf(1), b.Leaf(2)})));
    // A child before its parent, a child past the end, a threshold count short, descending
    // thresholds, a missing node.
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({b.Leaf(1), b.Blend1d({0, 2}, {0, 1}), b.Leaf(2)})));
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({b.Blend1d({1, 9}, {0, 1}), b.Leaf(1)})));
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({b.Blend1d({1, 2}, {0}), b.Leaf(1), b.Leaf(2)})));
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({b.Blend1d({1, 2}, {1, 0}), b.Leaf(1), b.Leaf(2)})));
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({b.Blend1d({1, 2}, {0, 1}), b.Leaf(1), nullptr})));
    BlendTreeNodeConstant* cart = b.Blend2d(kFreeformCartesian2D, {1, 2}, {{0, 0}, {1, 0}});
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({cart, b.Leaf(1), b.Leaf(2)}))); // no pair data
    // The same node is used in three trees, which works because a tree holds only pointers to its
    // nodes. Accepting it once the pair data is present shows that the earlier refusal came from
    // the missing tables.
    b.CartesianPairs(*cart->m_Blend2dData);
    EXPECT_TRUE(ValidateBlendTree(*b.Tree({cart, b.Leaf(1), b.Leaf(2)})));
    // Child 0 had the neighbours 0 and 1. Changing the second to 5 points past the two children,
    // and it is the only difference from the tree accepted just before.
    cart->m_Blend2dData->m_ChildNeighborListArray[0].m_NeighborArray[1] = 5;
    EXPECT_FALSE(ValidateBlendTree(*b.Tree({cart, b.Leaf(1), b.Leaf(2)})));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

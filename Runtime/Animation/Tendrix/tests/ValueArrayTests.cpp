// Value arrays, masks and the built-in value names.
#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/BuiltinValueNames.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animation/Tendrix/XformMath.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using math::float4;
using memory::TendrixAllocator;

// Checks the storage behind animated values: how a constant lays out typed slots, how arrays and
// flag masks take their shape from it, and what blending, copying, subtracting and layering do to
// single elements. The constant comes first, since arrays and masks are sized from its entries. An
// entry pairs an ID and a kind with a slot in that kind's own array, so entry numbers and slot
// numbers differ once kinds are mixed. Operations then run over arrays under a mask, and the tests
// compare chosen elements with values worked out by hand. Objects go back to the allocator that
// made them.
struct Entry {
    uint32_t type;
    uint32_t id;
};

// A constant of the given entries, each given the next slot of its kind.
ValueArrayConstant* MakeConstant(memory::Allocator& allocator, std::initializer_list<Entry> list) {
    // The kind given here is only a starting value: the loop below overwrites type, ID and index
    // of each entry.
    ValueArrayConstant* c =
        CreateValueArrayConstant(kLastType, static_cast<uint32_t>(list.size()), allocator);
    // One slot counter per kind, indexed directly by the type value, so a type used in a list must
    // be below 16.
    uint32_t next[16] = {};
    uint32_t i = 0;
    for (const Entry& e : list) {
        ValueConstant& v = c->m_ValueArray[i++];
        v.m_Type = e.type;
        v.m_ID = e.id;
        // Triggers draw from the bool counter. In the fixture the bool with ID 3 gets slot 0 and
        // the trigger with ID 7 slot 1; separate counters would give both slot 0 of the same
        // array.
        const uint32_t kind = e.type == kTriggerType ? kBoolType : e.type;
        v.m_Index = next[kind]++;
    }
    return c;
}

// A fixture holding one constant of every kind: float, int, bool, position, quaternion,
// scale, trigger (bools and triggers share the bool array).
class ValueArrays : public ::testing::Test {
protected:
    void SetUp() override {
        constant = MakeConstant(allocator, {{kFloatType, 1},
                                            {kIntType, 2},
                                            {kBoolType, 3},
                                            {kPositionType, 4},
                                            {kQuaternionType, 5},
                                            {kScaleType, 6},
                                            {kTriggerType, 7},
                                            {kFloatType, 8}});
        // A new mask has its flags clear, so they are all raised here; a test that wants a
        // narrower mask lowers them again itself.
        mask = CreateValueArrayMask(constant, allocator);
        SetValueArrayMask(*mask, true);
    }
    // GoogleTest runs this even when the test body stopped at a failed ASSERT, so the arrays from
    // Make are released on that path too.
    void TearDown() override {
        for (ValueArray* v : made)
            DestroyValueArray(v, allocator);
        DestroyValueArrayMask(mask, allocator);
        DestroyValueArrayConstant(constant, allocator);
    }
    // The array is recorded in the list that TearDown walks, so a test must not destroy it itself.
    ValueArray* Make() {
        made.push_back(CreateValueArray(constant, allocator));
        return made.back();
    }
    // Needs an array of the fixture's shape, with at least two floats. Components differ on
    // purpose, so a mixed-up one shows: f = 6 gives floats 6 and 12, position (6, 7, 8, 9) and
    // scale 6 throughout. Bools keep what they had.
    void Fill(ValueArray& v, float f, int32_t i, const float4& q) {
        v.m_FloatValues[0] = f;
        v.m_FloatValues[1] = f * 2;
        v.m_IntValues[0] = i;
        v.m_PositionValues[0] = float4(f, f + 1, f + 2, f + 3);
        v.m_QuaternionValues[0] = q;
        v.m_ScaleValues[0] = float4(f, f, f, f);
    }

    TendrixAllocator allocator{kMemAnimation};
    ValueArrayConstant* constant = nullptr;
    ValueArrayMask* mask = nullptr;
    std::vector<ValueArray*> made;
};

// Compares component by component, so a quaternion and its negation count as different although
// they are the same rotation. A tolerance of 0 demands equal values.
void ExpectNear4(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

TEST_F(ValueArrays, FreshArrayShapeAndInitialValues) {
    ValueArray* v = Make();
    EXPECT_EQ(v->m_FloatCount, 2u);
    EXPECT_EQ(v->m_IntCount, 1u);
    // One bool plus the trigger.
    EXPECT_EQ(v->m_BoolCount, 2u);
    EXPECT_EQ(v->m_PositionCount, 1u);
    // Both four-component arrays must start on a 16-byte boundary, whatever the sizes of the
    // arrays around them.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v->m_PositionValues.Get()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(v->m_QuaternionValues.Get()) % 16, 0u);
    // Fresh elements are neutral for their kind: identity rotation, unit scale, zero position. A
    // zero quaternion would not be a rotation at all.
    EXPECT_EQ(v->m_QuaternionValues[0], float4(0, 0, 0, 1));
    EXPECT_EQ(v->m_ScaleValues[0], float4(1, 1, 1, 1));
    EXPECT_EQ(v->m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_EQ(v->m_BoolValues[1], 0);
    // The mask holds no bool flags although the arrays hold two bools, so a masked operation has
    // nothing that could select a bool.
    EXPECT_EQ(mask->m_BoolCount, 0u);
    EXPECT_EQ(mask->m_FloatCount, 2u);
}

TEST(ValueArrayEmpty, EmptyConstantGivesEmptyArraysAndOperationsDoNothing) {
    TendrixAllocator allocator(kMemAnimation);
    ValueArrayConstant* c = CreateValueArrayConstant(kFloatType, 0, allocator);
    // With no entries the pointer stays null, so code that walks the entries must go by the count.
    EXPECT_TRUE(c->m_ValueArray.IsNull());
    ValueArray* a = CreateValueArray(c, allocator);
    ValueArray* b = CreateValueArray(c, allocator);
    ValueArrayMask* m = CreateValueArrayMask(c, allocator);
    EXPECT_EQ(a->m_FloatCount + a->m_IntCount + a->m_BoolCount + a->m_PositionCount +
                  a->m_QuaternionCount + a->m_ScaleCount,
              0u);
    const ValueArray* inputs[] = {a};
    const float weights[] = {1.0f};
    // The heaviest input is still reported, as index 0, when there are no elements to blend.
    EXPECT_EQ(ValueArrayBlend(nullptr, *b, inputs, weights, 1, *m), 0u);
    // The same array serves as defaults and layer, and the same mask as both masks; with zero
    // counts nothing is read or written.
    ValueArrayBlendLayer(*a, *a, *m, 0.5f, 0, *b, *m);
    ValueArraySub(*a, *b, *m);
    ValueArrayCopy(*a, *b);
    InvertValueArrayMask(*m);
    DestroyValueArrayMask(m, allocator);
    DestroyValueArray(b, allocator);
    DestroyValueArray(a, allocator);
    DestroyValueArrayConstant(c, allocator);
    // Destroying null must be accepted for all three kinds of object.
    DestroyValueArray(nullptr, allocator);
    DestroyValueArrayMask(nullptr, allocator);
    DestroyValueArrayConstant(nullptr, allocator);
}

TEST(ValueArrayConstants, FindCopyAndCreate) {
    TendrixAllocator allocator(kMemAnimation);
    ValueArrayConstant* c =
        MakeConstant(allocator, {{kFloatType, 10}, {kIntType, 20}, {kFloatType, 10}});
    // ID 10 is in entries 0 and 2; the search returns the first match. The result is an entry
    // number, not a slot.
    EXPECT_EQ(FindValueIndex(c, 10), 0);
    EXPECT_EQ(FindValueIndex(c, 20), 1);
    EXPECT_EQ(FindValueIndex(c, 30), -1);
    EXPECT_EQ(FindValueIndex(nullptr, 10), -1);
    // The count limits the copy to the leading entries, so the second float with ID 10 is left
    // out.
    ValueArrayConstant* copy = CopyValueArrayConstant(*c, 2, allocator);
    ASSERT_EQ(copy->m_Count, 2u);
    EXPECT_EQ(copy->m_ValueArray[1].m_ID, 20u);
    EXPECT_EQ(copy->m_ValueArray[1].m_Type, uint32_t(kIntType));
    ValueArrayConstant* none = CopyValueArrayConstant(*c, 0, allocator);
    EXPECT_EQ(none->m_Count, 0u);
    ValueArrayConstant* made = CreateValueArrayConstant(kScaleType, 3, allocator);
    // Creation numbers the slots in sequence and leaves the IDs zero, which is correct as it
    // stands only while all entries keep the one kind.
    EXPECT_EQ(made->m_ValueArray[2].m_Index, 2u);
    EXPECT_EQ(made->m_ValueArray[2].m_Type, uint32_t(kScaleType));
    EXPECT_EQ(made->m_ValueArray[2].m_ID, 0u);
    for (ValueArrayConstant* k : {c, copy, none, made})
        DestroyValueArrayConstant(k, allocator);
}

TEST(ValueArrayCopies, LeadingElementsGatherAndScatter) {
    TendrixAllocator allocator(kMemAnimation);
    ValueArrayConstant* big = MakeConstant(
        allocator, {{kFloatType, 1}, {kFloatType, 2}, {kIntType, 3}, {kPositionType, 4}});
    ValueArrayConstant* small = MakeConstant(allocator, {{kFloatType, 9}, {kIntType, 8}});
    ValueArray* a = CreateValueArray(big, allocator);
    ValueArray* b = CreateValueArray(small, allocator);
    a->m_FloatValues[0] = 1.5f;
    a->m_FloatValues[1] = 2.5f;
    a->m_IntValues[0] = 7;
    // The plain copy pairs slots within a kind and ignores IDs: the float with ID 1 lands in the
    // slot of ID 9. Only as many elements as both arrays have are copied, so 2.5 and the position
    // find no destination.
    ValueArrayCopy(*a, *b);
    EXPECT_EQ(b->m_FloatValues[0], 1.5f);
    EXPECT_EQ(b->m_IntValues[0], 7);

    // Gather: destination entry 0 (float) from source entry 1; entry 1 (int) from source
    // entry 0, a float: a type mismatch, skipped.
    b->m_FloatValues[0] = 0;
    // The copy above left 7 here, the same as the source's int; -1 makes a wrongly performed copy
    // visible.
    b->m_IntValues[0] = -1;
    // Map values are entry numbers in the source constant. Entry 1 is the second float, so 2.5
    // arrives.
    const int32_t gather[] = {1, 0};
    ValueArrayCopyGather(*big, *a, *small, *b, gather);
    EXPECT_EQ(b->m_FloatValues[0], 2.5f);
    EXPECT_EQ(b->m_IntValues[0], -1);
    // -1 means no source, and the destination keeps its value. Entry 2 is the source's int in slot
    // 0, so 7 arrives.
    const int32_t skip[] = {-1, 2};
    b->m_FloatValues[0] = 0;
    ValueArrayCopyGather(*big, *a, *small, *b, skip);
    EXPECT_EQ(b->m_FloatValues[0], 0.0f);
    EXPECT_EQ(b->m_IntValues[0], 7);

    // Scatter: one map entry per source entry naming the destination entry; a map entry
    // past the destination is skipped, not followed.
    b->m_FloatValues[0] = 0;
    b->m_IntValues[0] = 0;
    // Source entry 0 goes nowhere, entry 1 (2.5) goes to destination entry 0, entry 2 (7) to entry
    // 1, and 99 lies beyond the two destination entries.
    const int32_t scatter[] = {-1, 0, 1, 99};
    ValueArrayCopyScatter(*big, *a, *small, *b, scatter);
    EXPECT_EQ(b->m_FloatValues[0], 2.5f);
    EXPECT_EQ(b->m_IntValues[0], 7);

    DestroyValueArray(a, allocator);
    DestroyValueArray(b, allocator);
    DestroyValueArrayConstant(big, allocator);
    DestroyValueArrayConstant(small, allocator);
}

TEST_F(ValueArrays, MaskedCopyTouchesOnlyFlaggedElements) {
    ValueArray* a = Make();
    ValueArray* b = Make();
    Fill(*a, 3.0f, 4, float4(0, 1, 0, 0));
    a->m_BoolValues[0] = 1;
    SetValueArrayMask(*mask, false);
    mask->m_FloatValues[1] = 1;
    mask->m_QuaternionValues[0] = 1;
    ValueArrayCopyMasked(*a, *b, *mask);
    // Unflagged elements keep what the destination had, here its initial values.
    EXPECT_EQ(b->m_FloatValues[0], 0.0f);
    EXPECT_EQ(b->m_FloatValues[1], 6.0f);
    EXPECT_EQ(b->m_IntValues[0], 0);
    EXPECT_EQ(b->m_QuaternionValues[0], float4(0, 1, 0, 0));
    EXPECT_EQ(b->m_PositionValues[0], float4(0, 0, 0, 0));
    // The source bool is 1, yet it stays behind, since the mask has no flag for it.
    EXPECT_EQ(b->m_BoolValues[0], 0);
}

// The blend table: weights, defaults and the heaviest input.
TEST_F(ValueArrays, BlendByWeights) {
    ValueArray* a = Make();
    ValueArray* b = Make();
    ValueArray* defaults = Make();
    ValueArray* out = Make();
    Fill(*a, 4.0f, 1, float4(0, 0, 0, 1));
    Fill(*b, 8.0f, 2, float4(0, 0, 0, 1));
    Fill(*defaults, 100.0f, 3, float4(0, 0, 0, 1));
    const ValueArray* inputs[] = {a, b};

    struct Case {
        float w0, w1;
        bool withDefaults;
        float expectFloat;
        int32_t expectInt;
        uint32_t expectHeaviest;
    };
    // Row one gives 1 + 4 + 25 = 30, the defaults filling the missing quarter; row two stops at 5.
    // Ints cannot be mixed, so they come whole from the heaviest input, never from the defaults'
    // 3.
    const Case cases[] = {
        {0.25f, 0.5f, true, 4 * 0.25f + 8 * 0.5f + 100 * 0.25f, 2, 1},
        {0.25f, 0.5f, false, 4 * 0.25f + 8 * 0.5f, 2, 1},
        {0.5f, 0.5f, true, 6.0f, 1, 0},   // weights sum to 1: no defaults; ties keep input 0
        {0.75f, 0.75f, true, 9.0f, 1, 0}, // over 1: no renormalisation
    };
    for (const Case& c : cases) {
        const float weights[] = {c.w0, c.w1};
        const uint32_t h =
            ValueArrayBlend(c.withDefaults ? defaults : nullptr, *out, inputs, weights, 2, *mask);
        EXPECT_EQ(h, c.expectHeaviest);
        EXPECT_NEAR(out->m_FloatValues[0], c.expectFloat, 1e-4f);
        EXPECT_EQ(out->m_IntValues[0], c.expectInt);
        // The w component is f + 3, so it also shows the total weight applied: row one gives 30 +
        // 3 = 33, row two 5 + 2.25 = 7.25.
        EXPECT_NEAR(out->m_PositionValues[0].w,
                    c.expectFloat + 3 * (c.w0 + c.w1 +
                                         (c.withDefaults && c.w0 + c.w1 < 1 ? 1 - c.w0 - c.w1 : 0)),
                    1e-4f);
    }
}

TEST_F(ValueArrays, QuaternionBlendAlignsSignsAndNeverGivesNaN) {
    ValueArray* a = Make();
    ValueArray* b = Make();
    ValueArray* out = Make();
    const float4 q = math::QuatNormalize(float4(0.1f, 0.7f, -0.2f, 0.5f));
    a->m_QuaternionValues[0] = q;
    // The negated quaternion is the same rotation. Summed without aligning signs, the halves would
    // cancel to zero length.
    b->m_QuaternionValues[0] = float4(-q.x, -q.y, -q.z, -q.w);
    const ValueArray* inputs[] = {a, b};
    const float weights[] = {0.5f, 0.5f};
    ValueArrayBlend(nullptr, *out, inputs, weights, 2, *mask);
    // The sign of the first input is the one kept.
    ExpectNear4(out->m_QuaternionValues[0], q, 1e-6f);

    // All weights zero and no defaults: the sum has length zero; the identity comes out.
    const float zero[] = {0.0f, 0.0f};
    ValueArrayBlend(nullptr, *out, inputs, zero, 2, *mask);
    ExpectNear4(out->m_QuaternionValues[0], float4(0, 0, 0, 1), 0.0f);
}

TEST_F(ValueArrays, LayerBlendOverrideAdditiveAndUntouched) {
    ValueArray* defaults = Make();
    ValueArray* layer = Make();
    ValueArray* out = Make();
    ValueArrayMask* untouched = CreateValueArrayMask(constant, allocator);
    Fill(*defaults, 2.0f, 10, float4(0, 0, 0, 1));
    Fill(*layer, 6.0f, 20, float4(0, 0, 0, 2)); // a rotation of length 2 shows renormalising

    // Weight 0.5: the int stays the base's, floats halfway from the defaults.
    SetValueArrayMask(*untouched, true);
    // Floats go from 2 towards 6 by half, giving 4. The call also lowers the flags of elements it
    // wrote, which is how the next layer knows to start from the output instead of the defaults.
    ValueArrayBlendLayer(*defaults, *layer, *mask, 0.5f, 0, *out, *untouched);
    EXPECT_EQ(out->m_IntValues[0], 10);
    EXPECT_NEAR(out->m_FloatValues[0], 4.0f, 1e-6f);
    ExpectNear4(out->m_QuaternionValues[0], float4(0, 0, 0, 1), 1e-6f);
    EXPECT_EQ(untouched->m_FloatValues[0], 0);
    EXPECT_EQ(untouched->m_QuaternionValues[0], 0);

    // A second layer blends onto the first's result, not the defaults.
    ValueArrayBlendLayer(*defaults, *layer, *mask, 0.5f, 0, *out, *untouched);
    // From 4 halfway to 6.
    EXPECT_NEAR(out->m_FloatValues[0], 5.0f, 1e-6f);

    // Weight 1, override: every flagged element is the layer's, the rotation as it is.
    ValueArrayBlendLayer(*defaults, *layer, *mask, 1.0f, 0, *out, *untouched);
    EXPECT_EQ(out->m_IntValues[0], 20);
    EXPECT_EQ(out->m_FloatValues[1], 12.0f);
    // At full weight the rotation is copied without renormalising, so length 2 survives.
    EXPECT_EQ(out->m_QuaternionValues[0], float4(0, 0, 0, 2));
    EXPECT_EQ(out->m_PositionValues[0], float4(6, 7, 8, 9));

    // Additive at 0.5 from the defaults: base + v w; rotations compose.
    SetValueArrayMask(*untouched, true);
    // Weighting scales the vector part toward the identity: a quarter turn about z at 0.5
    // is (0, 0, h/2, h) normalised.
    const float h = std::sqrt(0.5f);
    // Halving the vector part and normalising turns about 53 degrees, not exactly half of 90.
    const float4 weighted(0, 0, 1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f));
    layer->m_QuaternionValues[0] = float4(0, 0, h, h);
    ValueArrayBlendLayer(*defaults, *layer, *mask, 0.5f, 1, *out, *untouched);
    // The raised flags make the base the defaults' 2 again; on top of the earlier output of 6 the
    // sum would be 9.
    EXPECT_NEAR(out->m_FloatValues[0], 2.0f + 3.0f, 1e-6f);
    ExpectNear4(out->m_QuaternionValues[0], weighted, 1e-6f);
    // This mask was not made through the fixture, so TearDown does not know it.
    DestroyValueArrayMask(untouched, allocator);
}

TEST_F(ValueArrays, SubtractAndAddDifference) {
    ValueArray* a = Make();
    ValueArray* b = Make();
    const float4 q = math::QuatNormalize(float4(0.3f, -0.2f, 0.4f, 0.8f));
    Fill(*a, 5.0f, 1, q);
    Fill(*b, 5.0f, 1, q);
    // The result replaces the second array. Equal inputs give neutral differences: zero for
    // vectors, the identity for rotations.
    ValueArraySub(*a, *b, *mask);
    EXPECT_EQ(b->m_FloatValues[0], 0.0f);
    EXPECT_EQ(b->m_PositionValues[0], float4(0, 0, 0, 0));
    EXPECT_EQ(b->m_ScaleValues[0], float4(0, 0, 0, 0));
    ExpectNear4(b->m_QuaternionValues[0], float4(0, 0, 0, 1), 1e-6f);
    // Ints are not subtracted.
    EXPECT_EQ(b->m_IntValues[0], 1);

    // values + (first - second) t; the rotation difference turns values half way.
    ValueArray* first = Make();
    ValueArray* second = Make();
    ValueArray* v = Make();
    const float h = std::sqrt(0.5f);
    Fill(*first, 3.0f, 0, float4(0, 0, h, h));
    Fill(*second, 1.0f, 0, float4(0, 0, 0, 1));
    Fill(*v, 10.0f, 0, float4(0, 0, 0, 1));
    ValueArrayAddDifference(*first, *second, *v, 0.5f, *mask);
    // 10 + (3 - 1) * 0.5 = 11.
    EXPECT_NEAR(v->m_FloatValues[0], 11.0f, 1e-6f);
    ExpectNear4(v->m_QuaternionValues[0], float4(0, 0, 1 / std::sqrt(5.0f), 2 / std::sqrt(5.0f)),
                1e-6f);
}

TEST_F(ValueArrays, MaskOperations) {
    ValueArrayMask* other = CreateValueArrayMask(constant, allocator);
    SetValueArrayMask(*mask, false);
    mask->m_FloatValues[0] = 1;
    other->m_FloatValues[1] = 1;
    other->m_FloatValues[0] = 1;
    // Results go into the first mask: flags (1, 0) and (1, 1) give (1, 0) here and (1, 1) after
    // the Or below.
    AndValueArrayMask(*mask, *other);
    EXPECT_EQ(mask->m_FloatValues[0], 1);
    EXPECT_EQ(mask->m_FloatValues[1], 0);
    OrValueArrayMask(*mask, *other);
    EXPECT_EQ(mask->m_FloatValues[1], 1);
    InvertValueArrayMask(*mask);
    EXPECT_EQ(mask->m_FloatValues[0], 0);
    EXPECT_EQ(mask->m_IntValues[0], 1);
    // The first argument is the destination, the reverse of ValueArrayCopy, where it is the
    // source.
    CopyValueArrayMask(*mask, *other);
    EXPECT_EQ(mask->m_FloatValues[0], 1);
    EXPECT_EQ(mask->m_IntValues[0], 0);
    DestroyValueArrayMask(other, allocator);
}

TEST(BuiltinValueNames, IdsAreTheNamesCrc32) {
    EXPECT_EQ(GetBuiltinValueID(kBuiltinGravityWeight), 0x7d7fbe84u); // zlib's crc32
    EXPECT_STREQ(GetBuiltinValueName(43), "GravityWeight");
    EXPECT_EQ(GetBuiltinValueID(67), 0x8a28aafdu); // "LeftFoot.WeightT", dot included
    EXPECT_EQ(GetBuiltinValueID(0), 0xbe047a60u);
    EXPECT_EQ(GetBuiltinValueID(102), 0xc233c3b4u);
    EXPECT_EQ(GetBuiltinValueID(43), GetBuiltinValueID(43));
    // Index 102 still has an ID; one past it the name is null.
    EXPECT_EQ(GetBuiltinValueName(103), nullptr);

    TendrixAllocator allocator(kMemAnimation);
    ValueArrayConstant* c = MakeConstant(
        allocator, {{kFloatType, GetBuiltinValueID(12)}, {kFloatType, GetBuiltinValueID(43)}});
    // Finding entry 1 ties the enumerator to index 43, since the entry was made from the number.
    EXPECT_EQ(FindValueIndex(c, GetBuiltinValueID(kBuiltinGravityWeight)), 1);
    DestroyValueArrayConstant(c, allocator);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

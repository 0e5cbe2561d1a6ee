#pragma once
// Value arrays: every animated or controlling value that is not a bone of a skeleton pose
// (controller parameters, generic curve values, intermediate blend results), held in six
// arrays by kind and described by a ValueArrayConstant; masks of the same shape select the
// values an operation touches. Only the create, copy-constant and destroy operations
// allocate; the rest run every frame without allocating.

#include <cstdint>

#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/OffsetPtr.h"
#include "Animation/Tendrix/ValueArrayConstant.h"
#include "Animation/Tendrix/Xform.h"

namespace tendrix {

// Bools and triggers share m_BoolValues. A value array and its element arrays are one
// allocation, so the self-relative offsets stay short whatever the heap does.
struct ValueArray {
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<math::float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<math::float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<math::float4> m_ScaleValues;
};

// One byte flag (0 or 1) per int, float, position, quaternion and scale value; the bool
// array is always empty (bools and triggers carry no flag).
struct ValueArrayMask {
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

// Constants.
// n fresh entries (ID 0, type ID 0, type kLastType, index 0); null for n = 0.
ValueConstant* AllocateValueConstantArray(uint32_t count, memory::Allocator& allocator);
// Constants made here hold their entries in their own block.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count,
                                             memory::Allocator& allocator);
// Gives an existing record count entries of the type from the allocator; the record and the
// entries must lie within a 32-bit offset of each other (a blob's chained allocator).
void InitValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count,
                            memory::Allocator& allocator);
// The first count entries of source (count is cut to the source's count).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// The position of the first entry with the ID, or -1 (also for a null constant).
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// Value arrays.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
// map holds one source entry (or -1) per destination entry.
void ValueArrayCopyGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                          const ValueArrayConstant& destinationConstant, ValueArray& destination,
                          const int32_t* sourceIndexOfDestination);
// map holds one destination entry (or -1) per source entry.
void ValueArrayCopyScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination,
                           const int32_t* destinationIndexOfSource);
// Bools and triggers are left alone (the mask has no flags for them).
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination,
                          const ValueArrayMask& mask);
// Weighted sum of count >= 1 inputs into the flagged elements of output; returns the
// heaviest input, whose ints are taken. A quaternion sum of length zero gives the identity.
uint32_t ValueArrayBlend(const ValueArray* defaults, ValueArray& output,
                         const ValueArray* const* inputs, const float* weights, uint32_t count,
                         const ValueArrayMask& mask);
// Blends a layer onto output (onto defaults where untouched is set) and clears untouched
// for the elements processed.
void ValueArrayBlendLayer(const ValueArray& defaults, const ValueArray& layer,
                          const ValueArrayMask& layerMask, float weight, int32_t additive,
                          ValueArray& output, ValueArrayMask& untouched);
// values -= reference (quaternions: conj(reference) * values).
void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// values += (first - second) weight (quaternions: values * weighted(conj(second) * first)).
void ValueArrayAddDifference(const ValueArray& first, const ValueArray& second, ValueArray& values,
                             float weight, const ValueArrayMask& mask);

// Masks.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant,
                                     memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
void SetValueArrayMask(ValueArrayMask& mask, bool flag);
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueArrayMask(ValueArrayMask& mask);

} // namespace tendrix

/*
 * Creates, copies, masks, blends and subtracts sets of animation values that are kept in one array
 * per kind. A ValueArrayConstant lists typed entries, each with a slot in the array of its kind;
 * counting the entries by kind sizes both a ValueArray and its ValueArrayMask, so slot i of one
 * matches flag i of the other. Bools and triggers share one array and have no flags in a mask, so
 * the masked operations leave them alone. The blend loops run to the smallest count among their
 * arrays, which keeps sets of different sizes in bounds. Layer blending carries state between
 * calls: the untouched mask says which elements still start from their default.
 */
#include "Animation/Tendrix/ValueArray.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "Animation/Tendrix/XformMath.h"

namespace tendrix {
namespace {

using math::float4;

// Number of slots needed per kind; bools covers triggers too, as both live in the same array.
struct KindCounts {
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
};

// Null gives all zeros, from which the creators build a record with no arrays. Types not listed
// here take no slot. For example, float, trigger, bool, position gives one float, two bools and
// one position.
KindCounts CountKinds(const ValueArrayConstant* constant) {
    KindCounts counts;
    if (constant == nullptr)
        return counts;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i) {
        switch (entries[i].m_Type) {
        case kFloatType:
            ++counts.floats;
            break;
        case kIntType:
            ++counts.ints;
            break;
        case kBoolType:
        case kTriggerType:
            ++counts.bools;
            break;
        case kPositionType:
            ++counts.positions;
            break;
        case kQuaternionType:
            ++counts.quaternions;
            break;
        case kScaleType:
            ++counts.scales;
            break;
        default:
            break;
        }
    }
    return counts;
}

// The mask trick needs a power of two as alignment. For 40 and 16: 40 + 15 = 55, and clearing the
// low four bits gives 48.
uint64_t AlignUp(uint64_t value, uint64_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// Lays out a record followed by its arrays in one block: the four-float arrays first (16-byte
// aligned), then the 4-byte and the 1-byte ones.
struct BlockLayout {
    // Byte offsets from the start of the block. They are 64 bits wide so that the creators can see
    // a total too large for the allocator's 32-bit size before they narrow it.
    uint64_t positions, quaternions, scales, ints, floats, bools, total;
};

// Going from the widest elements to the narrowest keeps every array aligned without padding
// between them. With a header of 40, sizes 16, 4 and 1, and one position, one quaternion, two
// floats and three bools, positions start at 48, quaternions at 64, scales, ints and floats at 80,
// bools at 88, and the total is 91.
BlockLayout Layout(uint64_t header, const KindCounts& c, uint64_t wideSize, uint64_t narrowSize,
                   uint64_t boolSize) {
    BlockLayout l;
    uint64_t at = AlignUp(header, 16);
    l.positions = at;
    at += wideSize * c.positions;
    l.quaternions = at;
    at += wideSize * c.quaternions;
    l.scales = at;
    at += wideSize * c.scales;
    l.ints = at;
    at += narrowSize * c.ints;
    l.floats = at;
    at += narrowSize * c.floats;
    l.bools = at;
    at += boolSize * c.bools;
    l.total = at;
    return l;
}

// An empty array gets null, since its offset is also where the next array starts or where the
// block ends.
template <class T> void Place(OffsetPtr<T>& ptr, uint8_t* base, uint64_t offset, uint32_t count) {
    ptr.Set(count != 0 ? reinterpret_cast<T*>(base + offset) : nullptr);
}

// True for the same types that CountKinds counts, that is, those with an array in ValueArray.
bool IsSlotted(uint32_t type) {
    switch (type) {
    case kFloatType:
    case kIntType:
    case kBoolType:
    case kPositionType:
    case kQuaternionType:
    case kScaleType:
    case kTriggerType:
        return true;
    default:
        return false;
    }
}

// Copies one element of the kind of `type` from slot si of source to slot di of
// destination; slots outside either array are skipped.
void CopySlot(uint32_t type, const ValueArray& source, uint32_t si, ValueArray& destination,
              uint32_t di) {
    switch (type) {
    case kFloatType:
        // Slot numbers come from the entries and not from the array sizes, so both ends are
        // checked before the access.
        if (si < source.m_FloatCount && di < destination.m_FloatCount)
            destination.m_FloatValues[di] = source.m_FloatValues[si];
        break;
    case kIntType:
        if (si < source.m_IntCount && di < destination.m_IntCount)
            destination.m_IntValues[di] = source.m_IntValues[si];
        break;
    case kBoolType:
    case kTriggerType:
        if (si < source.m_BoolCount && di < destination.m_BoolCount)
            destination.m_BoolValues[di] = source.m_BoolValues[si];
        break;
    case kPositionType:
        if (si < source.m_PositionCount && di < destination.m_PositionCount)
            destination.m_PositionValues[di] = source.m_PositionValues[si];
        break;
    case kQuaternionType:
        if (si < source.m_QuaternionCount && di < destination.m_QuaternionCount)
            destination.m_QuaternionValues[di] = source.m_QuaternionValues[si];
        break;
    case kScaleType:
        if (si < source.m_ScaleCount && di < destination.m_ScaleCount)
            destination.m_ScaleValues[di] = source.m_ScaleValues[si];
        break;
    default:
        break;
    }
}

template <class T>
void CopyLeading(const T* source, uint32_t sourceCount, T* destination, uint32_t destinationCount) {
    // Elements of the destination past the shorter count keep their values: five source floats
    // into three copy three, three into five leave the last two alone. The arrays must not
    // overlap, as memcpy requires.
    const uint32_t n = std::min(sourceCount, destinationCount);
    // Arrays of count zero have null pointers here, and memcpy must not be given those.
    if (n != 0)
        std::memcpy(destination, source, sizeof(T) * n);
}

template <class T>
void CopyFlagged(const T* source, T* destination, const uint8_t* flags, uint32_t count) {
    // A non-zero flag byte selects the element; the others in the destination stay as they were.
    for (uint32_t i = 0; i < count; ++i)
        if (flags[i])
            destination[i] = source[i];
}

// The largest count an element-wise loop may use: the output's, cut to the other arrays'.
uint32_t Common(uint32_t a, uint32_t b) {
    return std::min(a, b);
}
uint32_t Common(uint32_t a, uint32_t b, uint32_t c) {
    return std::min(a, std::min(b, c));
}

// normalise(sum), the identity for a sum of length zero.
__m128 NormalizeSum(__m128 sum) {
    const __m128 lengthSq = math::detail::Dot4(sum, sum);
    const __m128 isZero = _mm_cmpeq_ps(lengthSq, _mm_setzero_ps());
    // Picks per lane without a branch: a sum of length zero is replaced by (0, 0, 0, 1), and
    // another sum passes unchanged. _mm_set_ps takes the highest lane first, so its leading 1 is
    // w. The swap must come before the normalisation, which would otherwise work on a zero length.
    const __m128 safe = _mm_or_ps(_mm_andnot_ps(isZero, sum),
                                  _mm_and_ps(isZero, _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f)));
    return math::detail::QuatNormalize(safe);
}

// Hands f the flags and count of one kind at a time. For a kind with no elements the pointer is
// null and the count 0, so f must not touch the flags before it looks at n.
template <class F> void ForEachFlagKind(ValueArrayMask& mask, F&& f) {
    f(mask.m_IntValues.Get(), mask.m_IntCount);
    f(mask.m_FloatValues.Get(), mask.m_FloatCount);
    f(mask.m_PositionValues.Get(), mask.m_PositionCount);
    f(mask.m_QuaternionValues.Get(), mask.m_QuaternionCount);
    f(mask.m_ScaleValues.Get(), mask.m_ScaleCount);
}

// The count passed to f is the smaller of the two masks', so flags of a longer destination past
// that count are left as they are.
template <class F>
void ForEachFlagKindPair(ValueArrayMask& destination, const ValueArrayMask& source, F&& f) {
    f(destination.m_IntValues.Get(), source.m_IntValues.Get(),
      Common(destination.m_IntCount, source.m_IntCount));
    f(destination.m_FloatValues.Get(), source.m_FloatValues.Get(),
      Common(destination.m_FloatCount, source.m_FloatCount));
    f(destination.m_PositionValues.Get(), source.m_PositionValues.Get(),
      Common(destination.m_PositionCount, source.m_PositionCount));
    f(destination.m_QuaternionValues.Get(), source.m_QuaternionValues.Get(),
      Common(destination.m_QuaternionCount, source.m_QuaternionCount));
    f(destination.m_ScaleValues.Get(), source.m_ScaleValues.Get(),
      Common(destination.m_ScaleCount, source.m_ScaleCount));
}

} // namespace

ValueConstant* AllocateValueConstantArray(uint32_t count, memory::Allocator& allocator) {
    return memory::ConstructArray<ValueConstant>(allocator, count);
}

// Fills a record the caller already has, with entries in a heap block of their own;
// DestroyValueArrayConstant tells this case from a shared block by the address.
void InitValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count,
                            memory::Allocator& allocator) {
    constant->m_Count = count;
    ValueConstant* entries = AllocateValueConstantArray(count, allocator);
    constant->m_ValueArray.Set(entries);
    // Position and slot can be the same number because all entries have one type: three floats get
    // the slots 0, 1 and 2.
    for (uint32_t i = 0; i < count && entries != nullptr; ++i) {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    // Other functions trust m_Count and read the entries without a null test, so a failed
    // allocation must leave the record empty.
    if (entries == nullptr)
        constant->m_Count = 0;
}

namespace {

// Distance from a record to entries in the same block. NewConstantBlock places them there, and
// DestroyValueArrayConstant recognises them by it, so both must use this constant.
constexpr uint64_t kEntriesAt = sizeof(ValueArrayConstant);
static_assert(kEntriesAt % alignof(ValueConstant) == 0, "entries follow the record");

// A record and its entries in one block: separate heap blocks can lie further apart than a
// 32-bit offset reaches.
ValueArrayConstant* NewConstantBlock(uint32_t count, memory::Allocator& allocator) {
    // Summed in 64 bits, since a large count would wrap in 32 and yield a block too small for its
    // entries.
    const uint64_t bytes = kEntriesAt + uint64_t(sizeof(ValueConstant)) * count;
    if (bytes > 0xffffffffu)
        return nullptr;
    void* block = allocator.Allocate(static_cast<uint32_t>(bytes), alignof(ValueArrayConstant));
    if (block == nullptr)
        return nullptr;
    auto* constant = new (block) ValueArrayConstant();
    ValueConstant* entries = nullptr;
    // With count 0 the block holds only the record, and the entry pointer stays null.
    if (count != 0) {
        entries = reinterpret_cast<ValueConstant*>(static_cast<uint8_t*>(block) + kEntriesAt);
        for (uint32_t i = 0; i < count; ++i)
            new (entries + i) ValueConstant();
    }
    constant->m_Count = count;
    constant->m_ValueArray.Set(entries);
    return constant;
}

} // namespace

// Makes a constant of count entries of one type, with slots numbered from 0. Returns null if the
// block is too large or cannot be allocated; release the result with DestroyValueArrayConstant.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count,
                                             memory::Allocator& allocator) {
    ValueArrayConstant* constant = NewConstantBlock(count, allocator);
    if (constant == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        constant->m_ValueArray[i].m_Type = type;
        constant->m_ValueArray[i].m_Index = i;
    }
    return constant;
}

// Keeps the leading entries of source, so a smaller count cuts off the tail and a larger one is
// reduced: asking for 10 of 4 entries gives 4. Slots are copied unchanged, not renumbered.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator) {
    count = std::min(count, source.m_Count);
    ValueArrayConstant* constant = NewConstantBlock(count, allocator);
    if (constant == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < count; ++i)
        constant->m_ValueArray[i] = source.m_ValueArray[i];
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator) {
    if (constant == nullptr)
        return;
    // Entries of a constant made here share its block; those InitValueArrayConstant gave a
    // record are their own.
    ValueConstant* entries = constant->m_ValueArray.Get();
    // Entries at exactly this address lie inside the record's block and go with it below; freeing
    // them separately would hand over a pointer into the middle of a block. Separate entries are
    // released first, while the record that points to them still exists.
    if (reinterpret_cast<uint8_t*>(entries) != reinterpret_cast<uint8_t*>(constant) + kEntriesAt)
        memory::Free(entries, allocator);
    allocator.Deallocate(constant);
}

// Linear search that returns the position in the entry list, not the slot. If an ID occurs twice
// the first entry wins; a null or empty constant and an unknown ID give -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id) {
    if (constant == nullptr || constant->m_Count == 0)
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return static_cast<int32_t>(i);
    return -1;
}

// Builds the record and its arrays in one allocation and gives each element a neutral start value.
// Returns null if the size exceeds 32 bits or the allocation fails; the result belongs to the
// caller until DestroyValueArray.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator) {
    const KindCounts c = CountKinds(constant);
    const BlockLayout l = Layout(sizeof(ValueArray), c, sizeof(float4), 4, 1);
    if (l.total > 0xffffffffu)
        return nullptr;
    // Layout aligns offsets relative to the block, so the block itself must start on a 16-byte
    // boundary for the four-float arrays to be aligned in memory.
    void* block = allocator.Allocate(static_cast<uint32_t>(l.total), 16);
    if (block == nullptr)
        return nullptr;
    auto* base = static_cast<uint8_t*>(block);
    auto* values = new (block) ValueArray();
    values->m_BoolCount = c.bools;
    values->m_IntCount = c.ints;
    values->m_FloatCount = c.floats;
    values->m_PositionCount = c.positions;
    values->m_QuaternionCount = c.quaternions;
    values->m_ScaleCount = c.scales;
    Place(values->m_BoolValues, base, l.bools, c.bools);
    Place(values->m_IntValues, base, l.ints, c.ints);
    Place(values->m_FloatValues, base, l.floats, c.floats);
    Place(values->m_PositionValues, base, l.positions, c.positions);
    Place(values->m_QuaternionValues, base, l.quaternions, c.quaternions);
    Place(values->m_ScaleValues, base, l.scales, c.scales);
    for (uint32_t i = 0; i < c.bools; ++i)
        values->m_BoolValues[i] = 0;
    for (uint32_t i = 0; i < c.ints; ++i)
        values->m_IntValues[i] = 0;
    for (uint32_t i = 0; i < c.floats; ++i)
        values->m_FloatValues[i] = 0.0f;
    for (uint32_t i = 0; i < c.positions; ++i)
        new (&values->m_PositionValues[i]) float4(0.0f, 0.0f, 0.0f, 0.0f);
    // The neutral rotation is (0, 0, 0, 1); four zeros would be no rotation at all.
    for (uint32_t i = 0; i < c.quaternions; ++i)
        new (&values->m_QuaternionValues[i]) float4(0.0f, 0.0f, 0.0f, 1.0f);
    // Scales start at one, because a scale of zero would collapse whatever it is applied to.
    for (uint32_t i = 0; i < c.scales; ++i)
        new (&values->m_ScaleValues[i]) float4(1.0f, 1.0f, 1.0f, 1.0f);
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator) {
    if (values == nullptr)
        return;
    // The arrays lie in the same block as the record, so one Deallocate releases them all.
    values->~ValueArray();
    allocator.Deallocate(values);
}

// Copies slot by slot without looking at IDs or types, which gives matching values only if both
// sets number their slots alike. For sets with different entry lists use the gather or scatter
// copy.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination) {
    CopyLeading(source.m_BoolValues.Get(), source.m_BoolCount, destination.m_BoolValues.Get(),
                destination.m_BoolCount);
    CopyLeading(source.m_IntValues.Get(), source.m_IntCount, destination.m_IntValues.Get(),
                destination.m_IntCount);
    CopyLeading(source.m_FloatValues.Get(), source.m_FloatCount, destination.m_FloatValues.Get(),
                destination.m_FloatCount);
    CopyLeading(source.m_PositionValues.Get(), source.m_PositionCount,
                destination.m_PositionValues.Get(), destination.m_PositionCount);
    CopyLeading(source.m_QuaternionValues.Get(), source.m_QuaternionCount,
                destination.m_QuaternionValues.Get(), destination.m_QuaternionCount);
    CopyLeading(source.m_ScaleValues.Get(), source.m_ScaleCount, destination.m_ScaleValues.Get(),
                destination.m_ScaleCount);
}

// The map has one element per destination entry and names the source entry to read, so one source
// value can feed several destinations. A destination entry without a valid source keeps its value.
void ValueArrayCopyGather(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                          const ValueArrayConstant& destinationConstant, ValueArray& destination,
                          const int32_t* sourceIndexOfDestination) {
    const ValueConstant* se = sourceConstant.m_ValueArray.Get();
    const ValueConstant* de = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i) {
        const int32_t j = sourceIndexOfDestination[i];
        if (j < 0 || static_cast<uint32_t>(j) >= sourceConstant.m_Count)
            continue;
        const uint32_t type = de[i].m_Type;
        // Types must be equal, not just stored alike: a trigger is not copied to a bool, although
        // both use the bool array.
        if (se[j].m_Type != type || !IsSlotted(type))
            continue;
        // The map speaks of entries, the arrays of slots, so m_Index translates. In a list of
        // float, position, float, the last entry is number 2 but can have slot 1 among the floats.
        CopySlot(type, source, se[j].m_Index, destination, de[i].m_Index);
    }
}

// The reverse of the gather copy: the map has one element per source entry and names the
// destination entry to write. If two source entries name the same destination, the later one wins.
void ValueArrayCopyScatter(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination,
                           const int32_t* destinationIndexOfSource) {
    const ValueConstant* se = sourceConstant.m_ValueArray.Get();
    const ValueConstant* de = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i) {
        const int32_t j = destinationIndexOfSource[i];
        if (j < 0 || static_cast<uint32_t>(j) >= destinationConstant.m_Count)
            continue;
        const uint32_t type = se[i].m_Type;
        if (de[j].m_Type != type || !IsSlotted(type))
            continue;
        CopySlot(type, source, se[i].m_Index, destination, de[j].m_Index);
    }
}

// Copies only flagged elements of the kinds a mask covers; bools and triggers in the destination
// do not change.
void ValueArrayCopyMasked(const ValueArray& source, ValueArray& destination,
                          const ValueArrayMask& mask) {
    CopyFlagged(source.m_IntValues.Get(), destination.m_IntValues.Get(), mask.m_IntValues.Get(),
                Common(destination.m_IntCount, source.m_IntCount, mask.m_IntCount));
    CopyFlagged(source.m_FloatValues.Get(), destination.m_FloatValues.Get(),
                mask.m_FloatValues.Get(),
                Common(destination.m_FloatCount, source.m_FloatCount, mask.m_FloatCount));
    CopyFlagged(source.m_PositionValues.Get(), destination.m_PositionValues.Get(),
                mask.m_PositionValues.Get(),
                Common(destination.m_PositionCount, source.m_PositionCount, mask.m_PositionCount));
    CopyFlagged(
        source.m_QuaternionValues.Get(), destination.m_QuaternionValues.Get(),
        mask.m_QuaternionValues.Get(),
        Common(destination.m_QuaternionCount, source.m_QuaternionCount, mask.m_QuaternionCount));
    CopyFlagged(source.m_ScaleValues.Get(), destination.m_ScaleValues.Get(),
                mask.m_ScaleValues.Get(),
                Common(destination.m_ScaleCount, source.m_ScaleCount, mask.m_ScaleCount));
}

// Weighted mix of count inputs into the flagged elements of output. Weights are not rescaled: if
// they sum to less than one, defaults fill the gap, and without defaults positions, scales and
// floats come out smaller. Returns the index of the heaviest input, which also supplies the ints.
uint32_t ValueArrayBlend(const ValueArray* defaults, ValueArray& output,
                         const ValueArray* const* inputs, const float* weights, uint32_t count,
                         const ValueArrayMask& mask) {
    // At least one input is required, because the code below reads inputs[0] unconditionally; with
    // asserts compiled out, a count of 0 leaves output unchanged.
    assert(count >= 1);
    if (count == 0)
        return 0;
    // Four-float kinds: a plain weighted sum, or an aligned sum normalised for rotations.
    auto blendWide = [&](OffsetPtr<float4> ValueArray::*values, uint32_t ValueArray::*countOf,
                         OffsetPtr<uint8_t> ValueArrayMask::*flagsOf,
                         uint32_t ValueArrayMask::*flagCountOf, bool rotation) {
        // n shrinks to the smallest count of all arrays read or written here, so output elements
        // past it keep their old values.
        uint32_t n = Common(output.*countOf, mask.*flagCountOf);
        for (uint32_t k = 0; k < count; ++k)
            n = Common(n, inputs[k]->*countOf);
        if (defaults != nullptr)
            n = Common(n, defaults->*countOf);
        const uint8_t* flags = (mask.*flagsOf).Get();
        float4* out = (output.*values).Get();
        for (uint32_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            __m128 acc = _mm_setzero_ps();
            float wsum = 0.0f;
            for (uint32_t k = 0; k < count; ++k) {
                __m128 v = math::Load((inputs[k]->*values)[i]);
                // q and -q are the same rotation, but their plain sum would cancel out. Aligning
                // each input with the running sum keeps them on the same side.
                if (rotation)
                    v = math::detail::QuatAlign(v, acc);
                acc = _mm_add_ps(acc, _mm_mul_ps(v, math::Splat(weights[k])));
                wsum += weights[k];
            }
            // Defaults take the weight the inputs leave over: with 0.5 and 0.25 they enter at
            // 0.25. From a sum of one upwards they are not used, as their weight would be zero or
            // negative.
            if (defaults != nullptr && wsum < 1.0f) {
                __m128 v = math::Load((defaults->*values)[i]);
                if (rotation)
                    v = math::detail::QuatAlign(v, acc);
                acc = _mm_add_ps(acc, _mm_mul_ps(v, math::Splat(1.0f - wsum)));
            }
            // A weighted sum of unit quaternions is in general not of unit length, so rotations
            // are normalised. If all weights are zero and there are no defaults, a rotation
            // becomes the identity, while a position or scale becomes zero.
            out[i] = math::Store(rotation ? NormalizeSum(acc) : acc);
        }
    };
    blendWide(&ValueArray::m_PositionValues, &ValueArray::m_PositionCount,
              &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount, false);
    blendWide(&ValueArray::m_QuaternionValues, &ValueArray::m_QuaternionCount,
              &ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount, true);
    blendWide(&ValueArray::m_ScaleValues, &ValueArray::m_ScaleCount, &ValueArrayMask::m_ScaleValues,
              &ValueArrayMask::m_ScaleCount, false);

    {
        uint32_t n = Common(output.m_FloatCount, mask.m_FloatCount);
        for (uint32_t k = 0; k < count; ++k)
            n = Common(n, inputs[k]->m_FloatCount);
        if (defaults != nullptr)
            n = Common(n, defaults->m_FloatCount);
        for (uint32_t i = 0; i < n; ++i) {
            if (!mask.m_FloatValues[i])
                continue;
            // Same rule as for the wide kinds. Inputs 2 and 6 at weights 0.5 and 0.25 with a
            // default of 4 give 1 + 1.5 + 1 = 3.5.
            float acc = 0.0f, wsum = 0.0f;
            for (uint32_t k = 0; k < count; ++k) {
                acc += inputs[k]->m_FloatValues[i] * weights[k];
                wsum += weights[k];
            }
            if (defaults != nullptr && wsum < 1.0f)
                acc += defaults->m_FloatValues[i] * (1.0f - wsum);
            output.m_FloatValues[i] = acc;
        }
    }

    // Ints cannot be mixed, so they are taken whole from one input. The strict > keeps the first
    // of equals: weights 0.3, 0.4, 0.4 pick index 1. Defaults supply no ints here.
    uint32_t heaviest = 0;
    for (uint32_t k = 1; k < count; ++k)
        if (weights[k] > weights[heaviest])
            heaviest = k;
    const ValueArray& top = *inputs[heaviest];
    CopyFlagged(top.m_IntValues.Get(), output.m_IntValues.Get(), mask.m_IntValues.Get(),
                Common(output.m_IntCount, mask.m_IntCount, top.m_IntCount));
    return heaviest;
}

// Lays one layer over what earlier calls left in output. Call it once per layer, in layer order,
// with the same output and untouched; a set flag in untouched means that the element in output has
// not been written yet. With a default of 2, a first layer of 10 at weight 0.5 gives 6 and clears
// the flag; a second layer of 0 at 0.25 then starts from 6 and gives 4.5.
void ValueArrayBlendLayer(const ValueArray& defaults, const ValueArray& layer,
                          const ValueArrayMask& layerMask, float weight, int32_t additive,
                          ValueArray& output, ValueArrayMask& untouched) {
    // Only the value 1 means additive; any other number makes the layer override.
    const bool isAdditive = additive == 1;
    const __m128 w = math::Splat(weight);
    auto blendWide = [&](OffsetPtr<float4> ValueArray::*values, uint32_t ValueArray::*countOf,
                         OffsetPtr<uint8_t> ValueArrayMask::*flagsOf,
                         uint32_t ValueArrayMask::*flagCountOf, bool rotation) {
        const uint32_t n = std::min({layer.*countOf, layerMask.*flagCountOf, output.*countOf,
                                     untouched.*flagCountOf, defaults.*countOf});
        const uint8_t* flags = (layerMask.*flagsOf).Get();
        uint8_t* fresh = (untouched.*flagsOf).Get();
        float4* out = (output.*values).Get();
        for (uint32_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            // The first layer to reach an element starts from its default, later ones from the
            // result so far. Whatever output held before the first write is not read.
            const __m128 base = math::Load(fresh[i] ? (defaults.*values)[i] : out[i]);
            __m128 v = math::Load((layer.*values)[i]);
            __m128 r;
            if (rotation) {
                // The layer's rotation goes on the right of the base, and the order matters
                // because quaternion products do not commute. It matches ValueArraySub, which
                // stores conj(ref) * v: for unit quaternions, ref * (conj(ref) * v) gives v back.
                if (isAdditive)
                    r = math::detail::QuatMul(base, math::detail::QuatWeight(v, w));
                else if (weight < 1.0f) {
                    // Aligned first so that the linear step goes the short way round, then
                    // normalised, since points on the line between two unit quaternions are
                    // shorter than one.
                    v = math::detail::QuatAlign(v, base);
                    r = NormalizeSum(_mm_add_ps(base, _mm_mul_ps(_mm_sub_ps(v, base), w)));
                } else
                    r = v;
            } else {
                // Additive scales are added like positions, not multiplied, in line with the
                // subtraction in ValueArraySub: base 1 and difference 0.2 at weight 0.5 give 1.1.
                // An override at weight 1 or more takes the layer's value as it is, whereas an
                // additive weight is not capped.
                if (isAdditive)
                    r = _mm_add_ps(base, _mm_mul_ps(v, w));
                else if (weight < 1.0f)
                    r = _mm_add_ps(base, _mm_mul_ps(_mm_sub_ps(v, base), w));
                else
                    r = v;
            }
            out[i] = math::Store(r);
            // Cleared even at weight 0, which is right because an override has then stored the
            // base in output. Elements that no layer flags are never written and keep their flag,
            // so the caller can still tell them apart.
            fresh[i] = 0;
        }
    };
    blendWide(&ValueArray::m_PositionValues, &ValueArray::m_PositionCount,
              &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount, false);
    blendWide(&ValueArray::m_QuaternionValues, &ValueArray::m_QuaternionCount,
              &ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount, true);
    blendWide(&ValueArray::m_ScaleValues, &ValueArray::m_ScaleCount, &ValueArrayMask::m_ScaleValues,
              &ValueArrayMask::m_ScaleCount, false);

    {
        const uint32_t n =
            std::min({layer.m_FloatCount, layerMask.m_FloatCount, output.m_FloatCount,
                      untouched.m_FloatCount, defaults.m_FloatCount});
        for (uint32_t i = 0; i < n; ++i) {
            if (!layerMask.m_FloatValues[i])
                continue;
            // Floats choose their base as the wide kinds do, and the flag is likewise cleared only
            // after the result is stored.
            const float base =
                untouched.m_FloatValues[i] ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
            const float v = layer.m_FloatValues[i];
            float r;
            if (isAdditive)
                r = base + v * weight;
            else if (weight < 1.0f)
                r = v * weight + base * (1.0f - weight);
            else
                r = v;
            output.m_FloatValues[i] = r;
            untouched.m_FloatValues[i] = 0;
        }
    }
    {
        const uint32_t n = std::min({layer.m_IntCount, layerMask.m_IntCount, output.m_IntCount,
                                     untouched.m_IntCount, defaults.m_IntCount});
        for (uint32_t i = 0; i < n; ++i) {
            if (!layerMask.m_IntValues[i])
                continue;
            const int32_t base =
                untouched.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
            // Ints switch instead of blending, for additive layers as well: above 0.5 the layer's
            // value wins, and at exactly 0.5 the base stays. The base is written back because
            // output may not hold it yet when it came from defaults.
            output.m_IntValues[i] = weight > 0.5f ? layer.m_IntValues[i] : base;
            untouched.m_IntValues[i] = 0;
        }
    }
}

// Turns values in place into differences from reference, the form an additive layer expects. Ints
// and unflagged elements stay absolute.
void ValueArraySub(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask) {
    auto subWide = [&](OffsetPtr<float4> ValueArray::*arrays, uint32_t ValueArray::*countOf,
                       OffsetPtr<uint8_t> ValueArrayMask::*flagsOf,
                       uint32_t ValueArrayMask::*flagCountOf, bool rotation) {
        const uint32_t n = Common(values.*countOf, reference.*countOf, mask.*flagCountOf);
        const uint8_t* flags = (mask.*flagsOf).Get();
        float4* out = (values.*arrays).Get();
        for (uint32_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            const __m128 ref = math::Load((reference.*arrays)[i]);
            const __m128 v = math::Load(out[i]);
            // For a unit quaternion the conjugate is the inverse, so this is the rotation that
            // leads from ref to v. Normalising removes the rounding drift of the product.
            out[i] = math::Store(rotation ? math::detail::QuatNormalize(math::detail::QuatMul(
                                                math::detail::QuatConj(ref), v))
                                          : _mm_sub_ps(v, ref));
        }
    };
    subWide(&ValueArray::m_PositionValues, &ValueArray::m_PositionCount,
            &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount, false);
    subWide(&ValueArray::m_QuaternionValues, &ValueArray::m_QuaternionCount,
            &ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount, true);
    subWide(&ValueArray::m_ScaleValues, &ValueArray::m_ScaleCount, &ValueArrayMask::m_ScaleValues,
            &ValueArrayMask::m_ScaleCount, false);
    const uint32_t n = Common(values.m_FloatCount, reference.m_FloatCount, mask.m_FloatCount);
    for (uint32_t i = 0; i < n; ++i)
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] -= reference.m_FloatValues[i];
}

// Adds weight times (first - second) to values in place. A position coordinate of 5 with first 3,
// second 1 and weight 0.5 becomes 6. Ints are not changed.
void ValueArrayAddDifference(const ValueArray& first, const ValueArray& second, ValueArray& values,
                             float weight, const ValueArrayMask& mask) {
    const __m128 t = math::Splat(weight);
    auto addWide = [&](OffsetPtr<float4> ValueArray::*arrays, uint32_t ValueArray::*countOf,
                       OffsetPtr<uint8_t> ValueArrayMask::*flagsOf,
                       uint32_t ValueArrayMask::*flagCountOf, bool rotation) {
        const uint32_t n =
            std::min({values.*countOf, first.*countOf, second.*countOf, mask.*flagCountOf});
        const uint8_t* flags = (mask.*flagsOf).Get();
        float4* out = (values.*arrays).Get();
        for (uint32_t i = 0; i < n; ++i) {
            if (!flags[i])
                continue;
            const __m128 a = math::Load((first.*arrays)[i]);
            const __m128 b = math::Load((second.*arrays)[i]);
            const __m128 v = math::Load(out[i]);
            __m128 r;
            if (rotation) {
                // The rotation from second to first, in the same convention as ValueArraySub; it
                // is therefore scaled by the weight and multiplied on the right of v.
                const __m128 d = math::detail::QuatMul(math::detail::QuatConj(b), a);
                r = math::detail::QuatNormalize(
                    math::detail::QuatMul(v, math::detail::QuatWeight(d, t)));
            } else
                r = _mm_add_ps(v, _mm_mul_ps(_mm_sub_ps(a, b), t));
            out[i] = math::Store(r);
        }
    };
    addWide(&ValueArray::m_PositionValues, &ValueArray::m_PositionCount,
            &ValueArrayMask::m_PositionValues, &ValueArrayMask::m_PositionCount, false);
    addWide(&ValueArray::m_QuaternionValues, &ValueArray::m_QuaternionCount,
            &ValueArrayMask::m_QuaternionValues, &ValueArrayMask::m_QuaternionCount, true);
    addWide(&ValueArray::m_ScaleValues, &ValueArray::m_ScaleCount, &ValueArrayMask::m_ScaleValues,
            &ValueArrayMask::m_ScaleCount, false);
    const uint32_t n =
        std::min({values.m_FloatCount, first.m_FloatCount, second.m_FloatCount, mask.m_FloatCount});
    // Unflagged floats keep their value, just as in the wide loops above.
    for (uint32_t i = 0; i < n; ++i)
        if (mask.m_FloatValues[i])
            values.m_FloatValues[i] += (first.m_FloatValues[i] - second.m_FloatValues[i]) * weight;
}

// Counts the entries as CreateValueArray does, so a mask and a value set made from one constant
// have equal counts for the kinds they share. All flags start cleared; release the mask with
// DestroyValueArrayMask.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant,
                                     memory::Allocator& allocator) {
    KindCounts c = CountKinds(constant);
    // Without this, Layout would reserve bytes for bool flags that nothing here points to.
    c.bools = 0;
    // Every flag takes one byte whatever its kind, so all element sizes are 1 and the arrays
    // follow each other directly after the aligned header.
    const BlockLayout l = Layout(sizeof(ValueArrayMask), c, 1, 1, 1);
    if (l.total > 0xffffffffu)
        return nullptr;
    void* block = allocator.Allocate(static_cast<uint32_t>(l.total), 16);
    if (block == nullptr)
        return nullptr;
    auto* base = static_cast<uint8_t*>(block);
    auto* mask = new (block) ValueArrayMask();
    mask->m_IntCount = c.ints;
    mask->m_FloatCount = c.floats;
    mask->m_PositionCount = c.positions;
    mask->m_QuaternionCount = c.quaternions;
    mask->m_ScaleCount = c.scales;
    Place(mask->m_IntValues, base, l.ints, c.ints);
    Place(mask->m_FloatValues, base, l.floats, c.floats);
    Place(mask->m_PositionValues, base, l.positions, c.positions);
    Place(mask->m_QuaternionValues, base, l.quaternions, c.quaternions);
    Place(mask->m_ScaleValues, base, l.scales, c.scales);
    // The allocated bytes are not initialised by the record's constructor, so the flags must be
    // cleared, and only after counts and pointers are set, because the call works through them.
    SetValueArrayMask(*mask, false);
    return mask;
}

// As with value sets, the flag arrays share the record's block and are released with it.
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator) {
    if (mask == nullptr)
        return;
    mask->~ValueArrayMask();
    allocator.Deallocate(mask);
}

void SetValueArrayMask(ValueArrayMask& mask, bool flag) {
    ForEachFlagKind(mask, [flag](uint8_t* flags, uint32_t n) {
        // Kinds without elements have a null pointer, which memset must not be given.
        if (n != 0)
            std::memset(flags, flag ? 1 : 0, n);
    });
}

// Copies the flag bytes as they are, while the Or and And versions below write exactly 0 or 1.
void CopyValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachFlagKindPair(destination, source, [](uint8_t* d, const uint8_t* s, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            d[i] = s[i];
    });
}

// Adds the elements of source to the selection. If source is shorter, destination flags past its
// end stay as they are, which is also what a union with nothing would give.
void OrValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachFlagKindPair(destination, source, [](uint8_t* d, const uint8_t* s, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            d[i] = (d[i] || s[i]) ? 1 : 0;
    });
}

// Narrows the selection only within the common count: with five destination flags and three in
// source, flags 3 and 4 keep their values.
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachFlagKindPair(destination, source, [](uint8_t* d, const uint8_t* s, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            d[i] = (d[i] && s[i]) ? 1 : 0;
    });
}

// Any non-zero byte counts as set and becomes 0, so inverting twice restores the selection with
// its bytes reduced to 0 and 1.
void InvertValueArrayMask(ValueArrayMask& mask) {
    ForEachFlagKind(mask, [](uint8_t* flags, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i)
            flags[i] = flags[i] ? 0 : 1;
    });
}

} // namespace tendrix

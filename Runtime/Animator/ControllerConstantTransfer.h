/*
 * One set of field visitors serves three uses: describing the records in a type tree, writing them
 * and reading them. TransferControllerConstant enters through Record, which calls the Fields
 * overload of the type; that overload hands nested records back to Record, RecordPtr, RecordArray
 * or RecordPtrArray, and so on down to the scalars. These helpers pick their branch at compile
 * time from the transfer type, so the order of calls inside a Fields body is the stream layout for
 * reader and writer alike. They share the BlobTransferContext of the transfer, whose allocator
 * supplies the memory for targets and arrays; a null allocator there makes them consume the stream
 * without storing anything.
 */
#pragma once
// The stream form of a controller's constant: the layers, state machines, states,
// transitions, conditions and blend trees below a ControllerConstant, with the parameters
// and their default values. The records are plain data without transfers of their own, so
// they are visited here field by field, depth first in declaration order: an offset pointer
// as its target in place, an array as its int32 count and the elements, bools as one byte,
// and an alignment after a record's last bool. A record the blob lacks is made from the
// transfer's allocator with its defaults (see SetRecordDefaults); without memory a default
// record goes through the stream instead. Counts read are bounded by the bytes left
// (BlobTransfer.h); the reader validates the result before anything evaluates it.

#include <cstdint>
#include <type_traits>

#include "Animation/Tendrix/BlendTree.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animation/Tendrix/ValueArrayConstant.h"

namespace tendrix::controller_blob {

// The type name each record declares in a type tree.
template <class T> struct RecordName;
// The primary template is only declared, so a record type without a line below fails to compile as
// soon as a type tree visits it. Reading and writing never look at the name.
#define TARNWICK_CONTROLLER_RECORD(Type, text)                                                     \
    template <> struct RecordName<Type> { static constexpr const char* kName = text; };
TARNWICK_CONTROLLER_RECORD(animation::ControllerConstant, "ControllerConstant")
TARNWICK_CONTROLLER_RECORD(animation::LayerConstant, "LayerConstant")
TARNWICK_CONTROLLER_RECORD(human::HumanPoseMask, "HumanPoseMask")
TARNWICK_CONTROLLER_RECORD(skeleton::SkeletonMask, "SkeletonMask")
TARNWICK_CONTROLLER_RECORD(skeleton::SkeletonMaskElement, "SkeletonMaskElement")
TARNWICK_CONTROLLER_RECORD(StateMachineConstant, "StateMachineConstant")
TARNWICK_CONTROLLER_RECORD(StateConstant, "StateConstant")
TARNWICK_CONTROLLER_RECORD(LeafInfoConstant, "LeafInfoConstant")
TARNWICK_CONTROLLER_RECORD(TransitionConstant, "TransitionConstant")
TARNWICK_CONTROLLER_RECORD(ConditionConstant, "ConditionConstant")
TARNWICK_CONTROLLER_RECORD(BlendTreeConstant, "BlendTreeConstant")
TARNWICK_CONTROLLER_RECORD(BlendTreeNodeConstant, "BlendTreeNodeConstant")
// The stored data names the 1D record's type after the 2D one.
TARNWICK_CONTROLLER_RECORD(Blend1dDataConstant, "Blend2dDataConstant")
TARNWICK_CONTROLLER_RECORD(Blend2dDataConstant, "Blend2dDataConstant")
TARNWICK_CONTROLLER_RECORD(Vector2Record, "Vector2f")
TARNWICK_CONTROLLER_RECORD(MotionNeighborList, "MotionNeighborList")
TARNWICK_CONTROLLER_RECORD(ValueArray, "ValueArray")
#undef TARNWICK_CONTROLLER_RECORD

// Meta flag of the 2D position element nodes.
inline constexpr uint32_t kVector2MetaFlag = 0x200000;

// The stored defaults of a record made for a missing target; the rest stays zero or null.
template <class T> void SetRecordDefaults(T&) {}
// The plain overloads win over the empty template for their type. They have to stand above
// MakeRecord, Detached and the array helpers: the record types live in other namespaces, so an
// overload added further down would not be found and the empty template would be used without any
// error.
inline void SetRecordDefaults(animation::LayerConstant& layer) {
    animation::SetLayerConstantDefaults(layer);
}
// Speed and foot IK are what differ from a zeroed record: a state made for a missing target runs
// at speed 1 instead of 0 and has its IK flag on.
inline void SetRecordDefaults(StateConstant& state) {
    state.m_Speed = 1.0f;
    state.m_CycleOffset = 0.0f;
    state.m_IKOnFeet = true;
    state.m_Loop = false;
    state.m_Mirror = false;
}
inline void SetRecordDefaults(TransitionConstant& transition) {
    transition.m_Atomic = true;
    transition.m_CanTransitionToSelf = false;
}
inline void SetRecordDefaults(ConditionConstant& condition) {
    condition.m_ConditionMode = 1;
}

// Layers and blend tree nodes come from their own create functions and are returned as those leave
// them; other types are constructed and then given their defaults here. The result can be null
// when there is no memory, which the caller has to test.
template <class T> T* MakeRecord(memory::Allocator& allocator, uint32_t alignment) {
    if constexpr (std::is_same_v<T, animation::LayerConstant>) {
        return animation::CreateLayerConstant(allocator, alignment);
    } else if constexpr (std::is_same_v<T, BlendTreeNodeConstant>) {
        return CreateBlendTreeNodeConstant(allocator, alignment);
    } else {
        T* record = memory::Construct<T>(allocator, alignment);
        if (record != nullptr)
            SetRecordDefaults(*record);
        return record;
    }
}

// Every record's fields, in stream order.
template <class TF> void Fields(TF& t, animation::ControllerConstant& r);
// Declared ahead of Record because its call must see these overloads by ordinary lookup;
// argument-dependent lookup searches the namespaces of the record types, not this one. A new
// record needs its line here, a RecordName and a body below.
template <class TF> void Fields(TF& t, animation::LayerConstant& r);
template <class TF> void Fields(TF& t, human::HumanPoseMask& r);
template <class TF> void Fields(TF& t, skeleton::SkeletonMask& r);
template <class TF> void Fields(TF& t, skeleton::SkeletonMaskElement& r);
template <class TF> void Fields(TF& t, StateMachineConstant& r);
template <class TF> void Fields(TF& t, StateConstant& r);
template <class TF> void Fields(TF& t, LeafInfoConstant& r);
template <class TF> void Fields(TF& t, TransitionConstant& r);
template <class TF> void Fields(TF& t, ConditionConstant& r);
template <class TF> void Fields(TF& t, BlendTreeConstant& r);
template <class TF> void Fields(TF& t, BlendTreeNodeConstant& r);
template <class TF> void Fields(TF& t, Blend1dDataConstant& r);
template <class TF> void Fields(TF& t, Blend2dDataConstant& r);
template <class TF> void Fields(TF& t, Vector2Record& r);
template <class TF> void Fields(TF& t, MotionNeighborList& r);
template <class TF> void Fields(TF& t, ValueArray& r);

// Separates the transfers that carry data from others. For a transfer that is neither a type tree,
// a reader nor a writer, the pointer and record array helpers do nothing.
template <class TF> constexpr bool kMovesBytes = TF::IsReading() || TF::IsWriting();

// A record in place: a named node of the record's type around its fields in a type tree.
template <class T, class TF>
void Record(TF& t, T& record, const char* name, uint32_t metaFlags = 0) {
    // Nesting costs no bytes in the data: outside a type tree the name and flags are dropped and
    // the fields follow directly. A layer's body mask, for example, is just word0 and then word1
    // in the stream.
    if constexpr (blob::kIsTypeTree<TF>) {
        t.BeginTransfer(name, RecordName<T>::kName, &record, metaFlags);
        Fields(t, record);
        t.EndTransfer();
    } else {
        Fields(t, record);
    }
}

// A default record that lives on the stack, streamed to keep the stream in step; nothing is
// allocated meanwhile (a stack address cannot be an offset target).
template <class T, class TF> void Detached(TF& t) {
    // With the allocator hidden, the helpers called for nested records take their own no-memory
    // paths. Reading a detached transition with 3 conditions reads the count 3, runs Detached for
    // each of the 3 conditions and leaves the discarded array empty, so the stream stands just
    // after the transition.
    BlobTransferContext* context = blob::Context(t);
    memory::Allocator* allocator = context != nullptr ? context->allocator : nullptr;
    if (context != nullptr)
        context->allocator = nullptr;
    // Value initialization gives zero counts and null pointers. When writing, nested arrays
    // therefore go out as a count of 0, and nested record pointers come back here as default
    // records of their own.
    T discarded{};
    SetRecordDefaults(discarded);
    Record(t, discarded, "data");
    // Only the outermost call puts a real allocator back; a nested one saved null and restores
    // null. Without this step the records that follow would find no memory either.
    if (context != nullptr)
        context->allocator = allocator;
}

// The stream has no marker for a null pointer: a missing target takes the place of a default
// record. This only ends because no record type reaches itself through pointers; a type that did
// would recurse without end here, in the type tree as well as for null targets.
template <class T, class TF>
void RecordPtr(TF& t, OffsetPtr<T>& pointer, const char* name, uint32_t alignment = 4) {
    if constexpr (blob::kIsTypeTree<TF>) {
        t.BeginTransfer(name, "OffsetPtr", &pointer, 0);
        // The tree is described from a target on the stack, so the pointer itself may be null and
        // is never followed.
        T target{};
        SetRecordDefaults(target);
        Record(t, target, "data");
        t.EndTransfer();
    } else if constexpr (kMovesBytes<TF>) {
        // The test applies to writing too: with an allocator in the context, a null pointer in the
        // constant is given a default target before it is written. A pointer that already has a
        // target keeps it, and reading then overwrites its fields.
        if (pointer.IsNull()) {
            BlobTransferContext* context = blob::Context(t);
            if (context != nullptr && context->allocator != nullptr)
                pointer.Set(MakeRecord<T>(*context->allocator, alignment));
        }
        // Tested again because there may have been no allocator or no memory. The bytes must pass
        // either way, or every later field would be read from the wrong position.
        if (!pointer.IsNull())
            Record(t, *pointer, "data");
        else
            Detached<T>(t);
    }
}

// An array of records in place.
template <class T, class TF>
void RecordArray(TF& t, uint32_t& count, OffsetPtr<T>& data, const char* name,
                 uint32_t alignment = 4, uint32_t elementMetaFlags = 0) {
    // One default element describes the whole array, whatever its count; the element flags have an
    // effect only here.
    if constexpr (blob::kIsTypeTree<TF>) {
        t.BeginTransfer(name, "vector", &count, 0);
        t.BeginArrayTransfer("Array", "Array", nullptr, 0);
        T element{};
        SetRecordDefaults(element);
        Record(t, element, "data", elementMetaFlags);
        t.EndArrayTransfer();
        t.EndTransfer();
    } else if constexpr (TF::IsWriting()) {
        // A count without data is written as 0, so the stored count matches the elements that
        // follow. A count of 5 with a null pointer stores 0 and no elements.
        const uint32_t stored = data.IsNull() ? 0 : count;
        t.GetCachedWriter().WriteValue(static_cast<int32_t>(stored));
        for (uint32_t i = 0; i < stored; ++i)
            Record(t, data[i], "data");
    } else if constexpr (TF::IsReading()) {
        const uint32_t stored = blob::ReadCount<T>(t, name);
        BlobTransferContext* context = blob::Context(t);
        T* items = nullptr;
        // A stored count of 0 allocates nothing and ends as a null pointer with count 0.
        if (stored != 0 && context != nullptr && context->allocator != nullptr)
            items = memory::ConstructArray<T>(*context->allocator, stored, alignment);
        // The loop runs over the stored count even when there is no array to fill, since the
        // elements still have to be read past.
        for (uint32_t i = 0; i < stored; ++i) {
            if (items != nullptr) {
                // Defaults go in before the fields are read, so they never replace a value from
                // the stream.
                SetRecordDefaults(items[i]);
                Record(t, items[i], "data");
            } else {
                Detached<T>(t);
            }
        }
        // Whatever the pointer held before is replaced, unlike in RecordPtr, which reuses an
        // existing target.
        data.Set(items);
        // The count drops to 0 together with the missing array, which keeps the rule that a count
        // above 0 has data behind it. With 3 elements stored and no memory, the result is null and
        // 0.
        count = items != nullptr ? stored : 0;
    }
}

// An array of offset pointers to records, each streamed as its target.
template <class T, class TF>
void RecordPtrArray(TF& t, uint32_t& count, OffsetPtr<OffsetPtr<T>>& data, const char* name) {
    // The element pointer stays null; RecordPtr describes its target from a default record.
    if constexpr (blob::kIsTypeTree<TF>) {
        t.BeginTransfer(name, "vector", &count, 0);
        t.BeginArrayTransfer("Array", "Array", nullptr, 0);
        OffsetPtr<T> element;
        RecordPtr(t, element, "data");
        t.EndArrayTransfer();
        t.EndTransfer();
    } else if constexpr (TF::IsWriting()) {
        const uint32_t stored = data.IsNull() ? 0 : count;
        t.GetCachedWriter().WriteValue(static_cast<int32_t>(stored));
        // A null element is not skipped: RecordPtr writes a default record for it, so the number
        // of records equals the stored count.
        for (uint32_t i = 0; i < stored; ++i)
            RecordPtr(t, data[i], "data");
    } else if constexpr (TF::IsReading()) {
        // The count is read for the record type and not for the pointer, because the stream holds
        // the targets themselves.
        const uint32_t stored = blob::ReadCount<T>(t, name);
        BlobTransferContext* context = blob::Context(t);
        OffsetPtr<T>* items = nullptr;
        if (stored != 0 && context != nullptr && context->allocator != nullptr)
            items = memory::ConstructArray<OffsetPtr<T>>(*context->allocator, stored, 4);
        // The pointer array and its targets are separate allocations. If the array was made but a
        // target could not be, that record is read past and its slot stays null while the count
        // includes it, so users of the array have to test each pointer.
        for (uint32_t i = 0; i < stored; ++i) {
            if (items != nullptr)
                RecordPtr(t, items[i], "data");
            else
                Detached<T>(t);
        }
        data.Set(items);
        count = items != nullptr ? stored : 0;
    }
}

// The bool slots of a value array: bytes, declared as bools.
template <class TF>
void BoolArray(TF& t, uint32_t& count, OffsetPtr<uint8_t>& data, const char* name) {
    // The slots are uint8_t in memory, so the element is declared through a bool variable to give
    // the tree the bool type.
    if constexpr (blob::kIsTypeTree<TF>) {
        t.BeginTransfer(name, "vector", &count, 0);
        t.BeginArrayTransfer("Array", "Array", nullptr, 0);
        bool element = false;
        t.Transfer(element, "data");
        t.EndArrayTransfer();
        t.EndTransfer();
    } else {
        TransferBlobArray(t, count, data, name, 1);
    }
}

template <class TF> void Fields(TF& t, animation::ControllerConstant& r) {
    RecordPtrArray(t, r.m_LayerCount, r.m_LayerArray, "m_LayerArray");
    RecordPtrArray(t, r.m_StateMachineCount, r.m_StateMachineArray, "m_StateMachineArray");
    // The parameter list has no Fields overload here and goes through the general offset pointer
    // transfer; the default values are a ValueArray, which does have one.
    TransferOffsetPtr(t, r.m_Values, "m_Values", 4);
    RecordPtr(t, r.m_DefaultValues, "m_DefaultValues", 4);
}

template <class TF> void Fields(TF& t, animation::LayerConstant& r) {
    t.Transfer(r.m_StateMachineIndex, "m_StateMachineIndex");
    t.Transfer(r.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    Record(t, r.m_BodyMask, "m_BodyMask");
    RecordPtr(t, r.m_SkeletonMask, "m_SkeletonMask");
    t.Transfer(r.m_Binding, "m_Binding");
    // The cast is part of the name string, not an expression. Tidying it would change the field
    // name a type tree declares.
    t.Transfer(r.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    t.Transfer(r.m_DefaultWeight, "m_DefaultWeight");
    t.Transfer(r.m_IKPass, "m_IKPass");
    t.Transfer(r.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    t.Align();
}

template <class TF> void Fields(TF& t, human::HumanPoseMask& r) {
    t.Transfer(r.word0, "word0");
    t.Transfer(r.word1, "word1");
}

// After a read with memory available, a layer that was written without a mask has a mask record
// with count 0, so an empty mask and no mask have to be treated alike.
template <class TF> void Fields(TF& t, skeleton::SkeletonMask& r) {
    RecordArray(t, r.m_Count, r.m_Data, "m_Data");
}

template <class TF> void Fields(TF& t, skeleton::SkeletonMaskElement& r) {
    t.Transfer(r.m_PathHash, "m_PathHash");
    t.Transfer(r.m_Weight, "m_Weight");
}

template <class TF> void Fields(TF& t, StateMachineConstant& r) {
    RecordPtrArray(t, r.m_StateConstantCount, r.m_StateConstantArray, "m_StateConstantArray");
    RecordPtrArray(t, r.m_AnyStateTransitionConstantCount, r.m_AnyStateTransitionConstantArray,
                   "m_AnyStateTransitionConstantArray");
    t.Transfer(r.m_DefaultState, "m_DefaultState");
    t.Transfer(r.m_MotionSetCount, "m_MotionSetCount");
}

template <class TF> void Fields(TF& t, StateConstant& r) {
    RecordPtrArray(t, r.m_TransitionConstantCount, r.m_TransitionConstantArray,
                   "m_TransitionConstantArray");
    // The indices come before the blend trees in the stream, so they cannot be compared with the
    // tree count at this point.
    TransferBlobArray(t, r.m_BlendTreeConstantIndexCount, r.m_BlendTreeConstantIndexArray,
                      "m_BlendTreeConstantIndexArray", 4);
    RecordArray(t, r.m_LeafInfoCount, r.m_LeafInfoArray, "m_LeafInfoArray");
    RecordPtrArray(t, r.m_BlendTreeConstantCount, r.m_BlendTreeConstantArray,
                   "m_BlendTreeConstantArray");
    t.Transfer(r.m_NameID, "m_NameID");
    t.Transfer(r.m_PathID, "m_PathID");
    t.Transfer(r.m_TagID, "m_TagID");
    t.Transfer(r.m_Speed, "m_Speed");
    t.Transfer(r.m_CycleOffset, "m_CycleOffset");
    t.Transfer(r.m_IKOnFeet, "m_IKOnFeet");
    t.Transfer(r.m_Loop, "m_Loop");
    t.Transfer(r.m_Mirror, "m_Mirror");
    // Three one-byte bools end the record, and the alignment keeps the next field from starting in
    // the middle of a word. A bool added to a record needs to stay ahead of its Align.
    t.Align();
}

template <class TF> void Fields(TF& t, LeafInfoConstant& r) {
    TransferBlobArray(t, r.m_Count, r.m_IDArray, "m_IDArray", 4);
    t.Transfer(r.m_IndexOffset, "m_IndexOffset");
}

template <class TF> void Fields(TF& t, TransitionConstant& r) {
    RecordPtrArray(t, r.m_ConditionConstantCount, r.m_ConditionConstantArray,
                   "m_ConditionConstantArray");
    t.Transfer(r.m_DestinationState, "m_DestinationState");
    t.Transfer(r.m_ID, "m_ID");
    t.Transfer(r.m_UserID, "m_UserID");
    t.Transfer(r.m_TransitionDuration, "m_TransitionDuration");
    t.Transfer(r.m_TransitionOffset, "m_TransitionOffset");
    t.Transfer(r.m_Atomic, "m_Atomic");
    t.Transfer(r.m_CanTransitionToSelf, "m_CanTransitionToSelf");
    t.Align();
}

// No bools here, hence no alignment at the end.
template <class TF> void Fields(TF& t, ConditionConstant& r) {
    t.Transfer(r.m_ConditionMode, "m_ConditionMode");
    t.Transfer(r.m_EventID, "m_EventID");
    t.Transfer(r.m_EventThreshold, "m_EventThreshold");
    t.Transfer(r.m_ExitTime, "m_ExitTime");
}

template <class TF> void Fields(TF& t, BlendTreeConstant& r) {
    RecordPtrArray(t, r.m_NodeCount, r.m_NodeArray, "m_NodeArray");
}

template <class TF> void Fields(TF& t, BlendTreeNodeConstant& r) {
    // The version belongs to the node Record has just opened, so it is set before the first field.
    // The data itself carries no version from here, and the fields moved do not depend on it.
    if constexpr (blob::kIsTypeTree<TF>)
        t.SetVersion(2);
    t.Transfer(r.m_BlendType, "m_BlendType");
    t.Transfer(r.m_BlendEventID, "m_BlendEventID");
    t.Transfer(r.m_BlendEventYID, "m_BlendEventYID");
    // Children are integers and not pointers to nodes, which is what keeps this record type from
    // nesting in itself.
    TransferBlobArray(t, r.m_ChildCount, r.m_ChildIndices, "m_ChildIndices", 4);
    // Both data records are streamed whatever the blend type is. A node without 2D data still
    // writes five empty arrays, and after a read with memory available both pointers are set, so
    // null does not tell which kind a node is; m_BlendType has to be used.
    RecordPtr(t, r.m_Blend1dData, "m_Blend1dData");
    RecordPtr(t, r.m_Blend2dData, "m_Blend2dData");
    t.Transfer(r.m_ClipID, "m_ClipID");
    t.Transfer(r.m_ClipIndex, "m_ClipIndex");
    t.Transfer(r.m_Duration, "m_Duration");
    t.Transfer(r.m_CycleOffset, "m_CycleOffset");
    t.Transfer(r.m_Mirror, "m_Mirror");
    t.Align();
}

template <class TF> void Fields(TF& t, Blend1dDataConstant& r) {
    TransferBlobArray(t, r.m_ChildThresholdCount, r.m_ChildThresholdArray, "m_ChildThresholdArray",
                      4);
}

// Each array carries its own count, and nothing here compares them with one another. The flag goes
// to the elements of the two Vector2Record arrays only.
template <class TF> void Fields(TF& t, Blend2dDataConstant& r) {
    RecordArray(t, r.m_ChildPositionCount, r.m_ChildPositionArray, "m_ChildPositionArray", 4,
                kVector2MetaFlag);
    TransferBlobArray(t, r.m_ChildMagnitudeCount, r.m_ChildMagnitudeArray, "m_ChildMagnitudeArray",
                      4);
    RecordArray(t, r.m_ChildPairVectorCount, r.m_ChildPairVectorArray, "m_ChildPairVectorArray", 4,
                kVector2MetaFlag);
    TransferBlobArray(t, r.m_ChildPairAvgMagInvCount, r.m_ChildPairAvgMagInvArray,
                      "m_ChildPairAvgMagInvArray", 4);
    RecordArray(t, r.m_ChildNeighborListCount, r.m_ChildNeighborListArray,
                "m_ChildNeighborListArray");
}

template <class TF> void Fields(TF& t, Vector2Record& r) {
    t.Transfer(r.x, "x");
    t.Transfer(r.y, "y");
}

// These records sit in place inside the neighbor list array of the 2D data, so each element brings
// a count and indices of its own and elements differ in stored size.
template <class TF> void Fields(TF& t, MotionNeighborList& r) {
    TransferBlobArray(t, r.m_NeighborCount, r.m_NeighborArray, "m_NeighborArray", 4);
}

// The bool array is followed by two alignments, the second adding nothing.
template <class TF> void Fields(TF& t, ValueArray& r) {
    // An odd number of bools would leave the int count off its boundary, so the alignment has to
    // come right after this array.
    BoolArray(t, r.m_BoolCount, r.m_BoolValues, "m_BoolValues");
    t.Align();
    t.Align();
    TransferBlobArray(t, r.m_IntCount, r.m_IntValues, "m_IntValues", 4);
    TransferBlobArray(t, r.m_FloatCount, r.m_FloatValues, "m_FloatValues", 4);
    TransferBlobArray(t, r.m_PositionCount, r.m_PositionValues, "m_PositionValues", 16);
    TransferBlobArray(t, r.m_QuaternionCount, r.m_QuaternionValues, "m_QuaternionValues", 16);
    TransferBlobArray(t, r.m_ScaleCount, r.m_ScaleValues, "m_ScaleValues", 16);
}

} // namespace tendrix::controller_blob

namespace tendrix::animation {

// The whole constant under the given field name; a ControllerConstant in a type tree.
template <class TF>
void TransferControllerConstant(TF& transfer, ControllerConstant& constant, const char* name) {
    // The name reaches only a type tree, where it labels the root node; in the data the constant
    // starts directly with its layer count.
    controller_blob::Record(transfer, constant, name);
}

} // namespace tendrix::animation

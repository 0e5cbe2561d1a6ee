// The animator's runtime records per avatar kind (none, generic with a root motion bone,
// human): which poses, motion results and human poses each record holds, the index arrays
// of a built avatar constant, layer weights and parameter values from the controller,
// parameter flag bytes, and every part freed again (the heap allocator's leaks show).
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimatorRecords.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace tendrix::animation;

// Builds a single chain of nodes in which each node's parent is the one before it. The IDs {0, 11,
// 12, 13} give the parents -1, 0, 1 and 2, where -1 marks the root. A node's index is the position
// of its ID in the list, which the index array checks rely on. Skeleton, nodes and IDs come from
// the same allocator, since the skeleton reaches its arrays through offsets.
skeleton::Skeleton* MakeSkeleton(memory::Allocator& chain, std::initializer_list<uint32_t> ids) {
    auto* s = memory::Construct<skeleton::Skeleton>(chain);
    const auto n = static_cast<uint32_t>(ids.size());
    auto* nodes = memory::ConstructArray<skeleton::Node>(chain, n);
    auto* idArray = memory::ConstructArray<uint32_t>(chain, n);
    uint32_t i = 0;
    for (uint32_t id : ids) {
        nodes[i].m_ParentId = int32_t(i) - 1;
        idArray[i++] = id;
    }
    s->m_Count = n;
    s->m_Node.Set(nodes);
    s->m_ID.Set(idArray);
    return s;
}

enum class Kind { kNone, kGenericRootMotion, kHuman };

// Supplies small hand-made constants for the three avatar kinds and a controller, from which the
// tests make runtime records. Records and the structure-free avatar come from m_Heap and are given
// back one by one; constants that point at other structures come from m_Chain.
class AnimatorRecordsTest : public ::testing::Test {
protected:
    // Constants pointing at structures share their blob (offsets reach 2 GB at most).
    AvatarConstant* Avatar(Kind kind) {
        math::xform identity;
        switch (kind) {
        case Kind::kNone:
            // With no structures to point at, this constant can live on the heap, unlike the other
            // two kinds. Release has to make the same distinction.
            return BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, identity,
                                       m_Heap);
        case Kind::kGenericRootMotion:
            // The root motion bone is node 3, the one with ID 13. The root motion skeleton holds
            // the IDs 0 and 13, so its second node maps back to that bone.
            return BuildAvatarConstant(MakeSkeleton(m_Chain, {0, 11, 12, 13}), nullptr, nullptr,
                                       nullptr, MakeSkeleton(m_Chain, {0, 13}), 3, identity,
                                       m_Chain);
        case Kind::kHuman: {
            auto* human = memory::Construct<human::Human>(m_Chain, 16);
            human::Human::Construct(*human);
            // The IDs overlap the avatar skeleton {0, 11, 12} only in part: 99 is missing there
            // and 11 is missing here. Both directions of the index mapping therefore have an entry
            // without a partner.
            human->m_Skeleton.Set(MakeSkeleton(m_Chain, {0, 12, 99}));
            return BuildAvatarConstant(MakeSkeleton(m_Chain, {0, 11, 12}), nullptr, nullptr, human,
                                       nullptr, -1, identity, m_Chain);
        }
        }
        return nullptr;
    }

    // The kind must be the one given to Avatar, because it selects the allocator that the constant
    // came from.
    void Release(AvatarConstant* constant, Kind kind) {
        if (kind == Kind::kNone)
            FreeAvatarConstant(constant, m_Heap);
        else
            FreeAvatarConstant(constant, m_Chain);
    }

    // Two layers (weights 1 and 0.5) over one state machine of two motion sets; three bool
    // and two trigger parameters and a float one.
    ControllerConstant& Controller(bool withParameters = true) {
        auto* c = memory::Construct<ControllerConstant>(m_Chain, 4);
        c->m_LayerCount = 2;
        c->m_LayerArray.Set(memory::ConstructArray<OffsetPtr<LayerConstant>>(m_Chain, 2, 4));
        const float weights[] = {1.0f, 0.5f};
        for (uint32_t l = 0; l < 2; ++l) {
            auto* layer = memory::Construct<LayerConstant>(m_Chain, 4);
            // Both layers share state machine 0 but use different motion sets of it, layer 0 set 0
            // and layer 1 set 1. Hence one state machine with two motion sets for two layers.
            layer->m_StateMachineIndex = 0;
            layer->m_StateMachineMotionSetIndex = l;
            layer->m_DefaultWeight = weights[l];
            c->m_LayerArray[l].Set(layer);
        }
        auto* machine = memory::Construct<StateMachineConstant>(m_Chain, 4);
        machine->m_MotionSetCount = 2;
        c->m_StateMachineCount = 1;
        c->m_StateMachineArray.Set(
            memory::ConstructArray<OffsetPtr<StateMachineConstant>>(m_Chain, 1, 4));
        c->m_StateMachineArray[0].Set(machine);
        // Without parameters the controller is returned before m_Values and m_DefaultValues are
        // set.
        if (!withParameters)
            return *c;
        const uint32_t types[] = {kBoolType,  kTriggerType, kBoolType,
                                  kFloatType, kTriggerType, kBoolType};
        auto* values = memory::Construct<ValueArrayConstant>(m_Chain, 4);
        // The float type is just a starting value: the loop below gives all six entries their own
        // ID, type and index.
        InitValueArrayConstant(values, kFloatType, 6, m_Chain);
        uint32_t bools = 0;
        for (uint32_t i = 0; i < 6; ++i) {
            values->m_ValueArray[i].m_ID = 100 + i;
            values->m_ValueArray[i].m_Type = types[i];
            // Bools and triggers are numbered together because their values share one array, while
            // the float counts in its own. The six entries get the indices 0, 1, 2, 0, 3 and 4.
            values->m_ValueArray[i].m_Index = types[i] == kFloatType ? 0 : bools++;
        }
        c->m_Values.Set(values);
        auto* defaults = memory::Construct<ValueArray>(m_Chain, 4);
        defaults->m_FloatCount = 1;
        defaults->m_FloatValues.Set(memory::ConstructArray<float>(m_Chain, 1, 4));
        defaults->m_FloatValues[0] = 2.5f;
        // Three bools and two triggers make five values, matching the last index 4 handed out
        // above.
        defaults->m_BoolCount = 5;
        defaults->m_BoolValues.Set(memory::ConstructArray<uint8_t>(m_Chain, 5, 1));
        // Index 2 belongs to the third parameter, the bool with ID 102. It is the one value set
        // here, so a later check can tell it from its neighbours.
        defaults->m_BoolValues[2] = 1;
        c->m_DefaultValues.Set(defaults);
        return *c;
    }

    // Describes two animated values, a position and a float. Both entries are created as
    // positions; the second is then turned into a float and gets index 0, as the first of its own
    // type. One position is left, which the layer checks count.
    ValueArrayConstant* Bindings() {
        ValueArrayConstant* constant = CreateValueArrayConstant(kPositionType, 2, m_Chain);
        constant->m_ValueArray[1].m_Type = kFloatType;
        constant->m_ValueArray[1].m_Index = 0;
        return constant;
    }

    memory::ChainedAllocator m_Chain{16384};
    memory::TendrixAllocator m_Heap{kMemAnimation};
};

TEST_F(AnimatorRecordsTest, RecordsHoldWhatTheAvatarKindNeeds) {
    // The two generic rows use the same avatar and differ in drivesHierarchy alone: when the
    // hierarchy isn't driven, the result gets a skeleton pose as well. The human row has that pose
    // although it drives the hierarchy.
    const struct {
        Kind kind;
        const char* what;
        bool drivesHierarchy;
        int humanSkeletonPoses, rootMotionPoses;
        bool scratchPose, resultSkeletonPose, resultMotion, resultHumanPoses, layerMotion,
            layerPose;
    } cases[] = {
        {Kind::kNone, "no avatar", true, 0, 0, false, false, false, false, false, false},
        {Kind::kGenericRootMotion, "generic, root motion bone", true, 0, 2, false, false, true,
         false, true, false},
        {Kind::kGenericRootMotion, "optimised generic", false, 0, 2, false, true, true, false, true,
         false},
        {Kind::kHuman, "human", true, 3, 0, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        AvatarConstant* avatar = Avatar(c.kind);
        ASSERT_NE(avatar, nullptr) << c.what;
        AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Heap);
        ASSERT_NE(scratch, nullptr);
        // Poses are counted, not just tested for being there, so a record that holds some of its
        // poses but not all of them fails too.
        int human = 0, root = 0;
        for (auto* pose : scratch->m_HumanSkeletonPoses)
            human += pose != nullptr ? 1 : 0;
        for (auto* pose : scratch->m_RootMotionPoses)
            root += pose != nullptr ? 1 : 0;
        EXPECT_EQ(human, c.humanSkeletonPoses) << c.what;
        EXPECT_EQ(root, c.rootMotionPoses) << c.what;
        EXPECT_EQ(scratch->m_HumanPose != nullptr, c.scratchPose) << c.what;

        AvatarResult* result = NewAvatarResult(*avatar, c.drivesHierarchy, m_Heap);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->m_SkeletonPose != nullptr, c.resultSkeletonPose) << c.what;
        EXPECT_EQ(result->m_Motion != nullptr, c.resultMotion) << c.what;
        EXPECT_EQ(result->m_HumanPoses[0] != nullptr, c.resultHumanPoses) << c.what;
        EXPECT_EQ(result->m_HumanPoses[1] != nullptr, c.resultHumanPoses) << c.what;

        const ControllerConstant& controller = Controller();
        ValueArrayConstant* bindings = Bindings();
        memory::ChainedAllocator block(4096);
        // Reserves one block of the computed size for both state records. If StateBlockSize came
        // out too small, the allocator would have to add another block and the comparison of first
        // and last block below would fail.
        block.AddBlock(StateBlockSize(controller, bindings));
        AvatarStateRecord* state = NewAvatarStateRecord(block);
        ControllerStateRecord* controllerState =
            NewControllerStateRecord(controller, *avatar, bindings, block);
        ASSERT_NE(controllerState, nullptr);
        state->m_ControllerMemory.Set(controllerState);
        // Everything stayed in the one block.
        EXPECT_EQ(block.FirstBlock(), block.LastBlock()) << c.what;
        // An assert, since the loop below indexes the layer array up to 1.
        ASSERT_EQ(controllerState->m_LayerCount, 2u);
        for (uint32_t l = 0; l < 2; ++l) {
            const LayerBlendState& blend =
                controllerState->m_InteruptedTransitionsBlendingStateArray[l];
            EXPECT_FALSE(blend.m_DynamicValuesBlending.IsNull());
            // The one position comes from Bindings. Blending values and their mask exist for each
            // avatar kind, while the motion and the human pose depend on the avatar.
            EXPECT_EQ(blend.m_DynamicValuesBlending->m_PositionCount, 1u);
            EXPECT_FALSE(blend.m_DynamicValuesBlendingMask.IsNull());
            EXPECT_EQ(!blend.m_MotionBlending.IsNull(), c.layerMotion) << c.what;
            EXPECT_EQ(!blend.m_HumanPoseBlending.IsNull(), c.layerPose) << c.what;
        }
        // The avatar constant goes last, after the records made from it. The state record has no
        // free call of its own; its memory belongs to block, which is local to this pass of the
        // loop.
        FreeControllerStateRecord(controllerState, block);
        FreeAvatarResult(result, m_Heap);
        FreeAvatarScratch(scratch, m_Heap);
        Release(avatar, c.kind);
    }
}

TEST_F(AnimatorRecordsTest, BuiltConstantsMapTheSkeletons) {
    AvatarConstant* human = Avatar(Kind::kHuman);
    ASSERT_EQ(human->m_HumanSkeletonIndexCount, 3u);
    // Human to avatar: the human IDs {0, 12, 99} are looked up in {0, 11, 12}. ID 0 is at 0, 12 is
    // at 2, and 99 isn't found, which is written as -1.
    EXPECT_EQ(human->m_HumanSkeletonIndexArray[0], 0);
    EXPECT_EQ(human->m_HumanSkeletonIndexArray[1], 2);
    EXPECT_EQ(human->m_HumanSkeletonIndexArray[2], -1);
    ASSERT_EQ(human->m_HumanSkeletonReverseIndexCount, 3u);
    // Avatar to human, the other way round: 0 is at 0, 11 has no human node and gives -1, and 12
    // is at 1.
    EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[0], 0);
    EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[1], -1);
    EXPECT_EQ(human->m_HumanSkeletonReverseIndexArray[2], 1);
    EXPECT_EQ(human->m_RootMotionSkeletonIndexCount, 0u);
    AvatarConstant* generic = Avatar(Kind::kGenericRootMotion);
    ASSERT_EQ(generic->m_RootMotionSkeletonIndexCount, 2u);
    // The root motion skeleton's second node has ID 13, which is node 3 of the avatar skeleton.
    EXPECT_EQ(generic->m_RootMotionSkeletonIndexArray[1], 3);
    EXPECT_EQ(generic->m_HumanSkeletonIndexCount, 0u);
    AvatarConstant* none = Avatar(Kind::kNone);
    EXPECT_TRUE(none->m_AvatarSkeleton.IsNull());
    EXPECT_EQ(none->m_RootMotionBoneIndex, -1);
    EXPECT_EQ(none->m_RootMotionBoneX, math::xform{});
    // This constant alone came from the heap, so it is the one that has to be given back here.
    FreeAvatarConstant(none, m_Heap);
}

TEST_F(AnimatorRecordsTest, ControllerStateStartsFromTheControllerDefaults) {
    const ControllerConstant& controller = Controller();
    AvatarConstant* avatar = Avatar(Kind::kNone);
    memory::ChainedAllocator block(4096);
    // Null bindings are allowed, for a controller without animated values. The size and the record
    // must be asked for with the same bindings, or the block wouldn't match what is put into it.
    block.AddBlock(StateBlockSize(controller, nullptr));
    ControllerStateRecord* state = NewControllerStateRecord(controller, *avatar, nullptr, block);
    const Kind kind = Kind::kNone;
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->m_LayerWeights[0], 1.0f);
    // The weights come from each layer's default weight, so they must differ between the layers to
    // show that they aren't mixed up.
    EXPECT_FLOAT_EQ(state->m_LayerWeights[1], 0.5f);
    ASSERT_EQ(state->m_StateMachineCount, 1u);
    ASSERT_FALSE(state->m_StateMachineMemory[0].IsNull());
    EXPECT_EQ(state->m_StateMachineMemory[0]->m_MotionSetCount, 2u);
    ASSERT_FALSE(state->m_Values.IsNull());
    EXPECT_FLOAT_EQ(state->m_Values->m_FloatValues[0], 2.5f);
    ASSERT_EQ(state->m_Values->m_BoolCount, 5u);
    // The bool at index 2 is the one default that Controller sets. Its neighbour at index 1 must
    // stay 0.
    EXPECT_EQ(state->m_Values->m_BoolValues[2], 1);
    EXPECT_EQ(state->m_Values->m_BoolValues[1], 0);

    AvatarFrameInput* input = NewAvatarFrameInput(m_Heap);
    EXPECT_EQ(input->m_LayerRequests, nullptr);
    // A fresh input has no target, which is stored as index -1 because 0 would be a valid index.
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_FLOAT_EQ(input->m_TargetTime, 1.0f);
    FreeAvatarFrameInput(input, m_Heap);
    // Taken from the same block as the controller state, so there is no separate free call for it.
    AvatarStateRecord* record = NewAvatarStateRecord(block);
    EXPECT_TRUE(record->m_FirstEval);
    EXPECT_FALSE(record->m_SkeletonPoseOutputReady);
    EXPECT_FLOAT_EQ(record->m_PivotWeight, 0.5f);
    Release(avatar, kind);
}

TEST_F(AnimatorRecordsTest, ControllerScratchFollowsTheSetAndTheParameters) {
    for (bool withParameters : {true, false}) {
        const ControllerConstant& controller = Controller(withParameters);
        ControllerAnimationSet* set = CreateAnimationSet(controller, 0, m_Heap);
        ASSERT_NE(set, nullptr);
        // The capacity is set by hand before any scratch is made, because the scratch takes its
        // number of blend slots from the set.
        set->m_BlendCapacity = 4;
        // One set serves all three avatar kinds; what differs between the passes comes from the
        // avatar.
        for (Kind kind : {Kind::kNone, Kind::kGenericRootMotion, Kind::kHuman}) {
            AvatarConstant* avatar = Avatar(kind);
            ControllerScratch* scratch =
                NewControllerScratch(controller, *avatar, *set, Bindings(), m_Heap);
            ASSERT_NE(scratch, nullptr);
            EXPECT_EQ(scratch->m_StateMachineCount, 1u);
            EXPECT_NE(scratch->m_Workspaces[0], nullptr);
            EXPECT_NE(scratch->m_Outputs[0], nullptr);
            EXPECT_NE(scratch->m_MotionSetWeights, nullptr);
            EXPECT_EQ(scratch->m_MotionSetWeights[1], 0.0f);
            ASSERT_NE(scratch->m_BlendSlots, nullptr);
            EXPECT_EQ(scratch->m_BlendSlots->m_Count, 4u);
            EXPECT_NE(scratch->m_BlendSlots->m_Values[3], nullptr);
            // Slots follow the same rule as the layers of the state record: motions for any avatar
            // with root motion or a human, poses for a human only.
            EXPECT_EQ(scratch->m_BlendSlots->m_Motions != nullptr, kind != Kind::kNone);
            EXPECT_EQ(scratch->m_BlendSlots->m_Poses != nullptr, kind == Kind::kHuman);
            EXPECT_EQ(scratch->m_Motion != nullptr, kind != Kind::kNone);
            EXPECT_EQ(scratch->m_Pose != nullptr, kind == Kind::kHuman);
            EXPECT_EQ(scratch->m_ClipRecordCount, 0u);
            ASSERT_NE(scratch->m_ClipRecords, nullptr);
            // Record 7 is the last of the eight. An unused record is marked with -1, since 0 is a
            // real clip and layer index.
            EXPECT_EQ(scratch->m_ClipRecords[7].m_ClipIndex, -1); // 4 slots x 2 layers
            EXPECT_EQ(scratch->m_ClipRecords[7].m_LayerIndex, -1);
            EXPECT_NE(scratch->m_Masks[2], nullptr);
            // The three bools and two triggers have a flag each and the float has none. Without
            // parameters the count is 0 and the array isn't allocated at all.
            EXPECT_EQ(scratch->m_ParameterFlagCount, withParameters ? 5u : 0u);
            EXPECT_EQ(scratch->m_ParameterFlags != nullptr, withParameters);
            EXPECT_EQ(scratch->m_IKFlag, 0);
            FreeControllerScratch(scratch, m_Heap);
            Release(avatar, kind);
        }
        // The set goes after the last scratch sized from it, and back to the heap it was created
        // on.
        DestroyAnimationSet(set, m_Heap);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// The animator's evaluation steps on its records: motion set weights of owning and
// synchronised layers, consumed triggers reading false after the state machine pass, a
// sampled clip into value slots (defaults and mask flags where it animates nothing), start
// and stop values, and single-leaf blends that are copies.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/LayerEvaluation.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;
using namespace tendrix::animation;

// Runs the layer evaluation steps against records built by hand and compares the results with
// numbers that can be worked out on paper. The fixture supplies the memory and two controllers;
// each test adds slots, clips, an avatar and a scratch, ties them together in an
// AnimatorEvaluationBindings where the step needs one, and then calls one stage. The stages nest:
// EvaluateLayerMotions samples a state's leaves into blend slots, EvaluateLayerStates blends the
// states of one layer, and EvaluateControllerLayers puts the layers into the result. Apart from
// the first test, which runs the state machine pass, tests write the state outputs and machine
// memory themselves. The slot constant has to be complete before arrays are made from it, and
// scratch and bindings have to name the same animation set.
constexpr uint32_t kTrigger = 0x7001;
// The controller's second value carries this id and no condition names it, so it acts as the
// control: it starts at 1 beside the trigger and must still be 1 when the trigger has been
// consumed.
constexpr uint32_t kFlag = 0x7002;

// GoogleTest constructs a new fixture for each test, so records made in one test are not seen by
// another. Records taken from m_Chain are left to the fixture and are not freed one by one, while
// what comes from m_Heap is handed back by the test that made it.
class LayerEvaluationTest : public ::testing::Test {
protected:
    // Returns the first of n records taken from the fixture's chain; pointers and references to
    // them can be used until the test ends. Callers keep the matching count field in step with n
    // by hand, as nothing here ties the two together.
    template <class T> T* Make(uint32_t n = 1) { return memory::ConstructArray<T>(m_Chain, n, 16); }

    // One layer over a state machine of one motion set and no states.
    ControllerConstant& OneLayerController() {
        // The returned reference points into m_Chain, so callers may take its address and go on
        // changing the controller. Pointer arrays are attached before their entries are set,
        // because indexing goes through the array that Set has just installed.
        auto* machine = Make<StateMachineConstant>();
        machine->m_MotionSetCount = 1;
        auto* c = Make<ControllerConstant>();
        c->m_StateMachineCount = 1;
        c->m_StateMachineArray.Set(Make<OffsetPtr<StateMachineConstant>>(1));
        c->m_StateMachineArray[0].Set(machine);
        c->m_LayerCount = 1;
        c->m_LayerArray.Set(Make<OffsetPtr<LayerConstant>>(1));
        c->m_LayerArray[0].Set(Make<LayerConstant>());
        c->m_LayerArray[0]->m_StateMachineIndex = 0;
        return *c;
    }

    // One state machine of three motion sets: state 0 goes to state 1 on the trigger at
    // once; layers own set 0, play set 2 (timing not affected) and set 1 (affected, 0.7).
    ControllerConstant& Controller() {
        // The machine, its two states and the three layers are linked by index and by id: layers
        // name the machine and a motion set by index, and the transition's condition names the
        // trigger by the id that the value table repeats further down. Changing one side alone
        // breaks the link.
        auto* machine = Make<StateMachineConstant>();
        machine->m_MotionSetCount = 3;
        machine->m_StateConstantCount = 2;
        machine->m_StateConstantArray.Set(Make<OffsetPtr<StateConstant>>(2));
        for (uint32_t s = 0; s < 2; ++s) {
            auto* state = Make<StateConstant>();
            // The per-state arrays run parallel to the machine's three motion sets, so both counts
            // must stay equal to m_MotionSetCount. Index -1 stands in each set because no blend
            // tree is built: the test of this controller looks at weights, states and values and
            // samples no clip.
            state->m_BlendTreeConstantIndexCount = 3;
            state->m_BlendTreeConstantIndexArray.Set(Make<int32_t>(3));
            for (uint32_t m = 0; m < 3; ++m)
                state->m_BlendTreeConstantIndexArray[m] = -1;
            state->m_LeafInfoCount = 3;
            state->m_LeafInfoArray.Set(Make<LeafInfoConstant>(3));
            state->m_PathID = 500 + s;
            // True for state 1 and false for state 0, so the pass can report feet IK only after
            // the transition has moved the machine on.
            state->m_IKOnFeet = s == 1;
            machine->m_StateConstantArray[s].Set(state);
        }
        auto* condition = Make<ConditionConstant>();
        // The condition refers to its value by id and not by position in the value table. It holds
        // from the first frame, as the defaults below set the trigger to 1, and its destination is
        // state 1.
        condition->m_ConditionMode = kConditionIf;
        condition->m_EventID = kTrigger;
        auto* transition = Make<TransitionConstant>();
        transition->m_ConditionConstantCount = 1;
        transition->m_ConditionConstantArray.Set(Make<OffsetPtr<ConditionConstant>>(1));
        transition->m_ConditionConstantArray[0].Set(condition);
        transition->m_DestinationState = 1;
        StateConstant& first = *machine->m_StateConstantArray[0];
        first.m_TransitionConstantCount = 1;
        first.m_TransitionConstantArray.Set(Make<OffsetPtr<TransitionConstant>>(1));
        first.m_TransitionConstantArray[0].Set(transition);

        auto* c = Make<ControllerConstant>();
        c->m_StateMachineCount = 1;
        c->m_StateMachineArray.Set(Make<OffsetPtr<StateMachineConstant>>(1));
        c->m_StateMachineArray[0].Set(machine);
        // Layer order and motion set order are crossed on purpose of the check: layer 1 plays set
        // 2 and layer 2 plays set 1. Weights stored by layer index instead of set index would give
        // 0 at entry 1 and 0.7 at entry 2, the reverse of what is expected.
        const struct {
            uint32_t set;
            bool affects;
            float weight;
        } layers[] = {{0, false, 1.0f}, {2, false, 0.4f}, {1, true, 0.7f}};
        c->m_LayerCount = 3;
        c->m_LayerArray.Set(Make<OffsetPtr<LayerConstant>>(3));
        for (uint32_t l = 0; l < 3; ++l) {
            auto* layer = Make<LayerConstant>();
            layer->m_StateMachineIndex = 0;
            layer->m_StateMachineMotionSetIndex = layers[l].set;
            layer->m_SyncedLayerAffectsTiming = layers[l].affects;
            layer->m_DefaultWeight = layers[l].weight;
            c->m_LayerArray[l].Set(layer);
        }
        auto* values = Make<ValueArrayConstant>();
        // Both values are created as bools and the first is then retyped as a trigger. It keeps
        // its place in the bool storage, which is why the defaults hold two bools and the test
        // reads the trigger from m_BoolValues[0].
        InitValueArrayConstant(values, kBoolType, 2, m_Chain);
        values->m_ValueArray[0].m_ID = kTrigger;
        values->m_ValueArray[0].m_Type = kTriggerType;
        values->m_ValueArray[1].m_ID = kFlag;
        c->m_Values.Set(values);
        auto* defaults = Make<ValueArray>();
        // The defaults are filled by hand, so their count and order have to follow the value table
        // above: entry 0 is the trigger, entry 1 the plain bool. Both start at 1, so a difference
        // afterwards comes from the state machine pass.
        defaults->m_BoolCount = 2;
        defaults->m_BoolValues.Set(Make<uint8_t>(2));
        defaults->m_BoolValues[0] = 1; // the trigger is set
        defaults->m_BoolValues[1] = 1;
        c->m_DefaultValues.Set(defaults);
        return *c;
    }

    memory::ChainedAllocator m_Chain{65536};
    // Used by the first test alone, which pairs its allocations from here with explicit frees; the
    // other tests pass m_Chain or a local block instead.
    memory::TendrixAllocator m_Heap{kMemAnimation};
};

TEST_F(LayerEvaluationTest, StateMachinePassWeighsMotionSetsAndConsumesTriggers) {
    const ControllerConstant& controller = Controller();
    AvatarConstant* avatar =
        BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::xform{}, m_Heap);
    ControllerAnimationSet* set = CreateAnimationSet(controller, 0, m_Heap);
    memory::ChainedAllocator block(4096);
    // The block is sized before anything is taken from it. StateBlockSize and
    // NewControllerStateRecord must be given the same controller and the same slot constant, here
    // nullptr because there are no value slots, or the reserved size would not describe the record
    // placed in it.
    block.AddBlock(StateBlockSize(controller, nullptr));
    AvatarStateRecord* state = NewAvatarStateRecord(block);
    state->m_ControllerMemory.Set(NewControllerStateRecord(controller, *avatar, nullptr, block));
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Heap);
    scratch->m_ControllerScratch = NewControllerScratch(controller, *avatar, *set, nullptr, m_Heap);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Heap);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Heap);
    input->m_DeltaTime = 0.1f;
    // One request for each of the controller's three layers, left as constructed, so no state
    // change is asked for from outside. The input stores only the raw pointer, so the vector has
    // to live until the last pass has run.
    std::vector<GotoStateInfo> requests(3);
    input->m_LayerRequests = requests.data();

    // Two frames are run with the same records. The trigger is set in the first one only, and the
    // expectations must hold after the second: the machine stays in state 1, and the weights are
    // those of one frame, 0.7 and not a sum of 1.4.
    for (int frame = 0; frame < 2; ++frame)
        EvaluateStateMachinesPass(*avatar, *input, *result, *state, *scratch, controller, *set);

    const float* weights = scratch->m_ControllerScratch->m_MotionSetWeights;
    EXPECT_FLOAT_EQ(weights[0], 1.0f);
    EXPECT_FLOAT_EQ(weights[1], 0.7f); // synchronised, affects timing
    EXPECT_FLOAT_EQ(weights[2], 0.0f); // synchronised, does not
    // The trigger and the machine state persist from frame to frame in the state record, whereas
    // the motion set weights are read from the scratch. The controller's own default values remain
    // the source both records started from.
    const ControllerStateRecord& memory = *state->m_ControllerMemory;
    EXPECT_EQ(memory.m_StateMachineMemory[0]->m_CurrentStateIndex, 1u);
    EXPECT_EQ(memory.m_Values->m_BoolValues[0], 0); // the consumed trigger
    EXPECT_EQ(memory.m_Values->m_BoolValues[1], 1); // the plain bool stays
    EXPECT_TRUE(scratch->m_StateMachineOutput);     // state 1 has IK on its feet

    FreeAvatarFrameInput(input, m_Heap);
    FreeAvatarResult(result, m_Heap);
    // The controller scratch hangs off the avatar scratch, so it is released first, while the
    // pointer to it can still be read. The animation set and the avatar, from which these records
    // were made, go last.
    FreeControllerScratch(scratch->m_ControllerScratch, m_Heap);
    FreeAvatarScratch(scratch, m_Heap);
    // This record came from the local block and goes back there, not to m_Heap. The avatar state
    // record that holds it needs no call of its own here, since the block goes out of scope with
    // the test.
    FreeControllerStateRecord(state->m_ControllerMemory.Get(), block);
    DestroyAnimationSet(set, m_Heap);
    FreeAvatarConstant(avatar, m_Heap);
}

// Slots: one position, rotation and scale, two floats, one object reference.
ValueArrayConstant* Slots(memory::Allocator& chain) {
    // CreateValueArrayConstant gives the six entries one common type, which the loop replaces. The
    // table has to be final before CreateValueArray or CreateValueArrayMask is called with it,
    // since value arrays and masks are laid out from the types found here.
    ValueArrayConstant* c = CreateValueArrayConstant(kFloatType, 6, chain);
    const uint32_t types[] = {kPositionType, kQuaternionType, kScaleType,
                              kFloatType,    kFloatType,      kIntType};
    // The index counts within the entry's own type and not over the whole table: the two floats
    // have 0 and 1, and the integer slot that holds the object reference starts again at 0. A
    // running number would point past the typed arrays.
    const uint32_t index[] = {0, 0, 0, 0, 1, 0};
    for (uint32_t i = 0; i < 6; ++i) {
        c->m_ValueArray[i].m_Type = types[i];
        c->m_ValueArray[i].m_Index = index[i];
    }
    return c;
}

TEST_F(LayerEvaluationTest, SampledCurvesFillTheSlotsTheClipAnimates) {
    ValueArrayConstant* slots = Slots(m_Chain);
    ValueArray* defaults = CreateValueArray(slots, m_Chain);
    // Each default differs from what sampling could give, so the source of a result can be told
    // from its value. The rotation has unit length (0.36 + 0.64 = 1), the second float is 42, and
    // the object slot's 9 separates a default from a failed table lookup, which gives 0.
    defaults->m_QuaternionValues[0] = math::float4(0, 0, 0.6f, 0.8f);
    defaults->m_FloatValues[1] = 42.0f;
    defaults->m_IntValues[0] = 9;
    ValueArray* values = CreateValueArray(slots, m_Chain);
    ValueArrayMask* mask = CreateValueArrayMask(slots, m_Chain);
    ClipOutput* output = CreateClipOutput(8, m_Chain);
    // Curve i holds i + 0.5, so a value names the curve it came from: 3.5 is curve 3. The last
    // curve is replaced just below, because an object curve holds an index into the mapping table
    // and not a value.
    for (uint32_t i = 0; i < 8; ++i)
        output->m_Values[i] = float(i) + 0.5f;
    output->m_Values[7] = 1.0f; // object table entry 1
    const int32_t table[] = {100, 200};
    // Each map entry is the first curve of its slot, or -1 when the clip does not animate the
    // slot. Position takes curves 0 to 2, scale 3 to 5, the first float 6 and the object reference
    // 7, which uses up the eight outputs exactly.
    int16_t position[] = {0}, rotation[] = {-1}, scale[] = {3}, floats[] = {6, -1}, pptr[] = {7};
    AnimationSetClipMaps maps;
    maps.m_PositionIndex = position;
    maps.m_RotationIndex = rotation;
    maps.m_ScaleIndex = scale;
    maps.m_FloatIndex = floats;
    maps.m_PPtrIndex = pptr;
    maps.m_PPtrCurveMapping = table;
    maps.m_PPtrCurveMappingCount = 2;

    // Animated slots take the curves and get mask 1; the others take the default and get mask 0.
    // The position is completed with w = 0 and the scale with w = 1. Object curve 7 holds 1.0,
    // which selects table entry 1 and so the value 200.
    ClipOutputToValues(*defaults, *output, maps, *values, *mask);
    EXPECT_EQ(values->m_PositionValues[0], math::float4(0.5f, 1.5f, 2.5f, 0.0f));
    EXPECT_EQ(values->m_QuaternionValues[0], math::float4(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(values->m_ScaleValues[0], math::float4(3.5f, 4.5f, 5.5f, 1.0f));
    EXPECT_FLOAT_EQ(values->m_FloatValues[0], 6.5f);
    EXPECT_FLOAT_EQ(values->m_FloatValues[1], 42.0f);
    EXPECT_EQ(values->m_IntValues[0], 200);
    EXPECT_EQ(mask->m_PositionValues[0], 1);
    EXPECT_EQ(mask->m_QuaternionValues[0], 0);
    EXPECT_EQ(mask->m_FloatValues[1], 0);
    EXPECT_EQ(mask->m_IntValues[0], 1);
    // An object curve naming no table entry, and a curve index past the output.
    output->m_Values[7] = 5.0f;
    // The maps hold a pointer to this array, so changing the entry changes what the next call
    // reads. The scale needs three curves in a row; starting at 6 it would read curve 8 of an
    // output that ends at 7, and the slot must then count as not animated.
    scale[0] = 6; // needs curves 6..8 of 8
    ClipOutputToValues(*defaults, *output, maps, *values, *mask);
    // Entry 5 does not exist in a table of two, and the result is 0 and not the default 9: the
    // slot does have a curve, but that curve names no object.
    EXPECT_EQ(values->m_IntValues[0], 0);
    EXPECT_EQ(mask->m_ScaleValues[0], 0);

    // Start and stop values of the masked slots.
    auto* clip = Make<ClipMuscleConstant>();
    // There is one delta for each curve, addressed by the same curve numbers as the maps. Curve i
    // runs from i to 10 + i, so the float slot on curve 6 must start at 6 and stop at 16.
    clip->m_ValueArrayDeltaCount = 8;
    clip->m_ValueArrayDelta.Set(Make<ValueDelta>(8));
    for (uint32_t i = 0; i < 8; ++i)
        clip->m_ValueArrayDelta[i] = {float(i), float(10 + i)};
    ValueArray* start = CreateValueArray(slots, m_Chain);
    ValueArray* stop = CreateValueArray(slots, m_Chain);
    // Takes the mask the second sampling left behind. The scale was masked out there, so its map
    // entry, which reaches past the eight deltas, must not be followed.
    ClipStartStopToValues(*clip, maps, *mask, *start, *stop);
    EXPECT_EQ(start->m_PositionValues[0], math::float4(0, 1, 2, 0));
    EXPECT_EQ(stop->m_PositionValues[0], math::float4(10, 11, 12, 0));
    EXPECT_FLOAT_EQ(start->m_FloatValues[0], 6.0f);
    EXPECT_FLOAT_EQ(stop->m_FloatValues[0], 16.0f);
    EXPECT_EQ(stop->m_ScaleValues[0], math::float4(1, 1, 1, 1)); // masked out: as made
}

TEST_F(LayerEvaluationTest, OneLeafAtFullWeightIsACopy) {
    ValueArrayConstant* slots = Slots(m_Chain);
    ValueArray* defaults = CreateValueArray(slots, m_Chain);
    // The default is far from the leaf's 2, so even a tiny share of it shows. At weight 0.999998
    // the blend is 2 x 0.999998 + 10 x 0.000002 = 2.000016, which an exact comparison with 2 tells
    // apart from a copy.
    defaults->m_FloatValues[0] = 10.0f;
    ValueArray* leaf = CreateValueArray(slots, m_Chain);
    leaf->m_FloatValues[0] = 2.0f;
    ValueArrayMask* mask = CreateValueArrayMask(slots, m_Chain);
    SetValueArrayMask(*mask, true);
    const ValueArray* leaves[] = {leaf};
    const struct {
        float weight;
        bool copy;
    } cases[] = {{1.0f, true}, {0.9999995f, true}, {0.999998f, false}, {0.5f, false}};
    for (const auto& c : cases) {
        ValueArray* layer = CreateValueArray(slots, m_Chain);
        // The result is false even where the leaf is copied: it reports that the only leaf already
        // lies in the output record, and no such record is passed here. Callers cannot use it to
        // learn whether a copy took place.
        EXPECT_FALSE(BlendValueArrays(defaults, *mask, leaves, &c.weight, 1, *layer, nullptr,
                                      nullptr, nullptr, false));
        if (c.copy)
            EXPECT_EQ(layer->m_FloatValues[0], 2.0f) << c.weight;
        else
            EXPECT_FLOAT_EQ(layer->m_FloatValues[0], 2.0f * c.weight + 10.0f * (1 - c.weight))
                << c.weight;
        // Both sides are booleans, so the check reads as: the value is exactly 2 if and only if
        // the row expects a copy. It complements the comparisons above, one of which allows
        // rounding.
        EXPECT_NE(layer->m_FloatValues[0] == 2.0f, !c.copy) << c.weight;
        // Written straight into an output record: reported, nothing blended.
        const ValueArray* direct[] = {layer};
        ValueArray* snapshot = CreateValueArray(slots, m_Chain);
        ValueArrayMask* snapshotMask = CreateValueArrayMask(slots, m_Chain);
        ValueArray* target = CreateValueArray(slots, m_Chain);
        // The leaf and the record passed near the end are the same array, which is how a sample
        // written straight into the output is recognised. At full weight the call returns true; at
        // 0.999998 or 0.5 it returns false, because the default still has to be mixed in.
        EXPECT_EQ(BlendValueArrays(defaults, *mask, direct, &c.weight, 1, *target, snapshot,
                                   snapshotMask, layer, false),
                  c.copy)
            << c.weight;
        // Expected for all four weights: the snapshot's mask is filled in even when the call has
        // nothing to blend, so a later user of the snapshot knows which slots it covers.
        EXPECT_EQ(snapshotMask->m_FloatValues[0], 1);
    }
    // No leaf: the defaults under the mask.
    ValueArray* layer = CreateValueArray(slots, m_Chain);
    // With a count of 0 the leaf and weight arrays are not needed and may be null. The mask still
    // marks the slot, and the result is 10, the whole default.
    BlendValueArrays(defaults, *mask, nullptr, nullptr, 0, *layer, nullptr, nullptr, nullptr,
                     false);
    EXPECT_EQ(layer->m_FloatValues[0], 10.0f);

    // Poses and root motions copy a single full-weight leaf too.
    auto* pose = Make<human::HumanPose>();
    human::HumanPose::Construct(*pose);
    pose->m_DoFArray[3] = 0.25f;
    auto* layerPose = Make<human::HumanPose>();
    human::HumanPose::Construct(*layerPose);
    const human::HumanPose* poses[] = {pose};
    // Within the tolerance but not equal to 1. Multiplying 0.25 by it would give about 0.2499999,
    // so the exact comparisons that follow hold only if the leaf is copied and not scaled.
    const float full = 0.9999995f;
    BlendHumanPoses(poses, &full, 1, *layerPose, nullptr);
    EXPECT_EQ(layerPose->m_DoFArray[3], 0.25f);
    auto* motion = Make<ClipRootMotion>();
    ResetClipRootMotion(*motion);
    motion->m_DX.t = math::float4(1, 2, 3, 0);
    auto* layerMotion = Make<ClipRootMotion>();
    ResetClipRootMotion(*layerMotion);
    auto* snapshot = Make<ClipRootMotion>();
    ResetClipRootMotion(*snapshot);
    const ClipRootMotion* motions[] = {motion};
    // The snapshot receives the same step as the layer's motion. A single full-weight leaf must
    // therefore not skip the snapshot, even though there is nothing to mix.
    BlendMotionResults(motions, &full, 1, *layerMotion, snapshot, true, false,
                       human::HumanPoseMask{});
    EXPECT_EQ(layerMotion->m_DX.t, math::float4(1, 2, 3, 0));
    EXPECT_EQ(snapshot->m_DX.t, math::float4(1, 2, 3, 0));

    // No leaf: the neutral pose and motion, not what an earlier layer left in the records.
    BlendHumanPoses(poses, &full, 0, *layerPose, nullptr);
    EXPECT_EQ(layerPose->m_DoFArray[3], 0.0f);
    EXPECT_EQ(layerPose->m_RootX.q, math::float4(0, 0, 0, 1));
    BlendMotionResults(motions, &full, 0, *layerMotion, nullptr, true, false,
                       human::HumanPoseMask{});
    EXPECT_EQ(layerMotion->m_DX.t, math::float4(0, 0, 0, 0));
    EXPECT_EQ(layerMotion->m_DX.q, math::float4(0, 0, 0, 1));
}

TEST_F(LayerEvaluationTest, AClipRecordHoldsBothTimesInTheClipsSeconds) {
    // Events are kept in clip seconds, so the time the clip was at in the last frame is
    // converted like the sample time: a clip of 1 .. 3 s shows where a unit clip would not.
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 1, m_Chain);
    set->m_ValueConstant = slots;
    int16_t positions[] = {0};
    auto* muscle = Make<ClipMuscleConstant>();
    // Constructing in place comes before the fields are assigned. Done after them, it would build
    // the record anew over the times and pointers already stored.
    new (muscle) ClipMuscleConstant();
    muscle->m_StartTime = 1.0f;
    muscle->m_StopTime = 3.0f;
    auto* clip = Make<Clip>();
    clip->m_ConstantClip.dataSize = 3;
    clip->m_ConstantClip.data.Set(Make<float>(3));
    muscle->m_Clip.Set(clip);
    // Clip data and curve maps are two arrays with one common index, the number a leaf uses to
    // name its clip. An entry filled in one and not in the other would sample curves without
    // knowing their slots.
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 3;
    set->m_ClipMaps[0].m_PositionIndex = positions;
    AvatarConstant* avatar = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    // The bindings only point at records owned elsewhere. The scratch made below is built from the
    // same avatar, controller, set and slots, and has to be, since the evaluation indexes its
    // arrays with numbers taken from the bindings.
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    // A reference into the scratch, so the test can write what the state machine pass would
    // normally have left there: the state's times and the leaves to play. EvaluateLayerMotions
    // reads them from this place.
    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    MotionSetOutput& leaves = state.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 1;

    // The clip is 2 s long and starts at 1 s. Forward, 0.25 becomes 1 + 0.25 x 2 = 1.5. Looping,
    // 1.25 wraps to 0.25 and gives 1.5 as well. In reverse the time is counted back from the end,
    // so 0.25 gives 3 - 0.25 x 2 = 2.5.
    const struct {
        bool loop, reverse;
        float previous, now;      // state times, normalised
        float previousTime, time; // clip seconds
    } cases[] = {
        {false, false, 0.25f, 0.5f, 1.5f, 2.0f},
        {true, false, 0.75f, 1.25f, 2.5f, 1.5f}, // wrapped: the record runs backwards in time
        {false, true, 0.25f, 0.5f, 2.5f, 2.0f},  // played in reverse
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.previous);
        muscle->m_LoopTime = row.loop;
        state.m_StatePreviousTime = row.previous;
        state.m_StateTime = row.now;
        // The first three members are the clip index, the leaf's weight and whether it plays in
        // reverse. The leaf is rewritten for each row because the direction belongs to the leaf,
        // while looping belongs to the clip.
        leaves.m_Leaves[0] = {0, 1.0f, row.reverse, false, 0.0f};
        // EvaluateLayerMotions appends to the clip records and leaves clearing them to its caller.
        // Without this reset the second row would find two records, and entry 0 would still be the
        // first row's.
        scratch->m_ControllerScratch->m_ClipRecordCount = 0;
        uint32_t count = 0;
        // The index 0 is the layer, the following flag tells whether it is additive, and the next
        // one picks the current state (true) or the next state (false). The count is passed by
        // reference and advances by the slots filled; the last argument multiplies the leaf
        // weights.
        EvaluateLayerMotions(binding, *input, 0, false, true, count, *scratch, nullptr, *clips,
                             1.0f);
        const ControllerScratch& cs = *scratch->m_ControllerScratch;
        ASSERT_EQ(cs.m_ClipRecordCount, 1u);
        EXPECT_FLOAT_EQ(cs.m_ClipRecords[0].m_PreviousTime, row.previousTime);
        EXPECT_FLOAT_EQ(cs.m_ClipRecords[0].m_Time, row.time);
        EXPECT_EQ(cs.m_ClipRecords[0].m_Reverse, row.reverse);
    }
}

TEST_F(LayerEvaluationTest, StateClipsFillTheNextSlotsWithTheirWeights) {
    // One layer over a machine of one motion set; two clips of three constant curves each
    // (a position) and an entry without muscle data between them.
    ControllerConstant* c = &OneLayerController();

    ControllerAnimationSet* set = CreateAnimationSet(*c, 3, m_Chain);
    set->m_BlendCapacity = 4;
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 2, m_Chain);
    set->m_ValueConstant = slots;
    int16_t positions[] = {0, -1}; // the second position is animated by no clip
    // Clips 0 and 2 get data and clip 1 stays without any, so the clip index and the blend slot
    // index drift apart: clip 2 ends up in slot 1. Clip i holds 10 x i + k, that is (0, 1, 2) and
    // (20, 21, 22), which tells them apart in the results.
    for (uint32_t i : {0u, 2u}) {
        auto* muscle = Make<ClipMuscleConstant>();
        new (muscle) ClipMuscleConstant();
        auto* clip = Make<Clip>();
        clip->m_ConstantClip.dataSize = 3;
        clip->m_ConstantClip.data.Set(Make<float>(3));
        for (uint32_t k = 0; k < 3; ++k)
            clip->m_ConstantClip.data[k] = float(10 * i + k);
        muscle->m_Clip.Set(clip);
        set->m_Set.m_Clips[i].m_Clip = muscle;
        set->m_Set.m_Clips[i].m_CurveCount = 3;
        set->m_ClipMaps[i].m_PositionIndex = positions;
    }
    AvatarConstant* avatar = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    // The second position is animated by neither clip, so a 9 in the result can come only from the
    // defaults.
    binding.defaultValues->m_PositionValues[1] = math::float4(9, 9, 9, 0);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);

    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    state.m_StateTime = 0.25f;
    MotionSetOutput& leaves = state.m_MotionSetOutputArray[0];
    // Three leaves are written by index below. The test stops here if the animation set gave the
    // state a smaller leaf array, before anything is written past its end.
    ASSERT_GE(leaves.m_LeafCapacity, 3u);
    leaves.m_LeafCount = 3;
    leaves.m_Leaves[0] = {0, 0.5f, false, false, 0.0f};
    leaves.m_Leaves[1] = {1, 0.2f, false, false, 0.0f}; // no muscle data: skipped
    leaves.m_Leaves[2] = {2, 0.5f, false, false, 0.0f};

    uint32_t count = 0;
    // The state weight of 0.75 scales each leaf: 0.5 x 0.75 = 0.375. The skipped leaf's share is
    // not handed to the others, so the two weights add up to 0.75 and not to 1.
    EvaluateLayerMotions(binding, *input, 0, false, true, count, *scratch, nullptr, *clips, 0.75f);
    ASSERT_EQ(count, 2u);
    const BlendSlotArrays& slotArrays = *scratch->m_ControllerScratch->m_BlendSlots;
    EXPECT_EQ(slotArrays.m_Values[0]->m_PositionValues[0], math::float4(0, 1, 2, 0));
    EXPECT_EQ(slotArrays.m_Values[1]->m_PositionValues[0], math::float4(20, 21, 22, 0));
    EXPECT_FLOAT_EQ(slotArrays.m_Weights[0], 0.375f);
    EXPECT_FLOAT_EQ(slotArrays.m_Weights[1], 0.375f);
    const ControllerScratch& cs = *scratch->m_ControllerScratch;
    ASSERT_EQ(cs.m_ClipRecordCount, 2u);
    // The record keeps the clip's index in the set, 2, although its sample sits in slot 1. Whoever
    // reads the records later looks the clip up by this number.
    EXPECT_EQ(cs.m_ClipRecords[1].m_ClipIndex, 2);
    EXPECT_EQ(cs.m_ClipRecords[1].m_LayerIndex, 0);
    // Mask 1 collects the slots written by the layer's leaves together, and is not the mask of
    // slot 1. The interrupted blend test further down shows it marked for two positions that come
    // from two different leaves.
    EXPECT_EQ(cs.m_Masks[1]->m_PositionValues[0], 1);

    // The next state has no leaves; layer 0's first leaf goes straight into the output.
    count = 0;
    // A state without leaves leaves the count where it was. The count is therefore the next free
    // slot, which lets the two states of a transition be evaluated one after the other into the
    // same arrays.
    EvaluateLayerMotions(binding, *input, 0, false, false, count, *scratch, nullptr, *clips, 0.25f);
    EXPECT_EQ(count, 0u);
    ValueArray* output = CreateValueArray(slots, m_Chain);
    // The first leaf is sampled into the given output although it weighs 0.5 and another leaf
    // follows. Whether it may stay there as the final value is decided later, by the blend that
    // sees all the weights.
    EvaluateLayerMotions(binding, *input, 0, false, true, count, *scratch, output, *clips, 1.0f);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(output->m_PositionValues[0], math::float4(0, 1, 2, 0));

    // The layer over its states: a transition at 0.25 from clip 0 to clip 2.
    memory::ChainedAllocator block(4096);
    block.AddBlock(StateBlockSize(*c, slots));
    AvatarStateRecord* record = NewAvatarStateRecord(block);
    record->m_ControllerMemory.Set(NewControllerStateRecord(*c, *avatar, slots, block));
    // Bound to the stored machine memory, so the transition flags set through it below are what
    // EvaluateLayerStates reads. The blend factor lives elsewhere, in the scratch's machine
    // output, and both have to be set for a transition to be evaluated.
    StateMachineMemory& memory = *record->m_ControllerMemory->m_StateMachineMemory[0];
    StateMachineOutput& machineOut = *scratch->m_ControllerScratch->m_Outputs[0];
    MotionSetOutput& next = machineOut.m_NextStateOutput.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 1;
    leaves.m_Leaves[0] = {0, 1.0f, false, false, 0.0f};
    next.m_LeafCount = 1;
    next.m_Leaves[0] = {2, 1.0f, false, false, 0.0f};
    // The current state gets 1 - 0.25 and the next state 0.25. Clip 0 holds (0, 1, 2) and clip 2
    // (20, 21, 22), so x is 20 x 0.25 = 5 and z is 2 x 0.75 + 22 x 0.25 = 7.
    machineOut.m_BlendFactor = 0.25f;
    memory.m_InTransition = true;
    bool direct = false;
    EXPECT_EQ(EvaluateLayerStates(binding, *input, 0, *record, *scratch, nullptr, *clips, direct),
              2u);
    EXPECT_FALSE(direct);
    EXPECT_FLOAT_EQ(slotArrays.m_Weights[0], 0.75f);
    EXPECT_FLOAT_EQ(slotArrays.m_Weights[1], 0.25f);
    const math::float4 blended = scratch->m_ControllerScratch->m_Values->m_PositionValues[0];
    EXPECT_FLOAT_EQ(blended.x, 5.0f);
    EXPECT_FLOAT_EQ(blended.z, 7.0f);
    // During a transition the blended values are also stored in the layer's persistent blend
    // state; y is 1 x 0.75 + 21 x 0.25 = 6. If the transition is interrupted, this is the pose the
    // new blend starts from, as the next step relies on.
    const LayerBlendState& snapshot =
        record->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    EXPECT_FLOAT_EQ(snapshot.m_DynamicValuesBlending->m_PositionValues[0].y, 6.0f);

    // Interrupted: the snapshot is leaf 0 at 1 - b, the next state's clip at b.
    memory.m_InInterruptedTransition = true;
    machineOut.m_BlendFactor = 0.5f;
    EXPECT_EQ(EvaluateLayerStates(binding, *input, 0, *record, *scratch, nullptr, *clips, direct),
              2u);
    EXPECT_FLOAT_EQ(scratch->m_ControllerScratch->m_Values->m_PositionValues[0].x, 12.5f);

    // No transition, one clip at full weight on layer 0: left in the output, reported.
    memory.m_InInterruptedTransition = false;
    memory.m_InTransition = false;
    next.m_LeafCount = 0;
    machineOut.m_BlendFactor = 0.0f;
    ValueArray* direct0 = CreateValueArray(slots, m_Chain);
    EXPECT_EQ(EvaluateLayerStates(binding, *input, 0, *record, *scratch, direct0, *clips, direct),
              1u);
    EXPECT_TRUE(direct);
    EXPECT_EQ(direct0->m_PositionValues[0], math::float4(0, 1, 2, 0));

    // The layer loop: layer 0 weighs 1 whatever its stored weight; what no layer writes takes
    // its default.
    record->m_ControllerMemory->m_LayerWeights[0] = 0.3f;
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    result->m_DynamicValues = CreateValueArray(slots, m_Chain);
    EvaluateControllerLayers(binding, *input, *result, *record, *scratch, *clips);
    EXPECT_EQ(result->m_DynamicValues->m_PositionValues[0], math::float4(0, 1, 2, 0));
    EXPECT_EQ(result->m_DynamicValues->m_PositionValues[1], math::float4(9, 9, 9, 0));
    // One record, although the first sampling call above had already left two in this scratch. The
    // count after the layer loop covers the current evaluation alone and does not grow from frame
    // to frame.
    EXPECT_EQ(scratch->m_ControllerScratch->m_ClipRecordCount, 1u);
    // During a transition the layer blends instead of writing straight through.
    next.m_LeafCount = 1;
    machineOut.m_BlendFactor = 0.25f;
    memory.m_InTransition = true;
    EvaluateControllerLayers(binding, *input, *result, *record, *scratch, *clips);
    EXPECT_FLOAT_EQ(result->m_DynamicValues->m_PositionValues[0].x, 5.0f);
    EXPECT_EQ(result->m_DynamicValues->m_PositionValues[1], math::float4(9, 9, 9, 0));
}

TEST_F(LayerEvaluationTest, ALayerWithoutLeavesBlendsToTheNeutralMotionAndPose) {
    // The layer records are shared by the layers: what an earlier layer left in them must
    // not pass for the motion and pose of a layer whose state plays nothing.
    auto* skeleton = Make<skeleton::Skeleton>();
    // One node without a parent is enough of a skeleton here, as the test looks at the motion and
    // pose records and not at bones.
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    auto* human = Make<human::Human>();
    human::Human::Construct(*human);
    human->m_Skeleton.Set(skeleton);
    const struct {
        const char* what;
        human::Human* human;
        int32_t rootBone;
    } cases[] = {{"human", human, -1}, {"generic root bone", nullptr, 0}};
    // The whole set of records is built anew for each row, because the avatar decides what exists:
    // both rows have a motion record, while a pose record is looked at only for the human.
    for (const auto& k : cases) {
        auto* machine = Make<StateMachineConstant>();
        machine->m_MotionSetCount = 1;
        auto* c = Make<ControllerConstant>();
        c->m_StateMachineCount = 1;
        c->m_StateMachineArray.Set(Make<OffsetPtr<StateMachineConstant>>(1));
        c->m_StateMachineArray[0].Set(machine);
        c->m_LayerCount = 1;
        c->m_LayerArray.Set(Make<OffsetPtr<LayerConstant>>(1));
        c->m_LayerArray[0].Set(Make<LayerConstant>());
        c->m_LayerArray[0]->m_StateMachineIndex = 0;
        // All bits are set, so no body part of the pose is masked out and a zero found later comes
        // from the neutral pose and not from the mask.
        c->m_LayerArray[0]->m_BodyMask.word0 = c->m_LayerArray[0]->m_BodyMask.word1 = ~0u;
        ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
        set->m_BlendCapacity = 2;
        ValueArrayConstant* slots = CreateValueArrayConstant(kFloatType, 1, m_Chain);
        set->m_ValueConstant = slots;
        AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, k.human, nullptr,
                                                     k.rootBone, math::xform{}, m_Chain);
        AnimatorEvaluationBindings binding;
        binding.valueConstant = slots;
        binding.defaultValues = CreateValueArray(slots, m_Chain);
        binding.avatar = avatar;
        binding.controller = c;
        binding.animationSet = set;
        AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
        scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
        ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
        AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
        memory::ChainedAllocator block(4096);
        // The block belongs to one pass through the loop. The record placed in it must not be used
        // after the end of the loop body.
        block.AddBlock(StateBlockSize(*c, slots));
        AvatarStateRecord* record = NewAvatarStateRecord(block);
        record->m_ControllerMemory.Set(NewControllerStateRecord(*c, *avatar, slots, block));
        // Neither state has leaves, and the transition flag is set by hand so that the blend also
        // writes the layer's snapshot. Its neutral content is checked below together with the
        // layer records.
        record->m_ControllerMemory->m_StateMachineMemory[0]->m_InTransition = true;

        ControllerScratch& cs = *scratch->m_ControllerScratch;
        ASSERT_NE(cs.m_Motion, nullptr) << k.what;
        // Stands for what an earlier layer wrote: a step of 1 along x here and, for the human,
        // 0.25 in one degree of freedom. A blend that merely returned when it found no leaves
        // would leave both in place.
        cs.m_Motion->m_DX.t = math::float4(1, 0, 0, 0); // an earlier layer's step
        if (k.human != nullptr) {
            ASSERT_NE(cs.m_Pose, nullptr);
            cs.m_Pose->m_DoFArray[3] = 0.25f;
        }
        bool direct = false;
        // No leaves are counted, yet motion and pose must still be written. Zero therefore means
        // nothing was played, not that the records were left untouched.
        EXPECT_EQ(
            EvaluateLayerStates(binding, *input, 0, *record, *scratch, nullptr, *clips, direct), 0u)
            << k.what;
        EXPECT_EQ(cs.m_Motion->m_DX.t, math::float4(0, 0, 0, 0)) << k.what;
        EXPECT_EQ(cs.m_Motion->m_DX.q, math::float4(0, 0, 0, 1)) << k.what;
        const LayerBlendState& snapshot =
            record->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
        // The stored copy matters as much as the layer record: it outlives the frame, so an old
        // step kept here could enter a later interrupted transition. The pointer is checked first
        // because the lines below read through it.
        ASSERT_FALSE(snapshot.m_MotionBlending.IsNull()) << k.what;
        EXPECT_EQ(snapshot.m_MotionBlending->m_DX.t, math::float4(0, 0, 0, 0)) << k.what;
        if (k.human != nullptr) {
            EXPECT_EQ(cs.m_Pose->m_DoFArray[3], 0.0f);
            ASSERT_FALSE(snapshot.m_HumanPoseBlending.IsNull());
            EXPECT_EQ(snapshot.m_HumanPoseBlending->m_DoFArray[3], 0.0f);
        }
    }
}

TEST_F(LayerEvaluationTest, AnInterruptedBlendEntersAsALeafOfWhatItWrote) {
    // Two positions: the interrupted blend wrote position 1 only, the next state's clip
    // animates position 0 only. Position 1 blends out from the snapshot toward its default;
    // position 0 blends in from its default, not from what the snapshot array held there.
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 2, m_Chain);
    set->m_ValueConstant = slots;
    int16_t positions[] = {0, -1};
    auto* muscle = Make<ClipMuscleConstant>();
    new (muscle) ClipMuscleConstant();
    auto* clip = Make<Clip>();
    clip->m_ConstantClip.dataSize = 3;
    clip->m_ConstantClip.data.Set(Make<float>(3));
    for (uint32_t k = 0; k < 3; ++k)
        clip->m_ConstantClip.data[k] = float(2 * k + 2);
    muscle->m_Clip.Set(clip);
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 3;
    set->m_ClipMaps[0].m_PositionIndex = positions;
    AvatarConstant* avatar = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.defaultValues->m_PositionValues[1] = math::float4(10, 10, 10, 0);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    memory::ChainedAllocator block(4096);
    block.AddBlock(StateBlockSize(*c, slots));
    AvatarStateRecord* record = NewAvatarStateRecord(block);
    record->m_ControllerMemory.Set(NewControllerStateRecord(*c, *avatar, slots, block));
    StateMachineMemory& memory = *record->m_ControllerMemory->m_StateMachineMemory[0];
    memory.m_InInterruptedTransition = true;
    LayerBlendState& snapshot =
        record->m_ControllerMemory->m_InteruptedTransitionsBlendingStateArray[0];
    // These two pointers exist only if the record was made with slots, and the test stops here if
    // they do not, before writing through them.
    ASSERT_FALSE(snapshot.m_DynamicValuesBlending.IsNull());
    ASSERT_FALSE(snapshot.m_DynamicValuesBlendingMask.IsNull());
    // The snapshot array holds 100 for position 0 while its mask says that position was not
    // written. Using the number regardless of the mask would give 100 x 0.5 + 2 x 0.5 = 51 where 1
    // is expected.
    snapshot.m_DynamicValuesBlending->m_PositionValues[0] = math::float4(100, 100, 100, 0);
    snapshot.m_DynamicValuesBlending->m_PositionValues[1] = math::float4(50, 50, 50, 0);
    snapshot.m_DynamicValuesBlendingMask->m_PositionValues[0] = 0;
    snapshot.m_DynamicValuesBlendingMask->m_PositionValues[1] = 1;
    StateMachineOutput& out = *scratch->m_ControllerScratch->m_Outputs[0];
    out.m_BlendFactor = 0.5f;
    MotionSetOutput& next = out.m_NextStateOutput.m_MotionSetOutputArray[0];
    next.m_LeafCount = 1;
    next.m_Leaves[0] = {0, 1.0f, false, false, 0.0f};

    bool direct = false;
    // The two leaves are the snapshot and the next state's clip, half each. Position 1 is 50 x 0.5
    // from the snapshot plus 10 x 0.5 from its default, as the clip does not animate it, which
    // makes 30.
    EXPECT_EQ(EvaluateLayerStates(binding, *input, 0, *record, *scratch, nullptr, *clips, direct),
              2u);
    const ControllerScratch& cs = *scratch->m_ControllerScratch;
    // The layer's mask is the union of what the leaves wrote: position 0 comes from the clip and
    // position 1 from the snapshot, so both are marked although neither leaf covers both.
    EXPECT_EQ(cs.m_Masks[1]->m_PositionValues[0], 1);
    EXPECT_EQ(cs.m_Masks[1]->m_PositionValues[1], 1);
    EXPECT_EQ(cs.m_Masks[2]->m_PositionValues[1], 1); // the snapshot mask, as stored
    const math::float4 p0 = cs.m_Values->m_PositionValues[0];
    const math::float4 p1 = cs.m_Values->m_PositionValues[1];
    EXPECT_FLOAT_EQ(p0.x, 1.0f);
    EXPECT_FLOAT_EQ(p0.z, 3.0f);
    EXPECT_FLOAT_EQ(p1.x, 30.0f);
    EXPECT_FLOAT_EQ(p1.y, 30.0f);

    // Not interrupted and the current state plays nothing: the next state weighs 1.
    memory.m_InInterruptedTransition = false;
    EXPECT_EQ(EvaluateLayerStates(binding, *input, 0, *record, *scratch, nullptr, *clips, direct),
              1u);
    EXPECT_FLOAT_EQ(cs.m_BlendSlots->m_Weights[0], 1.0f);
    EXPECT_EQ(cs.m_Masks[1]->m_PositionValues[1], 0);
    EXPECT_FLOAT_EQ(cs.m_Values->m_PositionValues[0].y, 4.0f);
}

TEST_F(LayerEvaluationTest, LoopBlendShiftsValuesByTheCoveredPartOfTheLoop) {
    // One clip holding a position at (1, 2, 3) whose value deltas run from (0, 0, 0) to
    // (4, 0, 8): with loop blending, a quarter into the loop it lies a quarter of the
    // difference back; without, it is left alone.
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 1, m_Chain);
    set->m_ValueConstant = slots;
    int16_t positions[] = {0};
    auto* muscle = Make<ClipMuscleConstant>();
    new (muscle) ClipMuscleConstant();
    auto* clip = Make<Clip>();
    clip->m_ConstantClip.dataSize = 3;
    clip->m_ConstantClip.data.Set(Make<float>(3));
    for (uint32_t k = 0; k < 3; ++k)
        clip->m_ConstantClip.data[k] = float(k + 1);
    muscle->m_Clip.Set(clip);
    // One delta for each of the clip's three curves. Entry 1 is not assigned, and the expected y
    // of 2 relies on its start and stop being equal, so that there is nothing to shift.
    muscle->m_ValueArrayDeltaCount = 3;
    muscle->m_ValueArrayDelta.Set(Make<ValueDelta>(3));
    muscle->m_ValueArrayDelta[0] = {0.0f, 4.0f};
    muscle->m_ValueArrayDelta[2] = {0.0f, 8.0f};
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 3;
    set->m_ClipMaps[0].m_PositionIndex = positions;
    AvatarConstant* avatar = BuildAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    // The time is one full loop plus a quarter, and only the part within the loop counts: x
    // becomes 1 - 0.25 x 4 = 0 and z becomes 3 - 0.25 x 8 = 1. Using 1.25 whole would move them
    // five times as far.
    state.m_StateTime = 1.25f;
    MotionSetOutput& leaves = state.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 1;
    leaves.m_Leaves[0] = {0, 1.0f, false, false, 0.0f};
    const struct {
        bool loopTime, loopBlend;
        math::float4 expected;
    } cases[] = {{true, true, math::float4(0, 2, 1, 0)},
                 {true, false, math::float4(1, 2, 3, 0)},
                 {false, true, math::float4(1, 2, 3, 0)}};
    // The flags are changed on the clip the set already points to, and the next evaluation sees
    // them. The shift needs both loop time and loop blend; with either one off, the sample must
    // come out as stored.
    for (const auto& k : cases) {
        muscle->m_LoopTime = k.loopTime;
        muscle->m_LoopBlend = k.loopBlend;
        uint32_t count = 0;
        EvaluateLayerMotions(binding, *input, 0, false, true, count, *scratch, nullptr, *clips,
                             1.0f);
        ASSERT_EQ(count, 1u);
        const math::float4 v =
            scratch->m_ControllerScratch->m_BlendSlots->m_Values[0]->m_PositionValues[0];
        EXPECT_NEAR(v.x, k.expected.x, 1e-5f) << k.loopTime << k.loopBlend;
        EXPECT_NEAR(v.y, k.expected.y, 1e-5f) << k.loopTime << k.loopBlend;
        EXPECT_NEAR(v.z, k.expected.z, 1e-5f) << k.loopTime << k.loopBlend;
    }
}

TEST_F(LayerEvaluationTest, SlotsTakeTheGravityWeightCurveOrTheLoopFlag) {
    // A generic avatar with a root motion bone; clip 0 has a gravity-weight curve (0.25),
    // clip 1 none but blends its vertical loop position.
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 2, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kFloatType, 1, m_Chain);
    set->m_ValueConstant = slots;
    // Names the float slot that carries the gravity weight. A clip whose map connects a curve to
    // that slot supplies its own weight, so this index and the clip's float map have to be read
    // together.
    set->m_GravityWeightIndex = 0;
    int16_t withCurve[] = {0}, without[] = {-1};
    for (uint32_t i = 0; i < 2; ++i) {
        auto* muscle = Make<ClipMuscleConstant>();
        new (muscle) ClipMuscleConstant();
        auto* clip = Make<Clip>();
        clip->m_ConstantClip.dataSize = 1;
        clip->m_ConstantClip.data.Set(Make<float>(1));
        // Both clips hold 0.25, but clip 1's map gives -1 for the slot, so its curve is not
        // connected. Its expected weight of 1 can then come only from the vertical loop flag set
        // two lines below.
        clip->m_ConstantClip.data[0] = 0.25f;
        muscle->m_Clip.Set(clip);
        muscle->m_LoopBlendPositionY = i == 1;
        set->m_Set.m_Clips[i].m_Clip = muscle;
        set->m_Set.m_Clips[i].m_CurveCount = 1;
        set->m_ClipMaps[i].m_FloatIndex = i == 0 ? withCurve : without;
    }
    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    // Bone index 0 gives this avatar root motion without a human. The test depends on that, as the
    // gravity weight is stored in the slots' motion records, whose array is checked for null
    // before use.
    AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, 0,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    MotionSetOutput& leaves =
        scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 2;
    leaves.m_Leaves[0] = {0, 0.5f, false, false, 0.0f};
    leaves.m_Leaves[1] = {1, 0.5f, false, false, 0.0f};
    uint32_t count = 0;
    EvaluateLayerMotions(binding, *input, 0, false, true, count, *scratch, nullptr, *clips, 1.0f);
    ASSERT_EQ(count, 2u);
    const BlendSlotArrays& slotArrays = *scratch->m_ControllerScratch->m_BlendSlots;
    ASSERT_NE(slotArrays.m_Motions, nullptr);
    // Both weights are read per slot, before any blending, so the leaf weights of 0.5 do not show
    // in them.
    EXPECT_FLOAT_EQ(slotArrays.m_Motions[0]->m_GravityWeight, 0.25f);
    EXPECT_FLOAT_EQ(slotArrays.m_Motions[1]->m_GravityWeight, 1.0f);
}

TEST_F(LayerEvaluationTest, FeetSpeedsAreTheLargestOverTheLeaves) {
    auto* motion = Make<ClipRootMotion>();
    // Puts the previous feet at the origin, against which the distances below are measured.
    ResetClipRootMotion(*motion);
    auto* pose = Make<human::HumanPose>();
    human::HumanPose::Construct(*pose);
    pose->m_GoalArray[0].m_X.t = math::float4(1, 0, 0, 0); // one unit from the previous foot
    math::float4 speeds(0, 0, 0, 0);
    // Speed is distance over time, 1 / 0.5 = 2. The vector is read and written: each channel keeps
    // the larger of its old and its new value, so a caller has to zero it before the first leaf.
    AccumulateFeetSpeeds(*motion, *pose, 0.5f, speeds);
    EXPECT_NEAR(speeds.x, 2.0f, 1e-5f);
    EXPECT_NEAR(speeds.z, 0.0f, 1e-6f);
    // A quarter turn of the right foot about y over 0.5 s; a slower leaf changes nothing.
    pose->m_GoalArray[1].m_X.q = math::float4(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    AccumulateFeetSpeeds(*motion, *pose, 0.5f, speeds);
    EXPECT_NEAR(speeds.w, 3.14159265f, 1e-3f);
    // This leaf would give 0.1 / 0.5 = 0.2, below the 2 already stored, so x must not change.
    pose->m_GoalArray[0].m_X.t = math::float4(0.1f, 0, 0, 0);
    AccumulateFeetSpeeds(*motion, *pose, 0.5f, speeds);
    EXPECT_NEAR(speeds.x, 2.0f, 1e-5f);
    // dt 0 keeps the speeds.
    pose->m_GoalArray[0].m_X.t = math::float4(9, 0, 0, 0);
    AccumulateFeetSpeeds(*motion, *pose, 0.0f, speeds);
    EXPECT_NEAR(speeds.x, 2.0f, 1e-5f);
}

TEST_F(LayerEvaluationTest, AvatarMotionIsCommittedWithTheHumanScaleOnlyForHumans) {
    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    auto* human = Make<human::Human>();
    human::Human::Construct(*human);
    human->m_Skeleton.Set(skeleton);
    human->m_Scale = 2.0f;
    // The factor depends on the avatar's kind: a step of 1 becomes 2 for the human, whose scale is
    // 2, stays 1 for a generic root bone, and leaves the avatar at 0 when it has neither.
    const struct {
        const char* what;
        human::Human* human;
        int32_t rootBone;
        float x;
    } cases[] = {{"human", human, -1, 2.0f},
                 {"generic root bone", nullptr, 0, 1.0f},
                 {"neither", nullptr, -1, 0.0f}};
    for (const auto& c : cases) {
        AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, c.human, nullptr,
                                                     c.rootBone, math::xform{}, m_Chain);
        AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
        AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
        AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
        AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
        // An avatar without human and root bone may have no motion record, so the step is written
        // only where there is one. The commit is still called in that case and must leave the
        // position at 0.
        if (result->m_Motion != nullptr)
            result->m_Motion->m_DX.t = math::float4(1, 0, 0, 0);
        CommitAvatarMotion(*avatar, *input, *result, *state, *scratch);
        EXPECT_FLOAT_EQ(state->m_AvatarX.t.x, c.x) << c.what;
        if (c.human == nullptr)
            continue;
        // Without a controller the human steps still run: equal (zero) foot speeds put the
        // pivot half way, and the first evaluation's step is not corrected.
        AnimatorEvaluationBindings binding;
        // Only the avatar is bound, and the workspaces are empty. The layer loop must therefore
        // get by without a controller, a set or slots and still reach the steps that concern the
        // human's feet.
        binding.avatar = avatar;
        ClipWorkspaces none;
        // Far from the feet, so a correction would show as a step. The motion must come out as
        // zero: the 1 written above is cleared, and the stored pivot adds nothing while the state
        // record is still at its first evaluation.
        state->m_Pivot = math::float4(5, 5, 5, 0);
        EvaluateControllerLayers(binding, *input, *result, *state, *scratch, none);
        EXPECT_FLOAT_EQ(state->m_PivotWeight, 0.5f);
        EXPECT_EQ(result->m_Motion->m_DX.t, math::float4(0, 0, 0, 0));
    }
}

// The first layer weighs 1 whatever its stored layer weight holds, and every value no layer
// wrote takes its default: a leaf copied straight into the output and a blended one alike.
TEST_F(LayerEvaluationTest, TheFirstLayerWeighsOneAndUnwrittenValuesTakeTheDefaults) {
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kFloatType, 2, m_Chain);
    set->m_ValueConstant = slots;
    auto* muscle = Make<ClipMuscleConstant>();
    new (muscle) ClipMuscleConstant();
    auto* clip = Make<Clip>();
    clip->m_ConstantClip.dataSize = 1;
    clip->m_ConstantClip.data.Set(Make<float>(1));
    clip->m_ConstantClip.data[0] = 3.0f;
    muscle->m_Clip.Set(clip);
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 1;
    int16_t floats[] = {0, -1}; // the clip animates slot 0 only
    set->m_ClipMaps[0].m_FloatIndex = floats;

    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    // The three possible sources of a value differ: 1 and 7 are the defaults, 3 is the clip, and
    // the -1 written before each evaluation marks a slot that nobody filled.
    binding.defaultValues->m_FloatValues[0] = 1.0f;
    binding.defaultValues->m_FloatValues[1] = 7.0f;
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    memory::ChainedAllocator block(4096);
    block.AddBlock(StateBlockSize(*c, slots));
    AvatarStateRecord* record = NewAvatarStateRecord(block);
    record->m_ControllerMemory.Set(NewControllerStateRecord(*c, *avatar, slots, block));
    // A stored weight of 0 would silence the layer completely if it were applied, and slot 0 would
    // then end at its default of 1 in both rows.
    record->m_ControllerMemory->m_LayerWeights[0] = 0.0f;
    AvatarResult* result = NewAvatarResult(*avatar, false, m_Chain);
    result->m_DynamicValues = CreateValueArray(slots, m_Chain);
    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    state.m_StateTime = 0.5f;
    MotionSetOutput& leaves = state.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 1;

    // At leaf weight 1 the sample is copied straight through and must be exactly 3. At 0.5 the
    // default takes the rest, 3 x 0.5 + 1 x 0.5 = 2, so the value must lie above 1. Slot 1 must
    // receive its default on both paths.
    for (const float leafWeight : {1.0f, 0.5f}) {
        leaves.m_Leaves[0] = {0, leafWeight, false, false, 0.0f};
        result->m_DynamicValues->m_FloatValues[0] = -1.0f;
        result->m_DynamicValues->m_FloatValues[1] = -1.0f;
        EvaluateControllerLayers(binding, *input, *result, *record, *scratch, *clips);
        const float animated = result->m_DynamicValues->m_FloatValues[0];
        if (leafWeight == 1.0f)
            EXPECT_EQ(animated, 3.0f);
        else
            EXPECT_GT(animated, 1.0f) << "the layer's blend reaches the output at weight 1";
        EXPECT_EQ(result->m_DynamicValues->m_FloatValues[1], 7.0f) << leafWeight;
    }
}

// An additive second layer adds its clip at its layer weight times its motion set's automatic
// weight; at weight 0 the output is what the first layer alone gives.
TEST_F(LayerEvaluationTest, AnAdditiveLayerOfWeightZeroChangesNothing) {
    auto* machine = Make<StateMachineConstant>();
    // One motion set for each of the two layers on a single state machine, so both layers follow
    // the same state and differ only in which set of leaves they play.
    machine->m_MotionSetCount = 2;
    auto* c = Make<ControllerConstant>();
    c->m_StateMachineCount = 1;
    c->m_StateMachineArray.Set(Make<OffsetPtr<StateMachineConstant>>(1));
    c->m_StateMachineArray[0].Set(machine);
    c->m_LayerCount = 2;
    c->m_LayerArray.Set(Make<OffsetPtr<LayerConstant>>(2));
    for (uint32_t l = 0; l < 2; ++l) {
        auto* layer = Make<LayerConstant>();
        layer->m_StateMachineIndex = 0;
        layer->m_StateMachineMotionSetIndex = l;
        // Layer 0 replaces and layer 1 adds. Mode 1 is what makes the second layer's 3 come on top
        // of the first layer's 3 and not in its place.
        layer->m_LayerBlendingMode = l == 1 ? 1 : 0;
        layer->m_DefaultWeight = 1.0f;
        c->m_LayerArray[l].Set(layer);
    }
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kFloatType, 1, m_Chain);
    set->m_ValueConstant = slots;
    auto* muscle = Make<ClipMuscleConstant>();
    new (muscle) ClipMuscleConstant();
    auto* clip = Make<Clip>();
    clip->m_ConstantClip.dataSize = 1;
    clip->m_ConstantClip.data.Set(Make<float>(1));
    clip->m_ConstantClip.data[0] = 3.0f;
    muscle->m_Clip.Set(clip);
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 1;
    int16_t floats[] = {0};
    set->m_ClipMaps[0].m_FloatIndex = floats;

    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, nullptr, nullptr, -1,
                                                 math::xform{}, m_Chain);
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    memory::ChainedAllocator block(4096);
    block.AddBlock(StateBlockSize(*c, slots));
    AvatarStateRecord* record = NewAvatarStateRecord(block);
    record->m_ControllerMemory.Set(NewControllerStateRecord(*c, *avatar, slots, block));
    AvatarResult* result = NewAvatarResult(*avatar, false, m_Chain);
    result->m_DynamicValues = CreateValueArray(slots, m_Chain);
    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    state.m_StateTime = 0.5f;
    // The state has a separate list of leaves for each motion set, and both play clip 0 at full
    // weight. Without the second list layer 1 would have nothing to add, whatever its weight.
    for (uint32_t m = 0; m < 2; ++m) {
        state.m_MotionSetOutputArray[m].m_LeafCount = 1;
        state.m_MotionSetOutputArray[m].m_Leaves[0] = {0, 1.0f, false, false, 0.0f};
    }
    StateMachineMemory& memory = *record->m_ControllerMemory->m_StateMachineMemory[0];
    const struct {
        float layerWeight, automatic, want;
    } cases[] = {{1.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 3.0f}, {1.0f, 1.0f, 6.0f}, {0.5f, 1.0f, 4.5f}};
    for (const auto& k : cases) {
        record->m_ControllerMemory->m_LayerWeights[1] = k.layerWeight;
        memory.m_MotionSetAutoWeightArray[1] = k.automatic;
        // The same result record is used for all rows, so an evaluation has to start from the
        // first layer again; adding to the previous row's output would carry the sum along.
        EvaluateControllerLayers(binding, *input, *result, *record, *scratch, *clips);
        EXPECT_FLOAT_EQ(result->m_DynamicValues->m_FloatValues[0], k.want)
            << k.layerWeight << " x " << k.automatic;
    }
}

// A later layer's pose reaches the base pose only with the root bit of its mask, reaches a
// hand only when the human has that hand, and changes nothing at weight 0; layer 0 is a masked
// copy into both poses.
TEST_F(LayerEvaluationTest, LayerPosesFollowTheMaskTheHandsAndTheWeight) {
    auto* human = Make<human::Human>();
    human::Human::Construct(*human);
    // Only the right hand exists, while the layer's pose sets a value of 1 in both hands. A
    // left-hand value that arrives all the same shows that the human's flags were not consulted,
    // which is allowed for layer 0 alone.
    human->m_HasLeftHand = false;
    human->m_HasRightHand = true;
    auto* layer = Make<human::HumanPose>();
    human::HumanPose::Construct(*layer);
    layer->m_DoFArray[0] = 1.0f;
    layer->m_LeftHandPose.m_DoFArray[0] = 1.0f;
    layer->m_RightHandPose.m_DoFArray[0] = 1.0f;
    human::HumanPoseMask everything;
    everything.word0 = everything.word1 = ~0u;
    human::HumanPoseMask noRoot = everything;
    // Clears bit 0 of the first word, the root bit, and keeps all the others. The body still
    // reaches the layered pose, but no longer the base pose.
    noRoot.word0 &= ~1u;
    const struct {
        const char* what;
        uint32_t layerIndex;
        float weight;
        // The rows refer to the two masks above and do not copy them, so the masks have to be
        // declared before the table and live as long as it does.
        const human::HumanPoseMask& mask;
        float body, left, right, baseBody;
    } cases[] = {
        {"layer 0 copies into both", 0, 0.0f, everything, 1, 1, 1, 1},
        {"without the root bit", 1, 1.0f, noRoot, 1, 0, 1, 0},
        {"with the root bit", 1, 1.0f, everything, 1, 0, 1, 1},
        {"weight 0", 1, 0.0f, everything, 0, 0, 0, 0},
    };
    for (const auto& k : cases) {
        // Both target poses are made anew for each row, so a 1 left by one row cannot satisfy the
        // next.
        auto* pose = Make<human::HumanPose>();
        auto* base = Make<human::HumanPose>();
        human::HumanPose::Construct(*pose);
        human::HumanPose::Construct(*base);
        BlendLayerHumanPose(*human, *layer, k.mask, k.layerIndex, k.weight, false, *pose, *base);
        EXPECT_EQ(pose->m_DoFArray[0], k.body) << k.what;
        EXPECT_EQ(pose->m_LeftHandPose.m_DoFArray[0], k.left) << k.what;
        EXPECT_EQ(pose->m_RightHandPose.m_DoFArray[0], k.right) << k.what;
        EXPECT_EQ(base->m_DoFArray[0], k.baseBody) << k.what;
    }
}

// After the first evaluation the step is moved by the pivot's horizontal travel since last
// frame, scaled by the input's pivot factor; the pivot's height never moves the root.
TEST_F(LayerEvaluationTest, PivotCorrectionMovesTheStepHorizontallyOnly) {
    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 1;
    skeleton->m_Node.Set(Make<skeleton::Node>(1));
    skeleton->m_ID.Set(Make<uint32_t>(1));
    skeleton->m_Node[0].m_ParentId = -1;
    auto* human = Make<human::Human>();
    human::Human::Construct(*human);
    human->m_Skeleton.Set(skeleton);
    human->m_Scale = 2.0f;
    AvatarConstant* avatar =
        BuildAvatarConstant(skeleton, nullptr, nullptr, human, nullptr, -1, math::xform{}, m_Chain);
    AvatarResult* result = NewAvatarResult(*avatar, true, m_Chain);
    ASSERT_NE(result->m_Motion, nullptr);
    AvatarStateRecord* state = NewAvatarStateRecord(m_Chain);
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    input->m_FeetPivotActive = 0.5f;
    AnimatorEvaluationBindings binding;
    binding.avatar = avatar;
    ClipWorkspaces none;
    // The reset step's previous feet are both at the origin: the pivot travelled (4, 6, 2).
    state->m_FirstEval = false;
    state->m_Pivot = math::float4(4, 6, 2, 0);
    EvaluateControllerLayers(binding, *input, *result, *state, *scratch, none);
    // The travel (4, 6, 2) times the factor 0.5 is (2, 3, 1), and dropping the height leaves (2,
    // 0, 1). The human scale is not in this step yet; it enters only when the step is applied to a
    // transform, which gives (4, 0, 2).
    EXPECT_EQ(result->m_Motion->m_DX.t, math::float4(2, 0, 1, 0));
    // The scratch's avatar transform takes the step in human scale; the record waits.
    EXPECT_EQ(scratch->m_X.t, math::float4(4, 0, 2, 0));
    EXPECT_EQ(state->m_AvatarX.t, math::float4(0, 0, 0, 0));
    // Evaluation moves the scratch transform alone; the persistent one changes here. A frame that
    // is evaluated but not committed therefore leaves the avatar where it was.
    CommitAvatarMotion(*avatar, *input, *result, *state, *scratch);
    EXPECT_EQ(state->m_AvatarX.t, math::float4(4, 0, 2, 0));
}

TEST_F(LayerEvaluationTest, RootMotionChainKeepsTheBoneWhereItWas) {
    // Root, hips at (0, 1, 0), the root motion bone at (0, 0, 1) below the hips.
    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 3;
    skeleton->m_Node.Set(Make<skeleton::Node>(3));
    skeleton->m_ID.Set(Make<uint32_t>(3));
    for (uint32_t i = 0; i < 3; ++i) {
        // Each node's parent is the one before it, and node 0 gets -1, so the three nodes form a
        // single chain with the root motion bone at its end.
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = i * 7;
    }
    AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, nullptr, skeleton, 2,
                                                 math::xform{}, m_Chain);
    ASSERT_EQ(avatar->m_RootMotionSkeletonIndexCount, 3u);
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 2, m_Chain);
    ValueArray* values = CreateValueArray(slots, m_Chain);
    values->m_PositionValues[0] = math::float4(0, 1, 0, 0);
    values->m_PositionValues[1] = math::float4(0, 0, 1, 0);
    // Three entries for each node, the first of which is the position slot; -1 means that no slot
    // drives that channel. Node 1 uses position slot 0 and node 2 slot 1, so only these two can be
    // read from or written to the values.
    int32_t indices[9] = {-1, -1, -1, 0, -1, -1, 1, -1, -1};
    AnimatorEvaluationBindings bindings;
    bindings.avatar = avatar;
    bindings.nodeCount = 3;
    bindings.nodeValueIndices = indices;
    skeleton::SkeletonPose* local = skeleton::CreateSkeletonPose(*skeleton, m_Chain);
    skeleton::SkeletonPose* global = skeleton::CreateSkeletonPose(*skeleton, m_Chain);
    math::xform rootX;
    rootX.t = math::float4(1, 0, 0, 0);
    // The bone stood at (0, 1, 1) from the root. With the root moved by 1 along x, its local place
    // has to become (-1, 0, 1) for the sum to stay the same; the hips between them are not
    // changed.
    RootMotionChainApply(bindings, rootX, *values, *local, *global);
    // The hips keep their local place; the bone moves back by the root's step.
    EXPECT_NEAR(values->m_PositionValues[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(values->m_PositionValues[1].x, -1.0f, 1e-5f);
    EXPECT_NEAR(values->m_PositionValues[1].z, 1.0f, 1e-5f);
    // Without a root motion bone nothing changes.
    avatar->m_RootMotionBoneIndex = -1;
    // The first call has overwritten this value, so it is put back. The chain's index list still
    // has its three entries: the bone index of -1 alone has to stop the step.
    values->m_PositionValues[1] = math::float4(0, 0, 1, 0);
    RootMotionChainApply(bindings, rootX, *values, *local, *global);
    EXPECT_EQ(values->m_PositionValues[1], math::float4(0, 0, 1, 0));
}

TEST_F(LayerEvaluationTest, RootMotionBoneFollowsTheLayersBlendingMode) {
    // A generic avatar: root, hips, and the root motion bone below the hips. The clip holds
    // the bone at (2, 0, 1) and its motion at (1, 0, 0); its value deltas start the bone at
    // (0.5, 0, 0.25) and stop it at (4, 0, 8).
    ControllerConstant* c = &OneLayerController();
    ControllerAnimationSet* set = CreateAnimationSet(*c, 1, m_Chain);
    set->m_BlendCapacity = 2;
    ValueArrayConstant* slots = CreateValueArrayConstant(kPositionType, 1, m_Chain);
    set->m_ValueConstant = slots;
    int16_t positions[] = {0};
    auto* muscle = Make<ClipMuscleConstant>();
    new (muscle) ClipMuscleConstant();
    auto* clip = Make<Clip>();
    // Curves 0 to 2 are the bone's position and 3 to 5 the motion's translation. The float map
    // connects neither group; the position map names curve 0, and the clip's index array names 3,
    // 4 and 5 for the motion.
    const float curves[] = {2, 0, 1, 1, 0, 0};
    clip->m_ConstantClip.dataSize = 6;
    clip->m_ConstantClip.data.Set(Make<float>(6));
    for (uint32_t k = 0; k < 6; ++k)
        clip->m_ConstantClip.data[k] = curves[k];
    muscle->m_Clip.Set(clip);
    for (int32_t k = 0; k < 3; ++k)
        muscle->m_IndexArray[k] = 3 + k; // the motion's translation channels
    muscle->m_MotionStopX.t = math::float4(3, 0, 0, 0);
    muscle->m_ValueArrayDeltaCount = 6;
    muscle->m_ValueArrayDelta.Set(Make<ValueDelta>(6));
    // Entries 1, 3, 4 and 5 are not assigned. The bone's ends come from 0 to 2, while the motion's
    // own end is given separately by the stop transform of (3, 0, 0).
    muscle->m_ValueArrayDelta[0] = {0.5f, 4.0f};
    muscle->m_ValueArrayDelta[2] = {0.25f, 8.0f};
    set->m_Set.m_Clips[0].m_Clip = muscle;
    set->m_Set.m_Clips[0].m_CurveCount = 6;
    set->m_ClipMaps[0].m_PositionIndex = positions;

    auto* skeleton = Make<skeleton::Skeleton>();
    skeleton->m_Count = 3;
    skeleton->m_Node.Set(Make<skeleton::Node>(3));
    skeleton->m_ID.Set(Make<uint32_t>(3));
    for (uint32_t i = 0; i < 3; ++i) {
        skeleton->m_Node[i].m_ParentId = int32_t(i) - 1;
        skeleton->m_ID[i] = 11 * (i + 1);
    }
    AvatarConstant* avatar = BuildAvatarConstant(skeleton, nullptr, nullptr, nullptr, skeleton, 2,
                                                 math::xform{}, m_Chain);
    int32_t indices[9] = {-1, -1, -1, -1, -1, -1, 0, -1, -1}; // only the bone's position
    AnimatorEvaluationBindings binding;
    binding.valueConstant = slots;
    binding.defaultValues = CreateValueArray(slots, m_Chain);
    binding.avatar = avatar;
    binding.controller = c;
    binding.animationSet = set;
    binding.nodeCount = 3;
    binding.nodeValueIndices = indices;
    AvatarScratch* scratch = NewAvatarScratch(*avatar, m_Chain);
    ASSERT_NE(scratch->m_RootMotionPoses[0], nullptr);
    scratch->m_ControllerScratch = NewControllerScratch(*c, *avatar, *set, slots, m_Chain);
    ClipWorkspaces* clips = CreateClipWorkspaces(*set, false, m_Chain);
    AvatarFrameInput* input = NewAvatarFrameInput(m_Chain);
    StateOutput& state = scratch->m_ControllerScratch->m_Outputs[0]->m_CurrentStateOutput;
    state.m_StateTime = 0.5f;
    state.m_StatePreviousTime = 0.25f;
    MotionSetOutput& leaves = state.m_MotionSetOutputArray[0];
    leaves.m_LeafCount = 1;
    leaves.m_Leaves[0] = {0, 1.0f, false, false, 0.0f};

    // Override takes the motion off the sample: (2, 0, 1) - (1, 0, 0) = (1, 0, 1). With loop
    // blending the ends become (0.5, 0, 0.25) and (4 - 3, 0, 8); half their difference is (0.25,
    // 0, 3.875), which leaves (0.75, 0, -2.875). Additive subtracts the start: (1.5, 0, 0.75).
    const struct {
        const char* what;
        bool additive, loopBlend;
        math::float4 bone, start, stop;
    } cases[] = {
        // Override: the motion leaves the bone (the root stands at the motion's place).
        {"override", false, false, math::float4(1, 0, 1, 0), {}, {}},
        // The loop ends lose the motion at the clip's start (none) and stop (3, 0, 0); half
        // way through the loop the bone moves by half their difference.
        {"override loop", false, true, math::float4(0.75f, 0, -2.875f, 0),
         math::float4(0.5f, 0, 0.25f, 0), math::float4(1, 0, 8, 0)},
        // Additive: the bone as sampled, less the clip's start.
        {"additive", true, false, math::float4(1.5f, 0, 0.75f, 0), math::float4(0.5f, 0, 0.25f, 0),
         math::float4(4, 0, 8, 0)},
    };
    const ControllerScratch& cs = *scratch->m_ControllerScratch;
    for (const auto& k : cases) {
        // One column drives both flags, since the loop shift happens only when both are on.
        muscle->m_LoopTime = k.loopBlend;
        muscle->m_LoopBlend = k.loopBlend;
        // The rows share these scratch records and call the sampling step directly, so mask and
        // ends are cleared by hand. Otherwise the ends left by one row could pass for the result
        // of the next.
        SetValueArrayMask(*cs.m_Masks[1], 0);
        cs.m_StartValues->m_PositionValues[0] = math::float4(0, 0, 0, 0);
        cs.m_StopValues->m_PositionValues[0] = math::float4(0, 0, 0, 0);
        uint32_t count = 0;
        EvaluateLayerMotions(binding, *input, 0, k.additive, true, count, *scratch, nullptr, *clips,
                             1.0f);
        ASSERT_EQ(count, 1u) << k.what;
        const math::float4 bone = cs.m_BlendSlots->m_Values[0]->m_PositionValues[0];
        EXPECT_NEAR(bone.x, k.bone.x, 1e-5f) << k.what;
        EXPECT_NEAR(bone.y, k.bone.y, 1e-5f) << k.what;
        EXPECT_NEAR(bone.z, k.bone.z, 1e-5f) << k.what;
        const math::float4 start = cs.m_StartValues->m_PositionValues[0];
        const math::float4 stop = cs.m_StopValues->m_PositionValues[0];
        // The plain override row neither loops nor adds, so no start or stop values are computed
        // for it, and the empty vectors in its row are not compared.
        if (!k.additive && !k.loopBlend)
            continue; // the ends are not taken
        EXPECT_NEAR(start.x, k.start.x, 1e-5f) << k.what;
        EXPECT_NEAR(start.z, k.start.z, 1e-5f) << k.what;
        EXPECT_NEAR(stop.x, k.stop.x, 1e-5f) << k.what;
        EXPECT_NEAR(stop.z, k.stop.z, 1e-5f) << k.what;
    }
    // Either way the slot carries the clip's motion for the character.
    for (bool additive : {false, true}) {
        // Starting each call at 0 makes it fill slot 0 again, which is the slot whose motion is
        // read. The motion's place of 1 is reported in both modes, although only override takes it
        // off the bone.
        uint32_t count = 0;
        EvaluateLayerMotions(binding, *input, 0, additive, true, count, *scratch, nullptr, *clips,
                             1.0f);
        const MotionResult& motion = *cs.m_BlendSlots->m_Motions[0];
        EXPECT_NEAR(motion.m_MotionX.t.x, 1.0f, 1e-6f) << additive;
        EXPECT_NEAR(motion.m_DX.t.x, 0.0f, 1e-6f) << additive; // constant motion: no step
    }
    EXPECT_NEAR(cs.m_BlendSlots->m_Motions[0]->m_MotionStopX.t.x, 3.0f, 1e-6f);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

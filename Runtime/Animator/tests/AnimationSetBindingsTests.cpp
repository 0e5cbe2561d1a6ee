// A controller's binding set and animation set: bindings merged over clips (constant
// transforms kept apart, animated ones first, the same slots whatever each clip's order),
// each clip's curve positions and curves to evaluate, layer masks from skeleton masks,
// parameters driven by curves, the gravity-weight slot, blend capacity and clip workspaces.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/BuiltinValueNames.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animator/AnimationSet.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorModule.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace tendrix;

// Checks how a controller and a list of clip ids become one binding set, its animation set and the
// workspaces that sample the clips. Clips are made by writing an empty clip, splicing a
// hand-filled muscle constant into the bytes and reading them back; their bindings are attached
// afterwards. Several tests pass these clips and a two-layer controller constant to Create, then
// compare slots, curve positions, masks and parameter indices with values worked out by hand. The
// hand-built controller constants and the sets made from them live in the fixture's one chained
// allocator.
constexpr uint32_t kParameter = 0x5151;

// In these tests attributes 1, 2 and 3 end up in position, quaternion and scale slots, so one
// binding covers three, four or three consecutive curves of its clip.
GenericBinding Transform(uint32_t path, uint32_t attribute) {
    GenericBinding b;
    b.path = path;
    b.attribute = attribute;
    b.classID = 4;
    return b;
}

// A binding on the animator itself has no path; its attribute is the ID that matches it to a
// controller parameter. It covers a single curve.
GenericBinding AnimatorCurve(uint32_t attribute, uint8_t customType = 0) {
    GenericBinding b;
    b.attribute = attribute;
    b.classID = 95;
    b.customType = customType;
    return b;
}

// Curves are numbered across the clip with the dense ones first and the constants after them, and
// the bindings take these numbers in list order. With 3 dense curves, constants[0] is curve 3.
struct ClipSpec {
    uint32_t denseCurves = 0;
    std::vector<float> constants;
    std::vector<GenericBinding> bindings;
    int32_t lastIndexed = -1; // one muscle index naming this curve
};

// The helpers build real clip objects, because Create receives instance ids and finds the clips
// through them, while the controller is a bare constant.
class AnimationSetBindingsTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&AnimatorModule()};
        return options;
    }

    // A generic clip whose muscle clip holds the dense and constant curves of the spec.
    AnimationClip* MakeClip(const ClipSpec& spec) {
        auto* fresh = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        fresh->SetName("walk");
        const std::vector<uint8_t> plain = Write(*fresh);
        const size_t sizeAt = 72; // "walk", type, flags, six curve vectors, rate, wrap, bounds
        std::vector<uint8_t> bytes(plain.begin(), plain.begin() + long(sizeAt));
        const int32_t generic = kGenericClip;
        // The type follows the name: 4 bytes of length and 4 of "walk" put it at offset 8. Another
        // name length would move both this offset and sizeAt.
        std::memcpy(bytes.data() + 8, &generic, 4);
        const uint32_t size = 8192;
        const auto* p = reinterpret_cast<const uint8_t*>(&size);
        bytes.insert(bytes.end(), p, p + 4);

        // This allocator is local because the muscle constant is only a source for writing. The
        // returned clip is filled from the byte stream and does not point in here.
        memory::ChainedAllocator chain(8192);
        auto* muscle = memory::Construct<animation::ClipMuscleConstant>(chain, 16);
        auto* clip = memory::Construct<animation::Clip>(chain, 4);
        clip->m_DenseClip.m_CurveCount = spec.denseCurves;
        const auto n = static_cast<uint32_t>(spec.constants.size());
        clip->m_ConstantClip.dataSize = n;
        clip->m_ConstantClip.data.Set(memory::ConstructArray<float>(chain, n));
        for (uint32_t i = 0; i < n; ++i)
            clip->m_ConstantClip.data[i] = spec.constants[i];
        muscle->m_Clip.Set(clip);
        // With the spec's default of -1 no curve is named. A value of 11 makes curve 11 count as
        // needed even when no binding covers it.
        muscle->m_IndexArray[5] = spec.lastIndexed;
        std::vector<uint8_t> blob;
        MemoryCacheWriter sink(blob);
        StreamedBinaryWrite transfer(0);
        BlobTransferContext context{&chain, 0};
        transfer.SetUserData(&context);
        transfer.GetCachedWriter().InitWrite(sink);
        transfer.Transfer(*muscle, "m_MuscleClip");
        transfer.GetCachedWriter().CompleteWriting();
        bytes.insert(bytes.end(), blob.begin(), blob.end());
        bytes.insert(bytes.end(), plain.end() - 12, plain.end()); // bindings, events

        auto* result = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        result->TransferRead(read);
        // Ending exactly at the last byte shows that the spliced parts line up with what the
        // reader expects; a wrong sizeAt or tail length would show up here first.
        EXPECT_EQ(read.GetCachedReader().End(), bytes.size());
        EXPECT_NE(result->GetMuscleClipConstant(), nullptr);
        // The stream was written with no bindings, so they are set on the loaded object. This has
        // to happen before the clip is handed to Create, which merges by these bindings.
        result->m_ClipBindingConstant.genericBindings.Assign(
            spec.bindings.data(), spec.bindings.data() + spec.bindings.size());
        return result;
    }
    static std::vector<uint8_t> Write(AnimationClip& clip) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        clip.TransferWrite(transfer);
        transfer.GetCachedWriter().CompleteWriting();
        return bytes;
    }

    // Two layers without state machines, the second masked to path 1 (path 2 at weight 0);
    // one float parameter and one trigger.
    animation::ControllerConstant& Controller() {
        // The layers keep their default state machine index, which names no machine. Tests that
        // need states add machines to the returned constant themselves.
        auto* c = memory::Construct<animation::ControllerConstant>(m_Chain, 4);
        c->m_LayerCount = 2;
        c->m_LayerArray.Set(
            memory::ConstructArray<OffsetPtr<animation::LayerConstant>>(m_Chain, 2, 4));
        for (uint32_t l = 0; l < 2; ++l)
            c->m_LayerArray[l].Set(memory::Construct<animation::LayerConstant>(m_Chain, 4));
        auto* mask = memory::Construct<skeleton::SkeletonMask>(m_Chain, 4);
        mask->m_Count = 2;
        mask->m_Data.Set(memory::ConstructArray<skeleton::SkeletonMaskElement>(m_Chain, 2, 4));
        // Path 3 is left out on purpose: a path the mask does not list is expected to be masked
        // off just like path 2, which is listed with weight 0.
        mask->m_Data[0] = {1, 1.0f};
        mask->m_Data[1] = {2, 0.0f};
        c->m_LayerArray[1]->m_SkeletonMask.Set(mask);
        auto* values = memory::Construct<ValueArrayConstant>(m_Chain, 4);
        values->m_Count = 2;
        values->m_ValueArray.Set(memory::ConstructArray<ValueConstant>(m_Chain, 2, 4));
        // The trigger comes first, so a parameter's position differs from its float slot: the
        // float is parameter 1 but is driven by slot 0.
        values->m_ValueArray[0] = {0x7777, 0, kTriggerType, 0};
        values->m_ValueArray[1] = {kParameter, 0, kFloatType, 0};
        c->m_Values.Set(values);
        return *c;
    }

    // Lives as long as the fixture object, so the constant that Controller() returns by reference
    // stays valid until the test ends.
    memory::ChainedAllocator m_Chain{16384};
};

// Clip A animates position 1 (dense), holds rotation 2 and scale 3 constant, drives the
// parameter and has an unbound animator curve. Clip B lists them in another order: the same
// scale, another rotation, position held constant.
const float kScale[3] = {1.0f, 2.0f, 3.0f};

// Curve numbers: position 0 to 2 (dense), rotation 3 to 6, scale 7 to 9, the parameter 10 and the
// custom-type curve 11, so 3 dense and 9 constant curves make 12.
ClipSpec ClipA() {
    ClipSpec a;
    a.denseCurves = 3;
    a.constants = {0, 0, 0, 1, kScale[0], kScale[1], kScale[2], 0.5f, 9.0f};
    a.bindings = {Transform(1, 1), Transform(2, 2), Transform(3, 3), AnimatorCurve(kParameter),
                  AnimatorCurve(77, 8)};
    return a;
}

// Curve numbers: scale 0 to 2, rotation 3 to 6, position 7 to 9. Curves 10 and 11 have no binding;
// only the muscle index 11 reaches them.
ClipSpec ClipB() {
    ClipSpec b;
    b.constants = {kScale[0], kScale[1], kScale[2], 0, 0, 1, 0, 4, 5, 6, 0.1f, 0.2f};
    b.bindings = {Transform(3, 3), Transform(2, 2), Transform(1, 1)};
    b.lastIndexed = 11;
    return b;
}

// The id 0 in the middle names no clip. It must keep its place, since states refer to clips by
// their position in the list.
TEST_F(AnimationSetBindingsTest, ClipsMergeIntoOneSetOfSlots) {
    AnimationClip* a = MakeClip(ClipA());
    AnimationClip* b = MakeClip(ClipB());
    const animation::ControllerConstant& controller = Controller();
    AnimationSetBindings* set = AnimationSetBindings::Create(
        &controller, {a->GetInstanceID(), 0, b->GetInstanceID()}, m_Chain);
    ASSERT_NE(set, nullptr);

    // Transforms by attribute, the constant scale after the animated ones.
    ASSERT_EQ(set->transformBindingCount, 3u);
    // Position is dense in clip A, and rotation is constant in both clips but with different
    // values (0, 0, 0, 1 against 0, 0, 1, 0), so both count as animated. Only the scale agrees
    // everywhere.
    EXPECT_EQ(set->animatedTransformCount, 2u);
    EXPECT_EQ(set->transformBindings[0].path, 1u);
    EXPECT_EQ(set->transformBindings[1].path, 2u);
    EXPECT_EQ(set->transformBindings[2].path, 3u);
    // Only the constant transforms store values here: one scale, three floats.
    ASSERT_EQ(set->constantValueCount, 3u);
    EXPECT_EQ(std::vector<float>(set->constantValues, set->constantValues + 3),
              std::vector<float>(kScale, kScale + 3));
    // One float slot: the custom-type-8 curve takes none.
    ASSERT_EQ(set->floatBindingCount, 1u);
    EXPECT_EQ(set->floatBindings[0].attribute, kParameter);
    EXPECT_EQ(set->pptrBindingCount, 0u);

    const animation::ControllerAnimationSet& as = *set->animationSet;
    const ValueArrayConstant& slots = *as.m_ValueConstant;
    ASSERT_EQ(slots.m_Count, 4u);
    const uint32_t expectedTypes[] = {kFloatType, kPositionType, kQuaternionType, kScaleType};
    const uint32_t expectedIDs[] = {kParameter, 1, 2, 3};
    // Slots are ordered by type, floats before transforms. The ID is the attribute for a float and
    // the path for a transform, and m_Index counts within one type, so it is 0 for these four
    // single slots.
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(slots.m_ValueArray[i].m_Type, expectedTypes[i]) << i;
        EXPECT_EQ(slots.m_ValueArray[i].m_ID, expectedIDs[i]) << i;
        EXPECT_EQ(slots.m_ValueArray[i].m_Index, 0u) << i;
    }

    // Each clip's maps point at its own curve positions.
    ASSERT_EQ(as.m_Set.m_ClipCount, 3u);
    const struct {
        uint32_t entry;
        int16_t position, rotation, scale, value;
        uint32_t evaluate;
    } clips[] = {
        {0, 0, 3, 7, 10, 12}, // through the unbound curve, the last animated one
        {2, 7, 3, 0, -1, 12}, // through the muscle index past the animated curves
    };
    // A map is indexed by slot within its type and gives the first curve of that slot in this
    // clip. Position slot 0 is curve 0 in clip A but curve 7 in clip B, and -1 marks a slot the
    // clip has no curve for.
    for (const auto& c : clips) {
        const animation::AnimationSetClipMaps& maps = as.m_ClipMaps[c.entry];
        EXPECT_EQ(maps.m_ClipIndex, int32_t(c.entry));
        EXPECT_EQ(maps.m_PositionIndex[0], c.position) << c.entry;
        EXPECT_EQ(maps.m_RotationIndex[0], c.rotation) << c.entry;
        EXPECT_EQ(maps.m_ScaleIndex[0], c.scale) << c.entry;
        EXPECT_EQ(maps.m_FloatIndex[0], c.value) << c.entry;
        // The count is the highest needed curve plus one: curve 11 gives 12 in both clips, though
        // for different reasons.
        EXPECT_EQ(as.m_Set.m_Clips[c.entry].m_CurveCount, c.evaluate) << c.entry;
        EXPECT_NE(as.m_Set.m_Clips[c.entry].m_Clip, nullptr);
    }
    // The missing clip keeps an empty entry.
    EXPECT_EQ(as.m_Set.m_Clips[1].m_Clip, nullptr);
    EXPECT_EQ(as.m_ClipMaps[1].m_ClipIndex, 1);
    EXPECT_EQ(as.m_ClipMaps[1].m_PositionIndex, nullptr);

    // The second layer writes position 1 and the float, not rotation 2 nor scale 3.
    ASSERT_EQ(as.m_Set.m_LayerCount, 2u);
    // Layer 0 has no skeleton mask, so it lets every transform through.
    const ValueArrayMask& all = *as.m_Set.m_LayerMasks[0];
    const ValueArrayMask& masked = *as.m_Set.m_LayerMasks[1];
    EXPECT_EQ(all.m_QuaternionValues[0], 1);
    EXPECT_EQ(all.m_ScaleValues[0], 1);
    EXPECT_EQ(masked.m_PositionValues[0], 1);
    EXPECT_EQ(masked.m_QuaternionValues[0], 0);
    EXPECT_EQ(masked.m_ScaleValues[0], 0);
    // A skeleton mask works on paths, and an animator curve has none, so the float stays on in the
    // masked layer.
    EXPECT_EQ(masked.m_FloatValues[0], 1);

    // The float parameter is driven by float slot 0; the trigger by nothing.
    ASSERT_EQ(as.m_Set.m_ParameterCount, 2u);
    EXPECT_EQ(as.m_Set.m_ParameterIndexArray[0], -1);
    EXPECT_EQ(as.m_Set.m_ParameterIndexArray[1], 0);
    EXPECT_EQ(as.m_GravityWeightIndex, -1);
    EXPECT_EQ(as.m_Reserved, 4);
    EXPECT_EQ(as.m_BlendCapacity, 2u);
    // The set goes back to the same allocator that Create was given.
    AnimationSetBindings::Destroy(set, m_Chain);
}

// A transform is constant only if no clip animates it and the clips agree on its values. One
// differing component is enough to move it to the animated group.
TEST_F(AnimationSetBindingsTest, ConstancyNeedsTheSameValuesInEveryClip) {
    ClipSpec same = ClipB();
    ClipSpec other = ClipB();
    // Index 1 is the second scale component, since clip B lists its scale first: 1, 2, 3 becomes
    // 1, 2.5, 3.
    other.constants[1] = 2.5f; // another scale
    const animation::ControllerConstant& controller = Controller();
    const struct {
        const char* what;
        std::vector<ClipSpec> specs;
        uint32_t animated;
    } cases[] = {
        {"one clip: all constant", {ClipB()}, 0},
        {"equal clips: all constant", {ClipB(), same}, 0},
        {"scale differs", {ClipB(), other}, 1},
        {"dense in one clip", {ClipB(), ClipA()}, 2},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> ids;
        for (const ClipSpec& spec : c.specs)
            ids.push_back(MakeClip(spec)->GetInstanceID());
        AnimationSetBindings* set = AnimationSetBindings::Create(&controller, ids, m_Chain);
        ASSERT_NE(set, nullptr) << c.what;
        EXPECT_EQ(set->animatedTransformCount, c.animated) << c.what;
        // Each constant transform gives three floats, plus one for the rotation while it is still
        // constant. None animated gives 9 + 1 = 10, the scale animated gives 6 + 1 = 7, and
        // position and rotation animated leave 3.
        EXPECT_EQ(set->constantValueCount, 3 * (3 - c.animated) + (c.animated < 2 ? 1 : 0))
            << c.what;
        AnimationSetBindings::Destroy(set, m_Chain);
    }
}

// The gravity weight is found by its built-in value ID among the float bindings, and its slot
// number is stored in the animation set.
TEST_F(AnimationSetBindingsTest, GravityWeightCurveIsFound) {
    ClipSpec spec;
    spec.constants = {0.0f, 1.0f};
    spec.bindings = {AnimatorCurve(kParameter), AnimatorCurve(GetBuiltinValueID(43))};
    AnimationClip* clip = MakeClip(spec);
    AnimationSetBindings* set =
        AnimationSetBindings::Create(&Controller(), {clip->GetInstanceID()}, m_Chain);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->floatBindingCount, 2u);
    // The order of the two float slots is not fixed by this test, so the expected index is
    // whichever slot the parameter did not take.
    const int32_t expected = set->floatBindings[0].attribute == kParameter ? 1 : 0;
    EXPECT_EQ(set->animationSet->m_GravityWeightIndex, expected);
    // Without a controller constant there is nothing to bind, and the result is null.
    EXPECT_EQ(AnimationSetBindings::Create(nullptr, {}, m_Chain), nullptr);
}

TEST_F(AnimationSetBindingsTest, BlendCapacityIsTwiceTheMostLeaves) {
    animation::ControllerConstant& controller = Controller();
    // With no state machine at all the capacity is still 2, as if for a single leaf.
    EXPECT_EQ(animation::CreateAnimationSet(controller, 0, m_Chain)->m_BlendCapacity, 2u);
    // A state with a cartesian tree of three leaves, all blended at once.
    auto* tree = memory::Construct<BlendTreeConstant>(m_Chain, 4);
    tree->m_NodeCount = 4;
    tree->m_NodeArray.Set(memory::ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(m_Chain, 4, 4));
    for (uint32_t n = 0; n < 4; ++n)
        tree->m_NodeArray[n].Set(memory::Construct<BlendTreeNodeConstant>(m_Chain, 4));
    BlendTreeNodeConstant& root = *tree->m_NodeArray[0];
    // In this blend type all three children can have weight at the same time, so each counts as a
    // leaf. Node 0 is the root, and its child indices 1 to 3 are positions in the node array.
    root.m_BlendType = kFreeformCartesian2D;
    root.m_ChildCount = 3;
    root.m_ChildIndices.Set(memory::ConstructArray<uint32_t>(m_Chain, 3, 4));
    for (uint32_t k = 0; k < 3; ++k) {
        root.m_ChildIndices[k] = k + 1;
        tree->m_NodeArray[k + 1]->m_ClipID = k;
    }
    auto* state = memory::Construct<StateConstant>(m_Chain, 4);
    state->m_BlendTreeConstantCount = 1;
    state->m_BlendTreeConstantArray.Set(
        memory::ConstructArray<OffsetPtr<BlendTreeConstant>>(m_Chain, 1, 4));
    state->m_BlendTreeConstantArray[0].Set(tree);
    auto* machine = memory::Construct<StateMachineConstant>(m_Chain, 4);
    machine->m_StateConstantCount = 1;
    machine->m_StateConstantArray.Set(
        memory::ConstructArray<OffsetPtr<StateConstant>>(m_Chain, 1, 4));
    machine->m_StateConstantArray[0].Set(state);
    controller.m_StateMachineCount = 1;
    controller.m_StateMachineArray.Set(
        memory::ConstructArray<OffsetPtr<StateMachineConstant>>(m_Chain, 1, 4));
    controller.m_StateMachineArray[0].Set(machine);
    // Only layers with a state machine count.
    EXPECT_EQ(animation::CreateAnimationSet(controller, 0, m_Chain)->m_BlendCapacity, 2u);
    // Once layer 1 names machine 0, its three leaves count, doubled to 6. The state has no leaf
    // info, so a clip count of 0 is still accepted although the nodes carry clip IDs.
    controller.m_LayerArray[1]->m_StateMachineIndex = 0;
    EXPECT_EQ(animation::CreateAnimationSet(controller, 0, m_Chain)->m_BlendCapacity, 6u);
}

// A state whose leaf motions name clips 1 and 2 needs three clips: with fewer the set is
// refused (every evaluation would read past the clip array), with an error.
TEST_F(AnimationSetBindingsTest, StatesNamingClipsPastTheListAreRefused) {
    animation::ControllerConstant& controller = Controller();
    auto* state = memory::Construct<StateConstant>(m_Chain, 4);
    state->m_LeafInfoCount = 1;
    state->m_LeafInfoArray.Set(memory::ConstructArray<LeafInfoConstant>(m_Chain, 1, 4));
    // Offset 1 and count 2 cover clips 1 and 2, so the list must hold at least 1 + 2 = 3 entries.
    state->m_LeafInfoArray[0].m_Count = 2;
    state->m_LeafInfoArray[0].m_IndexOffset = 1;
    auto* machine = memory::Construct<StateMachineConstant>(m_Chain, 4);
    machine->m_StateConstantCount = 1;
    machine->m_StateConstantArray.Set(
        memory::ConstructArray<OffsetPtr<StateConstant>>(m_Chain, 1, 4));
    machine->m_StateConstantArray[0].Set(state);
    controller.m_StateMachineCount = 1;
    controller.m_StateMachineArray.Set(
        memory::ConstructArray<OffsetPtr<StateMachineConstant>>(m_Chain, 1, 4));
    controller.m_StateMachineArray[0].Set(machine);

    // No layer names this machine, yet it is checked: the test covers the controller's machines,
    // not only those in use.
    EXPECT_FALSE(animation::StateMachinesFitClips(controller, 2));
    EXPECT_TRUE(animation::StateMachinesFitClips(controller, 3));
    EXPECT_EQ(animation::CreateAnimationSet(controller, 2, m_Chain), nullptr);
    EXPECT_NE(animation::CreateAnimationSet(controller, 3, m_Chain), nullptr);

    EngineLogCapture log;
    const int32_t id = MakeClip(ClipB())->GetInstanceID();
    // The same clip may be listed more than once. What matters is the number of entries, so two
    // entries are refused and three are accepted.
    EXPECT_EQ(AnimationSetBindings::Create(&controller, {id, id}, m_Chain), nullptr);
    EXPECT_EQ(log.Count("states play clips it does not list"), 1);
    AnimationSetBindings* set = AnimationSetBindings::Create(&controller, {id, id, id}, m_Chain);
    ASSERT_NE(set, nullptr);
    AnimationSetBindings::Destroy(set, m_Chain);
}

// Clip A needs all of its 12 curves, so the workspace sizes must agree whether or not the skipped
// curves are sampled too.
TEST_F(AnimationSetBindingsTest, ClipWorkspacesSampleTheCurvesToEvaluateOrAll) {
    AnimationClip* a = MakeClip(ClipA());
    AnimationClip* b = MakeClip(ClipB());
    AnimationSetBindings* set = AnimationSetBindings::Create(
        &Controller(), {a->GetInstanceID(), 0, b->GetInstanceID()}, m_Chain);
    ASSERT_NE(set, nullptr);
    memory::TendrixAllocator heap(kMemAnimation);
    for (bool skipped : {false, true}) {
        animation::ClipWorkspaces* w =
            animation::CreateClipWorkspaces(*set->animationSet, skipped, heap);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->m_ClipCount, 3u);
        // The entry without a clip gets no memory but keeps its place, so memories and clips share
        // one index.
        EXPECT_EQ(w->m_ClipMemories[1], nullptr);
        ASSERT_NE(w->m_ClipMemories[0], nullptr);
        // Clip A has 3 dense and 9 constant curves; it evaluates 12 of them either way.
        EXPECT_EQ(w->m_ClipMemories[0]->m_ConstantCurveCount, 9u);
        EXPECT_EQ(w->m_ClipMemories[2]->m_ConstantCurveCount, 12u);
        // The workspaces have one output, and it must hold the curves of the largest clip; both
        // clips have 12 here.
        EXPECT_EQ(w->m_Output->m_Count, 12u);
        // Freed into the heap it came from before the next round makes a new one.
        animation::DestroyClipWorkspaces(w, heap);
    }
    AnimationSetBindings::Destroy(set, m_Chain);
}

TEST_F(AnimationSetBindingsTest, ControllerBuildsItsSetOnceAfterLoading) {
    AnimationClip* a = MakeClip(ClipA());
    auto* controller = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    // No set exists before the load step has run.
    EXPECT_EQ(controller->GetAnimationSetBindings(), nullptr);
    // A never-read controller writes and keeps an empty constant.
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    controller->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // The write above has given the controller a constant, which the set needs: Create returns
    // null without one. The clips must also be in place before AwakeFromLoad, which builds the set
    // from them.
    controller->SetAnimationClips({a->GetInstanceID()});
    controller->AwakeFromLoad(kDidLoadFromDisk);
    const AnimationSetBindings* set = controller->GetAnimationSetBindings();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->animationSet->m_Set.m_ClipCount, 1u);
    EXPECT_EQ(set->transformBindingCount, 3u);
    // A second awake must keep the set; pointers handed out after the first one would dangle if it
    // were rebuilt.
    controller->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(controller->GetAnimationSetBindings(), set);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

// State machines: exit times across loops, condition modes and parameter types, zero-length
// and interrupted transitions, consumed triggers, jumps, speed 0 and motion-set durations.
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ControllerValidation.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Core/Memory/MemoryLabels.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using namespace tendrix;
using memory::InPlaceAllocator;
using memory::TendrixAllocator;

// The first four match the IDs that SetUp hands out as i + 1; kMissing matches no parameter.
constexpr uint32_t kSpeed = 1, kCount = 2, kFlag = 3, kGo = 4, kMissing = 99;

// Blob data in one region, so every offset is short.
class Arena {
public:
    Arena() : m_Buffer(new uint8_t[1 << 16]), m_Allocator(m_Buffer.get(), 1 << 16) {}
    template <class T> T* New(uint32_t n = 1) {
        return memory::ConstructArray<T>(m_Allocator, n, 16);
    }
    template <class T> void Array(uint32_t& count, OffsetPtr<T>& ptr, std::initializer_list<T> v) {
        count = static_cast<uint32_t>(v.size());
        T* items = New<T>(count);
        uint32_t i = 0;
        for (const T& x : v)
            items[i++] = x;
        ptr.Set(count != 0 ? items : nullptr);
    }
    // The offsets are relative to their own slot, so each is set in place in the final array. An
    // empty list leaves a count of 0 and a null pointer.
    template <class T>
    void Pointers(uint32_t& count, OffsetPtr<OffsetPtr<T>>& ptr, std::initializer_list<T*> v) {
        count = static_cast<uint32_t>(v.size());
        OffsetPtr<T>* items = New<OffsetPtr<T>>(count);
        uint32_t i = 0;
        for (T* x : v)
            items[i++].Set(x);
        ptr.Set(count != 0 ? items : nullptr);
    }

    // Exit-time conditions use exitTime and leave the ID at 0; the other modes compare the
    // parameter with this ID, against the threshold where they need one.
    ConditionConstant* Condition(uint32_t mode, uint32_t id, float threshold = 0.0f,
                                 float exitTime = 0.0f) {
        ConditionConstant* c = New<ConditionConstant>();
        c->m_ConditionMode = mode;
        c->m_EventID = id;
        c->m_EventThreshold = threshold;
        c->m_ExitTime = exitTime;
        return c;
    }
    // The duration is a fraction of the source state's length, not seconds: 0.25 out of a state of
    // 2 s would take 0.5 s.
    TransitionConstant* Transition(uint32_t destination, float duration,
                                   std::initializer_list<ConditionConstant*> conditions) {
        TransitionConstant* t = New<TransitionConstant>();
        t->m_DestinationState = destination;
        t->m_TransitionDuration = duration;
        Pointers(t->m_ConditionConstantCount, t->m_ConditionConstantArray, conditions);
        return t;
    }
    // A state playing, per motion set, one clip leaf (clip ID, animation set entry).
    StateConstant* State(uint32_t nameID, std::vector<std::pair<uint32_t, uint32_t>> leaves,
                         std::initializer_list<TransitionConstant*> transitions) {
        StateConstant* s = New<StateConstant>();
        s->m_NameID = nameID;
        // Kept apart from the name ID so that tests can look a state up by either: state 10 has
        // path ID 1010.
        s->m_PathID = nameID + 1000;
        Pointers(s->m_TransitionConstantCount, s->m_TransitionConstantArray, transitions);
        const uint32_t n = static_cast<uint32_t>(leaves.size());
        int32_t* indices = New<int32_t>(n);
        LeafInfoConstant* infos = New<LeafInfoConstant>(n);
        OffsetPtr<BlendTreeConstant>* trees = New<OffsetPtr<BlendTreeConstant>>(n);
        for (uint32_t i = 0; i < n; ++i) {
            // Motion set i uses tree i. The validation test overwrites such an entry to point past
            // the trees.
            indices[i] = static_cast<int32_t>(i);
            uint32_t* ids = New<uint32_t>(1);
            ids[0] = leaves[i].first;
            infos[i].m_Count = 1;
            infos[i].m_IDArray.Set(ids);
            // With a single ID in the table its local position is 0, so the offset alone is the
            // animation set entry that the leaf plays.
            infos[i].m_IndexOffset = leaves[i].second;
            BlendTreeNodeConstant* leaf = New<BlendTreeNodeConstant>();
            // The same ID stands in the leaf and in the ID table above, which is what ties the
            // leaf to its entry.
            leaf->m_ClipID = leaves[i].first;
            leaf->m_Duration = 1.0f;
            BlendTreeConstant* tree = New<BlendTreeConstant>();
            tree->m_NodeCount = 1;
            OffsetPtr<BlendTreeNodeConstant>* nodes = New<OffsetPtr<BlendTreeNodeConstant>>(1);
            nodes[0].Set(leaf);
            tree->m_NodeArray.Set(nodes);
            trees[i].Set(tree);
        }
        // One index, one leaf table and one tree per motion set; a state with fewer than its
        // machine's motion sets fails validation.
        s->m_BlendTreeConstantIndexCount = s->m_LeafInfoCount = s->m_BlendTreeConstantCount = n;
        s->m_BlendTreeConstantIndexArray.Set(indices);
        s->m_LeafInfoArray.Set(infos);
        s->m_BlendTreeConstantArray.Set(trees);
        return s;
    }
    // Each state must have been built with motionSets leaves. The default state is left as
    // constructed, and the tests rely on that being state 0.
    StateMachineConstant* Machine(uint32_t motionSets, std::initializer_list<StateConstant*> states,
                                  std::initializer_list<TransitionConstant*> any = {}) {
        StateMachineConstant* sm = New<StateMachineConstant>();
        sm->m_MotionSetCount = motionSets;
        Pointers(sm->m_StateConstantCount, sm->m_StateConstantArray, states);
        Pointers(sm->m_AnyStateTransitionConstantCount, sm->m_AnyStateTransitionConstantArray, any);
        return sm;
    }

private:
    // Declared first, so it exists before the allocator that hands out its bytes. Records are
    // never freed singly; they go with the arena.
    std::unique_ptr<uint8_t[]> m_Buffer;
    InPlaceAllocator m_Allocator;
};

// Parameters: float Speed, int Count, bool Flag, trigger Go; clips of 1, 2 and 4 seconds.
class StateMachines : public ::testing::Test {
protected:
    void SetUp() override {
        parameters = CreateValueArrayConstant(kLastType, 4, allocator);
        const uint32_t types[] = {kFloatType, kIntType, kBoolType, kTriggerType};
        // Slots count within the array of a value's type. Triggers are stored with the bools, so
        // Flag takes bool slot 0 and Go bool slot 1, while Speed and Count each have slot 0 of
        // their own array.
        const uint32_t slots[] = {0, 0, 0, 1};
        for (uint32_t i = 0; i < 4; ++i) {
            parameters->m_ValueArray[i].m_ID = i + 1;
            parameters->m_ValueArray[i].m_Type = types[i];
            parameters->m_ValueArray[i].m_Index = slots[i];
        }
        // Built from the description above, so the types and slots have to be filled in first.
        values = CreateValueArray(parameters, allocator);
        const float lengths[] = {1.0f, 2.0f, 4.0f};
        for (uint32_t i = 0; i < 3; ++i) {
            clips[i].m_StartTime = 0.0f;
            clips[i].m_StopTime = lengths[i];
            // The entries point at the fixture's own clips, so entry 0 plays 1 s, entry 1 plays 2
            // s and entry 2 plays 4 s.
            entries[i].m_Clip = &clips[i];
        }
        set.m_ClipCount = 3;
        set.m_Clips = entries;
    }
    // A test that never calls Start arrives here with output, workspace and memory still null. The
    // parameter description goes last, after the workspace that points to it and the values built
    // from it.
    void TearDown() override {
        DestroyStateMachineOutput(output, allocator);
        DestroyStateMachineWorkspace(workspace, allocator);
        DestroyStateMachineMemory(memory, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueArrayConstant(parameters, allocator);
    }
    // Overwrites the three owned pointers, so a test that starts a second machine must destroy the
    // first one's output, workspace and memory beforehand. The machine itself is only referenced
    // and has to outlive the steps.
    void Start(const StateMachineConstant& machine) {
        ASSERT_TRUE(ValidateStateMachine(machine));
        sm = &machine;
        memory = CreateStateMachineMemory(machine, allocator);
        workspace = CreateStateMachineWorkspace(machine, 4, allocator);
        workspace->m_ValuesConstant = parameters;
        workspace->m_ConsumedTriggers = consumed;
        // One entry per bool slot: Flag and Go.
        workspace->m_ConsumedTriggerCount = 2;
        output = CreateStateMachineOutput(machine, 4, allocator);
    }
    void Step(float dt) {
        // Cleared before each evaluation, so afterwards the array shows only the triggers which
        // that step consumed.
        consumed[0] = consumed[1] = 0;
        StateMachineInput input;
        input.m_DeltaTime = dt;
        input.m_Values = values;
        input.m_MotionSetWeightArray = weights;
        // Handed over every time, but a jump is only requested once a test sets m_ActiveGotoState
        // in the memory.
        input.m_GotoStateInfo = &go;
        EvaluateStateMachine(*sm, input, *output, *memory, *workspace, set);
    }
    uint32_t CurrentLeaves() const {
        return output->m_CurrentStateOutput.m_MotionSetOutputArray[0].m_LeafCount;
    }
    // Zero while no transition is running, which tests use to see that the next state is idle.
    uint32_t NextLeaves() const {
        return output->m_NextStateOutput.m_MotionSetOutputArray[0].m_LeafCount;
    }

    TendrixAllocator allocator{kMemAnimation};
    Arena a;
    ValueArrayConstant* parameters = nullptr;
    ValueArray* values = nullptr;
    animation::ClipMuscleConstant clips[3];
    animation::AnimationSetClip entries[3];
    animation::AnimationSet set;
    const StateMachineConstant* sm = nullptr;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    // Indexed by bool slot, not by parameter ID, so Go is entry 1.
    uint8_t consumed[2] = {};
    float weights[2] = {1.0f, 0.0f};
    GotoStateInfo go;
};

TEST(TransitionConditions, ExitTimesAcrossLoops) {
    Arena a;
    struct Case {
        float exit, previous, time;
        bool passes;
        float overshoot;
    };
    // Times are in loops. From 0.95 to 1.05 the clip wraps, so exit 0.02 is met at 1.02 with 0.03
    // left over, and exit 0.97 before the wrap with 0.08 left over, while 0.5 is not crossed. Exit
    // 2.5 lies in the third loop and is met between 2.4 and 2.6. The last case shows that landing
    // exactly on the exit time counts, with no overshoot.
    const Case cases[] = {
        {0.9f, 0.8f, 0.95f, true, 0.05f},   {0.9f, 0.7f, 0.8f, false, 0.0f},
        {0.02f, 0.95f, 1.05f, true, 0.03f}, {0.97f, 0.95f, 1.05f, true, 0.08f},
        {0.5f, 0.95f, 1.05f, false, 0.0f},  {2.5f, 2.4f, 2.6f, true, 0.1f},
        {2.5f, 2.6f, 2.7f, false, 0.0f},    {1.0f, 0.9f, 1.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        TransitionConstant* t =
            a.Transition(0, 0.0f, {a.Condition(kConditionExitTime, 0, 0.0f, c.exit)});
        float overshoot = -1.0f;
        // Null parameters and values will do here, since an exit-time condition looks only at the
        // two times.
        EXPECT_EQ(EvaluateTransitionConditions(*t, nullptr, nullptr, c.time, c.previous, overshoot),
                  c.passes)
            << c.exit << " " << c.previous << " -> " << c.time;
        // The overshoot has a meaning only when the condition passes, so it is not compared
        // otherwise.
        if (c.passes) {
            EXPECT_NEAR(overshoot, c.overshoot, 1e-5f) << c.exit;
        }
    }
}

TEST_F(StateMachines, ConditionModesCheckTheParameterType) {
    values->m_FloatValues[0] = 2.0f;
    values->m_IntValues[0] = 3;
    values->m_BoolValues[0] = 1; // Flag
    values->m_BoolValues[1] = 1; // Go
    struct Case {
        uint32_t mode, id;
        float threshold;
        bool passes;
    };
    // If and IfNot accept bools and triggers, Greater and Less floats and ints, Equals and
    // NotEqual ints only. A mismatch fails instead of converting: Flag is 1 and would beat -1, and
    // Speed is exactly 2, yet both cases are false. An unknown ID or mode fails as well.
    const Case cases[] = {
        {kConditionIf, kFlag, 0, true},
        {kConditionIf, kGo, 0, true},
        {kConditionIfNot, kFlag, 0, false},
        {kConditionIf, kCount, 0, false},
        {kConditionIf, kSpeed, 0, false},
        {kConditionGreater, kSpeed, 1.5f, true},
        {kConditionLess, kSpeed, 1.5f, false},
        {kConditionGreater, kCount, 2.5f, true},
        {kConditionGreater, kFlag, -1, false},
        {kConditionLess, kFlag, 5, false},
        {kConditionEquals, kCount, 3, true},
        {kConditionNotEqual, kCount, 3, false},
        {kConditionEquals, kSpeed, 2, false},
        {kConditionEquals, kFlag, 1, false},
        {kConditionIf, kMissing, 0, false},
        {0, kFlag, 0, false},
        {8, kFlag, 0, false},
    };
    for (const Case& c : cases) {
        TransitionConstant* t = a.Transition(0, 0.0f, {a.Condition(c.mode, c.id, c.threshold)});
        float overshoot = 0.0f;
        EXPECT_EQ(EvaluateTransitionConditions(*t, parameters, values, 0.5f, 0.4f, overshoot),
                  c.passes)
            << "mode " << c.mode << " id " << c.id;
    }
    // A transition without conditions does not pass on its own, even over a full loop from 0 to 1.
    float overshoot = 0.0f;
    EXPECT_FALSE(
        EvaluateTransitionConditions(*a.Transition(0, 0, {}), parameters, values, 1, 0, overshoot));
}

TEST_F(StateMachines, ExitTimeTransitionCarriesTheOvershoot) {
    StateConstant* s0 = a.State(
        10, {{10, 0}}, {a.Transition(1, 0.25f, {a.Condition(kConditionExitTime, 0, 0, 0.9f)})});
    StateConstant* s1 = a.State(11, {{11, 0}}, {});
    Start(*a.Machine(1, {s0, s1}));
    // The clip lasts 1 s, so 0.8 s is normalised time 0.8, still short of the exit at 0.9.
    Step(0.8f);
    EXPECT_FALSE(memory->m_InTransition);
    EXPECT_NEAR(output->m_CurrentStateOutput.m_StateTime, 0.8f, 1e-6f);
    EXPECT_EQ(memory->m_MotionSetAutoWeightArray[0], 1.0f);
    // Time reaches 0.95, which is 0.05 past the exit. That part already counts towards the fade of
    // 0.25, so the first blend factor is 0.2 and not 0.
    Step(0.15f);
    ASSERT_TRUE(memory->m_InTransition);
    EXPECT_EQ(memory->m_TransitionId, 0u);
    EXPECT_NEAR(output->m_BlendFactor, 0.05f / 0.25f, 1e-5f);
    // The next state starts at its offset plus the overshoot carried over in seconds.
    EXPECT_NEAR(output->m_NextStateOutput.m_StateTime, 0.05f, 1e-5f);
    EXPECT_EQ(NextLeaves(), 1u);
    EXPECT_EQ(output->m_NextStateOutput.m_MotionSetOutputArray[0].m_Leaves[0].m_ClipIndex, 0u);
    // This adds 0.8 to the 0.2 already done. On reaching 1 the destination becomes the current
    // state within the same evaluation.
    Step(0.2f); // progress 0.2 / 1 s / 0.25
    EXPECT_NEAR(output->m_BlendFactor, 1.0f, 1e-5f);
    EXPECT_EQ(memory->m_CurrentStateIndex, 1u);
    EXPECT_FALSE(memory->m_InTransition);
}

TEST_F(StateMachines, ZeroDurationTransitionCompletesAndConsumesItsTrigger) {
    StateConstant* s0 =
        a.State(10, {{10, 0}}, {a.Transition(1, 0.0f, {a.Condition(kConditionIf, kGo)})});
    StateConstant* s1 = a.State(11, {{11, 1}}, {});
    Start(*a.Machine(1, {s0, s1}));
    // The trigger is not set yet, so nothing fires and nothing is reported as consumed.
    Step(0.1f);
    EXPECT_EQ(consumed[1], 0);
    values->m_BoolValues[1] = 1;
    Step(0.1f);
    EXPECT_EQ(output->m_BlendFactor, 1.0f);
    EXPECT_EQ(memory->m_CurrentStateIndex, 1u);
    // Evaluation only reports the trigger; the value array is left for the caller to clear.
    EXPECT_EQ(consumed[1], 1); // Go's bool slot
    EXPECT_EQ(consumed[0], 0);
    values->m_BoolValues[1] = 0; // the caller clears consumed triggers
    // The blend factor of 1 belongs to the step that made the change. One step later the machine
    // is at rest in state 1, playing entry 1, with no next state.
    Step(0.1f);
    EXPECT_EQ(output->m_BlendFactor, 0.0f);
    EXPECT_EQ(NextLeaves(), 0u);
    EXPECT_EQ(output->m_CurrentStateOutput.m_MotionSetOutputArray[0].m_Leaves[0].m_ClipIndex, 1u);
}

TEST_F(StateMachines, SelfTransitionsAreSkippedUnlessAllowed) {
    // Flag satisfies both transitions and this one comes first in the list, so reaching state 1
    // through transition 1 shows that it was passed over, not that it failed its condition.
    TransitionConstant* toSelf = a.Transition(0, 0.5f, {a.Condition(kConditionIf, kFlag)});
    StateConstant* s0 =
        a.State(10, {{10, 0}}, {toSelf, a.Transition(1, 0.5f, {a.Condition(kConditionIf, kFlag)})});
    StateConstant* s1 = a.State(11, {{11, 1}}, {});
    Start(*a.Machine(1, {s0, s1}));
    values->m_BoolValues[0] = 1;
    Step(0.1f);
    ASSERT_TRUE(memory->m_InTransition);
    EXPECT_EQ(memory->m_NextStateIndex, 1u);
    EXPECT_EQ(memory->m_TransitionId, 1u);
}

TEST_F(StateMachines, AnyStateTransitionInterruptsAndAtomicDoesNot) {
    TransitionConstant* any = a.Transition(2, 0.5f, {a.Condition(kConditionIf, kFlag)});
    // Half of a 1 s state, so a step of 0.1 s covers 0.2 of the fade and it is still running when
    // Flag is raised.
    TransitionConstant* slow = a.Transition(1, 0.5f, {a.Condition(kConditionGreater, kSpeed, 1)});
    StateConstant* s0 = a.State(10, {{10, 0}}, {slow});
    StateConstant* s1 = a.State(11, {{11, 1}}, {});
    StateConstant* s2 = a.State(12, {{12, 2}}, {});
    Start(*a.Machine(1, {s0, s1, s2}, {any}));
    values->m_FloatValues[0] = 2.0f;
    Step(0.1f);
    ASSERT_EQ(memory->m_TransitionId, 0u);
    values->m_BoolValues[0] = 1;
    Step(0.1f);
    // Any-state transitions are numbered from this base, which keeps them apart from the state's
    // own: the first one is the base itself, while slow is 0.
    EXPECT_EQ(memory->m_TransitionId, kAnyStateTransitionBase);
    EXPECT_EQ(memory->m_NextStateIndex, 2u);
    EXPECT_TRUE(memory->m_InInterruptedTransition);

    // Changes the record that sm already points to, so the same machine can be started again with
    // slow made atomic.
    slow->m_Atomic = true;
    DestroyStateMachineOutput(output, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineMemory(memory, allocator);
    // Flag has to be down for the first step, or the any-state transition would be taken before
    // slow begins. Speed is still 2, so slow starts again at once.
    values->m_BoolValues[0] = 0;
    Start(*sm);
    Step(0.1f);
    values->m_BoolValues[0] = 1;
    Step(0.1f);
    // The any-state condition holds as before, but the atomic transition keeps running.
    EXPECT_EQ(memory->m_TransitionId, 0u);
}

TEST_F(StateMachines, JumpRequests) {
    StateConstant* s0 = a.State(10, {{10, 0}}, {});
    StateConstant* s1 = a.State(11, {{11, 1}}, {});
    Start(*a.Machine(1, {s0, s1}));
    Step(0.1f);
    // An ID no state has: the request stays pending.
    go.m_StateID = 77;
    // The request is raised in the memory, while its target and time come from go; a step clears
    // the flag only once it finds the state.
    memory->m_ActiveGotoState = true;
    Step(0.1f);
    EXPECT_TRUE(memory->m_ActiveGotoState);
    EXPECT_FALSE(memory->m_InTransition);
    // By path ID, at normalised time 0.3 without a fade: done in this evaluation.
    go.m_StateID = 1011;
    go.m_NormalizedTime = 0.3f;
    Step(0.2f);
    EXPECT_FALSE(memory->m_ActiveGotoState);
    EXPECT_EQ(memory->m_CurrentStateIndex, 1u);
    EXPECT_EQ(output->m_BlendFactor, 1.0f);
    // The step also advances the new state: 0.2 s of a 2 s clip is 0.1, giving 0.4. The time is
    // read from the next-state output because this evaluation still reports the jump as a
    // transition, although the current index has already moved.
    EXPECT_NEAR(output->m_NextStateOutput.m_StateTime, 0.3f + 0.2f / 2.0f, 1e-6f);
    // Name IDs and path IDs are both searched, and an ID that neither has gives -1.
    EXPECT_EQ(FindStateIndex(*sm, 11), 1);
    EXPECT_EQ(FindStateIndex(*sm, 1010), 0);
    EXPECT_EQ(FindStateIndex(*sm, 5), -1);
}

TEST_F(StateMachines, SpeedZeroHoldsTimeAndMotionSetsWeighTheDuration) {
    StateConstant* still = a.State(10, {{10, 0}}, {});
    still->m_Speed = 0.0f;
    Start(*a.Machine(1, {still}));
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(output->m_CurrentStateOutput.m_StateTime, 0.0f);
    // Time stands still, but the state goes on putting out its leaf.
    EXPECT_EQ(CurrentLeaves(), 1u);
    DestroyStateMachineOutput(output, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineMemory(memory, allocator);

    // Two motion sets of 1 s and 2 s at weights 1 and 0.25: 0.25 x 2 + 0.75 x 1 = 1.25 s.
    Start(*a.Machine(2, {a.State(10, {{10, 0}, {11, 1}}, {})}));
    // Weights are read anew at each step, so setting one after Start is enough. The first set's
    // weight stays 1 and the second takes its share from it.
    weights[1] = 0.25f;
    Step(0.125f);
    EXPECT_NEAR(memory->m_CurrentStateDuration, 1.25f, 1e-6f);
    // 0.125 s of the weighted 1.25 s is a normalised time of 0.1.
    EXPECT_NEAR(output->m_CurrentStateOutput.m_StateTime, 0.1f, 1e-6f);
}

TEST_F(StateMachines, NoStates) {
    // A machine without states is valid: Start accepts it, and a step gives zero blend and zero
    // weights for both motion sets.
    Start(*a.Machine(2, {}));
    Step(0.1f);
    EXPECT_EQ(output->m_BlendFactor, 0.0f);
    EXPECT_EQ(memory->m_MotionSetAutoWeightArray[0], 0.0f);
    EXPECT_EQ(memory->m_MotionSetAutoWeightArray[1], 0.0f);
}

TEST(StateMachineValidation, RefusesDamagedMachines) {
    Arena a;
    StateConstant* s0 = a.State(10, {{10, 0}}, {a.Transition(1, 0, {})});
    EXPECT_TRUE(ValidateStateMachine(*a.Machine(1, {s0, a.State(11, {{11, 0}}, {})})));
    EXPECT_FALSE(ValidateStateMachine(*a.Machine(1, {s0}))); // destination 1 of 1 state
    // The machine has two motion sets, but its state brings a tree and a leaf table for only one.
    EXPECT_FALSE(ValidateStateMachine(*a.Machine(2, {a.State(10, {{10, 0}}, {})})));
    StateConstant* bad = a.State(12, {{12, 0}}, {});
    // The state has a single tree, so 0 is the only index it can use.
    bad->m_BlendTreeConstantIndexArray[0] = 4;
    EXPECT_FALSE(ValidateStateMachine(*a.Machine(1, {bad})));
    StateMachineConstant* m = a.Machine(1, {a.State(10, {{10, 0}}, {})});
    // One past the last state, since the machine has only state 0.
    m->m_DefaultState = 1;
    EXPECT_FALSE(ValidateStateMachine(*m));
}

TEST(StateMachineValidation, LeafClipsLieInTheAnimationSet) {
    Arena a;
    // Motion set 0 plays entry 2, motion set 1 entry 4.
    StateMachineConstant* m = a.Machine(2, {a.State(10, {{10, 2}, {11, 4}}, {})});
    ASSERT_TRUE(ValidateStateMachine(*m));
    // The highest entry used is 4, so the set needs at least five clips; with four, motion set 0
    // would still fit and motion set 1 would not.
    EXPECT_TRUE(ValidateStateMachineClips(*m, 5));
    EXPECT_FALSE(ValidateStateMachineClips(*m, 4));
    EXPECT_FALSE(ValidateStateMachineClips(*m, 0));
    // Adding the table's one ID to this offset gives 0 in 32 bits, which would look in range if
    // the sum were allowed to wrap.
    m->m_StateConstantArray[0]->m_LeafInfoArray[1].m_IndexOffset = 0xffffffffu; // no wrap
    EXPECT_FALSE(ValidateStateMachineClips(*m, 5));
}

TEST(ControllerValidation, LayersNameMachinesAndMotionSets) {
    Arena a;
    StateMachineConstant* one = a.Machine(1, {a.State(10, {{10, 0}}, {})});
    StateMachineConstant* two = a.Machine(2, {a.State(11, {{11, 0}, {12, 1}}, {})});
    animation::LayerConstant* base = a.New<animation::LayerConstant>();
    base->m_StateMachineIndex = 0;
    animation::LayerConstant* synced = a.New<animation::LayerConstant>();
    synced->m_StateMachineIndex = 1;
    // Set 1 exists only in the second machine, so the index has to be checked against the machine
    // that the layer names.
    synced->m_StateMachineMotionSetIndex = 1;
    // Left at its defaults, which name no machine, and accepted that way.
    animation::LayerConstant* empty = a.New<animation::LayerConstant>(); // no state machine
    animation::ControllerConstant* c = a.New<animation::ControllerConstant>();
    a.Pointers(c->m_StateMachineCount, c->m_StateMachineArray, {one, two});
    a.Pointers(c->m_LayerCount, c->m_LayerArray, {base, synced, empty});
    EXPECT_TRUE(ValidateControllerConstant(*c));

    // Each fault below is put right before the next one is made, so every refusal has a single
    // cause.
    synced->m_StateMachineMotionSetIndex = 2; // two has motion sets 0 and 1
    EXPECT_FALSE(ValidateControllerConstant(*c));
    synced->m_StateMachineMotionSetIndex = 1;
    // The controller has machines 0 and 1, so 2 is one past the end.
    base->m_StateMachineIndex = 2;
    EXPECT_FALSE(ValidateControllerConstant(*c));
    base->m_StateMachineIndex = 0;
    one->m_DefaultState = 3; // a machine that fails its own validation
    EXPECT_FALSE(ValidateControllerConstant(*c));
    one->m_DefaultState = 0;
    // The count still includes this layer, so a null entry within it is refused.
    c->m_LayerArray[1].Set(nullptr);
    EXPECT_FALSE(ValidateControllerConstant(*c));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT

#pragma once
// State machine evaluation: once per frame and state machine, the current state's time
// advances, at most one transition is taken (any-state transitions first), a running
// transition advances, the next state is evaluated and the transition completes when its
// time reaches 1; jump requests and consumed triggers are served on the way. Evaluation
// allocates nothing.

#include <cstdint>

#include "Animation/Tendrix/BlendTree.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/OffsetPtr.h"

namespace tendrix {

struct ValueArray;

constexpr uint32_t kAnyStateTransitionBase = 20000;
constexpr uint32_t kGotoTransitionId = 30000;

enum ConditionMode : uint32_t {
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5,
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// A layer's jump request; state ID 0 marks the request this evaluation makes for the next
// state of a transition it took.
struct GotoStateInfo {
    uint32_t m_StateID = 0;
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_DenormalizedTimeOffset = 0.0f; // seconds
};

struct StateMachineInput {
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeightArray = nullptr; // one per motion set
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

// The auto weights share the record's block.
struct StateMachineMemory {
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f;
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f;
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

struct StateMachineWorkspace {
    BlendTreeWorkspaceSet* m_BlendTreeWorkspaceSet = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    uint8_t* m_ConsumedTriggers = nullptr; // one per element of the parameters' m_BoolValues
    uint32_t m_ConsumedTriggerCount = 0;
};

struct MotionSetLeaf {
    uint32_t m_ClipIndex = 0;
    float m_Weight = 0.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct MotionSetOutput {
    uint32_t m_LeafCount = 0;
    uint32_t m_LeafCapacity = 0;
    MotionSetLeaf* m_Leaves = nullptr;
};

struct StateOutput {
    MotionSetOutput* m_MotionSetOutputArray = nullptr;
    float m_StateTime = 0.0f;
    float m_StatePreviousTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput {
    float m_BlendFactor = 0.0f;
    StateOutput m_CurrentStateOutput;
    StateOutput m_NextStateOutput;
    uint32_t m_MotionSetCount = 0;
};

void EvaluateStateMachine(const StateMachineConstant& stateMachine, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory,
                          StateMachineWorkspace& workspace,
                          const animation::AnimationSet& animationSet);

// True when every condition passes (never for a transition without conditions); overshoot
// receives how far the state's time passed an exit time (0 without one). A parameter that
// is missing or of the wrong type for the mode fails its condition.
bool EvaluateTransitionConditions(const TransitionConstant& transition,
                                  const ValueArrayConstant* constant, const ValueArray* values,
                                  float time, float previousTime, float& overshoot);

// The first state whose path ID, or else name ID, is id; -1 when none.
int32_t FindStateIndex(const StateMachineConstant& stateMachine, uint32_t id);
// A state transition below 20000, an any-state transition from 20000, null from 30000 (and
// for an index out of range).
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& stateMachine,
                                                const StateConstant& state, uint32_t transitionId);

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& stateMachine,
                                             memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& stateMachine,
                                                   uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& stateMachine,
                                             uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

} // namespace tendrix

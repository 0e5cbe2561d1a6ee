#pragma once
// Blend tree evaluation: the controller's float parameters weight the clip leaves of a tree
// (1D thresholds, 2D simple directional, freeform directional and freeform cartesian) and
// give the motion's duration. Evaluation allocates nothing; the workspace records are made
// once per state machine and reused every frame. Every division has a finite fallback.

#include <cstdint>

#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/Memory.h"

namespace tendrix {

struct ValueArray;

struct BlendTreeInput {
    const ValueArrayConstant* m_BlendValueConstant = nullptr;
    const ValueArray* m_BlendValueArray = nullptr;
};

struct BlendTreeLeafOutput {
    float m_BlendValue = 0.0f;
    uint32_t m_ID = 0xffffffffu; // -1: an empty slot
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

struct BlendTreeOutput {
    BlendTreeLeafOutput* m_OutputBlendArray = nullptr;
    uint32_t m_MaxBlendedClip = 0;
    float m_Duration = 0.0f;
};

struct BlendTreeWorkspace {
    uint32_t m_NodeCapacity = 0;
    float* m_BlendArray = nullptr;      // per node
    float* m_ChildBlendArray = nullptr; // per child of the node being weighted
    uint32_t* m_ChildIndexArray = nullptr;
    Vector2Record* m_ChildInputVectorArray = nullptr; // 2D scratch, zeroed when made
};

struct BlendTreeWorkspaceSet {
    uint32_t m_Count = 0;
    BlendTreeInput** m_BlendTreeInputArray = nullptr;
    BlendTreeOutput** m_BlendTreeOutputArray = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaceArray = nullptr;
};

// Returns the number of leaves output. Clip entry leafIndexOffset + k of the animation set
// belongs to the k-th leaf node.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input,
                           BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                           const animation::AnimationSet& animationSet, uint32_t leafIndexOffset);
// The most leaves the tree outputs at once; 0 for a tree without nodes.
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree);

// The weights of one blend node's n children (weights has n entries).
void GetWeightsSimple1d(float* weights, const float* thresholds, uint32_t count, float x);
void GetWeightsSimpleDirectional(float* weights, const Vector2Record* positions, uint32_t count,
                                 float x, float y);
void GetWeightsFreeformDirectional(float* weights, const Blend2dDataConstant& data, uint32_t count,
                                   float x, float y, Vector2Record* scratch /* count entries */);
void GetWeightsFreeformCartesian(float* weights, const Blend2dDataConstant& data, uint32_t count,
                                 float x, float y, Vector2Record* scratch /* count entries */);

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator,
                                                   uint32_t alignment);
BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t maxNodeCount, memory::Allocator& allocator);
void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator);
BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t maxNodeCount,
                                                   uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator);

} // namespace tendrix

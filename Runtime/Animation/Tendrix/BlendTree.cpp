/*
 * Turns a flattened blend tree and its float parameters into a list of weighted clips and one
 * blended duration. EvaluateBlendTree walks the nodes in array order from the root, whose weight
 * is 1, and hands each child its parent's weight times its local weight, so parents must be stored
 * before their children. The local weights come from one of four functions chosen by blend type,
 * which work in scratch arrays of the workspace. The remaining functions create and free the
 * input, output and workspace; when an array of the output or workspace cannot be allocated its
 * capacity becomes 0, and evaluation then emits no clips.
 */
#include "Animation/Tendrix/BlendTree.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Validation.h"
#include "Animation/Tendrix/ValueArray.h"

namespace tendrix {
namespace {

// Marks a node that has no clip of its own, and an output slot that holds no clip.
constexpr uint32_t kNoClip = 0xffffffffu;
constexpr float kPi = 3.14159265358979323846f;

bool IsOrigin(const Vector2Record& v) {
    return v.x == 0.0f && v.y == 0.0f;
}

float Length(const Vector2Record& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The float parameter of that ID, or false when the constant has none (or it is no float).
bool ReadParameter(const BlendTreeInput& input, uint32_t id, float& value) {
    // Two steps: the ID leads to an entry in the constant, and that entry's m_Index leads into the
    // float values. `value` is written only on success, so a caller's default survives a failure.
    const int32_t at = FindValueIndex(input.m_BlendValueConstant, id);
    if (at < 0 || input.m_BlendValueArray == nullptr)
        return false;
    const ValueConstant& entry =
        input.m_BlendValueConstant->m_ValueArray[static_cast<uint32_t>(at)];
    if (entry.m_Type != kFloatType || entry.m_Index >= input.m_BlendValueArray->m_FloatCount)
        return false;
    value = input.m_BlendValueArray->m_FloatValues[entry.m_Index];
    return true;
}

// Normalises weights by their sum, or spreads 1/n when the sum is not positive.
void NormaliseOrSpread(float* weights, uint32_t count) {
    // The sum is complete before any weight changes. Weights 0.2 and 0.6 become 0.25 and 0.75;
    // four zeros become 0.25 each.
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
        sum += weights[i];
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(count);
}

// Upper bound on the clips that can have weight at once below `node`. A 1D node blends at most two
// neighbouring children, so it takes the largest sum of an adjacent pair: child counts 1, 2 and 3
// give max(1, 3, 5) = 5. Other blend types may use every child, so their counts are added, here 6.
uint32_t MaxBlendCount(const BlendTreeConstant& tree, uint32_t node, uint32_t depth) {
    const BlendTreeNodeConstant* n = tree.m_NodeArray[node].Get();
    // Children have higher indices than their parent, so the recursion ends by itself; the depth
    // limit is a second bound.
    if (n == nullptr || depth > tree.m_NodeCount)
        return 0;
    uint32_t count = n->m_ClipID != kNoClip ? 1 : 0;
    const uint32_t* children = n->m_ChildIndices.Get();
    uint32_t previous = 0;
    for (uint32_t c = 0; c < n->m_ChildCount; ++c) {
        const uint32_t child = children[c];
        // Children come after their parent; anything else is damage the readers refuse.
        if (child <= node || child >= tree.m_NodeCount)
            continue;
        const uint32_t childCount = MaxBlendCount(tree, child, depth + 1);
        if (n->m_BlendType == kSimple1D)
            count = std::max(count, childCount + previous);
        else
            count += childCount;
        previous = childCount;
    }
    return count;
}

} // namespace

// Piecewise linear weights along ascending thresholds. Thresholds 0, 1 and 3 with x = 2 give 0,
// 0.5 and 0.5. The weights are not normalised afterwards, so the two children around x have to add
// up to 1 by themselves.
void GetWeightsSimple1d(float* weights, const float* t, uint32_t count, float x) {
    if (count == 0)
        return;
    // Clamping to the first and last threshold gives an input beyond either end wholly to the end
    // child, and a single child gets weight 1.
    x = std::max(x, t[0]);
    x = std::min(x, t[count - 1]);
    for (uint32_t i = 0; i < count; ++i) {
        float w;
        // A child at or below x fades out towards its right neighbour; one above x fades in from
        // its left neighbour. A child with another threshold between itself and x gets 0.
        if (t[i] <= x) {
            if (i + 1 == count)
                w = 1.0f;
            else if (t[i + 1] < x)
                w = 0.0f;
            else {
                // Equal neighbours: the right one carries the weight.
                const float d = t[i] - t[i + 1];
                w = d != 0.0f ? (x - t[i + 1]) / d : 0.0f;
            }
        } else {
            if (i == 0)
                w = 1.0f;
            else if (t[i - 1] > x)
                w = 0.0f;
            else {
                const float d = t[i] - t[i - 1];
                w = d != 0.0f ? (x - t[i - 1]) / d : 0.0f;
            }
        }
        weights[i] = w;
    }
}

// Blends the two children whose directions enclose the input with whatever sits at the centre. A
// lone child takes everything, whatever the input.
void GetWeightsSimpleDirectional(float* weights, const Vector2Record* p, uint32_t count, float x,
                                 float y) {
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = 0.0f;
    if (count <= 1) {
        if (count == 1)
            weights[0] = 1.0f;
        return;
    }
    // A zero input has no direction to compare, so it is settled here: the first child at the
    // origin takes all, or the weight is spread evenly.
    if (x == 0.0f && y == 0.0f) {
        for (uint32_t i = 0; i < count; ++i)
            if (IsOrigin(p[i])) {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < count; ++i)
            weights[i] = 1.0f / float(count);
        return;
    }
    int32_t centre = -1, left = -1, right = -1;
    float leftDot = -100000.0f, rightDot = -100000.0f;
    for (uint32_t i = 0; i < count; ++i) {
        if (IsOrigin(p[i])) {
            // Weights are written only after the loop, so leaving here returns the zeros set at
            // the top.
            if (centre >= 0)
                return; // two children at the origin: no weights
            centre = static_cast<int32_t>(i);
            continue;
        }
        const float len = Length(p[i]);
        const float ux = p[i].x / len, uy = p[i].y / len;
        // `dot` ranks children by how closely they point along the input; it is not divided by the
        // input's length, which is the same for all of them. The sign of `cross` tells on which
        // side of the input a child lies, and a child exactly in line counts as `right`.
        const float dot = ux * x + uy * y;
        const float cross = ux * y - uy * x;
        if (cross > 0.0f) {
            if (dot > leftDot) {
                leftDot = dot;
                left = static_cast<int32_t>(i);
            }
        } else if (dot > rightDot) {
            rightDot = dot;
            right = static_cast<int32_t>(i);
        }
    }
    // Stays 1 when all children lie on one side of the input, so the centre child, or the even
    // spread, then takes everything.
    float centreWeight = 1.0f;
    if (left >= 0 && right >= 0) {
        const Vector2Record& b = p[left];
        const Vector2Record& a = p[right];
        const float det = b.x * a.y - b.y * a.x;
        // Opposite directions span no area: the centre (or the spread) takes it all.
        if (det != 0.0f) {
            // Solves input = wa * a + wb * b by Cramer's rule. With b = (1, 0), a = (0, 1) and
            // input (0.25, 0.5), det is 1, wa is 0.5, wb is 0.25 and the centre keeps 0.25.
            float wa = (b.x * y - b.y * x) / det;
            float wb = (a.y * x - a.x * y) / det;
            centreWeight = 1.0f - wa - wb;
            // The input lies beyond the line joining the two children, so they are scaled to sum
            // to 1: input (1, 1) in the same example gives 1 and 1, then 0.5 each.
            if (centreWeight < 0.0f) {
                const float sum = wa + wb;
                wa /= sum;
                wb /= sum;
                centreWeight = 0.0f;
            } else if (centreWeight > 1.0f) {
                // A sum below zero means the input points away from the pair, so neither child is
                // used.
                wa = wb = 0.0f;
                centreWeight = 1.0f;
            }
            weights[left] = wb;
            weights[right] = wa;
        }
    }
    // Without a centre child its share is divided among all children, added to what the chosen
    // pair already has: two children with 0.25 and 0.5 and a rest of 0.25 end at 0.375 and 0.625.
    if (centre >= 0)
        weights[centre] = centreWeight;
    else
        for (uint32_t i = 0; i < count; ++i)
            weights[i] += centreWeight / float(count);
}

// Weights by direction and magnitude. Each child starts from its angle to the input and is then
// limited by its neighbours, and the smallest limit wins. `pairs` is scratch for n entries, and
// the pair tables hold n * n entries, read at i + j * n.
void GetWeightsFreeformDirectional(float* weights, const Blend2dDataConstant& data, uint32_t n,
                                   float x, float y, Vector2Record* pairs) {
    if (n == 0)
        return;
    const Vector2Record* positions = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const Vector2Record* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* avgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    const float r = std::sqrt(x * x + y * y);
    const bool atOrigin = x == 0.0f && y == 0.0f;
    // Fills all of `pairs` before any weight is worked out, because the second loop also reads the
    // entry of a neighbour j that may come after i.
    for (uint32_t i = 0; i < n; ++i) {
        const Vector2Record& pi = positions[i];
        if (atOrigin || IsOrigin(pi)) {
            // With no direction on one side the angle counts as 0 and only the difference in
            // magnitude remains. This also avoids dividing by a zero length below.
            pairs[i] = {0.0f, r - magnitudes[i]};
            continue;
        }
        // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN.
        const float c = std::clamp((x * pi.x + y * pi.y) / (r * Length(pi)), -1.0f, 1.0f);
        float angle = std::acos(c);
        // acos loses the side; the cross product restores it, so the angle is negative when the
        // input lies clockwise of the child.
        if (pi.x * y - pi.y * x < 0.0f)
            angle = -angle;
        pairs[i] = {angle, r - magnitudes[i]};
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Falls linearly from 1 for a child in line with the input to 0 for one pointing the
        // opposite way.
        float w = 1.0f - std::fabs(pairs[i].x) / kPi;
        const MotionNeighborList& list = neighbours[i];
        const uint32_t* js = list.m_NeighborArray.Get();
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k) {
            const uint32_t j = js[k];
            Vector2Record v = pairVectors[i + j * n];
            const float g = avgMagInv[i + j * n];
            float theta = pairs[i].x;
            // A position at the origin has no stored direction to use, so the angle part is taken
            // from the current input: from neighbour j when i is the origin, or from i itself when
            // j is.
            if (IsOrigin(positions[i]))
                v.x = pairs[j].x;
            else if (IsOrigin(positions[j]))
                v.x = pairs[i].x;
            else if (v.x == 0.0f)
                theta = 0.0f;
            else if (atOrigin)
                theta = v.x;
            // h is 1 when the input sits on child i and falls to 0 as its offset, projected on v,
            // reaches the length of v. With v = (1, 0) and theta 0.25, h is 0.75. A pair vector of
            // zero length sets no limit.
            const float lenSq = v.x * v.x + v.y * v.y;
            const float h =
                lenSq > 0.0f ? 1.0f - (v.x * theta + v.y * g * pairs[i].y) / lenSq : 1.0f;
            // Later neighbours could only lower the weight, so 0 is final. Stopping here also
            // keeps negative weights out of the sum used for normalising.
            if (h <= 0.0f) {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    NormaliseOrSpread(weights, n);
}

// Weights by plain position, without angles. Each neighbour limits child i by how far the input
// has moved from i towards it. `offsets` is scratch for n entries.
void GetWeightsFreeformCartesian(float* weights, const Blend2dDataConstant& data, uint32_t n,
                                 float x, float y, Vector2Record* offsets) {
    if (n == 0)
        return;
    const Vector2Record* positions = data.m_ChildPositionArray.Get();
    const Vector2Record* pairVectors = data.m_ChildPairVectorArray.Get();
    const float* avgMagInv = data.m_ChildPairAvgMagInvArray.Get();
    const MotionNeighborList* neighbours = data.m_ChildNeighborListArray.Get();
    for (uint32_t i = 0; i < n; ++i)
        offsets[i] = {x - positions[i].x, y - positions[i].y};
    for (uint32_t i = 0; i < n; ++i) {
        // A child with no neighbours keeps 1 until the weights are normalised.
        float w = 1.0f;
        const MotionNeighborList& list = neighbours[i];
        const uint32_t* js = list.m_NeighborArray.Get();
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k) {
            const uint32_t j = js[k];
            if (j == i)
                continue;
            const Vector2Record& v = pairVectors[i + j * n];
            // The stored factor does the scaling, so no division is needed. With v = (2, 0),
            // factor 0.25 and offset (0.5, 0), h is 1 - 0.25 * 1 = 0.75. An input on child i has
            // offset 0 and gives 1.
            const float h = 1.0f - avgMagInv[i + j * n] * (offsets[i].x * v.x + offsets[i].y * v.y);
            if (h < 0.0f) {
                w = 0.0f;
                break;
            }
            w = std::min(w, h);
        }
        weights[i] = w;
    }
    // Every weight 0 would divide by zero: spread evenly instead.
    NormaliseOrSpread(weights, n);
}

// Fills `output` and returns how many slots are in use. Slots are filled in node order, not by
// weight, so when the array is full the later leaves are dropped.
uint32_t EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input,
                           BlendTreeOutput& output, BlendTreeWorkspace& workspace,
                           const animation::AnimationSet& animationSet, uint32_t leafIndexOffset) {
    assert(ValidateBlendTree(tree));
    // Clears the IDs left by the previous evaluation, so slots past the returned count read as
    // empty.
    for (uint32_t s = 0; s < output.m_MaxBlendedClip; ++s)
        output.m_OutputBlendArray[s].m_ID = kNoClip;
    output.m_Duration = 0.0f;
    // A workspace without capacity gives 0 nodes here, and the function ends with no clips and
    // duration 1.
    const uint32_t nodeCount = std::min(tree.m_NodeCount, workspace.m_NodeCapacity);
    uint32_t outputCount = 0;
    if (nodeCount != 0) {
        // Nodes no parent reaches (or whose parameter is missing) keep weight 0.
        for (uint32_t i = 0; i < nodeCount; ++i)
            workspace.m_BlendArray[i] = 0.0f;
        workspace.m_BlendArray[0] = 1.0f;
        uint32_t leaf = 0;
        for (uint32_t i = 0; i < nodeCount; ++i) {
            const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
            const float weight = workspace.m_BlendArray[i];
            if (node->m_ClipID != kNoClip) {
                if (weight > 0.0f && outputCount < output.m_MaxBlendedClip) {
                    // The clip is found by the leaf's position, not by its m_ClipID: with an
                    // offset of 4 the third leaf uses entry 6. `leaf` is therefore counted below
                    // even for leaves without weight or without a free slot.
                    const uint32_t entry = leafIndexOffset + leaf;
                    const animation::ClipMuscleConstant* clip =
                        entry < animationSet.m_ClipCount && animationSet.m_Clips != nullptr
                            ? animationSet.m_Clips[entry].m_Clip
                            : nullptr;
                    // A leaf whose clip is missing still takes a slot, but adds nothing to the
                    // duration.
                    const float length =
                        clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
                    const float d = length * node->m_Duration;
                    BlendTreeLeafOutput& slot = output.m_OutputBlendArray[outputCount++];
                    slot.m_BlendValue = weight;
                    slot.m_ID = node->m_ClipID;
                    // A negative duration scale means playing backwards; the sign goes into the
                    // flag and the absolute length into the average. Lengths 1 and 2 with weights
                    // 0.25 and 0.75 give 1.75.
                    slot.m_Reverse = d < 0.0f;
                    slot.m_Mirror = node->m_Mirror;
                    slot.m_CycleOffset = node->m_CycleOffset;
                    output.m_Duration += std::fabs(d) * weight;
                }
                ++leaf;
                continue;
            }
            const uint32_t children = node->m_ChildCount;
            if (children == 0)
                continue;
            float x = 0.0f, y = 0.0f;
            if (!ReadParameter(input, node->m_BlendEventID, x))
                continue;
            // A 1D node needs only the first parameter; the 2D types need both.
            if (node->m_BlendType != kSimple1D && !ReadParameter(input, node->m_BlendEventYID, y))
                continue;
            // Shared by all nodes, so the result must be copied into m_BlendArray before the next
            // node is visited. Clearing it first means an unknown blend type gives its children 0.
            float* childWeights = workspace.m_ChildBlendArray;
            for (uint32_t c = 0; c < children; ++c)
                childWeights[c] = 0.0f;
            switch (node->m_BlendType) {
            case kSimple1D:
                GetWeightsSimple1d(childWeights, node->m_Blend1dData->m_ChildThresholdArray.Get(),
                                   children, x);
                break;
            case kSimpleDirectional2D:
                GetWeightsSimpleDirectional(
                    childWeights, node->m_Blend2dData->m_ChildPositionArray.Get(), children, x, y);
                break;
            case kFreeformDirectional2D:
                GetWeightsFreeformDirectional(childWeights, *node->m_Blend2dData, children, x, y,
                                              workspace.m_ChildInputVectorArray);
                break;
            case kFreeformCartesian2D:
                GetWeightsFreeformCartesian(childWeights, *node->m_Blend2dData, children, x, y,
                                            workspace.m_ChildInputVectorArray);
                break;
            default:
                break;
            }
            const uint32_t* indices = node->m_ChildIndices.Get();
            for (uint32_t c = 0; c < children; ++c)
                if (indices[c] < nodeCount)
                    workspace.m_BlendArray[indices[c]] = childWeights[c] * weight;
        }
    }
    // With no clip in use the duration is set to 1 instead of staying at 0.
    if (outputCount == 0)
        output.m_Duration = 1.0f;
    return outputCount;
}

// Starts at the root, node 0; an empty tree gives 0.
uint32_t GetMaxBlendCount(const BlendTreeConstant& tree) {
    return tree.m_NodeCount != 0 ? MaxBlendCount(tree, 0, 0) : 0;
}

BlendTreeNodeConstant* CreateBlendTreeNodeConstant(memory::Allocator& allocator,
                                                   uint32_t alignment) {
    // A smaller request is raised to the alignment the type itself requires.
    return memory::Construct<BlendTreeNodeConstant>(
        allocator, std::max<uint32_t>(alignment, alignof(BlendTreeNodeConstant)));
}

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator) {
    return memory::Construct<BlendTreeInput>(allocator);
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator) {
    memory::Free(input, allocator);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, memory::Allocator& allocator) {
    BlendTreeOutput* output = memory::Construct<BlendTreeOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    output->m_OutputBlendArray =
        memory::ConstructArray<BlendTreeLeafOutput>(allocator, leafCapacity);
    // If the array could not be allocated the output is still returned, with room for 0 clips, so
    // evaluation never touches the null array.
    output->m_MaxBlendedClip = output->m_OutputBlendArray != nullptr ? leafCapacity : 0;
    for (uint32_t i = 0; i < output->m_MaxBlendedClip; ++i)
        output->m_OutputBlendArray[i].m_ID = 0;
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator) {
    if (output == nullptr)
        return;
    // The array goes first, since its address is held in the object freed next. The allocator must
    // be the one used for creation.
    memory::Free(output->m_OutputBlendArray, allocator);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t maxNodeCount, memory::Allocator& allocator) {
    BlendTreeWorkspace* w = memory::Construct<BlendTreeWorkspace>(allocator);
    if (w == nullptr)
        return nullptr;
    w->m_BlendArray = memory::ConstructArray<float>(allocator, maxNodeCount);
    w->m_ChildBlendArray = memory::ConstructArray<float>(allocator, maxNodeCount);
    w->m_ChildIndexArray = memory::ConstructArray<uint32_t>(allocator, maxNodeCount);
    w->m_ChildInputVectorArray = memory::ConstructArray<Vector2Record>(allocator, maxNodeCount);
    // All four arrays or none count: if one is missing the capacity is 0, and the ones that were
    // made stay attached until DestroyBlendTreeWorkspace frees them.
    const bool complete =
        maxNodeCount == 0 ||
        (w->m_BlendArray != nullptr && w->m_ChildBlendArray != nullptr &&
         w->m_ChildIndexArray != nullptr && w->m_ChildInputVectorArray != nullptr);
    w->m_NodeCapacity = complete ? maxNodeCount : 0;
    return w;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* w, memory::Allocator& allocator) {
    if (w == nullptr)
        return;
    memory::Free(w->m_BlendArray, allocator);
    memory::Free(w->m_ChildBlendArray, allocator);
    memory::Free(w->m_ChildIndexArray, allocator);
    memory::Free(w->m_ChildInputVectorArray, allocator);
    allocator.Deallocate(w);
}

// Creates one input, output and workspace per motion set; the same index in the three arrays
// belongs together. All outputs and workspaces get the same capacities.
BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t maxNodeCount,
                                                   uint32_t leafCapacity,
                                                   memory::Allocator& allocator) {
    BlendTreeWorkspaceSet* set = memory::Construct<BlendTreeWorkspaceSet>(allocator);
    if (set == nullptr)
        return nullptr;
    set->m_BlendTreeInputArray = memory::ConstructArray<BlendTreeInput*>(allocator, motionSetCount);
    set->m_BlendTreeOutputArray =
        memory::ConstructArray<BlendTreeOutput*>(allocator, motionSetCount);
    set->m_BlendTreeWorkspaceArray =
        memory::ConstructArray<BlendTreeWorkspace*>(allocator, motionSetCount);
    if (motionSetCount != 0 &&
        (set->m_BlendTreeInputArray == nullptr || set->m_BlendTreeOutputArray == nullptr ||
         set->m_BlendTreeWorkspaceArray == nullptr))
        return set;
    // Set only once the three arrays exist, because the destroy function uses it to index all of
    // them. Single entries can still be null when their own allocation failed.
    set->m_Count = motionSetCount;
    for (uint32_t i = 0; i < motionSetCount; ++i) {
        set->m_BlendTreeInputArray[i] = CreateBlendTreeInput(allocator);
        set->m_BlendTreeOutputArray[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        set->m_BlendTreeWorkspaceArray[i] = CreateBlendTreeWorkspace(maxNodeCount, allocator);
    }
    return set;
}

void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator) {
    if (set == nullptr)
        return;
    // The entries are released before the arrays that hold their addresses.
    for (uint32_t i = 0; i < set->m_Count; ++i) {
        DestroyBlendTreeInput(set->m_BlendTreeInputArray[i], allocator);
        DestroyBlendTreeOutput(set->m_BlendTreeOutputArray[i], allocator);
        DestroyBlendTreeWorkspace(set->m_BlendTreeWorkspaceArray[i], allocator);
    }
    memory::Free(set->m_BlendTreeInputArray, allocator);
    memory::Free(set->m_BlendTreeOutputArray, allocator);
    memory::Free(set->m_BlendTreeWorkspaceArray, allocator);
    allocator.Deallocate(set);
}

} // namespace tendrix

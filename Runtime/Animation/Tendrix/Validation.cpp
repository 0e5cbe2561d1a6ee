#include "Animation/Tendrix/Validation.h"

#include <cstdint>

namespace tendrix {
namespace {

bool ValidateBlend2d(const BlendTreeNodeConstant& node, uint32_t n) {
    const Blend2dDataConstant* data = node.m_Blend2dData.Get();
    if (data == nullptr || data->m_ChildPositionCount != n ||
        (n != 0 && data->m_ChildPositionArray.IsNull()))
        return false;
    if (node.m_BlendType == kSimpleDirectional2D)
        return true;
    const uint64_t pairs = uint64_t(n) * n;
    if (node.m_BlendType == kFreeformDirectional2D &&
        (data->m_ChildMagnitudeCount != n || (n != 0 && data->m_ChildMagnitudeArray.IsNull())))
        return false;
    if (data->m_ChildPairVectorCount != pairs || data->m_ChildPairAvgMagInvCount != pairs ||
        data->m_ChildNeighborListCount != n)
        return false;
    if (n != 0 &&
        (data->m_ChildPairVectorArray.IsNull() || data->m_ChildPairAvgMagInvArray.IsNull() ||
         data->m_ChildNeighborListArray.IsNull()))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
        if (list.m_NeighborCount != 0 && list.m_NeighborArray.IsNull())
            return false;
        for (uint32_t k = 0; k < list.m_NeighborCount; ++k)
            if (list.m_NeighborArray[k] >= n)
                return false;
    }
    return true;
}

} // namespace

bool ValidateSkeleton(const skeleton::Skeleton& skeleton) {
    if (skeleton.m_Count == 0)
        return true;
    if (skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull())
        return false;
    if (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull())
        return false;
    for (uint32_t i = 0; i < skeleton.m_Count; ++i) {
        const skeleton::Node& node = skeleton.m_Node[i];
        if (i == 0 ? node.m_ParentId != -1
                   : (node.m_ParentId < 0 || uint32_t(node.m_ParentId) >= i))
            return false;
        if (node.m_AxesId < -1 ||
            (node.m_AxesId >= 0 && uint32_t(node.m_AxesId) >= skeleton.m_AxesCount))
            return false;
    }
    return true;
}

bool ValidateBlendTree(const BlendTreeConstant& tree) {
    if (tree.m_NodeCount != 0 && tree.m_NodeArray.IsNull())
        return false;
    for (uint32_t i = 0; i < tree.m_NodeCount; ++i) {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[i].Get();
        if (node == nullptr)
            return false;
        const uint32_t n = node->m_ChildCount;
        if (n != 0 && node->m_ChildIndices.IsNull())
            return false;
        for (uint32_t c = 0; c < n; ++c) {
            const uint32_t child = node->m_ChildIndices[c];
            if (child <= i || child >= tree.m_NodeCount)
                return false;
        }
        if (n == 0 || node->m_ClipID != 0xffffffffu)
            continue;
        switch (node->m_BlendType) {
        case kSimple1D: {
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildThresholdCount != n ||
                data->m_ChildThresholdArray.IsNull())
                return false;
            for (uint32_t c = 1; c < n; ++c)
                if (!(data->m_ChildThresholdArray[c - 1] <= data->m_ChildThresholdArray[c]))
                    return false;
            break;
        }
        case kSimpleDirectional2D:
        case kFreeformDirectional2D:
        case kFreeformCartesian2D:
            if (!ValidateBlend2d(*node, n))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace tendrix

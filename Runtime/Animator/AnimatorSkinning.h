#pragma once
// The animator's answer to skinned mesh renderers whose character is an optimised rig: their
// bones exist only as nodes of the avatar skeleton the animator evaluates. Bone name hashes
// map to skeleton nodes, skin matrices come from the evaluated global pose (or, before the
// first evaluation, from the avatar's default pose placed at the animator), and pose jobs
// turn the pose into skin matrices on the job scheduler's workers. Installed in the meshes'
// skinning slot while the animator class is up.

#include "Meshes/SkinningSeams.h"

class AnimatorSkinning final : public SkinnedMeshAnimation {
public:
    // The animator's evaluated global skeleton pose, or null before it has one.
    void* GetGlobalSkeletonPose(Object& animator) override;
    // World matrices of the mapped nodes: the evaluated pose, else the default pose at the
    // animator's transform; false without an avatar skeleton or for a node it lacks.
    bool CalculateSkinMatrices(Object& animator, const uint16_t* mapping, int count,
                               Matrix4x4f* out) override;
    JobScheduler::JobFunction GetSkinMatricesJob() override;
    // False for an animator with a transform hierarchy (its bones are real transforms) or
    // without an avatar; the first hash the skeleton lacks is logged against the avatar.
    bool BoneHashesToSkeletonIndices(Object& animator, const uint32_t* hashes, int count,
                                     uint16_t* out) override;

    // The pose job: one SkinPoseJob, output = root x node world x bind pose per bone.
    static int32_t SkinPoseJobFunction(void* job);
};

void InstallAnimatorSkinning();
void RemoveAnimatorSkinning();

/*
 * Turns an animator's skeleton pose into matrices for skinned meshes, directly on request or
 * inside a job. BoneHashesToSkeletonIndices yields the 16-bit node indices that both matrix paths
 * take as their mapping into the pose's nodes. The direct path writes plain node matrices and
 * fails on an index the pose lacks; the job also applies a root matrix and bind poses, and puts
 * identity in place of such a node. One shared instance answers for every animator, so each query
 * is handed the object it concerns.
 */
#include "Animator/AnimatorSkinning.h"

#include <cmath>

#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/XformMath.h"
#include "Animator/Animator.h"
#include "Animator/Avatar.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/MatrixKernels.h"
#include "Core/Memory/MemoryLabels.h"
#include "Scene/Transform.h"

using namespace tendrix;

namespace {

// Matches the exact class ID, so any other object gives null and the queries below answer null or
// false.
Animator* AsAnimator(Object& object) {
    return object.GetClassID() == ClassID_Animator ? static_cast<Animator*>(&object) : nullptr;
}

// The node's matrix with its rotation normalised (poses written by blending drift from unit
// length) the kernels' way: reciprocal square root estimate and two Newton steps.
Matrix4x4f NodeMatrix(const math::xform& x) {
    const float len2 = x.q.x * x.q.x + x.q.y * x.q.y + x.q.z * x.q.z + x.q.w * x.q.w;
    Quaternionf q = Quaternionf::identity();
    // A zero, infinite or NaN length cannot be normalised, so such a node keeps the identity
    // rotation along with its own translation and scale. A quaternion (0, 0, 0, 2) has a squared
    // length of 4 and comes out as about (0, 0, 0, 1).
    if (len2 > 0.0f && std::isfinite(len2)) {
        const math::float4 u = math::QuatNormalize(x.q);
        q = Quaternionf(u.x, u.y, u.z, u.w);
    }
    Matrix4x4f m;
    m.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), q, Vector3f(x.s.x, x.s.y, x.s.z));
    return m;
}

// Stops at the first index outside the pose, leaving the matrices before it already written: with
// 5 nodes and the mapping {0, 7}, out[0] is filled and the result is false. A count of zero
// succeeds without touching either array.
bool WriteNodeMatrices(const skeleton::SkeletonPose& pose, const uint16_t* mapping, int count,
                       Matrix4x4f* out) {
    for (int i = 0; i < count; ++i) {
        const uint32_t node = mapping[i];
        if (node >= pose.m_Count)
            return false;
        out[i] = NodeMatrix(pose.m_X[node]);
    }
    return true;
}

// The bound constant, else the avatar asset's. An animator without an avatar binds an empty
// constant of its own: without a skeleton it counts as none.
const animation::AvatarConstant* AvatarConstantOf(Animator& animator) {
    const Avatar* avatar = animator.GetAvatar();
    const animation::AvatarConstant* constant =
        animator.IsBound() ? animator.GetAvatarConstant()
                           : (avatar != nullptr ? avatar->GetConstant() : nullptr);
    return constant != nullptr && !constant->m_AvatarSkeleton.IsNull() ? constant : nullptr;
}

// Built on first use and the same object on each call, which lets removal recognise it by address.
AnimatorSkinning& Skinning() {
    static AnimatorSkinning skinning;
    return skinning;
}

} // namespace

void* AnimatorSkinning::GetGlobalSkeletonPose(Object& object) {
    Animator* animator = AsAnimator(object);
    return animator != nullptr
               ? const_cast<skeleton::SkeletonPose*>(animator->GetGlobalSkeletonPose())
               : nullptr;
}

bool AnimatorSkinning::CalculateSkinMatrices(Object& object, const uint16_t* mapping, int count,
                                             Matrix4x4f* out) {
    Animator* animator = AsAnimator(object);
    // Null arrays are accepted when the count is zero, as nothing is then read or written.
    if (animator == nullptr || count < 0 || (count > 0 && (mapping == nullptr || out == nullptr)))
        return false;
    // Once an evaluated pose exists its result is final: a bad index returns false here and does
    // not fall back to the default pose.
    if (const skeleton::SkeletonPose* pose = animator->GetGlobalSkeletonPose())
        return WriteNodeMatrices(*pose, mapping, count, out);

    // Not evaluated yet: the avatar's default pose, its root at the animator's transform.
    const animation::AvatarConstant* avatar = AvatarConstantOf(*animator);
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull())
        return false;
    // The default pose; avatars stored without one have their skeleton's reference pose.
    const skeleton::SkeletonPose* defaults = !avatar->m_DefaultPose.IsNull()
                                                 ? avatar->m_DefaultPose.Get()
                                                 : avatar->m_AvatarSkeletonPose.Get();
    const skeleton::Skeleton& skeleton = *avatar->m_AvatarSkeleton;
    if (skeleton.m_Count == 0 || defaults == nullptr)
        return false;
    memory::TendrixAllocator temp(kMemTempAlloc);
    // A private copy is needed because the root is overwritten and the pose converted in place
    // below, while the defaults belong to the avatar constant.
    skeleton::SkeletonPose* pose = skeleton::CreateSkeletonPose(skeleton, temp);
    skeleton::CopySkeletonPose(*defaults, *pose);
    GameObject* go = animator->GetGameObjectPtr();
    if (const auto* t = go != nullptr ? static_cast<const Transform*>(
                                            go->QueryComponentOfClass(Transform::kClassID))
                                      : nullptr) {
        const Vector3f p = t->GetPosition();
        const Quaternionf q = t->GetRotation();
        const Vector3f s = t->GetWorldScaleLossy();
        // Node 0 takes the animator's world transform as its local one, so the conversion below
        // carries every node under it into world space. This must come before that conversion.
        // Without a Transform the root keeps its default pose value.
        pose->m_X[0].t = math::float4(p.x, p.y, p.z, 0.0f);
        pose->m_X[0].q = math::float4(q.x, q.y, q.z, q.w);
        pose->m_X[0].s = math::float4(s.x, s.y, s.z, 1.0f);
    }
    skeleton::LocalToGlobalPose(skeleton, *pose, *pose);
    // The result is held so that the temporary pose is destroyed on failure as well.
    const bool written = WriteNodeMatrices(*pose, mapping, count, out);
    skeleton::DestroySkeletonPose(pose, temp);
    return written;
}

JobScheduler::JobFunction AnimatorSkinning::GetSkinMatricesJob() {
    return &AnimatorSkinning::SkinPoseJobFunction;
}

// Works from the job record alone and returns 0 on every path, so a caller cannot tell from the
// result that nothing was written. The pose, mapping and output must stay alive until the job
// ends.
int32_t AnimatorSkinning::SkinPoseJobFunction(void* data) {
    SkinPoseJob& job = *static_cast<SkinPoseJob*>(data);
    const auto* pose = static_cast<const skeleton::SkeletonPose*>(job.jobData);
    if (pose == nullptr || job.output == nullptr || job.mapping == nullptr)
        return 0;
    for (int32_t i = 0; i < job.boneCount; ++i) {
        const uint32_t node = job.mapping[i];
        Matrix4x4f world;
        // An index beyond the pose leaves the bone at root x bind pose, and the remaining bones
        // are still computed.
        if (node < pose->m_Count)
            world = NodeMatrix(pose->m_X[node]);
        else
            world.SetIdentity();
        Matrix4x4f rooted;
        MultiplyMatrices4x4(job.rootMatrix, world, rooted);
        // Bind poses are optional; without them the output is root x node world. They are indexed
        // by bone i, not by skeleton node.
        if (job.bindPoses != nullptr)
            MultiplyMatrices4x4(rooted, job.bindPoses[i], job.output[i]);
        else
            job.output[i] = rooted;
    }
    return 0;
}

bool AnimatorSkinning::BoneHashesToSkeletonIndices(Object& object, const uint32_t* hashes,
                                                   int count, uint16_t* out) {
    Animator* animator = AsAnimator(object);
    if (animator == nullptr || animator->GetHasTransformHierarchy())
        return false;
    const animation::AvatarConstant* avatar = AvatarConstantOf(*animator);
    if (avatar == nullptr)
        return false;
    // Tested after the avatar, so an empty request still fails for an animator that has none.
    if (count <= 0)
        return true;
    const skeleton::Skeleton* skeleton = avatar->m_AvatarSkeleton.Get();
    for (int i = 0; i < count; ++i) {
        const int32_t node = skeleton != nullptr ? FindIndexByID(*skeleton, hashes[i]) : -1;
        // Indices are stored in 16 bits: node 65535 still fits, while 65536 would wrap to 0 and is
        // refused like a missing bone. Entries found earlier stay in the output.
        if (node < 0 || node > 0xffff) {
            const Avatar* asset = animator->GetAvatar();
            ONDRA_ERROR_OBJECT(
                FormatString("The input bones do not match the skeleton of the Avatar(%s).\n"
                             "Please check if the Avatar is generated in optimized mode, or if "
                             "the Avatar is valid for the attached SkinnedMeshRenderer.",
                             asset != nullptr ? asset->GetName() : ""),
                asset != nullptr ? asset->GetInstanceID() : 0);
            return false;
        }
        out[i] = static_cast<uint16_t>(node);
    }
    return true;
}

void InstallAnimatorSkinning() {
    SkinnedMeshAnimationSlot().Install(&Skinning());
}

void RemoveAnimatorSkinning() {
    // Resets the slot only while it still holds this instance, so another implementation installed
    // since then stays in place.
    if (&SkinnedMeshAnimationSlot().Get() == &Skinning())
        SkinnedMeshAnimationSlot().Reset();
}

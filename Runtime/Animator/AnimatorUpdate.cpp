// The animator manager and the batched update of animators: the evaluation pass (state
// machines, layers and root motion as one job per animator, then events and root motion on
// the main thread) and the output pass (human retargeting and IK, poses into transforms,
// then the change messages on the main thread).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/SkeletonPose.h"
#include "Animation/Tendrix/ValueArray.h"
#include "Animation/Tendrix/XformMath.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorRecords.h"
#include "Animator/AvatarOutput.h"
#include "Animator/HierarchyBindings.h"
#include "Animator/LayerEvaluation.h"
#include "Animator/RuntimeAnimatorController.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/Jobs/JobScheduler.h"
#include "Player/PlayerLoop.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/Transform.h"
#include "Time/TimeManager.h"

using namespace tendrix;
using namespace tendrix::animation;

namespace {

// Created by CreateAnimatorManager and deleted by DestroyAnimatorManager. It is null outside that
// span, so the pass entry points test it before they touch one of its lists.
AnimatorManager* g_AnimatorManager = nullptr;

Transform* OwnTransform(GameObject* go) {
    return go != nullptr ? static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID))
                         : nullptr;
}

// The kernels' normalisation (reciprocal square root estimate and two Newton steps), so the
// root motion matches what the evaluation integrated; a zero rotation is the identity.
math::float4 UnitQuaternion(const math::float4& q) {
    // Written as !(n > 0) so that NaN fails too, since a comparison with NaN is false; isfinite
    // catches a sum that overflowed. In each case the identity stands in, so a broken rotation
    // does not spread into the transform.
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(n > 0.0f) || !std::isfinite(n))
        return math::Identity();
    return math::QuatNormalize(q);
}

// v + 2w (q × v) + 2 q × (q × v)
Vector3f Rotate(const math::float4& q, const Vector3f& v) {
    // A quarter turn about y, q = (0, 0.7071, 0, 0.7071), on v = (0, 0, 1): c = (0.7071, 0, 0), cc
    // = (0, 0, -0.5), and the result is (1, 0, 0). The formula holds for unit quaternions only,
    // which is why EvaluateController passes q through UnitQuaternion first.
    const Vector3f u(q.x, q.y, q.z);
    auto cross = [](const Vector3f& a, const Vector3f& b) {
        return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    const Vector3f c = cross(u, v);
    const Vector3f cc = cross(u, c);
    return Vector3f(v.x + 2.0f * (q.w * c.x + cc.x), v.y + 2.0f * (q.w * c.y + cc.y),
                    v.z + 2.0f * (q.w * c.z + cc.z));
}

// A job runs one step for a run of animators: a job per animator costs the scheduler more
// than the step itself for small rigs. A step either takes the animator alone or also its
// place in the batch and the batch's shared context.
using AnimatorStep = void (*)(Animator* animator, size_t index, const void* context);

// One contiguous run of a batch. Either job or step is set, and RunSlice prefers step. begin is
// the place of first[0] in the whole batch, so a step can index an array that runs parallel to the
// batch, as OutputPoseJob does with the generic flags.
struct AnimatorSlice {
    JobScheduler::JobFunction job = nullptr;
    AnimatorStep step = nullptr;
    const void* context = nullptr;
    Animator* const* first = nullptr;
    size_t begin = 0;
    size_t count = 0;
};
constexpr size_t kMaxSlices = 64;
constexpr size_t kAnimatorsPerSlice = 16;

int32_t RunSlice(void* data) {
    const auto& slice = *static_cast<const AnimatorSlice*>(data);
    for (size_t i = 0; i < slice.count; ++i) {
        if (slice.step != nullptr)
            slice.step(slice.first[i], slice.begin + i, slice.context);
        else
            slice.job(slice.first[i]);
    }
    return 0;
}

// One job group over the animators in slices (all of them here when there are few, or the
// scheduler has no group free or is absent).
void RunJobs(const std::vector<Animator*>& animators, JobScheduler::JobFunction job,
             AnimatorStep step = nullptr, const void* context = nullptr) {
    if (animators.empty())
        return;
    JobScheduler* scheduler = GetJobScheduler();
    const size_t n = animators.size();
    // Rounded up and capped: 17 animators give 2 slices, 2000 give 64 slices of 31 or 32. The loop
    // below divides what is left by the slices left, so sizes differ by at most one and nothing
    // remains at the end: 17 splits into 8 and 9.
    const size_t slices = std::min(kMaxSlices, (n + kAnimatorsPerSlice - 1) / kAnimatorsPerSlice);
    const int group =
        scheduler != nullptr && slices > 1 ? scheduler->BeginGroup(static_cast<int>(slices)) : -1;
    if (group < 0) {
        // Without a group the whole batch is a single slice on the calling thread. It begins at 0,
        // so steps see the same indices as they would in jobs. The const_cast only fits the job
        // signature; RunSlice reads the record as const.
        const AnimatorSlice all{job, step, context, animators.data(), 0, n};
        RunSlice(const_cast<AnimatorSlice*>(&all));
        return;
    }
    // The jobs point into this stack array, and the caller's context is often on the stack too, so
    // the function must not return before WaitForGroup. The wait also lets BatchUpdate treat
    // successive RunJobs calls as strictly ordered steps.
    AnimatorSlice records[kMaxSlices];
    size_t at = 0;
    for (size_t s = 0; s < slices; ++s) {
        const size_t count = (n - at) / (slices - s);
        records[s] = AnimatorSlice{job, step, context, animators.data() + at, at, count};
        at += count;
        // A refused submission is run here at once, so no animator misses its step.
        if (!scheduler->SubmitJob(group, &RunSlice, &records[s], nullptr))
            RunSlice(&records[s]);
    }
    scheduler->WaitForGroup(group);
}

// The frame's step for the evaluation jobs: each animator takes the unscaled delta when its
// update mode asks for it and the world plays.
struct FrameStep {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    bool plays = false;
};

} // namespace

// The clips of one batch's event firing that have no events (or do not resolve), so that
// animators sharing clips look each up once. Valid only until a handler runs.
struct AnimationEventClipMemo {
    std::vector<int32_t> silent;
    bool Silent(int32_t id) const {
        return std::find(silent.begin(), silent.end(), id) != silent.end();
    }
    void MarkSilent(int32_t id) {
        // A full list is no error: further clips are just resolved again for each record that
        // names them.
        if (silent.size() < kMaxSilentClips)
            silent.push_back(id);
    }
    void Forget() { silent.clear(); }
    // A short list searched in order: a batch plays few distinct clips, and a longer list
    // would cost more to search than the lookups it spares.
    static constexpr size_t kMaxSilentClips = 32;
};

// ---- manager ----

void CreateAnimatorManager() {
    // A second call keeps the existing manager with its lists and only installs the callbacks
    // again.
    if (g_AnimatorManager == nullptr)
        g_AnimatorManager = new AnimatorManager();
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    loop.slots[kAnimatorFixedSecondPass] = &AnimatorManager::OutputFixed;
    loop.slots[kAnimatorSecondPass] = &AnimatorManager::Output;
    loop.slots[kAnimatorFirstPass] = &AnimatorManager::Evaluate;
    loop.slots[kAnimatorFixedFirstPass] = &AnimatorManager::EvaluateFixed;
}

void DestroyAnimatorManager() {
    PlayerLoopCallbacks& loop = GetPlayerLoopCallbacks();
    if (loop.slots[kAnimatorFirstPass] == &AnimatorManager::Evaluate) {
        loop.slots[kAnimatorFixedSecondPass] = nullptr;
        loop.slots[kAnimatorSecondPass] = nullptr;
        loop.slots[kAnimatorFirstPass] = nullptr;
        loop.slots[kAnimatorFixedFirstPass] = nullptr;
    }
    if (g_AnimatorManager != nullptr) {
        // -1 means "not listed". Animators can outlive the manager, and a stale index would refer
        // to a list that no longer exists.
        for (Animator* a : g_AnimatorManager->normal)
            a->m_NormalIndex = -1;
        for (Animator* a : g_AnimatorManager->fixed)
            a->m_FixedIndex = -1;
    }
    delete g_AnimatorManager;
    g_AnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManager() {
    return g_AnimatorManager;
}

void AnimatorManager::AddAnimator(Animator& animator) {
    GameObject* go = animator.GetGameObjectPtr();
    // Calls that do not qualify are ignored silently, including a second call for a listed
    // animator, so an animator is in one list at most.
    if (!animator.GetEnabled() || go == nullptr || !go->IsActiveInHierarchy() ||
        !animator.HasController() || animator.IsInManager())
        return;
    // The update mode picks the list only at this moment. A listed animator whose mode changes has
    // to be removed and added again to move.
    if (animator.m_UpdateMode == kAnimatorUpdatePhysics) {
        animator.m_FixedIndex = static_cast<int32_t>(fixed.size());
        fixed.push_back(&animator);
    } else {
        animator.m_NormalIndex = static_cast<int32_t>(normal.size());
        normal.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator) {
    auto remove = [](std::vector<Animator*>& list, int32_t Animator::*index, Animator& a) {
        const int32_t i = a.*index;
        if (i == -1)
            return;
        if (uint32_t(i) < list.size()) {
            // The last entry fills the gap, so removal takes constant time but changes the order:
            // removing A from [A, B, C] gives [C, B], and C's index becomes 0. When the animator
            // is itself the last entry it is assigned to itself, so its index must be set to -1
            // after this, not before.
            list[uint32_t(i)] = list.back();
            list[uint32_t(i)]->*index = i;
            list.pop_back();
        }
        a.*index = -1;
    };
    remove(normal, &Animator::m_NormalIndex, animator);
    remove(fixed, &Animator::m_FixedIndex, animator);
}

bool AnimatorManager::ShouldUpdate() {
    const TimeManager& time = GetTimeManager();
    // With a time scale of zero the scaled delta is 0, yet the pass still runs while real time
    // advances, so that animators on unscaled time keep playing. The others are then evaluated
    // with a delta of 0.
    return time.GetDeltaTime() > 0.0f ||
           (std::fabs(time.GetTimeScale()) < 1e-6f && time.GetUnscaledDeltaTime() > 0.0);
}

namespace {

void UpdateList(std::vector<Animator*>& list, bool fixedStep, bool evaluate) {
    if (g_AnimatorManager == nullptr || GetTimeManagerPtr() == nullptr || list.empty())
        return;
    const TimeManager& time = GetTimeManager();
    // The batch works on a copy: event handlers may add or remove animators.
    const std::vector<Animator*> batch = list;
    if (fixedStep) {
        if (time.GetFixedDeltaTime() == 0.0f)
            return;
        // The unscaled delta can be 0 here: AddAnimator puts only physics-mode animators in the
        // fixed list, and EvaluateJobForStep reads that delta only for the unscaled mode. evaluate
        // and output are opposites, so one call runs one half of the update.
        Animator::BatchUpdate(batch.data(), uint32_t(batch.size()), time.GetFixedDeltaTime(),
                              evaluate, !evaluate, 0.0f);
        return;
    }
    if (!AnimatorManager::ShouldUpdate())
        return;
    Animator::BatchUpdate(batch.data(), uint32_t(batch.size()), time.GetDeltaTime(), evaluate,
                          !evaluate, float(time.GetUnscaledDeltaTime()));
}

} // namespace

void AnimatorManager::EvaluateFixed() {
    if (g_AnimatorManager != nullptr)
        UpdateList(g_AnimatorManager->fixed, true, true);
}

void AnimatorManager::OutputFixed() {
    if (g_AnimatorManager != nullptr)
        UpdateList(g_AnimatorManager->fixed, true, false);
}

void AnimatorManager::Evaluate() {
    if (g_AnimatorManager != nullptr)
        UpdateList(g_AnimatorManager->normal, false, true);
}

void AnimatorManager::Output() {
    if (g_AnimatorManager != nullptr)
        UpdateList(g_AnimatorManager->normal, false, false);
}

// ---- the batch ----

void Animator::UpdateWithDelta(float deltaTime) {
    Animator* self = this;
    BatchUpdate(&self, 1, deltaTime, true, true, 0.0f);
}

void Animator::SetVisible(bool visible) {
    // The output pass skips invisible animators, so their transforms are out of date when they
    // come into view. Only the change from hidden to visible triggers the extra update below;
    // repeated calls with true do nothing more.
    const bool becameVisible = visible && !m_Visible;
    m_Visible = visible;
    if (!becameVisible || !GetPlayStateFlag() || GetTimeManagerPtr() == nullptr)
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    if (dt == 0.0f || !IsInManager() || !EnsureBound())
        return;
    // Saved before it is overwritten: an animator still waiting for its first evaluation needs the
    // evaluation pass too, any other needs output only. Setting the flag makes StabilizeFeet skip
    // foot locking, which would otherwise compare with foot positions from before the animator was
    // hidden. WriteOutputToScene clears it again, as dt is not 0 here.
    const bool wasFirst = m_State->m_FirstEval;
    m_State->m_FirstEval = true;
    m_State->m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    BatchUpdate(&self, 1, dt, wasFirst, true, 0.0f);
}

void Animator::SetFlags(bool ik, bool pose) {
    // SolveIK tests the IK flag and WritePoseToTransforms the pose flag. The pose flag is used up
    // by the write, so it has to be set again before each further write; the IK flag stays until
    // the next call.
    if (m_Scratch == nullptr || m_Scratch->m_ControllerScratch == nullptr)
        return;
    m_Scratch->m_ControllerScratch->m_IKFlag = ik ? 1 : 0;
    m_Scratch->m_ControllerScratch->m_PoseFlag = pose ? 1 : 0;
}

void Animator::BatchUpdate(Animator* const* animators, uint32_t count, float deltaTime,
                           bool evaluate, bool output, float unscaledDeltaTime) {
    std::vector<Animator*> bound;
    bound.reserve(count);
    if (evaluate) {
        for (uint32_t i = 0; i < count; ++i)
            if (animators[i]->EnsureBound())
                bound.push_back(animators[i]);
        // Each job sets its animator's frame delta before evaluating it: the animator is
        // touched once, by the thread that evaluates it.
        const FrameStep step{deltaTime, unscaledDeltaTime, GetPlayStateFlag()};
        RunJobs(bound, nullptr, &Animator::EvaluateJobForStep, &step);
        AnimationEventClipMemo memo;
        // Events fire for the whole batch before any root motion is applied. Both loops ask each
        // animator for its controller state again, because a handler run for an earlier animator
        // may have cleared it.
        for (Animator* a : bound)
            if (a->HasControllerState())
                a->FireAnimationEvents(memo);
        for (Animator* a : bound)
            if (a->HasControllerState())
                a->ApplyRootMotion();
    }
    if (!output)
        return;
    std::vector<Animator*> visible;
    std::vector<Animator*> human;
    std::vector<uint8_t> generic;
    visible.reserve(count);
    generic.reserve(count);
    uint32_t layers = 0;
    for (uint32_t i = 0; i < count; ++i) {
        Animator* a = animators[i];
        // Bound again rather than reusing the list above: event and move handlers have run since,
        // and an output-only call never built that list.
        if (!a->EnsureBound() || !a->m_Visible)
            continue;
        visible.push_back(a);
        // The other animators' flags are set by the final pose job itself.
        const bool isHuman = a->IsHumanAvatar();
        generic.push_back(isHuman ? 0 : 1);
        if (isHuman) {
            human.push_back(a);
            // Requests one IK and pose round before the layer loop, so the retargeted pose is
            // already written out when the first OnAnimatorIK handler runs.
            a->SetFlags(true, true);
            layers = std::max(layers, a->m_ControllerConstant->m_LayerCount);
        }
    }
    RunJobs(human, &Animator::HumanPoseJob);
    RunJobs(human, &Animator::IKJob);
    RunJobs(human, &Animator::PoseJob);
    // Runs to the largest layer count in the batch. With animators of 1 and 3 layers it runs three
    // times, and the first one has no pass from layer 1 on.
    for (uint32_t layer = 0; layer < layers && !human.empty(); ++layer) {
        for (Animator* a : human) {
            const ControllerConstant& c = *a->m_ControllerConstant;
            // Only layers marked for an IK pass get the message and a new round. The message must
            // precede the jobs, since handlers set the goals that SolveIK then reads;
            // EvaluateAvatarIK zeroes the weights afterwards, so one layer's goals do not carry
            // into the next. With both flags off the two jobs return at once.
            const bool pass = layer < c.m_LayerCount && c.m_LayerArray[layer]->m_IKPass;
            if (pass)
                a->SendOnAnimatorIK(int(layer));
            a->SetFlags(pass, pass);
        }
        RunJobs(human, &Animator::IKJob);
        RunJobs(human, &Animator::PoseJob);
    }
    // Human animators have used up their pose flag by now, so this writes only the generic ones,
    // whose flag OutputPoseJob sets. The flag array is filled in step with visible, so the batch
    // index fits both.
    RunJobs(visible, nullptr, &Animator::OutputPoseJob, generic.data());
    for (Animator* a : visible)
        a->WriteOutputToScene(deltaTime);
}

void Animator::PrepareFrame(float deltaTime) {
    if (m_Input != nullptr)
        m_Input->m_DeltaTime = deltaTime;
}

int32_t Animator::EvaluateJob(void* animator) {
    auto* a = static_cast<Animator*>(animator);
    if (a->HasControllerState())
        a->EvaluateController();
    return 0;
}

void Animator::EvaluateJobForStep(Animator* animator, size_t, const void* step) {
    const auto& frame = *static_cast<const FrameStep*>(step);
    const bool unscaled = animator->m_UpdateMode == kAnimatorUpdateUnscaledTime && frame.plays;
    animator->PrepareFrame(unscaled ? frame.unscaledDeltaTime : frame.deltaTime);
    EvaluateJob(animator);
}

void Animator::OutputPoseJob(Animator* animator, size_t index, const void* generic) {
    if (static_cast<const uint8_t*>(generic)[index] != 0)
        animator->SetFlags(false, true);
    PoseJob(animator);
}

int32_t Animator::HumanPoseJob(void* animator) {
    auto* a = static_cast<Animator*>(animator);
    if (a->HasControllerState())
        a->BuildHumanPose();
    return 0;
}

int32_t Animator::IKJob(void* animator) {
    auto* a = static_cast<Animator*>(animator);
    if (a->HasControllerState())
        a->SolveIK();
    return 0;
}

int32_t Animator::PoseJob(void* animator) {
    auto* a = static_cast<Animator*>(animator);
    if (a->HasControllerState())
        a->WritePoseToTransforms();
    return 0;
}

// ---- evaluation ----

void Animator::EvaluateController() {
    // Cleared ahead of the early returns, so an animator that cannot evaluate, or has no root
    // motion, reports no movement instead of last frame's.
    m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_DeltaRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    if (m_Bound == nullptr || m_Clips == nullptr || m_SetBindings == nullptr ||
        m_SetBindings->animationSet == nullptr)
        return;
    const AvatarConstant& avatar = *m_AvatarConstant;
    EvaluateStateMachinesPass(avatar, *m_Input, *m_Result, *m_State, *m_Scratch,
                              *m_ControllerConstant, *m_SetBindings->animationSet);
    EvaluateControllerLayers(m_Bound->evaluation, *m_Input, *m_Result, *m_State, *m_Scratch,
                             *m_Clips);
    const bool human = animation::IsHumanAvatar(avatar);
    const bool rootBone = HasRootMotionBone(avatar);
    if ((!human && !rootBone) || m_Result->m_Motion == nullptr)
        return;
    MotionResult& motion = *m_Result->m_Motion;
    float scale = 1.0f;
    if (human) {
        scale = avatar.m_Human->m_Scale;
        // Only the translation is scaled to the character's size; w is carried over unchanged.
        motion.m_TargetX.t =
            math::float4(motion.m_TargetX.t.x * scale, motion.m_TargetX.t.y * scale,
                         motion.m_TargetX.t.z * scale, motion.m_TargetX.t.w);
    }
    const math::xform& x = m_State->m_AvatarX;
    const math::float4 q = UnitQuaternion(x.q);
    // The clip's step is scaled per axis by the avatar, turned into its orientation, then
    // multiplied by the human scale. A step of (0, 0, 0.5) with avatar scale 2, a quarter turn
    // about y and human scale 1.1 becomes (1, 0, 0) after turning and (1.1, 0, 0) at the end. This
    // reads m_AvatarX before CommitAvatarMotion is given the state.
    const Vector3f step(motion.m_DX.t.x * x.s.x, motion.m_DX.t.y * x.s.y, motion.m_DX.t.z * x.s.z);
    const Vector3f moved = Rotate(q, step);
    m_DeltaPosition = Vector3f(moved.x * scale, moved.y * scale, moved.z * scale);
    const math::float4 dq = UnitQuaternion(motion.m_DX.q);
    m_DeltaRotation = Quaternionf(dq.x, dq.y, dq.z, dq.w);
    CommitAvatarMotion(avatar, *m_Input, *m_Result, *m_State, *m_Scratch);
}

void Animator::FireAnimationEvents(AnimationEventClipMemo& memo) {
    if (m_Scratch == nullptr || m_Scratch->m_ControllerScratch == nullptr)
        return;
    const uint32_t count = m_Scratch->m_ControllerScratch->m_ClipRecordCount;
    RuntimeAnimatorController* controller = count != 0 ? GetRuntimeAnimatorController() : nullptr;
    if (controller == nullptr)
        return;
    std::vector<int32_t>& clips = m_EventClips;
    controller->GetAnimationClips(clips);
    // Layers playing the same clip record it once each: it is looked up once, again after
    // events fired (a handler may have destroyed it).
    int32_t lastIndex = -1;
    AnimationClip* lastClip = nullptr;
    // The state is tested before each record, because a handler fired for the previous one may
    // have cleared the animator and with it the scratch.
    for (uint32_t k = 0; k < count && HasControllerState(); ++k) {
        const ClipRecord entry = m_Scratch->m_ControllerScratch->m_ClipRecords[k];
        // Records hold an index into the controller's clip list; one that falls outside the list
        // is skipped.
        if (entry.m_ClipIndex < 0 || uint32_t(entry.m_ClipIndex) >= clips.size())
            continue;
        const int32_t id = clips[entry.m_ClipIndex];
        if (memo.Silent(id))
            continue;
        if (entry.m_ClipIndex != lastIndex) {
            lastIndex = entry.m_ClipIndex;
            lastClip = dynamic_cast<AnimationClip*>(ResolveInstanceID(id));
        }
        AnimationClip* clip = lastClip;
        if (clip == nullptr || !clip->HasEvents()) {
            memo.MarkSilent(id);
            continue;
        }
        lastIndex = -1;
        // Handlers may change any clip or animator: what the memo knows no longer holds.
        memo.Forget();
        // A reversed record swaps the ends: a previous time of 0.8 and a current time of 0.5 are
        // passed as 0.5, 0.8.
        if (entry.m_Reverse)
            clip->FireEventsInRange(entry.m_Time, entry.m_PreviousTime, *this);
        else
            clip->FireEventsInRange(entry.m_PreviousTime, entry.m_Time, *this);
    }
}

void Animator::ApplyRootMotion() {
    GameObject* go = GetGameObjectPtr();
    Transform* t = OwnTransform(go);
    if (go == nullptr || t == nullptr)
        return;
    // Exactly one way of moving is chosen. A component that handles OnAnimatorMove takes over
    // completely; otherwise human avatars and those with a root motion bone use the computed
    // motion, if it is enabled. What remains, including such avatars with root motion off, gets
    // root values that the clips animate directly, if there are any.
    if (go->WillHandleMessage(EngineMessages::kOnAnimatorMove)) {
        MessageData none;
        go->SendMessageToComponents(EngineMessages::kOnAnimatorMove, none);
    } else if (m_ApplyRootMotion && m_AvatarConstant != nullptr &&
               (animation::IsHumanAvatar(*m_AvatarConstant) ||
                HasRootMotionBone(*m_AvatarConstant))) {
        ApplyBuiltinRootMotion();
    } else if (m_Bound != nullptr && m_Bound->HasRootTransformValues() && m_Result != nullptr &&
               m_Result->m_DynamicValues != nullptr) {
        m_Bound->WriteRootTransformValues(*m_Result->m_DynamicValues, *t);
    }
    // A handler may have cleared the animator.
    if (m_State != nullptr) {
        Vector3f p;
        Quaternionf q;
        // The transform is read back whoever moved it, so the next evaluation starts from where
        // the object really stands, even if a handler or another component moved it elsewhere. The
        // scale in m_AvatarX is left as it was.
        t->GetPositionAndRotation(p, q);
        m_State->m_AvatarX.t = math::float4(p.x, p.y, p.z, 0.0f);
        m_State->m_AvatarX.q = math::float4(q.x, q.y, q.z, q.w);
    }
}

void Animator::ApplyBuiltinRootMotion() {
    GameObject* go = GetGameObjectPtr();
    AnimatorMoveRecord record;
    record.deltaPosition = m_DeltaPosition;
    // The record mixes two kinds of value: the position is this frame's delta, the rotation is the
    // absolute one from the state.
    const math::float4 q = m_State != nullptr ? UnitQuaternion(m_State->m_AvatarX.q)
                                              : math::float4(0.0f, 0.0f, 0.0f, 1.0f);
    record.newRotation = Quaternionf(q.x, q.y, q.z, q.w);
    record.gravityWeight = m_Result != nullptr && m_Result->m_Motion != nullptr
                               ? m_Result->m_Motion->m_GravityWeight
                               : 0.0f;
    MessageData data = MessageData::FromPointer(&record, kMessageParamRootMotion);
    go->SendMessageToComponents(EngineMessages::kOnAnimatorMoveBuiltin, data);
    // A component that sets handled has done the move itself, so writing the transform as well
    // would apply it twice. The record is on the stack and receivers must not keep the pointer.
    if (record.handled != 0)
        return;
    Transform* t = OwnTransform(go);
    if (t == nullptr)
        return;
    const math::float4 p =
        m_State != nullptr ? m_State->m_AvatarX.t : math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    t->SetPositionAndRotation(Vector3f(p.x, p.y, p.z), record.newRotation);
}

void Animator::SendOnAnimatorIK(int layer) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->WillHandleMessage(EngineMessages::kOnAnimatorIK))
        return;
    MessageData data = MessageData::FromInt(layer);
    go->SendMessageToComponents(EngineMessages::kOnAnimatorIK, data);
}

// ---- output ----

void Animator::BuildHumanPose() {
    // Fills the human skeleton poses in the scratch that SolveIK works on, so it has to run first.
    // It runs once per output pass, while IK and the pose write repeat for each IK layer.
    RetargetHumanPose(*m_AvatarConstant, *m_Input, *m_Result, *m_State, *m_Scratch,
                      m_ControllerConstant);
}

void Animator::SolveIK() {
    if (m_Scratch->m_ControllerScratch == nullptr || m_Scratch->m_ControllerScratch->m_IKFlag == 0)
        return;
    EvaluateAvatarIK(*m_AvatarConstant, *m_Input, *m_Result, *m_State, *m_Scratch,
                     m_ControllerConstant);
    // Carries the human pose over to the avatar's skeleton in m_SkeletonPose, which
    // WritePoseToTransforms reads. With the IK flag off this is skipped as well, and
    // m_SkeletonPose keeps its previous contents.
    WriteHumanSkeletonPose(*m_AvatarConstant, *m_Input, *m_Result, *m_State, *m_Scratch);
}

void Animator::WritePoseToTransforms() {
    ControllerScratch* cs = m_Scratch->m_ControllerScratch;
    if (cs == nullptr || cs->m_PoseFlag == 0)
        return;
    cs->m_PoseFlag = 0;
    const AvatarConstant& avatar = *m_AvatarConstant;
    if (m_HasTransformHierarchy) {
        if (animation::IsHumanAvatar(avatar) && m_AvatarBindings != nullptr &&
            m_Result->m_SkeletonPose != nullptr) {
            m_AvatarBindings->WriteSkeletonPoseToTransforms(*m_Result->m_SkeletonPose);
            m_TransformsPending = true;
        }
        Transform* t = OwnTransform(GetGameObjectPtr());
        // The pending flag is only raised here, never lowered: several pose rounds may run before
        // WriteOutputToScene, on the main thread, sends the change once and clears it.
        if (m_Bound != nullptr && m_Result->m_DynamicValues != nullptr && t != nullptr &&
            m_Bound->WriteTransformValues(*m_Result->m_DynamicValues, *t))
            m_TransformsPending = true;
        return;
    }
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    skeleton::SkeletonPose* pose = m_Result->m_SkeletonPose;
    if (skeleton == nullptr || skeleton->m_Count == 0 || pose == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull() || m_Result->m_DynamicValues == nullptr ||
        m_Bound == nullptr)
        return;
    const bool human = animation::IsHumanAvatar(avatar);
    // Takes animated values where a node has them and the default pose elsewhere. Nodes driven by
    // the human skeleton are skipped, so the retargeted pose survives, and the start index 1
    // leaves out the root.
    SkeletonPoseFromValues(*skeleton, *avatar.m_AvatarSkeletonPose, *m_Result->m_DynamicValues,
                           m_Bound->evaluation.nodeValueIndices, *pose,
                           human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // The root of a human pose was already set to m_AvatarX by WriteHumanSkeletonPose; a generic
    // one gets it here.
    if (!human && pose->m_Count > 0)
        pose->m_X[0] = m_State->m_AvatarX;
    // Converts in place, so the pose is no longer local afterwards, and a second conversion would
    // apply the parents twice. Each round therefore needs a freshly built local pose: the layer
    // loop sets the IK and pose flags together, so SolveIK rebuilds it first.
    skeleton::LocalToGlobalPose(*skeleton, *pose, *pose);
    m_State->m_SkeletonPoseOutputReady = true;
}

void Animator::WriteOutputToScene(float deltaTime) {
    GameObject* go = GetGameObjectPtr();
    Transform* t = OwnTransform(go);
    if (go == nullptr || !go->IsActiveInHierarchy() || t == nullptr || m_State == nullptr)
        return;
    // Sending walks the whole hierarchy below the animator: only when the pose job changed a
    // transform (values that stayed the same leave nothing to send).
    if (m_HasTransformHierarchy) {
        if (m_TransformsPending)
            GenericBindings::NotifyTransformsChanged(*t, m_Bound, m_AvatarBindings);
        m_TransformsPending = false;
    } else if (const skeleton::SkeletonPose* pose = GetGlobalSkeletonPose();
               pose != nullptr && m_AvatarBindings != nullptr) {
        m_AvatarBindings->WriteGlobalPoseToTransforms(*pose);
    }
    if (m_Bound != nullptr && m_Result != nullptr && m_Result->m_DynamicValues != nullptr) {
        m_Bound->ApplyFloatValues(*m_Result->m_DynamicValues);
        m_Bound->ApplyIntegerValues(*m_Result->m_DynamicValues);
    }
    // Stays set only while the delta is 0: an update with 0 keeps a pending first evaluation, one
    // with 0.016 ends it, and once false it is not raised here.
    m_State->m_FirstEval = m_State->m_FirstEval && deltaTime == 0.0f;
}

#pragma once
// Animator (class 95): plays a controller on its game object, through an avatar when it has
// one. It binds the controller's values to the transforms below it, owns the evaluation's
// records (all from its own allocator), is updated by the animator manager on the player
// loop (per frame, or in the fixed step for animate-physics), culls itself by its renderers
// and offers state requests, triggers and state info. Main thread only, but for the update's
// jobs, which touch only their own animator.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Animation/Tendrix/Memory.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Scene/UserList.h"

class Avatar;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct AnimationEventClipMemo;
struct AnimationSetBindings;
struct AvatarBindings;
struct GenericBindings;

namespace tendrix {
namespace skeleton {
struct SkeletonPose;
}
namespace animation {
struct AvatarConstant;
struct AvatarFrameInput;
struct AvatarResult;
struct AvatarScratch;
struct AvatarStateRecord;
struct ClipWorkspaces;
struct ControllerConstant;
} // namespace animation
struct GotoStateInfo;
} // namespace tendrix

enum : int { ClassID_Animator = 95 };

// What GetCurrentStateInfo fills (the script side reads it as a value type).
struct AnimatorStateInfo {
    int32_t m_Name = 0;
    int32_t m_Path = 0;
    float m_NormalizedTime = 0.0f;
    float m_Length = 0.0f;
    int32_t m_Tag = 0;
    int32_t m_Loop = 0;
};

enum AnimatorCullingMode : int32_t { kAnimatorAlwaysAnimate = 0, kAnimatorCullByRenderers = 1 };
enum AnimatorUpdateMode : int32_t {
    kAnimatorUpdateNormal = 0,
    kAnimatorUpdatePhysics = 1,
    kAnimatorUpdateUnscaledTime = 2
};

// Trigger results.
enum AnimatorParameterResult : int {
    kParameterOk = 0,
    kParameterWrongType = 1,
    kParameterMissing = 2,
    kParameterNotBound = 3,
    kParameterDrivenByCurve = 4,
};

class Animator : public Behaviour {
public:
    Animator(MemLabelId label, ObjectCreationMode mode);
    ~Animator() override;

    static void RegisterClass();
    // Message handlers, the animator manager and its player-loop slots.
    static void InitializeClass();
    static void CleanupClass();
    static const char* GetClassStringStatic() { return "Animator"; }
    int GetClassID() const override { return ClassID_Animator; }
    DECLARE_OBJECT_SERIALIZE();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void TransformChanged(int mask);

    // --- fields ---
    void SetAvatar(int avatarInstanceID) { m_Avatar = avatarInstanceID; }
    void SetController(int controllerInstanceID) { m_Controller = controllerInstanceID; }
    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int32_t mode) { m_CullingMode = mode; }
    int32_t GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool has) { m_HasTransformHierarchy = has; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool allow) {
        m_AllowConstantOptimization = allow;
    }

    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    Avatar* GetAvatar() const;
    bool HasController() const { return m_Controller != 0; }
    bool IsHumanAvatar() const;

    // --- binding ---
    void Bind();
    void ClearBindings();
    bool EnsureBound();
    bool IsBound() const { return m_State != nullptr; }
    const tendrix::animation::AvatarConstant* GetAvatarConstant();
    // The result's skeleton pose once an optimised rig wrote it, else null.
    const tendrix::skeleton::SkeletonPose* GetGlobalSkeletonPose() const;

    // --- manager and culling ---
    void UpdateManagerRegistration();
    int32_t GetNormalListIndex() const { return m_NormalIndex; }
    int32_t GetFixedListIndex() const { return m_FixedIndex; }
    bool IsInManager() const { return m_NormalIndex != -1 || m_FixedIndex != -1; }
    void RebindRenderers();
    void OnComponentAdded(Object* component);
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    const std::vector<Renderer*>& GetRenderers() const { return m_Renderers; }

    // --- states and parameters ---
    // A layer of -1 searches every layer (hash 0: layer 0); a normalised time of minus
    // infinity requests the state only when the layer is not in it already, from its start.
    void GotoState(int layer, int32_t stateHash, float normalizedTime, float transitionDuration,
                   float transitionTime);
    int SetTrigger(int32_t id) { return SetTriggerValue(id, true); }
    int ResetTrigger(int32_t id) { return SetTriggerValue(id, false); }
    // Logs the message of a parameter result under the caller's name; kParameterOk and an
    // unbound animator log nothing.
    void ReportParameterError(int kind, const char* name) const;
    bool ValidateLayerIndex(int layer) const;
    bool GetCurrentStateInfo(int layer, bool current, AnimatorStateInfo& info) const;
    // The evaluated bool value of a parameter, for callers that check a trigger.
    bool GetBoolParameter(int32_t id) const;
    static int32_t StringToHash(const char* name);

    // --- update ---
    void UpdateWithDelta(float deltaTime);
    static void BatchUpdate(Animator* const* animators, uint32_t count, float deltaTime,
                            bool evaluate, bool output, float unscaledDeltaTime);
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    const tendrix::animation::AvatarStateRecord* GetStateRecord() const { return m_State; }
    const tendrix::animation::AvatarResult* GetResult() const { return m_Result; }

    // Job bodies (one animator each).
    static int32_t EvaluateJob(void* animator);
    static int32_t HumanPoseJob(void* animator);
    static int32_t IKJob(void* animator);
    static int32_t PoseJob(void* animator);

private:
    friend struct AnimatorManager;
    friend void DestroyAnimatorManager();
    void BindAvatar(const tendrix::animation::AvatarConstant* constant);
    void BindController(const tendrix::animation::ControllerConstant* controller,
                        const AnimationSetBindings* set);
    Transform& GetAvatarRoot();
    void ClearRenderers();
    void CollectRenderers(Transform& transform);
    static void OnRendererEvent(void* user, Object* sender, int code);
    bool AnyRendererVisible() const;
    int SetTriggerValue(int32_t id, bool value);
    bool FindStateInLayers(int32_t hash, int& layer) const;
    bool HasControllerState() const;
    void PrepareFrame(float deltaTime);
    // Batch job bodies: the frame's delta set in the job itself, and the final pose job that
    // also sets the pose flag of an animator the human steps left out.
    static void EvaluateJobForStep(Animator* animator, size_t index, const void* step);
    static void OutputPoseJob(Animator* animator, size_t index, const void* generic);
    void EvaluateController();
    void FireAnimationEvents(AnimationEventClipMemo& memo);
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void SendOnAnimatorIK(int layer);
    void SolveIK();
    void BuildHumanPose();
    void WritePoseToTransforms();
    void WriteOutputToScene(float deltaTime);
    void SetFlags(bool ik, bool pose);

    int32_t m_Avatar = 0;
    int32_t m_Controller = 0;
    int32_t m_CullingMode = kAnimatorAlwaysAnimate;
    int32_t m_UpdateMode = kAnimatorUpdateNormal;
    bool m_ApplyRootMotion = true;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantOptimization = true;

    int32_t m_NormalIndex = -1;
    int32_t m_FixedIndex = -1;
    bool m_Visible = false;
    // The pose job left changes on the hierarchy's transforms for the output to send.
    bool m_TransformsPending = false;
    tendrix::memory::TendrixAllocator m_Allocator;

    const tendrix::animation::AvatarConstant* m_AvatarConstant = nullptr;
    tendrix::animation::AvatarConstant* m_OwnAvatarConstant = nullptr;
    tendrix::animation::AvatarFrameInput* m_Input = nullptr;
    tendrix::animation::AvatarResult* m_Result = nullptr;
    tendrix::animation::AvatarStateRecord* m_State = nullptr;
    tendrix::memory::ChainedAllocator* m_StateBlock = nullptr;
    tendrix::animation::AvatarScratch* m_Scratch = nullptr;
    const tendrix::animation::ControllerConstant* m_ControllerConstant = nullptr;
    const AnimationSetBindings* m_SetBindings = nullptr;
    tendrix::animation::ClipWorkspaces* m_Clips = nullptr;
    GenericBindings* m_Bound = nullptr;
    AvatarBindings* m_AvatarBindings = nullptr;
    tendrix::GotoStateInfo* m_LayerRequests = nullptr;

    Vector3f m_DeltaPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_DeltaRotation{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<Renderer*> m_Renderers;
    // The controller's clips while events fire (kept to spare an allocation each frame).
    std::vector<int32_t> m_EventClips;
    UserListNode m_AvatarNode{this};
    UserListNode m_ControllerNode{this};
};

// The animators the player loop updates: the normal list (modes 0 and 2, after the
// behaviours' Update) and the fixed list (animate physics, inside each fixed step).
struct AnimatorManager {
    std::vector<Animator*> normal;
    std::vector<Animator*> fixed;

    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);
    static bool ShouldUpdate();
    static void EvaluateFixed();
    static void OutputFixed();
    static void Evaluate();
    static void Output();
};
AnimatorManager* GetAnimatorManager();
// Made at the animator class's start-up (with the four player-loop slots), gone at its
// shut-down.
void CreateAnimatorManager();
void DestroyAnimatorManager();

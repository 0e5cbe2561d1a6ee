#pragma once
// Animation (class 111): the legacy animation component. It makes one animation state per
// clip, plays, cross-fades and queues them by name, advances them once per frame (or per
// fixed step) from the animation manager, blends the states that carry weight layer by
// layer and writes the values through the legacy curve binder's bound curves. With culling
// it runs only while a renderer of its hierarchy is visible. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Animation/LegacyCurveBinder.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"

class AnimationClip;
class AnimationState;
class Renderer;
class Transform;

// Play modes.
enum AnimationPlayMode : int {
    kStopSameLayer = 0,
    kQueuePlay = 1,
    kStopAll = 4,
};

// Culling types.
enum AnimationCullingType : int32_t {
    kCullingAlwaysAnimate = 0,
    kCullingBasedOnRenderers = 1,
};

class Animation;

// One state's record for the state snapshots.
struct AnimationStateSnapshot {
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

// A node of the animation manager's lists.
struct AnimationListNode {
    AnimationListNode* prev = nullptr;
    AnimationListNode* next = nullptr;
    Animation* owner = nullptr;
    bool IsInList() const { return prev != nullptr; }
    void Unlink();
};

class Animation : public Behaviour {
public:
    static constexpr int kClassID = 111;
    enum : int32_t { kRebindDirty = 1, kResortDirty = 2 };

    struct QueuedAnimation {
        int mode = 0;
        float fadeLength = 0.0f;
        AnimationState* state = nullptr;
    };

    Animation(MemLabelId label, ObjectCreationMode mode);
    ~Animation() override;

    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();
    DECLARE_OBJECT_SERIALIZE();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // --- playing ---
    // Always true; a name no state has is logged.
    bool Play(const std::string& name, int mode);
    bool PlayDefaultAnimation(int mode);
    bool IsPlaying() const;
    bool IsPlayingByName(const std::string& name) const;
    // Applies the current pose without advancing time or firing events.
    void Sample();
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    AnimationState* FindState(const std::string& name);
    AnimationState* FindStateWithClip(const AnimationClip* clip);
    void CrossFade(AnimationState& state, float fadeLength, int mode, bool clearQueue);
    void QueueCrossFade(AnimationState& state, float fadeLength, bool startNow, int mode);
    // A queued clone of one of this component's states; null for a foreign state.
    AnimationState* CloneState(AnimationState& state);
    using Behaviour::Update;
    void Update(double now);
    void SetVisible(bool visible);
    void BuildAnimationStates();
    void BlendAndApply();

    // --- state snapshots (enabled, weight, time of every state, in list order) ---
    int GetSnapshotStateCount();
    // Counts above the number of states are cut to it.
    void GetStateSnapshots(AnimationStateSnapshot* out, int count);
    void SetStateSnapshots(const AnimationStateSnapshot* records, int count);

    // --- fields ---
    void SetClip(int clipInstanceID) { m_Animation = clipInstanceID; }
    int GetClip() const { return m_Animation; }
    // Replaces the clip list; the states are made again on next use.
    void SetClips(const std::vector<int32_t>& clipInstanceIDs);
    const std::vector<int32_t>& GetClips() const { return m_Animations; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool physics);
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type);
    bool IsVisible() const { return m_Visible; }
    const std::vector<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const std::vector<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    int GetActiveStateCount() const { return m_ActiveCount; }
    const std::vector<Transform*>& GetAnimatedTransforms() const { return m_AnimatedTransforms; }
    const std::vector<Renderer*>& GetWatchedRenderers() const { return m_CullingRenderers; }
    bool IsInManagerList() const { return m_ManagerNode.IsInList(); }
    void SetSyncedLayers(const std::vector<int32_t>& layers) { m_SyncedLayers = layers; }

    // The manager's pass over its update list (physics list inside a fixed step).
    static void UpdateAnimations();

    // The normalised blend weights of the states taking part in one bound curve (states in
    // blend order): each layer group takes its share of what the higher groups left, then the
    // weights are scaled to sum 1 (all 0 when they sum to at most 0.0001).
    static void ComputeBlendWeights(const std::vector<AnimationState*>& states,
                                    const std::vector<char>& takesPart,
                                    std::vector<float>& weights);
    // The same over n states into weights[0..n), without allocating for up to 32 states.
    static void ComputeBlendWeights(AnimationState* const* states, size_t n, float* weights,
                                    const char* takesPart);

private:
    void DestroyStates();
    void StopWatchingRenderers();
    void SetupRendererCulling();
    static void OnRendererEvent(void* user, Object* sender, int code);
    void RecomputeVisibility();
    void ProcessQueue(bool& mustBlend);
    void ComputeRemainingTimes(int32_t layer, float& allLayers, float& oneLayer) const;
    void SyncLayer(int32_t layer);
    void ValidateBoundCurves();
    void RebuildBoundCurves();
    void ClearBoundCurves();
    void SortStates();
    // The blend candidates (at most 32) and every bound curve's mask of them; false when more
    // candidates than that exist.
    bool RebuildActiveStates();
    void BlendStates(bool throughCache);
    void WriteBlended(LegacyBoundCurve& bound, const Vector3f& vector, const Quaternionf& rotation,
                      float value, Object*& lastTold);
    void ApplyAdditiveStates();
    double Now() const;

    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int32_t m_CullingType = kCullingAlwaysAnimate;
    std::vector<Transform*> m_AnimatedTransforms;
    int m_ChannelMask = 0;
    std::vector<Renderer*> m_CullingRenderers;
    std::vector<LegacyBoundCurve> m_BoundCurves;
    // The distinct (instance ID, object) targets of the bound curves, checked once each per
    // blend instead of once per curve (a transform carries up to three curves).
    std::vector<std::pair<int, Object*>> m_BoundTargets;
    std::vector<AnimationState*> m_States;
    static constexpr int kMaxActiveStates = 32;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveCount = 0;
    int32_t m_DirtyMask = 0;
    AnimationListNode m_ManagerNode;
    std::vector<int32_t> m_SyncedLayers;
    int32_t m_Animation = 0;
    std::vector<int32_t> m_Animations;
    std::vector<QueuedAnimation> m_Queue;
    bool m_InUpdate = false;
    double m_UpdateTime = 0.0;
};

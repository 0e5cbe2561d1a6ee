#pragma once
// The playback state of one clip inside a legacy animation component: its own time, speed,
// wrap mode, weight and weight fade, layer, the position of its next animation event, and
// per bound curve of the owner the clip curve that animates it.

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Animation/AnimationClip.h"
#include "Ferrox/ScriptObjects.h"

class Behaviour;
class Transform;

// Wrap modes of animation states.
enum AnimationWrapMode : int32_t {
    kWrapDefault = 0,
    kWrapOnce = 1,
    kWrapLoop = 2,
    kWrapPingPong = 4,
    kWrapClampForever = 8,
};

// t mapped into [start, end] by the wrap mode.
float WrapTime(float t, float start, float end, int32_t mode);

class AnimationState;

// The handle of a state's script object; the script object's native pointer names it.
struct AnimationStateScriptHandle : ScriptingObjectHandle {
    AnimationState* owner = nullptr;
};

class AnimationState {
public:
    // Flag bits.
    enum : uint16_t {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoDestruct = 0x8,
        kOwnsCurves = 0x10,
        kFadeOutStarted = 0x20,
        kDestroyNow = 0x40,
        kHasEvents = 0x80,
        kIsClone = 0x100,
        kSearchEvent = 0x200,
        kNoEventAhead = 0x400,
        kEventIndexBits = kSearchEvent | kNoEventAhead,
    };
    enum : int32_t { kRebind = 1, kResort = 2 };

    AnimationState();
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void Init(const std::string& name, AnimationClip* clip, double now, int32_t wrapMode,
              bool isClone);
    // Enabling a disabled state takes now as its last update time.
    void SetEnabled(bool enabled, double now);
    void SetTime(double time);
    void SetSpeed(float speed);
    // The script setter: resumes a state paused at an event, re-searches on a sign change.
    void ChangeSpeed(float speed);
    void SetWrapMode(int32_t mode);
    void FadeTo(float target, float length, bool stopWhenFaded);
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetStopFadeLength(float length) {
        if (std::isfinite(length))
            m_StopFadeLength = length;
    }
    void Stop();
    // Advances an enabled state to now, fires its events on the owner, fades; 1 when a fade
    // that was to stop the state finished and stopped it.
    int UpdateTime(double now, Behaviour* owner);
    int UpdateFading(float dt, bool immediate);
    void BeginStopSample();
    void EndStopSample();
    // The clip-changed callback of clips (reloaded: clip; destroyed: null).
    static void OnClipModified(AnimationClip* clip, AnimationClipUser& users);

    // Curve arrays: one clip curve (or null) per bound curve of the owner.
    void AllocateCurveArray(uint32_t count);
    void ReleaseCurveArray();
    void ShareCurveArray(AnimationState& other);
    void** GetCurves() const { return m_Curves; }

    // Mixing transforms: with none every curve is used; else only the curves of the listed
    // transforms (and, recursively, of their descendants).
    void AddMixingTransform(Transform& transform, bool recursive);
    void RemoveMixingTransform(Transform& transform);
    bool ShouldUseCurve(Transform& transform) const;

    // The record the state's script object points at (released with the state).
    AnimationStateScriptHandle& GetScriptHandle() { return m_ScriptHandle; }

    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    uint16_t GetFlags() const { return m_Flags; }
    void SetFlags(uint16_t flags) { m_Flags = flags; }
    double GetTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSpeed() const { return m_Speed; }
    float GetEffectiveSpeed() const { return m_EffectiveSpeed; }
    void SetEffectiveSpeed(float speed) {
        if (std::isfinite(speed))
            m_EffectiveSpeed = speed;
    }
    float GetWeight() const { return m_Weight; }
    void SetWeight(float weight) {
        if (std::isfinite(weight))
            m_Weight = weight;
    }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetStopTime() const { return m_StopTime; }
    float GetStopSampleTime() const { return m_StopSampleTime; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    int32_t GetLayer() const { return m_Layer; }
    void SetLayer(int32_t layer) { m_Layer = layer; }
    int32_t GetBlendMode() const { return m_BlendMode; }
    void SetBlendMode(int32_t mode) { m_BlendMode = mode; }
    int32_t GetEventIndex() const { return m_EventIndex; }
    int32_t GetDirtyMask() const { return m_DirtyMask; }
    void ClearDirtyMask() { m_DirtyMask = 0; }
    float GetLength() const { return m_ClipEnd; }
    std::pair<float, float> GetRange() const { return {m_ClipStart, m_ClipEnd}; }
    AnimationClip* GetClip() const { return m_Clip; }
    const std::string& GetName() const { return m_Name; }
    const std::string& GetParentName() const { return m_ParentName; }
    void SetParentName(const std::string& name) { m_ParentName = name; }

private:
    void UpdateStopTime();
    // The events from the event index up to `to` (inclusive) in the direction of play;
    // false when a handler changed the time or the direction.
    bool FireEvents(float to, bool forward, Behaviour* owner, float b, double c, bool mirrored);
    void FirePassedEvents(double timeBefore, float wrapped, float candidate, Behaviour* owner);
    bool EventIndexPaused() const { return (m_Flags & kEventIndexBits) == kEventIndexBits; }

    void** m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastUpdateTime = 0.0;
    int32_t m_Layer = 0;
    float m_Speed = 1.0f;
    float m_EffectiveSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_StopFadeLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int32_t m_EventIndex = -1;
    int32_t m_DirtyMask = kRebind | kResort;
    int32_t m_WrapMode = kWrapDefault;
    int32_t m_BlendMode = 0;
    float m_FadeSpeed = 0.0f;
    float m_StopSampleTime = 0.0f;
    float m_SavedWeight = 0.0f;
    float m_ClipStart = 0.0f;
    float m_ClipEnd = 0.0f;
    AnimationClip* m_Clip = nullptr;
    AnimationClipUser m_ClipNode;
    std::string m_Name;
    std::string m_ParentName;
    bool m_ReportedWrapMode = false;
    std::map<int, bool> m_MixingTransforms; // transform instance ID -> recursive
    AnimationStateScriptHandle m_ScriptHandle;
};

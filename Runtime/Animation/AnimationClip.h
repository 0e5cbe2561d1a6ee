#pragma once
// AnimationClip (class 74): legacy keyframe curves addressed by transform path, optionally
// with compressed rotation curves, the muscle clip the animator evaluates with its binding
// constant, and the animation events.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Animation/AnimationEvent.h"
#include "Animation/Motion.h"
#include "Animation/Tendrix/Memory.h"
#include "Core/Containers/DynamicArray.h"
#include "Core/Math/AABB.h"
#include "Core/Math/AnimationCurve.h"
#include "Serialize/SerializeTraits.h"
#include "Serialize/TransferDeclare.h"

namespace tendrix {
namespace animation {
struct ClipMuscleConstant;
}
} // namespace tendrix

class Behaviour;

enum : int { ClassID_AnimationClip = 74 };

// m_AnimationType values.
enum : int32_t {
    kLegacyClip = 1,
    kGenericClip = 2,
    kHumanoidClip = 3,
};

struct QuaternionCurve {
    AnimationCurveQuat curve;
    std::string path;
    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct Vector3Curve {
    AnimationCurveVec3 curve;
    std::string path;
    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct FloatCurve {
    AnimationCurve curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    int32_t script = 0; // instance ID of the script class when the component is a script
    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct PPtrKeyframe {
    float time = 0.0f;
    int32_t value = 0; // instance ID
    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct PPtrCurve {
    std::vector<PPtrKeyframe> curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    int32_t script = 0;
    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct GenericBinding {
    uint32_t path = 0;
    uint32_t attribute = 0;
    int32_t script = 0;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;
    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct AnimationClipBindingConstant {
    DynamicArray<GenericBinding> genericBindings{kMemDynamicArray};
    DynamicArray<int32_t> pptrCurveMapping{kMemDynamicArray};
};

// Fewest stream bytes per record: bounds the counts read from downloaded data.
template <> constexpr size_t MinimumStreamSize<QuaternionCurve>() {
    return 16;
}
template <> constexpr size_t MinimumStreamSize<Vector3Curve>() {
    return 16;
}
template <> constexpr size_t MinimumStreamSize<FloatCurve>() {
    return 32;
}
template <> constexpr size_t MinimumStreamSize<PPtrCurve>() {
    return 24;
}
template <> constexpr size_t MinimumStreamSize<PPtrKeyframe>() {
    return 12;
}

// A node of the clip's list of the animation states that play it.
struct AnimationClipUser {
    AnimationClipUser* prev = nullptr;
    AnimationClipUser* next = nullptr;
    void* owner = nullptr;
    bool IsInList() const { return prev != nullptr; }
    void Unlink();
};

class AnimationClip : public Motion {
public:
    // Called when a clip is loaded (clip) or destroyed (null) with the clip's state list.
    using DidModifyClipCallback = void (*)(AnimationClip* clip, AnimationClipUser& users);

    AnimationClip(MemLabelId label, ObjectCreationMode mode);
    ~AnimationClip() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "AnimationClip"; }
    int GetClassID() const override { return ClassID_AnimationClip; }
    static void SetDidModifyClipCallback(DidModifyClipCallback callback);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    DECLARE_OBJECT_SERIALIZE();

    bool IsAnimatorClip() const {
        return m_AnimationType == kGenericClip || m_AnimationType == kHumanoidClip;
    }
    // (start, stop) of the animated content, cached; [0, 1] for a clip without any.
    std::pair<float, float> GetRange();
    bool HasEvents() const { return !m_Events.empty(); }
    // Fires the events passed over from `from` to `to` on the target's game object, with no
    // animation state (wrapping when from > to).
    void FireEventsInRange(float from, float to, Behaviour& target);
    // The indices of the events FireEventsInRange fires, in firing order.
    void CollectEventsInRange(float from, float to, std::vector<int>& out) const;
    // The muscle clip when there is one with a stored size, else null.
    tendrix::animation::ClipMuscleConstant* GetMuscleClipConstant() const;
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    // Adds a state's node to the list of the states that play this clip.
    void AddClipUser(AnimationClipUser& node);
    AnimationClipUser& GetClipUsers() { return m_ClipUsers; }

    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    int32_t m_AnimationType = kLegacyClip;
    AnimationClipBindingConstant m_ClipBindingConstant;
    AABB m_Bounds{Vector3f::zero(), Vector3f::zero()};

private:
    void DropMuscleClip();
    // Loaded curves and events: keys and events whose time or value is not finite are dropped,
    // slopes that are NaN mended (logged once for the clip).
    void RepairValuesThatAreNotFinite();
    // Reserves the stored size (at most what bytesLeft can fill) and allocates the root when
    // there is none.
    void PrepareMuscleClip(size_t bytesLeft);
    template <class TransferFunction> void TransferMuscleClip(TransferFunction& transfer);
    template <class TransferFunction> void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction> void TransferBindings(TransferFunction& transfer);

    tendrix::memory::ChainedAllocator m_MuscleClipAllocator{4096};
    AnimationClipUser m_ClipUsers; // sentinel of a circular list
    tendrix::animation::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    std::pair<float, float> m_CachedRange;
};

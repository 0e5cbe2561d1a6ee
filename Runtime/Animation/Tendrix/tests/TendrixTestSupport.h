#pragma once
// Blob building for the evaluation tests: a region that holds a test's constant records (so
// their self-relative offsets stay short), streamed clips of straight-line curves, a small
// humanoid whose limb axes point along its bones, and a two-state controller (a 1D blend of
// two clips by "Speed", then a third clip once the trigger "Go" is set).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/Constants.h"
#include "Animation/Tendrix/HumanDescription.h"
#include "Animation/Tendrix/Memory.h"
#include "Animation/Tendrix/StateMachine.h"
#include "Animation/Tendrix/ValueArray.h"

namespace tendrix_test {

using tendrix::OffsetPtr;
using tendrix::math::float4;
using tendrix::math::xform;

class BlobArena {
public:
    explicit BlobArena(uint32_t size = 1u << 18)
        : m_Buffer(new uint8_t[size]), m_Allocator(m_Buffer.get(), size) {}

    // n default records (null for 0); the region is sized so that running out is a test bug.
    template <class T> T* New(uint32_t n = 1) {
        if (n == 0)
            return nullptr;
        T* items = tendrix::memory::ConstructArray<T>(m_Allocator, n, 16);
        if (items == nullptr)
            std::abort();
        return items;
    }
    template <class T> void Array(uint32_t& count, OffsetPtr<T>& ptr, const std::vector<T>& v) {
        count = static_cast<uint32_t>(v.size());
        T* items = New<T>(count);
        for (uint32_t i = 0; i < count; ++i)
            items[i] = v[i];
        ptr.Set(items);
    }
    template <class T>
    void Pointers(uint32_t& count, OffsetPtr<OffsetPtr<T>>& ptr, std::initializer_list<T*> v) {
        count = static_cast<uint32_t>(v.size());
        OffsetPtr<T>* items = New<OffsetPtr<T>>(count);
        uint32_t i = 0;
        for (T* x : v)
            items[i++].Set(x);
        ptr.Set(items);
    }
    tendrix::memory::Allocator& Allocator() { return m_Allocator; }

private:
    std::unique_ptr<uint8_t[]> m_Buffer;
    tendrix::memory::InPlaceAllocator m_Allocator;
};

// value(t) = start + slope t, one streamed segment from time 0.
struct Line {
    float start = 0.0f;
    float slope = 0.0f;
};

inline uint32_t FloatBits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// One key frame at time 0 with a segment per curve, and a last frame far beyond any time
// sampled.
inline tendrix::animation::Clip* LineClip(BlobArena& arena, const std::vector<Line>& curves) {
    auto* clip = arena.New<tendrix::animation::Clip>();
    const uint32_t n = static_cast<uint32_t>(curves.size());
    std::vector<uint32_t> words = {FloatBits(0.0f), n};
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t key[] = {i, FloatBits(0.0f), FloatBits(0.0f), FloatBits(curves[i].slope),
                                FloatBits(curves[i].start)};
        words.insert(words.end(), key, key + 5);
    }
    words.push_back(FloatBits(1.0e6f));
    words.push_back(0);
    arena.Array(clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data, words);
    clip->m_StreamedClip.curveCount = n;
    return clip;
}

// A one-second looping muscle clip over the curves; channels[i] is the channel curve i drives.
inline tendrix::animation::ClipMuscleConstant*
LineMuscleClip(BlobArena& arena, const std::vector<Line>& curves,
               const std::vector<uint32_t>& channels) {
    auto* muscle = arena.New<tendrix::animation::ClipMuscleConstant>();
    muscle->m_Clip.Set(LineClip(arena, curves));
    for (uint32_t i = 0; i < channels.size(); ++i)
        muscle->m_IndexArray[channels[i]] = static_cast<int32_t>(i);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    return muscle;
}

// Rotations that turn the x axis (a bone's axis in its axes frame) onto a bone direction.
inline float4 AlongUp() {
    return float4(0, 0, 0.70710678f, 0.70710678f);
}
inline float4 AlongDown() {
    return float4(0, 0, -0.70710678f, 0.70710678f);
}
inline float4 AlongLeft() {
    return float4(0, 0, 1, 0);
}
inline float4 AlongRight() {
    return float4(0, 0, 0, 1);
}

// A humanoid whose every bone's axes frame has its x axis along the bone, so zero muscles
// give the default pose and a twist turns about the bone.
struct Humanoid {
    uint32_t nodeCount = 0;
    tendrix::skeleton::Skeleton* skeleton = nullptr;
    tendrix::skeleton::SkeletonPose* defaults = nullptr;
    tendrix::human::Human* human = nullptr;
    tendrix::animation::AvatarConstant* avatar = nullptr;
    uint32_t Node(uint32_t bone) const { return uint32_t(human->m_HumanBoneIndex[bone]); }
};

struct HumanoidNode {
    int32_t parent;
    float4 t;
    int32_t bone;
    int32_t axes; // 0 up, 1 down, 2 left, 3 right, 4 foot (down, short), 5 forward
};

inline Humanoid BuildHumanoid(BlobArena& arena, const std::vector<HumanoidNode>& nodes) {
    using namespace tendrix::human;
    Humanoid h;
    const uint32_t count = static_cast<uint32_t>(nodes.size());
    h.nodeCount = count;
    auto* s = arena.New<tendrix::skeleton::Skeleton>();
    auto* n = arena.New<tendrix::skeleton::Node>(count);
    auto* ids = arena.New<uint32_t>(count);
    constexpr uint32_t kAxes = 6;
    auto* axes = arena.New<tendrix::skeleton::Axes>(kAxes);
    const float4 along[kAxes] = {AlongUp(),   AlongDown(),
                                 AlongLeft(), AlongRight(),
                                 AlongDown(), float4(0, -0.70710678f, 0, 0.70710678f)};
    for (uint32_t a = 0; a < kAxes; ++a) {
        axes[a].m_PreQ = along[a];
        axes[a].m_PostQ = along[a];
        axes[a].m_Limit.m_Min = float4(-1, -1, -1, 0);
        axes[a].m_Limit.m_Max = float4(1, 1, 1, 0);
        axes[a].m_Type = 1;
    }
    axes[4].m_Length = 0.1f;
    s->m_Count = count;
    s->m_Node.Set(n);
    s->m_ID.Set(ids);
    s->m_AxesCount = kAxes;
    s->m_AxesArray.Set(axes);
    auto* pose = arena.New<tendrix::skeleton::SkeletonPose>();
    auto* x = arena.New<xform>(count);
    pose->m_Count = count;
    pose->m_X.Set(x);
    h.human = arena.New<Human>();
    Human::Construct(*h.human);
    for (uint32_t i = 0; i < count; ++i) {
        n[i].m_ParentId = nodes[i].parent;
        n[i].m_AxesId = nodes[i].axes;
        ids[i] = 1000 + i;
        x[i].t = nodes[i].t;
        if (nodes[i].bone >= 0)
            h.human->m_HumanBoneIndex[nodes[i].bone] = static_cast<int32_t>(i);
    }
    h.human->m_Skeleton.Set(s);
    h.human->m_SkeletonPose.Set(pose);
    h.skeleton = s;
    h.defaults = pose;

    // The avatar's skeleton is the human skeleton itself.
    h.avatar = arena.New<tendrix::animation::AvatarConstant>();
    h.avatar->m_AvatarSkeleton.Set(s);
    h.avatar->m_AvatarSkeletonPose.Set(pose);
    h.avatar->m_Human.Set(h.human);
    auto* forward = arena.New<int32_t>(count);
    auto* reverse = arena.New<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i)
        forward[i] = reverse[i] = static_cast<int32_t>(i);
    h.avatar->m_HumanSkeletonIndexCount = h.avatar->m_HumanSkeletonReverseIndexCount = count;
    h.avatar->m_HumanSkeletonIndexArray.Set(forward);
    h.avatar->m_HumanSkeletonReverseIndexArray.Set(reverse);
    return h;
}

// 16 nodes: the root, hips, legs to the feet, spine, head, arms to the hands (no chest, neck,
// shoulders, toes, eyes or jaw).
inline Humanoid BuildHumanoid(BlobArena& arena) {
    using namespace tendrix::human;
    return BuildHumanoid(arena, {
                                    {-1, float4(0, 0, 0, 0), -1, -1},
                                    {0, float4(0, 1, 0, 0), kHips, 0},
                                    {1, float4(-0.1f, -0.05f, 0, 0), kLeftUpperLeg, 1},
                                    {1, float4(0.1f, -0.05f, 0, 0), kRightUpperLeg, 1},
                                    {2, float4(0, -0.45f, 0, 0), kLeftLowerLeg, 1},
                                    {3, float4(0, -0.45f, 0, 0), kRightLowerLeg, 1},
                                    {4, float4(0, -0.45f, 0, 0), kLeftFoot, 4},
                                    {5, float4(0, -0.45f, 0, 0), kRightFoot, 4},
                                    {1, float4(0, 0.2f, 0, 0), kSpine, 0},
                                    {8, float4(0, 0.5f, 0, 0), kHead, 0},
                                    {8, float4(-0.2f, 0.35f, 0, 0), kLeftUpperArm, 2},
                                    {8, float4(0.2f, 0.35f, 0, 0), kRightUpperArm, 3},
                                    {10, float4(-0.3f, 0, 0, 0), kLeftLowerArm, 2},
                                    {11, float4(0.3f, 0, 0, 0), kRightLowerArm, 3},
                                    {12, float4(-0.25f, 0, 0, 0), kLeftHand, 2},
                                    {13, float4(0.25f, 0, 0, 0), kRightHand, 3},
                                });
}

// The same with a chest, a neck and two eyes looking forward (+z).
inline Humanoid BuildHumanoidWithChestNeckAndEyes(BlobArena& arena) {
    using namespace tendrix::human;
    return BuildHumanoid(arena, {
                                    {-1, float4(0, 0, 0, 0), -1, -1},
                                    {0, float4(0, 1, 0, 0), kHips, 0},
                                    {1, float4(-0.1f, -0.05f, 0, 0), kLeftUpperLeg, 1},
                                    {1, float4(0.1f, -0.05f, 0, 0), kRightUpperLeg, 1},
                                    {2, float4(0, -0.45f, 0, 0), kLeftLowerLeg, 1},
                                    {3, float4(0, -0.45f, 0, 0), kRightLowerLeg, 1},
                                    {4, float4(0, -0.45f, 0, 0), kLeftFoot, 4},
                                    {5, float4(0, -0.45f, 0, 0), kRightFoot, 4},
                                    {1, float4(0, 0.2f, 0, 0), kSpine, 0},
                                    {8, float4(0, 0.25f, 0, 0), kChest, 0},
                                    {9, float4(0, 0.15f, 0, 0), kNeck, 0},
                                    {10, float4(0, 0.1f, 0, 0), kHead, 0},
                                    {9, float4(-0.2f, 0.1f, 0, 0), kLeftUpperArm, 2},
                                    {9, float4(0.2f, 0.1f, 0, 0), kRightUpperArm, 3},
                                    {12, float4(-0.3f, 0, 0, 0), kLeftLowerArm, 2},
                                    {13, float4(0.3f, 0, 0, 0), kRightLowerArm, 3},
                                    {14, float4(-0.25f, 0, 0, 0), kLeftHand, 2},
                                    {15, float4(0.25f, 0, 0, 0), kRightHand, 3},
                                    {11, float4(-0.03f, 0.05f, 0.08f, 0), kLeftEye, 5},
                                    {11, float4(0.03f, 0.05f, 0.08f, 0), kRightEye, 5},
                                });
}

// The controller's parameters: float "Speed" and trigger "Go".
constexpr uint32_t kSpeedID = 11;
constexpr uint32_t kGoID = 12;
// Clip IDs of the walk, run and idle leaves (animation set entries 0, 1 and 2).
constexpr uint32_t kWalkClipID = 100, kRunClipID = 101, kIdleClipID = 102;

inline tendrix::ValueArrayConstant* CreateParameters(tendrix::memory::Allocator& allocator) {
    tendrix::ValueArrayConstant* c =
        tendrix::CreateValueArrayConstant(tendrix::kFloatType, 2, allocator);
    c->m_ValueArray[0].m_ID = kSpeedID;
    c->m_ValueArray[1].m_ID = kGoID;
    c->m_ValueArray[1].m_Type = tendrix::kTriggerType;
    c->m_ValueArray[1].m_Index = 0;
    return c;
}

// State 0 blends walk (threshold 0) and run (threshold 1) by Speed; Go takes it to state 1,
// the idle clip, in a quarter of state 0's time.
inline tendrix::StateMachineConstant* BuildLocomotion(BlobArena& arena) {
    using namespace tendrix;
    auto leaf = [&](uint32_t clipID) {
        auto* node = arena.New<BlendTreeNodeConstant>();
        node->m_ClipID = clipID;
        node->m_Duration = 1.0f;
        return node;
    };
    auto tree = [&](std::initializer_list<BlendTreeNodeConstant*> nodes) {
        auto* t = arena.New<BlendTreeConstant>();
        arena.Pointers(t->m_NodeCount, t->m_NodeArray, nodes);
        return t;
    };
    auto state = [&](uint32_t nameID, BlendTreeConstant* t, const std::vector<uint32_t>& clipIDs,
                     uint32_t indexOffset, std::initializer_list<TransitionConstant*> transitions) {
        auto* s = arena.New<StateConstant>();
        s->m_NameID = nameID;
        s->m_PathID = nameID + 1;
        s->m_Loop = true;
        arena.Pointers(s->m_TransitionConstantCount, s->m_TransitionConstantArray, transitions);
        arena.Array(s->m_BlendTreeConstantIndexCount, s->m_BlendTreeConstantIndexArray,
                    std::vector<int32_t>{0});
        auto* info = arena.New<LeafInfoConstant>();
        arena.Array(info->m_Count, info->m_IDArray, clipIDs);
        info->m_IndexOffset = indexOffset;
        s->m_LeafInfoCount = 1;
        s->m_LeafInfoArray.Set(info);
        arena.Pointers(s->m_BlendTreeConstantCount, s->m_BlendTreeConstantArray, {t});
        return s;
    };

    auto* blend = arena.New<BlendTreeNodeConstant>();
    blend->m_BlendType = kSimple1D;
    blend->m_BlendEventID = kSpeedID;
    arena.Array(blend->m_ChildCount, blend->m_ChildIndices, std::vector<uint32_t>{1, 2});
    auto* thresholds = arena.New<Blend1dDataConstant>();
    arena.Array(thresholds->m_ChildThresholdCount, thresholds->m_ChildThresholdArray,
                std::vector<float>{0.0f, 1.0f});
    blend->m_Blend1dData.Set(thresholds);

    auto* go = arena.New<ConditionConstant>();
    go->m_ConditionMode = kConditionIf;
    go->m_EventID = kGoID;
    auto* toIdle = arena.New<TransitionConstant>();
    toIdle->m_DestinationState = 1;
    toIdle->m_TransitionDuration = 0.25f;
    arena.Pointers(toIdle->m_ConditionConstantCount, toIdle->m_ConditionConstantArray, {go});

    StateConstant* locomotion = state(500, tree({blend, leaf(kWalkClipID), leaf(kRunClipID)}),
                                      {kWalkClipID, kRunClipID}, 0, {toIdle});
    StateConstant* idle = state(600, tree({leaf(kIdleClipID)}), {kIdleClipID}, 2, {});
    auto* sm = arena.New<StateMachineConstant>();
    sm->m_MotionSetCount = 1;
    arena.Pointers(sm->m_StateConstantCount, sm->m_StateConstantArray, {locomotion, idle});
    return sm;
}

} // namespace tendrix_test

// The small records the animator and its avatars pass to scripts: OndraEngine.AnimatorStateInfo
// (one layer's current state), OndraEngine.AnimatorTransitionInfo, OndraEngine.AnimationInfo (a
// clip and its weight), OndraEngine.HumanBone and OndraEngine.HumanLimit. Names are compared
// through the animator's name hash only.
#pragma once

#include "engine-api/Objects/Object.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

struct AnimatorStateInfo {
    std::int32_t m_Name;
    std::int32_t m_Path;
    float m_NormalizedTime;
    float m_Length;
    std::int32_t m_Tag;
    std::int32_t m_Loop;

    // Either stored hash matches the name's.
    bool IsName(System::String* name) const;
    // The path hash (the second of the two).
    std::int32_t nameHash() const { return m_Path; }
    float normalizedTime() const { return m_NormalizedTime; }
    float length() const { return m_Length; }
    std::int32_t tagHash() const { return m_Tag; }
    bool IsTag(System::String* tag) const;
    bool loop() const { return m_Loop != 0; }
};
FERROX_VALUE_TYPE(AnimatorStateInfo);
static_assert(sizeof(AnimatorStateInfo) == 24);

struct AnimatorTransitionInfo {
    std::int32_t m_Name;
    std::int32_t m_UserName;
    float m_NormalizedTime;

    bool IsName(System::String* name) const;
    bool IsUserName(System::String* name) const;
    std::int32_t nameHash() const { return m_Name; }
    std::int32_t userNameHash() const { return m_UserName; }
    float normalizedTime() const { return m_NormalizedTime; }
};
FERROX_VALUE_TYPE(AnimatorTransitionInfo);

struct AnimationInfo {
    std::int32_t m_ClipInstanceID;
    float m_Weight;

    // The clip's script object (loaded when needed); null for instance ID 0.
    ferrox::Ref<Object> clip() const;
    float weight() const { return m_Weight; }
    static ferrox::Ref<Object> ClipInstanceToScriptingObject(std::int32_t instanceID);
};
FERROX_VALUE_TYPE(AnimationInfo);

struct HumanLimit {
    Vector3 m_Min;
    Vector3 m_Max;
    Vector3 m_Center;
    float m_AxisLength;
    std::int32_t m_UseDefaultValues;
};
FERROX_VALUE_TYPE(HumanLimit);

// The two names are uncounted references (a value record must be plain bytes): whoever fills
// the record keeps the strings alive while it is used.
struct HumanBone {
    System::String* m_BoneName;
    System::String* m_HumanName;
    HumanLimit limit;

    System::String* boneName() const { return m_BoneName; }
    void set_boneName(System::String* value) { m_BoneName = value; }
    System::String* humanName() const { return m_HumanName; }
    void set_humanName(System::String* value) { m_HumanName = value; }
};
FERROX_VALUE_TYPE(HumanBone);

void RegisterAnimatorInfoTypes(ferrox::Image& image);

} // namespace OndraEngine

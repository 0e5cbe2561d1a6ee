/*
 * Answers name and tag questions about the animator's records and describes those records to the
 * script runtime. State and transition records hold hashes instead of text, so a query hashes its
 * argument through Animator::StringToHash and compares integers. A clip is held as an instance ID
 * and turned into an object by an engine call on demand. RegisterAnimatorClasses runs the
 * registration here before it adds its own classes.
 */
#include "engine-api/Animation/AnimatorInfo.h"

#include "engine-api/Animation/Animator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

namespace OndraEngine {

namespace {
constinit ferrox::InternalCall<ferrox::ObjectRef(std::int32_t)> s_ClipInstanceToScriptingObject{
    "OndraEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)"};
} // namespace

bool AnimatorStateInfo::IsName(System::String* name) const {
    // Hashed once for two comparisons: with m_Name 11 and m_Path 5, a name that hashes to 5
    // matches through the path.
    const std::int32_t hash = Animator::StringToHash(name);
    return hash == m_Name || hash == m_Path;
}

bool AnimatorStateInfo::IsTag(System::String* tag) const {
    return Animator::StringToHash(tag) == m_Tag;
}

bool AnimatorTransitionInfo::IsName(System::String* name) const {
    return Animator::StringToHash(name) == m_Name;
}

bool AnimatorTransitionInfo::IsUserName(System::String* name) const {
    return Animator::StringToHash(name) == m_UserName;
}

ferrox::Ref<Object> AnimationInfo::clip() const {
    // Returning here keeps ID 0 from reaching the engine call at all.
    if (m_ClipInstanceID == 0)
        return nullptr;
    return ClipInstanceToScriptingObject(m_ClipInstanceID);
}

ferrox::Ref<Object> AnimationInfo::ClipInstanceToScriptingObject(std::int32_t instanceID) {
    // The temporary from the call lives until the return value is built, so the object is still
    // held while As converts the raw pointer.
    return As<Object>(s_ClipInstanceToScriptingObject(instanceID).Get());
}

void RegisterAnimatorInfoTypes(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    // The fields are found by these names, and AnimatorTests expects their offsets to rise in this
    // order, so a renamed member has to be changed here too.
    ferrox::RegisterValueType<AnimatorStateInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_Name)
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_Path)
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_NormalizedTime)
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_Length)
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_Tag)
        FERROX_VALUE_FIELD(b, AnimatorStateInfo, m_Loop)
    });
    ferrox::RegisterValueType<AnimatorTransitionInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, AnimatorTransitionInfo, m_Name)
        FERROX_VALUE_FIELD(b, AnimatorTransitionInfo, m_UserName)
        FERROX_VALUE_FIELD(b, AnimatorTransitionInfo, m_NormalizedTime)
    });
    ferrox::RegisterValueType<AnimationInfo>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, AnimationInfo, m_ClipInstanceID)
        FERROX_VALUE_FIELD(b, AnimationInfo, m_Weight)
    });
    ferrox::RegisterValueType<HumanLimit>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, HumanLimit, m_Min)
        FERROX_VALUE_FIELD(b, HumanLimit, m_Max)
        FERROX_VALUE_FIELD(b, HumanLimit, m_Center)
        FERROX_VALUE_FIELD(b, HumanLimit, m_AxisLength)
        FERROX_VALUE_FIELD(b, HumanLimit, m_UseDefaultValues)
    });
    // The two uncounted names are not described (the collector must not follow them).
    ferrox::RegisterValueType<HumanBone>(
        image, ns, [](ClassBuilder& b) { FERROX_VALUE_FIELD(b, HumanBone, limit) });
}

} // namespace OndraEngine

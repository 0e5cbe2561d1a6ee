/*
 * Carries script calls on an animator to engine bodies that are registered under a text signature.
 * A method hands this and its arguments to a constant-initialised call object, whose string has to
 * match the registered name exactly. The trigger methods and the string form of Play go through a
 * sibling method first and so share its call object. The describe blocks list the methods scripts
 * can find by reflection, and RegisterAnimatorClasses adds both classes and the info records to an
 * image.
 */
#include "engine-api/Animation/Animator.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AnimatorCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<void(Self, Self)> s_SetTrigger{
    "OndraEngine.Animator::SetTriggerString(System.String)"};
constinit InternalCall<void(Self, Self)> s_ResetTrigger{
    "OndraEngine.Animator::ResetTriggerString(System.String)"};
constinit InternalCall<ObjectRef(Self)> s_Controller{
    "OndraEngine.Animator::get_runtimeAnimatorController()"};
// StringToHash is static, so the single Self argument here is the name and not an animator.
constinit InternalCall<std::int32_t(Self)> s_StringToHash{
    "OndraEngine.Animator::StringToHash(System.String)"};
constinit InternalCall<void(Self, std::int32_t, std::int32_t, float)> s_Play{
    "OndraEngine.Animator::Play(System.Int32,System.Int32,System.Single)"};
// The signature names just the layer. The record comes back through the extra pointer, which has
// no counterpart in the string.
constinit InternalCall<void(Self, std::int32_t, AnimatorStateInfo*)> s_StateInfo{
    "OndraEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)"};
constinit InternalCall<void(Self, float)> s_Update{"OndraEngine.Animator::Update(System.Single)"};
} // namespace AnimatorCalls
} // namespace

void Animator::SetTrigger(System::String* name) {
    SetTriggerString(name);
}

void Animator::ResetTrigger(System::String* name) {
    ResetTriggerString(name);
}

void Animator::SetTriggerString(System::String* name) {
    AnimatorCalls::s_SetTrigger(this, name);
}

void Animator::ResetTriggerString(System::String* name) {
    AnimatorCalls::s_ResetTrigger(this, name);
}

ferrox::Ref<RuntimeAnimatorController> Animator::get_runtimeAnimatorController() {
    return As<RuntimeAnimatorController>(AnimatorCalls::s_Controller(this).Get());
}

std::int32_t Animator::StringToHash(System::String* name) {
    return AnimatorCalls::s_StringToHash(name);
}

void Animator::Play(std::int32_t stateNameHash, std::int32_t layer, float normalizedTime) {
    AnimatorCalls::s_Play(this, stateNameHash, layer, normalizedTime);
}

void Animator::Play(System::String* stateName, std::int32_t layer, float normalizedTime) {
    // The name is hashed once, and the integer argument then selects the other overload, so both
    // forms reach the engine as a hash.
    Play(StringToHash(stateName), layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(std::int32_t layerIndex) {
    // Zeroed first, so a body that writes nothing leaves an all-zero record.
    AnimatorStateInfo info{};
    AnimatorCalls::s_StateInfo(this, layerIndex, &info);
    return info;
}

void Animator::Update(float deltaTime) {
    AnimatorCalls::s_Update(this, deltaTime);
}

FERROX_DESCRIBE(RuntimeAnimatorController) {
    static_cast<void>(builder);
}

FERROX_DESCRIBE(Animator) {
    FERROX_METHOD(builder, SetTrigger);
    FERROX_METHOD(builder, ResetTrigger);
    FERROX_METHOD(builder, SetTriggerString);
    FERROX_METHOD(builder, ResetTriggerString);
    FERROX_METHOD(builder, get_runtimeAnimatorController);
    FERROX_METHOD(builder, StringToHash, ferrox::kMethodStatic);
    // Play is overloaded, so a cast has to pick each member pointer. Both go under one name,
    // string form first, and AnimatorTests relies on that order.
    builder.Def<static_cast<void (Animator::*)(System::String*, std::int32_t, float)>(
        &Animator::Play)>("Play");
    builder
        .Def<static_cast<void (Animator::*)(std::int32_t, std::int32_t, float)>(&Animator::Play)>(
            "Play");
    FERROX_METHOD(builder, GetCurrentAnimatorStateInfo);
    FERROX_METHOD(builder, Update);
}

void RegisterAnimatorClasses(ferrox::Image& image) {
    RegisterAnimatorInfoTypes(image);
    ferrox::RegisterClass<RuntimeAnimatorController>(image, "OndraEngine");
    ferrox::RegisterClass<Animator>(image, "OndraEngine");
}

} // namespace OndraEngine

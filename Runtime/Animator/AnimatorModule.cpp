/*
 * Describes the animator module to the engine: a function that registers its classes and the one
 * module it needs. The description is built on the first call and the same object is returned from
 * then on.
 */
#include "Animator/AnimatorModule.h"

#include "Animation/AnimationModule.h"
#include "Animator/AnimationBindingCache.h"
#include "Animator/Animator.h"
#include "Animator/AnimatorController.h"
#include "Animator/AnimatorOverrideController.h"
#include "Animator/Avatar.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"

namespace {

void RegisterAnimatorClasses() {
    // Before any class starts: the behaviour class registers its binding when it does.
    GenericAnimationBindingCache::Create();
    // Avatar registers at once, while the classes below only hand over callbacks. A null stands
    // for a step the class does not have; only Animator passes a cleanup.
    Avatar::RegisterClass();
    RegisterClassCallbacks(ClassID_RuntimeAnimatorController,
                           &RuntimeAnimatorController::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(ClassID_AnimatorController, &AnimatorController::RegisterClass,
                           &AnimatorController::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(ClassID_AnimatorOverrideController,
                           &AnimatorOverrideController::RegisterClass,
                           &AnimatorOverrideController::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(ClassID_Animator, &Animator::RegisterClass, &Animator::InitializeClass,
                           nullptr, &Animator::CleanupClass);
}

} // namespace

const EngineModule& AnimatorModule() {
    // This array is static because the module description refers to it after the call returns.
    static const EngineModuleAccessor needs[] = {&AnimationModule};
    static const EngineModule module{
        .name = "animator", .needs = needs, .registerClasses = &RegisterAnimatorClasses};
    return module;
}

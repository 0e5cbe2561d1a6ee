/*
 * Describes the animation module to the engine as one static record: its name, the scene and
 * persistence modules it needs, and the functions that register its classes, start it and shut it
 * down.
 */
#include "Animation/AnimationModule.h"

#include "Animation/Animation.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationState.h"
#include "Animation/LegacyCurveBinder.h"
#include "Animation/Motion.h"
#include "Core/Modules/EngineModule.h"
#include "Persistence/PersistenceModule.h"
#include "Scene/SceneModule.h"

namespace {

void RegisterAnimationClasses() {
    Motion::RegisterClass();
    AnimationClip::RegisterClass();
    Animation::RegisterClass();
}

// Reloaded and destroyed clips update the states that play them.
void InitAnimation() {
    AnimationClip::SetDidModifyClipCallback(&AnimationState::OnClipModified);
    CreateLegacyCurveBinder();
    Animation::InitializeClass();
}

// The clip callback goes first, so clip changes from here on no longer reach animation states; the
// Animation class and the curve binder then go in the reverse of their creation order.
void ShutdownAnimation() {
    AnimationClip::SetDidModifyClipCallback(nullptr);
    Animation::CleanupClass();
    DestroyLegacyCurveBinder();
}

} // namespace

const EngineModule& AnimationModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule, &PersistenceModule};
    static const EngineModule module{.name = "animation",
                                     .needs = needs,
                                     .registerClasses = &RegisterAnimationClasses,
                                     .init = &InitAnimation,
                                     .shutdown = &ShutdownAnimation};
    return module;
}

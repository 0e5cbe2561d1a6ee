#include "Animation/AnimationModule.h"

#include "Animation/AnimationClip.h"
#include "Animation/Motion.h"
#include "Core/Modules/EngineModule.h"
#include "Persistence/PersistenceModule.h"
#include "Scene/SceneModule.h"

namespace {

void RegisterAnimationClasses() {
    Motion::RegisterClass();
    AnimationClip::RegisterClass();
}

} // namespace

const EngineModule& AnimationModule() {
    static const EngineModuleAccessor needs[] = {&SceneModule, &PersistenceModule};
    static const EngineModule module{
        .name = "animation", .needs = needs, .registerClasses = &RegisterAnimationClasses};
    return module;
}

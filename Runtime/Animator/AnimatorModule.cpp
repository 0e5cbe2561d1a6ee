#include "Animator/AnimatorModule.h"

#include "Animation/AnimationModule.h"
#include "Animator/Avatar.h"
#include "Core/Modules/EngineModule.h"

namespace {

void RegisterAnimatorClasses() {
    Avatar::RegisterClass();
}

} // namespace

const EngineModule& AnimatorModule() {
    static const EngineModuleAccessor needs[] = {&AnimationModule};
    static const EngineModule module{
        .name = "animator", .needs = needs, .registerClasses = &RegisterAnimatorClasses};
    return module;
}

/*
 * Gathers the registration of the scene behaviours into one call, so a caller needs none of their
 * headers; a new behaviour joins by having its header included and its register function called
 * here.
 */
#include "UI/Shell/Scene/SceneBehaviours.h"

#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Shell/Scene/ChildrenBatching.h"
#include "UI/Shell/Scene/CoveredCamera.h"
#include "UI/Shell/Scene/EdgeMeshes.h"
#include "UI/Shell/Scene/PostProcessCameraAttach.h"
#include "UI/Shell/Scene/ShakeAnimator.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

void RegisterSceneBehaviourClasses(ferrox::Image& image) {
    RegisterCameraSteeringClasses(image);
    RegisterBlurUpdaterClasses(image);
    RegisterCoveredCameraClasses(image);
    RegisterPostProcessCameraAttachClasses(image);
    RegisterShakeAnimatorClasses(image);
    // These two sit in the nested Utils namespace.
    Utils::RegisterChildrenBatchingClasses(image);
    Utils::RegisterEdgeMeshClasses(image);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common

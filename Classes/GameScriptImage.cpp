#include "Classes/GameScriptImage.h"

#include "ClientKit/Common/BuildTag.h"
#include "ClientKit/Common/SampleOverlay.h"
#include "ClientKit/Timer/EngineScriptApi.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"
#include "Platform/Purchases/IAPEmulation.h"
#include "PostProcessing/PostProcessManager.h"

void RegisterGameScriptClasses(ferrox::Image& image) {
    Vorn::ClientKit::Common::RegisterBuildTag(image);
    Vorn::ClientKit::Common::RegisterSampleOverlay(image);
    Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
    Vorn::Engine::RegisterCoroutineHostClasses(image);
    Vorn::IAP::RegisterPurchasesClasses(image);
    Vorn::IAP::RegisterIAPEmulationTimer(image);
    PostProcessing::RegisterPostProcessingClasses(image);
}

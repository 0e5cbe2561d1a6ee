#include "Classes/GameScriptImage.h"

#include "ClientKit/Common/BuildTag.h"
#include "ClientKit/Common/SampleOverlay.h"
#include "ClientKit/Timer/EngineScriptApi.h"
#include "Foundation/Async/Engine/CoroutineHosts.h"

void RegisterGameScriptClasses(ferrox::Image& image) {
    Vorn::ClientKit::Common::RegisterBuildTag(image);
    Vorn::ClientKit::Common::RegisterSampleOverlay(image);
    Vorn::ClientKit::Common::RegisterEngineBehaviourHost(image);
    Vorn::Engine::RegisterCoroutineHostClasses(image);
}

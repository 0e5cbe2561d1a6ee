#include "engine-api/Behaviours/BehavioursRegistration.h"

#include "engine-api/Behaviours/AsyncOperation.h"
#include "engine-api/Behaviours/Coroutine.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Behaviours/SetupCoroutine.h"
#include "engine-api/Behaviours/WaitForEndOfFrame.h"
#include "engine-api/Behaviours/WaitForFixedUpdate.h"
#include "engine-api/Behaviours/WaitForSeconds.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterBehaviourClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<FerroxBehaviour>(image, ns);
    ferrox::RegisterClass<YieldInstruction>(image, ns);
    ferrox::RegisterClass<WaitForSeconds>(image, ns);
    ferrox::RegisterClass<WaitForFixedUpdate>(image, ns);
    ferrox::RegisterClass<WaitForEndOfFrame>(image, ns);
    ferrox::RegisterClass<Coroutine>(image, ns);
    ferrox::RegisterClass<AsyncOperation>(image, ns);
    ferrox::RegisterClass<SetupCoroutine>(image, ns);
}

} // namespace OndraEngine

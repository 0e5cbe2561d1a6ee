/*
 * Attaches plain script objects to the engine by wrapping each one in a host component on its own
 * game object, then passes the host's messages on to it. Engine entry points are probed by name
 * before use, so without the engine an attach does nothing and the delta time is zero.
 * RegisterEngineBehaviourHost has to come before the first attach, which gives up when the host
 * class is not found.
 */
#include "ClientKit/Timer/EngineScriptApi.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::ClientKit::Common {

namespace {
// True when the script run time is up and the engine registered the call's body.
bool EngineAnswers(const char* internalCall) {
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}

// A cross-cast, since IEngineBehaviour does not derive from System::Object; a null or unrelated
// object gives null.
IEngineBehaviour* AsEngineBehaviour(const ferrox::Ref<System::Object>& target) {
    return dynamic_cast<IEngineBehaviour*>(target.Get());
}
} // namespace

void OndraEngineScriptApi::AddPersistentBehaviour(ferrox::Ref<System::Object> behaviour) {
    // Everything is checked before the game object is created, so a refused behaviour leaves no
    // empty object behind.
    if (AsEngineBehaviour(behaviour) == nullptr ||
        ferrox::ClassOf<EngineBehaviourHost>() == nullptr ||
        !EngineAnswers("OndraEngine.GameObject::Internal_CreateGameObject"))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = OndraEngine::GameObject::New();
    OndraEngine::Object::DontDestroyOnLoad(go.Get());
    ferrox::Ref<EngineBehaviourHost> host = go->AddComponent<EngineBehaviourHost>();
    if (host != nullptr)
        host->SetTarget(std::move(behaviour));
}

float OndraEngineScriptApi::DeltaTime() {
    return EngineAnswers("OndraEngine.Time::get_deltaTime") ? OndraEngine::Time::get_deltaTime()
                                                            : 0.0f;
}

void EngineBehaviourHost::Update() {
    // A host without a target yet ignores the message.
    if (IEngineBehaviour* target = AsEngineBehaviour(_target))
        target->Update();
}

void EngineBehaviourHost::OnApplicationPause(bool paused) {
    if (IEngineBehaviour* target = AsEngineBehaviour(_target))
        target->OnApplicationPause(paused);
}

FERROX_DESCRIBE(EngineBehaviourHost) {
    VORN_ENGINE_BEHAVIOUR_HOST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnApplicationPause);
}

void RegisterEngineBehaviourHost(ferrox::Image& image) {
    ferrox::RegisterClass<EngineBehaviourHost>(image, "Vorn.ClientKit.Common");
}

ONDRA_DEFINE_SERVICE_SLOT(EngineScriptApiSlot, EngineScriptApi, OndraEngineScriptApi)

} // namespace Vorn::ClientKit::Common

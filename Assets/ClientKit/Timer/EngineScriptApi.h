// The part of the engine's script API that the client kit's behaviours need: a persistent game
// object carrying a behaviour (new GameObject, DontDestroyOnLoad, AddComponent) and the frame's
// delta time (Time.deltaTime). The default answers through the engine's script classes: the
// behaviour is carried by an EngineBehaviourHost, a script behaviour that forwards its Update and
// OnApplicationPause messages. A process without the engine (a unit test of game code, or an
// image without the host class) attaches nothing (no frame messages arrive) and reports a delta
// time of 0; tests install a double that drives the frames.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Ref.h"
#include "seams/ServiceSlot.h"

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Common {

// The per-frame messages the engine delivers to a script behaviour.
class IEngineBehaviour {
public:
    virtual ~IEngineBehaviour() = default;
    // Once per frame, in the behaviour-update phase.
    virtual void Update() = 0;
    // True when the application pauses, false when it resumes.
    virtual void OnApplicationPause(bool paused) = 0;
};

class EngineScriptApi {
public:
    virtual ~EngineScriptApi() = default;
    // Creates a game object with the engine's default name, marks it to survive level loads and
    // adds the behaviour (an object implementing IEngineBehaviour) to it; from then on the engine
    // delivers the behaviour's messages on the main thread.
    virtual void AddPersistentBehaviour(ferrox::Ref<System::Object> behaviour) = 0;
    // The duration of the last frame in seconds, the same throughout one frame.
    virtual float DeltaTime() = 0;
};

// The engine's answers: a new game object ("New Game Object") kept across level loads, carrying
// an EngineBehaviourHost that forwards to the behaviour; OndraEngine.Time.deltaTime.
class OndraEngineScriptApi final : public EngineScriptApi {
public:
    void AddPersistentBehaviour(ferrox::Ref<System::Object> behaviour) override;
    float DeltaTime() override;
};

#define VORN_ENGINE_BEHAVIOUR_HOST_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _target, ferrox::kFieldPrivate)

// Vorn.ClientKit.Common.EngineBehaviourHost: the script behaviour that receives the engine's
// Update and OnApplicationPause messages for an IEngineBehaviour that is no component itself.
class EngineBehaviourHost : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(EngineBehaviourHost, OndraEngine::FerroxBehaviour)
public:
    VORN_ENGINE_BEHAVIOUR_HOST_FIELDS(FERROX_DECLARE_FIELD)

    EngineBehaviourHost() = default;
    void SetTarget(ferrox::Ref<System::Object> target) { _target = std::move(target); }
    const ferrox::Ref<System::Object>& Target() const noexcept { return _target; }
    void Update();
    void OnApplicationPause(bool paused);
};

// Registers EngineBehaviourHost ("Vorn.ClientKit.Common") into an image registered after the
// engine's (the game's image).
void RegisterEngineBehaviourHost(ferrox::Image& image);

ServiceSlot<EngineScriptApi>& EngineScriptApiSlot();

} // namespace Vorn::ClientKit::Common

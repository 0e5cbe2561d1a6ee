// The part of the engine's script API that the client kit's behaviours need: a persistent game
// object carrying a behaviour (new GameObject, DontDestroyOnLoad, AddComponent) and the frame's
// delta time (Time.deltaTime). The engine's script classes are not built yet, so this is a seam:
// until they land, the null implementation attaches nothing (no frame messages arrive) and
// reports a delta time of 0; tests install a double that drives the frames.
#pragma once

#include "Core/Seams/ServiceSlot.h"
#include "ferrox/runtime/Ref.h"

namespace System {
class Object;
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

class NullEngineScriptApi final : public EngineScriptApi {
public:
    void AddPersistentBehaviour(ferrox::Ref<System::Object>) override {}
    float DeltaTime() override { return 0.0f; }
};

ServiceSlot<EngineScriptApi>& EngineScriptApiSlot();

} // namespace Vorn::ClientKit::Common

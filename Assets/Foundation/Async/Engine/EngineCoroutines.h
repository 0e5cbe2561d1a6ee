// The narrow seam to the engine's script API that the coroutine starters need: a persistent game
// object with a hidden behaviour that owns coroutines. It stands for OndraEngine.GameObject (new
// named object, AddComponent of a script behaviour), OndraEngine.Object (DontDestroyOnLoad,
// Destroy, the equality with none that is true for a destroyed object) and
// OndraEngine.FerroxBehaviour (enabled, useGUILayout, StartCoroutine, StopCoroutine). The defaults
// answer through those engine script classes whenever the engine registered their calls; a process
// without the engine (a unit test of game code) gets "nothing there": no object is ever made, so no
// coroutine runs. Tests install an engine that steps frames.
#pragma once

#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <functional>
#include <string>

namespace System::Collections {
class IEnumerator;
}

namespace Vorn::Engine {

// An engine object (game object or behaviour) by instance ID; 0 is none.
using EngineObjectId = std::int32_t;

struct EngineCoroutines {
    // new GameObject(name): a new active game object of that name.
    std::function<EngineObjectId(const std::string& name)> newGameObject;
    std::function<void(EngineObjectId)> dontDestroyOnLoad;
    // GameObject.AddComponent of a script behaviour class (by full name) that only owns
    // coroutines; 0 when no registered script class derived from FerroxBehaviour has the name.
    std::function<EngineObjectId(EngineObjectId gameObject, const std::string& behaviourClass)>
        addBehaviour;
    // The engine's test against none: false for none and for a destroyed object.
    std::function<bool(EngineObjectId)> isAlive;
    std::function<void(EngineObjectId behaviour, bool)> setEnabled;
    std::function<void(EngineObjectId behaviour, bool)> setUseGUILayout;
    // FerroxBehaviour.StartCoroutine: runs the first step at once, then one step per frame; the
    // engine's coroutine handle (none when it ended within the first step).
    std::function<ferrox::Ref<System::Object>(EngineObjectId behaviour,
                                              const ferrox::Ref<System::Object>& enumerator)>
        startCoroutine;
    std::function<void(EngineObjectId behaviour, const ferrox::Ref<System::Object>& enumerator)>
        stopCoroutine;
    // OndraEngine.Object.Destroy: the object goes at the end of the frame.
    std::function<void(EngineObjectId)> destroy;
};

// The seam in use; SetEngineCoroutines(EngineCoroutines{}) restores the defaults.
EngineCoroutines& GetEngineCoroutines();
void SetEngineCoroutines(EngineCoroutines engine);

} // namespace Vorn::Engine

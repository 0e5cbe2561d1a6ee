// A stepped stand-in for the engine's coroutine machinery: game objects and behaviours by
// instance ID, coroutines resumed once per StepFrame, objects destroyed by hand. Installed in the
// EngineCoroutines seam for the lifetime of the object.
#pragma once

#include "Foundation/Async/Engine/EngineCoroutines.h"

#include <map>
#include <string>
#include <vector>

namespace Vorn::Engine::Testing {

class FakeEngine {
public:
    struct Object {
        std::string name;
        bool alive = true;
        bool dontDestroyOnLoad = false;
        EngineObjectId gameObject = 0; // for a behaviour: its game object
        bool enabled = true;
        bool useGUILayout = true;
        std::string behaviourClass;
    };

    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    // Resumes every running coroutine of a live behaviour once, in start order.
    void StepFrame();
    // Destroys a game object with its behaviours; their coroutines end.
    void Destroy(EngineObjectId gameObject);

    const std::map<EngineObjectId, Object>& Objects() const { return m_Objects; }
    std::vector<EngineObjectId> GameObjectsNamed(const std::string& name) const;
    std::size_t RunningCoroutines() const { return m_Coroutines.size(); }
    std::int32_t frame = 0;

private:
    struct Coroutine {
        EngineObjectId behaviour;
        ferrox::Ref<System::Object> enumerator;
    };
    bool Step(const Coroutine& c);

    std::map<EngineObjectId, Object> m_Objects;
    std::vector<Coroutine> m_Coroutines;
    // Instance IDs are never reused, also across engines.
    static inline EngineObjectId m_NextId = 100;
};

} // namespace Vorn::Engine::Testing

/*
 * Fills the engine seam with lambdas that work on an in-memory object map and coroutine list, and
 * restores the defaults on destruction. Starting a coroutine runs its first step at once and
 * stores it only if more steps remain; StepFrame then advances the stored ones. A coroutine is
 * identified by its behaviour together with its enumerator pointer. Destroyed objects stay in the
 * map, marked as not alive, so they can still be inspected.
 */
#include "Foundation/Async/Engine/testing/FakeEngine.h"

#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>

namespace Vorn::Engine::Testing {

FakeEngine::FakeEngine() {
    EngineCoroutines e;
    e.newGameObject = [this](const std::string& name) {
        const EngineObjectId id = m_NextId++;
        m_Objects[id].name = name;
        return id;
    };
    e.dontDestroyOnLoad = [this](EngineObjectId id) { m_Objects.at(id).dontDestroyOnLoad = true; };
    e.addBehaviour = [this](EngineObjectId gameObject, const std::string& behaviourClass) {
        const EngineObjectId id = m_NextId++;
        m_Objects[id].gameObject = gameObject;
        // A behaviour shares the name of its game object; at throws if that game object was never
        // made here.
        m_Objects[id].name = m_Objects.at(gameObject).name;
        m_Objects[id].behaviourClass = behaviourClass;
        return id;
    };
    e.isAlive = [this](EngineObjectId id) {
        const auto it = m_Objects.find(id);
        return it != m_Objects.end() && it->second.alive;
    };
    e.setEnabled = [this](EngineObjectId id, bool value) { m_Objects.at(id).enabled = value; };
    e.setUseGUILayout = [this](EngineObjectId id, bool value) {
        m_Objects.at(id).useGUILayout = value;
    };
    e.startCoroutine = [this](EngineObjectId behaviour,
                              const ferrox::Ref<System::Object>& enumerator) {
        Coroutine c{behaviour, enumerator};
        // Ended within its first step: nothing is stored, and the caller gets a null handle.
        if (!Step(c))
            return ferrox::Ref<System::Object>();
        m_Coroutines.push_back(c);
        return enumerator; // the handle: callers only pass it on
    };
    e.stopCoroutine = [this](EngineObjectId behaviour,
                             const ferrox::Ref<System::Object>& enumerator) {
        const auto it =
            std::find_if(m_Coroutines.begin(), m_Coroutines.end(), [&](const Coroutine& c) {
                return c.behaviour == behaviour && c.enumerator.Get() == enumerator.Get();
            });
        if (it != m_Coroutines.end())
            m_Coroutines.erase(it);
    };
    e.destroy = [this](EngineObjectId id) { Destroy(id); };
    SetEngineCoroutines(std::move(e));
}

FakeEngine::~FakeEngine() {
    m_Coroutines.clear();
    // Empty members are filled from the defaults, which replaces the lambdas that hold this before
    // the object is gone.
    SetEngineCoroutines(EngineCoroutines{});
}

// Returns true while the coroutine has more steps. A null reference, an object that is no
// enumerator and a script exception all count as ended.
bool FakeEngine::Step(const Coroutine& c) {
    auto* enumerator = dynamic_cast<System::Collections::IEnumerator*>(c.enumerator.Get());
    if (!enumerator)
        return false;
    try {
        return enumerator->MoveNext();
    } catch (const ferrox::ScriptException&) {
        return false; // the engine logs it and ends the coroutine
    }
}

void FakeEngine::StepFrame() {
    ++frame;
    // Stepping may start, stop or destroy coroutines and so change m_Coroutines. The copy keeps
    // the loop valid and the enumerators referenced; a coroutine started during this frame has had
    // its first step and waits for the next frame.
    std::vector<Coroutine> running = m_Coroutines;
    for (const Coroutine& c : running) {
        const auto still =
            std::find_if(m_Coroutines.begin(), m_Coroutines.end(), [&](const Coroutine& x) {
                return x.behaviour == c.behaviour && x.enumerator.Get() == c.enumerator.Get();
            });
        if (still == m_Coroutines.end())
            continue; // stopped during this frame
        if (!m_Objects.at(c.behaviour).alive || !Step(c)) {
            // Searched afresh because the step may have changed the vector, which would leave the
            // earlier iterator invalid.
            const auto again =
                std::find_if(m_Coroutines.begin(), m_Coroutines.end(), [&](const Coroutine& x) {
                    return x.behaviour == c.behaviour && x.enumerator.Get() == c.enumerator.Get();
                });
            if (again != m_Coroutines.end())
                m_Coroutines.erase(again);
        }
    }
}

// With game object 100 and its behaviour 101, destroying 100 marks both, while destroying 101
// marks only the behaviour.
void FakeEngine::Destroy(EngineObjectId gameObject) {
    for (auto& [id, object] : m_Objects)
        if (id == gameObject || object.gameObject == gameObject)
            object.alive = false;
    // Must follow the marking above, since it selects coroutines by the alive flag.
    std::erase_if(m_Coroutines,
                  [&](const Coroutine& c) { return !m_Objects.at(c.behaviour).alive; });
}

// Behaviours carry the same name, so the test for gameObject 0 leaves them out. Destroyed game
// objects are included, and the IDs come in ascending order.
std::vector<EngineObjectId> FakeEngine::GameObjectsNamed(const std::string& name) const {
    std::vector<EngineObjectId> ids;
    for (const auto& [id, object] : m_Objects)
        if (object.gameObject == 0 && object.name == name)
            ids.push_back(id);
    return ids;
}

} // namespace Vorn::Engine::Testing

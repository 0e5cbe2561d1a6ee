#include "Foundation/Async/Engine/EngineCoroutines.h"

namespace Vorn::Engine {

namespace {
EngineCoroutines Defaults() {
    EngineCoroutines e;
    e.newGameObject = [](const std::string&) { return EngineObjectId{0}; };
    e.dontDestroyOnLoad = [](EngineObjectId) {};
    e.addBehaviour = [](EngineObjectId, const std::string&) { return EngineObjectId{0}; };
    e.isAlive = [](EngineObjectId) { return false; };
    e.setEnabled = [](EngineObjectId, bool) {};
    e.setUseGUILayout = [](EngineObjectId, bool) {};
    e.startCoroutine = [](EngineObjectId, const ferrox::Ref<System::Object>&) {
        return ferrox::Ref<System::Object>();
    };
    e.stopCoroutine = [](EngineObjectId, const ferrox::Ref<System::Object>&) {};
    return e;
}

EngineCoroutines& Current() {
    static EngineCoroutines engine = Defaults();
    return engine;
}
} // namespace

EngineCoroutines& GetEngineCoroutines() {
    return Current();
}

void SetEngineCoroutines(EngineCoroutines engine) {
    EngineCoroutines defaults = Defaults();
#define VORN_ENGINE_DEFAULT(member_)                                                               \
    if (!engine.member_)                                                                           \
        engine.member_ = std::move(defaults.member_);
    VORN_ENGINE_DEFAULT(newGameObject)
    VORN_ENGINE_DEFAULT(dontDestroyOnLoad)
    VORN_ENGINE_DEFAULT(addBehaviour)
    VORN_ENGINE_DEFAULT(isAlive)
    VORN_ENGINE_DEFAULT(setEnabled)
    VORN_ENGINE_DEFAULT(setUseGUILayout)
    VORN_ENGINE_DEFAULT(startCoroutine)
    VORN_ENGINE_DEFAULT(stopCoroutine)
#undef VORN_ENGINE_DEFAULT
    Current() = std::move(engine);
}

} // namespace Vorn::Engine

#include "Foundation/Async/Engine/EngineCoroutines.h"

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"

#include <unordered_map>

namespace Vorn::Engine {

namespace {

// True when the script run time is up and the engine registered the call's body.
bool EngineAnswers(const char* internalCall) {
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}

// The script handles of the objects made through the seam, by instance ID; a handle leaves when
// the seam finds its object destroyed. Never destroyed itself: handles left at exit are not
// released into a run time that has already stopped.
std::unordered_map<EngineObjectId, ferrox::Ref<OndraEngine::Object>>& Handles() {
    static auto* handles = new std::unordered_map<EngineObjectId, ferrox::Ref<OndraEngine::Object>>;
    return *handles;
}

EngineObjectId Keep(const ferrox::Ref<OndraEngine::Object>& handle) {
    if (!OndraEngine::IsAlive(handle))
        return 0;
    const EngineObjectId id = handle->GetInstanceID();
    Handles()[id] = handle;
    return id;
}

// True while the handle is still bound to the object it was made for. The engine's test against
// none alone is not enough: for a handle whose object went, it looks the instance ID up again,
// and an engine started anew in the same process hands the same IDs out from the start, so the
// ID may name another object by then.
bool StillBound(const ferrox::Ref<OndraEngine::Object>& handle) {
    return handle->m_OndraRuntimeReferenceData.cachedPtr != nullptr && OndraEngine::IsAlive(handle);
}

// The live handle of an object made through the seam, else null.
template <class T> ferrox::Ref<T> Find(EngineObjectId id) {
    auto& handles = Handles();
    auto found = handles.find(id);
    if (found == handles.end())
        return nullptr;
    if (!StillBound(found->second)) {
        handles.erase(found);
        return nullptr;
    }
    return OndraEngine::As<T>(found->second.Get());
}

// A registered script class by full name ("Namespace.Class"), searched in every image.
const ferrox::Class* FindScriptClass(const std::string& fullName) {
    const std::size_t dot = fullName.rfind('.');
    const std::string_view ns =
        dot == std::string::npos ? std::string_view() : std::string_view(fullName).substr(0, dot);
    const std::string_view name = dot == std::string::npos
                                      ? std::string_view(fullName)
                                      : std::string_view(fullName).substr(dot + 1);
    for (const ferrox::Image* image : ferrox::Images())
        if (const ferrox::Class* cls = ferrox::ClassFromName(image, ns, name))
            return cls;
    return nullptr;
}

EngineObjectId NewGameObject(const std::string& name) {
    if (!EngineAnswers("OndraEngine.GameObject::Internal_CreateGameObject"))
        return 0;
    return Keep(OndraEngine::GameObject::New(ferrox::NewString(name).Get()));
}

void DontDestroyOnLoad(EngineObjectId id) {
    if (auto object = Find<OndraEngine::Object>(id))
        OndraEngine::Object::DontDestroyOnLoad(object.Get());
}

EngineObjectId AddBehaviour(EngineObjectId gameObject, const std::string& behaviourClass) {
    auto go = Find<OndraEngine::GameObject>(gameObject);
    if (go == nullptr)
        return 0;
    const ferrox::Class* cls = FindScriptClass(behaviourClass);
    const ferrox::Class* behaviour = ferrox::ClassOf<OndraEngine::FerroxBehaviour>();
    if (cls == nullptr || behaviour == nullptr || !ferrox::IsSubclassOf(cls, behaviour))
        return 0;
    ferrox::Ref<OndraEngine::Component> added = go->AddComponent(ferrox::TypeObjectOf(cls).Get());
    return Keep(ferrox::Ref<OndraEngine::Object>(added.Get()));
}

bool IsAlive(EngineObjectId id) {
    return Find<OndraEngine::Object>(id) != nullptr;
}

void SetEnabled(EngineObjectId behaviour, bool enabled) {
    if (auto host = Find<OndraEngine::Behaviour>(behaviour))
        host->set_enabled(enabled);
}

void SetUseGUILayout(EngineObjectId behaviour, bool use) {
    if (auto host = Find<OndraEngine::FerroxBehaviour>(behaviour))
        host->set_useGUILayout(use);
}

ferrox::Ref<System::Object> StartCoroutine(EngineObjectId behaviour,
                                           const ferrox::Ref<System::Object>& enumerator) {
    auto host = Find<OndraEngine::FerroxBehaviour>(behaviour);
    if (host == nullptr)
        return nullptr;
    return ferrox::Ref<System::Object>(host->StartCoroutine(enumerator.Get()).Get());
}

void StopCoroutine(EngineObjectId behaviour, const ferrox::Ref<System::Object>& enumerator) {
    if (auto host = Find<OndraEngine::FerroxBehaviour>(behaviour))
        host->StopCoroutine(enumerator.Get());
}

void Destroy(EngineObjectId id) {
    if (auto object = Find<OndraEngine::Object>(id))
        OndraEngine::Object::Destroy(object.Get());
}

EngineCoroutines Defaults() {
    EngineCoroutines e;
    e.newGameObject = &NewGameObject;
    e.dontDestroyOnLoad = &DontDestroyOnLoad;
    e.addBehaviour = &AddBehaviour;
    e.isAlive = &IsAlive;
    e.setEnabled = &SetEnabled;
    e.setUseGUILayout = &SetUseGUILayout;
    e.startCoroutine = &StartCoroutine;
    e.stopCoroutine = &StopCoroutine;
    e.destroy = &Destroy;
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
    VORN_ENGINE_DEFAULT(destroy)
#undef VORN_ENGINE_DEFAULT
    Current() = std::move(engine);
}

} // namespace Vorn::Engine

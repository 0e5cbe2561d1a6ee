/*
 * Turns a prefab name into a game object attached under a parent. CreateInstance runs the whole
 * path: Load asks the provider for the prefab, InstantiatePrefab clones it, and AddChild attaches
 * the clone and resets its local transform. CreatePrefab stops after Load. The provider is held
 * twice, as an owning object reference and as a raw interface pointer to the same object, and Make
 * sets both.
 */
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"

#include "engine-api/Values/Quaternion.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::ClientKit::DLC {
FERROX_DESCRIBE(IAssetsProvider) {}
} // namespace Vorn::ClientKit::DLC

namespace Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory {

FERROX_DESCRIBE(IPrefabFactory) {}

FERROX_DESCRIBE(PrefabFactory) {
    VORN_PREFABFACTORY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IPrefabFactory>());
    FERROX_METHOD(builder, CreatePrefab, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, CreateInstance, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, InstantiatePrefab, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, AddChild);
}

ferrox::Ref<PrefabFactory> PrefabFactory::Make(ferrox::Ref<System::Object> object,
                                               ClientKit::DLC::IAssetsProvider* provider) {
    // FromObject passes null here when its object does not implement the provider interface, so a
    // wrong type and a missing provider end in the same error.
    if (!provider)
        ferrox::RaiseNullReference();
    ferrox::Ref<PrefabFactory> f = ferrox::New<PrefabFactory>();
    f->_assetsProvider = std::move(object);
    // This pointer owns nothing; it stays valid because _assetsProvider refers to the same object.
    // Replacing one without the other would break that.
    f->m_Provider = provider;
    return f;
}

ferrox::Ref<OndraEngine::GameObject> PrefabFactory::Load(System::String* name) {
    // A local reference holds the provider for the whole call, even if the field changes while it
    // loads.
    ferrox::Ref<System::Object> keep = _assetsProvider;
    ferrox::Ref<OndraEngine::GameObject> prefab = m_Provider->Load<OndraEngine::GameObject>(name);
    // A destroyed prefab is treated like one that was not found. A null name appears in the
    // message as an empty one.
    if (!OndraEngine::IsAlive(prefab))
        ferrox::RaiseArgument("Prefab '" + (name ? ferrox::ToUtf8(name) : std::string()) +
                              "' does not exist");
    return prefab;
}

ferrox::Ref<OndraEngine::GameObject> PrefabFactory::CreatePrefab(System::String* name) {
    return Load(name);
}

ferrox::Ref<OndraEngine::GameObject> PrefabFactory::CreateInstance(System::String* name,
                                                                   OndraEngine::Transform* parent) {
    // Holds the prefab while it is cloned, since InstantiatePrefab takes a plain pointer.
    ferrox::Ref<OndraEngine::GameObject> prefab = Load(name);
    return InstantiatePrefab(prefab.Get(), parent);
}

ferrox::Ref<OndraEngine::GameObject>
PrefabFactory::InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform* parent) {
    if (!prefab)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> clone = OndraEngine::CastTo<OndraEngine::GameObject>(
        OndraEngine::Object::Instantiate(prefab).Get());
    if (!clone)
        ferrox::RaiseNullReference();
    AddChild(clone->get_transform().Get(), parent);
    return clone;
}

void PrefabFactory::AddChild(OndraEngine::Transform* child, OndraEngine::Transform* parent) {
    if (!child)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> keep(child);
    // The parent is set first, so the local values written below are relative to it and replace
    // whatever reparenting left in them.
    child->set_parent(parent);
    child->set_localScale({1.0f, 1.0f, 1.0f});
    child->set_localPosition({0.0f, 0.0f, 0.0f});
    child->set_localRotation(OndraEngine::Quaternion::identity());
}

void RegisterPrefabFactoryClasses(ferrox::Image& image) {
    // IAssetsProvider is described in this source too, but is registered under its own namespace.
    ferrox::RegisterInterface<ClientKit::DLC::IAssetsProvider>(image, "Vorn.ClientKit.DLC");
    ferrox::RegisterInterface<IPrefabFactory>(image, kPrefabFactoryNamespace);
    ferrox::RegisterClass<PrefabFactory>(image, kPrefabFactoryNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory

// Sub-views made from prefabs: loaded by name through the asset provider, cloned and attached
// under a parent with a neutral local transform.
#pragma once

#include "UI/Framework/Views/PrefabFactory/IAssetsProvider.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

#include <type_traits>

namespace Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory {

inline constexpr const char* kPrefabFactoryNamespace =
    "Vorn.Tarnwick.UIIoC.Common.Views.PrefabFactory";

class IPrefabFactory {
    FERROX_INTERFACE(IPrefabFactory)
public:
    virtual ~IPrefabFactory() = default;
    // The loaded prefab itself; ArgumentException "Prefab '<name>' does not exist" when missing.
    virtual ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) = 0;
    // A clone of the named prefab under the parent.
    virtual ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                                OndraEngine::Transform* parent) = 0;
    // A clone of a prefab in hand under the parent.
    virtual ferrox::Ref<OndraEngine::GameObject>
    InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform* parent) = 0;
};

#define VORN_PREFABFACTORY_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _assetsProvider, ferrox::kFieldPrivate)

class PrefabFactory : public System::Object, public IPrefabFactory {
    FERROX_CLASS(PrefabFactory, System::Object)
public:
    VORN_PREFABFACTORY_FIELDS(FERROX_DECLARE_FIELD)
    PrefabFactory() = default;
    // A missing provider raises the null-reference error.
    template <class P>
    requires std::is_convertible_v<P*, ClientKit::DLC::IAssetsProvider*>
    static ferrox::Ref<PrefabFactory> New(const ferrox::Ref<P>& provider) {
        return Make(provider, provider.Get());
    }
    // The same over an object that should be an asset provider (as a container resolves one);
    // anything else raises the null-reference error.
    static ferrox::Ref<PrefabFactory> FromObject(ferrox::Ref<System::Object> provider) {
        auto* asProvider = dynamic_cast<ClientKit::DLC::IAssetsProvider*>(provider.Get());
        return Make(std::move(provider), asProvider);
    }
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override;
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override;
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform* parent) override;
    // Reparents, then local scale 1, position 0 and rotation identity; the layer stays.
    static void AddChild(OndraEngine::Transform* child, OndraEngine::Transform* parent);

protected:
    static ferrox::Ref<PrefabFactory> Make(ferrox::Ref<System::Object> object,
                                           ClientKit::DLC::IAssetsProvider* provider);
    ClientKit::DLC::IAssetsProvider* m_Provider = nullptr;

private:
    ferrox::Ref<OndraEngine::GameObject> Load(System::String* name);
};

void RegisterPrefabFactoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory

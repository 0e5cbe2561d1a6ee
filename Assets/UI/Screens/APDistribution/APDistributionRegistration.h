// The attribute-point feature's registration: the row factories of the player profile and the
// in-game dialog (stat rows, statistics) and the stat effects dispatchers.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/GameObject.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// The registration class the composition root runs (a default registrator; the name is the
// feature's own, with its double r).
class APDistrributionRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(APDistrributionRegistration, System::Object)
public:
    // The nested names of the profile's view-model and appearance factories.
    using ViewModelFactory = DistributionViewModelFactory;
    using AppearanceFactory = DistributionAppearanceFactory;
    APDistrributionRegistration() = default;
    void Register(DI::Container* container) override;
};

namespace APDistributionStates {
// The stat effects machine both states carry: idle, and the stat effects dialog that
// EvtShowStatEffects opens and EvtExitFromStatEffects closes (left out, logged, while no
// StatEffectsUIStateFactory is registered).
ferrox::Ref<System::Object> BuildStatEffectsMachine(DI::Container* c);
// The in-game distribution state: the dialog "InGameDistributionDialog" started by
// EvtShowInGameDistributeAp beside the stat effects machine; closing runs `close`, then the
// event's onClose.
ferrox::Ref<System::Object> BuildInGameState(DI::Container* c, ferrox::Ref<System::Action<>> close);
// APInGameDistributionUIStateFactory (also part of the default registration).
void RegisterInGameState(const ferrox::Ref<DI::Container>& container);
// The player profile's state: the screen "DistributionDialog" titled "Player profile" beside the
// stat effects machine; `close` is handed to the view model factory, which does not keep it.
ferrox::Ref<System::Object> BuildProfileState(DI::Container* c,
                                              ferrox::Ref<System::Action<>> close);
// APDistributionUIStateFactory, the profile's view model and appearance factories and its item
// view factories (also part of the default registration).
void RegisterProfile(const ferrox::Ref<DI::Container>& container);

// The game object `name`: each resolution a new instance of `prefab` under "UI2D" (an item view
// is then put under its screen's table by the view that asked for it).
void RegisterViewObject(const ferrox::Ref<DI::Container>& container, const char* name,
                        const char* prefab);
// The `TView` of a new object `name`; NullReferenceException "Prefab '<prefab>' does not contain
// component of type '<TView>'" when the prefab has none.
template <class TView>
ferrox::Ref<TView> ResolveView(DI::Container* c, const char* name, const char* prefab) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(name));
    ferrox::Ref<TView> view = go ? go->GetComponent<TView>() : ferrox::Ref<TView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(prefab).Get(), ferrox::ClassOf<TView>());
    return view;
}
} // namespace APDistributionStates

void RegisterProfileRegistrationClasses(ferrox::Image& image);
void RegisterAPDistributionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution

/*
 * Sets up the faction selection's makers in the container and carries the player on once a card is
 * chosen. The registered delegates are bound to the container and resolve their services only when
 * invoked, so registering them needs none of those services yet. The screen's view model gets its
 * card view models through ItemViewModelFactory, while its view gets its card objects through
 * FactionViewFactory. A card's choose action ends in ContinueToGame, which shows the game first
 * and looks at the tutorial's override second.
 */
#include "UI/Screens/FactionSelection/FactionSelectionRegistration.h"

#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Screens/FactionSelection/FactionSelectionViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;

constexpr const char* kScreenPrefab = "FactionSelectionScreen";
constexpr const char* kCardPrefab = "FactionItem";

// The cast to the concrete class is needed for GetExclusions and GetLocationById. A null or
// differently typed object raises the null-reference error here. The result carries no ownership:
// the local Ref ends with the call, so something else must hold the object.
Tarnwick::Game::Model::Rules::PlayRules& RulesIn(DI::Container& c) {
    ObjectRef info = c.Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>();
    auto* rules = dynamic_cast<Tarnwick::Game::Model::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

ferrox::Ref<IFactionSelectionViewModel> MakeScreenViewModel(DI::Container* c) {
    // Adapts the registered card maker to the delegate type the view model expects. The maker is
    // resolved anew for each card, not once when the screen's view model is built.
    auto cards = FactionFactory::Bind(CRef(c), [](DI::Container* c, ferrox::Ref<FactionRef> f) {
        return c->Resolve<ItemViewModelFactory>()->Invoke(std::move(f));
    });
    // New takes the play info, audio manager and events as plain object references, so their order
    // here matters: the compiler does not tell them apart.
    return FactionSelectionViewModel::New(c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                          std::move(cards), c->Resolve<Audio::IAudioManager>(),
                                          c->Resolve<Services::Analytics::GameEvents>());
}

ObjectRef MakeScreenState(DI::Container* c) {
    const CRef container(c);
    auto viewModels =
        Tools::Factory<IFactionSelectionViewModel>::Bind(container, &MakeScreenViewModel);
    // The screen view must have its card maker before its view model, because CreateItem raises
    // the null-reference error without one.
    auto setup = Tools::ViewSetup<FactionSelectionView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<FactionSelectionView> view) {
            view->Setup(c->Resolve<FactionViewFactory>());
        });
    return Tools::CreateScreenUIState<IFactionSelectionViewModel, FactionSelectionView>(
        container, ferrox::NewString(kScreenPrefab), viewModels, setup);
}

} // namespace

FERROX_DESCRIBE(FactionSelectionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void FactionSelectionRegistration::Register(DI::Container* container) {
    container->Register<Common::FactionSelectionUIStateFactory>(
        [](CRef c) { return Common::FactionSelectionUIStateFactory::Bind(c, &MakeScreenState); });
    container->Register<ItemViewModelFactory>([](CRef c) {
        return ItemViewModelFactory::Bind(c, [](DI::Container* c, ferrox::Ref<FactionRef> faction) {
            // Bound to the container, not to the card, so the follow-up can resolve its navigation
            // commands at the moment of the choice.
            auto choose =
                System::Action<>::Bind(CRef(c), &FactionSelectionRegistration::ContinueToGame);
            return ferrox::Ref<IFactionViewModel>(FactionViewModel::New(
                c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), std::move(faction),
                std::move(choose), c->Resolve<Services::Analytics::GameEvents>()));
        });
    });
    container->Register<FactionViewFactory>([](CRef c) {
        return FactionViewFactory::Bind(c, [](DI::Container* c) {
            ferrox::Ref<FactionView> card =
                Tools::Spawn<FactionView>(CRef(c), ferrox::NewString(kCardPrefab));
            card->Setup(c->Resolve<Common::Asset::TextureBindingFactory>());
            return card;
        });
    });
}

void FactionSelectionRegistration::ContinueToGame(DI::Container* c) {
    // Keeps the container alive to the end, even if the navigation started below releases other
    // references to it.
    const CRef keep(c);
    c->Resolve<Common::ShowGameCommand>()->Invoke();
    auto& rules = RulesIn(*c);
    ferrox::Ref<Ex::UI_OverrideScreen> override =
        rules.GetExclusions()->Get<Ex::UI_OverrideScreen>();
    // Without an override, or with one for another pair of screens, the player simply stays in the
    // game shown above.
    if (!override || override->fromScreen != UIScreen::FactionSelection ||
        override->toScreen != UIScreen::RegionMap)
        return;
    // The override's param serves as the id of the location whose map is opened.
    c->Resolve<Common::NavigateToDownloadedMapCommand>()->Invoke(
        rules.GetLocationById(override->param));
}

void RegisterFactionSelectionClasses(ferrox::Image& image) {
    RegisterFactionSelectionViewModelClasses(image);
    RegisterFactionSelectionViewClasses(image);
    ferrox::RegisterClass<FactionSelectionRegistration>(image, kFactionSelectionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection

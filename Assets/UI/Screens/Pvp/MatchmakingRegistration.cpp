/*
 * Wires the matchmaking screen into the dependency container. Register stores factories bound to
 * the container, so the screen state, the view models and the item views are built when a factory
 * is invoked and not at registration. The state factory joins two halves: the view model, which
 * receives the item view-model factories, and the view, whose setup receives the item view
 * factories. The commands for help and for the duels are resolved only when they are used.
 */
#include "UI/Screens/Pvp/MatchmakingRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Pvp/MatchmakingViewModels.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Tools = Common::RegistrationTools;
namespace PrefabFactory = UIIoC::Common::Views::PrefabFactory;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// Prefabs are found by these names at run time, so a renamed prefab needs the same change here.
constexpr const char* kScreenPrefab = "PvpMatchmakingScreen";
constexpr const char* kOpponentPrefab = "PvpOpponentItem";
constexpr const char* kRankPrefab = "PvpRankItem";

// Resolve is used for what MatchmakingViewModel::New insists on, TryResolve for what it can do
// without: audio, game events and the message dialog. The offline flag is a bool registered under
// its own name.
ferrox::Ref<IMatchmakingViewModel> MakeScreenViewModel(DI::Container* c) {
    // Binds the container instead of the command, so ShowHelp is looked up at the moment help is
    // asked for.
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::Conflict));
    });
    return MatchmakingViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->TryResolve<Audio::IAudioManager>(), c->Resolve<PvpOpponentItemViewModelFactory>(),
        c->Resolve<MatchmakingRankFactory>(), c->Resolve<Common::EnableScreenCommand>(),
        c->TryResolve<Services::Analytics::GameEvents>(), help,
        c->TryResolve<Common::MessageDialogCommand>(),
        c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
}

// Builds the screen in two steps: a state that pairs the view-model factory with the prefab's view
// and its setup, then a wrapper that adds the title. The wrapped state is what callers get.
ObjectRef MakeScreenState(DI::Container* c) {
    const CRef container(c);
    auto viewModels = Tools::Factory<IMatchmakingViewModel>::Bind(container, &MakeScreenViewModel);
    auto setup = Tools::ViewSetup<MatchmakingView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<MatchmakingView> view) {
            view->Setup(c->Resolve<MatchmakingOpponentViewFactory>(),
                        c->Resolve<MatchmakingRankViewFactory>());
        });
    ObjectRef screen = Tools::CreateScreenUIState<IMatchmakingViewModel, MatchmakingView>(
        container, ferrox::NewString(kScreenPrefab), viewModels, setup);
    return Tools::AddTitle(container, Localization::Strings::GetString("IDS_MAINBARTITLE_TARNWICK"),
                           screen);
}

// A duel with the opponent, through the navigation command of its kind (resolved when pressed).
template <class Command> ferrox::Ref<System::Action<>> Duel(DI::Container* c, PvpOpponentRef o) {
    // The opponent has to outlive this call, so it is captured along with the container. The
    // handler reads the captures back by position: 0 is the container, 1 is the opponent.
    return System::Action<>::Bind(System::Runtime::CompilerServices::Capture(CRef(c), o),
                                  [](System::Runtime::CompilerServices::Closure* call) {
                                      DI::Container* c = call->Get<DI::Container>(0);
                                      c->Resolve<Command>()->Invoke(
                                          ObjectRef(call->Get<System::Object>(1)));
                                  });
}

// Solo and social duels differ only in the command type given to Duel. The refill command is
// resolved here, as the item needs it when energy is short.
ferrox::Ref<IPvpOpponentItemViewModel> MakeOpponent(DI::Container* c, PvpOpponentRef opponent) {
    return PvpOpponentItemViewModel::New(c->Resolve<IPlayInfo>(), opponent,
                                         Duel<Common::NavigateToSoloPvpBattle>(c, opponent),
                                         Duel<Common::NavigateToSocialPvpBattle>(c, opponent),
                                         c->Resolve<Common::ShowRefillPvpEnergy>());
}

// Makes the view by hand: creates the prefab under the root named "UI2D", finds the view component
// on it and sets it up. A missing prefab or component raises an exception that names the prefab,
// so a wrong asset shows up here and not later as a null view.
ferrox::Ref<PvpRankItemView> MakeRankView(DI::Container* c) {
    auto* prefabs = dynamic_cast<PrefabFactory::IPrefabFactory*>(
        c->Resolve<PrefabFactory::IPrefabFactory>().Get());
    if (!prefabs)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> root =
        c->Resolve<OndraEngine::Transform>(ferrox::NewString("UI2D"));
    ferrox::Ref<OndraEngine::GameObject> go =
        prefabs->CreateInstance(ferrox::NewString(kRankPrefab).Get(), root.Get());
    if (!go)
        ferrox::Throw<System::InvalidOperationException>(std::string("No prefab ") + kRankPrefab);
    ferrox::Ref<PvpRankItemView> view = go->GetComponent<PvpRankItemView>();
    if (!view)
        ferrox::Throw<System::InvalidOperationException>(
            std::string("Prefab '") + kRankPrefab + "' does not contain component of type '" +
            ferrox::ClassOf<PvpRankItemView>()->name + "'");
    // The colour mapper is optional, so the view's Setup may be handed nothing.
    view->Setup(c->TryResolve<Common::Mappers::RarityToColor>());
    return view;
}

} // namespace

FERROX_DESCRIBE(MatchmakingRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// The outer lambdas run when a factory type is resolved and return a delegate bound to the
// container; the inner function runs each time that delegate is invoked. Nothing of the screen is
// created in this method.
void MatchmakingRegistration::Register(DI::Container* container) {
    container->Register<Common::PvpMatchmakingUIStateFactory>(
        [](CRef c) { return Common::PvpMatchmakingUIStateFactory::Bind(c, &MakeScreenState); });
    container->Register<MatchmakingRankFactory>([](CRef c) {
        // The rank comes from the caller at each call, while the play info is resolved from the
        // container.
        return MatchmakingRankFactory::Bind(c, [](DI::Container* c, InfluenceRankRefRef rank) {
            return ferrox::Ref<IPvpRankItemViewModel>(
                PvpRankItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(rank)));
        });
    });
    container->Register<PvpOpponentItemViewModelFactory>(
        [](CRef c) { return PvpOpponentItemViewModelFactory::Bind(c, &MakeOpponent); });
    container->Register<MatchmakingOpponentViewFactory>([](CRef c) {
        return MatchmakingOpponentViewFactory::Bind(c, [](DI::Container* c) {
            // Set up before it is returned, so callers receive a view that already has its icon
            // and background factories, where those are registered.
            ferrox::Ref<PvpOpponentItemView> view =
                Tools::Spawn<PvpOpponentItemView>(CRef(c), ferrox::NewString(kOpponentPrefab));
            view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                        c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>());
            return view;
        });
    });
    container->Register<MatchmakingRankViewFactory>(
        [](CRef c) { return MatchmakingRankViewFactory::Bind(c, &MakeRankView); });
}

void RegisterMatchmakingRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MatchmakingRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp

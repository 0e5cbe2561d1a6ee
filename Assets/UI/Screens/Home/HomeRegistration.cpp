/*
 * Supplies the container with the functions that build the home screen. Making "HomeUIState" runs
 * HomeState, which resolves the view-model and appearance functions and wraps them in a screen
 * state; that state calls MakeHome and passes the result to MakeHomeAppearance. MakeHome hands the
 * view model the factories that later turn item and plate models into view models by testing their
 * runtime class. Tap actions carry the container and look up their command at the tap, while the
 * services a view model takes are resolved as it is made and so must be registered by then.
 */
#include "UI/Screens/Home/HomeRegistration.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Home/HomeAllianceWarPlateViewModel.h"
#include "UI/Screens/Home/HomeItemViewModels.h"
#include "UI/Screens/Home/HomePlateViewModels.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/Home/HomeViewModel.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home {

namespace Shell = UIIoC::Game::Common;
namespace Fsm = UIIoC::Common::Fsm;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// The interface lets the composition root call Register; the attribute marks the class as a
// default registrator. The method body alone would give the runtime neither fact.
FERROX_DESCRIBE(HomeRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

// A tap that resolves the command when it runs and invokes it.
template <class Command> ferrox::Ref<System::Action<>> Navigate(DI::Container* c) {
    // The container travels as the delegate's bound target and the lambda captures nothing. Since
    // the command is resolved inside the lambda, a tile can be built before its navigation command
    // is registered.
    return System::Action<>::Bind(CRef(c),
                                  [](DI::Container* c) { c->Resolve<Command>()->Invoke(); });
}

// Widens the typed service to a plain object reference, the form in which the view-model
// constructors below are handed it.
ObjectRef PlayInfo(DI::Container* c) {
    return c->Resolve<IPlayInfo>();
}

// The tile with the container's client-kit timer (its countdowns follow the timer's updates).
template <class VM> ferrox::Ref<VM> Timed(DI::Container* c, ferrox::Ref<VM> vm) {
    // TryResolve is used here, so a container with no timer entry does not stop the tile from
    // being made at this step. The same view model is returned, which lets callers wrap a New
    // expression directly.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// Picks the view model by the item's runtime class, and the first match wins. IsInstanceOf also
// accepts derived classes, so an item class that derives from another one listed here has to be
// tested before its base. A new kind of tile needs a branch here and a matching case in
// HomeView::CreateItemView.
ferrox::Ref<IHomeItemViewModel> MakeHomeItem(DI::Container* c, ferrox::Ref<HomeItem> item) {
    const ObjectRef model = item;
    auto is = [&](const ferrox::Class* cls) { return ferrox::IsInstanceOf(model.Get(), cls); };
    // A lambda rather than a value, so the preferences wrapper is resolved just for the tiles that
    // take it; the others pass nullptr or another service in that place.
    auto prefs = [c] { return c->Resolve<Services::IPlayerPrefsWrapper>(); };
    if (is(ferrox::ClassOf<HomeAgentsItem>()))
        return HomeAgentsItemViewModel::New(PlayInfo(c), prefs(),
                                            Navigate<Shell::NavigateToAgentListCommand>(c));
    // The facilities tile is the one item here wrapped in Timed, so it gets the client-kit timer
    // before it is returned.
    if (is(ferrox::ClassOf<HomeFacilitiesItem>()))
        return Timed(c, HomeFacilitiesItemViewModel::New(
                            PlayInfo(c), prefs(), Navigate<Shell::NavigateToFacilitiesCommand>(c)));
    if (is(ferrox::ClassOf<HomeMissionsItem>()))
        return HomeMissionsItemViewModel::New(PlayInfo(c), nullptr,
                                              Navigate<Shell::NavigateToGlobeCommand>(c));
    if (is(ferrox::ClassOf<HomePVPItem>()))
        return HomePVPItemViewModel::New(PlayInfo(c), nullptr,
                                         Navigate<Shell::NavigateToPvpMatchmaking>(c));
    if (is(ferrox::ClassOf<HomeGearItem>()))
        return HomeGearItemViewModel::New(PlayInfo(c), prefs(),
                                          Navigate<Shell::NavigateToGearShopCommand>(c));
    if (is(ferrox::ClassOf<HomeReputationItem>()))
        return HomeReputationItemViewModel::New(PlayInfo(c), nullptr,
                                                Navigate<Shell::NavigateToFactionsCommand>(c));
    if (is(ferrox::ClassOf<HomeClassShopItem>()))
        return HomeClassShopItemViewModel::New(PlayInfo(c), nullptr,
                                               Navigate<Shell::NavigateToClassShop>(c));
    if (is(ferrox::ClassOf<HomeLaboratoryItem>()))
        return HomeLaboratoryItemViewModel::New(
            PlayInfo(c), prefs(), Navigate<Shell::NavigateToCraftLaboratoryCommand>(c));
    // The lobby is looked up by the name "BossLobby" and with TryResolve, so the boss tile is
    // still built when no such entry exists.
    if (is(ferrox::ClassOf<HomeBossItem>()))
        return HomeBossItemViewModel::New(
            PlayInfo(c), c->TryResolve<Services::IInfusionLobby>(ferrox::NewString("BossLobby")),
            Navigate<Shell::NavigateToBossScreenCommand>(c));
    // Reached by a null item as well as by an unknown class, which is why the message falls back
    // to "null" and does not call GetClass on nothing.
    ferrox::Throw<System::NotImplementedException>(model ? model->GetClass()->FullName()
                                                         : std::string("null"));
}

// Chooses the plate's view model by runtime class, like MakeHomeItem. The bannerRef is read inside
// a matched branch, where the plate is known not to be null. The new-content plate leads to the
// boss screen and the event plate to the craft laboratory.
ferrox::Ref<IHomePlateViewModel> MakeHomePlate(DI::Container* c, ferrox::Ref<HomePlate> plate) {
    const ObjectRef model = plate;
    auto is = [&](const ferrox::Class* cls) { return ferrox::IsInstanceOf(model.Get(), cls); };
    if (is(ferrox::ClassOf<HomeNewContentPlate>()))
        return HomeNewContentPlateViewModel::New(PlayInfo(c), plate->bannerRef,
                                                 Navigate<Shell::NavigateToBossScreenCommand>(c));
    if (is(ferrox::ClassOf<HomeEventPlate>()))
        return HomeEventPlateViewModel::New(PlayInfo(c), plate->bannerRef,
                                            Navigate<Shell::NavigateToCraftLaboratoryCommand>(c));
    if (is(ferrox::ClassOf<HomePromoPlate>())) {
        // Unlike the plain Navigate actions, this one receives an argument, the box that was
        // tapped, so it dispatches an event carrying that box to the navigation state instead of
        // invoking a command.
        auto open = MysteryBoxAction::Bind(CRef(c), [](DI::Container* c, ObjectRef box) {
            auto* nav = dynamic_cast<Fsm::IState*>(
                c->Resolve<Fsm::IState>(ferrox::NewString("UINavigation")).Get());
            // The cast gives null both for an empty result and for an object that is not an
            // IState; either way the tap raises here, before an event is made.
            if (!nav)
                ferrox::RaiseNullReference();
            // The dialog shows the plate's box; it does not open straight into the box.
            auto evt = ferrox::New<Shell::EvtShowMysteryBox>();
            evt->mysteryBox = std::move(box);
            evt->justOpen = false;
            nav->Dispatch<Shell::EvtShowMysteryBox>(evt);
        });
        // The open action goes in where the other two plates pass a plain navigation action,
        // because the promo view model has to say which box was tapped.
        return HomePromoPlateViewModel::New(PlayInfo(c), plate->bannerRef, open);
    }
    ferrox::Throw<System::NotImplementedException>(model ? model->GetClass()->FullName()
                                                         : std::string("null"));
}

// The war plate over the container's digests; its four routes resolve their commands at the tap.
ferrox::Ref<IHomeAllianceWarPlateViewModel> MakeAllianceWarPlate(DI::Container* c) {
    // The four routes share one type, so the compiler cannot catch a swap: the first two lead to
    // the alliance landing page and the last two to the bastion. The digests and the message
    // dialog command are resolved now, not at a tap, so they must be registered before a war plate
    // is made.
    return Timed(c, HomeAllianceWarPlateViewModel::New(
                        PlayInfo(c), c->Resolve<Services::IPlayerAllianceDigest>(),
                        c->Resolve<Tarnwick::Game::Operators::IWarfareDigest>(),
                        Navigate<Shell::NavigateToAllianceLandingPage>(c),
                        Navigate<Shell::NavigateToAllianceLandingPage>(c),
                        Navigate<Shell::NavigateToAllianceBastion>(c),
                        Navigate<Shell::NavigateToAllianceBastion>(c),
                        c->Resolve<Shell::MessageDialogCommand>()));
}

// The item and plate factories are resolved as required entries. Settings, audio and the war-plate
// factory go through TryResolve, so the screen can be built in a container that lacks them.
ferrox::Ref<IHomeViewModel> MakeHome(DI::Container* c) {
    ferrox::Ref<HomeViewModel> vm = HomeViewModel::New(
        PlayInfo(c), c->TryResolve<Services::ISettings>(), c->TryResolve<Audio::IAudioManager>(),
        c->Resolve<HomeItemViewModelFactory>(), c->Resolve<HomePlateViewModelFactory>(),
        c->TryResolve<HomeAllianceWarPlateViewModelFactory>());
    return Timed(c, vm);
}

// The home view from the named object "HomeView", set up and bound; it slides in below the main
// bar's top strip when its prefab carries the slide, else it opens in place.
ObjectRef MakeHomeAppearance(DI::Container* c, ferrox::Ref<IHomeViewModel> vm) {
    // Resolving this name runs the GameObject registration at the end of this file, which
    // instantiates the prefab. The code below therefore works on the object it has just asked for
    // and finds its components there.
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kHomeViewObject));
    if (!OndraEngine::IsAlive(go))
        ferrox::RaiseNullReference();
    ferrox::Ref<HomeView> view = go->GetComponent<HomeView>();
    if (!view)
        Shell::RegistrationDetail::RaiseMissingComponent(ferrox::NewString(kHomeViewObject).Get(),
                                                         ferrox::ClassOf<HomeView>());
    // The factories must be in place before set_viewModel below: HomeView hands them on to the
    // promo and war plates while it wires itself to the view model.
    view->Setup(c->TryResolve<Shell::Asset::AgentIconBindingFactory>(),
                c->TryResolve<Shell::Asset::TextureBindingFactory>());
    ObjectRef appearance;
    if (ferrox::Ref<Shell::Dialogs::UpTweenedDialogAppearance> slide =
            go->GetComponent<Shell::Dialogs::UpTweenedDialogAppearance>()) {
        // The two named numbers are resolved in this branch alone, so a prefab without the slide
        // component does not need them registered.
        slide->SetVerticalLimits(c->Resolve<std::int32_t>(ferrox::NewString("MAIN_BAR_TOP_HEIGHT")),
                                 0);
        slide->SetTweenDuration(c->Resolve<float>(ferrox::NewString("DIALOG_TWEEN_DURATION")));
        appearance = slide;
    } else {
        appearance = UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
    }
    // Last use of vm, hence the move. It comes after the appearance is configured and the view has
    // its factories.
    view->set_viewModel(std::move(vm));
    return appearance;
}

// The main bar's title first, then the screen over the registered view-model and appearance
// functions, resolved when the state is made.
ObjectRef HomeState(CRef c) {
    // Both functions are fetched once, when the state is made, and then bound into the screen
    // state. Each call through them runs MakeHome or MakeHomeAppearance again, so a new visit gets
    // a new view model.
    const ferrox::Ref<HomeViewModelFunction> viewModels = c->Resolve<HomeViewModelFunction>();
    const ferrox::Ref<HomeAppearanceFunction> appearances = c->Resolve<HomeAppearanceFunction>();
    if (!viewModels || !appearances)
        ferrox::RaiseNullReference();
    // The title string is looked up inside the action, so it is read each time the action runs and
    // not once when the state is built.
    auto title = System::Action<>::Bind(c, [](DI::Container* c) {
        c->Resolve<Shell::SetMainbarTitle>()->Invoke(
            Localization::Strings::GetString("IDS_MAINBARTITLE_HOME"));
    });
    auto screen = Shell::UIState::New(
        Shell::ViewModelFactory::Bind(
            viewModels, [](HomeViewModelFunction* make) -> ObjectRef { return make->Invoke(); }),
        Shell::ViewAppearanceFactory::Bind(
            appearances, [](HomeAppearanceFunction* make, ObjectRef vm) -> ObjectRef {
                // The screen state passes its view model as a plain object; the cast brings back
                // the interface. An object of another type would arrive in MakeHomeAppearance as a
                // null view model.
                return make->Invoke(
                    ferrox::Ref<IHomeViewModel>(dynamic_cast<IHomeViewModel*>(vm.Get())));
            }));
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    // The second action is deliberately empty: this part has a title to set and nothing to do for
    // its other step.
    parts[0] = Fsm::DelegateState::New(title, System::Action<>::Static([] {}));
    parts[1] = screen;
    return Fsm::MultiState::New(parts);
}

} // namespace

// The entries may stand in any order, because each lambda does no more than bind a function to the
// container, and what that function needs is resolved when it is called.
void HomeRegistrationSteps::Register(const CRef& c) {
    c->Register<Fsm::IState>(ferrox::NewString("HomeUIState"), &HomeState);
    c->Register<HomeViewModelFunction>(
        [](CRef c) { return HomeViewModelFunction::Bind(c, &MakeHome); });
    c->Register<HomeItemViewModelFactory>(
        [](CRef c) { return HomeItemViewModelFactory::Bind(c, &MakeHomeItem); });
    c->Register<HomeAllianceWarPlateViewModelFactory>([](CRef c) {
        return HomeAllianceWarPlateViewModelFactory::Bind(c, &MakeAllianceWarPlate);
    });
    c->Register<HomePlateViewModelFactory>(
        [](CRef c) { return HomePlateViewModelFactory::Bind(c, &MakeHomePlate); });
    c->Register<HomeAppearanceFunction>(
        [](CRef c) { return HomeAppearanceFunction::Bind(c, &MakeHomeAppearance); });
    // Registered under the same name as the prefab, so kHomeViewObject serves as container key and
    // as the name given to Instantiate. Changing the constant changes both.
    c->Register<OndraEngine::GameObject>(ferrox::NewString(kHomeViewObject),
                                         [](CRef c) -> ferrox::Ref<OndraEngine::GameObject> {
                                             return Shell::RegistrationDetail::Instantiate(
                                                 *c, ferrox::NewString(kHomeViewObject).Get());
                                         });
}

void HomeRegistration::Register(DI::Container* container) {
    HomeRegistrationSteps::Register(CRef(container));
}

// The view-model classes go into the image ahead of HomeRegistration, whose factories create them.
void RegisterHomeRegistrationClasses(ferrox::Image& image) {
    Services::RegisterInfusionLobbyInterface(image);
    RegisterHomeViewModelClasses(image);
    RegisterHomeItemViewModelClasses(image);
    RegisterHomePlateViewModelClasses(image);
    RegisterHomeAllianceWarPlateViewModelClasses(image);
    ferrox::RegisterClass<HomeRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home

// The player profile's registrations: its view model and appearance factories, the factories of
// its item views (each from its own prefab), the agent item factory of the top inventory and the
// profile's state (the titled screen beside the stat effects machine).
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/APDistribution/APDistributionRegistration.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/NGUITools.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Asset = UIIoC::Game::Common::Asset;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// These two delegate types are described here and registered at the end by
// RegisterProfileRegistrationClasses.
VORN_DESCRIBE_SHELL_DELEGATE(DistributionViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(DistributionAppearanceFactory)

namespace {

// The named objects the profile's views are made from, and their prefabs.
constexpr const char* kDistributionView = "DistributionView";
constexpr const char* kDistributionPrefab = "DistributionDialog";
constexpr const char* kGeneralInfoView = "GeneralPlayerInfoView";
constexpr const char* kGeneralInfoPrefab = "GeneralPlayerInfoItem";
constexpr const char* kStatView = "StatView";
constexpr const char* kStatPrefab = "StatItem";
constexpr const char* kStatisticView = "StatisticView";
constexpr const char* kStatisticPrefab = "StatisticItem";
// Here the view's name and its prefab's name are the same text, but they remain two separate
// arguments to ResolveView and RegisterViewObject.
constexpr const char* kRechargersView = "RechargersItem";
constexpr const char* kRechargersPrefab = "RechargersItem";
constexpr const char* kTopInventoryView = "TopInventoryView";
constexpr const char* kTopInventoryPrefab = "TopInventoryItem";

// The action parameter is unnamed because it is dropped, yet it must stay in the signature that
// DistributionViewModelFactory binds to. The alliance digest is looked up with TryResolve, unlike
// the play info and the factories, so it is the one optional dependency.
ferrox::Ref<IDistributionViewModel> MakeProfile(DI::Container* c, ferrox::Ref<System::Action<>>) {
    // The profile keeps no close action: it is left through the main bar.
    return DistributionViewModel::New(
        c->Resolve<IPlayInfo>(), c->TryResolve<Services::IPlayerAllianceDigest>(),
        c->Resolve<TopInventoryViewModelFactory>(), c->Resolve<RechargersViewModelFactory>(),
        c->Resolve<GeneralPlayerInfoViewModelFactory>(), c->Resolve<StatisticViewModelFactory>(),
        c->Resolve<StatViewModelFactory>());
}

ObjectRef MakeProfileAppearance(DI::Container* c, ferrox::Ref<IDistributionViewModel> vm) {
    ferrox::Ref<DistributionView> view = APDistributionStates::ResolveView<DistributionView>(
        c, kDistributionView, kDistributionPrefab);
    // The item factories go in before the view model is set, so they are in place by the time the
    // view needs them to build its items.
    view->Setup(c->Resolve<GeneralPlayerInfoFactory>(), c->Resolve<StatViewFactory>(),
                c->Resolve<StatisticViewFactory>(), c->Resolve<TopInventoryViewFactory>(),
                c->Resolve<RechargersViewFactory>());
    view->set_viewModel(std::move(vm));
    // What goes back is an appearance around the view's game object, not the view itself, which is
    // why the function returns a plain Object.
    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(view->get_gameObject());
}

// Both icon factories are optional lookups. The second asks for the one registered under the name
// "Factions", which keeps it apart from other icon factories of the same type.
ferrox::Ref<GeneralPlayerInfoView> MakeGeneralInfoView(DI::Container* c) {
    ferrox::Ref<GeneralPlayerInfoView> view =
        APDistributionStates::ResolveView<GeneralPlayerInfoView>(c, kGeneralInfoView,
                                                                 kGeneralInfoPrefab);
    return view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>(),
                       c->TryResolve<Asset::IconBindingFactory>(ferrox::NewString("Factions")));
}

// The texture binding is optional, but the agent item factory is required because the view makes
// its items through it.
ferrox::Ref<TopInventoryView> MakeTopInventoryView(DI::Container* c) {
    ferrox::Ref<TopInventoryView> view = APDistributionStates::ResolveView<TopInventoryView>(
        c, kTopInventoryView, kTopInventoryPrefab);
    view->Setup(c->TryResolve<Asset::TextureBindingFactory>(), c->Resolve<AgentItemViewFactory>());
    return view;
}

// Unlike the other views here, this one is made from a parent and a prefab given by the caller, so
// it has no name or prefab constant and no RegisterViewObject call.
ferrox::Ref<AgentItemView> MakeAgentItemView(DI::Container* c,
                                             ferrox::Ref<OndraEngine::GameObject> parent,
                                             ferrox::Ref<OndraEngine::GameObject> prefab) {
    ferrox::Ref<OndraEngine::GameObject> go = NGUITools::AddChild(parent.Get(), prefab.Get());
    // A child that wasn't created and a child lacking the AgentItemView component both give null,
    // and the check below raises for either.
    ferrox::Ref<AgentItemView> view = go ? go->GetComponent<AgentItemView>() : nullptr;
    if (!view)
        ferrox::RaiseNullReference();
    return view->Setup(c->TryResolve<Asset::AgentIconBindingFactory>());
}

// Slot 0 is the container and slot 1 the close action, in the order BuildProfileState passes them
// to Capture. Changing the order there means changing the indexes here.
ObjectRef ProfileViewModel(System::Runtime::CompilerServices::Closure* h) {
    DI::Container* c = h->Get<DI::Container>(0);
    return c->Resolve<DistributionViewModelFactory>()->Invoke(
        ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1)));
}

// The view model comes in as a plain Object and is cast back to the interface the factory expects;
// an object of another type would become null.
ObjectRef ProfileAppearance(DI::Container* c, ObjectRef vm) {
    return c->Resolve<DistributionAppearanceFactory>()->Invoke(
        ferrox::Ref<IDistributionViewModel>(dynamic_cast<IDistributionViewModel*>(vm.Get())));
}

} // namespace

ObjectRef APDistributionStates::BuildProfileState(DI::Container* c,
                                                  ferrox::Ref<System::Action<>> close) {
    // A counted reference made from the raw pointer, so the bound factories below can hold the
    // container after this call has returned.
    const CRef container(c);
    // Built right away, while the screen's view model and appearance wait until the state is
    // entered.
    const ObjectRef machine = BuildStatEffectsMachine(c);
    // Both factories are resolved when the state is entered.
    ferrox::Ref<UIIoC::Game::Common::UIState> screen = UIIoC::Game::Common::UIState::New(
        UIIoC::Game::Common::ViewModelFactory::Bind(
            System::Runtime::CompilerServices::Capture(container, close), &ProfileViewModel),
        UIIoC::Game::Common::ViewAppearanceFactory::Bind(container, &ProfileAppearance));
    // Holds exactly the two parts set below: the titled screen at 0 and the machine at 1. Another
    // part needs a larger size here.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::AddTitle(container, ferrox::NewString("Player profile"), screen);
    parts[1] = machine;
    return UIIoC::Common::Fsm::MultiState::New(parts);
}

// The registrations share one pattern: the outer lambda gives the container a delegate bound to
// it, and the inner function makes the object when that delegate is invoked. Resolving a factory
// thus creates no view by itself. The lambdas capture nothing and get the container as their
// parameter, which hides the outer c.
void APDistributionStates::RegisterProfile(const CRef& c) {
    c->Register<UIIoC::Game::Common::APDistributionUIStateFactory>([](CRef c) {
        return UIIoC::Game::Common::APDistributionUIStateFactory::Bind(
            c, [](DI::Container* c, UIIoC::Game::Common::CloseAction close) {
                // The close action is moved on to BuildProfileState, which captures it for the
                // view model factory.
                return APDistributionStates::BuildProfileState(c, std::move(close));
            });
    });
    c->Register<DistributionViewModelFactory>(
        [](CRef c) { return DistributionViewModelFactory::Bind(c, &MakeProfile); });
    c->Register<DistributionAppearanceFactory>(
        [](CRef c) { return DistributionAppearanceFactory::Bind(c, &MakeProfileAppearance); });
    c->Register<GeneralPlayerInfoFactory>(
        [](CRef c) { return GeneralPlayerInfoFactory::Bind(c, &MakeGeneralInfoView); });
    // Stat, statistic and rechargers views need no Setup call here, so a short lambda around
    // ResolveView is enough. Views that need further factories have a named Make function instead.
    c->Register<StatViewFactory>([](CRef c) {
        return StatViewFactory::Bind(c, [](DI::Container* c) {
            return APDistributionStates::ResolveView<StatView>(c, kStatView, kStatPrefab);
        });
    });
    c->Register<StatisticViewFactory>([](CRef c) {
        return StatisticViewFactory::Bind(c, [](DI::Container* c) {
            return APDistributionStates::ResolveView<StatisticView>(c, kStatisticView,
                                                                    kStatisticPrefab);
        });
    });
    c->Register<RechargersViewFactory>([](CRef c) {
        return RechargersViewFactory::Bind(c, [](DI::Container* c) {
            return APDistributionStates::ResolveView<RechargersView>(c, kRechargersView,
                                                                     kRechargersPrefab);
        });
    });
    c->Register<TopInventoryViewFactory>(
        [](CRef c) { return TopInventoryViewFactory::Bind(c, &MakeTopInventoryView); });
    c->Register<AgentItemViewFactory>(
        [](CRef c) { return AgentItemViewFactory::Bind(c, &MakeAgentItemView); });
    // Each pair repeats the constants passed to ResolveView above. A view added there should get
    // its line here too, with the same name and prefab.
    RegisterViewObject(c, kDistributionView, kDistributionPrefab);
    RegisterViewObject(c, kGeneralInfoView, kGeneralInfoPrefab);
    RegisterViewObject(c, kStatView, kStatPrefab);
    RegisterViewObject(c, kStatisticView, kStatisticPrefab);
    RegisterViewObject(c, kRechargersView, kRechargersPrefab);
    RegisterViewObject(c, kTopInventoryView, kTopInventoryPrefab);
}

// The name is the registration key and the prefab is what gets instantiated: "StatView" leads to
// an instance of "StatItem". Several game objects can therefore be registered under one type and
// still be told apart.
void APDistributionStates::RegisterViewObject(const CRef& c, const char* name, const char* prefab) {
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString(name),
        DI::Factory<OndraEngine::GameObject>::Bind(
            ferrox::NewString(prefab), [](System::String* prefab, CRef c) {
                return UIIoC::Game::Common::RegistrationDetail::Instantiate(*c, prefab);
            }));
}

// Covers just the two delegate types described in this file; the item view factories used above
// are not registered with the image here.
void RegisterProfileRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DistributionViewModelFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<DistributionAppearanceFactory>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution

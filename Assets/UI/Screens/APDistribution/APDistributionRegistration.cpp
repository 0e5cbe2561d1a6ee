/*
 * Fills the dependency container with factory delegates for stat rows, gear and agent slots,
 * statistics, rechargers and player information, and builds the UI states behind the in-game
 * dialog and the stat effects dialog. The Make functions look up their services when a factory is
 * invoked, not while Register runs. A start event for the in-game dialog reaches MakeInGameDialog,
 * which joins the state's close action and the event's onClose in one InGameClose and passes that
 * to the view model. The stat effects machine runs beside the dialog as the second part of one
 * MultiState. RegisterAPDistributionClasses separately adds the feature's runtime classes to an
 * image.
 */
#include "UI/Screens/APDistribution/APDistributionRegistration.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/APDistribution/Distribution.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/InGameDistribution.h"
#include "UI/Screens/APDistribution/InGameDistributionView.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Screens/APDistribution/TopInventory.h"
#include "UI/Screens/APDistribution/TopInventoryViews.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using M::Rules::IPlayInfo;

FERROX_DESCRIBE(APDistrributionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

// Bind supplies the container as the first argument, so whoever invokes the resulting factory
// passes the stat alone. The services are resolved anew for each row.
InGameStatRef MakeInGameStat(DI::Container* c, CoreStat stat) {
    return NewInGameStatViewModel(c->Resolve<IPlayInfo>(),
                                  c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                                  c->Resolve<StatEffects::ShowStatEffects>(), stat);
}

// Profile rows need a CoreStatMapper on top of the three services the in-game rows use, hence a
// separate function and factory type.
StatRef MakeStat(DI::Container* c, CoreStat stat) {
    return NewStatViewModel(c->Resolve<IPlayInfo>(),
                            c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
                            c->Resolve<StatEffects::ShowStatEffects>(),
                            c->Resolve<UIIoC::Game::Common::Mappers::CoreStatMapper>(), stat);
}

// The colour mapper comes from TryResolve, so GearItemViewModel::New may be handed a null one;
// play info is requested with Resolve.
GearSlotRef MakeGearItem(DI::Container* c, ProfileGearRef gear) {
    return GearItemViewModel::New(c->Resolve<IPlayInfo>(), std::move(gear),
                                  c->TryResolve<UIIoC::Game::Common::Mappers::RarityToColor>());
}

// The unnamed container parameter has to stay: Bind puts the container in front of the delegate's
// own arguments, although an agent slot needs no service.
AgentSlotRef MakeAgentItem(DI::Container*, ProfileAgentRef agent, std::int32_t trainingLevel) {
    return AgentItemViewModel::New(std::move(agent), trainingLevel);
}

// Receives the gear and agent factories instead of finished slots, so creating the slots is left
// to the view model. Both have to be registered by the time this factory is invoked.
ferrox::Ref<ITopInventoryViewModel> MakeTopInventory(DI::Container* c) {
    return TopInventoryViewModel::New(c->Resolve<IPlayInfo>(),
                                      c->Resolve<GearItemViewModelFactory>(),
                                      c->Resolve<AgentItemViewModelFactory>());
}

ferrox::Ref<IRechargersViewModel> MakeRechargers(DI::Container* c) {
    return RechargersViewModel::New(c->Resolve<IPlayInfo>(),
                                    c->Resolve<Tarnwick::Game::Play::IPlayOrders>());
}

// The profanity filter and the alliance digest are optional here and may arrive as null. The help
// action holds its own container reference and resolves ShowHelp on each click, not when the view
// model is made.
ferrox::Ref<IGeneralPlayerInfoViewModel> MakeGeneralInfo(DI::Container* c) {
    return GeneralPlayerInfoViewModel::New(
        c->Resolve<IPlayInfo>(), c->Resolve<Tarnwick::Game::Play::IPlayOrders>(),
        c->TryResolve<Tarnwick::Game::Operators::IProfanityFilter>(),
        c->TryResolve<Services::IPlayerAllianceDigest>(),
        System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(
                ferrox::Box(M::Enums::HelpTextLink::Stats));
        }));
}

ferrox::Ref<IStatisticViewModel> MakeStatistic(DI::Container* c) {
    return StatisticViewModel::New(c->Resolve<IPlayInfo>());
}

// Reaction::Bind hands the target over as a plain Object, so the state interface is recovered by a
// reference cast: a target that is not an IState raises std::bad_cast and is not skipped. The
// target must not be null.
template <class E> void ForwardToState(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<UIIoC::Common::Fsm::IState&>(*target).Dispatch<E>(e);
}

// The in-game dialog's close: the state's close action, then the opening event's onClose.
#define VORN_INGAMECLOSE_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Action<>>, close, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::Action<>>, onClose, ferrox::kFieldPublic)

} // namespace

// Gives the view model one parameterless action for two independent callbacks. It is a managed
// object so that a delegate to Run can hold it, and through it both actions, for as long as the
// dialog needs them.
class InGameClose final : public System::Object {
    FERROX_CLASS(InGameClose, System::Object)
public:
    VORN_INGAMECLOSE_FIELDS(FERROX_DECLARE_FIELD)
    InGameClose() = default;
    // Each action is optional and checked on its own: with close null and onClose set, just
    // onClose runs. Neither field is cleared afterwards, so a second call invokes them again.
    void Run() {
        if (close)
            close->Invoke();
        if (onClose)
            onClose->Invoke();
    }
};
// Expands the same field list that declares the members, so a field added to the list is both
// declared and recorded.
FERROX_DESCRIBE(InGameClose) {
    VORN_INGAMECLOSE_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// Invoked with the event that starts the dialog. The closure slots follow the order of Capture in
// BuildInGameState: 0 is the container, 1 the state's close action. Changing that order means
// changing the indexes here.
ferrox::Ref<IInGameDistributionViewModel>
MakeInGameDialog(System::Runtime::CompilerServices::Closure* h,
                 ferrox::Ref<UIIoC::Game::Common::EvtShowInGameDistributeAp> e) {
    DI::Container* c = h->Get<DI::Container>(0);
    ferrox::Ref<InGameClose> close = ferrox::New<InGameClose>();
    close->close = ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1));
    // A null event leaves onClose null, which Run skips, so the dialog still closes through the
    // state's action.
    close->onClose = e ? e->onClose : nullptr;
    // The wrapper looks up the registered factory for every row, so the lookup happens when a row
    // is requested and not when the dialog is built.
    auto rows = InGameStatViewModelFactory::Bind(CRef(c), [](DI::Container* c, CoreStat stat) {
        return c->Resolve<InGameStatViewModelFactory>()->Invoke(stat);
    });
    auto help = System::Action<>::Bind(CRef(c), [](DI::Container* c) {
        c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(
            ferrox::Box(M::Enums::HelpTextLink::Stats));
    });
    ferrox::Ref<InGameDistributionViewModel> vm = InGameDistributionViewModel::New(
        c->Resolve<IPlayInfo>(), rows, System::Action<>::Create<&InGameClose::Run>(close), help);
    return vm;
}

} // namespace

// From idle, EvtShowStatEffects leads to effects, and EvtExitFromStatEffects leads back to idle. A
// second show event while in effects, or an exit event while in idle, has no transition defined
// here. Each call builds a new machine with its own states.
ferrox::Ref<System::Object> APDistributionStates::BuildStatEffectsMachine(DI::Container* c) {
    namespace Fsm = UIIoC::Common::Fsm;
    const ferrox::Ref<System::Object> idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle);
    auto factory = c->TryResolve<StatEffects::StatEffectsUIStateFactory>();
    // Without the factory the caller still gets a valid machine, one that stays in idle, so
    // BuildInGameState can add it to its parts without a null check.
    if (!factory) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("APDistribution: no stat effects dialog is registered").Get());
        return machine;
    }
    // The dialog reports itself by name, as the navigation's screens do.
    const ferrox::Ref<System::Object> effects = UIIoC::Game::Common::ScreenReport::Watch(
        ferrox::NewString("StatEffectsUIState"),
        factory->Invoke(System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            // Closing the dialog does not move the machine directly; it invokes the exit command,
            // and the return to idle waits for EvtExitFromStatEffects.
            c->Resolve<StatEffects::ExitFromStatEffects>()->Invoke();
        })));
    // The reaction is bound to the effects state and dispatches to it the very event that caused
    // the transition, so the dialog receives the event's data.
    machine->In(idle)->On<StatEffects::EvtShowStatEffects>()->TransitTo(effects)->Execute(
        Fsm::Reaction<StatEffects::EvtShowStatEffects>::Bind(
            effects, &ForwardToState<StatEffects::EvtShowStatEffects>));
    machine->In(effects)->On<StatEffects::EvtExitFromStatEffects>()->TransitTo(idle);
    return machine;
}

// The caller's close action travels through the captured closure into InGameClose; nothing here
// invokes it.
ferrox::Ref<System::Object>
APDistributionStates::BuildInGameState(DI::Container* c, ferrox::Ref<System::Action<>> close) {
    namespace Tools = UIIoC::Game::Common::RegistrationTools;
    using Start = UIIoC::Game::Common::EvtShowInGameDistributeAp;
    const CRef container(c);
    auto viewModels = Tools::StartedFactory<IInGameDistributionViewModel, Start>::Bind(
        System::Runtime::CompilerServices::Capture(container, close), &MakeInGameDialog);
    // Runs with the created view. The general information factory may be null, while the stat row
    // view factory is requested with Resolve.
    auto setup = Tools::ViewSetup<InGameDistributionView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<InGameDistributionView> view) {
            view->Setup(c->TryResolve<GeneralPlayerInfoFactory>(),
                        c->Resolve<InGameStatViewFactory>());
        });
    // The length must match the parts assigned below; adding a third part means enlarging the
    // array.
    auto parts = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(2);
    parts[0] = Tools::CreateDialogStartableUIState<IInGameDistributionViewModel,
                                                   InGameDistributionView, Start>(
        container, ferrox::NewString("InGameDistributionDialog"), viewModels, setup);
    parts[1] = BuildStatEffectsMachine(c);
    return UIIoC::Common::Fsm::MultiState::New(parts);
}

// The outer lambda only binds the container. The inner one runs each time the factory is invoked
// with a close action, so every invocation builds a fresh state.
void APDistributionStates::RegisterInGameState(const CRef& c) {
    c->Register<UIIoC::Game::Common::APInGameDistributionUIStateFactory>([](CRef c) {
        return UIIoC::Game::Common::APInGameDistributionUIStateFactory::Bind(
            c, [](DI::Container* c, UIIoC::Game::Common::CloseAction close) {
                return APDistributionStates::BuildInGameState(c, std::move(close));
            });
    });
}

// The creation lambdas below bind the container and resolve nothing themselves, so a factory may
// depend on one registered further down.
void APDistrributionRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<InGameStatViewModelFactory>(
        [](CRef c) { return InGameStatViewModelFactory::Bind(c, &MakeInGameStat); });
    c->Register<StatViewModelFactory>(
        [](CRef c) { return StatViewModelFactory::Bind(c, &MakeStat); });
    c->Register<StatisticViewModelFactory>(
        [](CRef c) { return StatisticViewModelFactory::Bind(c, &MakeStatistic); });
    c->Register<GearItemViewModelFactory>(
        [](CRef c) { return GearItemViewModelFactory::Bind(c, &MakeGearItem); });
    c->Register<AgentItemViewModelFactory>(
        [](CRef c) { return AgentItemViewModelFactory::Bind(c, &MakeAgentItem); });
    c->Register<TopInventoryViewModelFactory>(
        [](CRef c) { return TopInventoryViewModelFactory::Bind(c, &MakeTopInventory); });
    c->Register<RechargersViewModelFactory>(
        [](CRef c) { return RechargersViewModelFactory::Bind(c, &MakeRechargers); });
    c->Register<GeneralPlayerInfoViewModelFactory>(
        [](CRef c) { return GeneralPlayerInfoViewModelFactory::Bind(c, &MakeGeneralInfo); });
    StatEffects::StatEffectsDispatchers::Register(c);
    // The in-game dialog's rows: one stat view per row from its own prefab.
    c->Register<InGameStatViewFactory>([](CRef c) {
        return InGameStatViewFactory::Bind(c, [](DI::Container* c) {
            return APDistributionStates::ResolveView<StatView>(c, "InGameStatView",
                                                               "InGameStatItem");
        });
    });
    // The object name must equal the one passed to ResolveView above, which finds the object by
    // it. The prefab name should match too, since ResolveView reports it when the component is
    // missing.
    APDistributionStates::RegisterViewObject(c, "InGameStatView", "InGameStatItem");
    APDistributionStates::RegisterInGameState(c);
    APDistributionStates::RegisterProfile(c);
}

void RegisterAPDistributionClasses(ferrox::Image& image) {
    StatEffects::RegisterStatEffectsEventClasses(image);
    RegisterStatViewModelClasses(image);
    RegisterInGameDistributionClasses(image);
    RegisterGeneralPlayerInfoClasses(image);
    RegisterTopInventoryClasses(image);
    RegisterDistributionClasses(image);
    RegisterStatViewClasses(image);
    RegisterInGameDistributionViewClasses(image);
    RegisterTopInventoryViewClasses(image);
    RegisterDistributionViewClasses(image);
    RegisterProfileRegistrationClasses(image);
    ferrox::RegisterClass<InGameClose>(image, kAPDistributionNamespace);
    // Registered under a different namespace string than the feature's other class here, and not
    // under its C++ namespace.
    ferrox::RegisterClass<APDistrributionRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution

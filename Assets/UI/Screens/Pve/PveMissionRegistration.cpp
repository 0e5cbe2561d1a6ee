/*
 * Assembles the mission screen from container registrations. BuildState joins two parts: a
 * startable screen, which turns an EvtShowPve into a view model through MakeViewModel and then
 * into a view through MakeAppearance, and a state machine that runs the dialogs opened from that
 * screen. The view later asks the row factories for its requirement views, and the view model asks
 * for the rows' models and for the dialogs through delegates registered here and beside the
 * dialogs. Most delegates are bound to the container and look up their targets when invoked, so
 * the two halves meet only through registered types and event types.
 */
#include "UI/Screens/Pve/PveMissionRegistration.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/PveRules.h"
#include "Services/Ads/PlayHavenService.h"
#include "Services/Events/GameEvents.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/Requirements/RequirementViews.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace {
namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
namespace Pictures = UIIoC::Game::Common::Asset;
namespace GR = GearRequirement;
namespace HL = HealLeader;
namespace LG = LoyaltyGained;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Enums::HelpTextLink;
using Tarnwick::Game::Model::Rules::IPlayInfo;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Rules::PveRules;

// Returns null when the registered IPlayInfo is not a PlayRules, so callers have to test the
// result. The local reference keeps the object alive while the cast pointer is wrapped in a new
// one.
ferrox::Ref<PlayRules> RulesOf(DI::Container* c) {
    ObjectRef info = c->Resolve<IPlayInfo>();
    return ferrox::Ref<PlayRules>(dynamic_cast<PlayRules*>(info.Get()));
}

// ShowHelp takes an object, so the enum value is boxed before the call.
void Help(DI::Container* c, HelpTextLink topic) {
    c->Resolve<UIIoC::Game::Common::ShowHelp>()->Invoke(ferrox::Box(topic));
}

// Gathers the view model's services in one struct. What is fetched with TryResolve may come back
// empty, and the view model has to cope with that; what is fetched with Resolve is treated as
// required.
ferrox::Ref<IPveViewModel> MakeViewModel(DI::Container* c, PveMissionRefRef mission, bool special,
                                         CloseAction close) {
    const CRef container(c);
    ferrox::Ref<PlayRules> rules = RulesOf(c);
    // A mission of the wrong type also ends here: BuildState casts the event's mission
    // dynamically, which turns a foreign object into null. Testing both references first keeps the
    // lookups below from working on null.
    if (!rules || !mission)
        ferrox::RaiseNullReference();
    PveViewModelServices s;
    s.info = rules;
    // The lookup takes two steps: the mission's reference data gives its saved state, and that
    // state gives the PvE info the view model works with.
    s.pveInfo = rules->GetPveInfo(rules->GetPveMissionState(mission.Get()));
    s.audioManager = c->TryResolve<Audio::IAudioManager>();
    s.orders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    s.isSpecial = special;
    s.missionCompleteCardViewModelFactory =
        c->Resolve<StepCards::MissionCompleteCardViewModelFactory>();
    // The actions resolve their targets each time they run.
    s.refillEnergy = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<UIIoC::Game::Common::ShowRefillPveEnergy>()->Invoke();
    });
    s.showAPDistribution = ShowAPDistributionAction::Bind(
        container, [](DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
            c->Resolve<UIIoC::Game::Common::ShowInGameDistributeAp>()->Invoke(std::move(onClose));
        });
    // Unlike the bound actions around it, this delegate is resolved while the view model is being
    // built, so ShowLoyaltyGained has to be registered before the first mission opens.
    s.showLoyaltyGained = c->Resolve<LG::ShowLoyaltyGained>();
    // The view model passes only the requirement row; the closure adds the mission this view model
    // was made for. Slot 0 is the container and slot 1 the mission, and the static cast holds
    // because nothing but that mission is ever captured in slot 1.
    s.requirementFactory =
        RequirementFactory::Bind(Capture(container, mission), [](Closure* k, ObjectRef row) {
            return k->Get<DI::Container>(0)
                ->Resolve<PveRegistration::RequirementViewModelFactory>()
                ->Invoke(std::move(row),
                         PveMissionRefRef(
                             static_cast<Tarnwick::Game::Model::Reference::Pve::PveMissionRef*>(
                                 k->Get<System::Object>(1))));
        });
    // Uses the same slots as the requirement factory, so the gear dialog opens for the mission of
    // this view model even if another mission is shown later.
    s.showRequirementDialog = System::Action<>::Bind(Capture(container, mission), [](Closure* k) {
        k->Get<DI::Container>(0)->Resolve<PveRegistration::ShowGearRequirementDialog>()->Invoke(
            PveMissionRefRef(static_cast<Tarnwick::Game::Model::Reference::Pve::PveMissionRef*>(
                k->Get<System::Object>(1))));
    });
    s.showHealLeaderDialog =
        ShowHealLeaderAction::Bind(container, [](DI::Container* c, AgentStateRef agent) {
            c->Resolve<HL::ShowHealLeader>()->Invoke(std::move(agent));
        });
    // The caller's close action is handed over whole; the parameter is empty from here on and must
    // not be used further down.
    s.close = std::move(close);
    s.showFieldMissionHelp = System::Action<>::Bind(
        container, [](DI::Container* c) { Help(c, HelpTextLink::FieldMissions); });
    s.showSpecialAssignmentHelp = System::Action<>::Bind(
        container, [](DI::Container* c) { Help(c, HelpTextLink::SpecialAssignments); });
    s.gameEvents = c->TryResolve<Services::Analytics::GameEvents>();
    s.rarityToColor = c->TryResolve<UIIoC::Game::Common::Mappers::RarityToColor>();
    s.showSecretOperationResult = c->TryResolve<SecretOperation::ShowSecretOperationResult>();
    // The service is looked up on every completed mission. When it is absent or of another type,
    // the id is dropped silently and the mission still completes.
    s.playHavenMissionCompleted =
        TextAction::Bind(container, [](DI::Container* c, ferrox::StringRef id) {
            const auto service = c->TryResolve<Services::IPlayHavenService>();
            if (auto* offers = dynamic_cast<Services::IPlayHavenService*>(service.Get()))
                offers->MissionCompleted(std::move(id));
        });
    s.navigateToMap = c->TryResolve<Map::NavigateToMapCommand>();
    return PveViewModel::New(s);
}

// Creates the view object and connects it to a view model, in this order: instantiate, find the
// component, pass the services, set the view model. The appearance returned wraps the game object
// and not the PveView component.
AppearanceRef MakeAppearance(DI::Container* c, ferrox::Ref<IPveViewModel> vm) {
    // "PveView" is the key under which Register stores the object factory, while "PveDialog" is
    // the prefab that factory instantiates. The exception below names the prefab, since that is
    // where the component has to be added.
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString("PveView"));
    ferrox::Ref<PveView> view = go->GetComponent<PveView>();
    if (!view)
        ferrox::Throw<System::NullReferenceException>(
            "Prefab 'PveDialog' does not contain component of type 'PveView'");
    PveViewServices s;
    s.charactersArrayIconBindingFactory =
        c->TryResolve<Pictures::CharactersArrayIconBindingFactory>();
    s.textureBindingFactory = c->TryResolve<Pictures::TextureBindingFactory>();
    s.agentIconBindingFactory = c->TryResolve<Pictures::AgentIconBindingFactory>();
    s.agentBackgroundBindingFactory = c->TryResolve<Pictures::AgentBackgroundBindingFactory>();
    // The two row factories are resolved as required because PveView::CreateItem raises a null
    // reference without them, whereas the picture factories above are optional.
    s.agentRequirementViewFactory = c->Resolve<AgentRequirementViewFactory>();
    s.gearRequirementViewFactory = c->Resolve<GearRequirementViewFactory>();
    s.missionCompleteCardViewFactory = c->Resolve<StepCards::MissionCompleteCardViewFactory>();
    // The mystery box dialog's item views: the view holds them beside its other factories.
    namespace Box = UIIoC::Game::Common::MysteryBoxDialog;
    s.mysteryBoxAgentItemViewFactory = c->TryResolve<Box::MysteryBoxAgentItemViewFactory>();
    s.mysteryBoxCommonItemViewFactory = c->TryResolve<Box::MysteryBoxCommonItemViewFactory>();
    s.audioManager = c->TryResolve<Audio::IAudioManager>();
    // Setup comes before the view model because the view's wiring reads these factories when it
    // creates its bindings; set the other way round, pictures and rows could be wired while the
    // factories are still null.
    view->Setup(s);
    view->set_viewModel(std::move(vm));
    return UIIoC::Common::Views::Appearances::GameObjectAppearance::New(go);
}

ferrox::Ref<IRequirementViewModel> MakeRow(DI::Container* c, ObjectRef requirement,
                                           PveMissionRefRef mission) {
    namespace Refs = Tarnwick::Game::Model::Reference;
    // The gear test comes first; the requirement source holds only agents and gears.
    ObjectRef info = c->Resolve<IPlayInfo>();
    // The casts serve only as a type test here, and MakeRequirementRow receives the object itself.
    // A null requirement fails both casts and so ends in the exception below, like an unknown
    // type.
    if (dynamic_cast<Refs::Gear::GearRef*>(requirement.Get()) ||
        dynamic_cast<Refs::Agents::AgentRef*>(requirement.Get()))
        return Requirements::MakeRequirementRow(info, std::move(requirement), std::move(mission));
    ferrox::Throw<System::NotImplementedException>("The method or operation is not implemented.");
}

// The row comes back without a view model. PveView::CreateItem sets one on it and places it in the
// list, so this factory needs no knowledge of the requirement.
ferrox::Ref<AgentRequirementView> MakeAgentRow(DI::Container* c) {
    ferrox::Ref<AgentRequirementView> view =
        Tools::Spawn<AgentRequirementView>(CRef(c), ferrox::NewString("AgentRequirementItem"));
    view->Setup(c->TryResolve<Pictures::AgentIconBindingFactory>(),
                c->TryResolve<Pictures::AgentBackgroundBindingFactory>());
    return view;
}

ferrox::Ref<GearRequirementView> MakeGearRow(DI::Container* c) {
    ferrox::Ref<GearRequirementView> view =
        Tools::Spawn<GearRequirementView>(CRef(c), ferrox::NewString("GearRequirementItem"));
    view->Setup(c->TryResolve<Pictures::TextureBindingFactory>());
    return view;
}

// Passes the event that opened a dialog on to the dialog's own state, which reads the agent,
// mission or amount from it. The cast is to a reference, so a target that is not an IState throws
// std::bad_cast instead of being skipped.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

// A dialog state of the machine: idle --show--> dialog (which gets the show event) --exit-->
// idle. A dialog whose state the container does not hold is left out, so its show event keeps
// the machine idle instead of entering nothing.
template <class EShow, class EExit>
void AddDialog(Fsm::Fsm& machine, const ObjectRef& idle, const ObjectRef& dialog,
               const char* name) {
    // The test comes before any transition is added, so a missing dialog costs one warning and
    // leaves the remaining dialogs working.
    if (!dialog) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString((std::string("The mission screen has no state for ") + name).c_str())
                .Get());
        return;
    }
    machine.In(idle)->template On<EShow>()->TransitTo(dialog)->Execute(
        Fsm::Reaction<EShow>::Bind(dialog, &Forward<EShow>));
    // The only way out of a dialog is its own exit event, back to idle. No transition leads from
    // one dialog to another, so a second dialog can open only once the first has exited.
    machine.In(dialog)->template On<EExit>()->TransitTo(idle);
}

// A null state is passed back untouched, so AddDialog still recognises the dialog as missing. For
// a real state, the watched object takes its place in the machine, and it has to be an IState
// because Forward casts it to one.
ObjectRef Reported(const char* name, ObjectRef state) {
    if (!state)
        return state;
    return UIIoC::Game::Common::ScreenReport::Watch(ferrox::NewString(name), std::move(state));
}

} // namespace

FERROX_DESCRIBE(PveMissionRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
namespace PveRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(AppearanceFactory)
}

// Runs when PveMissionUIStateFactory is invoked. The close action is captured once and given to
// every view model the returned state creates, so all openings of the screen share it.
ObjectRef PveMissionRegistration::BuildState(DI::Container* c, CloseAction close) {
    const CRef container(c);
    auto viewModels = Common::StartedViewModelFactory::Bind(
        Capture(container, close), [](Closure* k, ObjectRef evt) -> ObjectRef {
            auto* show = dynamic_cast<Common::EvtShowPve*>(evt.Get());
            // The factory receives an untyped event. One that is null or not an EvtShowPve is
            // rejected here, before its mission and special flag are read.
            if (!show)
                ferrox::RaiseNullReference();
            return k->Get<DI::Container>(0)->Resolve<PveRegistration::ViewModelFactory>()->Invoke(
                PveMissionRefRef(
                    dynamic_cast<Tarnwick::Game::Model::Reference::Pve::PveMissionRef*>(
                        show->mission.Get())),
                show->isSpecial,
                CloseAction(static_cast<System::Action<>*>(k->Get<System::Object>(1))));
        });
    // The view model travels as a plain object between the two factories, so it is cast back to
    // IPveViewModel here. The cast succeeds for what the ViewModelFactory above produces.
    auto appearances = Common::ViewAppearanceFactory::Bind(
        container, [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<PveRegistration::AppearanceFactory>()->Invoke(
                ferrox::Ref<IPveViewModel>(dynamic_cast<IPveViewModel*>(vm.Get())));
        });
    const ObjectRef screen =
        Common::StartableUIState::New<Common::EvtShowPve>(viewModels, appearances);

    // The dialogs' states are made once, here, and serve every opening of the screen.
    const ObjectRef idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle);
    ObjectRef loyalty, gear, heal;
    // The factory is optional: without it the state stays null and AddDialog leaves the dialog
    // out. The action passed in resolves the exit delegate on closing, and the event that delegate
    // sends drives the machine back to idle.
    if (auto factory = c->TryResolve<LG::LoyaltyGainedUIStateFactory>())
        loyalty = factory->Invoke(System::Action<>::Bind(container, [](DI::Container* c) {
            c->Resolve<LG::ExitFromLoyaltyGained>()->Invoke();
        }));
    if (auto factory = c->TryResolve<GR::PveGearRequirementUIStateFactory>())
        gear = factory->Invoke(System::Action<>::Bind(container, [](DI::Container* c) {
            c->Resolve<PveRegistration::ExitGearRequitement>()->Invoke();
        }));
    // This state is stored ready-made under a name, so no exit action is passed in. Its closing
    // goes through the action that HealLeaderViewModelFactory gives to the view model.
    heal = c->TryResolve<Fsm::IState>(ferrox::NewString("HealLeaderUIState"));
    // The dialogs report themselves by name, as the navigation's screens do.
    loyalty = Reported("LoyaltyGainedUIState", loyalty);
    gear = Reported("PveGearRequirementUIState", gear);
    heal = Reported("HealLeaderUIState", heal);
    // The two event types must be the ones dispatched by the show and exit actions of the same
    // dialog. With a different exit type the machine would stay in the dialog's state and ignore
    // later show events.
    AddDialog<LG::EvtShowLoyaltyGained, LG::EvtExitFromLoyaltyGained>(*machine, idle, loyalty,
                                                                      "the loyalty gained");
    AddDialog<GR::EvtShowPveGearRequirement, PveRegistration::EvtExitGearRequitement>(
        *machine, idle, gear, "the gear requirements");
    AddDialog<HL::EvtShowHealLeader, HL::EvtExitFromShowHealLeader>(*machine, idle, heal,
                                                                    "the heal leader");

    // The screen and the machine run side by side, so opening a dialog does not end the screen
    // beneath it. The array length has to match the number of parts filled in.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

void PveMissionRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // Binding the container as the target supplies BuildState's first parameter, which leaves the
    // close action as the only argument for the caller. The registrations below hide the container
    // from their callers in the same way.
    c->Register<PveMissionUIStateFactory>([](CRef c) {
        return PveMissionUIStateFactory::Bind(c, &PveMissionRegistration::BuildState);
    });
    c->Register<PveRegistration::ViewModelFactory>(
        [](CRef c) { return PveRegistration::ViewModelFactory::Bind(c, &MakeViewModel); });
    c->Register<PveRegistration::RequirementViewModelFactory>(
        [](CRef c) { return PveRegistration::RequirementViewModelFactory::Bind(c, &MakeRow); });
    c->Register<PveRegistration::AppearanceFactory>(
        [](CRef c) { return PveRegistration::AppearanceFactory::Bind(c, &MakeAppearance); });
    // The name distinguishes this registration from other GameObject registrations, and
    // MakeAppearance asks for it by exactly this string.
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("PveView"), [](CRef c) -> ferrox::Ref<OndraEngine::GameObject> {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString("PveDialog").Get());
        });
    c->Register<AgentRequirementViewFactory>(
        [](CRef c) { return AgentRequirementViewFactory::Bind(c, &MakeAgentRow); });
    c->Register<GearRequirementViewFactory>(
        [](CRef c) { return GearRequirementViewFactory::Bind(c, &MakeGearRow); });
    c->Register<StepCards::MissionCompleteCardViewModelFactory>([](CRef c) {
        return StepCards::MissionCompleteCardViewModelFactory::Bind(
            c, [](DI::Container* c, ObjectRef pveInfo) {
                // The info arrives as a plain object. If it is not a PveRules the cast gives null,
                // and the card's view model is then built with a null reference.
                return StepCards::MissionCompleteCardViewModel::New(
                    c->Resolve<IPlayInfo>(),
                    StepCards::PveRulesRef(dynamic_cast<PveRules*>(pveInfo.Get())));
            });
    });
    c->Register<StepCards::MissionCompleteCardViewFactory>([](CRef c) {
        return StepCards::MissionCompleteCardViewFactory::Bind(
            c, [](DI::Container* c, ObjectRef prefab) {
                // The caller chooses the prefab; the container adds only the texture factory,
                // which may be empty.
                return StepCards::MakeMissionCompleteCardView(
                    prefab, c->TryResolve<Pictures::TextureBindingFactory>());
            });
    });
}

void RegisterPveMissionRegistrationClasses(ferrox::Image& image) {
    // The delegate is registered under an explicit nested name because the C++ type sits in a
    // namespace, while the runtime name has the form of a type inside PveRegistration.
    ferrox::RegisterClass<PveRegistration::AppearanceFactory>(image, kPveNamespace,
                                                              "PveRegistration/AppearanceFactory");
    ferrox::RegisterClass<PveMissionRegistration>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve

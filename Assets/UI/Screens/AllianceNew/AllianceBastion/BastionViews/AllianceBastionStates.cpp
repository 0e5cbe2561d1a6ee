/*
 * Builds the state behind the alliance base screen from two parts that stand side by side in one
 * multi-state: the titled screen, and a small machine that moves between idle and the war schedule
 * dialog. MakeScreen and SetupScreen are handed over as callbacks bound to the container, so the
 * view model and the view fetch their services when the screen is made, not while the state is
 * being built.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionStates.h"

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleRegistration.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationEvents.h"
#include "ferrox/runtime/Box.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Fsm = UIIoC::Common::Fsm;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::HelpTextLink;

namespace {

// The navigation event is left unnamed because nothing in it is used; the view model depends on
// the container alone.
ferrox::Ref<IAllianceBastionScreenViewModel>
MakeScreen(DI::Container* c, ferrox::Ref<Common::EvtNavigateToAllianceBastion>) {
    const CRef container(c);
    // The four actions capture nothing and get the container back as their bound argument, so each
    // command is resolved on the click and not here. They share one type, so a swap in the
    // argument list below would still compile: the order is landing page, profile, back, help.
    auto landing = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
    });
    auto profile = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::NavigateToDistributeAp>()->Invoke();
    });
    auto back = System::Action<>::Bind(
        container, [](DI::Container* c) { c->Resolve<Common::NavigateBack>()->Invoke(); });
    auto help = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::ShowHelp>()->Invoke(ferrox::Box(HelpTextLink::AllianceWars));
    });
    return AllianceBastionScreenViewModel::New(
        c->Resolve<Tarnwick::Game::Operators::IWarfareDigest>(),
        c->TryResolve<Audio::IAudioManager>(), c->Resolve<BastionPreparationViewModelFactory>(),
        c->Resolve<BastionWarViewModelFactory>(), c->Resolve<Common::EnableScreenCommand>(),
        landing, profile, back, help, c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

void SetupScreen(DI::Container* c, ferrox::Ref<AllianceBastionScreenView> view) {
    view->Setup(c->TryResolve<UIIoC::Common::Views::NguiComponents::IDragEventProvider>(),
                c->Resolve<BastionMapItemViewFactory>(),
                c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

// The dialog state is bound as a plain object and cast back here; the reference cast throws
// std::bad_cast if the target is no IState.
void ForwardSchedule(System::Object* target, ferrox::Ref<EvtShowScheduleDialog> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<EvtShowScheduleDialog>(e);
}

} // namespace

ObjectRef BuildAllianceBastionState(DI::Container* c) {
    const CRef container(c);
    // The title is read once, when the shell builds its screens.
    const ferrox::StringRef title =
        Localization::Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_BASE");
    const ObjectRef screen =
        Tools::CreateScreenStartableUIState<IAllianceBastionScreenViewModel,
                                            AllianceBastionScreenView,
                                            Common::EvtNavigateToAllianceBastion>(
            container, ferrox::NewString("AllianceBastionScreenView"),
            Tools::StartedFactory<IAllianceBastionScreenViewModel,
                                  Common::EvtNavigateToAllianceBastion>::Bind(container,
                                                                              &MakeScreen),
            Tools::ViewSetup<AllianceBastionScreenView>::Bind(container, &SetupScreen));
    const ObjectRef idle = Fsm::DelegateState::New();
    const ObjectRef schedule = c->Resolve<Fsm::IState>(ferrox::NewString("ScheduleDialogUIState"));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The start event does two jobs: it moves the machine to the dialog state, and it is
    // dispatched into that same state, which is how the dialog gets to see the event.
    machine->StartsIn(idle)->On<EvtShowScheduleDialog>()->TransitTo(schedule)->Execute(
        Fsm::Reaction<EvtShowScheduleDialog>::Bind(schedule, &ForwardSchedule));
    machine->In(schedule)->On<EvtExitScheduleDialog>()->TransitTo(idle);
    // The length has to match the slots filled below: the titled screen and the machine.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::AddTitle(container, title, screen);
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion

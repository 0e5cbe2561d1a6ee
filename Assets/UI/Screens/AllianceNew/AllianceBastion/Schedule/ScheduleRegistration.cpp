/*
 * Wires the war schedule dialog into the container: its view-model, its view, a row factory for
 * each of the two, and the delegates that show and exit it. Invoking ShowScheduleDialog dispatches
 * EvtShowScheduleDialog; the UI state registered for that event builds the dialog's model through
 * MakeScheduleDialog and prepares its view through SetupScheduleDialog. The model later creates
 * row models through ScheduleSlotViewModelFactory, and the view creates row views through
 * ScheduleSlotViewFactory. Closing runs the other way: the model invokes ExitScheduleDialog, which
 * dispatches EvtExitScheduleDialog.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleRegistration.h"

#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using Tarnwick::Game::Operators::IWarfareDigest;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {
// Body of ScheduleSlotViewModelFactory: the container is bound in advance and the slot is the
// argument given at each call, so every slot gets its own row model.
ferrox::Ref<IScheduleSlotViewModel> MakeScheduleRow(DI::Container* c, TimeSlotRefRef slot) {
    // This local keeps the resolved digest referenced for as long as the plain reference taken
    // from it below is used.
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    IWarfareDigest& war = WarDigestOf(digest.Get());
    return ScheduleSlotViewModel::New(std::move(slot),
                                      c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                      war.GetPlayerAllianceDigest(), OwnPlayerId(war));
}

ferrox::Ref<ScheduleSlotView> MakeScheduleRowView(DI::Container* c) {
    return UIIoC::Game::Common::RegistrationTools::Spawn<ScheduleSlotView>(
        CRef(c), ferrox::NewString("ScheduleSlotView"));
}

// The event only selects this factory; its content is not read, hence the unnamed parameter.
ferrox::Ref<IScheduleDialogModel> MakeScheduleDialog(DI::Container* c,
                                                     ferrox::Ref<EvtShowScheduleDialog>) {
    // The three actions below run long after this function has returned, so they are bound to a
    // counted reference, not to the raw pointer.
    const CRef container(c);
    // Three arguments share the type System::Action<>: close, go to the alliance landing page and
    // go to the bastion, in that order. Swapping them would still compile. The IPlayInfo passed
    // last arrives as the model's exclusions argument, which also gives it the game configuration.
    return ScheduleDialogViewModel::New(
        c->Resolve<Services::IPlayerAllianceDigest>(), c->Resolve<IWarfareDigest>(),
        c->Resolve<Tarnwick::Game::Operators::IBastionOrders>(),
        c->Resolve<Common::MessageDialogCommand>(), c->Resolve<Common::EnableScreenCommand>(),
        System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitScheduleDialog>()->Invoke(); }),
        System::Action<>::Bind(container,
                               [](DI::Container* c) {
                                   // Navigation delegates are resolved when the action fires, not
                                   // while the dialog is being built.
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        c->Resolve<ClientKit::Reference::IReference>(), c->Resolve<ScheduleSlotViewModelFactory>(),
        System::Action<>::Bind(
            container,
            [](DI::Container* c) { c->Resolve<Common::NavigateToAllianceBastion>()->Invoke(); }),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

// Hands the view a factory that resolves the registered ScheduleSlotViewFactory at each call and
// invokes it, so a row view comes from MakeScheduleRowView.
void SetupScheduleDialog(DI::Container* c, ferrox::Ref<ScheduleDialog> view) {
    view->Setup(ScheduleSlotViewFactory::Bind(
        CRef(c), [](DI::Container* c) { return c->Resolve<ScheduleSlotViewFactory>()->Invoke(); }));
}

} // namespace

// The names and types given here tie the pieces together: the show event's type selects the state,
// and the two bound functions supply the model and the view's setup.
void ScheduleDialogRegistration::Register(DI::Container* container) {
    namespace Tools = UIIoC::Game::Common::RegistrationTools;
    const CRef c(container);
    Tools::RegisterDialogStartableUIState<IScheduleDialogModel, ScheduleDialog,
                                          EvtShowScheduleDialog>(
        c, ferrox::NewString("ScheduleDialogUIState"), ferrox::NewString("ScheduleDialog"),
        Tools::StartedFactory<IScheduleDialogModel, EvtShowScheduleDialog>::Bind(
            c, &MakeScheduleDialog),
        Tools::ViewSetup<ScheduleDialog>::Bind(c, &SetupScheduleDialog));
    container->Register<ScheduleSlotViewFactory>(
        [](CRef c) { return ScheduleSlotViewFactory::Bind(c, &MakeScheduleRowView); });
    // Show and exit do nothing but dispatch a fresh event; the dialog is not touched directly
    // here.
    container->Register<ShowScheduleDialog>([](CRef c) {
        return ShowScheduleDialog::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtShowScheduleDialog>());
        });
    });
    container->Register<ExitScheduleDialog>([](CRef c) {
        return ExitScheduleDialog::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitScheduleDialog>());
        });
    });
    container->Register<ScheduleSlotViewModelFactory>(
        [](CRef c) { return ScheduleSlotViewModelFactory::Bind(c, &MakeScheduleRow); });
}

FERROX_DESCRIBE(EvtShowScheduleDialog) {}
FERROX_DESCRIBE(EvtExitScheduleDialog) {}
// The interface is recorded here as well as in the C++ base list, so a change to one needs the
// same change to the other.
FERROX_DESCRIBE(ScheduleDialogRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Each class described above is also registered here; a new navigation event needs both steps.
void RegisterScheduleRegistrationClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<EvtShowScheduleDialog>(image, ns);
    ferrox::RegisterClass<EvtExitScheduleDialog>(image, ns);
    ferrox::RegisterClass<ScheduleDialogRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion

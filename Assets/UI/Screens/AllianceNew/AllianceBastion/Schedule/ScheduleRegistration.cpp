#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleRegistration.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using Tarnwick::Game::Operators::IWarfareDigest;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {
ferrox::Ref<IScheduleSlotViewModel> MakeScheduleRow(DI::Container* c, TimeSlotRefRef slot) {
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    IWarfareDigest& war = WarDigestOf(digest.Get());
    return ScheduleSlotViewModel::New(std::move(slot),
                                      c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                      war.GetPlayerAllianceDigest(), OwnPlayerId(war));
}
} // namespace

void ScheduleDialogRegistration::Register(DI::Container* container) {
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
FERROX_DESCRIBE(ScheduleDialogRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void RegisterScheduleRegistrationClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<EvtShowScheduleDialog>(image, ns);
    ferrox::RegisterClass<EvtExitScheduleDialog>(image, ns);
    ferrox::RegisterClass<ScheduleDialogRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
